// The printed bag read back as a reader's PDF tools see it.
#include "tests/calculators/pages/pdf_tools.h"
#include "tests/cases/daily_bag_test_support.h"

#include "app/core/pdf_thread.h"

#include <QSemaphore>

namespace rarade::test {
namespace {

// The font read fails as a file that isn't there, with ENOENT as the code.
Task<QByteArray> missingFont(QString path)
{
    throw FileSystemError("Font missing", path, ENOENT);
    // This line is not reached, but a co_return is what makes the function a coroutine. Without it
    // the throw would leave the call itself instead of passing through the task's promise.
    co_return QByteArray();
}

// The read itself succeeds here, so the failure is left to whatever takes the bytes for a font.
Task<QByteArray> brokenFont(QString)
{
    co_return QByteArrayLiteral("not a font");
}

class BagPrintTest : public BagTest {
protected:
    // Prints the bag and waits for the job or the notice.
    void print(DailyBagPage &page)
    {
        // A fatal assertion in a helper returns from the helper alone, so the tests wrap each call
        // in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(page.printButton()->isEnabled());
        // Both counts are taken before the click, so jobs or notices left from an earlier print
        // can't end the wait below.
        const size_t jobs = jobs_.size();
        const qsizetype notices = notices_.size();
        page.printButton()->click();
        ASSERT_TRUE(processUntil([&] { return jobs_.size() > jobs || notices_.size() > notices; }));
    }
    static QString allText(const QByteArray &pdf, int pages)
    {
        QString out;
        for (int page = 1; page <= pages; ++page) {
            // The space keeps the last word of one page apart from the first word of the next.
            out += pageText(pdf, page) + u' ';
        }
        return out;
    }
};

TEST_F(BagPrintTest, EveryItemOfTheFilteredListInItsOrderOnA4Pages)
{
    Json items = Json::array();
    // Odd numbers fall due today and even ones a day later, so the order by day differs from the
    // order they are served in. The two padded digits make title order equal number order: "Task
    // 02" sorts before "Task 10".
    for (int i = 0; i < 70; ++i) {
        items.push_back(task("t" + std::to_string(i),
            QStringLiteral("Task %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(),
            i % 2 ? today : "2026-01-02"));
    }
    // A title that looks like markup has to come out as its own letters, not as a picture.
    items.push_back(task("img", "<img src=\"/etc/hostname\"> as typed", "2026-01-03"));
    // This title has no letter "a", so the final search drops it, while "Task" and the markup
    // title both match.
    items.push_back(task("other", "Filtered out", nullptr));
    activities(items);
    DailyBagPage &page = openBag();
    // The filters are changed several times before printing, and the printout must follow the last
    // state. The expected lines include upcoming items, so the choice made on the today chip must
    // no longer narrow the list.
    page.searchField()->setText(QStringLiteral("t"));
    page.controller().select(QStringLiteral("pending"));
    chip(page, "today")->click();
    page.controller().select(QStringLiteral("all"));
    page.searchField()->setText(QStringLiteral("a"));
    ASSERT_NO_FATAL_FAILURE(print(page));
    ASSERT_EQ(jobs_.size(), 1U);
    EXPECT_EQ(jobs_[0].name, QStringLiteral("Daily bag 2026-01-01"));
    const QByteArray &pdf = jobs_[0].pdf;
    const QMap<QString, QString> info = pdfInfo(pdf);
    // A4 is 210 by 297 mm, which at 72 points to the inch rounds to 595 by 842.
    EXPECT_TRUE(info.value(QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842 pts (A4)")))
        << info.value(QStringLiteral("Page size")).toStdString();
    const int pages = info.value(QStringLiteral("Pages")).toInt();
    EXPECT_GE(pages, 2);
    const QString text = allText(pdf, pages);
    EXPECT_TRUE(pageText(pdf, 1).startsWith(QStringLiteral("Daily lawyer bag · 2026-01-01 ")));
    // In the list's order: by day, then title; every page of the list, not just the one shown.
    qsizetype at = 0;
    QStringList expected;
    // 35 odd tasks for today come first, then 35 even ones for the next day, then the markup
    // title: 71 lines.
    for (int i = 1; i < 70; i += 2) {
        expected << QStringLiteral("Task %1 · Today · 2026-01-01").arg(i, 2, 10, QLatin1Char('0'));
    }
    for (int i = 0; i < 70; i += 2) {
        expected << QStringLiteral("Task %1 · Upcoming · 2026-01-02").arg(i, 2, 10, QLatin1Char('0'));
    }
    expected << QStringLiteral("<img src=\"/etc/hostname\"> as typed · Upcoming · 2026-01-03");
    for (const QString &line : expected) {
        // The search starts after the previous match, so a line printed too early is not found
        // again and gives -1, which fails the assertion below.
        const qsizetype found = text.indexOf(line, at);
        ASSERT_GE(found, at) << line.toStdString();
        at = found + line.size();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("Filtered out")));
    const QString fonts = embeddedFonts(pdf).join(u' ');
    // Both fonts are expected even though this bag's texts are in English.
    EXPECT_TRUE(fonts.contains(QStringLiteral("NotoSansArabic"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSans"))) << fonts.toStdString();
}

TEST_F(BagPrintTest, ArabicPrintsRightToLeftWithTheDayLeftToRight)
{
    // The language is set before the bag opens, and the printed heading is expected in it.
    language_ = "ar";
    activities(Json::array({ task("t1", "مهمة المحكمة", today) }));
    DailyBagPage &page = openBag();
    ASSERT_NO_FATAL_FAILURE(print(page));
    ASSERT_EQ(jobs_.size(), 1U);
    const QByteArray &pdf = jobs_[0].pdf;
    const QString first = pageText(pdf, 1);
    EXPECT_TRUE(first.contains(u8("حقيبة المحامي اليومية"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("2026-01-01"))) << first.toStdString();
    EXPECT_TRUE(first.contains(u8("مهمة المحكمة"))) << first.toStdString();
    // Right to left: the heading's first word stands at the right of the page.
    const std::vector<PdfWord> words = pageWords(pdf, 1);
    ASSERT_FALSE(words.empty());
    // The heading is looked up by its first word alone because the position is checked word by
    // word.
    const auto heading = std::find_if(
        words.begin(), words.end(), [](const PdfWord &word) { return word.text == u8("حقيبة"); });
    ASSERT_NE(heading, words.end());
    // The page is 595 points wide, so the word's right edge must lie beyond 508, within the last
    // 87 points. A heading set from the left would have its first word near the other edge.
    EXPECT_GT(heading->xMax, 595 - 57 - 30);
    const QString fonts = embeddedFonts(pdf).join(u' ');
    EXPECT_TRUE(fonts.contains(QStringLiteral("NotoSansArabic"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSans"))) << fonts.toStdString();
}

TEST_F(BagPrintTest, AFailingFontOrPrintServiceIsANotice)
{
    const char *couldNot = "Could not print the bag";
    const char *noPrinter = "Could not print the bag: no printer is set up on this computer";
    // The first two rows fail at the font. The other three pass an empty font reader and fail at
    // the print service: it refuses the job, finds no printer, or is not there at all.
    const struct {
        const char *name;
        daily_bag::FontReader font;
        bool printFails;
        bool noPrinter;
        bool noService;
        const char *notice;
    } cases[] = {
        { "a missing font", missingFont, false, false, false, couldNot },
        { "a broken font", brokenFont, false, false, false, couldNot },
        { "a refused job", {}, true, false, false, couldNot },
        { "no printer", {}, false, true, false, noPrinter },
        { "no print service", {}, false, false, true, noPrinter },
    };
    activities(Json::array({ task("t1", "Task", today) }));
    for (const auto &c : cases) {
        // The cases share one fixture, so the notices are emptied and both flags set anew in each
        // round. The jobs need no clearing, since no case may add one.
        notices_.clear();
        printFails_ = c.printFails;
        noPrinter_ = c.noPrinter;
        DailyBagPageOptions bagOptions = options();
        bagOptions.readFont = c.font;
        if (c.noService) {
            // This comes after options(), which puts the fake print service in.
            bagOptions.print = nullptr;
        }
        DailyBagPage &page = openBag(std::move(bagOptions));
        ASSERT_NO_FATAL_FAILURE(print(page)) << c.name;
        // The whole list is compared, so a second notice for the same failure would fail the case
        // too.
        EXPECT_EQ(notices_, lines({ c.notice })) << c.name;
        EXPECT_TRUE(jobs_.empty()) << c.name;
        EXPECT_EQ(titles(page), lines({ "Task" })) << c.name;
    }
}

// The document is laid out and written on the PDF thread, never in one long turn of the event
// thread: while that thread is held the printout waits, and once it is free its PDF holds the
// heading and every paragraph in order, as it did when it was made on the event thread.
TEST_F(BagPrintTest, ThePdfIsMadeOnThePdfThreadWithEveryParagraph)
{
    QSemaphore started;
    QSemaphore held;
    // This job occupies the PDF thread until the semaphore is released. It holds both semaphores
    // by reference, so it has to finish with them before the test returns.
    pdfThread().start([&started, &held] {
        started.release();
        held.acquire();
    });
    // Waiting for the signal makes sure the blocking job is already running before the printout is
    // asked for.
    started.acquire();
    const QString heading = QStringLiteral("Daily lawyer bag · 2026-01-01");
    QStringList paragraphs;
    for (int i = 0; i < 400; ++i) {
        paragraphs << QStringLiteral("Item %1 · Today · 2026-01-01").arg(i, 3, 10, QLatin1Char('0'));
    }
    // The shared handle lets the test first ask whether the printout is done and later run the
    // same one to its end.
    Shared<QByteArray> printing(daily_bag::printout(heading, paragraphs, false, daily_bag::readShippedFont));
    // An EXPECT lets the test go on after a failure. Returning here would skip the release below
    // and leave the PDF thread blocked on semaphores that no longer exist.
    EXPECT_FALSE(settlesWithoutWaiting([&printing] { return printing.isDone(); }, 50));
    held.release();
    const QByteArray pdf = runToEnd(printing.get());

    const int pages = pdfInfo(pdf).value(QStringLiteral("Pages")).toInt();
    EXPECT_GE(pages, 2);
    const QString text = allText(pdf, pages);
    EXPECT_TRUE(text.startsWith(heading + u' ')) << text.left(80).toStdString();
    qsizetype at = 0;
    for (const QString &line : paragraphs) {
        const qsizetype found = text.indexOf(line, at);
        ASSERT_GE(found, at) << line.toStdString();
        at = found + line.size();
    }
}

} // namespace
} // namespace rarade::test
