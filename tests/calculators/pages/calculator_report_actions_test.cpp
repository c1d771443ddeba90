/*
 * Drives the three report buttons of a calculator through real mouse clicks and checks what
 * reaches the user and the desktop. A click builds the report and opens an office dialog;
 * confirming it stores the identity and starts an asynchronous export, which ends at a fake
 * desktop that records each request. The fixture owns the shared office identity, the fake desktop
 * and a build counter, while the page base class supplies the manual clock. Tests open the widget
 * first, then export, and wait for it to stop being busy before they read the outcome.
 */
#include "app/calculators/pages/calculator_report_actions.h"

#include "app/ui/kit/report_desktop.h"
#include "app/ui/notices.h"
#include "tests/calculators/pages/pdf_tools.h"
#include "tests/support/fake_report_desktop.h"
#include "tests/support/page_test.h"
#include "tests/support/private_cupsd.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace rarade {
namespace {

// Varies just the number of rows, so that a test picks its page count through it: 1 row for a
// short report, 40 for three pages. Summary and notes stay empty.
CalculatorReport reportOfRows(int rows)
{
    CalculatorReport report;
    report.title = QStringLiteral("حاسبة الزكاة");
    report.rulesLabel = QStringLiteral("ZAKAT-TRIAL-1");
    report.review = true;
    report.columns = { QStringLiteral("البند"), QStringLiteral("المبلغ") };
    for (int r = 0; r < rows; ++r) {
        report.rows.append({ QStringLiteral("بند %1").arg(r), QStringLiteral("1.000 ر.ع.") });
    }
    return report;
}

// Suspends until the test completes the release, which freezes an export at the point where it
// asks for this asset. Both parameters are taken by value because the coroutine goes on after its
// caller has returned.
Task<QByteArray> heldAsset(Completion<> release, QString path)
{
    co_await release;
    co_return co_await readShippedAsset(std::move(path));
}

class CalculatorReportActionsTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Set before openActions() creates the widget, as the tests compare Arabic wording and
        // right-to-left layout.
        language_ = "ar";
    }

    // The builder lambda counts its calls in the fixture, so a test can tell when the report was
    // built. It captures the fixture by pointer, which is why the widget must not build a report
    // after the fixture is gone.
    CalculatorReportActions &openActions(int rows = 1, AssetReader reader = {})
    {
        CalculatorReportActionsOptions options { .desktop = &desktop_, .readAsset = std::move(reader) };
        auto builder = [this, rows] {
            ++reportsBuilt;
            return reportOfRows(rows);
        };
        return open<CalculatorReportActions>(identity_, CalculatorReportBuilder(builder), std::move(options));
    }
    static QPushButton *button(QWidget &actions, const char *key)
    {
        // Gives null when no child has this object name; the tests use the result without a check,
        // so a renamed button crashes them.
        return actions.findChild<QPushButton *>(QString::fromLatin1(key));
    }
    // The open dialog (a closed one waits for its deferred deletion).
    static CalculatorOfficeDialog *dialogOf(QWidget &actions)
    {
        // Without the visibility check a second click in the same test could be answered with the
        // dialog of the first one, still a child until the event loop deletes it.
        for (auto *dialog : actions.findChildren<CalculatorOfficeDialog *>()) {
            if (dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }
    // Presses the button, fills the dialog in and confirms it.
    void exportWith(QWidget &actions, const char *key, const QString &name, const QString &address)
    {
        QTest::mouseClick(button(actions, key), Qt::LeftButton);
        CalculatorOfficeDialog *dialog = dialogOf(actions);
        // A failed assertion leaves this helper alone: the calling test goes on, and its later
        // expectations then fail as well.
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit *>(QStringLiteral("report-office-name"))->setText(name);
        dialog->findChild<QPlainTextEdit *>(QStringLiteral("report-office-address"))->setPlainText(address);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("report-confirm")), Qt::LeftButton);
    }
    // Reads the board of the whole window, where the notice stands, through the manual clock, so a
    // notice runs out when a test advances the time.
    QString notice(QWidget &actions) { return NoticeBoard::of(actions.window(), time_)->current(); }
    void finish(CalculatorReportActions &actions)
    {
        // Keeps the event loop turning, since the export needs it to proceed. The minute is real
        // time, not the manual clock, and is an upper limit: the wait ends as soon as the widget
        // is idle.
        ASSERT_TRUE(test::processUntil([&actions] { return !actions.busy(); }, std::chrono::seconds(60)));
    }

    // Handed to every widget a test opens, so what is confirmed in one appears in the next.
    CalculatorOfficeIdentity identity_;
    test::FakeReportDesktop desktop_;
    int reportsBuilt = 0;
};

