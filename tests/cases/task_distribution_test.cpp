/*
 * Runs the task distribution dialog and its controller against a fake server and a clock moved by
 * hand, then checks the requests that went out and the text that was drawn. The fixture signs a
 * user in and routes the lawyer and session lists; a test adds its task list, opens the dialog and
 * waits for it to become idle before reading it. Opening reads the lawyers first and the tasks
 * second, so routes have to be in place by then. Periods are Oman days and weeks, while the server
 * is asked and answers in UTC, four hours behind.
 */
#include "app/cases/task_distribution.h"
#include "app/cases/task_distribution_controller.h"
#include "app/ui/kit/date_choice.h"
#include "tests/cases/distribution_test_support.h"
#include "tests/modules/act_form_driving.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <set>

namespace rarade {
namespace {

using test::FakeRequest;
using test::jsonReply;
using test::lawyer;
using test::listPage;
using test::processUntil;
using test::queryValue;
using test::serveList;
using test::shownIn;
using test::textsIn;

// Reads ISO text with or without milliseconds; the trailing Z makes the result UTC. Text that does
// not parse gives an invalid time rather than a failure here.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

// The id is repeated in the title, so a drawn title tells which record it came from. A null due
// leaves out "due_at" altogether, which is how an undated task is made.
Json task(const char *id, const char *due, const char *status = "pending")
{
    Json record { { "id", id }, { "title", std::string("Task ") + id }, { "status", status },
        { "case_id", "c1" } };
    if (due) {
        record["due_at"] = due;
    }
    return record;
}

// An empty permissions array means the full set below, so a principal with no permissions at all
// cannot be made this way. The user's id 7 and name matter to the test of assignee names.
Json ownerPrincipal(const char *role = "OFFICE_OWNER", Json permissions = Json::array())
{
    if (permissions.empty()) {
        permissions = Json::array({ "tasks.read", "tasks.write", "tasks.distribute", "sessions.read" });
    }
    Json principal = Json::object();
    principal["user"] = Json { { "id", 7 }, { "role", role }, { "name", "Salma" } };
    principal["permissions"] = std::move(permissions);
    return principal;
}

// Each test starts signed in as an office owner with two lawyers and no hearings. The helpers
// below read through dialog_, so they need a dialog to have been opened first.
class TaskDistributionTest : public test::PageTest {
protected:
    void SetUp() override
    {
        signIn(ownerPrincipal());
        // Wednesday 11 March 2026, 10:00 in Oman.
        setNow("2026-03-11T06:00:00Z");
        serveList(*server_, "/users", { lawyer(1, "Hamad"), lawyer(2, "Aisha", "OFFICE_OWNER") });
        // An empty default; a test that wants hearings routes the same path again and the later
        // route answers.
        serveList(*server_, "/sessions", {});
    }
    // The clock takes steps, not times, so the step is the distance from its present time to the
    // wanted one. It may be negative: going from 14 March 20:30 back to 11 March 06:00 is a step
    // of minus 86.5 hours.
    void setNow(const char *at) { time_.advance(Milliseconds(time_.nowUtc().msecsTo(utc(at)))); }

    // Returns after the first load has ended, so the caller can read rows at once. A test that
    // holds a reply back has to open the dialog without this helper.
    TaskDistribution &openDialog(bool arabic = false)
    {
        dialog_ = &open<TaskDistribution>(arabic);
        settle();
        return *dialog_;
    }
    // A timeout is recorded as a failure but does not stop the test, so later checks may then fail
    // as a result.
    void settle()
    {
        EXPECT_TRUE(processUntil([this] { return !dialog_->state().busy(); }));
    }
    QStringList titles() const { return textsIn(dialog_->scroll(), "itemTitle"); }
    // Looks the boxes up afresh at each call, so a test sees the ones drawn now and not those from
    // before a reload.
    std::vector<QCheckBox *> boxes() const { return shownIn<QCheckBox>(dialog_->scroll(), "tick"); }
    // Clicks with the mouse, so the choice goes through the chip as a user's would. Index 0 is
    // Hamad, whose id is 1. An index past the end fails the test but returns from this helper
    // alone.
    void chooseLawyer(int index)
    {
        auto chips = shownIn<QWidget>(dialog_->scroll(), "lawyer");
        ASSERT_LT(size_t(index), chips.size());
        QTest::mouseClick(chips[size_t(index)], Qt::LeftButton);
    }
    // The count must not exceed the boxes shown, as the indexing is unchecked. The boxes are
    // looked up once and have to outlive every tick made here.
    void tickFirst(int count)
    {
        auto shown = boxes();
        for (int i = 0; i < count; ++i) {
            shown[size_t(i)]->setChecked(true);
        }
    }

