/*
 * Drives the PDF reader against a fake office node that serves a 200-page book in byte ranges, and
 * checks what it shows, requests and gives up while the PDF engine waits for a range. Most tests
 * open page 150 with some chunks held, then release them, advance a manual clock, change the
 * session or close the page. The node decides whether to hold a reply when the request arrives, so
 * scripts are set before the reader opens, and replies already held need releaseAll. All documents
 * share one PDF thread, so rendering a second small book shows whether that thread is free.
 */
#include "tests/library/oracle_pdf_book.h"
#include "tests/library/oracle_pdf_viewer_fixture.h"

#include "app/documents/view/pdf_preview.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

// The reader rendering a library PDF itself, on the PDF thread, from the byte ranges the engine
// asks of the office copy, or from the whole file when no office copy serves it.
namespace rarade::test {
namespace {

const QString failureText = QStringLiteral("تعذر عرض الكتاب. أعد فتحه للتحقق من الاتصال والصلاحيات.");
const QString expiredText = QStringLiteral("انتهت صلاحية العرض · Access expired");
// Real waiting time. The reader's own time limits run on time_, which the tests advance by hand,
// so a slow render does not use them up.
constexpr std::chrono::seconds slowLimit(180);

// Also true on failure, so that a wait ends at once instead of running out its limit; callers must
// therefore check failure() afterwards.
bool pageShown(const OraclePdfViewer &viewer, qint64 page)
{
    const auto &c = viewer.controller();
    return (c.page() == page && c.pageCount() > 0 && !c.image().isNull() && !c.busy()) || c.failure();
}

QString failureOf(const OraclePdfViewer &viewer)
{
    return viewer.controller().failure().value_or(QString());
}

// Takes the layer's name from its object name without the prefix: oracle-pdf-loading gives
// loading.
QString shownLayer(const OraclePdfViewer &viewer)
{
    const auto *body = viewer.findChild<QStackedWidget *>(QStringLiteral("oracle-pdf-body"));
    return body->currentWidget()->objectName().mid(QStringLiteral("oracle-pdf-").size());
}

const QByteArray &smallBook()
{
    static const QByteArray book = bookPdf(3, 16);
    return book;
}

// The bytes come by value because the coroutine can outlive the caller's argument, and pages stays
// in its frame until the render is done.
Task<QImage> firstPageOf(QByteArray pdf)
{
    std::shared_ptr<PdfPages> pages = co_await PdfPages::open(std::move(pdf));
    co_return co_await pages->render(0, QSize(120, 170));
}

class OraclePdfDocument : public OraclePdfViewerTest {
protected:
    void SetUp() override
    {
        OraclePdfViewerTest::SetUp();
        // QByteArray shares its data, so handing the book to the node copies no 20 MB per test.
        script([](ReaderNode &node) { node.file = largeBook(); });
    }

    // Opens the reader at page 150 with the middle of the file held, and waits for the engine to
    // ask for a held range.
    OraclePdfViewer &openHeld(std::optional<int> readAhead = std::nullopt)
    {
        script([](ReaderNode &node) { node.holdMiddle = true; });
        auto &viewer = openReader(150, std::nullopt, readAhead);
        // The three starts are the first chunk, the last chunk and a held middle one. A failure
        // ends the wait too, so callers look at the reader's state. EXPECT is used because ASSERT
        // cannot leave a function that returns a reference.
        EXPECT_TRUE(processUntil(
            [&] { return rangeStarts().size() >= 3 || viewer.controller().failure(); }, slowLimit));
        return viewer;
    }

    void release()
    {
        // The flag goes first: a range requested between releaseAll and the change would otherwise
        // be held with nothing left to free it.
        script([](ReaderNode &node) { node.holdMiddle = false; });
        node_.releaseAll();
    }