TEST_F(CalculatorReportActionsTest, TheButtonsReadFromTheRightAndWrapWhenNarrow)
{
    CalculatorReportActions &actions = openActions();
    QPushButton *print = button(actions, "calculator-print");
    QPushButton *share = button(actions, "calculator-share-pdf");
    QPushButton *save = button(actions, "calculator-save-image");
    actions.window()->resize(800, 200);
    ASSERT_TRUE(test::settlesWithoutWaiting([&] { return print->y() == save->y(); }));
    EXPECT_TRUE(test::firstColumnOnTheRight(print, share));
    EXPECT_TRUE(test::firstColumnOnTheRight(share, save));
    // Right to left, print stands right of share, so the gap runs from share's right edge to
    // print's left edge. With share at x 100 and 90 wide, print has to start at 200.
    EXPECT_EQ(print->x() - (share->x() + share->width()), 10);

    // Room for two buttons: the third goes on a line of its own.
    actions.window()->resize(print->width() + 10 + share->width() + 4, 300);
    // The width leaves 4 pixels beside the first two buttons and their gap, too little for a
    // third. The new positions come with the next layout pass, hence the wait before they are
    // compared.
    ASSERT_TRUE(test::settlesWithoutWaiting([&] { return save->y() > print->y(); }));
    EXPECT_EQ(share->y(), print->y());
    // The second line starts 8 pixels under the taller of the two buttons above it, not under
    // print in particular.
    EXPECT_EQ(save->y() - (print->y() + std::max(print->height(), share->height())), 8);
    EXPECT_TRUE(test::laidOutRightToLeft(&actions));
}

TEST_F(CalculatorReportActionsTest, TheFirstDialogStartsEmptyAndStaysOpenUntilBothFieldsAreFilled)
{
    CalculatorReportActions &actions = openActions();
    QTest::mouseClick(button(actions, "calculator-print"), Qt::LeftButton);
    CalculatorOfficeDialog *dialog = dialogOf(actions);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("بيانات المكتب في التقرير"));
    EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("report-office-name"));
    auto *address = dialog->findChild<QPlainTextEdit *>(QStringLiteral("report-office-address"));
    EXPECT_EQ(name->text(), QString());
    EXPECT_EQ(address->toPlainText(), QString());
    // The report is built on the click, before the dialog is confirmed.
    EXPECT_EQ(reportsBuilt, 1);

    // Spaces count as an empty name: the text is judged after trimming, so both errors have to
    // appear from a single press.
    name->setText(QStringLiteral("   "));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("report-confirm")), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    auto *nameError = dialog->findChild<QLabel *>(QStringLiteral("report-office-name-error"));
    auto *addressError = dialog->findChild<QLabel *>(QStringLiteral("report-office-address-error"));
    EXPECT_TRUE(nameError->isVisible());
    EXPECT_EQ(nameError->text(), QStringLiteral("اسم المكتب مطلوب"));
    EXPECT_TRUE(addressError->isVisible());
    EXPECT_EQ(addressError->text(), QStringLiteral("عنوان المكتب مطلوب"));
    EXPECT_TRUE(desktop_.asked.isEmpty());
    EXPECT_FALSE(actions.busy());
}

TEST_F(CalculatorReportActionsTest,
    AConfirmedIdentityIsKeptTrimmedAndOfferedByAnotherCalculatorButCancelKeepsItAsItWas)
{
    auto &actions = openActions();
    exportWith(actions, "calculator-share-pdf", QStringLiteral("  مكتب  "), QStringLiteral(" مسقط "));
    EXPECT_EQ(identity_.officeName, QStringLiteral("مكتب"));
    EXPECT_EQ(identity_.officeAddress, QStringLiteral("مسقط"));
    // The first export has to end before the second widget opens, so that the request count at the
    // end is settled.
    finish(actions);

    // Another calculator of the same hub.
    CalculatorReportActions other(
        context(), identity_, [] { return reportOfRows(1); }, { .desktop = &desktop_ }, &actions);
    QTest::mouseClick(button(other, "calculator-print"), Qt::LeftButton);
    CalculatorOfficeDialog *dialog = dialogOf(other);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(
        dialog->findChild<QLineEdit *>(QStringLiteral("report-office-name"))->text(), QStringLiteral("مكتب"));
    EXPECT_EQ(dialog->findChild<QPlainTextEdit *>(QStringLiteral("report-office-address"))->toPlainText(),
        QStringLiteral("مسقط"));
    // Typed text stays in the dialog until it is confirmed; cancelling drops it and the identity
    // keeps the earlier name.
    dialog->findChild<QLineEdit *>(QStringLiteral("report-office-name"))->setText(QStringLiteral("مكتب آخر"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("report-cancel")), Qt::LeftButton);
    EXPECT_EQ(identity_.officeName, QStringLiteral("مكتب"));
    EXPECT_FALSE(other.busy());
    // The one request is the share of the first widget; the cancelled print added none.
    EXPECT_EQ(desktop_.asked.size(), 1);
}