    TaskDistribution *dialog_ = nullptr;
    test::MuscatZone zone_;
};

// An Oman day begins at 20:00 UTC on the date before. 14 March 20:30 UTC is therefore 00:30 on
// Sunday the 15th in Oman, and its week runs from 14 March 20:00 to 21 March 20:00 UTC.
TEST_F(TaskDistributionTest, PeriodFollowsTheOmanDayAndWeek)
{
    struct Case {
        const char *name;
        const char *now;
        bool weekly;
        const char *start;
        const char *end;
    };
    const Case cases[] = {
        { "a Wednesday's week from the Saturday 20:00 UTC before its Sunday", "2026-03-11T06:00:00Z", true,
            "2026-03-07T20:00:00.000Z", "2026-03-14T20:00:00.000Z" },
        { "a Saturday's week from the Sunday six days earlier", "2026-03-14T08:00:00Z", true,
            "2026-03-07T20:00:00.000Z", "2026-03-14T20:00:00.000Z" },
        { "just after Oman's midnight the next Sunday starts", "2026-03-14T20:30:00Z", true,
            "2026-03-14T20:00:00.000Z", "2026-03-21T20:00:00.000Z" },
        { "a day alone", "2026-03-11T06:00:00Z", false, "2026-03-10T20:00:00.000Z",
            "2026-03-11T20:00:00.000Z" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setNow(c.now);
        // Built after the clock has moved, so that its first day comes from this case's time.
        TaskDistributionController state(context(), false);
        // A new controller is weekly already; the daily case alone has to switch.
        if (!c.weekly) {
            state.setWeekly(false);
        }
        // Comparing text with milliseconds and the Z also checks that the bounds are held in UTC.
        EXPECT_EQ(state.start().toString(Qt::ISODateWithMs), QLatin1String(c.start));
        EXPECT_EQ(state.end().toString(Qt::ISODateWithMs), QLatin1String(c.end));
    }
}

// The period includes its start and excludes its end: the task due exactly at 7 March 20:00 UTC is
// listed, the one at 14 March 20:00 UTC is not. Done and undated tasks drop out, while one in
// progress stays.
TEST_F(TaskDistributionTest, ListsOnlyOpenTasksDueInThePeriod)
{
    // The helper gives every task a case, so it is taken away here. The owner sees this task; the
    // secretary below does not.
    Json noCase = task("no-case", "2026-03-09T08:00:00Z");
    noCase.erase("case_id");
    serveList(*server_, "/tasks",
        { task("at-start", "2026-03-07T20:00:00Z"), task("at-end", "2026-03-14T20:00:00Z"),
            task("done", "2026-03-09T08:00:00Z", "done"), task("undated", nullptr),
            task("working", "2026-03-12T08:00:00.000Z", "in_progress"), noCase });
    openDialog();
    EXPECT_EQ(titles(), test::list({ "Task at-start", "Task working", "Task no-case" }));

    closePage();
    signIn(ownerPrincipal("SECRETARY"));
    // A secretary's lawyers come from this path instead of "/users", so it needs a route before
    // the dialog opens again.
    serveList(*server_, "/office/coordination/lawyers", {});
    openDialog();
    EXPECT_EQ(titles(), test::list({ "Task at-start", "Task working" }));
    EXPECT_EQ(requestsTo("/api/v1/office/coordination/lawyers", "GET").size(), 1u);
}

// Moving a week ahead from Wednesday 11 March selects Sunday 15 March, not Wednesday the 18th. The
// day matters once daily mode is on, because that mode shows the selected day.
TEST_F(TaskDistributionTest, MoveLandsOnASundayThatDailyModeThenShows)
{
    serveList(*server_, "/tasks",
        { task("sunday", "2026-03-15T06:00:00Z"), task("monday", "2026-03-16T06:00:00Z") });
    openDialog();
    dialog_->state().move(1);
    settle();
    EXPECT_EQ(dialog_->state().day().date(), QDate(2026, 3, 15));
    EXPECT_EQ(titles(), test::list({ "Task sunday", "Task monday" }));
    // The selected Sunday is kept, so the period shrinks to the 15th and Monday's task leaves the
    // list.
    dialog_->state().setWeekly(false);
    settle();
    EXPECT_EQ(titles(), test::list({ "Task sunday" }));
    auto *period = dialog_->scroll()->widget()->findChild<QPushButton *>(QStringLiteral("period"));
    EXPECT_EQ(period->text(), QStringLiteral("2026-03-15 • Oman time"));
}

TEST_F(TaskDistributionTest, TheCalendarOffersTwoCenturiesAndLoadsThePickedWeek)
{
    serveList(*server_, "/tasks", {});
    openDialog();
    dialog_->scroll()->widget()->findChild<QPushButton *>(QStringLiteral("period"))->click();
    QDialog *picker = test::shownWindow<QDialog>("datePicker");
    ASSERT_NE(picker, nullptr);
    auto *calendar = picker->findChild<forms::DayCalendar *>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->minimumDate(), QDate(2000, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2100, 1, 1));
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 11));
    calendar->setSelectedDate(QDate(2026, 4, 2));
    // Selecting a date in the calendar is not yet a pick. QCalendarWidget emits activated on Enter
    // or a double click, so the test emits it itself.
    emit calendar->activated(QDate(2026, 4, 2));
    // Waits for the day to change first: the dialog is idle until the pick is handled, so settle()
    // alone could return too early.
    ASSERT_TRUE(processUntil([this] { return dialog_->state().day().date() == QDate(2026, 4, 2); }));
    settle();
    // 2 April is a Thursday; its week begins on Sunday 29 March, while the selected day stays the
    // 2nd.
    EXPECT_EQ(dialog_->state().firstDay().date(), QDate(2026, 3, 29));
    // One read on opening and one for the picked week.
    EXPECT_EQ(requestsTo("/api/v1/tasks").size(), 2u);
}

