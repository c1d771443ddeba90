/*
 * Tests the PDF reader from its range queue up to its widgets. The queue tests use plain objects
 * and check limits at their exact edges. The others script an office node, open a reader on it,
 * wait until the controller has settled on a page or a failure, and then compare the controller
 * with what the widgets show. The node's script outlives a single reader, so tests that open
 * several in a loop either keep one script for all rows or reset it for each.
 */
#include "tests/library/oracle_pdf_book.h"
#include "tests/library/oracle_pdf_viewer_fixture.h"

#include "app/core/errors.h"
#include "app/documents/pages/zoomable_image_view.h"
#include "app/documents/view/pdf_preview.h"
#include "app/library/oracle_pdf_viewer_ranges.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// The library's PDF reader: pictures of pages from the office node, else the PDF rendered here
// from the ranges it needs, else from the whole file; its bounds, its pages, its access guard and
// its timers.
namespace rarade::test {
namespace {

const QString failureText = QStringLiteral("تعذر عرض الكتاب. أعد فتحه للتحقق من الاتصال والصلاحيات.");
const QString expiredText = QStringLiteral("انتهت صلاحية العرض · Access expired");

// An absent failure becomes an empty string, so a failed comparison prints both texts.
QString failureOf(const OraclePdfViewer &viewer)
{
    return viewer.controller().failure().value_or(QString());
}

// What the body shows: "view", "loading" or "failed", and the failure overlay's text.
QString shownLayer(const OraclePdfViewer &viewer)
{
    const auto *body = viewer.findChild<QStackedWidget *>(QStringLiteral("oracle-pdf-body"));
    // The layer is read from the current widget's object name with the common prefix cut off:
    // "oracle-pdf-loading" gives "loading".
    return body->currentWidget()->objectName().mid(QStringLiteral("oracle-pdf-").size());
}

// Also true once the reader has failed, so that a wait ends at once instead of running into its
// time limit. Callers that need the page itself must check the failure as well.
bool pageShown(const OraclePdfViewer &viewer, qint64 page)
{
    const auto &c = viewer.controller();
    return (c.page() == page && !c.image().isNull() && !c.busy()) || c.failure();
}

// --- the bounds of served ranges ---

TEST(OraclePdfRangeQueue, RefusesRangesOutsideItsBounds)
{
    constexpr qint64 size = 10'000'000;
    // The end is exclusive: a range ending at the size is accepted and reaches the last byte, one
    // ending at size + 1 is refused. The length limit is inclusive, so 1,048,576 bytes pass and
    // one more does not. A size of 0 stands for a size not yet known, and refuses even a range
    // that would otherwise fit.
    const struct {
        const char *name;
        qint64 begin, end, size;
        int queuedBefore;
        bool refused;
    } cases[] = {
        { "inside the file", 0, 262'144, size, 0, false },
        { "up to the last byte", size - 10, size, size, 0, false },
        { "a span beyond the size", size - 10, size + 1, size, 0, true },
        { "begin equal to end", 500, 500, size, 0, true },
        { "begin after end", 600, 500, size, 0, true },
        { "a negative begin", -1, 100, size, 0, true },
        { "exactly 1 MiB", 0, 1'048'576, size, 0, false },
        { "1,048,577 bytes", 0, 1'048'577, size, 0, true },
        { "the 128th queued", 0, 100, size, 127, false },
        { "a 129th queued", 0, 100, size, 128, true },
        { "before the first chunk gave the size", 0, 100, 0, 0, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a new queue, because ranges queued by one row would count towards the
        // limit of 128 in the next.
        OraclePdfRangeQueue queue;
        for (int i = 0; i < c.queuedBefore; ++i) {
            queue.push(0, 10, c.size);
        }
        if (c.refused) {
            EXPECT_THROW(queue.push(c.begin, c.end, c.size), FormatError);
            // A refused range must leave the queue as it was, so the count is checked after the
            // throw too.
            EXPECT_EQ(queue.queued(), c.queuedBefore);
        } else {
            EXPECT_NO_THROW(queue.push(c.begin, c.end, c.size));
            EXPECT_EQ(queue.queued(), c.queuedBefore + 1);
        }
    }
}

TEST(OraclePdfRangeQueue, ServesOldestFirstFourAtATime)
{
    OraclePdfRangeQueue queue;
    for (qint64 i = 0; i < 6; ++i) {
        queue.push(i * 10, i * 10 + 10, 1000);
    }
    std::vector<qint64> taken;
    // The loop ends when the queue hands out nothing, which happens after four ranges although
    // those beginning at 40 and 50 still wait.
    while (auto next = queue.take()) {
        taken.push_back(next->begin);
    }
    EXPECT_EQ(taken, (std::vector<qint64> { 0, 10, 20, 30 }));
    EXPECT_EQ(queue.inFlight(), 4);
    // One finished range frees one place: the range at 40 is taken, four are in flight again, and
    // the next take gives nothing.
    queue.finished();
    ASSERT_TRUE(queue.take());
    EXPECT_FALSE(queue.take());
    // The range at 50 is still queued here. Clearing drops it, and finishing another range
    // afterwards would free a place for it, so the empty take shows that it is really gone.
    queue.clear();
    queue.finished();
    EXPECT_FALSE(queue.take());
}

TEST(OraclePdfRangeQueue, FailsPastTwiceTheFilePlusFourMiB)
{
    constexpr qint64 size = 1'000'000;
    OraclePdfRangeQueue queue;
    // For 1,000,000 bytes the budget is 6,194,304. The first two calls add up to exactly that and
    // pass; the single byte after them goes over it and throws. The limit is on the running sum,
    // not on one range.
    const qint64 budget = 2 * size + 4'194'304;
    EXPECT_NO_THROW(queue.served(budget - 1, size));
    EXPECT_NO_THROW(queue.served(1, size));
    EXPECT_THROW(queue.served(1, size), FormatError);
}

// --- page pictures from the office node ---

using OraclePdfPageImages = OraclePdfViewerTest;

// The page picture alone must be enough: the page count comes with it, no range of the file is
// asked, no document is opened and no timer is left pending.
TEST_F(OraclePdfPageImages, ShowsTheNodesPictureOpeningNoDocumentAndArmingNoTimer)
{
    script([](ReaderNode &node) { node.pages = 9; });
    auto &viewer = openReader(3);
    // Checked before any wait for the answer, while the overlay is still up and the page total is
    // not known, which the count shows as an ellipsis.
    EXPECT_EQ(shownLayer(viewer), u"loading");
    EXPECT_EQ(
        viewer.findChild<QLabel *>(QStringLiteral("oracle-pdf-status"))->text(), u"جاري تهيئة قارئ الحكم");
    EXPECT_EQ(viewer.findChild<QLabel *>(QStringLiteral("oracle-pdf-count"))->text(), u" / …");
    ASSERT_TRUE(processUntil([&] { return pageShown(viewer, 3); }));
    const auto &c = viewer.controller();
    EXPECT_EQ(c.mode(), OraclePdfViewerController::Mode::pageImages);
    EXPECT_FALSE(c.failure());
    EXPECT_EQ(c.pageCount(), 9);
    // The scripted pictures are told apart by colour, so one pixel proves which page is on screen
    // and not just that some picture is.
    EXPECT_EQ(c.image().pixel(10, 10), pageColour(3));
    EXPECT_EQ(shownLayer(viewer), u"view");
    EXPECT_EQ(viewer.findChild<QLabel *>(QStringLiteral("oracle-pdf-count"))->text(), u" / 9");
    EXPECT_FALSE(c.document());
    EXPECT_TRUE(rangeStarts().empty());
    EXPECT_EQ(time_.pendingTimers(), 0);
}

TEST_F(OraclePdfPageImages, NextAsksThePageAfterAndALateOlderAnswerIsDropped)
{
    script([](ReaderNode &node) {
        node.pages = 9;
        node.heldPages = { 2 };
    });
    auto &viewer = openReader(1);
    ASSERT_TRUE(processUntil([&] { return pageShown(viewer, 1); }));
    QTest::mouseClick(viewer.findChild<QToolButton *>(QStringLiteral("oracle-pdf-next")), Qt::LeftButton);
    // Page 2 has to reach the node before page 3 is asked; otherwise there would be no late answer
    // to drop.
    ASSERT_TRUE(processUntil([&] { return node_.requestCount(readerNodePath) == 2; }));
    EXPECT_TRUE(node_.requests().back().query.contains("page=2"));

    // Page 2 is still on its way when the reader asks for page 3.
    viewer.controller().go(3);
    ASSERT_TRUE(processUntil([&] { return pageShown(viewer, 3); }));
    node_.releaseAll();
    ASSERT_TRUE(processUntil([&] { return node_.requestCount(readerNodePath) == 3; }));
    // That nothing changes cannot be waited for as a condition, so the released answer for page 2
    // gets 100 ms in which it could wrongly replace page 3.
    settleWidgets(std::chrono::milliseconds(100));
    EXPECT_EQ(viewer.controller().page(), 3);
    EXPECT_EQ(viewer.controller().image().pixel(10, 10), pageColour(3));
    EXPECT_EQ(viewer.controller().pageText(), u"3");
}

TEST_F(OraclePdfPageImages, FailuresOfThePicturesFailTheReader)
{
    using Change = std::function<void(ReaderNode &)>;
    // Stands in for the first change in rows whose first page must load normally. Rows that fail
    // on the first page have a null second change instead, and the loop then skips the move to
    // page 2.
    const Change nothing = [](ReaderNode &) {};
    const struct {
        const char *name;
        // Before the reader opens, and once page 1 is shown (then page 2 is asked).
        Change before, later;
    } cases[] = {
        { "a page of another identity", nothing,
            [](ReaderNode &node) { node.identity = QByteArray(64, 'e'); } },
        { "no answer for a later page", nothing, [](ReaderNode &node) { node.unrendered = { 2 }; } },
        { "a picture that does not decode",
            [](ReaderNode &node) { node.pictureBody = QByteArray("\x89PNG\r\n\x1a\n", 8) + "not a picture"; },
            nullptr },
        { "an initial picture answer without its signature",
            [](ReaderNode &node) { node.pictureBody = QByteArray("GIF89a-not-a-png"); }, nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        script([&](ReaderNode &node) {
            node.reset();
            node.pages = 9;
            c.before(node);
        });
        auto &viewer = openReader(1);
        if (c.later) {
            ASSERT_TRUE(processUntil([&] { return pageShown(viewer, 1); }));
            // The wait above also ends on a failure, so this makes sure that page 1 loaded and
            // that the failure seen later belongs to page 2.
            ASSERT_FALSE(viewer.controller().failure());
            // Applied without a reset, so page 2 differs from page 1 only in the one thing the row
            // changes.
            script(c.later);
            viewer.controller().go(2);
        }
        ASSERT_TRUE(processUntil([&] { return viewer.controller().failure().has_value(); }));
        EXPECT_EQ(failureOf(viewer), failureText);
        EXPECT_EQ(shownLayer(viewer), u"failed");
        EXPECT_EQ(viewer.findChild<QLabel *>(QStringLiteral("oracle-pdf-failure"))->text(), failureText);
        // None of them falls back to reading the file.
        EXPECT_TRUE(rangeStarts().empty());
        EXPECT_FALSE(viewer.controller().document());
    }
}

// --- pages a user asks for ---

TEST_F(OraclePdfViewerTest, PageReportsOutsideTheirBoundsFail)
{
    // Pages run from 1 to the total, and the total itself may be at most 100,000. Page 100,000 of
    // 100,000 therefore passes, while page 5 of 100,001 fails because of its total alone.
    const struct {
        const char *name;
        qint64 page, total;
        bool fails;
    } cases[] = {
        { "page 0", 0, 10, true },
        { "a page above total", 11, 10, true },
        { "total 100,001", 5, 100'001, true },
        { "the last of 100,000", 100'000, 100'000, false },
        { "the first page", 1, 1, false },
    };
    script([](ReaderNode &node) { node.pages = 9; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &viewer = openReader(1);
        ASSERT_TRUE(processUntil([&] { return pageShown(viewer, 1); }));
        // The report goes straight to the controller. An accepted total replaces the 9 pages the
        // node gave, which is why the count is compared with the row and not with the script.
        viewer.controller().reportPage(c.page, c.total);
        EXPECT_EQ(viewer.controller().failure().has_value(), c.fails);
        if (!c.fails) {
            EXPECT_EQ(viewer.controller().pageCount(), c.total);
            EXPECT_EQ(viewer.controller().page(), c.page);
        }
    }
}

TEST_F(OraclePdfViewerTest, TypedPagesAreBroughtIntoThePagesAllowed)
{
    // With an end given, the typed page is brought between start and end: 3 becomes 14 and 40
    // becomes 16 for pages 14 to 16. Without one, the limits are 1 and the 120 pages of the
    // script. An end below the start counts as the start, which leaves page 30 alone.
    const struct {
        const char *name;
        qint64 start;
        std::optional<qint64> end;
        const char *typed;
        qint64 shown;
    } cases[] = {
        { "beyond the last page", 1, std::nullopt, "9999", 120 },
        { "before a unit's pages", 14, 16, "3", 14 },
        { "after a unit's pages", 14, 16, "40", 16 },
        { "inside a unit's pages", 14, 16, "15", 15 },
        { "unreadable text keeps the page", 5, std::nullopt, "abc", 5 },
        { "a start beyond its end shows the start alone", 30, 20, "25", 30 },
    };
    script([](ReaderNode &node) { node.pages = 120; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &viewer = openReader(c.start, c.end);
        ASSERT_TRUE(processUntil([&] { return pageShown(viewer, c.start); }));
        const int asked = node_.requestCount(readerNodePath);
        auto *field = viewer.findChild<QLineEdit *>(QStringLiteral("oracle-pdf-page"));
        field->setFocus();
        field->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        // When the page stays the same there is no page change to wait for. The reader gets a
        // short time to react instead, and may ask the node for at most one more picture.
        if (c.shown != c.start) {
            ASSERT_TRUE(processUntil([&] { return pageShown(viewer, c.shown); }));
        } else {
            settleWidgets(std::chrono::milliseconds(50));
            ASSERT_TRUE(processUntil([&] { return !viewer.controller().busy(); }));
            EXPECT_LE(node_.requestCount(readerNodePath), asked + 1);
        }
        EXPECT_EQ(viewer.controller().page(), c.shown);
        // The field must show the page reached, not the text typed: "9999" turns into 120 and
        // "abc" back into 5.
        EXPECT_EQ(field->text(), QString::number(c.shown));
        EXPECT_FALSE(viewer.controller().failure());
        const bool unit = c.end.has_value();
        // The buttons stop at the same limits as typing. For start 30 and end 20 the larger value
        // is 30, so both are disabled; page 5 of the whole book has both enabled.
        EXPECT_EQ(viewer.findChild<QToolButton *>(QStringLiteral("oracle-pdf-previous"))->isEnabled(),
            c.shown > (unit ? c.start : 1));
        EXPECT_EQ(viewer.findChild<QToolButton *>(QStringLiteral("oracle-pdf-next"))->isEnabled(),
            c.shown < (unit ? std::max(c.start, *c.end) : 120));
    }
}

TEST_F(OraclePdfViewerTest, ZoomStepsAQuarterWithinHalfAndTwice)
{
    script([](ReaderNode &node) { node.pages = 3; });
    auto &viewer = openReader(1);
    auto *in = viewer.findChild<QToolButton *>(QStringLiteral("oracle-pdf-zoom-in"));
    auto *out = viewer.findChild<QToolButton *>(QStringLiteral("oracle-pdf-zoom-out"));
    // Zooming is not offered before there is a picture to scale.
    EXPECT_FALSE(in->isEnabled());
    ASSERT_TRUE(processUntil([&] { return pageShown(viewer, 1); }));
    // From 0.5 to 2.0 is six quarter steps, so six clicks reach the top from wherever the scale
    // starts within its range. Going down, six of the eight clicks reach 0.5 and the last two must
    // change nothing.
    for (int i = 0; i < 6; ++i) {
        QTest::mouseClick(in, Qt::LeftButton);
    }
    EXPECT_DOUBLE_EQ(viewer.controller().scale(), 2.0);
    // The controller's scale and the view's zoom are separate values, and both have to stop at the
    // limit.
    EXPECT_DOUBLE_EQ(viewer.findChild<ZoomableImageView *>()->zoom(), 2.0);
    for (int i = 0; i < 8; ++i) {
        QTest::mouseClick(out, Qt::LeftButton);
    }
    EXPECT_DOUBLE_EQ(viewer.controller().scale(), 0.5);
    EXPECT_DOUBLE_EQ(viewer.findChild<ZoomableImageView *>()->zoom(), 0.5);
}

TEST_F(OraclePdfViewerTest, TheDetailsOpenInTheirDialog)
{
    script([](ReaderNode &node) { node.pages = 3; });
    auto &viewer = openReader(1);
    EXPECT_EQ(viewer.findChild<QLabel *>(QStringLiteral("oracle-pdf-details"))->text(),
        viewer.controller().args().details);
    QTest::mouseClick(viewer.findChild<QToolButton *>(QStringLiteral("oracle-pdf-info")), Qt::LeftButton);
    auto *dialog = viewer.findChild<QDialog *>(QStringLiteral("oracle-pdf-details-dialog"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"بيانات المرجع");
    EXPECT_TRUE(dialog->findChild<QPlainTextEdit *>()->toPlainText().contains(u"مرسوم سلطاني"));
    // The guarded pointer turns null when the dialog is destroyed, so the wait below needs it
    // deleted, not merely hidden.
    QPointer<QDialog> open(dialog);
    QTest::mouseClick(
        dialog->findChild<QPushButton *>(QStringLiteral("oracle-pdf-details-close")), Qt::LeftButton);
    EXPECT_TRUE(processUntil([&] { return !open; }));
}

TEST_F(OraclePdfViewerTest, InArabicTheReaderLaysOutRightToLeft)
{
    language_ = "ar";
    script([](ReaderNode &node) { node.pages = 9; });
    auto &viewer = openReader(2);
    ASSERT_TRUE(processUntil([&] { return pageShown(viewer, 2); }));
    // Positions are compared next, so the layout has to be finished first.
    settleWidgets();
    EXPECT_TRUE(laidOutRightToLeft(&viewer));
    EXPECT_TRUE(firstColumnOnTheRight(viewer.findChild<QToolButton *>(QStringLiteral("oracle-pdf-previous")),
        viewer.findChild<QToolButton *>(QStringLiteral("oracle-pdf-next"))));
    EXPECT_TRUE(firstColumnOnTheRight(viewer.findChild<QLabel *>(QStringLiteral("oracle-pdf-title")),
        viewer.findChild<QToolButton *>(QStringLiteral("oracle-pdf-info"))));
}

} // namespace
} // namespace rarade::test