TEST_F(CalculatorReportActionsTest, EachButtonNamesItsConfirmAndTheFieldsAreCapped)
{
    const std::pair<const char *, QString> cases[] = {
        { "calculator-print", QStringLiteral("إعداد للطباعة") },
        { "calculator-share-pdf", QStringLiteral("إعداد PDF للمشاركة") },
        { "calculator-save-image", QStringLiteral("إعداد الصورة") },
    };
    auto &actions = openActions();
    for (const auto &[key, label] : cases) {
        QTest::mouseClick(button(actions, key), Qt::LeftButton);
        CalculatorOfficeDialog *dialog = dialogOf(actions);
        ASSERT_NE(dialog, nullptr) << key;
        EXPECT_EQ(dialog->findChild<QPushButton *>(QStringLiteral("report-confirm"))->text(), label);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("report-office-name"));
        auto *address = dialog->findChild<QPlainTextEdit *>(QStringLiteral("report-office-address"));
        // Both texts are longer than their field allows: 250 characters are cut to 200 and 600 to
        // 500, also when set by code instead of typed.
        name->setText(QString(250, QLatin1Char('n')));
        address->setPlainText(QString(600, QLatin1Char('a')));
        EXPECT_EQ(name->text().size(), 200);
        EXPECT_EQ(address->toPlainText().size(), 500);
        // Closed before the next pass, so that dialogOf() finds the dialog of the next button and
        // its own confirm label.
        dialog->reject();
        EXPECT_EQ(dialogOf(actions), nullptr) << key;
    }
    EXPECT_EQ(identity_.officeName, QString());
}

TEST_F(
    CalculatorReportActionsTest, WhileAnExportRunsTheButtonsAreDisabledAndAMissingLogoEndsInTheFailureNotice)
{
    Completion<> release;
    // The lambda is no coroutine itself: it passes on the task of a function that holds its own
    // copies, so nothing suspended refers to the captures. The captured copy of the release must
    // share its state with the original, on which the test calls complete().
    AssetReader reader = [release](QString path) -> Task<QByteArray> {
        // Other assets load at once; the export stops at the logo, and after the release it fails
        // there because the path does not exist.
        if (path == QLatin1String(reportLogoAsset)) {
            return heldAsset(release, QStringLiteral("no/such/logo.png"));
        }
        return readShippedAsset(std::move(path));
    };
    auto &actions = openActions(1, reader);
    exportWith(actions, "calculator-print", QStringLiteral("مكتب"), QStringLiteral("مسقط"));
    ASSERT_TRUE(actions.busy());
    for (const char *key : { "calculator-print", "calculator-share-pdf", "calculator-save-image" }) {
        EXPECT_FALSE(button(actions, key)->isEnabled()) << key;
    }
    EXPECT_TRUE(actions.findChild<QWidget *>(QStringLiteral("calculator-report-busy"))->isVisible());

    release.complete();
    finish(actions);
    const QString failure
        = QStringLiteral("تعذر إعداد التقرير أو حفظه أو فتح الطباعة/المشاركة. راجع بياناتك وحاول مجددًا.");
    EXPECT_EQ(notice(actions), failure);
    // The identity was stored on confirming, so a failed export does not cost the user the typed
    // data.
    EXPECT_EQ(identity_.officeName, QStringLiteral("مكتب"));
    EXPECT_TRUE(button(actions, "calculator-print")->isEnabled());
    EXPECT_FALSE(actions.findChild<QWidget *>(QStringLiteral("calculator-report-busy"))->isVisible());
    // The failure came before anything was handed to the desktop.
    EXPECT_TRUE(desktop_.asked.isEmpty());
    // Pins the lifetime of the notice to exactly 4000 ms: it still stands after 3999 and is gone
    // one millisecond later.
    time_.advance(std::chrono::milliseconds(3999));
    EXPECT_EQ(notice(actions), failure);
    time_.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(notice(actions), QString());
}

TEST_F(CalculatorReportActionsTest, SavedPicturesAreCountedInTheNoticeAndACancelledSaveSaysNothing)
{
    QTemporaryDir dir;
    desktop_.folder = dir.path();
    // Three pages of rows.
    auto &actions = openActions(40);
    exportWith(actions, "calculator-save-image", QStringLiteral("مكتب"), QStringLiteral("مسقط"));
    finish(actions);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(notice(actions), QStringLiteral("حُفظت 3 صورة PNG منسقة للنتيجة."));
    // Lets the success notice run out; otherwise it would still be on the board when the cancelled
    // save is checked for silence.
    time_.advance(std::chrono::seconds(5));

    // With no folder set the fake answers like a user who cancels the folder dialog.
    desktop_.folder.reset();
    exportWith(actions, "calculator-save-image", QStringLiteral("مكتب"), QStringLiteral("مسقط"));
    finish(actions);
    EXPECT_EQ(notice(actions), QString());
    // The cancelled save did ask the desktop, so its silence does not come from an export that
    // never ran.
    EXPECT_EQ(desktop_.asked.size(), 2);
}