// The role picks the path the lawyers are read from. Of the four people, the inactive one and the
// secretary are dropped, while an active office owner may receive tasks like a lawyer.
TEST_F(TaskDistributionTest, ReadsLawyersFromTheRolesListAndKeepsActiveReceivers)
{
    struct Case {
        const char *role;
        QByteArray path;
    };
    const Case cases[] = {
        { "LAWYER", "/office/distribution/lawyers" },
        { "SECRETARY", "/office/coordination/lawyers" },
        { "OFFICE_OWNER", "/users" },
    };
    const std::vector<Json> people { lawyer(1, "Hamad"), lawyer(2, "Aisha", "OFFICE_OWNER"),
        lawyer(3, "Away", "LAWYER", false), lawyer(4, "Mona", "SECRETARY") };
    serveList(*server_, "/tasks", {});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.role);
        closePage();
        // The permissions stay the same for each role, so a difference in the path can come from
        // the role alone.
        signIn(ownerPrincipal(c.role));
        serveList(*server_, c.path, people);
        // The server keeps the requests of earlier rounds; those from this index on belong to this
        // one.
        const size_t before = server_->requests().size();
        openDialog();
        const auto requests = server_->requests();
        std::vector<QByteArray> order;
        for (size_t i = before; i < requests.size(); ++i) {
            order.push_back(requests[i].path);
            EXPECT_EQ(queryValue(requests[i], "page_size"), QLatin1String("100"));
        }
        // The order is checked too: lawyers first, then tasks.
        EXPECT_EQ(order, std::vector<QByteArray>({ "/api/v1" + c.path, "/api/v1/tasks" }));
        QStringList names;
        const RecordListModel &held = dialog_->state().lawyers();
        for (int row = 0; row < held.rowCount(); ++row) {
            names.push_back(held.value(row, "name").toString());
        }
        EXPECT_EQ(names, test::list({ "Hamad", "Aisha" }));
    }
}

