// The daily bag as a lawyer meets it: its reads, its lists and counts, its timers and its ways out.
#include "app/cases/daily_task_documents.h"
#include "app/ui/page/record_list_model.h"
#include "tests/cases/daily_bag_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace rarade::test {
namespace {

using namespace std::chrono_literals;

// Drives the whole bag page against a fake server, a hand-moved clock and a recording navigator,
// and checks both the requests sent and the widgets shown. Most tests set the routes and the user
// first, open the page, and wait for its load before reading it. A later change to a route reaches
// the page only with another load, from the refresh button, the minute timer, a resume or the
// return from another page. Several tests therefore count requests from a mark taken just before
// the step they check.
TEST_F(BagTest, AnOwnerOrLawyerReadsTheSharedFolderFirstAndASecretaryNot)
{
    // A 404 means there are no shared folders and the load goes on; a 500 fails it. The
    // secretary's 500 does no harm because that read is not sent.
    const struct {
        const char *role;
        int sharedStatus;
        bool readsShared;
        bool fails;
    } cases[] = {
        { "OFFICE_OWNER", 200, true, false },
        { "LAWYER", 404, true, false },
        { "LAWYER", 500, true, true },
        { "SECRETARY", 500, false, false },
    };
    for (const auto &c : cases) {
        signIn(officeUser(Json::array({ "tasks.read", "sessions.read" }), c.role));
        const Json shared { { "items",
            Json::array({ { { "entry_id", "e1" }, { "id", "s1" }, { "title", "Shared one" } } }) } };
        server_->route("GET", "/api/v1/shared-case-folders/daily-bag",
            c.sharedStatus == 200 ? jsonReply(shared) : jsonReply(R"({"error":"x"})", c.sharedStatus));
        // The server's log keeps growing across the rows, so this row's requests start at this
        // index.
        const size_t before = server_->requests().size();
        DailyBagPage &page = openBag();
        const std::vector<FakeRequest> all = server_->requests();
        QStringList order;
        for (size_t i = before; i < all.size(); ++i) {
            // The read of the signed-in user is not one of the bag's and would upset the check of
            // which comes first.
            if (all[i].path != "/api/v1/auth/me") {
                order << QString::fromUtf8(all[i].path);
            }
        }
        const std::string what = std::string(c.role) + " " + std::to_string(c.sharedStatus);
        if (c.readsShared) {
            ASSERT_FALSE(order.isEmpty()) << what;
            EXPECT_EQ(order.front(), u"/api/v1/shared-case-folders/daily-bag") << what;
        } else {
            EXPECT_FALSE(order.contains(u"/api/v1/shared-case-folders/daily-bag")) << what;
        }
        EXPECT_EQ(!page.controller().error().isEmpty(), c.fails) << what;
        // A failed shared read ends the load before the activities are asked for, hence a count of
        // 0 in that row.
        EXPECT_EQ(order.count(u"/api/v1/daily-bag/activities"), c.fails ? 0 : 1) << what;
        EXPECT_EQ(titles(page).contains(u"Shared one"), c.sharedStatus == 200) << what;
        closePage();
    }
}

// The bag sorts and counts all it holds on each load: of a shared folders answer fuller than a list
// read whole may be, it keeps that many, the first ones, in their order.
TEST_F(BagTest, TheSharedFoldersKeepNoMoreThanAListReadWhole)
{
    const std::size_t whole = std::size_t(daily_bag::readPageSize) * daily_bag::readPageLimit;
    // The sizes sit around the limit: well below, exactly at it, one over and far over.
    for (const std::size_t sent : { std::size_t(3), whole, whole + 1, whole + 2000 }) {
        signIn(officeUser(Json::array({ "tasks.read", "sessions.read" }), "LAWYER"));
        Json items = Json::array();
        for (std::size_t i = 0; i < sent; ++i) {
            items.push_back(Json { { "entry_id", "e" + std::to_string(i) }, { "id", "s" + std::to_string(i) },
                { "title", "Shared " + std::to_string(i) } });
        }
        server_->route("GET", "/api/v1/shared-case-folders/daily-bag",
            jsonReply(Json { { "items", std::move(items) }, { "total", sent } }));
        DailyBagPage &page = openBag();
        std::vector<QString> shared;
        // Goes through what the controller holds and not the strips on screen, which stop at
        // thirty a page.
        for (int index = 0; index < page.controller().itemCount(); ++index) {
            const Json &item = page.controller().item(index);
            if (json::text(item, "kind") == u"shared_case") {
                shared.push_back(json::text(item, "entry_id").value_or(QString()));
            }
        }
        ASSERT_EQ(shared.size(), std::min(sent, whole)) << sent;
        EXPECT_EQ(shared.front(), u"e0") << sent;
        // Entries are numbered from 0, so the last one kept is one less than the count; with one
        // too many sent, the entry dropped is the last.
        EXPECT_EQ(shared.back(), QStringLiteral("e%1").arg(shared.size() - 1)) << sent;
        closePage();
    }
}

TEST_F(BagTest, TheThreeReadsGoTogetherWithPagesOfAHundredAndOnlyWithTheirPermissions)
{
    // Holding back the activities answer shows that the other two reads don't wait for it: both
    // requests arrive while the load is still open.
    FakeReply held = jsonReply(R"({"items":[],"total":0,"day":"2026-01-01"})");
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/daily-bag/activities", held);
    DailyBagPage &page = open<DailyBagPage>(options());
    ASSERT_TRUE(processUntil([&] { return reads("/tasks").size() == 1 && reads("/sessions").size() == 1; }));
    EXPECT_TRUE(page.controller().loading());
    for (const char *path : { "/tasks", "/sessions" }) {
        EXPECT_EQ(reads(path).front().query, QByteArray("page=1&page_size=100")) << path;
    }
    server_->releaseAll();
    ASSERT_TRUE(loaded(page));
    closePage();

    // With no permissions the two counts stay at the 1 left by the first page, while the
    // activities are still read and shown.
    signIn(officeUser(Json::array(), "LAWYER"));
    activities(Json::array({ task("a1", "Bag task", today) }));
    DailyBagPage &bare = openBag();
    EXPECT_EQ(reads("/tasks").size(), 1U);
    EXPECT_EQ(reads("/sessions").size(), 1U);
    EXPECT_EQ(titles(bare), lines({ "Bag task" }));
}

TEST_F(BagTest, PagedReadsEndOnAnEmptyPageOrTheirTotalAndFailWithoutOne)
{
    // Each row says how many requests a paged read may send and whether it then fails the load.
    // The total tells the reader when to stop; an empty page stops it as well.
    const struct {
        const char *name;
        std::function<Json(int page)> answer;
        size_t requests;
        bool fails;
    } cases[] = {
        { "an empty page before the total",
            [](int page) {
                // One record of a promised five, then nothing: the second request ends the read
                // and the short list is accepted.
                return page == 1 ? Json { { "items", Json::array({ { { "id", "x" } } }) }, { "total", 5 } }
                                 : Json { { "items", Json::array() }, { "total", 5 } };
            },
            2, false },
        { "a total of 0",
            [](int) {
                // The total is believed over the records: at 0 there is no second request, though
                // a record came.
                return Json { { "items", Json::array({ { { "id", "x" } } }) }, { "total", 0 } };
            },
            1, false },
        { "records without a total",
            [](int) {
                // Without a total the reader cannot know whether more follows, so it fails after
                // the first answer and does not pass off a part as the whole.
                return Json { { "items", Json::array({ { { "id", "x" } } }) } };
            },
            1, true },
        { "a server repeating a full page",
            [](int) {
                Json items = Json::array();
                // Full pages and a total of a million would keep the reader going for 10,000
                // requests. It gives up after 100, and that counts as a failure and not as a
                // shortened list.
                for (int i = 0; i < 100; ++i) {
                    items.push_back(Json { { "id", std::to_string(i) } });
                }
                return Json { { "items", items }, { "total", 1'000'000 } };
            },
            100, true },
    };
    // The one strip comes from the activities. The tasks served below are bare ids that don't
    // show, so the list on screen is the same whether a row fails or succeeds.
    activities(Json::array({ task("a1", "Kept", today) }));
    DailyBagPage &page = openBag();
    ASSERT_EQ(titles(page), lines({ "Kept" }));
    ASSERT_TRUE(page.printButton()->isEnabled());
    for (const auto &c : cases) {
        const size_t before = reads("/tasks").size();
        // The handler owns a copy, since the server belongs to the fixture and outlives this
        // test's table.
        const auto answer = c.answer;
        server_->route("GET", "/api/v1/tasks", [answer](const FakeRequest &request) {
            return jsonReply(answer(queryOf(request, "page").toInt()));
        });
        page.refreshButton()->click();
        ASSERT_TRUE(loaded(page)) << c.name;
        EXPECT_EQ(reads("/tasks").size() - before, c.requests) << c.name;
        EXPECT_EQ(page.controller().error(),
            c.fails ? QStringLiteral("Could not refresh bag; check connection and permissions") : QString())
            << c.name;
        // The last successful load stays on screen; printing waits for a load that succeeds.
        EXPECT_EQ(titles(page), lines({ "Kept" })) << c.name;
        EXPECT_EQ(page.printButton()->isEnabled(), !c.fails) << c.name;
        EXPECT_EQ(page.errorLabel()->isVisibleTo(&page), c.fails) << c.name;
    }
}

TEST_F(BagTest, HearingsJoinTheBagByLawyerOrCaseWithTheirStatus)
{
    // The activity a1 also comes as a task record, whose title replaces this one. The case has no
    // hearing of its own here, but its id lets h1 in below, which names no lawyer.
    activities(Json::array(
        { Json { { "kind", "case" }, { "id", "bag-case" }, { "number", "2026/9" }, { "title", "Bag case" } },
            task("a1", "Activity title", today, { { "kind", "task" } }) }));
    serve("/tasks", Json::array({ task("a1", "Task record", today) }));
    serve("/sessions",
        Json::array({
            hearing("h1", "2026/9", "2026-01-01T05:00:00Z",
                { { "lawyer_id", nullptr }, { "case_id", "bag-case" }, { "needs_decision", true } }),
            hearing("h2", "2026/8", "2026-01-01T05:00:00Z", { { "lawyer_id", "8" } }),
            hearing("h3", "2026/7", "2026-01-01T05:00:00Z", { { "status", "cancelled" } }),
            hearing("h4", "2026/6", "2026-01-02T05:00:00Z", { { "status", "completed" } }),
        }));
    DailyBagPage &page = openBag();
    // h2 belongs to another lawyer and h3 is cancelled, so neither shows. h1 and the task share
    // today and go by title, h4 follows with 2 January, and the case comes last.
    EXPECT_EQ(
        titles(page), lines({ "Case hearing 2026/9", "Task record", "Case hearing 2026/6", "Bag case" }));
    EXPECT_EQ(statuses(page), lines({ "Today", "Today", "Completed", "Active cases" }));

    // The next office day: the same hearing still awaits its decision, now in red.
    activities(Json::array({ Json { { "kind", "case" }, { "id", "bag-case" }, { "number", "2026/9" },
                   { "title", "Bag case" } } }),
        "2026-01-02");
    page.refreshButton()->click();
    ASSERT_TRUE(loaded(page));
    const auto *strip = page.body()->findChild<WorkStatusStrip *>(QStringLiteral("bag-item-session-h1"));
    ASSERT_TRUE(strip);
    const QLabel *status = strip->findChild<QLabel *>(QStringLiteral("status"));
    EXPECT_EQ(status->text(), QStringLiteral("Awaiting decision"));
    // The same red that the items test expects for the "decision" status.
    EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(0xB5, 0x1C, 0x36));
}

