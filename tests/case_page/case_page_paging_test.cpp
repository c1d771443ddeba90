/*
 * Drives the case page against a fake server to pin down how its lists of timeline entries,
 * hearings and documents grow, reload and refresh. The tests share one rhythm: route the answers,
 * show the page, wait until it has settled, act through a button or the controller, then check the
 * requests sent, the models and the widgets. A reply marked as held stays at the server until it
 * is released, so a test can put a reload, a change of section or a clock tick between a request
 * and its answer. Tests that repeat an act count the requests before it and wait for one more,
 * because the server's log keeps growing.
 */
#include "tests/case_page/case_page_test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace rarade {
namespace {

using test::caseDocuments;
using test::caseListAnswer;
using test::caseQueryValue;
using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::processUntil;
using test::runToEnd;
using test::settleWidgets;

// Entries one minute apart, numbered from 1: the third is "t3" at 08:03. The number is also the
// minute, so n must stay below 60 for the times to be valid.
Json entries(int n, const char *prefix = "t")
{
    Json items = Json::array();
    for (int i = 1; i <= n; ++i) {
        items.push_back(Json { { "id", std::string(prefix) + std::to_string(i) }, { "title", "Case updated" },
            { "created_at",
                "2026-01-01T08:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":00Z" } });
    }
    return items;
}

// The total goes both into the case and into the answer of the further page. It must exceed the
// number of entries held, or there is no button to press.
class CaseTimeline : public test::CasePageTest {
protected:
    // Shows the timeline of a case holding these entries, of this total, and presses "Load more".
    FakeRequest more(Json held, qint64 total, Json page)
    {
        Json record = baseCase();
        record["timeline"] = std::move(held);
        record["timeline_total"] = total;
        routeCase(record);
        server_->route("GET", "/api/v1/cases/c1/timeline", jsonReply(caseListAnswer(std::move(page), total)));
        show();
        EXPECT_TRUE(settled());
        state().selectSection(QStringLiteral("timeline"));
        auto *button = find<QPushButton>("timeline-more");
        // An EXPECT, since gtest's ASSERT macros return without a value and so cannot stand in a
        // function that returns one.
        EXPECT_NE(button, nullptr);
        // Counted before the press, because a test may call this several times against one server
        // and the log still holds the earlier requests.
        const std::size_t before = requestsTo("/api/v1/cases/c1/timeline").size();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(processUntil([&] { return requestsTo("/api/v1/cases/c1/timeline").size() > before; }));
        EXPECT_TRUE(settled());
        return requestsTo("/api/v1/cases/c1/timeline").back();
    }
    // The ids in the order of the model's rows, so a comparison checks order and duplicates at
    // once. An entry without a readable id gives an empty string rather than being skipped.
    QStringList ids() const
    {
        QStringList out;
        const RecordListModel &timeline = state().timelineModel();
        for (int i = 0; i < timeline.rowCount(); ++i) {
            out << json::text(timeline.record(i), "id").value_or(QString());
        }
        return out;
    }
};

// The page number comes from the entries the case arrived with, counted in twenties and rounded
// up: 0 entries are page 0, 20 are page 1, and 25 are page 2, so the next request asks for page 3.
TEST_F(CaseTimeline, PagesFollowTheEntriesHeld)
{
    struct Case {
        int held;
        int page;
        const char *asked;
    };
    for (const Case c : { Case { 0, 0, "1" }, Case { 20, 1, "2" }, Case { 25, 2, "3" } }) {
        Json record = baseCase();
        record["timeline"] = entries(c.held);
        routeCase(record);
        // This first showing checks the page number before anything is pressed; more() then routes
        // the case again with a total and shows it anew.
        show();
        ASSERT_TRUE(settled());
        EXPECT_EQ(state().timelinePage(), c.page) << c.held;
        const FakeRequest sent = more(entries(c.held), 100, Json::array());
        EXPECT_EQ(caseQueryValue(sent, "page"), QString::fromLatin1(c.asked)) << c.held;
        EXPECT_EQ(caseQueryValue(sent, "page_size"), QStringLiteral("20")) << c.held;
        // The answer was an empty list, yet the number moves on. Were it to stay, the next press
        // would ask for the same empty page again.
        EXPECT_EQ(state().timelinePage(), c.page + 1) << "raised even for a page that brought nothing";
        EXPECT_NE(find<QPushButton>("timeline-more"), nullptr) << "still fewer than the total";
    }
}

// Sorted as text the four would come out c, a, b, d, since "." sorts before "Z" and "11" after
// "09". Sorted by instant they are d (07:00), a (08:00), c (half a second later) and b (09:00).
// The second "a" adds no row.
TEST_F(CaseTimeline, APageAddsOnlyNewEntriesInTheOrderOfTheirTimes)
{
    const Json held = Json::array({ Json { { "id", "a" }, { "created_at", "2026-01-01T08:00:00Z" } },
        Json { { "id", "b" }, { "created_at", "2026-01-01T09:00:00Z" } } });
    // The same instant written three ways sorts by its time, not by its text: ".500Z" is later than
    // "00Z", and 11:00 at +04:00 is 07:00 UTC.
    const Json page = Json::array({ Json { { "id", "a" }, { "created_at", "2026-01-01T08:00:00Z" } },
        Json { { "id", "c" }, { "created_at", "2026-01-01T08:00:00.500Z" } },
        Json { { "id", "d" }, { "created_at", "2026-01-01T11:00:00+04:00" } } });
    more(held, 10, page);
    EXPECT_EQ(ids(),
        (QStringList { QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b") }));
}

// The held id is the number 7 and the page brings the text "7", so a comparison of the raw JSON
// values would see two entries. Only 8 is new, which makes two rows and not three.
TEST_F(CaseTimeline, AnIdWrittenAsANumberOrAsTextIsOneEntry)
{
    const Json held = Json::array({ Json { { "id", 7 }, { "created_at", "2026-01-01T08:00:00Z" } } });
    const Json page = Json::array({ Json { { "id", "7" }, { "created_at", "2026-01-01T08:00:00Z" } },
        Json { { "id", 8 }, { "created_at", "2026-01-01T09:00:00Z" } } });
    more(held, 10, page);
    const RecordListModel &timeline = state().timelineModel();
    ASSERT_EQ(timeline.rowCount(), 2);
    EXPECT_EQ(json::integer(timeline.record(0), "id"), 7);
    EXPECT_EQ(json::integer(timeline.record(1), "id"), 8);
}

TEST_F(CaseTimeline, NoLoadMoreOnceTheTotalIsHeldOrWithoutATotal)
{
    // Two ways to have nothing to ask for: a total of 3 with 3 entries held, and a case whose
    // answer names no total at all.
    for (const std::optional<qint64> total : { std::optional<qint64>(3), std::optional<qint64>() }) {
        Json record = baseCase();
        record["timeline"] = entries(3);
        if (total) {
            record["timeline_total"] = *total;
        }
        routeCase(record);
        show();
        ASSERT_TRUE(settled());
        state().selectSection(QStringLiteral("timeline"));
        EXPECT_EQ(find<QPushButton>("timeline-more"), nullptr);
    }
}

TEST_F(CaseTimeline, AFailedPageShowsANoticeAndKeepsTheEntries)
{
    Json record = baseCase();
    record["timeline"] = entries(2);
    // A total of 9 over 2 entries gives the button its reason to exist; the press then meets the
    // 500.
    record["timeline_total"] = 9;
    routeCase(record);
    server_->route("GET", "/api/v1/cases/c1/timeline", jsonReply("{}", 500));
    show();
    ASSERT_TRUE(settled());
    state().selectSection(QStringLiteral("timeline"));
    QTest::mouseClick(find<QPushButton>("timeline-more"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return !notices_.isEmpty(); }));
    EXPECT_EQ(state().timelineModel().rowCount(), 2);
    EXPECT_FALSE(state().loadingMore());
    // The button is there and enabled again, so the reader can retry after the failure.
    EXPECT_TRUE(find<QPushButton>("timeline-more")->isEnabled());
}

class CaseFurtherPages : public test::CasePageTest { };

// Hearings numbered from `first`: hearings(20, 21) gives s21 to s40. They share one date, so the
// id is the only thing that tells them apart.
Json hearings(int n, int first = 1)
{
    Json items = Json::array();
    for (int i = first; i < first + n; ++i) {
        items.push_back(Json {
            { "id", "s" + std::to_string(i) }, { "scheduled_at", "2026-03-01" }, { "status", "scheduled" } });
    }
    return items;
}

// Both rows ask for page 2 and end with 40. With 20 held, all of s21 to s40 are new; with 25 held,
// s21 to s25 are dropped as duplicates and 15 are added.
TEST_F(CaseFurtherPages, MoreHearingsAskTheNextPageAndAddNoDuplicate)
{
    for (const int held : { 20, 25 }) {
        Json record = baseCase();
        record["sessions"] = hearings(held);
        record["sessions_total"] = 40;
        routeCase(record);
        // The server's page 2 starts at the 21st: the 21st to 25th are held already when 25 are.
        server_->route("GET", "/api/v1/sessions", jsonReply(caseListAnswer(hearings(20, 21), 40)));
        show();
        ASSERT_TRUE(settled());
        state().selectSection(QStringLiteral("sessions"));
        const std::size_t before = requestsTo("/api/v1/sessions").size();
        QTest::mouseClick(find<QPushButton>("sessions-more"), Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/sessions").size() > before; }));
        ASSERT_TRUE(settled());
        const FakeRequest sent = requestsTo("/api/v1/sessions").back();
        EXPECT_EQ(caseQueryValue(sent, "case_id"), QStringLiteral("c1")) << held;
        EXPECT_EQ(caseQueryValue(sent, "sort"), QStringLiteral("newest")) << held;
        EXPECT_EQ(caseQueryValue(sent, "page_size"), QStringLiteral("20")) << held;
        EXPECT_EQ(caseQueryValue(sent, "page"), QStringLiteral("2")) << held;
        EXPECT_EQ(std::size_t(state().sessionsModel().rowCount()), 40U) << held;
        EXPECT_EQ(state().sessionsTotal(), 40) << held;
    }
}

// Documents: 20 of 25 on the first page, the second held by the server until released.
class CaseMoreDocuments : public test::CasePageTest {
protected:
    // Only page 2 is held, so show() can settle on the first twenty documents while a press of
    // "Load more" stays in flight until the test releases it. A test that needs other answers
    // routes the path again.
    void SetUp() override
    {
        test::CasePageTest::SetUp();
        server_->route("GET", "/api/v1/documents", [](const FakeRequest &request) {
            const bool second = caseQueryValue(request, "page") == QStringLiteral("2");
            FakeReply reply = jsonReply(second ? caseListAnswer(caseDocuments(5, "d", 21), 25)
                                               : caseListAnswer(caseDocuments(20), 25));
            reply.holdUntilReleased = second;
            return reply;
        });
    }
    // Counts requests the server has received, answered or not, so it can tell that a held page is
    // in flight. Each comparison adds 1 or 0.
    std::size_t secondPages() const
    {
        std::size_t n = 0;
        for (const FakeRequest &request : requestsTo("/api/v1/documents")) {
            n += caseQueryValue(request, "page") == QStringLiteral("2");
        }
        return n;
    }
};

TEST_F(CaseMoreDocuments, ASecondPressWhileOneRunsSendsNothing)
{
    show();
    ASSERT_TRUE(settled());
    QTest::mouseClick(find<QPushButton>("documents-more"), Qt::LeftButton);
    // The first request must be in flight before the calls below, or they would not show what
    // happens while one runs.
    ASSERT_TRUE(processUntil([this] { return secondPages() == 1; }));
    EXPECT_TRUE(state().loadingMore());
    EXPECT_FALSE(find<QPushButton>("documents-more")->isEnabled());
    // Called on the controller directly, as the disabled button would swallow a second click. The
    // calls for hearings and timeline must send nothing either: one further page at a time holds
    // across all the lists, not for each list alone.
    page_->run(state().moreDocuments());
    page_->run(state().allSessions());
    page_->run(state().moreTimeline());
    server_->releaseAll();
    ASSERT_TRUE(settled());
    // Checked after everything has been released and settled, so a request that was merely delayed
    // would be counted too.
    EXPECT_EQ(secondPages(), 1U);
    EXPECT_TRUE(requestsTo("/api/v1/sessions").empty());
    EXPECT_TRUE(requestsTo("/api/v1/cases/c1/timeline").empty());
    EXPECT_EQ(std::size_t(state().documentsModel().rowCount()), 25U);
    EXPECT_EQ(state().documentsPage(), 2);
    EXPECT_EQ(find<QPushButton>("documents-more"), nullptr) << "all held";
}

TEST_F(CaseMoreDocuments, APageThatComesAfterAReloadStartedChangesNothing)
{
    show();
    ASSERT_TRUE(settled());
    QTest::mouseClick(find<QPushButton>("documents-more"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return secondPages() == 1; }));
    // The case is held as well, which keeps the reload unfinished while the old page's answer is
    // let through.
    FakeReply held = jsonReply(baseCase());
    held.holdUntilReleased = true;
    routeCase(held);
    page_->reloadCase();
    // Read with no turn of the event loop in between: reloadCase() itself must clear the flag, not
    // the answer that comes later.
    EXPECT_FALSE(state().loadingMore()) << "the reload clears it";
    // Released by path, so the case's answer stays back and the old page comes first.
    server_->release("/api/v1/documents");
    // The old page's answer goes in while the reload waits for its case.
    ASSERT_TRUE(processUntil([this] {
        const auto times = server_->answerTimes();
        const auto requests = server_->requests();
        // Requests and answer times are two separate snapshots matched by index, and one may be
        // longer than the other, so the loop stops at the shorter.
        for (std::size_t i = 0; i < requests.size() && i < times.size(); ++i) {
            if (caseQueryValue(requests[i], "page") == QStringLiteral("2") && times[i].head) {
                return true;
            }
        }
        return false;
    }));
    // The server having answered does not mean the page has handled it. These turns let a wrongly
    // accepted answer show itself before the empty list is checked.
    settleWidgets();
    // The reload has emptied the list and its own documents are not read yet; five rows here would
    // be the old second page.
    EXPECT_EQ(state().documentsModel().rowCount(), 0);
    EXPECT_FALSE(state().loadingMore());
    server_->releaseAll();
    ASSERT_TRUE(settled());
    EXPECT_EQ(std::size_t(state().documentsModel().rowCount()), 20U);
    EXPECT_EQ(state().documentsPage(), 1);
}

TEST_F(CaseMoreDocuments, AFailedPageIsNoticedOnlyWhileNoReloadStartedSince)
{
    server_->route("GET", "/api/v1/documents", [](const FakeRequest &request) {
        const bool second = caseQueryValue(request, "page") == QStringLiteral("2");
        FakeReply reply = second ? jsonReply("{}", 500) : jsonReply(caseListAnswer(caseDocuments(20), 25));
        reply.holdUntilReleased = second;
        return reply;
    });
    const struct {
        const char *what;
        bool reload;
        qsizetype notices;
    } rows[] = {
        { "still the latest read", false, 1 },
        { "a reload started before the failure came", true, 0 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The first row leaves one notice behind, which would spoil the second row's expected
        // count of 0.
        notices_.clear();
        routeCase(baseCase());
        show();
        ASSERT_TRUE(settled());
        // The request log spans both rows, so the wait below is for one request more than before
        // and not for a fixed count.
        const std::size_t asked = secondPages();
        QTest::mouseClick(find<QPushButton>("documents-more"), Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] { return secondPages() == asked + 1; }));
        if (row.reload) {
            FakeReply held = jsonReply(baseCase());
            held.holdUntilReleased = true;
            routeCase(held);
            const std::size_t cases = requestsTo("/api/v1/cases/c1").size();
            page_->reloadCase();
            // The reload's request has to reach the server before the failure is released; this
            // fixes the order that the row is about.
            ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/cases/c1").size() == cases + 1; }));
        }
        server_->release("/api/v1/documents");
        // Only the row without a reload has a notice to wait for. The other expects none, so it
        // relies on the full settling below before it counts.
        if (!row.reload) {
            ASSERT_TRUE(processUntil([this] { return !notices_.isEmpty(); }));
            EXPECT_FALSE(state().loadingMore());
        }
        server_->releaseAll();
        ASSERT_TRUE(settled());
        // Both rows end with 20 for different reasons: without a reload the failed page leaves the
        // first page alone, and with one the first page is read again.
        EXPECT_EQ(std::size_t(state().documentsModel().rowCount()), 20U);
        EXPECT_EQ(state().documentsPage(), 1);
        EXPECT_EQ(notices_.size(), row.notices);
    }
}

// The silent refresh of the documents, every 8 s of the page's time.
class CaseRefresh : public test::CasePageTest {
protected:
    void SetUp() override
    {
        test::CasePageTest::SetUp();
        routeDocuments(caseListAnswer(caseDocuments(2), 2));
    }
    // Moves time to the next tick; true when it started a refresh.
    bool tick()
    {
        // Advances the page's clock by exactly one interval. The flag is read at once, so a
        // refresh counts as started only if the tick itself set it.
        time_.advance(CasePageController::refreshInterval);
        return state().refreshingDocuments();
    }
    // Also true at once when no refresh runs, so it proves nothing by itself: check the result of
    // tick() first.
    bool refreshed()
    {
        return processUntil([this] { return !state().refreshingDocuments(); });
    }
};

TEST_F(CaseRefresh, RunsOnlyWhileTheDocumentsAreInFrontAndIdle)
{
    enum class Change { none, section, inactive, covered, signedOut };
    struct Case {
        const char *name;
        Change change;
        bool runs;
    };
    const Case cases[] = {
        { "idle in front", Change::none, true },
        { "another section", Change::section, false },
        { "inactive", Change::inactive, false },
        { "covered", Change::covered, false },
        { "signed out", Change::signedOut, false },
    };
    for (const Case &c : cases) {
        // Set back for each row, as the inactive and covered rows leave them false.
        active_ = true;
        topmost_ = true;
        show();
        ASSERT_TRUE(settled()) << c.name;
        switch (c.change) {
        case Change::none:
            break;
        case Change::section:
            state().selectSection(QStringLiteral("tasks"));
            break;
        case Change::inactive:
            active_ = false;
            break;
        case Change::covered:
            topmost_ = false;
            break;
        // This row must stay last: nothing signs in again after it, and a later row would have no
        // session.
        case Change::signedOut:
            server_->route("POST", "/api/v1/auth/logout", jsonReply(Json::object()));
            runToEnd(session_->logout());
            ASSERT_FALSE(session_->principal());
            break;
        }
        EXPECT_EQ(tick(), c.runs) << c.name;
        ASSERT_TRUE(refreshed()) << c.name;
    }
}

TEST_F(CaseRefresh, NothingWhileALoadOrAFurtherPageRunsOrWithoutDocumentsRead)
{
    show();
    ASSERT_TRUE(settled());
    FakeReply held = jsonReply(baseCase());
    held.holdUntilReleased = true;
    routeCase(held);
    page_->reloadCase();
    EXPECT_FALSE(tick()) << "a load runs";
    // One request from show() and one from the reload. The second must be at the server before the
    // held answers are released.
    ASSERT_TRUE(processUntil([this] { return requestsTo("/api/v1/cases/c1").size() == 2; }));
    server_->releaseAll();
    ASSERT_TRUE(settled());

    Json record = baseCase();
    record["timeline_total"] = 5;
    routeCase(record);
    FakeReply timeline = jsonReply(caseListAnswer(Json::array(), 5));
    timeline.holdUntilReleased = true;
    server_->route("GET", "/api/v1/cases/c1/timeline", timeline);
    // The page has to read the case again to learn of the new total before it can ask for more of
    // the timeline.
    page_->reloadCase();
    ASSERT_TRUE(settled());
    page_->run(state().moreTimeline());
    EXPECT_FALSE(tick()) << "a further page runs";
    ASSERT_TRUE(processUntil([this] { return requestsTo("/api/v1/cases/c1/timeline").size() == 1; }));
    server_->releaseAll();
    ASSERT_TRUE(settled());
    // The skipped ticks did not stop the timer: the next interval after the work has ended starts
    // a refresh as usual.
    EXPECT_TRUE(tick()) << "free again";
    ASSERT_TRUE(refreshed());

    // A fresh sign-in whose only permission is to read cases; the page is shown again so that it
    // opens under that permission.
    signIn(officeUser(Json::array({ "cases.read" })));
    show();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(tick()) << "without documents.read";
}

TEST_F(CaseRefresh, AnUnchangedFirstPageKeepsThePageAndItsSecondPage)
{
    server_->route("GET", "/api/v1/documents", [](const FakeRequest &request) {
        const bool second = caseQueryValue(request, "page") == QStringLiteral("2");
        return jsonReply(
            second ? caseListAnswer(caseDocuments(5, "d", 21), 25) : caseListAnswer(caseDocuments(20), 25));
    });
    show();
    ASSERT_TRUE(settled());
    QTest::mouseClick(find<QPushButton>("documents-more"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return std::size_t(state().documentsModel().rowCount()) == 25; }));
    ASSERT_TRUE(settled());
    // Taken after the second page was drawn, so that drawing is not counted against the refresh.
    const int rebuilds = page_->rebuilds();
    ASSERT_TRUE(tick());
    ASSERT_TRUE(refreshed());
    // The refresh brought the same first twenty and the same total of 25, so nothing is drawn
    // again and d21 to d25 stay held.
    EXPECT_EQ(page_->rebuilds(), rebuilds);
    EXPECT_EQ(std::size_t(state().documentsModel().rowCount()), 25U);
    EXPECT_EQ(state().documentsPage(), 2);

    // A first page that changed replaces all that is held.
    routeDocuments(caseListAnswer(caseDocuments(20, "n"), 26));
    ASSERT_TRUE(tick());
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(page_->rebuilds(), rebuilds + 1);
    EXPECT_EQ(std::size_t(state().documentsModel().rowCount()), 20U);
    EXPECT_EQ(json::text(state().documentsModel().record(0), "id"), QStringLiteral("n1"));

    // Back to page 1: the second page belonged to the old list, so keeping it would mix entries of
    // two lists.
    EXPECT_EQ(state().documentsPage(), 1);
    EXPECT_EQ(state().documentsTotal(), 26);

    // A redraw while the user types in the type search leaves the field focused with its text.
    page_->window()->activateWindow();
    // Qt gives a widget keyboard focus only in an active window, hence the activation first and
    // the wait below.
    page_->documentTypeField()->setFocus();
    ASSERT_TRUE(processUntil([this] { return page_->documentTypeField()->hasFocus(); }));
    QTest::keyClicks(page_->documentTypeField(), QStringLiteral("Lea"));
    routeDocuments(caseListAnswer(caseDocuments(3, "m"), 3));
    ASSERT_TRUE(tick());
    ASSERT_TRUE(refreshed());
    // One rebuild more proves that the redraw did happen, so the focus and text checked next
    // survived it and were not simply left untouched.
    EXPECT_EQ(page_->rebuilds(), rebuilds + 2);
    EXPECT_TRUE(page_->documentTypeField()->hasFocus());
    EXPECT_EQ(page_->documentTypeField()->text(), QStringLiteral("Lea"));
}

// A 404 or 403 says that these documents are no longer the user's to see, so rows and total both
// go to 0. A 500 says nothing about them, so the 2 held stay.
TEST_F(CaseRefresh, ARefusalEmptiesTheListAServerFaultLeavesIt)
{
    struct Case {
        int status;
        std::size_t left;
    };
    for (const Case c : { Case { 404, 0 }, Case { 403, 0 }, Case { 500, 2 } }) {
        // Each row leaves its failing route behind, so the good answer is routed again before the
        // page is shown.
        routeDocuments(caseListAnswer(caseDocuments(2), 2));
        show();
        ASSERT_TRUE(settled());
        routeDocuments(Json::object(), c.status);
        ASSERT_TRUE(tick()) << c.status;
        ASSERT_TRUE(refreshed()) << c.status;
        EXPECT_EQ(std::size_t(state().documentsModel().rowCount()), c.left) << c.status;
        EXPECT_EQ(state().documentsTotal(), static_cast<qint64>(c.left)) << c.status;
    }
}

TEST_F(CaseRefresh, AnAnswerAfterTheTypeOrTheSectionChangedIsDropped)
{
    struct Case {
        const char *name;
        std::function<void(CasePageController &)> change;
    };
    const Case cases[] = {
        { "typed", [](CasePageController &s) { s.setDocumentTypeQuery(QStringLiteral("Contract")); } },
        { "section", [](CasePageController &s) { s.selectSection(QStringLiteral("tasks")); } },
    };
    for (const Case &c : cases) {
        routeDocuments(caseListAnswer(caseDocuments(2), 2));
        show();
        ASSERT_TRUE(settled()) << c.name;
        FakeReply held = jsonReply(caseListAnswer(caseDocuments(7, "n"), 7));
        held.holdUntilReleased = true;
        routeDocuments(held);
        const std::size_t before = requestsTo("/api/v1/documents").size();
        ASSERT_TRUE(tick()) << c.name;
        // The change must come while the request is in flight; made earlier, it would test whether
        // a refresh starts and not whether its answer is dropped.
        ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/documents").size() > before; })) << c.name;
        c.change(state());
        server_->releaseAll();
        ASSERT_TRUE(refreshed()) << c.name;
        // The held answer carries 7 documents, so 2 shows that it was not applied.
        EXPECT_EQ(std::size_t(state().documentsModel().rowCount()), 2U) << c.name;
        EXPECT_EQ(state().documentsTotal(), 2) << c.name;
    }
}

TEST_F(CaseRefresh, AFirstPageOverfullIsHeldAsOnePageAndRefreshesWithoutARebuild)
{
    // A server that ignores the page size: the page holds and draws the 20 it asked for.
    routeDocuments(caseListAnswer(caseDocuments(30), 30));
    show();
    ASSERT_TRUE(settled());
    EXPECT_EQ(std::size_t(state().documentsModel().rowCount()), 20U);
    // The total is the server's own figure and is not cut to the 20 rows held.
    EXPECT_EQ(state().documentsTotal(), 30);
    EXPECT_TRUE(find<QWidget>("document-card-d20"));
    EXPECT_FALSE(find<QWidget>("document-card-d21"));
    const int rebuilds = page_->rebuilds();
    // The same 30 come back each time. Comparing all 30 with the 20 held would find a change on
    // every tick and redraw the page every time, so the answer has to be cut before it is
    // compared.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tick());
        ASSERT_TRUE(refreshed());
    }
    EXPECT_EQ(page_->rebuilds(), rebuilds);
}

// A list read far down, page after page: the cards of the documents in view are made, the rest as
// the reader scrolls to them.
TEST_F(CaseMoreDocuments, ALongListMakesTheCardsInView)
{
    // A constant expression, which lets the lambda below use it without a capture.
    constexpr int total = 100;
    server_->route("GET", "/api/v1/documents", [](const FakeRequest &request) {
        // A request without a page number counts as page 1. Page 3 starts at (3 - 1) * 20 + 1 = 41
        // and gives d41 to d60.
        const int page = caseQueryValue(request, "page").value_or(QStringLiteral("1")).toInt();
        return jsonReply(caseListAnswer(caseDocuments(20, "d", (page - 1) * 20 + 1), total));
    });
    show();
    page_->window()->resize(1280, 900);
    ASSERT_TRUE(settled());
    auto *scroll = find<QScrollArea>("case-scroll");
    ASSERT_TRUE(scroll);
    QScrollBar *bar = scroll->verticalScrollBar();
    int place = 0;
    // Four presses, for 40, 60, 80 and 100 documents held.
    for (int held = 40; held <= total; held += 20) {
        QTest::mouseClick(find<QPushButton>("documents-more"), Qt::LeftButton);
        ASSERT_TRUE(
            processUntil([&] { return int(std::size_t(state().documentsModel().rowCount())) == held; }));
        ASSERT_TRUE(settled());
        // The page drawn again for the next page keeps the reader's place in the long list.
        EXPECT_TRUE(test::settlesWithoutWaiting([&] { return bar->value() == place; }, 5)) << held;
        // Moves to the middle of the grown list, so that the next pass has a real place to keep;
        // the first pass only checks that the top stays the top.
        bar->setValue(bar->maximum() / 2);
        place = bar->value();
    }
    EXPECT_FALSE(find<QPushButton>("documents-more"));
    EXPECT_EQ(state().documentsModel().rowCount(), total);
    // Counts the card widgets that exist now, whether visible or not, by the start of their names.
    const auto cards = [this] {
        int n = 0;
        for (const QWidget *card : page_->findChildren<QWidget *>()) {
            n += card->objectName().startsWith(QLatin1String("document-card-"));
        }
        return n;
    };
    bar->setValue(0);
    // Cards are made some turns after the scroll, so the first one is waited for before any are
    // counted.
    ASSERT_TRUE(test::settlesWithoutWaiting([&] { return find<QWidget>("document-card-d1") != nullptr; }, 5));
    EXPECT_GT(cards(), 0);
    EXPECT_LT(cards(), total);
    EXPECT_FALSE(find<QWidget>("document-card-d100"));
    EXPECT_TRUE(test::settlesWithoutWaiting(
        [&] {
            // Set again on every try: cards made on the way can change the height of the list, and
            // an earlier maximum may no longer be the end.
            bar->setValue(bar->maximum());
            return find<QWidget>("document-card-d100") != nullptr;
        },
        5));
    // The first card is gone again, so cards left behind are removed and their number stays
    // bounded however far the reader scrolls.
    EXPECT_FALSE(find<QWidget>("document-card-d1"));
    EXPECT_LT(cards(), total);
    // A card made late is the same card: its actions open its own document.
    QWidget *last = find<QWidget>("document-card-d100");
    ASSERT_TRUE(last);
    QTest::mouseClick(last->findChild<QPushButton *>(QStringLiteral("document-open")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return !navigator_.requests.empty(); }));
    // The id passed to the navigator must be d100; a card tied to its place on the screen and not
    // to its row would open another document.
    const Json *document = json::find(navigator_.requests.back().args, "document");
    ASSERT_TRUE(document);
    EXPECT_EQ(json::text(*document, "id"), QStringLiteral("d100"));
}

} // namespace
} // namespace rarade
