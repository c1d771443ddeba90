/*
 * Folder choice, saving, printing and sharing are carried out here with Qt dialogs that are opened
 * and then awaited as coroutines. Both pickers set up a dialog and pass it to one helper, which
 * turns the user's answer into a path or nothing. Printing reads the settings out of its dialog
 * and sends the PDF bytes from a worker. Sharing goes through the save picker and then writes the
 * file. The dialogs delete themselves on close, so whatever is needed afterwards must be held
 * outside them.
 */
#include "app/ui/kit/report_desktop.h"

#include "app/core/errors.h"
#include "app/native/pdf_print_job.h"
#include "app/offline/local_files_io.h"
#include "app/ui/kit/file_dialog.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace rarade {

namespace {

// The choice is taken as the dialog closes; the dialog deletes itself once closed, so nothing of it
// is read after the wait.
Task<std::optional<QString>> chosenFile(QFileDialog *dialog)
{
    // The slot and the coroutine share this value on the heap, so it stays readable when the
    // dialog and the slot's copy are gone.
    auto chosen = std::make_shared<std::optional<QString>>();
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [chosen](const QStringList &files) {
        if (!files.isEmpty()) {
            *chosen = files.constFirst();
        }
    });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    const int answer = co_await awaitDialog(dialog);
    if (answer != QDialog::Accepted) {
        co_return std::nullopt;
    }
    // An accepted dialog that reported no file also gives an empty result.
    co_return std::optional<QString>(*chosen);
}

class SystemReportDesktop : public ReportDesktop {
public:
    Task<std::optional<QString>> pickFolder(QWidget *parent, QString title) override
    {
        QFileDialog *dialog = fileDialog(parent, title);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        // The mode and options have to be set before this call, because the helper opens the
        // dialog.
        co_return co_await chosenFile(dialog);
    }

    Task<std::optional<QString>> pickSaveFile(
        QWidget *parent, QString title, QString proposedName, QString extension) override
    {
        QFileDialog *dialog = fileDialog(parent, title);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setNameFilter(QStringLiteral("*.") + extension);
        // A name typed without an extension gets this one: "report" is returned as "report.pdf"
        // when extension is "pdf".
        dialog->setDefaultSuffix(extension);
        dialog->selectFile(proposedName);
        co_return co_await chosenFile(dialog);
    }

    bool canPrint() override { return native::printDestinationExists(); }

    Task<> print(QWidget *parent, QString jobName, QByteArray pdf) override
    {
        // Printers can disappear after the caller asked canPrint, so the check is repeated before
        // any dialog opens.
        if (!canPrint()) {
            throw NoPrinterError();
        }
        // QPrintDialog keeps a plain pointer and does not own the printer, so its lifetime is
        // managed here.
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setDocName(jobName);
        auto *dialog = new QPrintDialog(printer.get(), parent);
        dialog->setLayoutDirection(parent ? parent->layoutDirection() : QGuiApplication::layoutDirection());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The dialog is deleted after the wait; the printer it was given lives until then.
        QObject::connect(dialog, &QObject::destroyed, [printer] {});
        dialog->open();
        const int answer = co_await awaitDialog(dialog);
        if (answer != QDialog::Accepted) {
            co_return;
        }
        // The settings are copied into plain values on this side of the thread change, so the
        // worker touches neither the printer nor the dialog. Three copies in greyscale become
        // copies 3 and color false.
        const QString queue = printer->printerName();
        native::PrintJobOptions options;
        options.copies = printer->copyCount();
        options.color = printer->colorMode() == QPrinter::Color;
        auto send = [queue, jobName, pdf, options] { native::sendPdfJob(queue, jobName, pdf, options); };
        co_await runOnWorker(std::move(send));
    }

    Task<> share(QWidget *parent, QString fileName, QByteArray pdf) override
    {
        // This desktop has no share service: the PDF is saved where the user picks.
        auto path
            = co_await pickSaveFile(parent, QStringLiteral("مشاركة PDF"), fileName, QStringLiteral("pdf"));
        // Cancelling the picker ends the task normally with nothing written.
        if (path) {
            co_await offline::writeLocalFile(*path, std::move(pdf));
        }
    }
};

} // namespace

ReportDesktop &ReportDesktop::system()
{
    // The object is created on the first call and lives until the program ends; callers get a
    // reference and must not delete it.
    static SystemReportDesktop desktop;
    return desktop;
}

} // namespace rarade
