/*
 * Drives ModulePageState against a fake HTTP server and a clock moved by hand, then checks the
 * requests the server saw and what the state holds afterwards. A test routes its replies, starts a
 * module, lets the load settle and reads the result; a later route for the same path takes the
 * place of the earlier one, so replies have to be changed before the load that should meet them.
 * Replies marked as held keep a load in flight until releaseAll(), which is how overlapping,
 * closed and hidden pages are tested. The server keeps its request log for the whole test, so
 * tests that loop over cases compare counts with a number taken beforehand.
 */
#include "tests/modules/module_test_support.h"

#include "app/modules/action_bar.h"

#include "app/ui/failure_texts.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <map>

namespace rarade {
namespace {

using test::decodedQuery;
using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::listAnswer;
using test::numbered;
using test::processUntil;
using test::queryValue;

// A distribution dialog that is finished as soon as it opens, for tests that look at the call and
// not at what follows the closing.
Task<> closedAtOnce()
{
    // The co_return is what makes this function a coroutine; without it the body would end without
    // returning a Task.
    co_return;
}

// Stays suspended until complete() is called on the completion. The parameter is taken by value so
// that the coroutine keeps its own copy across the suspension, and the test relies on copies
// sharing one state: it completes its own copy to wake this one.
Task<> closedWith(Completion<> closed)
{
    co_await closed;
}

class ModulePageStateTest : public test::ModuleStateTest {
protected:
    // Gives an empty string when there is no failure, so a test that expects a text fails on the
    // comparison instead of dereferencing an empty optional.
    QString failureText() const
    {
        return state_->failure() ? forms::failureText(state_->s(), *state_->failure()) : QString();
    }
    // Takes the path without its /api/v1 prefix and looks at GET requests alone. With none seen it
    // returns a default request, since back() on an empty list is undefined behaviour; the
    // expectations on its query then report the missing load.
    FakeRequest lastTo(const char *path) const
    {
        const auto seen = requestsTo(QByteArray("/api/v1") + path, "GET");
        return seen.empty() ? FakeRequest {} : seen.back();
    }
};

TEST_F(ModulePageStateTest, SendsEachModulesQuery)
{
    struct Case {
        const char *module;
        const char *path;
        // The decoded name=value pairs in the order they were sent, joined by spaces, so a changed
        // order fails too. "q=" means that the parameter is sent with an empty value, which
        // differs from the finance row, where it is not sent.
        const char *query;
    };
    const Case cases[] = {
        { "cases", "/cases", "q= page=1 page_size=20 sort=newest" },
        { "sessions", "/sessions", "q= page=1 page_size=20 sort=oldest" },
        { "tasks", "/tasks", "q= page=1 page_size=20 sort=newest" },
        { "inbox", "/messages", "q= page=1 page_size=20" },
        { "search", "/search", "q= page=1 page_size=20 combined=true" },
        { "finance", "/finance/claims", "page=1 page_size=20" },
        // 08:00 UTC on 5 March 2026 is that day in Oman, whose midnight is 20:00 UTC the day before.
        { "clients", "/clients",
            "q= page=1 page_size=20 sort=newest directory=true "
            "directory_starts_at=2026-03-04T20:00:00.000Z" },
    };
    // Fee claims are read for a finance reader only.
    signIn(officeUser(Json::array({ "finance.read" })));
    // Whole days keep the time of day: 63 of them lead from 1 January to 5 March, the rest of
    // January and February taking 59 and March the last 4. The expected directory_starts_at
    // depends on this date, so the assertion below stops the test early if the clock begins
    // elsewhere.
    time_.advance(std::chrono::hours(24 * 63));
    ASSERT_EQ(time_.nowUtc().date(), QDate(2026, 3, 5));
    for (const Case &c : cases) {
        // An empty list is enough of an answer for these modules, as nothing but the query is
        // examined.
        server_->route("GET", QByteArray("/api/v1") + c.path, jsonReply(listAnswer(Json::array(), 0)));
        start(c.module);
        ASSERT_TRUE(settled()) << c.module;
        QStringList sent;
        for (const auto &[name, value] : decodedQuery(lastTo(c.path))) {
            sent << name + QLatin1Char('=') + value;
        }
        EXPECT_EQ(sent.join(QLatin1Char(' ')), QString::fromLatin1(c.query)) << c.module;
    }
}

TEST_F(ModulePageStateTest, OrderAndHearingsDayReloadFromPageOne)
{
    // 20 rows out of a total of 45 make pages of 20, 20 and 5, so nextPage() has a page to go to.
    server_->route("GET", "/api/v1/sessions", jsonReply(listAnswer(numbered(20), 45)));
    auto &state = start("sessions");
    ASSERT_TRUE(settled());
    state.nextPage();
    ASSERT_TRUE(settled());
    ASSERT_EQ(queryValue(lastTo("/sessions"), "page"), QStringLiteral("2"));

    // Sessions start with sort=oldest, so choosing oldest changes nothing. The count is compared
    // because a needless reload would send the same query and could not be told from the last
    // request.
    const auto before = requestsTo("/api/v1/sessions").size();
    state.chooseOrder(RegisterOrder::oldest);
    EXPECT_TRUE(idle()) << "the order in force loads nothing";
    EXPECT_EQ(requestsTo("/api/v1/sessions").size(), before);

    state.chooseOrder(RegisterOrder::alphabetical);
    ASSERT_TRUE(settled());
    EXPECT_EQ(queryValue(lastTo("/sessions"), "sort"), QStringLiteral("alphabetical"));
    EXPECT_EQ(queryValue(lastTo("/sessions"), "page"), QStringLiteral("1"));

    // Moves to page 2 again, so that page=1 after choosing the day shows a reset and not just the
    // page left by the new order.
    state.nextPage();
    ASSERT_TRUE(settled());
    state.chooseSessionDay(QDate(2026, 12, 17));
    ASSERT_TRUE(settled());
    const FakeRequest day = lastTo("/sessions");
    EXPECT_EQ(queryValue(day, "page"), QStringLiteral("1"));
    // The day is sent as its two midnights in Oman, four hours ahead of UTC: 17 December begins at
    // 20:00 UTC on the 16th and ends 24 hours later.
    EXPECT_EQ(queryValue(day, "starts_at"), QStringLiteral("2026-12-16T20:00:00.000Z"));
    EXPECT_EQ(queryValue(day, "ends_at"), QStringLiteral("2026-12-17T20:00:00.000Z"));

    state.chooseSessionDay(std::nullopt);
    ASSERT_TRUE(settled());
    // Compared with nullopt and not with an empty text: without a day both bounds are left out of
    // the query.
    EXPECT_EQ(queryValue(lastTo("/sessions"), "starts_at"), std::nullopt);
    EXPECT_EQ(queryValue(lastTo("/sessions"), "ends_at"), std::nullopt);
}

TEST_F(ModulePageStateTest, OnReadyRunsOnceAfterTheFirstFrame)
{
    server_->route("GET", "/api/v1/tasks", jsonReply(listAnswer(numbered(1), 1)));
    int ready = 0;
    ModulePageOptions options;
    options.onReady = [&ready] { ++ready; };
    auto &state = start("tasks", options);
    // No event loop has run since start() returned, so a callback made directly within start()
    // would already have counted here.
    EXPECT_EQ(ready, 0) << "not inside the first frame";
    EXPECT_TRUE(test::settlesWithoutWaiting([&] { return ready == 1; }));
    // Starting the same state a second time must not run the callback again, hence the count of
    // one after this load has settled too.
    state.start();
    ASSERT_TRUE(settled());
    EXPECT_EQ(ready, 1);
}

TEST_F(ModulePageStateTest, SearchSendsTheTrimmedTextFromPageOne)
{
    server_->route("GET", "/api/v1/tasks", jsonReply(listAnswer(numbered(20), 45)));
    auto &state = start("tasks");
    ASSERT_TRUE(settled());
    // Leaves page 1 first; otherwise page=1 in the search request would prove nothing about a
    // reset.
    state.nextPage();
    ASSERT_TRUE(settled());
    state.setSearch(QStringLiteral("  lease  "));
    state.submitSearch();
    ASSERT_TRUE(settled());
    EXPECT_EQ(queryValue(lastTo("/tasks"), "q"), QStringLiteral("lease"));
    EXPECT_EQ(queryValue(lastTo("/tasks"), "page"), QStringLiteral("1"));
}

TEST_F(ModulePageStateTest, EveryLoadSendsTheTextInTheSearchBox)
{
    server_->route("GET", "/api/v1/sessions", jsonReply(listAnswer(numbered(20), 45)));
    auto &state = start("sessions");
    ASSERT_TRUE(settled());
    state.setSearch(QStringLiteral("lease"));
    state.submitSearch();
    ASSERT_TRUE(settled());
    // Typed after the last submit and not submitted itself. The requests below must still carry
    // it, trimmed, in place of the submitted "lease".
    state.setSearch(QStringLiteral("  half typed "));
    // The order of the steps matters: previousPage() needs the second page that nextPage()
    // reached, and the order chosen has to differ from the one in force, or that step would load
    // nothing.
    const std::pair<const char *, std::function<void()>> steps[] = {
        { "next page", [&] { state.nextPage(); } },
        { "previous page", [&] { state.previousPage(); } },
        { "order", [&] { state.chooseOrder(RegisterOrder::alphabetical); } },
        { "hearings day", [&] { state.chooseSessionDay(QDate(2026, 12, 17)); } },
        { "reload", [&] { state.reload(); } },
    };
    for (const auto &[name, step] : steps) {
        const auto before = requestsTo("/api/v1/sessions").size();
        step();
        ASSERT_TRUE(settled()) << name;
        // One new request per step makes sure that lastTo() returns the request of this step. An
        // earlier one carries the same text and would pass the check below.
        ASSERT_EQ(requestsTo("/api/v1/sessions").size(), before + 1) << name;
        EXPECT_EQ(queryValue(lastTo("/sessions"), "q"), QStringLiteral("half typed")) << name;
    }
}

// Two loads in flight: "slow" waits until the test lets it go, anything else answers at once.
class OverlappingLoadsTest : public ModulePageStateTest {
protected:
    void SetUp() override
    {
        ModulePageStateTest::SetUp();
        server_->route("GET", "/api/v1/cases", [](const FakeRequest &request) {
            const QString q = queryValue(request, "q").value_or(QString());
            // The single row takes the search text as its id, so the row on show tells which load
            // was applied. The first load, with an empty search, gives a row with an empty id.
            FakeReply reply = jsonReply(listAnswer(Json::array({ Json { { "id", json::toStd(q) } } }), 1));
            reply.holdUntilReleased = q == QLatin1String("slow");
            return reply;
        });
    }
    // Returns without waiting for the answer, so a second call can start a load while the first is
    // still in flight.
    void searchFor(const char *text)
    {
        state_->setSearch(QString::fromLatin1(text));
        state_->submitSearch();
    }
    // Empty when no rows are held, and also for the row of the first load, whose id is empty. It
    // needs a text id in the first row, which the route in SetUp() provides.
    QString shownId() const
    {
        return test::records(state_->rows()).empty()
            ? QString()
            : *json::text(test::records(state_->rows()).front(), "id");
    }
    // The server wrote its answer to request n (from 0) and the client had time to read it.
    void answered(size_t n)
    {
        // A failing ASSERT leaves this helper but not the test that called it, so the expectations
        // after the call still run.
        ASSERT_TRUE(processUntil([&] {
            const auto times = server_->answerTimes();
            return times.size() > n && times[n].head.has_value();
        }));
        // The condition is never true, so this runs the event loop for the full 100 ms. An answer
        // that is rightly ignored leaves no sign to wait for, and without this pause the checks
        // could run before the client had read it.
        processUntil([] { return false; }, std::chrono::milliseconds(100));
    }
};

TEST_F(OverlappingLoadsTest, AnOlderAnswerArrivingLastIsIgnored)
{
    start("cases");
    ASSERT_TRUE(settled());
    searchFor("slow");
    searchFor("fast");
    // Settles while "slow" is still held by the server: the load that was overtaken no longer
    // counts as loading.
    ASSERT_TRUE(settled());
    EXPECT_EQ(shownId(), QStringLiteral("fast"));
    server_->releaseAll();
    answered(2);
    EXPECT_EQ(shownId(), QStringLiteral("fast"));
    EXPECT_FALSE(state_->loading());
}

TEST_F(OverlappingLoadsTest, TheNewerLoadKeepsLoadingUntilItEnds)
{
    start("cases");
    ASSERT_TRUE(settled());
    searchFor("fast");
    searchFor("slow");
    // The three requests are the first load, "fast" and "slow". All have to be at the server
    // before the test looks at the answer numbered 1, which is the one for "fast".
    ASSERT_TRUE(processUntil([&] { return server_->requestCount("/api/v1/cases") == 3; }));
    answered(1);
    EXPECT_TRUE(state_->loading());
    // The newer search cleared the rows when it began, and the older answer must not fill them in
    // the meantime.
    EXPECT_TRUE(test::records(state_->rows()).empty());
    server_->releaseAll();
    ASSERT_TRUE(settled());
    EXPECT_EQ(shownId(), QStringLiteral("slow"));
}

TEST_F(OverlappingLoadsTest, ClosingMidLoadAppliesNothing)
{
    start("cases");
    ASSERT_TRUE(settled());
    searchFor("slow");
    ASSERT_TRUE(processUntil([&] { return server_->requestCount("/api/v1/cases") == 2; }));
    // Destroys the state while its request is held. The answer is then released to a load whose
    // state is gone, and the event loop run by answered() gives a late use of that state the
    // chance to show itself.
    state_.reset();
    server_->releaseAll();
    answered(1);
    EXPECT_EQ(state_, nullptr);
}

TEST_F(ModulePageStateTest, FailuresOfForegroundLoads)
{
    struct Case {
        const char *module;
        const char *path;
        FakeReply reply;
        const char *text;
    };
    // The first two replies arrive with a success status but the wrong shape: an object without
    // content and "items" as a number. Both have to end as failures and not as empty pages. The
    // third takes its text from the status and code of the reply.
    const Case cases[] = {
        { "tribunal", "/tribunal", jsonReply("{}"),
            "The office server returned an invalid response. Refresh or contact support." },
        { "tasks", "/tasks", jsonReply(R"({"items": 3})"),
            "The office server returned an invalid response. Refresh or contact support." },
        { "backup", "/system/storage", jsonReply(R"({"code": "unavailable"})", 503),
            "Backup is unavailable until the server encryption key is configured. No backup was created." },
    };
    // The list of backups answers well, so the failure of the backup page can be put down to
    // /system/storage.
    server_->route("GET", "/api/v1/backups", jsonReply(listAnswer(Json::array(), 0)));
    for (const Case &c : cases) {
        server_->route("GET", QByteArray("/api/v1") + c.path, c.reply);
        start(c.module);
        ASSERT_TRUE(settled()) << c.module;
        EXPECT_EQ(failureText(), QString::fromUtf8(c.text)) << c.module;
        // A refused answer must not remain readable through data() beside the failure.
        EXPECT_FALSE(state_->data().has_value()) << c.module;
    }
}

TEST_F(ModulePageStateTest, AForegroundFailureClearsTheRowsAndRetryLoadsAgain)
{
    server_->route("GET", "/api/v1/tasks", jsonReply(listAnswer(numbered(3), 3)));
    auto &state = start("tasks");
    ASSERT_TRUE(settled());
    ASSERT_EQ(test::records(state.rows()).size(), 3u);
    server_->route("GET", "/api/v1/tasks", jsonReply(R"({"message_key": "recordNotFound"})", 404));
    state.reload();
    // Checked before the event loop runs, so it is reload() itself that clears the rows and not
    // the arrival of the failure.
    EXPECT_TRUE(test::records(state.rows()).empty()) << "a foreground load clears the rows at once";
    ASSERT_TRUE(settled());
    EXPECT_TRUE(state.failure().has_value());
    server_->route("GET", "/api/v1/tasks", jsonReply(listAnswer(numbered(2), 2)));
    // Retrying is a plain reload; its success has to remove the old failure as well as bring the
    // new rows.
    state.reload();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(state.failure().has_value());
    EXPECT_EQ(test::records(state.rows()).size(), 2u);
}

TEST_F(ModulePageStateTest, TheAnswersBesideTheRowsReachTheirTablesAndGoWithTheRows)
{
    // The extra tables come in different ways: the clients of a search are a member of the main
    // answer, employees are a bare array from a path of their own, and court fees are a list
    // object with items and a total.
    struct Case {
        const char *module;
        std::vector<std::pair<const char *, const char *>> replies;
        // The accessor under test, as a pointer to a member function, so one loop can check three
        // different tables.
        const RecordListModel &(ModulePageState::*table)() const;
        // The ids of the table's rows, in order.
        const char *ids;
    };
    const Case cases[] = {
        { "search",
            { { "/api/v1/search",
                R"({"items": [{"id": "r1"}], "total": 1, "clients": [{"id": "c1"}, {"id": 2}]})" } },
            &ModulePageState::searchClients, "c1 2" },
        { "hr",
            { { "/api/v1/hr/leaves", R"({"items": [], "total": 0})" },
                { "/api/v1/hr/employees", R"([{"id": "e1", "name": "Salma"}])" } },
            &ModulePageState::employees, "e1" },
        { "finance",
            { { "/api/v1/finance/claims", R"({"items": [{"id": "k1"}], "total": 1})" },
                { "/api/v1/finance/ledger", R"({"items": [], "total": 0})" },
                { "/api/v1/finance/summary", "{}" },
                { "/api/v1/finance/court-fees", R"({"items": [{"id": "f1"}, {"id": "f2"}], "total": 2})" } },
            &ModulePageState::courtFees, "f1 f2" },
    };
    signIn(officeUser(Json::array({ "finance.read", "hr.read" })));
    for (const Case &c : cases) {
        for (const auto &[path, body] : c.replies) {
            server_->route("GET", path, jsonReply(body));
        }
        auto &state = start(c.module);
        ASSERT_TRUE(settled()) << c.module;
        ASSERT_FALSE(state.failure().has_value()) << c.module;
        // The reference is kept across the reload below, so the state has to clear and refill this
        // same model. A view bound to the model depends on that as well.
        const RecordListModel &table = (state.*c.table)();
        QStringList ids;
        for (int row = 0; row < table.rowCount(); ++row) {
            // Read as text, so the numeric id 2 in the search answer matches the "2" in the
            // expected list.
            ids << table.value(row, "id").toString();
        }
        const QStringList expected = QString::fromLatin1(c.ids).split(QLatin1Char(' '));
        EXPECT_EQ(ids, expected) << c.module;
        EXPECT_GT(table.columnCount(), 0) << c.module << ": the record table's columns";
        state.reload();
        // Read straight after reload(), before an answer can arrive; an extra table that kept its
        // rows would show old data beside the cleared list.
        EXPECT_EQ(table.rowCount(), 0) << c.module << ": a foreground load clears them with the rows";
        ASSERT_TRUE(settled()) << c.module;
        EXPECT_EQ(table.rowCount(), expected.size()) << c.module;
    }
}

TEST_F(ModulePageStateTest, ABackgroundLoadKeepsTheRowsAndHidesItsFailure)
{
    server_->route("GET", "/api/v1/cases", jsonReply(listAnswer(numbered(3), 3)));
    auto &state = start("cases");
    ASSERT_TRUE(settled());
    server_->route("GET", "/api/v1/cases", jsonReply("{}", 500));
    time_.advance(ModulePageState::refreshInterval);
    // Moving the clock by one interval starts the load within advance() itself, with no event loop
    // in between. The assertion makes sure that the checks below look at a running background
    // load.
    ASSERT_TRUE(state.backgroundLoading());
    EXPECT_FALSE(state.loading()) << "no placeholder";
    EXPECT_EQ(test::records(state.rows()).size(), 3u) << "the rows stay while it runs";
    ASSERT_TRUE(settled());
    EXPECT_EQ(test::records(state.rows()).size(), 3u);
    // The 500 leaves no trace: the three rows stay and no failure is set, whereas the foreground
    // failure tested above clears the rows and is reported.
    EXPECT_FALSE(state.failure().has_value());

    server_->route("GET", "/api/v1/cases", jsonReply(listAnswer(numbered(4), 4)));
    time_.advance(ModulePageState::refreshInterval);
    ASSERT_TRUE(settled());
    EXPECT_EQ(test::records(state.rows()).size(), 4u) << "a background answer replaces the rows";
}

TEST_F(ModulePageStateTest, RefreshesOnlyCasesAndClientsWhenShownInFrontAndIdle)
{
    struct Case {
        const char *name;
        const char *module;
        // The first three are conditions for a refresh, and busy means that a foreground load is
        // still waiting for its answer when the clock ticks. Each refusing case on cases or
        // clients changes one condition, so a failure names its cause.
        bool active, topmost, signedIn, busy;
        bool refreshes;
    };
    const Case cases[] = {
        { "cases", "cases", true, true, true, false, true },
        { "clients", "clients", true, true, true, false, true },
        { "sessions", "sessions", true, true, true, false, false },
        { "tasks", "tasks", true, true, true, false, false },
        { "under a dialog", "cases", true, false, true, false, false },
        { "inactive", "clients", false, true, true, false, false },
        { "signed out", "cases", true, true, false, false, false },
        { "while a load runs", "cases", true, true, true, true, false },
    };
    for (const Case &c : cases) {
        if (!c.signedIn) {
            // This vault holds the host and the tenant and nothing else, which is the signed-out
            // condition of the case.
            signIn(officeUser(),
                std::make_shared<MemoryVault>(std::map<QString, QString> {
                    { QStringLiteral("host"), QString::fromLatin1(server_->baseUrl()) },
                    { QStringLiteral("tenant"), QStringLiteral("12345") } }));
        }
        FakeReply reply = jsonReply(listAnswer(numbered(2), 2));
        for (const char *path : { "/api/v1/cases", "/api/v1/clients", "/api/v1/sessions", "/api/v1/tasks" }) {
            server_->route("GET", path, reply);
        }
        active_ = c.active;
        topmost_ = c.topmost;
        auto &state = start(c.module);
        ASSERT_TRUE(settled()) << c.name;
        if (c.busy) {
            reply.holdUntilReleased = true;
            server_->route("GET", "/api/v1/cases", reply);
            const int before = server_->requestCount("/api/v1/cases");
            state.reload();
            // Waits until the server has the held request, so that both ticks below fall while the
            // load is running.
            ASSERT_TRUE(processUntil([&] { return server_->requestCount("/api/v1/cases") > before; }));
        }
        // The second tick shows that a refresh comes back after the first one has ended, and that
        // a refused one is not merely put off to the next interval.
        for (int tick = 0; tick < 2; ++tick) {
            time_.advance(ModulePageState::refreshInterval);
            EXPECT_EQ(state.backgroundLoading(), c.refreshes) << c.name << " tick " << tick;
            if (c.refreshes) {
                EXPECT_FALSE(state.loading()) << c.name;
                ASSERT_TRUE(settled()) << c.name;
                EXPECT_EQ(test::records(state.rows()).size(), 2u) << c.name;
            }
        }
        // Lets the held reload of the busy case finish; otherwise settled() could not come true.
        server_->releaseAll();
        ASSERT_TRUE(settled()) << c.name;
        state_.reset();
        // Signs the ordinary user in again, because the next case in the table expects a signed-in
        // state.
        if (!c.signedIn) {
            signIn(officeUser());
        }
    }
}

TEST_F(ModulePageStateTest, DevicesAreReadWholePageByPage)
{
    struct Case {
        const char *name;
        int pagesWithItems;
        size_t held;
        int pagesRead;
    };
    for (const Case c :
        { Case { "45 in three pages", 3, 45, 3 }, Case { "an empty page ends it", 2, 40, 3 } }) {
        // The route handler is called after this line and stays on the server beyond this turn of
        // the loop, so it takes the number by value.
        const int withItems = c.pagesWithItems;
        server_->route("GET", "/api/v1/devices", [withItems](const FakeRequest &request) {
            const int page = queryValue(request, "page").value_or(QString()).toInt();
            // With items on three pages the counts are 20, 20 and 5. With items on two, page 3 is
            // empty although the total still says 45, so reading has to end on the empty page with
            // 40 rows held.
            const int count = page > withItems ? 0 : (page == 3 ? 5 : 20);
            // The ids continue across the pages: page 1 starts at 1, page 2 at 21 and page 3 at
            // 41.
            return jsonReply(listAnswer(numbered(count, "d", (page - 1) * 20 + 1), 45));
        });
        const auto before = requestsTo("/api/v1/devices").size();
        auto &state = start("devices");
        ASSERT_TRUE(settled()) << c.name;
        EXPECT_EQ(test::records(state.rows()).size(), c.held) << c.name;
        // The exact count also shows that no fourth page is asked for once reading has ended.
        EXPECT_EQ(requestsTo("/api/v1/devices").size() - before, size_t(c.pagesRead)) << c.name;
        EXPECT_EQ(queryValue(lastTo("/devices"), "page"), QString::number(c.pagesRead)) << c.name;
    }
}

TEST_F(ModulePageStateTest, AnOwnersUsersCarryTheDelegationMarks)
{
    signIn(officeUser(Json::array(), "OFFICE_OWNER"));
    server_->route("GET", "/api/v1/users",
        jsonReply(listAnswer(
            Json::array({ Json { { "id", 1 }, { "name", "Amal" } }, Json { { "id", 2 }, { "name", "Badr" } },
                Json { { "id", 3 }, { "name", "Dana" } } }),
            3)));
    // Builds the route handler for the delegates. The total of 150 exceeds one page of 100, so the
    // state has to ask for a second page even though page 1 holds just two entries here.
    const auto delegates = [](bool failSecond) {
        return [failSecond](const FakeRequest &request) {
            const QString page = queryValue(request, "page").value_or(QString());
            if (page == QLatin1String("1")) {
                return jsonReply(listAnswer(Json::array({ Json { { "id", 1 }, { "delegated", true } },
                                                Json { { "id", 2 }, { "delegated", false } } }),
                    150));
            }
            if (failSecond) {
                return jsonReply("{}", 500);
            }
            return jsonReply(listAnswer(Json::array({ Json { { "id", 3 }, { "delegated", true } } }), 150));
        };
    };
    struct Case {
        const char *name;
        bool failSecond;
        // The marks expected for the users 1, 2 and 3 in that order. When page 2 fails, the mark
        // of user 1 is dropped too although page 1 had delivered it: a partial list would make
        // user 3 look undelegated.
        std::vector<bool> marks;
    };
    for (const Case &c : { Case { "two pages", false, { true, false, true } },
             Case { "a failing page", true, { false, false, false } } }) {
        server_->route("GET", "/api/v1/office/distribution/delegates", delegates(c.failSecond));
        const auto before = requestsTo("/api/v1/office/distribution/delegates").size();
        auto &state = start("users");
        ASSERT_TRUE(settled()) << c.name;
        const auto reads = requestsTo("/api/v1/office/distribution/delegates");
        ASSERT_EQ(reads.size() - before, 2u) << c.name;
        EXPECT_EQ(queryValue(reads.back(), "page_size"), QStringLiteral("100"));
        EXPECT_EQ(queryValue(reads.back(), "page"), QStringLiteral("2"));
        ASSERT_EQ(test::records(state.rows()).size(), 3u) << c.name;
        std::vector<bool> marks;
        for (const Json &user : test::records(state.rows())) {
            // The member must be missing and not false, since false would say that the user is
            // known to have no delegation. The vector of marks cannot tell the two apart, because
            // both become false there.
            if (c.failSecond) {
                EXPECT_FALSE(json::contains(user, "delegated")) << c.name;
            }
            marks.push_back(json::boolean(user, "delegated") == true);
        }
        EXPECT_EQ(marks, c.marks) << c.name;
        EXPECT_FALSE(state.failure().has_value()) << c.name;
    }
}

TEST_F(ModulePageStateTest, AFailingDailyStatusReadsUnavailable)
{
    server_->route("GET", "/api/v1/backups", jsonReply(listAnswer(Json::array(), 0)));
    server_->route("GET", "/api/v1/system/storage", jsonReply(R"({"used_percent": 12})"));
    server_->route("GET", "/api/v1/backups/daily-status", jsonReply("{}", 500));
    auto &state = start("backup");
    ASSERT_TRUE(settled());
    EXPECT_FALSE(state.failure().has_value());
    ASSERT_TRUE(state.backupStatus().has_value());
    // The failed read is replaced by a fixed status that claims no protection, and the page itself
    // does not fail. The storage answer is kept apart from it in extra().
    EXPECT_EQ(*state.backupStatus(), Json::parse(R"({"status": "UNAVAILABLE", "fully_protected": false})"));
    EXPECT_EQ(state.extra(), Json::parse(R"({"used_percent": 12})"));
}

TEST_F(ModulePageStateTest, TheDashboardReadsItsPanelsTogether)
{
    signIn(officeUser(Json::array({ "cases.read", "documents.read", "tasks.read" })));
    const char *paths[] = { "/api/v1/dashboard", "/api/v1/cases", "/api/v1/documents", "/api/v1/tasks" };
    for (const char *path : paths) {
        FakeReply reply = jsonReply(listAnswer(numbered(1), 1));
        // Held replies show that the reads run together. If one waited for the answer to another,
        // the four requests would not all arrive and the wait below would run out.
        reply.holdUntilReleased = true;
        server_->route("GET", path, reply);
    }
    auto &state = start("dashboard");
    // All four arrive while none has been answered.
    ASSERT_TRUE(processUntil([&] {
        int seen = 0;
        for (const char *path : paths) {
            seen += server_->requestCount(path);
        }
        return seen == 4;
    }));
    EXPECT_TRUE(state.loading());
    server_->releaseAll();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(state.extra().has_value());
    for (const char *panel : { "recent_cases", "recent_documents", "recent_tasks" }) {
        EXPECT_TRUE(json::contains(*state.extra(), panel)) << panel;
    }
    // The panels use page sizes of their own: 5 for the recent cases and 20 for the tasks.
    EXPECT_EQ(queryValue(requestsTo("/api/v1/cases").back(), "page_size"), QStringLiteral("5"));
    EXPECT_EQ(queryValue(requestsTo("/api/v1/tasks").back(), "page_size"), QStringLiteral("20"));

    for (const char *path : paths) {
        server_->route("GET", path, jsonReply(listAnswer(numbered(1), 1)));
    }
    // Has to follow the loop, which has just given this path a good reply. A panel that cannot be
    // read is left out of extra(), and the page and its other panels stay.
    server_->route("GET", "/api/v1/documents", jsonReply("{}", 500));
    state.reload();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(state.failure().has_value());
    EXPECT_FALSE(json::contains(*state.extra(), "recent_documents"));
    EXPECT_TRUE(json::contains(*state.extra(), "recent_cases"));

    // The dashboard's own answer is the one the page cannot do without, so its failure becomes the
    // failure of the page.
    server_->route("GET", "/api/v1/dashboard", jsonReply("{}", 500));
    state.reload();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(state.failure().has_value());
}

TEST_F(ModulePageStateTest, APendingNotificationOpensAfterItsRowsShow)
{
    // The options carry the address of this variable, and the state empties it once the id has
    // been used, so the test can see the consumption here.
    std::optional<QString> pendingId = QStringLiteral("n2");
    server_->route("GET", "/api/v1/notifications", jsonReply(listAnswer(numbered(3, "n"), 3)));
    ModulePageOptions options;
    options.pending.notificationId = &pendingId;
    // The expectations sit inside the callback because the order matters at the moment of opening:
    // by then loading has ended and the three rows are in place.
    options.openRecord = [this](const Json &record, const QString &module) {
        EXPECT_FALSE(state_->loading());
        EXPECT_EQ(test::records(state_->rows()).size(), 3u) << "the rows show first";
        opened_.emplace_back(record, module);
    };
    start("notifications", options);
    ASSERT_TRUE(processUntil([&] { return !opened_.empty(); }));
    EXPECT_EQ(opened_.front().first, numbered(3, "n")[1]);
    EXPECT_EQ(opened_.front().second, QStringLiteral("notifications"));
    EXPECT_EQ(pendingId, std::nullopt);

    opened_.clear();
    // The rows are n1 to n3, so n9 matches none of them. The id is still cleared, and a later
    // reload cannot open a record unexpectedly.
    pendingId = QStringLiteral("n9");
    state_->reload();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(test::settlesWithoutWaiting([&] { return !opened_.empty(); }));
    EXPECT_EQ(pendingId, std::nullopt) << "consumed without a match";
}

TEST_F(ModulePageStateTest, APendingClientCaseOpensOnlyForOneClientOfThatName)
{
    signIn(officeUser(Json::array({ "cases.read" })));
    // Belongs to client k1, the one Salim of the first case, and its number is the text the state
    // searches for.
    const Json caseRecord = Json { { "id", "c1" }, { "client_id", "k1" }, { "number", "2026/9" } };
    struct Case {
        const char *name;
        Json clients;
        // The case opens when the pending name fits a single client. With two of that name the
        // client is ambiguous, so none is selected, but the pending name and number are used up
        // all the same.
        bool opens;
    };
    const Case cases[] = {
        { "one client", Json::array({ Json { { "id", "k1" }, { "name", "Salim" } } }), true },
        { "two clients of the name",
            Json::array({ Json { { "id", "k1" }, { "name", "Salim" } },
                Json { { "id", "k2" }, { "name", "Salim" } } }),
            false },
    };
    for (const Case &c : cases) {
        Json answer = listAnswer(c.clients, 2);
        answer["directory"]
            = Json { { "cases", Json::array() }, { "sessions", nullptr }, { "summaries", Json::object() } };
        server_->route("GET", "/api/v1/clients", jsonReply(answer));
        server_->route("GET", "/api/v1/cases", jsonReply(listAnswer(Json::array({ caseRecord }), 1)));
        std::optional<QString> name = QStringLiteral("Salim"), number = QStringLiteral("2026/9");
        ModulePageOptions options;
        options.pending.clientName = &name;
        options.pending.clientCase = &number;
        opened_.clear();
        auto &state = start("clients", options);
        ASSERT_TRUE(settled()) << c.name;
        if (c.opens) {
            ASSERT_TRUE(processUntil([&] { return !opened_.empty(); })) << c.name;
        } else {
            EXPECT_FALSE(test::settlesWithoutWaiting([&] { return !opened_.empty(); })) << c.name;
        }
        EXPECT_EQ(name, std::nullopt) << c.name;
        EXPECT_EQ(number, std::nullopt) << c.name;
        if (c.opens) {
            ASSERT_EQ(opened_.size(), 1u) << c.name;
            EXPECT_EQ(opened_.front().first, caseRecord);
            EXPECT_EQ(opened_.front().second, QStringLiteral("cases"));
            EXPECT_EQ(state.selectedClientId(), QStringLiteral("k1"));
            const auto read = requestsTo("/api/v1/cases").back();
            // The case is looked up by the id of the client found and by the pending number
            // together, so the same number under another client does not match.
            EXPECT_EQ(queryValue(read, "client_id"), QStringLiteral("k1"));
            EXPECT_EQ(queryValue(read, "q"), QStringLiteral("2026/9"));
        } else {
            EXPECT_TRUE(opened_.empty()) << c.name;
            EXPECT_FALSE(state.selectedClientId().has_value()) << c.name;
        }
    }
}

TEST_F(ModulePageStateTest, ThePendingDistributionDayNeedsTheRightToDistribute)
{
    server_->route("GET", "/api/v1/sessions", jsonReply(listAnswer(Json::array(), 0)));
    for (const bool allowed : { false, true }) {
        signIn(officeUser(allowed ? Json::array({ "sessions.distribute" }) : Json::array()));
        // Midnight UTC is 04:00 in Oman on the same date, so the day passed on is 13 December in
        // both.
        std::optional<QDateTime> day = QDateTime(QDate(2026, 12, 13), QTime(0, 0), Qt::UTC);
        std::vector<std::optional<QDate>> distributions;
        ModulePageOptions options;
        options.pending.distributionDay = &day;
        options.hearingDistribution = [&distributions](std::optional<QDate> start) {
            distributions.push_back(start);
            return closedAtOnce();
        };
        start("sessions", options);
        ASSERT_TRUE(settled());
        if (allowed) {
            ASSERT_TRUE(processUntil([&] { return !distributions.empty(); }));
            EXPECT_EQ(distributions.front(), QDate(2026, 12, 13));
            EXPECT_EQ(day, std::nullopt);
        } else {
            EXPECT_FALSE(test::settlesWithoutWaiting([&] { return !distributions.empty(); }));
            // Without the right to distribute, the pending day is left untouched, unlike a
            // notification id without a match, which is cleared.
            EXPECT_TRUE(day.has_value()) << "stays pending";
        }
        // The options point to the day and refer to the vector, which both end with this turn of
        // the loop, so the state has to go before them.
        state_.reset();
    }
}

// The state on a page of its own, which the test hides as a page pushed over it would.
class HostedStateTest : public ModulePageStateTest {
protected:
    // Starts the state with a real widget as its host. Reset state_ before calling this again, as
    // the loop below does, because the new host_ replaces the widget that the old state was given.
    ModulePageState &startHosted(const char *module, ModulePageOptions options = {})
    {
        // The application counts as active throughout, which leaves the visibility of the host as
        // the thing under test.
        options.applicationActive = [] { return true; };
        if (!options.openRecord) {
            options.openRecord
                = [this](const Json &record, const QString &kind) { opened_.emplace_back(record, kind); };
        }
        host_ = std::make_unique<QWidget>();
        host_->show();
        state_
            = std::make_unique<ModulePageState>(context(), QString::fromLatin1(module), std::move(options));
        // The host is set before start() so that the first load already belongs to a page.
        state_->setHost(host_.get());
        state_->start();
        return *state_;
    }
    void TearDown() override
    {
        // The state goes first because it was given a plain pointer to the host; the base class
        // cleans up after both.
        state_.reset();
        host_.reset();
        ModulePageStateTest::TearDown();
    }
    std::unique_ptr<QWidget> host_;
};

TEST_F(HostedStateTest, AnAnswerForAHiddenPageWaitsUntilItShowsAgain)
{
    FakeReply reply = jsonReply(listAnswer(numbered(2), 2));
    server_->route("GET", "/api/v1/tasks", reply);
    auto &state = startHosted("tasks");
    ASSERT_TRUE(settled());
    reply = jsonReply(listAnswer(numbered(5), 5));
    reply.holdUntilReleased = true;
    server_->route("GET", "/api/v1/tasks", reply);
    state.reload();
    // The second request is the reload. Hiding the page before it had reached the server would
    // test a different order of events.
    ASSERT_TRUE(processUntil([&] { return server_->requestCount("/api/v1/tasks") == 2; }));
    host_->hide();
    // The load tells its end even when it applies nothing.
    QSignalSpy ended(&state, &PageController::changed);
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return ended.count() > 0; }));
    EXPECT_TRUE(state.loading()) << "a hidden page takes no answer, not even the end of loading";
    EXPECT_TRUE(test::records(state.rows()).empty());

    server_->route("GET", "/api/v1/tasks", jsonReply(listAnswer(numbered(3), 3)));
    host_->show();
    // Showing the widget is not the whole step: the test also tells the state, which then loads
    // afresh. The three rows differ from the 2 of the first answer and the 5 of the one that was
    // not applied, so they can come from this load alone.
    state.shownAgain();
    ASSERT_TRUE(settled());
    EXPECT_EQ(server_->requestCount("/api/v1/tasks"), 3);
    EXPECT_EQ(test::records(state.rows()).size(), 3u);
}

