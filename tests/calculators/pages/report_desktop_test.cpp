/*
 * Opens the real save dialog on a shown parent widget, ends it by accepting, cancelling or
 * destroying the parent, and then runs the pending task to its end to see what it yields. The task
 * has to be started first and finished last, because the dialog is found and closed while the task
 * is still waiting for it.
 */
#include "app/calculators/pages/report_desktop.h"

#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// The desktop's own save dialog: what the user chose comes back, and the dialog goes once it closed,
// whoever closed it.
namespace rarade {
namespace {

// Runs the event loop until a file dialog below the parent is visible. If the wait fails, the
// expectation is recorded and the result may be null, so callers assert on it.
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
        Task<std::optional<QString>> chosen = ReportDesktop::system().pickSaveFile(
            &parent, QStringLiteral("حفظ"), QStringLiteral("report.pdf"), QStringLiteral("pdf"));
        // QPointer becomes null when the dialog is deleted, which is what the last wait of this
        // loop looks for.
        QPointer<QFileDialog> dialog = openDialog(parent);
        ASSERT_TRUE(dialog);
        if (c.accept) {
            dialog->selectFile(path);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog *>(dialog.data())->accept();
        } else {
            dialog->reject();
        }
        EXPECT_EQ(test::runToEnd(std::move(chosen)), c.expected);
        EXPECT_TRUE(test::processUntil([&] {
            // Deferred deletions are delivered by hand, so that a dialog released with
            // deleteLater() goes during this wait.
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
    // Deleting the parent deletes its child dialog with neither accept nor reject called, while
    // the task is still pending.
    parent.reset();
    EXPECT_EQ(test::runToEnd(std::move(chosen)), std::nullopt);
}

} // namespace
} // namespace rarade