// Hearings are not read on opening: after the click there is just one sessions request, bounded by
// the same week as the tasks. The rows are sorted by time, so h1 on the 9th comes before h2 on the
// 12th although it was served second.
TEST_F(TaskDistributionTest, IncludeHearingsReadsThePeriodsSessionsAfterTheTasks)
{
    serveList(*server_, "/tasks", {});
    serveList(*server_, "/sessions",
        { Json { { "id", "h2" }, { "scheduled_at", "2026-03-12T05:00:00Z" }, { "case_number", "12/2026" },
              { "court", "Muscat" }, { "lawyer_name", "Hamad" } },
            Json {
                { "id", "h1" }, { "scheduled_at", "2026-03-09T05:00:00Z" }, { "case_number", "7/2026" } } });
    openDialog();
    auto *chip = dialog_->scroll()->widget()->findChild<QAbstractButton *>(QStringLiteral("includeHearings"));
    ASSERT_NE(chip, nullptr);
    chip->click();
    settle();
    const auto sessions = requestsTo("/api/v1/sessions", "GET");
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(queryValue(sessions[0], "starts_at"), QLatin1String("2026-03-07T20:00:00.000Z"));
    EXPECT_EQ(queryValue(sessions[0], "ends_at"), QLatin1String("2026-03-14T20:00:00.000Z"));
    const auto requests = server_->requests();
    // Turning hearings on reads the tasks again before the sessions, which leaves the task list
    // second to last.
    EXPECT_EQ(requests[requests.size() - 2].path, QByteArray("/api/v1/tasks"));
    EXPECT_EQ(titles(), test::list({ "7/2026", "12/2026 · Muscat" }));
    // 850 wide, 240 and 76 a row, at most 560.
    EXPECT_EQ(dialog_->scroll()->width(), 850);
    // Two rows give 240 + 152 = 392, below the limit. Four rows would give 544, and a fifth would
    // pass it.
    EXPECT_EQ(dialog_->scroll()->height(), 240 + 76 * 2);
    EXPECT_EQ(textsIn(dialog_->scroll(), "itemSubtitle").back(), QStringLiteral("2026-03-12 · Hamad"));
}

TEST_F(TaskDistributionTest, WholeListReadEndsAtTotalAnEmptyPageOrTheCap)
{
    // Nothing at all is an empty list.
    server_->route("GET", "/api/v1/tasks", jsonReply(listPage({}, 0)));
    openDialog();
    EXPECT_FALSE(dialog_->state().error());
    // A total of 0 ends the read after its first page and is not an error.
    EXPECT_EQ(requestsTo("/api/v1/tasks").size(), 1u);

    // A first load lists; a second page that comes back empty before "total" fails and keeps it.
    std::vector<Json> hundred;
    // One hundred is also the page size the dialog asks for, so these records fill exactly one
    // page.
    for (int i = 0; i < 100; ++i) {
        hundred.push_back(task(std::to_string(i).c_str(), "2026-03-09T08:00:00Z"));
    }
    serveList(*server_, "/tasks", hundred);
    dialog_->state().refresh();
    settle();
    EXPECT_EQ(titles().size(), 100);
    // The total promises 150 but page 2 brings nothing, so the read can never reach it. That
    // counts as a failure, not as a shorter list.
    server_->route("GET", "/api/v1/tasks", [hundred](const FakeRequest &request) {
        const bool first = queryValue(request, "page") == QLatin1String("1");
        return jsonReply(listPage(first ? hundred : std::vector<Json>(), 150));
    });
    dialog_->state().refresh();
    settle();
    EXPECT_EQ(dialog_->state().error(), QStringLiteral("Could not load lawyers and tasks. Retry."));
    EXPECT_EQ(
        textsIn(dialog_->scroll(), "error"), test::list({ "Could not load lawyers and tasks. Retry." }));
    EXPECT_EQ(titles().size(), 100);

    // A server repeating full pages is read at most 100 times.
    server_->route("GET", "/api/v1/tasks",
        [hundred](const FakeRequest &) { return jsonReply(listPage(hundred, 1000000)); });
    const size_t before = requestsTo("/api/v1/tasks").size();
    dialog_->state().refresh();
    settle();
    // A total of 1000000 would take 10000 pages of 100. The read gives up after 100 requests and
    // reports an error instead of showing part of the list.
    EXPECT_EQ(requestsTo("/api/v1/tasks").size() - before, 100u);
    EXPECT_EQ(dialog_->state().error(), QStringLiteral("Could not load lawyers and tasks. Retry."));
}

