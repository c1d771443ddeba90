// The employee affairs hub over the fake office server: what each role reads and sees, the order
// of the managers' reads and where their failures show, overlapping loads, the owner's attendance
// views, the pagers and the employees table.
#include "app/administration/administration_pager.h"
#include "app/administration/employee_attendance.h"
#include "app/administration/employee_certificates.h"
#include "app/administration/employee_profile.h"
#include "app/administration/own_salary.h"
#include "app/administration/work_attendance_history.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/kit/registers.h"
#include "app/ui/page/record_list_model.h"
#include "tests/administration/administration_test_support.h"

#include <QProgressBar>
#include <QToolButton>

namespace rarade {
namespace {

using test::hubPath;
using test::jsonReply;
using test::processUntil;

// Adds one gesture to the shared hub fixture: picking a record. Signing in, opening the hub and
// reading back its requests and texts come from the base class.
class AdministrationPageTest : public test::AdministrationTest {
protected:
    // Taps the first row of the record picker shown.
    static void pickFirst()
    {
        // A failed ASSERT leaves only this helper, not the calling test, so callers go on to wait
        // for the chosen id itself.
        auto *picker = test::shownWindow<RecordPicker>();
        ASSERT_TRUE(picker);
        QList<RaisedResultRow *> rows;
        // The rows can arrive after the window does. Each turn searches again, so the click below
        // uses the list found last, which is not empty.
        ASSERT_TRUE(processUntil([&] {
            rows = picker->findChildren<RaisedResultRow *>();
            return !rows.empty();
        }));
        QTest::mouseClick(rows.front(), Qt::LeftButton);
    }
};

// Three answers to the first read give no employee record: a 404, a 500 and a successful reply of
// the wrong shape. Each must end the load there for a lawyer and put its own line into the leave
// section, while the page's error label stays hidden.
TEST_F(AdministrationPageTest, AMemberWithoutAnEmployeeRecordSeesOnlyTheOwnSectionAndItsLine)
{
    const struct {
        const char *what;
        test::FakeReply answer;
        const char *line;
    } cases[] = {
        { "not linked", jsonReply(R"({"error":{"code":"not_found"}})", 404),
            "Ask the office owner to link your employee record." },
        { "server fault", jsonReply(R"({"error":{"code":"boom"}})", 500),
            "The request could not be completed." },
        { "a list", jsonReply("[]"),
            "The office server returned an invalid response. Refresh or contact support." },
    };
    signInAs("LAWYER");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        closePage();
        server_->route("GET", hubPath("/administration/me"), c.answer);
        // The server's log runs on through all cases, so the count taken here cuts off the reads
        // of the earlier ones.
        const auto before = hubReads().size();
        AdministrationPage &page = hub();
        EXPECT_EQ(hubReads().mid(before), QStringList { QStringLiteral("/administration/me") });
        const QStringList shown = texts(&page);
        EXPECT_TRUE(shown.contains(QStringLiteral("Employee affairs")));
        EXPECT_TRUE(shown.contains(QStringLiteral("Attendance, pay, leave and certificates")));
        EXPECT_EQ(page.shownSections(), QStringList { QStringLiteral("ownLeave") });
        QWidget *own = named(&page, "ownLeave");
        ASSERT_TRUE(own);
        // The section's first line under its title.
        const QStringList lines = texts(own);
        // lines[0] is the section's title and lines[1] the message, so at least two texts are
        // needed before indexing.
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[1], QString::fromUtf8(c.line));
        EXPECT_FALSE(named(&page, "requestLeave"));
        EXPECT_FALSE(page.achievements());
        EXPECT_FALSE(page.attendance());
        EXPECT_FALSE(page.ownSalary());
        EXPECT_FALSE(page.chooseButton());
        EXPECT_TRUE(page.errorLabel()->isHidden());
        // These logs are not cut at a case's start: empty here means that no case so far has made
        // a panel send its read.
        EXPECT_TRUE(requestsTo(test::achievementsPath).empty());
        EXPECT_TRUE(requestsTo(test::timesheetPath).empty());
        EXPECT_TRUE(requestsTo(test::ownSalaryPath).empty());
    }
}