// Each strip's line under its title joins the case number, the item's day and its court; the row
// of the page's model carries it with the status's text and the case a hearing opens.
TEST_F(BagTest, ARowsLineJoinsNumberDayAndCourt)
{
    const struct {
        const char *name;
        Json item;
        const char *detail;
        const char *caseId;
    } cases[] = {
        { "number, day and court",
            task("t1", "All three", today, { { "number", "2026/1" }, { "court", "Muscat" } }),
            "Case 2026/1 · 2026-01-01 · Muscat", "" },
        { "a null court is left out", task("t2", "Null court", today, { { "court", nullptr } }), "2026-01-01",
            "" },
        { "a number written as JSON writes it", task("t3", "Numeric", nullptr, { { "number", 118 } }),
            "Case 118", "" },
        { "nothing to join", task("t4", "Bare", nullptr), "", "" },
        { "a hearing's day from its time, and its case",
            hearing("h1", "2026/5", "2026-01-02T05:00:00Z",
                { { "kind", "session" }, { "title", "Hearing" }, { "court", "Sohar" } }),
            "2026-01-02 · Sohar", "c-h1" },
    };
    Json items = Json::array();
    for (const auto &c : cases) {
        // The rows go in as one load, so the bag sorts them together and the model's order need
        // not be the table's.
        items.push_back(c.item);
    }
    activities(items);
    DailyBagPage &page = openBag();
    const RecordListModel &rows = page.controller().rows();
    ASSERT_EQ(rows.rowCount(), int(std::size(cases)));
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString id = rows.value(row, "id").toString();
        // Finds the expectation by id because of that sorting; the id is read as text on both
        // sides.
        const auto c = std::find_if(std::begin(cases), std::end(cases),
            [&](const auto &c) { return json::fieldText(c.item, "id") == id; });
        ASSERT_NE(c, std::end(cases)) << id.toStdString();
        EXPECT_EQ(rows.value(row, "detail").toString(), QString::fromUtf8(c->detail)) << c->name;
        EXPECT_EQ(rows.value(row, "caseId").toString(), QLatin1String(c->caseId)) << c->name;
        // A strip's object name is made of the item's kind and id, which ties the model's row to
        // its widget.
        const auto *strip = page.body()->findChild<WorkStatusStrip *>(
            QStringLiteral("bag-item-") + rows.value(row, "kind").toString() + u'-' + id);
        ASSERT_TRUE(strip) << c->name;
        const auto *subtitle = strip->findChild<QLabel *>(QStringLiteral("subtitle"));
        // A strip with nothing to join may have no subtitle label, and that counts as an empty
        // line.
        EXPECT_EQ(subtitle ? subtitle->text() : QString(), QString::fromUtf8(c->detail)) << c->name;
        EXPECT_EQ(strip->findChild<QLabel *>(QStringLiteral("status"))->text(),
            rows.value(row, "statusLabel").toString())
            << c->name;
    }
}