    qint64 lastChunkStart() const
    {
        // The node finds its last chunk by the same sum. Subtracting 1 matters when the size is an
        // exact multiple: with 10 bytes in chunks of 5, 9 / 5 * 5 gives 5, while 10 / 5 * 5 would
        // start past the end.
        return (largeBook().size() - 1) / OraclePdfRangeReader::chunkBytes * OraclePdfRangeReader::chunkBytes;
    }
};

TEST_F(OraclePdfDocument, RendersPage150FromItsRangesWithTheLastChunkFetchedAhead)
{
    ASSERT_GT(largeBook().size(), 15'000'000);
    auto &viewer = openReader(150);
    ASSERT_TRUE(processUntil([&] { return pageShown(viewer, 150); }, slowLimit));
    const auto &c = viewer.controller();
    ASSERT_FALSE(c.failure()) << failureOf(viewer).toStdString();
    EXPECT_EQ(c.mode(), OraclePdfViewerController::Mode::document);
    EXPECT_EQ(c.pageCount(), 200);
    EXPECT_EQ(c.image().width(), 1600);
    EXPECT_EQ(shownLayer(viewer), u"view");
    EXPECT_TRUE(c.fromOffice());
    const auto starts = rangeStarts();
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(starts[0], 0);
    // Straight after the first chunk, before the engine asked anything.
    EXPECT_EQ(starts[1], lastChunkStart());
    // Room for every byte to be served twice plus 4 MiB; an engine that kept fetching the same
    // ranges would go over it.
    EXPECT_LE(c.ranges().servedBytes(), 2 * largeBook().size() + 4'194'304);
    // The page report ended the watchdog and the opening deadline.
    EXPECT_EQ(time_.pendingTimers(), 0);

    // Going on renders the next page from the same document.
    viewer.controller().go(151);
    ASSERT_TRUE(processUntil([&] { return pageShown(viewer, 151); }, slowLimit));
    EXPECT_FALSE(c.failure());
}

TEST_F(OraclePdfDocument, TheEventThreadRunsWhileARangeIsHeldAndServingItRendersThePage)
{
    const struct {
        const char *name;
        bool holdLast;
        // What the reader says it is doing meanwhile.
        const char16_t *status;
    } cases[] = {
        // The document opens from its first and last chunks; the page waits for the held one.
        { "a range of the page held", false, u"جاري تجهيز الصفحة" },
        { "the trailer held", true, u"جاري فتح المرجع" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        script([&](ReaderNode &node) {
            node.holdMiddle = true;
            node.holdLast = c.holdLast;
        });
        // The node's request list grows over both rounds, so each round counts from where it
        // began.
        const std::size_t before = rangeStarts().size();
        auto &viewer = openReader(150);
        // The first chunk and the trailer, then the page's held range; or the held trailer.
        const std::size_t asked = before + (c.holdLast ? 2 : 3);
        ASSERT_TRUE(processUntil([&] { return rangeStarts().size() >= asked; }, slowLimit));
        // A zero timer fires only when the event loop turns, so it would stay unfired if the event
        // thread were itself waiting for the range.
        bool fired = false;
        QTimer::singleShot(0, [&] { fired = true; });
        EXPECT_TRUE(processUntil([&] { return fired; }));
        // Even in the first case, where the document can already open, the page count stays 0
        // until the page arrives.
        EXPECT_EQ(viewer.controller().pageCount(), 0);
        EXPECT_EQ(shownLayer(viewer), u"loading");
        EXPECT_EQ(viewer.findChild<QLabel *>(QStringLiteral("oracle-pdf-hint"))->text(),
            u"المرجع محفوظ في مكتبة المكتب؛ يتم فتح الصفحات المطلوبة فقط.");
        EXPECT_EQ(viewer.findChild<QLabel *>(QStringLiteral("oracle-pdf-status"))->text(),
            QString::fromUtf16(c.status));

        script([](ReaderNode &node) { node.holdMiddle = node.holdLast = false; });
        node_.releaseAll();
        ASSERT_TRUE(processUntil([&] { return pageShown(viewer, 150); }, slowLimit));
        EXPECT_FALSE(viewer.controller().failure());
    }
}

TEST_F(OraclePdfDocument, ARefusedChunkFailsTheReaderAndBackClosesIt)
{
    // The first and last chunks are still served, so it is a chunk between them that gets the 403.
    script([](ReaderNode &node) { node.refuseMiddle = true; });
    auto &viewer = openReader(150);
    bool closed = false;
    viewer.watchFinish([&](const Json &) { closed = true; });
    ASSERT_TRUE(processUntil([&] { return viewer.controller().failure().has_value(); }, slowLimit));
    EXPECT_EQ(viewer.findChild<QLabel *>(QStringLiteral("oracle-pdf-failure"))->text(), failureText);
    EXPECT_EQ(shownLayer(viewer), u"failed");
    auto *back = viewer.findChild<QPushButton *>(QStringLiteral("oracle-pdf-back"));
    EXPECT_EQ(back->text(), u"العودة إلى نتائج البحث");
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_TRUE(closed);
}

TEST_F(OraclePdfDocument, AChangedAccountClosesTheReaderAndEndsItsWaitingReads)
{
    const struct {
        const char *name;
        std::function<void(AppSession &, FakeOfficeServer &)> change;
    } cases[] = {
        { "signing out",
            [](AppSession &session, FakeOfficeServer &) {
                // Only the end of the session matters here, so an ApiFailure from the logout
                // request is ignored.
                try {
                    runToEnd(session.logout());
                } catch (const ApiFailure &) {
                }
            } },
        { "the branch access changing",
            [](AppSession &session, FakeOfficeServer &server) {
                // The 403 has to reach the session through a real call; the expected throw proves
                // that it did.
                server.route("GET", "/api/v1/branches/unified/cases", FakeReply { .status = 403 });
                EXPECT_THROW(
                    runToEnd(session.api().get(QStringLiteral("/branches/unified/cases"))), ApiFailure);
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The round before ended its session, so each round closes the old page and signs in again
        // before opening a reader.
        closePage();
        signInOverNode();
        auto &viewer = openHeld();
        ASSERT_FALSE(viewer.controller().failure());
        c.change(*session_, *server_);
        // Checked without waiting: the reader must already be closed when the change has finished.
        EXPECT_EQ(viewer.controller().failure().value_or(QString()), expiredText);
        EXPECT_EQ(viewer.findChild<QLabel *>(QStringLiteral("oracle-pdf-failure"))->text(), expiredText);
        EXPECT_TRUE(viewer.controller().closed());

        // Taken before the release, so that any byte served to the engine from the freed replies
        // would show as a difference below.
        const qint64 served = viewer.controller().ranges().servedBytes();
        release();
        // The PDF thread is free again: the reader's waiting read ended failed.
        EXPECT_FALSE(runToEnd(firstPageOf(smallBook()), slowLimit).isNull());
        settleWidgets(std::chrono::milliseconds(100));
        // Reads sent before the change may still land; none reaches the engine, and none follows.
        const int asked = node_.requestCount(readerNodePath);
        // Asking a closed reader for another page must send no request and bring back no picture.
        viewer.controller().go(151);
        settleWidgets(std::chrono::milliseconds(100));
        EXPECT_EQ(node_.requestCount(readerNodePath), asked);
        EXPECT_EQ(viewer.controller().ranges().servedBytes(), served);
        EXPECT_EQ(viewer.controller().ranges().queued(), 0);
        EXPECT_TRUE(viewer.controller().image().isNull());
        EXPECT_EQ(viewer.controller().failure().value_or(QString()), expiredText);
    }
}

TEST_F(OraclePdfDocument, ClosingOrFailingFreesThePdfThreadFromTheReadItWaitsFor)
{
    const struct {
        const char *name;
        std::function<void()> end;
    } cases[] = {
        { "the page closing", [this] { closePage(); } },
        { "the watchdog firing", [this] { time_.advance(std::chrono::seconds(90)); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The returned reader is not kept, since closing the page may destroy it.
        openHeld();
        c.end();
        // The node still holds the range; the PDF thread goes on with other documents all the same.
        EXPECT_FALSE(runToEnd(firstPageOf(smallBook()), slowLimit).isNull());
        release();
    }
}

TEST_F(OraclePdfDocument, NoPageNinetySecondsAfterTheLastServedRangeFails)
{
    auto &viewer = openHeld();
    // The watchdog counts from the last served range, so the opening chunks must have landed
    // before the clock moves. After that, 89 s pass without failure and the 90th second fails.
    ASSERT_TRUE(processUntil([&] { return viewer.controller().ranges().servedBytes() > 0; }));
    settleWidgets(std::chrono::milliseconds(50));
    time_.advance(std::chrono::seconds(89));
    EXPECT_FALSE(viewer.controller().failure());
    time_.advance(std::chrono::seconds(1));
    EXPECT_EQ(viewer.controller().failure().value_or(QString()), failureText);
}

TEST_F(OraclePdfDocument, NoPageWithinEightMinutesOfTheStartFails)
{
    // Without read-ahead every range is one the engine waits for: each release serves one.
    auto &viewer = openHeld(0);
    // Five rounds of 80 s make 400 s. Each stays under the watchdog's 90 s, and the range served
    // at its end arms the watchdog anew, so only the opening deadline keeps adding up.
    for (int round = 0; round < 5; ++round) {
        time_.advance(std::chrono::seconds(80));
        ASSERT_FALSE(viewer.controller().failure()) << "round " << round;
        const qint64 served = viewer.controller().ranges().servedBytes();
        const std::size_t asked = rangeStarts().size();
        // holdMiddle stays set, so this frees just the replies held now and the engine's next
        // range is held again.
        node_.releaseAll();
        ASSERT_TRUE(processUntil([&] { return viewer.controller().ranges().servedBytes() > served; }));
        // The engine's next range, held in its turn.
        ASSERT_TRUE(processUntil([&] { return rangeStarts().size() > asked; }));
        ASSERT_EQ(viewer.controller().pageCount(), 0);
    }
    // 400 s: the watchdog was re-armed just now, the deadline is 80 s away.
    time_.advance(std::chrono::seconds(79));
    EXPECT_FALSE(viewer.controller().failure());
    // 400 + 79 + 1 is 480 s, the eight minutes. The watchdog has used only 80 of its 90 s, so this
    // failure comes from the deadline.
    time_.advance(std::chrono::seconds(1));
    EXPECT_EQ(viewer.controller().failure().value_or(QString()), failureText);
}

TEST_F(OraclePdfDocument, APreviewOpenedWhileARangeIsHeldRendersOnceItIsServed)
{
    auto &viewer = openHeld();
    QObject owner;
    std::optional<QImage> preview;
    // The lambda captures nothing and takes the output as a parameter: a coroutine's captures live
    // in the lambda object, not in its frame, and could be gone when it resumes.
    auto watch = [](QByteArray pdf, std::optional<QImage> *out) -> Task<> {
        QImage image = co_await firstPageOf(std::move(pdf));
        *out = std::move(image);
    };
    launch(&owner, watch(smallBook(), &preview), [](const std::exception &) {});
    // Time enough for the preview to finish if the PDF thread were free, which gives the next
    // check its meaning.
    settleWidgets(std::chrono::milliseconds(50));
    // The one PDF thread is inside the reader's read.
    EXPECT_FALSE(preview);
    release();
    ASSERT_TRUE(processUntil([&] { return preview && pageShown(viewer, 150); }, slowLimit));
    EXPECT_FALSE(preview->isNull());
    EXPECT_FALSE(viewer.controller().failure());
}

TEST_F(OraclePdfViewerTest, WithoutAnOfficeCopyTheFileIsReadWholeOnce)
{
    const struct {
        const char *name;
        FakeReply download;
        bool renders;
    } cases[] = {
        { "the file served",
            FakeReply { .headers = { { "Content-Type", "application/pdf" } }, .body = smallBook() }, true },
        { "the download failing", FakeReply { .status = 500 }, false },
    };
    const QByteArray filePath = "/api/v1/zeziv/collected-library/civil-code/file";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        closePage();
        signInOverNode();
        // Has to follow signInOverNode, because the new client's router is what office_.router
        // then points to.
        office_.router->ready = false;
        server_->route("GET", filePath, c.download);
        const std::size_t before = requestsTo(filePath, "GET").size();
        auto &viewer = openReader(2);
        ASSERT_TRUE(processUntil([&] { return pageShown(viewer, 2); }, slowLimit));
        // Exactly one more download in either case: a 500 is not tried again, and a served file is
        // not fetched twice.
        EXPECT_EQ(requestsTo(filePath, "GET").size(), before + 1);
        EXPECT_TRUE(rangeStarts().empty());
        if (c.renders) {
            EXPECT_FALSE(viewer.controller().failure());
            EXPECT_EQ(viewer.controller().pageCount(), 3);
            EXPECT_EQ(viewer.controller().mode(), OraclePdfViewerController::Mode::document);
            EXPECT_EQ(viewer.findChild<QLabel *>(QStringLiteral("oracle-pdf-hint"))->text(),
                u"يُفتح المرجع تلقائياً عند تجهيز الصفحة.");
            // Once the page is shown, neither the watchdog nor the opening deadline may be left
            // running.
            EXPECT_EQ(time_.pendingTimers(), 0);
        } else {
            EXPECT_EQ(viewer.controller().failure().value_or(QString()), failureText);
        }
    }
}

} // namespace
} // namespace rarade::test