// Holds all six answers and releases them one at a time. Read n + 1 may go out only after answer n
// has been released, which a check of the final order alone would not prove.
TEST_F(AdministrationPageTest, AManagerReadsOneAfterAnotherInOrder)
{
    const char *order[] = { "/administration/me", "/administration/policy", "/administration/credentials",
        "/hr/employees", "/hr/leaves", "/hr/holidays" };
    for (const char *path : order) {
        test::FakeReply held = jsonReply(R"({"items":[]})");
        held.holdUntilReleased = true;
        server_->route("GET", hubPath(path), held);
    }
    // Opened directly and not through hub(), which waits for loading to end; with the first answer
    // held that would not happen.
    AdministrationPage &page = open<AdministrationPage>();
    for (int n = 0; n < 6; ++n) {
        ASSERT_TRUE(processUntil([&] { return hubReads().size() == size_t(n + 1); }))
            << n << " " << hubReads().join(u' ').toStdString();
        // Nothing more goes out while this answer is held.
        test::settleWidgets();
        // The wait above would also pass for a moment if reads went out together; counting again
        // after the widgets settle catches a second one.
        EXPECT_EQ(hubReads().size(), size_t(n + 1));
        EXPECT_TRUE(page.controller().loading());
        server_->release(hubPath(order[n]));
    }
    ASSERT_TRUE(settled(page));
    QStringList expected;
    for (const char *path : order) {
        expected << QString::fromLatin1(path);
    }
    EXPECT_EQ(hubReads(), expected);
    // Of the six reads these two are checked for paging: the first load asks for page 1 with 20
    // records.
    for (const char *path : { "/hr/employees", "/hr/leaves" }) {
        const auto query = test::queryOf(requestsTo(hubPath(path)).front());
        EXPECT_EQ(query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("20"));
    }
}

// The first load fills every list. The refresh then gets a new policy, fails at the credentials
// and must not reach employees, leaves or holidays, so what was read before the failure is new and
// the rest keeps its old rows.
TEST_F(AdministrationPageTest, AFailingReadStopsTheRestAndKeepsWhatItDidNotReach)
{
    AdministrationPage &page = hub();
    AdministrationController &c = page.controller();
    ASSERT_EQ(c.employees().rowCount(), 2);
    server_->route("GET", hubPath("/administration/policy"), jsonReply(R"({"version": 4})"));
    server_->route(
        "GET", hubPath("/administration/credentials"), jsonReply(R"({"error":{"code":"x"}})", 403));
    // The server now has no employees, so the two rows still expected below can only be those of
    // the first load.
    serveEmployees(Json::array(), 0);
    const auto before = hubReads().size();
    click(page.refreshButton());
    ASSERT_TRUE(settled(page));
    EXPECT_EQ(hubReads().mid(before),
        (QStringList { QStringLiteral("/administration/me"), QStringLiteral("/administration/policy"),
            QStringLiteral("/administration/credentials") }));
    EXPECT_FALSE(page.errorLabel()->isHidden());
    EXPECT_EQ(page.errorLabel()->text(), QStringLiteral("You do not have permission for this action."));
    // The policy went from version 3 to 4 although the load failed later: an answer is kept as it
    // arrives, not held back until the whole load succeeds.
    EXPECT_EQ(json::asInteger(c.policy().version), 4);
    // The refused read leaves its own list alone too: the three credentials of the first load
    // remain.
    EXPECT_EQ(c.credentials().rowCount(), 3);
    EXPECT_EQ(c.employees().rowCount(), 2);
    EXPECT_EQ(c.staffRequests().rowCount(), 3);
    EXPECT_EQ(c.holidays().rowCount(), 1);
    // Another shape of answer fails where that read's failures go.
    server_->route("GET", hubPath("/administration/credentials"), jsonReply(R"({"items": {"id": 1}})"));
    click(page.refreshButton());
    ASSERT_TRUE(settled(page));
    EXPECT_EQ(page.errorLabel()->text(),
        QStringLiteral("The office server returned an invalid response. Refresh or contact support."));
    // A load without failure clears it.
    server_->route("GET", hubPath("/administration/credentials"), jsonReply(R"({"items": []})"));
    click(page.refreshButton());
    ASSERT_TRUE(settled(page));
    EXPECT_TRUE(page.errorLabel()->isHidden());
}

