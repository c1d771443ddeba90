/*
 * Builds calculator reports as PDF files and inspects the result with text extraction, metadata
 * and rendered pictures, then checks how page pictures are saved. One fixture runs the report
 * coroutines to their end and logs each asset they read; the other runs the saving step against a
 * fake desktop and a temporary folder. Both use a manual clock fixed at one generation time, which
 * makes footers and file names predictable. Failures arrive as exceptions: FormatError for content
 * that cannot be laid out or rendered, FileSystemError for files.
 */
#include "app/calculators/pages/calculator_report.h"

#include "tests/calculators/pages/pdf_tools.h"
#include "tests/support/fake_report_desktop.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <map>
#include <set>

namespace rarade {
namespace {

using test::pageText;
using test::pageWords;
using test::pdfInfo;
using test::runToEnd;

// Default office of build(). It also serves the shaping check, which looks for these four letters
// in their joined forms.
const QString office = QStringLiteral("مكتب");
const QString address = QStringLiteral("مسقط، الخوير، شارع 45");
// A generation time with milliseconds, so that the footer's precision shows.
const QDateTime generatedAt(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC);

// A small report that fits on one page, with each part filled: summary, three columns, one row and
// a note. The flag selects between the review and the final wording.
CalculatorReport zakatReport(bool review)
{
    CalculatorReport report;
    report.title = QStringLiteral("حاسبة الزكاة");
    report.rulesLabel = QStringLiteral("ZAKAT-TRIAL-1");
    report.review = review;
    report.summary = { QStringLiteral("الزكاة الواجبة: 25.000 ر.ع.") };
    report.columns = { QStringLiteral("البند"), QStringLiteral("المبلغ"), QStringLiteral("الملاحظة") };
    report.rows
        = { { QStringLiteral("نقد"), QStringLiteral("1000.000 ر.ع."), QStringLiteral("حال عليه الحول") } };
    report.notes = { QStringLiteral("تحقق من النصاب.") };
    return report;
}

// Tests that pass their own asset reader bypass the log in read_, so the log covers just what
// build() reads.
class CalculatorReportTest : public ::testing::Test {
protected:
    // Blocks until the coroutine has finished and lets its exceptions through, so tests can catch
    // them as from a plain call. The strings are moved into the coroutine, which then owns them;
    // the clock is passed as a pointer to the fixture's own.
    QByteArray build(const CalculatorReport &report, QString name = office, QString where = address)
    {
        CalculatorReportBuildOptions options { .readAsset = reader(), .clock = &time_ };
        return runToEnd(buildCalculatorReport(report, std::move(name), std::move(where), std::move(options)));
    }
    AssetReader reader()
    {
        return [this](QString path) -> Task<QByteArray> {
            // Logged before the read starts, so an asset that fails to load is in the list too.
            read_.append(path);
            return readShippedAsset(std::move(path));
        };
    }