TEST_F(CalculatorReportActionsTest, SharingAndPrintingHandOverTheFlattenedPdfUnderATimeStampedName)
{
    // The stamp is the manual clock in milliseconds. Nothing advances that clock here, so both
    // exports must carry the same name.
    auto &actions = openActions(1);
    const QString name = QStringLiteral("ZIRORE_VAVOZ_calculator_")
        + QString::number(time_.nowUtc().toMSecsSinceEpoch()) + QStringLiteral(".pdf");
    for (const char *key : { "calculator-share-pdf", "calculator-print" }) {
        exportWith(actions, key, QStringLiteral("مكتب"), QStringLiteral("مسقط"));
        finish(actions);
    }
    ASSERT_EQ(desktop_.asked.size(), 2);
    EXPECT_EQ(desktop_.asked[0].what, QStringLiteral("share"));
    EXPECT_EQ(desktop_.asked[1].what, QStringLiteral("print"));
    for (const auto &asked : desktop_.asked) {
        EXPECT_EQ(asked.name, name);
        // This creator text is the mark of the flattened document; the report as first built
        // carries a different one.
        EXPECT_EQ(test::pdfInfo(asked.pdf).value(QStringLiteral("Creator")),
            QStringLiteral("ZIRORE VAVOZ · fixed calculator report"));
    }
    EXPECT_EQ(notice(actions), QString());
}

TEST_F(CalculatorReportActionsTest, APrintedReportReachesThePrinterAsItsFlattenedPdfUnchanged)
{
    if (!test::PrivateCupsd::available()) {
        GTEST_SKIP() << "no cupsd";
    }
    test::PrivateCupsd cups;
    // The fake still records the request but passes the print on to the real desktop code, so the
    // sent bytes can be compared with the recorded ones.
    desktop_.printThrough = &ReportDesktop::system();
    auto &actions = openActions(3);
    exportWith(actions, "calculator-print", QStringLiteral("مكتب"), QStringLiteral("مسقط"));
    QPrintDialog *dialog = nullptr;
    // The print dialog appears once the report has been built and flattened, so it is polled for
    // while events run.
    ASSERT_TRUE(test::processUntil([&] {
        const auto dialogs = actions.window()->findChildren<QPrintDialog *>();
        dialog = dialogs.isEmpty() ? nullptr : dialogs.constFirst();
        return dialog && dialog->isVisible();
    }));
    dialog->accept();
    ASSERT_TRUE(test::processUntil([&] { return cups.jobArrived(); }, std::chrono::seconds(30)));
    ASSERT_EQ(desktop_.asked.size(), 1);
    // Compared inside EXPECT_TRUE so that a mismatch prints the short message instead of two whole
    // PDF files.
    EXPECT_TRUE(cups.read() == desktop_.asked[0].pdf) << "the printed bytes differ from the flattened PDF";
    EXPECT_EQ(QString::fromUtf8(cups.read(QStringLiteral(".title"))), desktop_.asked[0].name);
    finish(actions);
    EXPECT_EQ(notice(actions), QString());
}

TEST_F(CalculatorReportActionsTest, ClosingTheCalculatorMidExportShowsNothingAndTouchesNothing)
{
    // With its office dialog open.
    QTest::mouseClick(button(openActions(), "calculator-print"), Qt::LeftButton);
    closePage();
    EXPECT_EQ(identity_.officeName, QString());

    // While the report is being built.
    Completion<> release;
    // Holds every asset, not just the logo, so the export waits at its first read.
    AssetReader reader
        = [release](QString path) -> Task<QByteArray> { return heldAsset(release, std::move(path)); };
    auto &actions = openActions(1, reader);
    // Fetched while the widget exists: closing the page ends the use of the actions reference, but
    // the notice board of the window is still read below.
    QWidget *window = actions.window();
    exportWith(actions, "calculator-print", QStringLiteral("مكتب"), QStringLiteral("مسقط"));
    ASSERT_TRUE(actions.busy());
    closePage();
    // Completed after the page is gone, so a continuation that still touched the widget, the board
    // or the desktop would show up in the checks below.
    release.complete();
    (void)test::settlesWithoutWaiting([] { return false; }, 50);
    EXPECT_EQ(NoticeBoard::of(window, time_)->current(), QString());
    EXPECT_TRUE(desktop_.asked.isEmpty());
    EXPECT_TRUE(notices_.isEmpty());
}

} // namespace
} // namespace rarade