// The limit is on confirming, not on ticking: with 301 ticks the button is disabled, and taking
// one away enables it at exactly 300.
TEST_F(TaskDistributionTest, TicksNeedALawyerAndAtMostThreeHundred)
{
    std::vector<Json> many;
    for (int i = 0; i < 301; ++i) {
        many.push_back(task(std::to_string(i).c_str(), "2026-03-09T08:00:00Z"));
    }
    serveList(*server_, "/tasks", many);
    openDialog();
    ASSERT_EQ(boxes().size(), 301u);
    // Boxes are drawn before a lawyer is chosen, but stay disabled until then.
    EXPECT_FALSE(boxes()[0]->isEnabled());
    EXPECT_FALSE(dialog_->confirmButton()->isEnabled());
    chooseLawyer(0);
    ASSERT_TRUE(boxes()[0]->isEnabled());
    tickFirst(301);
    EXPECT_FALSE(dialog_->confirmButton()->isEnabled());
    boxes()[300]->setChecked(false);
    EXPECT_TRUE(dialog_->confirmButton()->isEnabled());
    EXPECT_EQ(textsIn(dialog_->scroll(), "selectedCount"),
        test::list({ "Selected: 300. Only selected assignments will be replaced." }));
    // Choosing a lawyer, the same one too, clears the ticks.
    chooseLawyer(0);
    EXPECT_TRUE(dialog_->state().selected().isEmpty());
    EXPECT_FALSE(boxes()[0]->isChecked());
    EXPECT_FALSE(dialog_->confirmButton()->isEnabled());
}

// Each round ends with the lawyer cleared and the tasks read again, so the next round has to
// choose anew.
TEST_F(TaskDistributionTest, ConfirmSendsTheTicksInOrderWithAFreshKeyAndStartsAgain)
{
    serveList(*server_, "/tasks", { task("t1", "2026-03-09T08:00:00Z"), task("t2", "2026-03-10T08:00:00Z") });
    server_->route("POST", "/api/v1/tasks/distribution", jsonReply("{}"));
    openDialog();
    const QRegularExpression hex48(QStringLiteral("^[0-9a-f]{48}$"));
    for (int round = 0; round < 2; ++round) {
        chooseLawyer(round);
        // Ticked bottom first, so the expected body lists t2 before t1: assignments follow the
        // order of ticking, not of the rows.
        boxes()[1]->setChecked(true);
        boxes()[0]->setChecked(true);
        dialog_->confirmButton()->click();
        settle();
    }
    const auto posts = requestsTo("/api/v1/tasks/distribution", "POST");
    ASSERT_EQ(posts.size(), 2u);
    // Compared as parsed JSON, so the order of members does not matter but that of the assignments
    // does. The week is named by its Oman Sunday, 8 March, although it starts on 7 March in UTC.
    EXPECT_EQ(json::parse(posts[0].body),
        Json::parse(R"({"week_start":"2026-03-08","period":"week","assignments":[)"
                    R"({"task_id":"t2","lawyer_id":"1"},{"task_id":"t1","lawyer_id":"1"}]})"));
    const QString first = QString::fromLatin1(posts[0].header("Idempotency-Key").value_or(""));
    const QString second = QString::fromLatin1(posts[1].header("Idempotency-Key").value_or(""));
    EXPECT_TRUE(hex48.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(hex48.match(second).hasMatch());
    // The key must change with each confirmation, or a server that honours such keys would take
    // the second for a repeat of the first.
    EXPECT_NE(first, second);
    EXPECT_EQ(
        notices_, test::list({ "Assigned. Choose the next lawyer.", "Assigned. Choose the next lawyer." }));
    EXPECT_FALSE(dialog_->state().lawyerId());
    // One read on opening and one after each of the two confirmations.
    EXPECT_EQ(requestsTo("/api/v1/tasks", "GET").size(), 3u);

    QPointer<QDialog> dialog = dialog_;
    QSignalSpy finished(dialog_, &QDialog::finished);
    dialog_->closeButton()->click();
    ASSERT_EQ(finished.size(), 1);
    // Closing after something was assigned finishes as accepted; the failed confirmation in the
    // next test finishes as rejected.
    EXPECT_EQ(finished[0][0].toInt(), QDialog::Accepted);
}

// After a refusal the choice stays as it was, so the user can try again without choosing and
// ticking anew.
TEST_F(TaskDistributionTest, AFailedConfirmKeepsLawyerAndTicks)
{
    serveList(*server_, "/tasks", { task("t1", "2026-03-09T08:00:00Z") });
    server_->route("POST", "/api/v1/tasks/distribution", jsonReply(R"({"error":"conflict"})", 409));
    openDialog();
    chooseLawyer(0);
    boxes()[0]->setChecked(true);
    dialog_->confirmButton()->click();
    settle();
    EXPECT_EQ(textsIn(dialog_->scroll(), "error"),
        test::list(
            { "Assignment not confirmed. Refresh before retrying; lawyer and tasks must share a branch." }));
    EXPECT_EQ(dialog_->state().lawyerId(), QStringLiteral("1"));
    EXPECT_EQ(dialog_->state().selected(), test::list({ "t1" }));
    EXPECT_TRUE(boxes()[0]->isChecked());
    QSignalSpy finished(dialog_, &QDialog::finished);
    QTest::keyClick(dialog_, Qt::Key_Escape);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].toInt(), QDialog::Rejected);
}

