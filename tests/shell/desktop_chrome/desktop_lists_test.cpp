// The desktop chrome's lists against the fake office: what each read asks for, which messages move
// a list and which are refused, answers that come late or fail, the case summaries of execution
// files, the waiting devices, and the rows the page is painted with.
#include "app/net/session/app_session.h"
#include "app/shell/desktop_chrome/desktop_chrome_state.h"
#include "app/shell/desktop_chrome/desktop_lists.h"
#include "app/shell/desktop_chrome/desktop_projection.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QUrlQuery>

#include <algorithm>
#include <set>

namespace rarade::test {
namespace {

using Query = std::vector<std::pair<QString, QString>>;

// A query as sent, decoded, in its order.
Query items(const QByteArray &query)
{
    // The loop runs over the list that queryItems returns by value, so the temporary QUrlQuery may
    // end before the first step. Decoding turns an escaped time such as 20%3A00 back into 20:00,
    // so tests can write plain values. Items stay in sending order, which makes comparing two
    // queries a check of their order too.
    Query out;
    for (const auto &[key, value] : QUrlQuery(QString::fromLatin1(query)).queryItems(QUrl::FullyDecoded)) {
        out.emplace_back(key, value);
    }
    return out;
}

Json message(const char *text)
{
    return json::parse(QByteArray(text));
}

// A list answer of n records with ids from first, and a total unless none.
Json listAnswer(int n, std::optional<qint64> total, int first = 1, const char *field = "title")
{
    // The number of records and the total are independent, so an answer can stand for one page of
    // a longer list: listAnswer(20, 45) holds records 1 to 20 of 45, and listAnswer(5, 25, 21)
    // holds records 21 to 25 of 25.
    Json records = Json::array();
    for (int i = 0; i < n; ++i) {
        records.push_back({ { "id", first + i }, { field, "record " + std::to_string(first + i) } });
    }
    Json answer = { { "items", records } };
    // Without a total the field is left out altogether, not sent as null or zero.
    if (total) {
        answer["total"] = *total;
    }
    return answer;
}

// Drives DesktopLists directly, with no page around it. The host's callbacks read navigation_ and
// selected_ at the time of the call, so a test changes what may be read by changing those members.
// What the lists did is then judged from the requests the fake server recorded and from the lists'
// own getters.
class DesktopListsTest : public PageTest {
protected:
    // Seven lists and the dashboard, which is no list but decides in hydrate whether the home data
    // is asked for.
    static constexpr const char *allKeys[] = { "dashboard", "cases", "clients", "sessions", "tasks",
        "notifications", "dailyBag", "executionFiles" };

    void SetUp() override
    {
        PageTest::SetUp();
        signIn(officeUser(permissions("cases.read clients.read sessions.read tasks.read documents.read "
                                      "devices.manage zeziv.read")));
        // A Tuesday, 14:00 in Oman, in the week that starts on Sunday 5 January. The tests that
        // don't set their own instant expect that week. The call comes after signIn, so the new
        // lists are built with the session as signIn left it.
        at(QDateTime(QDate(2025, 1, 7), QTime(10, 0), Qt::UTC));
    }

    // The lists' clock at this instant, and new lists under it.
    void at(const QDateTime &now)
    {
        // The old lists go first because they hold a plain pointer to the clock that the next line
        // replaces. The new ones start with no records, no total and page 1, which tests use to
        // begin each row afresh.
        lists_.reset();
        clock_ = std::make_unique<ManualTime>(now);
        lists_ = std::make_unique<DesktopLists>(DesktopLists::Host {
            .session = session_.get(),
            .clock = clock_.get(),
            .abort = scope_.signal(),
            .allowed = [this](const QString &key) { return navigation_.count(key) > 0; },
            .selected = [this] { return selected_; },
        });
    }

    DesktopLists &lists() { return *lists_; }
    // Runs the read to its end, so a caller can count requests and look at records on the next
    // line. Tests that need a read still under way call lists().read themselves and keep the task.
    void read(const char *key) { runToEnd(lists().read(QLatin1String(key))); }
    bool send(Task<bool> handler) { return runToEnd(std::move(handler)); }
    std::vector<FakeRequest> gets(const char *path) const
    {
        return requestsTo(QByteArray("/api/v1") + path, "GET");
    }
    // Gives an empty query when nothing was sent to the path. Callers that take front() or back()
    // of the result therefore rely on a request having gone out.
    Query lastQuery(const char *path) const
    {
        const auto sent = gets(path);
        return sent.empty() ? Query() : items(sent.back().query);
    }
    QStringList titles(const char *key)
    {
        QStringList out;
        for (const Json &record : lists().records(QLatin1String(key))) {
            // A record with no text title shows as "?", so the result has one entry for each
            // record.
            out << json::text(record, "title").value_or(u"?"_qs);
        }
        return out;
    }

