/*
 * Runs the desktop's real save and print dialogs and answers them as a user would. The calls
 * return a task while their dialog is open, so a test starts the call, spins the event loop until
 * the dialog shows, answers it, and then runs the task to its end for the result or the exception.
 * The print tests send their jobs to a private print server owned by the fixture and compare what
 * arrived with what was sent; without that server they are skipped.
 */
#include "app/ui/kit/report_desktop.h"

#include "app/native/pdf_print_job.h"
#include "tests/support/private_cupsd.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// The desktop's own save dialog: what the user chose comes back, and the dialog goes once it closed,
// whoever closed it.
namespace rarade {
namespace {

// Spins the event loop until a file dialog under the parent is visible. If the wait gives up, a
// test failure is recorded and the result may be null, so callers assert it before use.
QFileDialog *openDialog(QWidget &parent)
{
    QFileDialog *dialog = nullptr;
    EXPECT_TRUE(test::processUntil([&] {
        const auto dialogs = parent.findChildren<QFileDialog *>();
        dialog = dialogs.isEmpty() ? nullptr : dialogs.constFirst();
        return dialog != nullptr && dialog->isVisible();
    }));
    return dialog;
}

TEST(SystemReportDesktopTest, TheSaveDialogGivesTheChosenPathOrNoneAndDeletesItself)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    const struct {
        const char *name;
        bool accept;
        std::optional<QString> expected;
    } cases[] = {
        { "accepted", true, path },
        { "cancelled", false, std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        parent.show();
        // The task is run to its end further down, yet the dialog is looked for first: the call
        // has to open it without being waited for.
        Task<std::optional<QString>> chosen = ReportDesktop::system().pickSaveFile(
            &parent, QStringLiteral("حفظ"), QStringLiteral("report.pdf"), QStringLiteral("pdf"));
        // A QPointer turns null when the dialog is deleted, which is what the last check of the
        // case waits for.
        QPointer<QFileDialog> dialog = openDialog(parent);
        ASSERT_TRUE(dialog);
        if (c.accept) {
            dialog->selectFile(path);
            // QFileDialog makes accept() protected while QDialog has it public. The call through
            // the base is virtual and still runs the file dialog's own version.
            static_cast<QDialog *>(dialog.data())->accept();
        } else {
            dialog->reject();
        }
        EXPECT_EQ(test::runToEnd(std::move(chosen)), c.expected);
        EXPECT_TRUE(test::processUntil([&] {
            // A deleteLater posted outside a running event loop is not carried out by plain event
            // processing, so the deferred deletions are delivered explicitly.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return dialog.isNull();
        }));
    }
}

TEST(SystemReportDesktopTest, ADialogDestroyedWithItsParentEndsTheWaitWithNone)
{
    auto parent = std::make_unique<QWidget>();
    parent->show();
    Task<std::optional<QString>> chosen = ReportDesktop::system().pickSaveFile(
        parent.get(), QStringLiteral("حفظ"), QStringLiteral("report.pdf"), QStringLiteral("pdf"));
    ASSERT_TRUE(openDialog(*parent));
    // Takes the dialog away while the task still waits on it, with neither accept nor reject
    // called. The wait must end as if the user had cancelled.
    parent.reset();
    EXPECT_EQ(test::runToEnd(std::move(chosen)), std::nullopt);
}

// Bytes that start as a PDF: the print path must not read them, only pass them on.
QByteArray pdfLike(qsizetype size)
{
    QByteArray bytes("%PDF-1.4\n");
    // The fixed seed gives the same bytes on each run. They span 0 to 255, so zero bytes and line
    // ends occur and any treatment as text would change them.
    QRandomGenerator generator(7);
    // The header is 9 bytes long, so a smaller size still yields those 9.
    while (bytes.size() < size) {
        bytes.append(char(generator.bounded(256)));
    }
    return bytes;
}

QPrintDialog *printDialog(QWidget &parent)
{
    QPrintDialog *dialog = nullptr;
    EXPECT_TRUE(test::processUntil([&] {
        dialog = parent.findChild<QPrintDialog *>();
        return dialog && dialog->isVisible();
    }));
    return dialog;
}

// Gives each test its own print server and a visible parent for the dialog. Skipping in SetUp also
// keeps the test body from running, so cups_ is never used while null. The members are destroyed
// in reverse order: the parent widget goes before the server.
class PrintSeamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::PrivateCupsd::available()) {
            GTEST_SKIP() << "no cupsd";
        }
        cups_ = std::make_unique<test::PrivateCupsd>();
        parent_.show();
    }

    // Prints through the system desktop, answering its dialog with answer.
    Task<> print(const QString &job, const QByteArray &pdf, const std::function<void(QPrintDialog &)> &answer)
    {
        // The dialog is answered between starting the job and returning its task, so a caller that
        // runs the task finds the choice already made and gets the job's outcome.
        Task<> printing = ReportDesktop::system().print(&parent_, job, pdf);
        QPrintDialog *dialog = printDialog(parent_);
        if (dialog) {
            answer(*dialog);
        }
        return printing;
    }

    std::unique_ptr<test::PrivateCupsd> cups_;
    QWidget parent_;
};

