#pragma once

#include "app/ui/typography.h"

#include <QString>

#include <optional>

class QLabel;
class QWidget;

// The text pieces the client pages share: server texts as plain labels, cut before they are laid
// out, and phones, e-mails and amounts kept left to right inside Arabic text.
namespace rarade::client_labels {

QLabel *plain(const QString &text, QWidget *parent, std::optional<TextStyle> style = std::nullopt);
// In Arabic, the text isolated left to right; English text as it is.
QString leftToRight(const QString &text, bool arabic);

} // namespace rarade::client_labels
