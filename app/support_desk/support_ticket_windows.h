#pragma once

#include "app/core/task.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

// The small windows a support request opens over its dialog: the choice of an agent and the
// preview of an attachment.
namespace rarade {

class PageContext;
class PdfPages;

namespace support_ticket {

// Each agent's id (in text form) and name.
using Agents = std::vector<std::pair<QString, QString>>;

// A list of the agents by name over host, titled "assignSupport"; the chosen agent's id, none when
// dismissed.
Task<std::optional<QString>> chooseAgent(QWidget *host, const PageContext &context, Agents agents);

// The pages of a PDF, none for bytes the PDF engine cannot open.
Task<std::shared_ptr<PdfPages>> openPdf(QByteArray bytes);

// The attachment over host in a window titled name, 640 wide and 60 % of the screen high: the PDF's
// pages without print or share when pages are given, a picture of an "image/" type scaled to fit,
// else "previewUnavailable". Completes when it closes.
Task<> showPreview(QWidget *host, const PageContext &context, QString name, QString mediaType,
    const QByteArray &bytes, std::shared_ptr<PdfPages> pages);

} // namespace support_ticket
} // namespace rarade