TEST_F(BagTest, BeforeTheFirstLoadTheFiguresReadADash)
{
    // The answer is held so the page can be looked at while its first load is still open.
    FakeReply held = jsonReply(R"({"items":[],"total":0,"day":"2026-01-01"})");
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/daily-bag/activities", held);
    DailyBagPage &page = open<DailyBagPage>(options());
    ASSERT_TRUE(processUntil([&] { return reads("/daily-bag/activities").size() == 1; }));
    for (const char *key : { "hearings", "cases", "late", "undated" }) {
        // A dash says the figure is not known yet; after the load an empty bag reads 0, as "late"
        // does below.
        EXPECT_EQ(tile(page, key), QStringLiteral("—")) << key;
    }
    EXPECT_EQ(labelText(*page.body(), "next-hearing"), QStringLiteral("—"));
    // No day has arrived, so the line begins directly with the separator that later follows the
    // day.
    EXPECT_TRUE(page.headerLine()->text().startsWith(QStringLiteral("   ·   ")));
    server_->releaseAll();
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(page.headerLine()->text(), QStringLiteral("2026-01-01   ·   Refreshes every minute"));
    EXPECT_EQ(tile(page, "late"), QStringLiteral("0"));
    EXPECT_EQ(labelText(*page.body(), "next-hearing"), QStringLiteral("No upcoming hearing"));
}

