/*
 * Saves pictures of the calculators hub, the report actions with their office dialog, and the
 * first two pages of a report PDF. The first two tests open widgets and save their windows. The
 * report test opens no page: it fills a report by hand, builds the PDF, writes it to the picture
 * folder and has the pdftoppm tool turn it into images. That test therefore fails where pdftoppm
 * isn't installed.
 */
#include "app/calculators/pages/calculator_report_actions.h"
#include "app/calculators/pages/zeziv_calculators_page.h"
#include "tests/support/fake_report_desktop.h"
#include "tests/support/screenshot_test.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

// Pictures of the hub, the office dialog and report pages, for a person to look at.
namespace rarade {
namespace {

class CalculatorScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        language_ = "ar";
        ScreenshotTest::SetUp();
    }
};

TEST_F(CalculatorScreenshots, HubWideAndNarrow)
{
    ZezivCalculatorsPage &hub = open<ZezivCalculatorsPage>(ZezivCalculatorsPageOptions {});
    // The hub starts out loading; a calculator is chosen only once that has ended.
    ASSERT_TRUE(test::processUntil([&hub] { return !hub.controller().loading(); }));
    for (const int width : { 1280, 900 }) {
        hub.window()->resize(width, 760);
        // One picture for each width, with a different calculator in each: inheritance at 1280 and
        // debt at 900.
        hub.controller().chooseCalculator(
            width == 1280 ? QStringLiteral("inheritance") : QStringLiteral("debt"));
        save(*hub.window(), QStringLiteral("calculators-hub-%1").arg(width));
    }
}

TEST_F(CalculatorScreenshots, OfficeDialogWithItsErrors)
{
    CalculatorOfficeIdentity identity;
    test::FakeReportDesktop desktop;
    auto &actions
        = open<CalculatorReportActions>(identity, CalculatorReportBuilder([] { return CalculatorReport {}; }),
            CalculatorReportActionsOptions { .desktop = &desktop });
    save(*actions.window(), QStringLiteral("calculator-report-actions"));
    QTest::mouseClick(
        actions.findChild<QPushButton *>(QStringLiteral("calculator-share-pdf")), Qt::LeftButton);
    // The click returns while the dialog is still open, so the dialog can be found among the
    // children of the actions and driven from here.
    auto *dialog = actions.findChild<CalculatorOfficeDialog *>();
    ASSERT_NE(dialog, nullptr);
    // Confirmed before a name is typed, which brings up the errors for the first dialog picture.
    // The name is then filled in for the second.
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("report-confirm")), Qt::LeftButton);
    save(*dialog, QStringLiteral("calculator-office-dialog-errors"));
    dialog->findChild<QLineEdit *>(QStringLiteral("report-office-name"))
        ->setText(QStringLiteral("مكتب الخليج للمحاماة"));
    save(*dialog, QStringLiteral("calculator-office-dialog"));
    dialog->reject();
}

TEST_F(CalculatorScreenshots, ReportPagesOneAndTwo)
{
    CalculatorReport report;
    report.title = QStringLiteral("حاسبة الزكاة");
    report.rulesLabel = QStringLiteral("ZAKAT-TRIAL-1");
    report.review = true;
    report.summary
        = { QStringLiteral("الزكاة الواجبة: 25.000 ر.ع."), QStringLiteral("الوعاء: 1000.000 ر.ع.") };
    report.columns = { QStringLiteral("البند"), QStringLiteral("المبلغ"), QStringLiteral("الملاحظة") };
    // Forty rows with a line break in the first cell make a long table, since the pictures below
    // cover pages one and two.
    for (int r = 0; r < 40; ++r) {
        report.rows.append({ QStringLiteral("نقد لدى البنك %1\nحساب جار").arg(r + 1),
            QStringLiteral("1000.000 ر.ع."), QStringLiteral("حال عليه الحول") });
    }
    report.notes
        = { QStringLiteral("تحقق من النصاب قبل الإخراج."), QStringLiteral("المبالغ بالريال العماني.") };
    CalculatorReportBuildOptions options { .clock = &time_ };
    const QByteArray pdf
        = test::runToEnd(buildCalculatorReport(report, QStringLiteral("مكتب الخليج للمحاماة"),
            QStringLiteral("مسقط، الخوير، شارع 45، مبنى 12"), std::move(options)));
    const QString path = QDir(folder_).filePath(QStringLiteral("calculator-report.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    // Closing flushes the buffered bytes to disk, which must happen before another process reads
    // the file.
    file.close();
    // execute blocks until the tool ends and returns its exit code, or a negative value if it
    // can't start or crashes, so 0 means the images were made. The arguments ask for PNG at 80
    // dots per inch, from page 1 to page 2, with the last path as the prefix of the image names.
    EXPECT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                  { QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"), QStringLiteral("-f"),
                      QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), path,
                      QDir(folder_).filePath(QStringLiteral("calculator-report-page")) }),
        0);
}

} // namespace
} // namespace rarade