    ManualTime time_ { generatedAt };
    // Grows over all builds of a test and is not cleared between them.
    QStringList read_;
};

TEST_F(CalculatorReportTest, MetadataNamesTheReportTheOfficeAndTheKindOfResult)
{
    for (const bool review : { true, false }) {
        SCOPED_TRACE(review);
        const QByteArray pdf = build(zakatReport(review));
        const auto info = pdfInfo(pdf);
        EXPECT_EQ(info.value(QStringLiteral("Title")), QStringLiteral("حاسبة الزكاة"));
        EXPECT_EQ(info.value(QStringLiteral("Author")), office);
        EXPECT_EQ(info.value(QStringLiteral("Creator")),
            review ? QStringLiteral("ZIRORE VAVOZ · review") : QStringLiteral("ZIRORE VAVOZ · calculator"));
        // A4 in whole points, at 72 to the inch.
        EXPECT_EQ(info.value(QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
        // Both fonts have to be embedded: the Arabic one for the text and the fallback for
        // characters it lacks.
        const QString fonts = test::embeddedFonts(pdf).join(QLatin1Char(' '));
        EXPECT_TRUE(fonts.contains(QStringLiteral("NotoSansArabic"))) << fonts.toStdString();
        EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSans"))) << fonts.toStdString();
    }
    // Two passes of the loop give the same three reads twice. The order matters in this
    // comparison, fonts first and logo last, and the repeat shows that a second build loads its
    // assets again.
    EXPECT_EQ(read_,
        QStringList({ QStringLiteral("assets/fonts/NotoSansArabic.ttf"),
            QStringLiteral("assets/fonts/DejaVuSans.ttf"),
            QStringLiteral("assets/brand/zirore_vavoz_logo.png") })
            + QStringList({ QStringLiteral("assets/fonts/NotoSansArabic.ttf"),
                QStringLiteral("assets/fonts/DejaVuSans.ttf"),
                QStringLiteral("assets/brand/zirore_vavoz_logo.png") }));
}

TEST_F(CalculatorReportTest, AnEmptyReportIsOnePageWithItsClosingAndFooter)
{
    struct Case {
        bool review;
        QString pageLine;
        QString closing;
    };
    const Case cases[] = {
        { true, QStringLiteral("نسخة مراجعة تجريبية • 1 / 1"),
            QStringLiteral(
                "أُعد بواسطة زيرور فافوز. هذه مسودة للمراجعة المهنية ولا تُغني عن التحقق من الوقائع وأساس "
                "التطبيق القانوني.") },
        { false, QStringLiteral("تقرير حساب • 1 / 1"),
            QStringLiteral("أُعد بواسطة زيرور فافوز وفق البيانات والسند وإصدار القواعد المبينة في التقرير.") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.review);
        CalculatorReport report;
        report.title = QStringLiteral("تقرير فارغ");
        report.rulesLabel = QStringLiteral("R1");
        report.review = c.review;
        // Titles but no rows: the table heading is still drawn, and the closing and the footer
        // share its page.
        report.columns = { QStringLiteral("البند") };
        const QByteArray pdf = build(report);
        EXPECT_EQ(pdfInfo(pdf).value(QStringLiteral("Pages")), QStringLiteral("1"));
        const QString text = pageText(pdf, 1);
        // Both sides go through letters() before the comparison, while the shorter texts below
        // have to be found as they stand.
        EXPECT_TRUE(test::letters(text).contains(test::letters(c.closing))) << text.toStdString();
        EXPECT_TRUE(text.contains(c.pageLine)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("تقرير فارغ")));
        EXPECT_TRUE(text.contains(QStringLiteral("البند")));
    }
}

TEST_F(CalculatorReportTest, ALongTableRepeatsItsTitlesOnEveryPageAndBreaksOnlyBetweenRows)
{
    CalculatorReport report = zakatReport(true);
    report.rows.clear();
    for (int r = 0; r < 200; ++r) {
        // Padded to three digits, so each id has the same length: row 7 becomes R007, and its
        // three lines read R007A, R007B and R007C.
        const QString id = QStringLiteral("R%1").arg(r, 3, 10, QLatin1Char('0'));
        report.rows.append(
            { id + QStringLiteral("A\n") + id + QStringLiteral("B\n") + id + QStringLiteral("C"),
                QStringLiteral("سطر أول\nسطر ثان\nسطر ثالث"), QStringLiteral("1.000 ر.ع.") });
    }
    const QByteArray pdf = build(report);
    const int pages = pdfInfo(pdf).value(QStringLiteral("Pages")).toInt();
    // With fewer pages the checks on repeated titles and page breaks would prove little.
    ASSERT_GT(pages, 3);
    // Maps a row id to the pages on which one of its lines was found.
    std::map<QString, std::set<int>> pagesOfRow;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pageText(pdf, page);
        EXPECT_TRUE(text.contains(QStringLiteral("البند")) && text.contains(QStringLiteral("الملاحظة")))
            << "page " << page;
        EXPECT_TRUE(text.contains(QStringLiteral("• %1 / %2").arg(page).arg(pages))) << "page " << page;
        for (const test::PdfWord &word : pageWords(pdf, page)) {
            // Five characters starting with R pick out the line marks; cutting the last letter
            // gives the row. R007B on page 2 adds page 2 to R007.
            if (word.text.size() == 5 && word.text.startsWith(QLatin1Char('R'))) {
                pagesOfRow[word.text.left(4)].insert(page);
            }
        }
    }
    // Every row must have been found somewhere; otherwise the loop below would pass over a lost
    // row without a word.
    EXPECT_EQ(pagesOfRow.size(), 200u);
    for (const auto &[row, on] : pagesOfRow) {
        // A set holds a page once however many of the row's lines are on it, so a second entry
        // means that the row was cut by a page break.
        EXPECT_EQ(on.size(), 1u) << row.toStdString() << " is split across pages";
    }
}

TEST_F(CalculatorReportTest, ARowTallerThanAPageFails)
{
    CalculatorReport report = zakatReport(false);
    QStringList lines;
    for (int i = 0; i < 90; ++i) {
        lines.append(QStringLiteral("سطر"));
    }
    // Ninety lines in one cell make the row higher than a page. Rows are not split, so no page
    // break can make room for it and the build has to give up.
    report.rows.append({ lines.join(QLatin1Char('\n')), QString(), QString() });
    try {
        build(report);
        // Reached when the build returns instead of throwing; an exception of another type is not
        // caught here and fails the test as well.
        ADD_FAILURE() << "built a page with a row taller than a page";
    } catch (const FormatError &error) {
        EXPECT_STREQ(error.what(), reportRowTooTall);
    }
}

TEST_F(CalculatorReportTest, ColumnsReadRightToLeftInShapedArabicWithTheLatinRulesAndTheUtcTime)
{
    const QByteArray pdf = build(zakatReport(true));
    std::map<QString, double> x;
    for (const test::PdfWord &word : pageWords(pdf, 1)) {
        // Keeps the first position of a word that occurs more than once on the page.
        x.emplace(word.text, word.xMin);
    }
    ASSERT_TRUE(x.count(QStringLiteral("البند")) && x.count(QStringLiteral("الملاحظة")));
    // Larger x means further right, so the first column must have the largest. A missing middle
    // title would be read as 0 by operator[] and fail the next comparison.
    EXPECT_GT(x[QStringLiteral("البند")], x[QStringLiteral("المبلغ")]);
    EXPECT_GT(x[QStringLiteral("المبلغ")], x[QStringLiteral("الملاحظة")]);

    // The office name comes out in its contextual forms: initial, medial, medial, final.
    EXPECT_TRUE(test::rawPageText(pdf, 1).contains(QString::fromUtf16(u"\uFEE3\uFEDC\uFE98\uFE90")));

    // The mixed rules line: its words on one line, in whatever order the extraction puts them.
    QString rulesLine;
    for (const QString &line : test::rawPageText(pdf, 1).split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("ZAKAT-TRIAL-1"))) {
            // The raw text holds shaped letters in drawing order, so the line is made readable
            // before its words are looked up.
            rulesLine = test::readable(line);
        }
    }
    for (const QString &word : { QStringLiteral("إصدار"), QStringLiteral("القواعد"), QStringLiteral(":") }) {
        EXPECT_TRUE(rulesLine.contains(word)) << rulesLine.toStdString();
    }
    const QString text = pageText(pdf, 1);
    // The 89 milliseconds must come out as three digits, .089, and the Z marks UTC.
    EXPECT_TRUE(text.contains(QStringLiteral("2026-03-04T05:06:07.089Z"))) << text.toStdString();
}