TEST_F(BagTest, AnUndatedItemStaysInTheCurrentWeek)
{
    // The week shown ends on Saturday 2026-01-03, so the task for Monday the 5th waits for the
    // next one.
    activities(Json::array({ task("a1", "No date", nullptr), task("a2", "Monday", "2026-01-05") }));
    DailyBagPage &page = openBag();
    EXPECT_EQ(titles(page), lines({ "No date" }));
    EXPECT_EQ(tile(page, "undated"), QStringLiteral("1"));
    EXPECT_EQ(chipText(page, "undated"), QStringLiteral("Undated · 1"));
    EXPECT_EQ(page.weekRange()->text(), QStringLiteral("2025-12-28 — 2026-01-03"));
    page.nextWeekButton()->click();
    EXPECT_EQ(titles(page), lines({ "Monday" }));
    // The undated task belongs to the current week alone: in the next one it is gone from the
    // list, the tile and both chips, leaving "All" at 1.
    EXPECT_EQ(tile(page, "undated"), QStringLiteral("0"));
    EXPECT_EQ(chipText(page, "undated"), QStringLiteral("Undated · 0"));
    EXPECT_EQ(chipText(page, "all"), QStringLiteral("All · 1"));
    page.nextWeekButton()->click();
    EXPECT_TRUE(page.body()->findChild<QWidget *>(QStringLiteral("no-matching-work")));
}