TEST_F(PrintSeamTest, TheChosenPrinterGetsThePdfUnchangedUnderItsNameWithTheCopiesChosen)
{
    const QByteArray pdf = pdfLike(1000027);
    const struct {
        int copies;
    } cases[] = { { 1 }, { 3 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.copies);
        // Removes the job left by the previous case; otherwise jobArrived could be satisfied by
        // the old file.
        QFile::remove(cups_->job());
        EXPECT_TRUE(ReportDesktop::system().canPrint());
        test::runToEnd(print(QStringLiteral("ZIRORE_VAVOZ_print_packet.pdf"), pdf, [&](QPrintDialog &dialog) {
            EXPECT_EQ(dialog.printer()->printerName(), test::PrivateCupsd::queue());
            // The copies and colour controls are looked up by the object names Qt's own print
            // dialog gives them.
            auto *copies = dialog.findChild<QSpinBox *>(QStringLiteral("copies"));
            ASSERT_TRUE(copies);
            copies->setValue(c.copies);
            auto *colour = dialog.findChild<QRadioButton *>(QStringLiteral("color"));
            ASSERT_TRUE(colour);
            colour->setChecked(true);
            dialog.accept();
        }));
        // The print server handles the job in its own time after print has finished, hence the
        // separate wait.
        ASSERT_TRUE(test::processUntil([&] { return cups_->jobArrived(); }, std::chrono::seconds(30)));
        // Compared inside EXPECT_TRUE so that a mismatch does not print a million bytes.
        EXPECT_TRUE(cups_->read() == pdf) << "the job's bytes differ from the PDF's";
        EXPECT_EQ(cups_->read(QStringLiteral(".title")), "ZIRORE_VAVOZ_print_packet.pdf");
        EXPECT_EQ(cups_->read(QStringLiteral(".copies")), QByteArray::number(c.copies));
        EXPECT_TRUE(cups_->read(QStringLiteral(".options")).contains("print-color-mode=color"))
            << cups_->read(QStringLiteral(".options")).toStdString();
    }
}

TEST_F(PrintSeamTest, ACancelledDialogPrintsNothingAndIsNoFailure)
{
    // Cancelling ends the task normally; an exception would mean that a refusal by the user is
    // treated as a print failure.
    EXPECT_NO_THROW(test::runToEnd(
        print(QStringLiteral("report.pdf"), pdfLike(100), [](QPrintDialog &dialog) { dialog.reject(); })));
    EXPECT_FALSE(test::settlesWithoutWaiting([&] { return cups_->jobArrived(); }, 20));
}

TEST_F(PrintSeamTest, AQueueThePrintSystemDoesNotKnowFailsTheJob)
{
    // First the native call alone with an unknown queue, then the same failure reached through the
    // dialog.
    EXPECT_THROW(
        native::sendPdfJob(QStringLiteral("nowhere"), QStringLiteral("t"), pdfLike(100), {}), StateError);
    // The queue goes while the dialog is open: the job is refused, and print fails.
    EXPECT_THROW(test::runToEnd(print(QStringLiteral("report.pdf"), pdfLike(100),
                     [&](QPrintDialog &dialog) {
                         cups_->removeQueue();
                         dialog.accept();
                     })),
        StateError);
}

TEST_F(PrintSeamTest, WithoutThePrintSystemNothingCanPrintAndPrintFails)
{
    cups_->stop();
    EXPECT_FALSE(native::printDestinationExists());
    EXPECT_FALSE(ReportDesktop::system().canPrint());
    // Calls the desktop directly, because the fixture's print waits for a dialog and here none may
    // appear.
    EXPECT_THROW(
        test::runToEnd(ReportDesktop::system().print(&parent_, QStringLiteral("report.pdf"), pdfLike(100))),
        StateError);
    EXPECT_EQ(parent_.findChild<QPrintDialog *>(), nullptr);
}

} // namespace
} // namespace rarade
