#pragma once

#include "app/core/task.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QPrinter;
class QWidget;

// What the calculator reports ask of the desktop: a folder, a file to save to, the print dialog and
// sharing a PDF. One interface so that tests hand in a fake; every dialog is opened and awaited,
// never run in a nested loop.
namespace rarade {

class ReportDesktop {
public:
    virtual ~ReportDesktop() = default;

    // The chosen folder, none when the user cancelled.
    virtual Task<std::optional<QString>> pickFolder(QWidget *parent, QString title) = 0;
    // The chosen file path, none when the user cancelled; proposedName is offered in the dialog and
    // extension ("png", "pdf") is the only one offered.
    virtual Task<std::optional<QString>> pickSaveFile(
        QWidget *parent, QString title, QString proposedName, QString extension)
        = 0;
    // Opens the print dialog for a job of that name whose pages are those of the flattened PDF.
    // Its outcome is not reported.
    virtual Task<> print(QWidget *parent, QString jobName, QByteArray flattenedPdf) = 0;
    // Hands the PDF to the desktop's way of sharing a file under that name.
    virtual Task<> share(QWidget *parent, QString fileName, QByteArray pdf) = 0;

    // The desktop of this system: Qt's file and print dialogs; sharing is saving where the user
    // picks (this desktop has no share service).
    static ReportDesktop &system();
};

// Paints every page of the PDF onto the printer, each fitted to the printable page with its
// proportions kept. FormatError "No report pages rendered" when the PDF has no page.
void printPdfPages(QPrinter &printer, const QByteArray &pdf);

} // namespace rarade