TEST_F(HostedStateTest, FollowUpsOfAHiddenPageDoNothing)
{
    signIn(officeUser(Json::array({ "sessions.distribute" })));
    server_->route("GET", "/api/v1/sessions", jsonReply(listAnswer(Json::array(), 0)));
    server_->route("GET", "/api/v1/notifications", jsonReply(listAnswer(numbered(3, "n"), 3)));
    struct Case {
        const char *name;
        const char *module;
        // Hide the page once its rows are in, before the frame that follows them.
        bool hideOnRows;
    };
    const Case cases[] = {
        { "onReady", "sessions", false },
        { "a pending notification", "notifications", true },
        { "a pending distribution day", "sessions", true },
    };
    for (const Case &c : cases) {
        bool ready = false;
        std::vector<std::optional<QDate>> distributions;
        std::optional<QString> notification = QStringLiteral("n2");
        std::optional<QDateTime> day = QDateTime(QDate(2026, 12, 13), QTime(0, 0), Qt::UTC);
        ModulePageOptions options;
        options.onReady = [&ready] { ready = true; };
        options.pending.notificationId = &notification;
        options.pending.distributionDay = &day;
        options.hearingDistribution = [&distributions](std::optional<QDate> start) {
            distributions.push_back(start);
            return closedAtOnce();
        };
        opened_.clear();
        auto &state = startHosted(c.module, std::move(options));
        if (c.hideOnRows) {
            // The host is the context object, so the connection ends with it. The page hides on
            // the first change reported with loading over, when the rows are in but the follow-up
            // has not run yet.
            QObject::connect(&state, &PageController::changed, host_.get(), [&state, this] {
                if (!state.loading()) {
                    host_->hide();
                }
            });
        } else {
            // Hidden straight after start(), before the event loop has had a chance to run the
            // callback.
            host_->hide();
        }
        EXPECT_FALSE(test::settlesWithoutWaiting([&] {
            // Where the page hides after its rows, neither a distribution nor a record may open;
            // where it hides at once, it is onReady that must not run.
            return c.hideOnRows ? !distributions.empty() || !opened_.empty() : ready;
        })) << c.name;
        // Ends the state before the flags, pending values and vector of this case, which its
        // options refer to.
        state_.reset();
    }

    // A reload after a closed dialog or page finds the page hidden and leaves it.
    Completion<> closed;
    ModulePageOptions options;
    // The lambda keeps a copy of the completion, so the dialog stays open until the test completes
    // its own copy below.
    options.hearingDistribution = [closed](std::optional<QDate>) { return closedWith(closed); };
    auto &state = startHosted("sessions", std::move(options));
    ASSERT_TRUE(settled());
    const int before = server_->requestCount("/api/v1/sessions");
    // weekly() opens the distribution and then waits for it to close, so it sends no request yet.
    // The one extra request counted below therefore comes from refreshPage().
    launch(&state, state.weekly(), [](const ApiFailure &) {});
    launch(&state, state.actionBar().refreshPage(), [](const ApiFailure &) {});
    ASSERT_TRUE(settled());
    EXPECT_EQ(server_->requestCount("/api/v1/sessions"), before + 1) << "refreshPage while shown";
    host_->hide();
    // The dialog closes after the page was hidden, which lets weekly() run on. Neither it nor the
    // second refreshPage() may add to the count.
    closed.complete();
    launch(&state, state.actionBar().refreshPage(), [](const ApiFailure &) {});
    EXPECT_FALSE(
        test::settlesWithoutWaiting([&] { return server_->requestCount("/api/v1/sessions") > before + 1; }));
}

} // namespace
} // namespace rarade