    // Filled by a lambda called on the spot. Tests that erase a key put it back at the end of
    // their row, since the same fixture serves the following rows.
    std::set<QString> navigation_ = [] {
        std::set<QString> keys;
        for (const char *key : allKeys) {
            keys.insert(QLatin1String(key));
        }
        return keys;
    }();
    QString selected_ = u"dashboard"_qs;
    // Members are destroyed in reverse order, so lists_ goes before the clock and the abort scope
    // it was given.
    AbortScope scope_;
    std::unique_ptr<ManualTime> clock_;
    std::unique_ptr<DesktopLists> lists_;
};

TEST_F(DesktopListsTest, EachListAsksForItsPageSortAndWeekInOrder)
{
    // The three items that start each list's query: first page, twenty records, newest first.
    // Lists with a week or a search add their items behind these, and comparing whole queries also
    // catches an item that is missing, extra or out of place.
    const Query first { { u"page"_qs, u"1"_qs }, { u"page_size"_qs, u"20"_qs },
        { u"sort"_qs, u"newest"_qs } };
    const auto with = [&first](Query more) {
        Query out = first;
        out.insert(out.end(), more.begin(), more.end());
        return out;
    };
    // The three week lists name the same week in two ways. Sessions send the two instants that
    // bound it, seven days apart, while tasks and the daily bag send its first day as an Oman
    // date.
    const struct {
        const char *key;
        const char *path;
        Query query;
    } rows[] = {
        { "cases", "/cases", first },
        { "clients", "/clients", first },
        // The week of Sunday 2025-01-05 starts at Oman's midnight, 20:00 UTC the day before.
        { "sessions", "/sessions",
            with({ { u"starts_at"_qs, u"2025-01-04T20:00:00.000Z"_qs },
                { u"ends_at"_qs, u"2025-01-11T20:00:00.000Z"_qs } }) },
        { "tasks", "/tasks", with({ { u"week_start"_qs, u"2025-01-05"_qs } }) },
        { "notifications", "/notifications", first },
        { "dailyBag", "/daily-bag/activities", with({ { u"week_start"_qs, u"2025-01-05"_qs } }) },
        { "executionFiles", "/execution-files",
            with({ { u"q"_qs, QString() }, { u"search_all"_qs, u"true"_qs } }) },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.key);
        read(row.key);
        // Asserted before the query is compared, as lastQuery has something to show just when a
        // request was sent.
        ASSERT_EQ(gets(row.path).size(), 1u);
        EXPECT_EQ(lastQuery(row.path), row.query);
    }
}

TEST_F(DesktopListsTest, TheWeekIsTheOneOfTheOmanDayStartingOnSunday)
{
    // Oman is four hours ahead of UTC with no summer time. 19:59 UTC on 4 January is 23:59 there
    // and belongs to the week of 29 December; one minute later it is Sunday in Oman and the next
    // week has begun, although UTC still says Saturday.
    const struct {
        const char *name;
        QDateTime now;
        const char *week;
    } rows[] = {
        { "Saturday 23:59 in Oman", QDateTime(QDate(2025, 1, 4), QTime(19, 59), Qt::UTC), "2024-12-29" },
        { "Sunday 00:00 in Oman, still Saturday in UTC", QDateTime(QDate(2025, 1, 4), QTime(20, 0), Qt::UTC),
            "2025-01-05" },
        { "Saturday 23:00 in Oman", QDateTime(QDate(2025, 1, 11), QTime(19, 0), Qt::UTC), "2025-01-05" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        at(row.now);
        EXPECT_EQ(lists().weekFor(u"tasks"_qs), QDate::fromString(QLatin1String(row.week), Qt::ISODate));
        read("tasks");
        // week_start is the last item of a tasks query, after page, page_size and sort.
        EXPECT_EQ(
            lastQuery("/tasks").back(), (std::pair { u"week_start"_qs, QString::fromLatin1(row.week) }));
    }
}

// Both conditions must hold, and a refused read sends nothing at all. The permission is not always
// named after the list: the daily bag goes by documents.read and the notifications by cases.read.
TEST_F(DesktopListsTest, AListIsReadOnlyWhenItIsInTheNavigationAndItsPermissionIsHeld)
{
    const struct {
        const char *name;
        const char *permissions;
        bool inNavigation;
        const char *key;
        const char *path;
        bool read;
    } rows[] = {
        { "the daily bag with documents.read", "documents.read", true, "dailyBag", "/daily-bag/activities",
            true },
        { "the daily bag without it", "cases.read tasks.read", true, "dailyBag", "/daily-bag/activities",
            false },
        { "approvals under cases.read", "cases.read", true, "notifications", "/notifications", true },
        { "clients without clients.read", "cases.read", true, "clients", "/clients", false },
        { "cases not in the navigation", "cases.read", false, "cases", "/cases", false },
        { "a key that is no list", "cases.read", true, "dashboard", "/dashboard", false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        signIn(officeUser(permissions(row.permissions)));
        // New lists for the newly signed-in user, at the same instant as before.
        at(clock_->nowUtc());
        if (!row.inNavigation) {
            navigation_.erase(QLatin1String(row.key));
        }
        // The server's record of requests grows from row to row, and three rows share a path, so
        // the check is on the increase and not on the count itself.
        const size_t before = gets(row.path).size();
        read(row.key);
        EXPECT_EQ(gets(row.path).size(), before + (row.read ? 1 : 0));
        // Puts back the key erased for this row. For the other rows the set already holds it, or
        // gains "dashboard", which it also holds, so nothing changes.
        navigation_.insert(QLatin1String(row.key));
    }
}

// With twenty records to a page, a total of 20 makes one page and a total of 21 makes two, so page
// 2 is refused for the first and taken for the second. Until a read has brought a total, even page
// 1 is refused.
TEST_F(DesktopListsTest, APageIsTakenOnlyWithinTheListsTotal)
{
    const struct {
        const char *name;
        std::optional<qint64> total;
        const char *message;
        bool taken;
    } rows[] = {
        { "page 2 before any total", std::nullopt, R"({"key":"cases","page":2})", false },
        { "page 1 before any total", std::nullopt, R"({"key":"cases","page":1})", false },
        { "page 2 of 20", 20, R"({"key":"cases","page":2})", false },
        { "page 2 of 21", 21, R"({"key":"cases","page":2})", true },
        { "page 0", 21, R"({"key":"cases","page":0})", false },
        { "page as text", 21, R"({"key":"cases","page":"2"})", false },
        { "page as a fraction", 21, R"({"key":"cases","page":1.5})", false },
        { "a key that is no list", 21, R"({"key":"dashboard","page":1})", false },
    };
    server_->route("GET", "/api/v1/cases", jsonReply(listAnswer(20, 21)));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Drops the total left by the row before, without which the rows with no total would not
        // start from an unread list.
        at(clock_->nowUtc());
        if (row.total) {
            // One record with a larger total is enough here: the limit comes from the total, not
            // from how many records arrived.
            server_->route("GET", "/api/v1/cases", jsonReply(listAnswer(1, *row.total)));
            read("cases");
        }
        const size_t before = gets("/cases").size();
        EXPECT_EQ(send(lists().page(message(row.message))), row.taken);
        // A refused message must cost no request, and as the next line checks, must leave the page
        // at 1. The one message that is taken asks for page 2.
        EXPECT_EQ(gets("/cases").size(), before + (row.taken ? 1 : 0));
        EXPECT_EQ(lists().pageOf(u"cases"_qs), row.taken ? 2 : 1);
        if (row.taken) {
            EXPECT_EQ(lastQuery("/cases").front(), (std::pair { u"page"_qs, u"2"_qs }));
        }
    }
}

// A step is the whole number 1 or -1. The limits fall on the week's first day: from Wednesday 5
// January 2000 the step back would reach 26 December 1999 and is refused, while from 12 January it
// reaches Sunday 2 January 2000. From 28 December 2100 the next Sunday would be 2 January 2101,
// which is refused too.
TEST_F(DesktopListsTest, AWeekStepIsOneWeekEitherWayWithinTheCentury)
{
    const struct {
        const char *name;
        QDateTime now;
        const char *message;
        // Null when the message is refused; the week must then be what it was before.
        const char *week;
    } rows[] = {
        { "next", QDateTime(QDate(2025, 1, 7), QTime(10, 0), Qt::UTC), R"({"key":"sessions","step":1})",
            "2025-01-12" },
        { "previous", QDateTime(QDate(2025, 1, 7), QTime(10, 0), Qt::UTC), R"({"key":"tasks","step":-1})",
            "2024-12-29" },
        { "a step of 2", QDateTime(QDate(2025, 1, 7), QTime(10, 0), Qt::UTC),
            R"({"key":"sessions","step":2})", nullptr },
        { "a step as text", QDateTime(QDate(2025, 1, 7), QTime(10, 0), Qt::UTC),
            R"({"key":"sessions","step":"1"})", nullptr },
        { "a list read whole", QDateTime(QDate(2025, 1, 7), QTime(10, 0), Qt::UTC),
            R"({"key":"cases","step":1})", nullptr },
        { "back before 2000", QDateTime(QDate(2000, 1, 5), QTime(10, 0), Qt::UTC),
            R"({"key":"dailyBag","step":-1})", nullptr },
        { "the first week of 2000", QDateTime(QDate(2000, 1, 12), QTime(10, 0), Qt::UTC),
            R"({"key":"dailyBag","step":-1})", "2000-01-02" },
        { "past 2100", QDateTime(QDate(2100, 12, 28), QTime(10, 0), Qt::UTC), R"({"key":"tasks","step":1})",
            nullptr },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        at(row.now);
        const Json sent = message(row.message);
        const QString key = json::text(sent, "key").value_or(QString());
        // Taken before the step, so that a refused message can be compared with it, also for
        // "cases", which has no week to step through.
        const QDate before = lists().weekFor(key);
        EXPECT_EQ(send(lists().week(sent)), row.week != nullptr);
        EXPECT_EQ(lists().weekFor(key),
            row.week ? QDate::fromString(QLatin1String(row.week), Qt::ISODate) : before);
    }
}

// Stops the step halfway, with its request sent and the answer held, to see what the page would be
// shown in between: no records of the old week, a total of 0 and page 1. Without that, the old
// week's hearings would stand under the new week's heading until the answer came.
TEST_F(DesktopListsTest, AWeekStepEmptiesTheListAtOnceAndGoesBackToPageOne)
{
    server_->route("GET", "/api/v1/sessions", jsonReply(listAnswer(20, 45)));
    read("sessions");
    // Page 2 first, since the return to page 1 would not show from page 1. The total of 45 allows
    // it.
    ASSERT_TRUE(send(lists().page(message(R"({"key":"sessions","page":2})"))));
    ASSERT_EQ(lists().records(u"sessions"_qs).size(), 20u);

    FakeReply held = jsonReply(listAnswer(3, 3, 100));
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/sessions", held);
    bool taken = false;
    // The lambda captures nothing and takes what it needs as parameters. Those are kept in the
    // coroutine's frame, whereas captures would stay in the lambda object. Both references point
    // at things that outlive the task, which is run to its end below.
    auto step = [](DesktopLists &lists, bool &taken) -> Task<> {
        const bool result = co_await lists.week(message(R"({"key":"sessions","step":1})"));
        taken = result;
    };
    Task<> stepping = step(lists(), taken);
    // The third request is the step's own, after the reads of page 1 and page 2. Once it is there,
    // the list has been emptied and the answer is still held back.
    ASSERT_TRUE(processUntil([&] { return gets("/sessions").size() == 3; }));
    EXPECT_TRUE(lists().records(u"sessions"_qs).empty());
    EXPECT_EQ(lists().total(u"sessions"_qs), 0);
    EXPECT_EQ(lists().pageOf(u"sessions"_qs), 1);
    EXPECT_EQ(lastQuery("/sessions").front(), (std::pair { u"page"_qs, u"1"_qs }));
    server_->release("/api/v1/sessions");
    runToEnd(std::move(stepping));
    EXPECT_TRUE(taken);
    // Three records from the released answer, so the emptied list is filled by the step itself and
    // needs no further read.
    EXPECT_EQ(lists().records(u"sessions"_qs).size(), 3u);
}

TEST_F(DesktopListsTest, AnExecutionSearchUpToAHundredCharactersGoesToPageOneWithAKnownSort)
{
    server_->route("GET", "/api/v1/execution-files", jsonReply(listAnswer(20, 60)));
    // Two things are set up here: a total of 60, which makes page 3 reachable, and the sort
    // "oldest", which differs from the "newest" that new lists start with.
    ASSERT_TRUE(send(lists().executionSearch(message(R"({"query":"","sort":"oldest"})"))));
    ASSERT_TRUE(send(lists().page(message(R"({"key":"executionFiles","page":3})"))));
    const size_t before = gets("/execution-files").size();

    // One character over the limit. The message is refused as a whole: no request goes out and
    // page 3 stays.
    Json tooLong = { { "query", std::string(101, 'x') }, { "sort", "alphabetical" } };
    EXPECT_FALSE(send(lists().executionSearch(tooLong)));
    EXPECT_EQ(gets("/execution-files").size(), before);
    EXPECT_EQ(lists().pageOf(u"executionFiles"_qs), 3);
    EXPECT_FALSE(send(lists().executionSearch(message(R"({"query":7,"sort":"newest"})"))));

    // Exactly a hundred characters with the two leading spaces, which are trimmed before sending,
    // so 98 arrive. The unknown sort does not refuse the search; it leaves the sort in force, and
    // "oldest" below shows that this is the last one chosen and not the starting one.
    Json longest = { { "query", "  " + std::string(98, 'x') }, { "sort", "largest" } };
    EXPECT_TRUE(send(lists().executionSearch(longest)));
    EXPECT_EQ(lists().pageOf(u"executionFiles"_qs), 1);
    const Query sent = lastQuery("/execution-files");
    // page, page_size, sort, q and search_all, in that order. Asserted because the next lines
    // index into the query.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0], (std::pair { u"page"_qs, u"1"_qs }));
    EXPECT_EQ(sent[2], (std::pair { u"sort"_qs, u"oldest"_qs }));
    EXPECT_EQ(sent[3], (std::pair { u"q"_qs, QString(98, u'x') }));
}

// A numeric total wins over the number of records, and its fraction is cut off, so 7.9 counts as
// 7. When the total is absent or is text, the records are counted: "9" beside one record gives 1.
// An answer that is a bare array counts as the records themselves.
TEST_F(DesktopListsTest, TheTotalIsTheAnswersOrItsCountOfRecords)
{
    const struct {
        const char *name;
        Json answer;
        qint64 total;
    } rows[] = {
        { "a total", listAnswer(2, 41), 41 },
        { "a fractional total", { { "items", Json::array({ { { "id", 1 } } }) }, { "total", 7.9 } }, 7 },
        { "no total", listAnswer(3, std::nullopt), 3 },
        { "a text total", { { "items", Json::array({ { { "id", 1 } } }) }, { "total", "9" } }, 1 },
        { "a bare list", Json::array({ { { "id", 1 } }, { { "id", 2 } } }), 2 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        server_->route("GET", "/api/v1/clients", jsonReply(row.answer));
        read("clients");
        EXPECT_EQ(lists().total(u"clients"_qs), row.total);
    }
}

// Two reads of one list overlap, and the one that started first ends last. Its answer must change
// neither the records nor the page, otherwise the user would see the result of a search or page
// already left behind.
TEST_F(DesktopListsTest, AnOlderAnswerArrivingLastIsDropped)
{
    const struct {
        const char *name;
        const char *key;
        const char *path;
        // What the user did while the first read was under way.
        std::function<void()> meanwhile;
        int page;
    } rows[] = {
        // The same page again: only its request counter tells the answers apart.
        { "another search on the same page", "executionFiles", "/execution-files",
            [this] {
                ASSERT_TRUE(send(lists().executionSearch(message(R"({"query":"b","sort":"newest"})"))));
            },
            1 },
        { "another page asked for", "cases", "/cases",
            [this] { ASSERT_TRUE(send(lists().page(message(R"({"key":"cases","page":2})")))); }, 2 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray path = QByteArray("/api/v1") + row.path;
        // A first, ordinary read brings the total of 45, which the page message needs to be taken.
        server_->route("GET", path, jsonReply(listAnswer(1, 45, 1)));
        read(row.key);
        // The next request is held and answers with record 900; later ones answer at once.
        auto count = std::make_shared<std::atomic<int>>(0);
        server_->route("GET", path, [count](const FakeRequest &request) {
            const bool first = (*count)++ == 0;
            // The page is the first item of a list's query. Answering with 100 times the page
            // tells the newer answers apart: record 100 for page 1 and record 200 for page 2.
            const int page = items(request.query).front().second.toInt();
            FakeReply reply = jsonReply(listAnswer(1, 45, first ? 900 : 100 * page));
            reply.holdUntilReleased = first;
            return reply;
        });
        const size_t before = gets(row.path).size();
        Task<> older = lists().read(QLatin1String(row.key));
        // The older request must have reached the server before the user acts, or the newer one
        // would be the first and be held in its place.
        ASSERT_TRUE(processUntil([&] { return gets(row.path).size() == before + 1; }));
        // Runs the newer read to its end while the older one is still held.
        row.meanwhile();
        const QStringList newer { u"record %1"_qs.arg(100 * row.page) };
        EXPECT_EQ(titles(row.key), newer);
        server_->release(path);
        runToEnd(std::move(older));
        // Record 900 has arrived by now, and the list must not show it.
        EXPECT_EQ(titles(row.key), newer);
        EXPECT_EQ(lists().pageOf(QLatin1String(row.key)), row.page);
    }
}

// Three ways to fail: an error status, an answer whose items are not a list, and a connection
// dropped before the headers. They run one after another on the same lists, so each also starts
// from what the failure before it left behind.
TEST_F(DesktopListsTest, AFailedReadKeepsRecordsTotalAndPage)
{
    server_->route("GET", "/api/v1/tasks", jsonReply(listAnswer(20, 30)));
    read("tasks");
    // Page 2, so that a failure falling back to page 1 would be noticed.
    ASSERT_TRUE(send(lists().page(message(R"({"key":"tasks","page":2})"))));
    const QStringList shown = titles("tasks");
    for (const FakeReply &reply : { jsonReply("{}", 500), jsonReply(R"({"items":"none"})"), [] {
                                       FakeReply dropped;
                                       dropped.dropBeforeHeaders = true;
                                       return dropped;
                                   }() }) {
        server_->route("GET", "/api/v1/tasks", reply);
        read("tasks");
        EXPECT_EQ(titles("tasks"), shown);
        EXPECT_EQ(lists().total(u"tasks"_qs), 30);
        EXPECT_EQ(lists().pageOf(u"tasks"_qs), 2);
    }
}

// Thirty execution files of cases 1..25, in that order of first appearance.
Json executionFiles()
{
    Json records = Json::array();
    for (int i = 0; i < 30; ++i) {
        // i % 25 + 1 gives cases 1 to 25 for the first 25 files and cases 1 to 5 again for the
        // last five. The case id is text here and a number in the case answers, so the two must be
        // matched whatever their type.
        records.push_back({ { "id", 500 + i }, { "number", "E-" + std::to_string(i) },
            { "case_id", std::to_string(i % 25 + 1) }, { "status", "stayed" } });
    }
    return { { "items", records }, { "total", 30 } };
}

// At most twenty different cases of the register are considered, in order of first appearance, and
// those already known from the cases list are not asked for. Of cases 1 to 20, case 2 is known,
// which leaves 19 requests.
TEST_F(DesktopListsTest, ExecutionFilesFetchTheFirstTwentyCaseSummariesFourAtATime)
{
    server_->route("GET", "/api/v1/execution-files", jsonReply(executionFiles()));
    // Case 2 is on the cases list already; case 3's summary fails.
    server_->route("GET", "/api/v1/cases",
        jsonReply(R"({"items":[{"id":"2","number":"C-2","client_name":"Listed"}],"total":1})"));
    for (int id = 1; id <= 25; ++id) {
        FakeReply reply = jsonReply(Json { { "id", id }, { "number", "C-" + std::to_string(id) },
            { "client", { { "name", "Client " + std::to_string(id) } } }, { "court", "Muscat" },
            { "branch", "Main" } });
        if (id == 3) {
            reply = jsonReply("{}", 500);
        }
        // Each summary is held, so the number under way at one time can be counted.
        reply.holdUntilReleased = true;
        server_->route("GET", QByteArray("/api/v1/cases/") + QByteArray::number(id), reply);
    }
    // The cases come before the execution files are enriched, as this read is what makes case 2
    // known.
    read("cases");
    read("executionFiles");
    const auto summaries = [this] {
        std::vector<QByteArray> paths;
        for (const FakeRequest &request : server_->requests()) {
            if (request.path.startsWith("/api/v1/cases/")) {
                // "/api/v1/cases/" has 14 characters; what follows is the case's id. The list
                // itself, without the last slash, doesn't match the prefix.
                paths.push_back(request.path.mid(14));
            }
        }
        return paths;
    };
    Task<> enriching = lists().enrichExecution();
    // 19 to fetch: groups of 4, 4, 4, 4 and 3, each only once the one before has ended.
    for (const size_t asked : { 4u, 8u, 12u, 16u, 19u }) {
        ASSERT_TRUE(processUntil([&] { return summaries().size() == asked; }));
        // Gives a request beyond the group the time to show up, so the count after it proves that
        // no more than four were sent. The failed summary of case 3 is in the first group and must
        // not stop the ones that follow.
        settleWidgets();
        EXPECT_EQ(summaries().size(), asked);
        server_->releaseAll();
    }
    runToEnd(std::move(enriching));
    std::vector<QByteArray> expected;
    for (int id = 1; id <= 20; ++id) {
        if (id != 2) {
            expected.push_back(QByteArray::number(id));
        }
    }
    EXPECT_EQ(summaries(), expected);

    const Json rows = desktopProjectExecutions(lists().records(u"executionFiles"_qs), lists().caseCache());
    ASSERT_EQ(rows.size(), 30u);
    const auto row = [&rows](int at) { return QString::fromUtf8(json::compact(rows.at(at))); };
    // Compared as text, so the order of the fields counts too. The client comes from the nested
    // client object of the summary, the state is the register's word for "stayed", and with no
    // last action its texts are empty and its day a dash.
    EXPECT_EQ(row(0),
        uR"({"id":500,"number":"E-0","state":"موقوف","case":"C-1","client":"Client 1","court":"Muscat",)"
        uR"("branch":"Main","lastAction":"","lastActor":"","lastDay":"—"})"_qs);
    EXPECT_EQ(json::text(rows.at(1), "client"), u"Listed"_qs) << "from the cases list";
    // Row 2 is case 3, whose summary failed. Row 20 is case 21, the first one past the limit of
    // twenty. Row 27 is case 3 again, as 27 % 25 + 1 = 3. A case without a summary gives dashes,
    // not a missing row.
    for (int at : { 2, 20, 27 }) {
        SCOPED_TRACE(at);
        for (const char *field : { "case", "client", "court", "branch" }) {
            EXPECT_EQ(json::text(rows.at(at), field), u"—"_qs) << field;
        }
    }
    EXPECT_EQ(json::text(rows.at(25), "case"), u"C-1"_qs) << "the 26th file is case 1's again";
}

// 220 cases pass through a cache that holds 200, so the oldest twenty must go. Case 20 is the last
// one dropped, case 21 the oldest one kept and case 220 the newest.
TEST_F(DesktopListsTest, TheCaseSummariesKeptAreTheNewestTwoHundred)
{
    // Eleven registers of twenty new cases each, every case on the cases list.
    for (int round = 0; round < 11; ++round) {
        Json files = Json::array();
        Json cases = Json::array();
        for (int i = 0; i < 20; ++i) {
            const std::string id = std::to_string(round * 20 + i + 1);
            files.push_back({ { "id", id }, { "case_id", id } });
            cases.push_back({ { "id", id }, { "number", "C-" + id } });
        }
        server_->route("GET", "/api/v1/execution-files", jsonReply(Json { { "items", files } }));
        server_->route("GET", "/api/v1/cases", jsonReply(Json { { "items", cases } }));
        // The cases are read first in each round, so the enrichment finds all its twenty cases on
        // the list and sends no request for them.
        read("cases");
        read("executionFiles");
        runToEnd(lists().enrichExecution());
    }
    const Json &cache = lists().caseCache();
    EXPECT_EQ(cache.size(), 200u);
    EXPECT_FALSE(json::contains(cache, "20"));
    EXPECT_TRUE(json::contains(cache, "21"));
    EXPECT_TRUE(json::contains(cache, "220"));
    EXPECT_TRUE(server_->requests().size() > 0);
    EXPECT_EQ(server_->requestCount("/api/v1/cases/1"), 0) << "listed cases need no summary";
}

// The rows build on each other, as the same lists go through them in turn. An answer that came but
// can't be read as an integer leaves the 3 standing, a failed request clears the count to none,
// and a count of 0 afterwards is a real count and not the same as none.
TEST_F(DesktopListsTest, TheWaitingDevicesCountOrNoneAfterAFailure)
{
    const struct {
        const char *name;
        FakeReply reply;
        std::optional<qint64> count;
    } rows[] = {
        { "a count", jsonReply(R"({"pending_devices":3})"), 3 },
        { "a count not an integer leaves it", jsonReply(R"({"pending_devices":"4"})"), 3 },
        { "a failure", jsonReply("{}", 503), std::nullopt },
        { "a count again", jsonReply(R"({"pending_devices":0})"), 0 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        server_->route("GET", "/api/v1/devices/pending-total", row.reply);
        runToEnd(lists().refreshPendingDeviceCount());
        EXPECT_EQ(lists().pendingDeviceCount(), row.count);
    }
    signIn(officeUser(permissions("devices.read")));
    at(clock_->nowUtc());
    // Counted after signing in as a user who lacks devices.manage, so only the refresh below could
    // add to it.
    const int asked = server_->requestCount("/api/v1/devices/pending-total");
    runToEnd(lists().refreshPendingDeviceCount());
    EXPECT_EQ(server_->requestCount("/api/v1/devices/pending-total"), asked) << "without devices.manage";
}

TEST_F(DesktopListsTest, HydrationReadsTheListsAndTheHeaderAndHomeData)
{
    // The office's name is taken from the first branch of its own. Its zeziv_office_name is blank,
    // so the plain name is used instead; the second branch must not be looked at for it.
    server_->route("GET", "/api/v1/branches/access",
        jsonReply(R"({"own_branches":[{"zeziv_office_name":" ","name":"مكتب الوفاء"},{"name":"ب"}]})"));
    server_->route("GET", "/api/v1/dashboard", jsonReply(R"({"cases":12,"clients":4})"));
    Json recent = Json::array();
    for (int i = 0; i < 14; ++i) {
        // Fourteen items, the second without a title. The news is cut to twelve, and an item
        // without a title keeps its place with an empty text, so item 11 is still "news 11".
        recent.push_back(i == 1 ? Json { { "id", i } } : Json { { "title", "news " + std::to_string(i) } });
    }
    server_->route("GET", "/api/v1/zeziv/collected-library", jsonReply(Json { { "recent", recent } }));
    server_->route("GET", "/api/v1/devices/pending-total", jsonReply(R"({"pending_devices":2})"));
    EXPECT_TRUE(runToEnd(lists().hydrate()));
    for (const char *path :
        { "/cases", "/clients", "/sessions", "/tasks", "/notifications", "/daily-bag/activities",
            "/execution-files", "/branches/access", "/dashboard", "/devices/pending-total" }) {
        // Once each: the seven lists, the two sources of header and home data, and the device
        // count.
        EXPECT_EQ(gets(path).size(), 1u) << path;
    }
    EXPECT_EQ(lastQuery("/zeziv/collected-library"), (Query { { u"offset"_qs, u"0"_qs } }));
    // fill hands what the lists hold to the inputs that the page's state is made of; checking the
    // inputs needs no page.
    DesktopChromeStateInputs inputs;
    lists().fill(inputs);
    EXPECT_EQ(inputs.officeName, u"مكتب الوفاء"_qs);
    EXPECT_EQ(json::compact(inputs.counts), R"({"cases":12,"clients":4})");
    ASSERT_EQ(inputs.news.size(), 12);
    EXPECT_EQ(inputs.news[0], u"news 0"_qs);
    EXPECT_EQ(inputs.news[1], QString());
    EXPECT_EQ(inputs.news[11], u"news 11"_qs);
    EXPECT_EQ(inputs.pendingDeviceCount, 2);

    // A failure of any of them keeps what the first hydration brought.
    for (const char *path : { "/branches/access", "/dashboard", "/zeziv/collected-library" }) {
        server_->route("GET", QByteArray("/api/v1") + path, jsonReply("{}", 500));
    }
    // A hydration whose reads fail is still complete and returns true. The result tells whether it
    // is the latest one and may paint, not whether its requests succeeded.
    EXPECT_TRUE(runToEnd(lists().hydrate()));
    DesktopChromeStateInputs again;
    lists().fill(again);
    EXPECT_EQ(again.officeName, inputs.officeName);
    EXPECT_EQ(again.counts, inputs.counts);
    EXPECT_EQ(again.news, inputs.news);
}

TEST_F(DesktopListsTest, HydrationAsksOnlyForWhatTheUserMaySee)
{
    // Each request has a condition of its own. The branches are asked for in every row, the
    // dashboard only when it is in the navigation, and the device count not for a lawyer, although
    // that user holds devices.manage.
    const struct {
        const char *name;
        const char *role;
        const char *permissions;
        bool dashboard;
        std::vector<const char *> asked;
        std::vector<const char *> notAsked;
    } rows[] = {
        { "an owner with all of it", "OFFICE_OWNER", "cases.read devices.manage zeziv.read", true,
            { "/branches/access", "/dashboard", "/zeziv/collected-library", "/devices/pending-total" }, {} },
        { "no home in the navigation", "OFFICE_OWNER", "cases.read", false, { "/branches/access" },
            { "/dashboard", "/zeziv/collected-library", "/devices/pending-total" } },
        { "a lawyer who may manage devices", "LAWYER", "cases.read devices.manage", true,
            { "/branches/access", "/dashboard" }, { "/devices/pending-total" } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A new server starts with no recorded requests, so counts from one row don't run into the
        // next.
        server_ = std::make_unique<FakeOfficeServer>();
        signIn(officeUser(permissions(row.permissions), row.role));
        at(clock_->nowUtc());
        if (!row.dashboard) {
            navigation_.erase(u"dashboard"_qs);
        }
        EXPECT_TRUE(runToEnd(lists().hydrate()));
        for (const char *path : row.asked) {
            EXPECT_EQ(gets(path).size(), 1u) << path;
        }
        for (const char *path : row.notAsked) {
            EXPECT_TRUE(gets(path).empty()) << path;
        }
        // Puts the key back for the next row; where it was not erased this changes nothing.
        navigation_.insert(u"dashboard"_qs);
    }
}

TEST_F(DesktopListsTest, AHydrationOvertakenByAnotherOrAnotherScopeBringsNothing)
{
    FakeReply held = jsonReply(R"({"cases":1})");
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/dashboard", held);
    Task<bool> first = lists().hydrate();
    // The first hydration is now waiting for the held dashboard answer, so the second one surely
    // overtakes it.
    ASSERT_TRUE(processUntil([&] { return gets("/dashboard").size() == 1; }));
    // The same reads again join the ones under way; only the latest hydration paints.
    Task<bool> second = lists().hydrate();
    server_->release("/api/v1/dashboard");
    // Both hydrations end with the same answer, but just the later one returns true, so the page
    // would be painted once.
    EXPECT_FALSE(runToEnd(std::move(first)));
    EXPECT_TRUE(runToEnd(std::move(second)));
    DesktopChromeStateInputs inputs;
    lists().fill(inputs);
    EXPECT_EQ(json::compact(inputs.counts), R"({"cases":1})");

    held.body = R"({"cases":2})";
    server_->route("GET", "/api/v1/dashboard", held);
    const size_t asked = gets("/dashboard").size();
    Task<bool> changed = lists().hydrate();
    ASSERT_TRUE(processUntil([&] { return gets("/dashboard").size() == asked + 1; }));
    // Changes the session's scope while the answer is held. The answer with 2 belongs to the scope
    // before, so the hydration returns false and the count stays at 1.
    session_->api().onBranchAccessChanged();
    server_->release("/api/v1/dashboard");
    EXPECT_FALSE(runToEnd(std::move(changed)));
    lists().fill(inputs);
    EXPECT_EQ(json::compact(inputs.counts), R"({"cases":1})");
}

// The rows of a small fixture, as the page gets them.
class DesktopRowsTest : public PageTest {
protected:
    // Makes the page's state straight from given records, with no lists and no reads between. The
    // day in Oman is fixed at Monday 6 January 2025, which decides what counts as today's hearing.
    Json paint(std::map<QString, std::vector<Json>> records, Json caseCache = Json::object())
    {
        DesktopChromeStateInputs inputs;
        inputs.session = session_.get();
        inputs.officeToday = QDate(2025, 1, 6);
        inputs.records = std::move(records);
        inputs.caseCache = std::move(caseCache);
        return desktopChromeState(inputs);
    }
};

TEST_F(DesktopRowsTest, EachListsRowsInThePagesFieldOrder)
{
    signIn(officeUser(permissions("cases.read"), "LAWYER"));
    // The records leave out or spoil fields on purpose to show the fallbacks. The first hearing
    // has a blank title and shows its name; the second has neither and gets a title made from its
    // case number.
    const Json state = paint(
        {
            { u"sessions"_qs,
                { json::parse(
                      R"({"id":1,"title":"  ","name":"جلسة الاستئناف","scheduled_at":"2025-01-05T21:30:00Z",
                "lawyer_id":7,"status":"in_progress","case":{"number":"12/2025"},"court":"الابتدائية"})"),
                    json::parse(R"({"id":2,"case_number":"7/2024","scheduled_at":"2025-01-05T19:30:00Z",
                "lawyer_id":"7"})") } },
            { u"cases"_qs,
                { json::parse(R"({"id":"c1","number":"12/2025","client":{"name":"سالم"},"status":"open",
                "progress":40,"next_zeziv_deadline":{"due":"2025-02-01"},"next_hearing_at":"2025-01-09T08:00:00Z"})") } },
            { u"tasks"_qs,
                { json::parse(
                    R"({"id":3,"title":"صياغة","due_at":"2025-01-06T22:00:00+00:00","priority":"high",
                "assignee":{"name":"أمل"},"status":"weird","completed_at":null})") } },
            { u"notifications"_qs,
                { json::parse(
                    R"({"id":4,"type":"case_mention","message":"ذكرك","read_at":"2025-01-01T00:00:00Z"})") } },
            { u"executionFiles"_qs,
                { json::parse(R"({"id":9,"number":"E-1","case_id":5,"status":"stayed",
                "last_action":{"actor_name":"Amal","created_at":"2025-01-02T10:00:00Z"}})"),
                    json::parse(R"({"id":10,"status":"paid","last_action":"x"})") } },
        },
        json::parse(R"({"5":{"number":"5/2025","client_name":"Omar","court":null,"branch":"Sohar"}})"));
    const auto rows
        = [&state](const char *field) { return QString::fromUtf8(json::compact(state.at(field))); };
    // The comparison is on text, so it holds the page's field order as well as the values. 21:30
    // UTC on the 5th is 01:30 on the 6th in Oman, so the first hearing is dated the 6th and is
    // today's. 19:30 UTC is still 23:30 on the 5th. The lawyer's id 7 is a number in one and text
    // in the other.
    EXPECT_EQ(rows("sessions"),
        uR"([{"id":1,"kind":null,"body":"","mention":false,"todayAssigned":true,"name":"جلسة الاستئناف",)"
        uR"("title":"جلسة الاستئناف","no":"—","client":"—","court":"الابتدائية","branch":"—","phone":"—",)"
        uR"("email":"—","state":"قيد التنفيذ","progress":0,"next":"—","time":"2025-01-06","when":"—",)"
        uR"("case":"12/2025","place":"الابتدائية","who":"—","lawyer":"—","done":false,"urgent":false,)"
        uR"("read":false,"file":"—"},)"
        uR"({"id":2,"kind":null,"body":"","mention":false,"todayAssigned":false,"name":"—",)"
        uR"("title":"جلسة القضية 7/2024","no":"—","client":"—","court":"—","branch":"—","phone":"—",)"
        uR"("email":"—","state":"—","progress":0,"next":"—","time":"2025-01-05","when":"—",)"
        uR"("case":"7/2024","place":"—","who":"—","lawyer":"—","done":false,"urgent":false,)"
        uR"("read":false,"file":"—"}])"_qs);
    // A case without a title takes its number for both name and title. Its deadline is passed on
    // as an object under zezivDeadline, a field the hearings above don't have, and the next
    // hearing's time is cut to its day.
    EXPECT_EQ(rows("cases"),
        uR"([{"id":"c1","kind":null,"body":"","mention":false,"todayAssigned":false,"name":"12/2025",)"
        uR"("title":"12/2025","no":"12/2025","client":"سالم","court":"—","branch":"—","phone":"—",)"
        uR"("email":"—","state":"نشطة","progress":40,"zezivDeadline":{"due":"2025-02-01"},)"
        uR"("next":"2025-01-09","time":"—","when":"—","case":"—","place":"—","who":"—","lawyer":"—",)"
        uR"("done":false,"urgent":false,"read":false,"file":"—"}])"_qs);
    const Json &task = state.at("tasks").at(0);
    // 22:00 UTC is 02:00 the next morning in Oman, so the task is due on the 7th.
    EXPECT_EQ(task.at("when"), "2025-01-07");
    EXPECT_EQ(task.at("who"), "أمل");
    // A status with no word of its own is shown as it came. The null completed_at below doesn't
    // make the task done.
    EXPECT_EQ(task.at("state"), "weird");
    EXPECT_EQ(task.at("urgent"), true);
    EXPECT_EQ(task.at("done"), false);
    EXPECT_EQ(task.at("title"), "صياغة") << "only hearings fall back to their case";
    // The records read under "notifications" reach the page under "approvals". A mention is known
    // by its type, and a set read_at makes it read.
    const Json &approval = state.at("approvals").at(0);
    EXPECT_EQ(approval.at("mention"), true);
    EXPECT_EQ(approval.at("body"), "ذكرك");
    EXPECT_EQ(approval.at("read"), true);
    EXPECT_EQ(approval.at("title"), "—");
    // The first file finds its case under the text key "5" although its case_id is a number, and a
    // null court gives a dash. The second has no case, a status the register has no word for,
    // which becomes a dash, and a last action that is text instead of an object, which is ignored.
    EXPECT_EQ(rows("executions"),
        uR"([{"id":9,"number":"E-1","state":"موقوف","case":"5/2025","client":"Omar","court":"—",)"
        uR"("branch":"Sohar","lastAction":"","lastActor":"Amal","lastDay":"2025-01-02"},)"
        uR"({"id":10,"number":"—","state":"—","case":"—","client":"—","court":"—","branch":"—",)"
        uR"("lastAction":"","lastActor":"","lastDay":"—"}])"_qs);
    EXPECT_EQ(rows("daily"), u"[]"_qs);
    EXPECT_EQ(rows("clients"), u"[]"_qs);
    // The names are collected in the state's own order, so a field added to the state must be
    // added here at the same place.
    std::vector<std::string> fields;
    for (const auto &item : state.items()) {
        fields.push_back(item.key());
    }
    EXPECT_EQ(fields,
        (std::vector<std::string> { "platformOwner", "ownerSearch", "arabic", "navigation", "permissions",
            "canDistributeSessions", "canDistributeTasks", "canViewLinkedBranches", "weeks",
            "fullOfficeReview", "urgentDeadlines", "name", "canEditOfficeHeader", "role", "subscription",
            "pendingDeviceCount", "quickRoutes", "counts", "news", "totals", "pages", "executions",
            "executionQuery", "executionSort", "executionCanAct", "daily", "cases", "clients", "sessions",
            "tasks", "approvals", "palettes", "texts", "pageKeys" }));
}

// The hearing must belong to the signed-in user, who is lawyer 7 here, and fall on 6 January in
// Oman. The user's id may come as a number or as text. A time with an offset is converted:
// 23:00+04:00 is still the 6th. A bare date is taken as that day.
TEST_F(DesktopRowsTest, TodaysAssignmentIsTheUsersOwnHearingOnTheOmanDay)
{
    const struct {
        const char *name;
        const char *record;
        bool assigned;
    } rows[] = {
        // 01:30 on 6 January in Oman, though still the 5th in UTC.
        { "21:30 UTC the evening before", R"({"lawyer_id":7,"scheduled_at":"2025-01-05T21:30:00Z"})", true },
        { "19:30 UTC the evening before", R"({"lawyer_id":7,"scheduled_at":"2025-01-05T19:30:00Z"})", false },
        { "with Oman's own offset", R"({"lawyer_id":"7","scheduled_at":"2025-01-06T23:00:00+04:00"})", true },
        { "a bare day", R"({"lawyer_id":7,"scheduled_at":"2025-01-06"})", true },
        { "another lawyer's", R"({"lawyer_id":8,"scheduled_at":"2025-01-06T08:00:00Z"})", false },
        { "nobody's", R"({"scheduled_at":"2025-01-06T08:00:00Z"})", false },
        { "no time", R"({"lawyer_id":7})", false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const Json state = paint({ { u"sessions"_qs, { json::parse(QByteArray(row.record)) } } });
        EXPECT_EQ(state.at("sessions").at(0).at("todayAssigned"), row.assigned);
    }
}

// Lists and the execution register have separate words for the same status: "closed" and
// "in_progress" differ between them. An unknown status also ends differently, shown unchanged in a
// list and as a dash in the register.
TEST_F(DesktopRowsTest, TheStatusWordsOfListsAndExecutionFiles)
{
    const struct {
        const char *status;
        const char *list;
        const char *execution;
    } rows[] = {
        { "open", "نشطة", "—" },
        { "active", "نشطة", "—" },
        { "pending", "مفتوحة", "—" },
        { "scheduled", "مجدولة", "—" },
        { "completed", "منجزة", "—" },
        { "done", "منجزة", "—" },
        { "closed", "مغلقة", "منتهٍ" },
        { "archived", "مؤرشفة", "—" },
        { "cancelled", "ملغاة", "—" },
        { "in_progress", "قيد التنفيذ", "جارٍ التنفيذ" },
        { "registered", "registered", "مسجل" },
        { "stayed", "stayed", "موقوف" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.status);
        const Json record = { { "status", row.status } };
        // The same record goes into a list and into the register, so one paint shows both words.
        const Json state = paint({ { u"clients"_qs, { record } }, { u"executionFiles"_qs, { record } } });
        EXPECT_EQ(state.at("clients").at(0).at("state"), row.list);
        EXPECT_EQ(state.at("executions").at(0).at("state"), row.execution);
    }
}

// The lists as the chrome drives them from its page's messages.
class DesktopChromeLists : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        probe({ "ModulePage", "PracticeWorkspace" });
    }
    FakeChromeView &view() const { return *chromes_.last(); }
    FakeChromeRecord &record() const { return chromes_.lastRecord(); }
    void post(const char *message)
    {
        view().post(QString::fromUtf8(message));
        settle();
    }
    // The states painted so far, in order.
    std::vector<Json> states() const
    {
        // The scripts sent to the view are the only trace of a paint. "raradeReceive(" has 14
        // characters and two more close the call, so cutting 14 in front and 16 in all leaves the
        // JSON between them.
        std::vector<Json> out;
        for (const QString &script : record().scriptsStarting(u"raradeReceive("_qs)) {
            out.push_back(json::parse(script.mid(14, script.size() - 16).toUtf8()));
        }
        return out;
    }
    size_t listReads() const
    {
        size_t reads = 0;
        for (const FakeRequest &request : server_->requests()) {
            for (const DesktopList &list : desktopLists()) {
                // The path must match exactly, so a single case such as /api/v1/cases/5 is not
                // counted as a read of the cases list.
                reads += request.path == QByteArray("/api/v1") + list.path ? 1 : 0;
            }
        }
        return reads;
    }
};

TEST_F(DesktopChromeLists, HydrationPaintsOnceAfterAllItsReads)
{
    signIn(officeUser(
        permissions("cases.read clients.read sessions.read tasks.read documents.read zeziv.read")));
    server_->route(
        "GET", "/api/v1/cases", jsonReply(R"({"items":[{"id":1,"title":"Salim v. Bank"}],"total":1})"));
    FakeReply news = jsonReply(R"({"recent":[{"title":"A new law"}]})");
    // Holding back one answer keeps the hydration open, while the seven lists are already
    // answered.
    news.holdUntilReleased = true;
    server_->route("GET", "/api/v1/zeziv/collected-library", news);
    // The test sends "ready" itself, at a moment of its own choosing.
    autoShowChrome_ = false;
    openShell();
    post(R"({"action":"ready"})");
    ASSERT_TRUE(processUntil([&] { return listReads() == 7; }));
    ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/zeziv/collected-library").size() == 1; }));
    // Lets a paint that came too early arrive, as otherwise the count of one state would prove
    // nothing.
    settle();
    // The state of "ready" itself; the hydration's waits for the news.
    ASSERT_EQ(states().size(), 1u);
    EXPECT_EQ(states().back().at("cases"), Json::array());
    server_->release("/api/v1/zeziv/collected-library");
    ASSERT_TRUE(processUntil([&] { return states().size() == 2; }));
    // Again waits for a possible extra paint: seven lists and the header data must not bring one
    // each.
    settle();
    EXPECT_EQ(states().size(), 2u);
    const Json state = states().back();
    EXPECT_EQ(state.at("cases").at(0).at("title"), "Salim v. Bank");
    EXPECT_EQ(state.at("news"), Json::array({ "A new law" }));
    EXPECT_EQ(state.at("totals").at("cases"), 1);
}

// The lists are read beside the page's load: answers in before the page is ready wait for its
// pictures and font, then reach it in one paint, without being read again.
TEST_F(DesktopChromeLists, ListsAnsweredBeforeThePageIsReadyReachItAfterItsFont)
{
    signIn(officeUser(permissions("cases.read")));
    server_->route(
        "GET", "/api/v1/cases", jsonReply(R"({"items":[{"id":1,"title":"Salim v. Bank"}],"total":1})"));
    autoShowChrome_ = false;
    openShell();
    const DesktopLists &lists = shell_->desktop()->controller().lists();
    ASSERT_TRUE(processUntil([&] { return lists.records(u"cases"_qs).size() == 1; }));
    settle();
    // The list already holds its record, yet nothing may be sent to a page that has not said it is
    // ready.
    EXPECT_TRUE(states().empty());
    const size_t reads = listReads();
    EXPECT_GT(reads, 0u);

    post(R"({"action":"ready"})");
    ASSERT_TRUE(processUntil([&] { return states().size() == 2; }));
    settle();
    EXPECT_EQ(states().size(), 2u);
    // The state for "ready" still has an empty list; the records come with the second one. The
    // unchanged number of reads shows that they are those fetched before.
    EXPECT_EQ(states().front().at("cases"), Json::array());
    EXPECT_EQ(states().back().at("cases").at(0).at("title"), "Salim v. Bank");
    EXPECT_EQ(states().back().at("totals").at("cases"), 1);
    EXPECT_EQ(listReads(), reads);
    const QStringList &scripts = record().scripts;
    // Both searches run from the end, so they find the last font and the last state. The smaller
    // distance from the end is the later script, so the state must have the smaller one.
    const auto lastFont = std::find_if(scripts.rbegin(), scripts.rend(),
        [](const QString &script) { return script.startsWith(u"raradeAsset(\"font\""_qs); });
    const auto lastState = std::find_if(scripts.rbegin(), scripts.rend(),
        [](const QString &script) { return script.startsWith(u"raradeReceive("_qs); });
    ASSERT_NE(lastFont, scripts.rend());
    EXPECT_LT(lastState - scripts.rbegin(), lastFont - scripts.rbegin());
}

// The user holds cases.read, clients.read and zeziv.read, so missing permissions can't be why
// nothing is read. The page still gets its state, with empty lists.
TEST_F(DesktopChromeLists, ThePlatformOwnerReadsNothing)
{
    signIn(officeUser(permissions("platform.manage cases.read clients.read zeziv.read"), "PLATFORM_OWNER"));
    openShell();
    post(R"({"action":"ready"})");
    settle();
    EXPECT_EQ(listReads(), 0u);
    for (const char *path :
        { "/api/v1/branches/access", "/api/v1/dashboard", "/api/v1/zeziv/collected-library" }) {
        EXPECT_TRUE(requestsTo(path).empty()) << path;
    }
    ASSERT_FALSE(states().empty());
    EXPECT_EQ(states().back().at("cases"), Json::array());
}

TEST_F(DesktopChromeLists, PageWeekAndSearchMessagesPaintWhatTheyRead)
{
    signIn(officeUser(permissions("cases.read sessions.read")));
    server_->route("GET", "/api/v1/cases", [](const FakeRequest &request) {
        // Answers like a server with 25 cases: records 1 to 20 on page 1 and 21 to 25 on page 2.
        const int page = items(request.query).front().second.toInt();
        return jsonReply(listAnswer(page == 1 ? 20 : 5, 25, page == 1 ? 1 : 21));
    });
    server_->route("GET", "/api/v1/execution-files", jsonReply(R"({"items":[],"total":0})"));
    openShell();
    // The state for "ready" and the one after hydration must both be over, or a late one would be
    // taken for the answer to a message below.
    ASSERT_TRUE(processUntil([&] { return states().size() >= 2; }));
    // states() reads the recorded scripts, so clearing them leaves just what the next message
    // paints.
    record().scripts.clear();
    post(R"({"action":"page","key":"cases","page":2})");
    ASSERT_TRUE(processUntil([&] { return !states().empty(); }));
    EXPECT_EQ(states().back().at("pages").at("cases"), 2);
    ASSERT_EQ(states().back().at("cases").size(), 5u);
    EXPECT_EQ(states().back().at("cases").at(0).at("title"), "record 21");

    // Messages the lists refuse must not cause a paint either: page 3 of 25 records, a step of
    // three weeks and a query that is a number.
    const struct {
        const char *message;
        bool paints;
    } rows[] = {
        { R"({"action":"page","key":"cases","page":3})", false },
        { R"({"action":"week","key":"sessions","step":1})", true },
        { R"({"action":"week","key":"sessions","step":3})", false },
        { R"({"action":"executionSearch","query":"12","sort":"oldest"})", true },
        { R"({"action":"executionSearch","query":12,"sort":"oldest"})", false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.message);
        record().scripts.clear();
        post(row.message);
        if (row.paints) {
            ASSERT_TRUE(processUntil([&] { return !states().empty(); }));
        } else {
            settle();
            EXPECT_TRUE(states().empty());
        }
    }
}

// The count goes from 4 to 6 and then to none after a failure, and neither refresh sends a state
// of its own. A caller that wants the page to show the new count must paint it.
TEST_F(DesktopChromeLists, TheWaitingDevicesCountDoesNotRepaintByItself)
{
    signIn(officeUser(permissions("cases.read devices.manage")));
    server_->route("GET", "/api/v1/devices/pending-total", jsonReply(R"({"pending_devices":4})"));
    openShell();
    ASSERT_TRUE(processUntil([&] { return states().size() >= 2; }));
    EXPECT_EQ(states().back().at("pendingDeviceCount"), 4);
    DesktopChromeController &controller = shell_->desktop()->controller();
    for (const FakeReply &reply : { jsonReply(R"({"pending_devices":6})"), jsonReply("{}", 500) }) {
        record().scripts.clear();
        server_->route("GET", "/api/v1/devices/pending-total", reply);
        runToEnd(controller.lists().refreshPendingDeviceCount());
        settle();
        EXPECT_TRUE(states().empty());
    }
    // The lists did take the change in, though the page was told nothing: the failed refresh was
    // the last.
    EXPECT_EQ(controller.lists().pendingDeviceCount(), std::nullopt);
}

TEST_F(DesktopChromeLists, OpeningTheExecutionRegisterCompletesItsRowsWithTheirCases)
{
    signIn(officeUser(permissions("cases.read")));
    server_->route("GET", "/api/v1/execution-files", [](const FakeRequest &request) {
        // The search brings a file of another case, so its row can be completed only by a new
        // summary, not by the one already fetched for case 5.
        const bool searched = request.query.contains("q=12");
        return jsonReply(
            Json { { "items", Json::array({ { { "id", 1 }, { "case_id", searched ? 6 : 5 } } }) } });
    });
    for (const int id : { 5, 6 }) {
        server_->route("GET", QByteArray("/api/v1/cases/") + QByteArray::number(id),
            jsonReply(Json { { "id", id }, { "number", "C-" + std::to_string(id) } }));
    }
    openShell();
    ASSERT_TRUE(processUntil([&] { return states().size() >= 2; }));
    EXPECT_EQ(requestsTo("/api/v1/cases/5").size(), 0u) << "not before the register is opened";
    const auto caseShown = [this] {
        // Empty until the first state arrives, so it can be polled right after the scripts were
        // cleared.
        return states().empty()
            ? QString()
            : json::text(states().back().at("executions").at(0), "case").value_or(QString());
    };
    record().scripts.clear();
    post(R"({"action":"navigate","key":"executionFiles"})");
    // Waits for the completed row rather than for the first paint, as opening the register may
    // paint before the summary is in.
    ASSERT_TRUE(processUntil([&] { return caseShown() == u"C-5"_qs; }));
    // With the register shown, a search completes its new rows before they are painted.
    ASSERT_EQ(shell_->desktop()->controller().config().selected, u"executionFiles"_qs);
    record().scripts.clear();
    post(R"({"action":"executionSearch","query":"12","sort":"newest"})");
    ASSERT_TRUE(processUntil([&] { return !states().empty(); }));
    EXPECT_EQ(caseShown(), u"C-6"_qs);
    // One paint, with the case already in it. Had the search painted its bare rows first, there
    // would be two.
    EXPECT_EQ(states().size(), 1u);
}

} // namespace
} // namespace rarade::test
