#pragma once

#include "app/core/task.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QWidget;

// A copy of a document's bytes saved where the user picks, for the pages that offer one.
namespace rarade {

class PageController;
class ReportDesktop;

struct SavedCopy {
    // The save dialog's title and the name it proposes; the extension is the one offered.
    QString title;
    QString name;
    QString extension;
};

// Takes the bytes, asks where to save them and writes them there, ending with the controller. Any
// failure but an abort (the bytes, the dialog, the write) shows the catalog's "saveCopyUnavailable"
// as a notice over `over`; a cancelled dialog writes nothing and is no failure.
Task<> saveCopyOrNotice(const PageController &controller, QWidget *over, ReportDesktop &desktop,
    SavedCopy copy, std::function<Task<QByteArray>()> bytes);

} // namespace rarade