// Neither Escape nor close() ends the dialog during a load, and the close button is disabled. Once
// the load is over, close() finishes it once.
TEST_F(TaskDistributionTest, CloseDoesNothingWhileBusy)
{
    serveList(*server_, "/tasks", {});
    test::FakeReply held = jsonReply(listPage({}, 0));
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/tasks", held);
    // Opened directly, because openDialog() would wait for the reply that is being held.
    dialog_ = &open<TaskDistribution>(false);
    // Waits until the task request has arrived, so the dialog is surely in the middle of its load
    // when the closing is tried.
    ASSERT_TRUE(processUntil([this] { return server_->requestCount("/api/v1/tasks") == 1; }));
    QSignalSpy finished(dialog_, &QDialog::finished);
    EXPECT_FALSE(dialog_->closeButton()->isEnabled());
    QTest::keyClick(dialog_, Qt::Key_Escape);
    dialog_->close();
    EXPECT_EQ(finished.size(), 0);
    EXPECT_TRUE(dialog_->isVisible());
    server_->releaseAll();
    settle();
    dialog_->close();
    EXPECT_EQ(finished.size(), 1);
}

// A name in the record wins over its id: "named" shows Khalid although id 1 is Hamad. Without a
// name the id is matched with the signed-in user, 7, and with the lawyers, where the text "2"
// finds Aisha. Id 99 matches nobody and reads as unassigned.
TEST_F(TaskDistributionTest, NamesTheAssignee)
{
    Json named = task("named", "2026-03-09T08:00:00Z");
    named["assignee_name"] = "Khalid";
    named["assignee_id"] = 1;
    Json mine = task("mine", "2026-03-09T08:00:00Z");
    mine["assignee_id"] = 7;
    Json listed = task("listed", "2026-03-09T08:00:00Z");
    listed["assignee_id"] = "2";
    Json stranger = task("stranger", "2026-03-09T08:00:00Z");
    stranger["assignee_id"] = 99;
    serveList(*server_, "/tasks", { named, mine, listed, stranger });
    openDialog();
    EXPECT_EQ(textsIn(dialog_->scroll(), "itemSubtitle"),
        test::list({ "2026-03-09  •  Khalid", "2026-03-09  •  Salma", "2026-03-09  •  Aisha",
            "2026-03-09  •  Unassigned" }));
}

// Without "tasks.distribute" the dialog is a plain list: no confirm button is made, no boxes are
// drawn and the lawyers are not requested.
TEST_F(TaskDistributionTest, OthersSeeTheTasksWithoutTheDistributorsControls)
{
    signIn(ownerPrincipal("HR", Json::array({ "tasks.read", "tasks.write" })));
    serveList(*server_, "/tasks", { task("t1", "2026-03-09T08:00:00Z") });
    openDialog();
    EXPECT_EQ(dialog_->confirmButton(), nullptr);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(textsIn(dialog_->scroll(), "instruction").isEmpty());
    EXPECT_TRUE(textsIn(dialog_->scroll(), "selectedCount").isEmpty());
    EXPECT_EQ(textsIn(dialog_->scroll(), "itemSubtitle"), test::list({ "2026-03-09 • Unassigned" }));
    EXPECT_EQ(requestsTo("/api/v1/users").size(), 0u);
}

TEST_F(TaskDistributionTest, ArabicLaysOutRightToLeft)
{
    serveList(*server_, "/tasks", { task("t1", "2026-03-09T08:00:00Z") });
    // Set before opening, so that the dialog is built in Arabic from the start.
    language_ = "ar";
    openDialog(true);
    EXPECT_TRUE(test::laidOutRightToLeft(dialog_));
    EXPECT_EQ(dialog_->windowTitle(), QString::fromUtf8("توزيع المهام"));
    auto *period = dialog_->scroll()->widget()->findChild<QPushButton *>(QStringLiteral("period"));
    // The dates keep their reading order inside the Arabic label.
    EXPECT_TRUE(period->text().contains(QChar(0x2066)));
}

} // namespace
} // namespace rarade