// Two loads overlap here: the reload after a closed dialog, whose employees answer is held, and
// the pager's load of page 2, which finishes first. The late answer for page 1 must not replace
// page 2's row.
TEST_F(AdministrationPageTest, APagerClickOvertakesTheReloadOfAClosingDialog)
{
    // Copies of the handler share this one counter. It counts reads of page 1 only, because the &&
    // below skips the increment for other pages: the first load makes it 1, the reload 2, and that
    // second answer is held.
    auto reads = std::make_shared<std::atomic<int>>(0);
    server_->route("GET", hubPath("/hr/employees"), [reads](const test::FakeRequest &request) {
        const QString page = test::queryOf(request).queryItemValue(QStringLiteral("page"));
        Json items = Json::array({ Json { { "id", json::toStd(QStringLiteral("p") + page) },
            { "name", json::toStd(QStringLiteral("Page ") + page) } } });
        // A total of 21 at twenty a page makes two pages, which is what enables the pager's next
        // button.
        test::FakeReply reply = jsonReply(Json { { "items", std::move(items) }, { "total", 21 } });
        // The second read of page 1, the reload after the dialog, comes back last.
        reply.holdUntilReleased = page == u"1" && ++*reads == 2;
        return reply;
    });
    AdministrationPage &page = hub();
    AdministrationController &c = page.controller();
    click(named<QPushButton>(&page, "requestLeave"));
    auto *dialog = test::shownWindow<EditDialog>();
    ASSERT_TRUE(dialog);
    dialog->reject();
    // The second employees read must be on its way before the pager is clicked, or there would be
    // no older load to overtake.
    ASSERT_TRUE(processUntil([&] { return requestsTo(hubPath("/hr/employees")).size() == 2; }));
    // The reload after a dialog runs without raising loading; the pager click below does raise it.
    EXPECT_FALSE(c.loading());
    auto *pager = named<ReferencePager>(&page, "employeesPager");
    ASSERT_TRUE(pager);
    click(pager->nextButton());
    EXPECT_TRUE(c.loading());
    EXPECT_TRUE(page.busyBar()->isVisibleTo(&page));
    ASSERT_TRUE(settled(page));
    // The controller counts the answers that have come back. Waiting for this number to rise by
    // one shows that the late answer has really arrived, so the checks after it do not pass merely
    // by being early.
    const quint64 answered = c.answers();
    server_->release(hubPath("/hr/employees"));
    // The older answer has come back, and changed nothing.
    ASSERT_TRUE(processUntil([&] { return c.answers() == answered + 1; }));
    test::settleWidgets();
    ASSERT_EQ(c.employees().rowCount(), 1);
    // The handler builds the id from the page asked for, so p2 is the row of page 2; a late
    // overwrite would show p1.
    EXPECT_EQ(c.employees().value(0, "id").toString(), QStringLiteral("p2"));
    EXPECT_EQ(named<ReferencePager>(&page, "employeesPager")->text(), QStringLiteral("2 / 2 · 21 results"));
    EXPECT_FALSE(c.loading());
}