TEST_F(BagTest, ThirtyItemsAPageAndAShortenedListShowsItsLastPage)
{
    const auto tasks = [](int count) {
        Json items = Json::array();
        for (int i = 0; i < count; ++i) {
            items.push_back(task("t" + std::to_string(100 + i), "Task", today));
        }
        return items;
    };
    activities(tasks(30));
    DailyBagPage &page = openBag();
    EXPECT_EQ(titles(page).size(), 30);
    // Exactly thirty items fill one page, and a single page has no pager.
    EXPECT_FALSE(pager(page));

    activities(tasks(65));
    page.refreshButton()->click();
    ASSERT_TRUE(loaded(page));
    ASSERT_TRUE(pager(page));
    // 65 items make pages of 30, 30 and 5, so two steps reach the end and the next button goes
    // dead.
    pager(page)->nextButton()->click();
    pager(page)->nextButton()->click();
    EXPECT_EQ(pager(page)->text(), QStringLiteral("3 / 3"));
    EXPECT_EQ(titles(page).size(), 5);
    EXPECT_FALSE(pager(page)->nextButton()->isEnabled());

    // The page stays open on its third page while the list shrinks to 31, which has two. The load
    // moves it to the last page there is, with one item.
    activities(tasks(31));
    page.refreshButton()->click();
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(pager(page)->text(), QStringLiteral("2 / 2"));
    EXPECT_EQ(titles(page).size(), 1);
    pager(page)->previousButton()->click();
    EXPECT_EQ(titles(page).size(), 30);
}

TEST_F(BagTest, AlertsCountEveryWeekTilesTheWeekAndChipsTheSearchToo)
{
    // Two of the late tasks fall in the week from 28 December, and the one of 1 December lies
    // before it. So the alert, which looks at every week, says 3 and the tile says 2.
    activities(Json::array({
        task("a1", "Late here", "2025-12-30"),
        task("a2", "Late before", "2025-12-01"),
        task("a3", "Other late", "2025-12-29"),
        hearing("h1", "2026/1", "2026-01-03T05:00:00Z",
            { { "kind", "session" }, { "title", "Saturday hearing" } }),
    }));
    DailyBagPage &page = openBag();
    EXPECT_EQ(page.body()->findChild<QPushButton *>(QStringLiteral("alert-late"))->text(),
        QStringLiteral("Overdue · 3"));
    EXPECT_EQ(tile(page, "late"), QStringLiteral("2"));
    // Only "Late here" contains the word. The chips follow the search and drop to 1; the tile and
    // the alert don't move.
    page.searchField()->setText(QStringLiteral("here"));
    EXPECT_EQ(tile(page, "late"), QStringLiteral("2"));
    EXPECT_EQ(chipText(page, "pending"), QStringLiteral("Pending · 1"));
    EXPECT_EQ(page.body()->findChild<QPushButton *>(QStringLiteral("alert-late"))->text(),
        QStringLiteral("Overdue · 3"));
    // Left in place, the search would also hide the Saturday hearing expected below.
    page.searchField()->clear();

    QTest::mouseClick(page.findChild<QWidget *>(QStringLiteral("tile-hearings")), Qt::LeftButton);
    EXPECT_EQ(page.controller().filter(), QStringLiteral("hearings"));
    for (const QString &key : daily_bag::chipKeys()) {
        // The tile sets a filter that has no chip, so none may look chosen.
        EXPECT_FALSE(chip(page, key.toLatin1().constData())->isChecked()) << key.toStdString();
    }
    EXPECT_EQ(labelText(*page.body(), "work-heading"), QStringLiteral("Upcoming hearings"));
    EXPECT_EQ(titles(page), lines({ "Saturday hearing" }));
}

