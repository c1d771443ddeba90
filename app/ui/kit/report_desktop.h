#pragma once

#include "app/core/errors.h"
#include "app/core/task.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

// What the reports and documents ask of the desktop: a folder, a file to save to, printing a ready
// PDF and sharing a PDF. The program prints through here alone. One interface so that tests hand in
// a fake; every dialog is opened and awaited, never run in a nested loop.
namespace rarade {

// Printing failed because this computer has no printer to print to, so the user can be told why.
class NoPrinterError : public StateError {
public:
    NoPrinterError()
        : StateError("No printer")
    {
    }
};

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
    // Whether there is a printer to print to; callers offer printing only then.
    virtual bool canPrint() = 0;
    // The print dialog chooses the printer, its copies and colour mode; the PDF's own bytes then go
    // to it unchanged as a job of that name (the dialog's page format is not used: nothing is laid
    // out again). Fails NoPrinterError when there is no printer, and when the print system refuses the job; a
    // cancelled dialog prints nothing and is no failure.
    virtual Task<> print(QWidget *parent, QString jobName, QByteArray pdf) = 0;
    // Hands the PDF to the desktop's way of sharing a file under that name.
    virtual Task<> share(QWidget *parent, QString fileName, QByteArray pdf) = 0;

    // The desktop of this system: Qt's file and print dialogs, the jobs sent through CUPS; sharing
    // is saving where the user picks (this desktop has no share service).
    static ReportDesktop &system();
};

} // namespace rarade