// A date or an amount inside a right-to-left line keeps its order on the page: the year first, read
// from the left, wherever it stands.
TEST_F(CalculatorReportTest, DatesAndAmountsInsideArabicLinesReadAsWritten)
{
    // The place is a label for the trace; the text is what has to be read back from the page.
    struct Case {
        const char *where;
        QString written;
    };
    const Case cases[] = {
        { "summary", QStringLiteral("2026-06-30") },
        { "summary date and time", QStringLiteral("2026-06-29 16:18") },
        { "note", QStringLiteral("2025-01-15") },
        { "cell", QStringLiteral("2027-02-28") },
        { "amount cell", QStringLiteral("1250.500") },
    };
    CalculatorReport report = zakatReport(false);
    // Cases are placed by index, so their order in the array must match their use here and in the
    // lines below.
    report.summary = { QStringLiteral("تاريخ الحساب: ") + cases[0].written,
        QStringLiteral("وقت الإدخال: ") + cases[1].written };
    report.notes = { QStringLiteral("يستحق القسط في ") + cases[2].written + QStringLiteral(" كاملًا.") };
    report.rows = { { QStringLiteral("قسط"), QStringLiteral("الاستحقاق ") + cases[3].written,
        cases[4].written + QStringLiteral(" ر.ع.") } };
    const QByteArray pdf = build(report);
    // The page's words in reading order of each line: a date drawn turned round comes out as
    // "30-06-2026".
    QString digits;
    for (const test::PdfWord &word : pageWords(pdf, 1)) {
        // Leaves out the Arabic words between the numbers. A date and its time are separate words
        // and join up again as "2026-06-29 16:18", which fails if they stand in the wrong order.
        if (!word.text.isEmpty() && word.text.front().isDigit()) {
            digits += word.text + QLatin1Char(' ');
        }
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_TRUE(digits.contains(c.written)) << digits.toStdString();
    }
    // The first page as a picture, for a person to look at.
    if (const QString folder = qEnvironmentVariable("RARADE_SCREENSHOT_DIR"); !folder.isEmpty()) {
        // Runs when the environment variable names a folder; an ordinary run writes no picture.
        const QList<QByteArray> images = runToEnd(rasterCalculatorImages(pdf));
        ASSERT_FALSE(images.isEmpty());
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(QStringLiteral("calculator_report_dates.png")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(images.front());
    }
}

TEST_F(CalculatorReportTest, ABlankOfficeNameOrAddressFailsBeforeAnyAssetIsRead)
{
    // Blank name, blank address with a line break, and both missing: each alone is enough to stop
    // the build.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("   "), address },
        { office, QStringLiteral(" \n ") },
        { QString(), QString() },
    };
    for (const auto &[name, where] : cases) {
        try {
            build(zakatReport(true), name, where);
            ADD_FAILURE() << "built without an office";
        } catch (const FormatError &error) {
            EXPECT_STREQ(error.what(), "Office name and address are required");
        }
    }
    // Covers all three attempts, so the office is checked ahead of any loading.
    EXPECT_TRUE(read_.isEmpty());
}