TEST_F(BagTest, ALoadEveryMinuteEvenWhileOneRunsAndTheNewestWins)
{
    activities(Json::array({ task("a1", "First", today) }));
    DailyBagPage &page = openBag();
    // Tells the two timed loads apart; the page's first load used the earlier route and is not
    // counted.
    int calls = 0;
    server_->route("GET", "/api/v1/daily-bag/activities", [&calls](const FakeRequest &) {
        FakeReply reply
            = jsonReply(++calls == 1 ? Json { { "items", Json::array({ task("o", "Old answer", today) }) },
                            { "total", 1 }, { "day", today } }
                                     : Json { { "items", Json::array({ task("n", "New answer", today) }) },
                                         { "total", 1 }, { "day", today } });
        // The first answer arrives last.
        reply.delayBeforeHeaders = calls == 1 ? 600ms : 0ms;
        return reply;
    });
    // A minute of test time sets off the next load. Waiting for its request before moving on makes
    // sure it is the one that gets the slow, old answer.
    time_.advance(60s);
    ASSERT_TRUE(processUntil([&] { return reads("/daily-bag/activities").size() == 2; }));
    EXPECT_TRUE(page.controller().loading());
    // The second minute passes while that load is still running, and a new request goes out all
    // the same.
    time_.advance(60s);
    ASSERT_TRUE(processUntil([&] { return reads("/daily-bag/activities").size() == 3; }));
    ASSERT_TRUE(processUntil([&] { return titles(page) == lines({ "New answer" }); }));
    // The condition cannot come true, so this just runs events for 900 ms. That outlasts the 600
    // ms delay and gives the old answer time to arrive and, wrongly used, to replace the new one.
    processUntil([] { return false; }, 900ms);
    EXPECT_EQ(titles(page), lines({ "New answer" }));
    EXPECT_FALSE(page.controller().loading());
}

TEST_F(BagTest, AResumeGoesToPageOneAndLoadsAndAFocusChangeDoesNeither)
{
    Json items = Json::array();
    // 31 items give a second page, without which a return to page one could not be seen.
    for (int i = 0; i < 31; ++i) {
        items.push_back(task("t" + std::to_string(i), "Task", today));
    }
    activities(items);
    DailyBagPage &page = openBag();
    ASSERT_TRUE(lifecycle_);
    pager(page)->nextButton()->click();
    const size_t before = reads("/daily-bag/activities").size();
    // Losing and regaining focus passes through Inactive only, so it is no resume: the page number
    // stays and nothing is read.
    lifecycle_(Qt::ApplicationInactive);
    lifecycle_(Qt::ApplicationActive);
    settleWidgets();
    EXPECT_EQ(reads("/daily-bag/activities").size(), before);
    EXPECT_EQ(pager(page)->text(), QStringLiteral("2 / 2"));
    // Coming back from Hidden or from Suspended is a resume, and each must cause one load.
    for (Qt::ApplicationState away : { Qt::ApplicationHidden, Qt::ApplicationSuspended }) {
        const size_t count = reads("/daily-bag/activities").size();
        // Moves to page 2 again, as the resume of the round before left the pager on page 1.
        pager(page)->nextButton()->click();
        lifecycle_(away);
        lifecycle_(Qt::ApplicationActive);
        ASSERT_TRUE(loaded(page));
        ASSERT_TRUE(processUntil([&] { return reads("/daily-bag/activities").size() == count + 1; }));
        EXPECT_EQ(pager(page)->text(), QStringLiteral("1 / 2"));
    }
}