// HR and the owner share the managers' sections and all six reads, but the policy, the decisions
// and the choice of an employee are the owner's alone. A secretary gets the own section after a
// single read.
TEST_F(AdministrationPageTest, EachRoleSeesItsPieces)
{
    const struct {
        const char *role;
        const char *subtitle;
        bool chips, policy, decisions, attendance;
    } cases[] = {
        { "OFFICE_OWNER", "Office team and credentials", true, true, true, true },
        { "HR", "Office team and credentials", true, false, false, false },
        { "SECRETARY", "Attendance, pay, leave and certificates", false, false, false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        closePage();
        signInAs(c.role);
        const auto before = hubReads().size();
        AdministrationPage &page = hub();
        // The chips column doubles as the mark of a manager: the roles that get chips are the ones
        // that read and see the staff sections.
        const bool manager = c.chips;
        EXPECT_TRUE(texts(&page).contains(QString::fromLatin1(c.subtitle)));
        EXPECT_EQ(named(&page, "sectionChips") != nullptr, c.chips);
        EXPECT_EQ(named(&page, "leavePolicy") != nullptr, c.policy);
        EXPECT_EQ(named(&page, "approveLeave") != nullptr, c.decisions);
        EXPECT_EQ(named(&page, "rejectLeave") != nullptr, c.decisions);
        EXPECT_EQ(page.chooseButton() != nullptr, c.attendance);
        const QStringList sections = manager ? QStringList { QStringLiteral("hubMetrics"),
            QStringLiteral("ownLeave"), QStringLiteral("officeEmployees"), QStringLiteral("staffRequests"),
            QStringLiteral("holidays") }
                                             : QStringList { QStringLiteral("ownLeave") };
        QStringList shown = page.shownSections();
        // The panels with reads of their own come first.
        EXPECT_EQ(shown.mid(0, 3),
            (QStringList { QStringLiteral("employeeAttendance"), QStringLiteral("ownSalary"),
                QStringLiteral("employeeAchievements") }));
        EXPECT_EQ(shown.mid(3), sections);
        // A manager's load makes six reads; for the others it ends after /administration/me.
        EXPECT_EQ(hubReads().size() - before, manager ? 6u : 1u);
    }
}

TEST_F(AdministrationPageTest, DecisionsAreOfferedToTheOwnerOnPendingRequestsOnly)
{
    AdministrationPage &page = hub();
    QWidget *staff = named(&page, "staffRequests");
    ASSERT_TRUE(staff);
    // r1 and r3 are pending, r2 approved.
    EXPECT_EQ(staff->findChildren<QToolButton *>(QStringLiteral("approveLeave")).size(), 2);
    // findChildren also returns hidden buttons, so a count of two means that the approved request
    // has none at all, not one that is merely hidden.
    EXPECT_EQ(staff->findChildren<QToolButton *>(QStringLiteral("rejectLeave")).size(), 2);
    EXPECT_EQ(named<QToolButton>(staff, "approveLeave")->toolTip(), QStringLiteral("Approve"));
}

// The office serves a license, a lawyer_card and a permit. Section 1 shows only the first, section
// 2 only the second, and the permit appears in neither, though the metric in section 0 still
// counts it.
TEST_F(AdministrationPageTest, SectionChipsShowTheCredentialsOfTheirKindAndNothingOfTheStaff)
{
    AdministrationPage &page = hub();
    const struct {
        int section;
        QStringList titles;
    } cases[] = {
        { 1, { QStringLiteral("Commercial registration") } },
        { 2, { QStringLiteral("Supreme court card") } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.section);
        page.controller().setSection(c.section);
        test::settleWidgets();
        EXPECT_EQ(page.shownSections(), QStringList { QStringLiteral("credentialSection") });
        QStringList titles;
        QWidget *section = named(&page, "credentialSection");
        ASSERT_TRUE(section);
        for (QLabel *label : section->findChildren<QLabel *>(QStringLiteral("credentialTitle"))) {
            titles << label->text();
        }
        EXPECT_EQ(titles, c.titles);
        // The panel and the button still exist in a credential section and are only hidden, so
        // these accessors return objects there.
        EXPECT_FALSE(page.achievements()->isVisibleTo(&page));
        EXPECT_FALSE(page.chooseButton()->isVisibleTo(&page));
    }
    page.controller().setSection(0);
    test::settleWidgets();
    ASSERT_TRUE(page.shownSections().contains(QStringLiteral("hubMetrics")));
    // The metric counts credentials of every kind.
    EXPECT_TRUE(texts(named(&page, "hubMetrics")).contains(QStringLiteral("3")));
}

// Two states are at work: the chosen employee and the office view. The office view hides the
// personal panel but keeps the choice, and leaving it brings both back; choosing an employee
// switches the office view off.
TEST_F(AdministrationPageTest, TheOwnersAttendanceButtonsFollowTheViewAndTheChosenEmployee)
{
    // With a single employee served, the first row that pickFirst taps is e2.
    server_->route("GET", hubPath("/hr/employees"),
        jsonReply(Json { { "items", Json::array({ Json { { "id", "e2" }, { "name", "Maryam Al-Kindi" } } }) },
            { "total", 1 } }));
    AdministrationPage &page = hub();
    AdministrationController &c = page.controller();
    EmployeeAttendancePanel *panel = page.attendance();
    ASSERT_TRUE(panel);
    // No employee id stands for the signed-in user's own attendance.
    EXPECT_EQ(panel->controller().employeeId(), std::nullopt);
    EXPECT_EQ(page.officeViewButton()->text(), QStringLiteral("Office attendance by day"));
    EXPECT_FALSE(page.showMineButton()->isVisibleTo(&page));
    click(page.chooseButton());
    pickFirst();
    ASSERT_TRUE(processUntil([&] { return c.chosenEmployeeId() == QStringLiteral("e2"); }));
    test::settleWidgets();
    EXPECT_TRUE(page.showMineButton()->isVisibleTo(&page));
    // The living panel follows the choice.
    EXPECT_EQ(page.attendance(), panel);
    EXPECT_EQ(panel->controller().employeeId(), QStringLiteral("e2"));
    click(page.officeViewButton());
    test::settleWidgets();
    EXPECT_TRUE(c.officeView());
    // The button names the view that a click leads to, not the one on show, so its text changes
    // with each switch.
    EXPECT_EQ(page.officeViewButton()->text(), QStringLiteral("Individual report"));
    // Hidden although e2 is still chosen: the way back to one's own report is offered only in the
    // individual view.
    EXPECT_FALSE(page.showMineButton()->isVisibleTo(&page));
    ASSERT_TRUE(page.officeAttendance());
    EXPECT_TRUE(page.officeAttendance()->isVisibleTo(&page));
    EXPECT_TRUE(page.officeAttendance()->findChild<WorkAttendanceHistory *>());
    EXPECT_TRUE(texts(page.officeAttendance()).contains(QStringLiteral("Employee attendance")));
    EXPECT_FALSE(panel->isVisibleTo(&page));
    click(page.officeViewButton());
    test::settleWidgets();
    // The office panel is gone after the switch, whereas the personal panel was only hidden and is
    // the same object as before.
    EXPECT_FALSE(page.officeAttendance());
    EXPECT_TRUE(panel->isVisibleTo(&page));
    EXPECT_EQ(panel->controller().employeeId(), QStringLiteral("e2"));
    EXPECT_TRUE(page.showMineButton()->isVisibleTo(&page));
    click(page.showMineButton());
    test::settleWidgets();
    EXPECT_FALSE(c.chosenEmployeeId());
    EXPECT_EQ(panel->controller().employeeId(), std::nullopt);
    EXPECT_FALSE(page.showMineButton()->isVisibleTo(&page));
    // Choosing an employee ends the office view.
    click(page.officeViewButton());
    click(page.chooseButton());
    pickFirst();
    // The choice was cleared above, so any id here comes from the second pick.
    ASSERT_TRUE(processUntil([&] { return c.chosenEmployeeId().has_value(); }));
    EXPECT_FALSE(c.officeView());
}

// The three own panels must outlive a reload and a change of section. Rebuilding them would send
// their reads again, so both the widgets' addresses and the number of requests are compared.
TEST_F(AdministrationPageTest, AReloadReadsTheOwnPanelsNoSecondTime)
{
    AdministrationPage &page = hub();
    const auto shownPanels = [&page] {
        return std::vector<QWidget *> { page.attendance(), page.ownSalary(), page.achievements() };
    };
    const std::vector<QWidget *> panels = shownPanels();
    const QByteArray paths[] = { test::timesheetPath, test::ownSalaryPath, test::achievementsPath };
    for (const QByteArray &path : paths) {
        // settled() watches only the hub's controller, not the panels' own reads, so each first
        // read is awaited here before the refresh.
        ASSERT_TRUE(processUntil([&] { return requestsTo(path).size() == 1; })) << path.constData();
    }
    click(page.refreshButton());
    ASSERT_TRUE(settled(page));
    // Leaving for a credential section and coming back hides and shows the panels, which must not
    // replace them either.
    page.controller().setSection(1);
    page.controller().setSection(0);
    test::settleWidgets();
    EXPECT_EQ(shownPanels(), panels);
    for (QWidget *panel : panels) {
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->isVisibleTo(&page));
    }
    for (const QByteArray &path : paths) {
        EXPECT_EQ(requestsTo(path).size(), 1u) << path.constData();
    }
}