TEST_F(CalculatorReportTest, AMissingAssetFailsTheBuild)
{
    for (const char *missing : { reportArabicFontAsset, reportFallbackFontAsset, reportLogoAsset }) {
        // Made anew in each pass because the options are moved into the build. One asset is
        // redirected to a path that does not exist, the others load normally.
        CalculatorReportBuildOptions options { .readAsset = [missing](QString path) -> Task<QByteArray> {
                                                  if (path == QLatin1String(missing)) {
                                                      return readShippedAsset(
                                                          QStringLiteral("no/such/asset"));
                                                  }
                                                  return readShippedAsset(std::move(path));
                                              },
            .clock = &time_ };
        // The error of the file read must come through unchanged and not be turned into a
        // FormatError.
        EXPECT_THROW(runToEnd(buildCalculatorReport(zakatReport(true), office, address, std::move(options))),
            FileSystemError)
            << missing;
    }
}

TEST_F(CalculatorReportTest, FlatteningKeepsThePagesAsPicturesOnly)
{
    CalculatorReport report = zakatReport(true);
    // With the row already there this makes 61, enough for a second page, so that the page count
    // is compared on more than one.
    for (int r = 0; r < 60; ++r) {
        report.rows.append({ QStringLiteral("بند"), QStringLiteral("1.000"), QStringLiteral("x") });
    }
    const QByteArray pdf = build(report);
    const QByteArray flat = runToEnd(flattenCalculatorReport(pdf));
    const auto before = pdfInfo(pdf);
    const auto after = pdfInfo(flat);
    ASSERT_GE(before.value(QStringLiteral("Pages")).toInt(), 2);
    EXPECT_EQ(after.value(QStringLiteral("Pages")), before.value(QStringLiteral("Pages")));
    EXPECT_EQ(
        after.value(QStringLiteral("Creator")), QStringLiteral("ZIRORE VAVOZ · fixed calculator report"));
    // Flattening makes a new document: title and office name are no longer in its metadata.
    EXPECT_EQ(after.value(QStringLiteral("Title")), QString());
    EXPECT_EQ(after.value(QStringLiteral("Author")), QString());
    // Compares the beginning, as a paper name such as (A4) may follow the numbers.
    EXPECT_TRUE(after.value(QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842 pts")));
    for (int page = 1; page <= after.value(QStringLiteral("Pages")).toInt(); ++page) {
        // No text can be extracted from a page that is just a picture.
        EXPECT_EQ(pageText(flat, page), QString()) << "page " << page;
    }
}

TEST_F(CalculatorReportTest, PagePicturesAreOnePngAPageAt180Dpi)
{
    const QList<QByteArray> images = runToEnd(rasterCalculatorImages(build(zakatReport(false))));
    ASSERT_EQ(images.size(), 1);
    const QImage image = QImage::fromData(images.front(), "PNG");
    // A4 is 595 x 842 points, and 180 dpi is 2.5 pixels a point: 842 gives 2105 and 595 gives
    // 1487.5, which comes out as 1488.
    EXPECT_EQ(image.size(), QSize(1488, 2105));
}

TEST_F(CalculatorReportTest, BytesThatAreNoPdfRenderNoPages)
{
    const QByteArray junk = "not a pdf at all";
    // Both operations render the pages first, so they must report the same error for bytes without
    // any page.
    for (int op = 0; op < 2; ++op) {
        try {
            if (op == 0) {
                (void)runToEnd(flattenCalculatorReport(junk));
            } else {
                (void)runToEnd(rasterCalculatorImages(junk));
            }
            ADD_FAILURE() << "rendered junk, operation " << op;
        } catch (const FormatError &error) {
            EXPECT_STREQ(error.what(), "No report pages rendered");
        }
    }
}

// Saving treats the pictures as plain bytes, so short strings stand for PNG data in these tests.
class SavePicturesTest : public ::testing::Test {
protected:
    QString prefix() const
    {
        // The stamp is in microseconds, while the clock value is in milliseconds, hence the factor
        // 1000.
        return QStringLiteral("ZIRORE_VAVOZ_result_")
            + QString::number(generatedAt.toMSecsSinceEpoch() * 1000);
    }
    // Returns the number of pictures written, with 0 standing for a cancelled dialog.
    int save(QList<QByteArray> images)
    {
        return runToEnd(saveCalculatorImages(std::move(images), desktop_, time_));
    }

    ManualTime time_ { generatedAt };
    test::FakeReportDesktop desktop_;
    // A fresh folder for each test, deleted with its contents when the fixture goes.
    QTemporaryDir dir_;
};

TEST_F(SavePicturesTest, SeveralPicturesGoIntoThePickedFolderNumberedUnderOneStamp)
{
    desktop_.folder = dir_.path();
    EXPECT_EQ(save({ "one", "two" }), 2);
    // The folder is asked for once, not once for each picture.
    ASSERT_EQ(desktop_.asked.size(), 1);
    EXPECT_EQ(desktop_.asked[0].what, QStringLiteral("folder"));
    EXPECT_EQ(desktop_.asked[0].title, QStringLiteral("اختر مجلد حفظ صور النتيجة المرقمة"));
    // Numbers in a picked folder are padded to three digits, so that the files sort in page order.
    QFile first(dir_.filePath(prefix() + QStringLiteral("_page_001.png")));
    QFile second(dir_.filePath(prefix() + QStringLiteral("_page_002.png")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "one");
    EXPECT_EQ(second.readAll(), "two");
    // Nothing else may be left in the folder.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(SavePicturesTest, OnePictureIsSavedWhereTheSaveDialogSays)
{
    const QString path = dir_.filePath(QStringLiteral("chosen.png"));
    desktop_.saveAs = path;
    EXPECT_EQ(save({ "only" }), 1);
    ASSERT_EQ(desktop_.asked.size(), 1);
    EXPECT_EQ(desktop_.asked[0].what, QStringLiteral("save"));
    EXPECT_EQ(desktop_.asked[0].title, QStringLiteral("حفظ صورة النتيجة 1 / 1"));
    // The name is a suggestion to the dialog, and its page number is not padded here. The file
    // itself goes to the path the dialog returns.
    EXPECT_EQ(desktop_.asked[0].name, prefix() + QStringLiteral("_page_1.png"));
    EXPECT_EQ(desktop_.asked[0].extension, QStringLiteral("png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "only");
}

TEST_F(SavePicturesTest, CancellingWritesNothing)
{
    // The fake has neither a path nor a folder to give, so both ways of saving are cancelled: the
    // save dialog for one picture, the folder dialog for two.
    for (const QList<QByteArray> &images : { QList<QByteArray> { "only" }, QList<QByteArray> { "a", "b" } }) {
        EXPECT_EQ(save(images), 0);
    }
    // One dialog for each of the two calls; a cancelled one is not shown again.
    EXPECT_EQ(desktop_.asked.size(), 2);
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

TEST_F(SavePicturesTest, AFailedWriteStopsTheSaveAndKeepsWhatWasWritten)
{
    desktop_.folder = dir_.path();
    // The second picture's name is taken by a folder: its write fails.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(prefix() + QStringLiteral("_page_002.png")));
    // A file cannot be opened for writing under the name of an existing folder, so the second of
    // three pictures throws.
    EXPECT_THROW(save({ "one", "two", "three" }), FileSystemError);
    QFile first(dir_.filePath(prefix() + QStringLiteral("_page_001.png")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // There is no roll-back: the picture written before the failure stays, and the third is never
    // started.
    EXPECT_EQ(first.readAll(), "one");
    EXPECT_FALSE(QFile::exists(dir_.filePath(prefix() + QStringLiteral("_page_003.png"))));
}

} // namespace
} // namespace rarade