TEST_F(BagTest, WaysOutOpenTheirPagesByNameAndReloadAfterAllButTheSharedCase)
{
    const Json shared { { "entry_id", "e1" }, { "id", "sc1" }, { "number", "9/2026" },
        { "title", "Shared case" }, { "court", "Muscat" }, { "office", { { "name", "Other" } } },
        { "status", "open" }, { "date", "2026-01-01T08:00:00Z" } };
    server_->route("GET", "/api/v1/shared-case-folders/daily-bag",
        jsonReply(Json { { "items", Json::array({ shared }) } }));
    activities(Json::array({
        Json { { "kind", "case" }, { "id", "c1" }, { "title", "A case" } },
        task("t1", "A task", today, { { "kind", "task" } }),
        hearing("h1", "2026/1", "2026-01-02T05:00:00Z",
            { { "kind", "session" }, { "title", "A hearing" }, { "case_id", "c1" } }),
    }));
    DailyBagPage &page = openBag();
    // Looks the strip up when an action runs and not when the table is built, so a load between
    // two rows cannot leave a stale pointer.
    const auto strip
        = [&](const char *name) { return page.body()->findChild<WorkStatusStrip *>(QLatin1String(name)); };
    const struct {
        const char *name;
        std::function<void()> act;
        const char *page;
        // Null means the row checks only the page's name and not its arguments.
        Json args;
        bool reload;
    } cases[] = {
        { "open case",
            [&] {
                strip("bag-item-case-c1")->findChild<QPushButton *>(QStringLiteral("open-case"))->click();
            },
            "CasePage", { { "case_id", "c1" } }, true },
        { "a hearing's tap", [&] { QTest::mouseClick(strip("bag-item-session-h1"), Qt::LeftButton); },
            "CasePage", { { "case_id", "c1" } }, true },
        { "record decision",
            [&] {
                strip("bag-item-session-h1")
                    ->findChild<QPushButton *>(QStringLiteral("record-decision"))
                    ->click();
            },
            "pages.sessionDecision", nullptr, true },
        { "complete task",
            [&] {
                strip("bag-item-task-t1")->findChild<QPushButton *>(QStringLiteral("complete-task"))->click();
            },
            "pages.completeCaseTask", nullptr, true },
        { "a shared entry", [&] { QTest::mouseClick(strip("bag-item-shared_case-sc1"), Qt::LeftButton); },
            "CasePage", daily_bag::sharedCaseArgs(with(shared, { { "kind", "shared_case" } })), false },
    };
    for (const auto &c : cases) {
        // Emptied for each row, so the wait below is for this action's request and not for one
        // left from the row before.
        navigator_.requests.clear();
        const size_t before = reads("/daily-bag/activities").size();
        c.act();
        ASSERT_TRUE(processUntil([&] { return !navigator_.requests.empty(); })) << c.name;
        const NavigationRequest &request = navigator_.requests.back();
        EXPECT_EQ(request.target, QLatin1String(c.page)) << c.name;
        if (!c.args.is_null()) {
            EXPECT_EQ(request.args, c.args) << c.name;
        }
        // Lets the page carry on after the navigation, so that a reload that should not happen has
        // time to show in the count.
        settleWidgets();
        ASSERT_TRUE(loaded(page)) << c.name;
        EXPECT_EQ(reads("/daily-bag/activities").size(), before + (c.reload ? 1 : 0)) << c.name;
    }
    // The shared entry is the table's last row, so the latest request is the one that opened it;
    // its snapshot carries the office's name as a flat key.
    EXPECT_EQ(json::text(*json::find(navigator_.requests.back().args, "snapshot"), "office_name"),
        QStringLiteral("Other"));
}