// The number of pages is the total divided by twenty, rounded up, at least 1 and at most
// 100000000. The largest signed 64-bit total would give 461168601842738791 pages, so it shows the
// limit while its result count stays exact. A fraction, a text or null counts as 0.
TEST_F(AdministrationPageTest, ThePagerCountsPagesOfTwentyOfAnyTotal)
{
    const struct {
        const char *total;
        const char *text;
        bool next;
    } cases[] = {
        { "0", "1 / 1 · 0 results", false },
        { "21", "1 / 2 · 21 results", true },
        { "9223372036854775807", "1 / 100000000 · 9223372036854775807 results", true },
        { "1.5", "1 / 1 · 0 results", false },
        { "\"12\"", "1 / 1 · 0 results", false },
        { "null", "1 / 1 · 0 results", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.total);
        closePage();
        // The total is spliced in as raw JSON text, so each case reaches the page in exactly the
        // type written in the table.
        server_->route("GET", hubPath("/hr/employees"),
            jsonReply(QByteArray(R"({"items": [], "total": )") + c.total + "}"));
        AdministrationPage &page = hub();
        auto *pager = named<ReferencePager>(&page, "employeesPager");
        ASSERT_TRUE(pager);
        EXPECT_EQ(pager->text(), QString::fromUtf8(c.text));
        EXPECT_FALSE(pager->previousButton()->isEnabled());
        EXPECT_EQ(pager->nextButton()->isEnabled(), c.next);
        // The items are empty in all cases: the notice follows the rows received and not the
        // total, even when that claims 21.
        EXPECT_TRUE(texts(&page).contains(QStringLiteral("No employees in this view")));
    }
}