TEST_F(BagTest, OtherItemsOpenTheirAttachmentsInADialogAndReloadOnClose)
{
    activities(Json::array({ task("t1", "A task", today, { { "kind", "task" } }) }));
    server_->route("GET", "/api/v1/daily-bag/tasks/t1/documents", jsonReply(R"({"items":[],"total":0})"));
    DailyBagPage &page = openBag();
    // The dialog takes its size from the window, so the window needs a known one: 780 wide here,
    // and 86 percent of 700 gives a height of 602.
    page.window()->resize(1000, 700);
    const size_t before = reads("/daily-bag/activities").size();
    QTest::mouseClick(
        page.body()->findChild<WorkStatusStrip *>(QStringLiteral("bag-item-task-t1")), Qt::LeftButton);
    QDialog *dialog = nullptr;
    // The dialog appears some time after the click, and its size is read once it is visible.
    ASSERT_TRUE(processUntil([&] {
        dialog = page.findChild<QDialog *>(QStringLiteral("bag-documents-dialog"));
        return dialog && dialog->isVisible();
    }));
    auto *documents = dialog->findChild<DailyTaskDocumentsPage *>();
    ASSERT_TRUE(documents);
    EXPECT_EQ(dialog->width(), 780);
    EXPECT_EQ(dialog->height(), int(700 * 0.86));
    ASSERT_TRUE(processUntil([&] { return !reads("/daily-bag/tasks/t1/documents").empty(); }));
    documents->findChild<QToolButton *>(QStringLiteral("close"))->click();
    // The attachments may have changed while the dialog was open, so closing it loads the bag once
    // more.
    ASSERT_TRUE(processUntil([&] { return reads("/daily-bag/activities").size() == before + 1; }));
}

TEST_F(BagTest, WithoutTasksWriteATaskCannotBeUpdated)
{
    // The user may read tasks but not write them; the task still shows, without its button.
    signIn(officeUser(Json::array({ "tasks.read" }), "LAWYER"));
    activities(Json::array({ task("t1", "A task", today, { { "kind", "task" } }) }));
    DailyBagPage &page = openBag();
    const auto *strip = page.body()->findChild<WorkStatusStrip *>(QStringLiteral("bag-item-task-t1"));
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->findChild<QPushButton *>(QStringLiteral("complete-task")));
    // Calls the controller directly, past the missing button: it checks the permission itself,
    // gives a notice and opens nothing.
    page.controller().updateToday(page.controller().item(0));
    EXPECT_EQ(notices_, lines({ "You cannot update this task" }));
    EXPECT_TRUE(navigator_.requests.empty());
}

TEST_F(BagTest, ArabicLaysOutRightToLeftWithDaysLeftToRight)
{
    // The language has to be set before the page is opened.
    language_ = "ar";
    activities(Json::array({ task("t1", "مهمة", today) }));
    DailyBagPage &page = openBag();
    EXPECT_TRUE(laidOutRightToLeft(&page));
    // U+2066 is the left-to-right isolate; it keeps the day's digits and dashes in order inside a
    // right-to-left line.
    EXPECT_TRUE(page.headerLine()->text().startsWith(QChar(0x2066) + QStringLiteral("2026-01-01")))
        << page.headerLine()->text().toStdString();
    EXPECT_EQ(chipText(page, "all"), u8("الكل · 1"));
}

} // namespace
} // namespace rarade::test

namespace rarade::test {
namespace {

TEST_F(BagTest, AnAnswerWithoutADayTakesTheClocksDayInOman)
{
    // 21:00 UTC is already the next day in Oman.
    time_.advance(std::chrono::hours(13));
    // The empty last argument stands for an answer that names no day, so the page has to work it
    // out from its clock.
    activities(Json::array({ task("t1", "Tomorrow in UTC", "2026-01-02") }), "");
    DailyBagPage &page = openBag();
    EXPECT_EQ(page.controller().day(), QStringLiteral("2026-01-02"));
    // At 21:00 UTC on 1 January it is 01:00 on the 2nd in Oman, so a task due on the 2nd is
    // today's and not upcoming.
    EXPECT_EQ(statuses(page), lines({ "Today" }));
}

} // namespace
} // namespace rarade::test