// Keeps the answer for page 2 back to look at the page during the load: loading is up, and the
// buttons that could start another action are disabled until the answer is released.
TEST_F(AdministrationPageTest, NextReadsTheSecondPageWithLoadingRaised)
{
    server_->route("GET", hubPath("/hr/employees"), [](const test::FakeRequest &request) {
        test::FakeReply reply = jsonReply(R"({"items": [{"id": "e1", "name": "Salim"}], "total": 21})");
        // Held, so that the page shows what it does while it loads.
        reply.holdUntilReleased = test::queryOf(request).queryItemValue(QStringLiteral("page")) == u"2";
        return reply;
    });
    AdministrationPage &page = hub();
    auto *pager = named<ReferencePager>(&page, "employeesPager");
    EXPECT_EQ(pager->previousButton()->text(), QStringLiteral("Previous"));
    EXPECT_EQ(pager->nextButton()->text(), QStringLiteral("Next"));
    click(pager->nextButton());
    // Checked right after the click, with no turn of the event loop between, so loading must be
    // raised by the click itself and not when the request goes out.
    EXPECT_TRUE(page.controller().loading());
    ASSERT_TRUE(processUntil([&] { return requestsTo(hubPath("/hr/employees")).size() == 2; }));
    test::settleWidgets();
    EXPECT_FALSE(page.refreshButton()->isEnabled());
    EXPECT_FALSE(named<QPushButton>(&page, "addEmployee")->isEnabled());
    // The pager is looked up afresh from here on, because a redraw can put new widgets in place of
    // the one found earlier.
    EXPECT_FALSE(named<ReferencePager>(&page, "employeesPager")->previousButton()->isEnabled());
    EXPECT_FALSE(named<ReferencePager>(&page, "employeesPager")->nextButton()->isEnabled());
    server_->release(hubPath("/hr/employees"));
    ASSERT_TRUE(settled(page));
    const auto reads = requestsTo(hubPath("/hr/employees"));
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(test::queryOf(reads.back()).queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
    EXPECT_EQ(named<ReferencePager>(&page, "employeesPager")->text(), QStringLiteral("2 / 2 · 21 results"));
    // Page 2 is the last of two, so there is now a page to go back to.
    EXPECT_TRUE(named<ReferencePager>(&page, "employeesPager")->previousButton()->isEnabled());
}

// A click on a row must open the profile of the employee in that row, as a pushed page and not by
// a named target, and coming back must not make the hub read again.
TEST_F(AdministrationPageTest, AnEmployeeRowPushesTheProfileOfItsId)
{
    AdministrationPage &page = hub();
    auto *table = named<ReferenceTable>(&page, "employeesTable");
    ASSERT_TRUE(table);
    // Offered a width of only 100, the table still asks for at least 640 and does not squeeze its
    // columns.
    EXPECT_GE(table->tableWidth(100), 640);
    const QList<RaisedResultRow *> rows = table->shownRows();
    ASSERT_EQ(rows.size(), 2);
    // The second row is e2. Its texts begin with the name, the job title and the yearly leave
    // days, served as the number 21.
    const QStringList first = texts(rows[1]);
    EXPECT_EQ(first.mid(0, 3),
        (QStringList {
            QStringLiteral("Maryam Al-Kindi"), QStringLiteral("Secretary"), QStringLiteral("21") }));
    const auto before = hubReads().size();
    QTest::mouseClick(rows[1], Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return !navigator_.pushedPages.empty(); }));
    ASSERT_EQ(navigator_.requests.back().kind, test::NavigationRequest::Kind::pushPage);
    EXPECT_EQ(navigator_.requests.back().target, QString());
    // The cast gives null for any other kind of page, so the assertion below also checks the type
    // pushed.
    auto *profile = qobject_cast<EmployeeProfilePage *>(navigator_.pushedPages.back().get());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->controller().employeeId(), QStringLiteral("e2"));
    // Nothing reloads when the profile closes.
    navigator_.pushedPages.clear();
    test::settleWidgets();
    // hubReads filters by path and not by sender, so a read under the same paths made by the
    // profile would be counted here as well.
    EXPECT_EQ(hubReads().size(), before + 0);
}

// The page closes while the third answer is held. When that answer is released, the remaining
// employees, leaves and holidays must not be asked for.
TEST_F(AdministrationPageTest, AHubClosedWhileItReadsSendsNothingMore)
{
    test::FakeReply held = jsonReply(R"({"items": []})");
    held.holdUntilReleased = true;
    server_->route("GET", hubPath("/administration/credentials"), held);
    // hub() would wait for a load that cannot end while the answer is held, so the page is opened
    // directly.
    open<AdministrationPage>();
    ASSERT_TRUE(processUntil([&] { return !requestsTo(hubPath("/administration/credentials")).empty(); }));
    closePage();
    server_->release(hubPath("/administration/credentials"));
    test::settleWidgets();
    // The three are the own record, the policy and the credentials.
    EXPECT_EQ(hubReads().size(), 3u);
}

// The page is mirrored as a whole, but the pager's count keeps its own direction so that current
// page and page count stay in the order written.
TEST_F(AdministrationPageTest, InArabicTheHubReadsRightToLeftAndThePagerLeftToRight)
{
    // Set before the hub is opened, so that the page is built in Arabic from the start.
    language_ = "ar";
    AdministrationPage &page = hub();
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
    auto *pager = named<ReferencePager>(&page, "employeesPager");
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->pageLabel()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(pager->text(), QString::fromUtf8("1 / 1 · 2 نتيجة"));
    EXPECT_EQ(pager->previousButton()->text(), QString::fromUtf8("السابق"));
    EXPECT_EQ(pager->nextButton()->text(), QString::fromUtf8("التالي"));
    EXPECT_TRUE(texts(&page).contains(QString::fromUtf8("شؤون الموظفين")));
}

// Runs the owner's whole load against the demo office and not against the small office of the
// other tests; one unanswered or malformed read would leave an error on the controller.
TEST_F(AdministrationPageTest, TheDemoOfficeAnswersEveryReadOfTheOwnersHub)
{
    openPublicDemoAsOwner();
    AdministrationPage &page = open<AdministrationPage>();
    // On a timeout the number of answers received tells how far the load got.
    ASSERT_TRUE(settled(page)) << page.controller().answers();
    EXPECT_FALSE(page.controller().error().has_value());
    // The office's staff come in the hub's pages of twenty, as its pager counts them.
    ASSERT_GT(page.controller().employeesTotal(), AdministrationController::pageSize);
    // More staff than fit on a page are required above, so the first page must be exactly full.
    EXPECT_EQ(page.controller().employees().rowCount(), AdministrationController::pageSize);
}

} // namespace
} // namespace rarade
