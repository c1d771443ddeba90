// The employee profile over the fake office server: its sections and dashes, the write buttons,
// timesheet and certificates by permission and role, the entry, increase and salary dialogs with the reload
// after each, the failure texts, and answers that arrive after a sign-in elsewhere.
#include "app/administration/employee_attendance.h"
#include "app/administration/employee_certificates.h"
#include "app/administration/employee_profile.h"
#include "app/administration/salary_editor.h"
#include "app/ui/kit/bidi_text.h"
#include "tests/administration/employee_file_test_support.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

// These three are initialised in the order written, each from the one before, so they must not be
// reordered.
const std::string employee = test::employeeId(4);
const QByteArray base = "/api/v1/hr/employees/" + QByteArray::fromStdString(employee);
const QByteArray profilePath = base + "/profile";

// The figures agree: 650.500 plus 150.000 is the gross 800.500, less 10.000 and plus 12.500 is the
// net 803.000, and 3.000 percent of the gross is 24.015. The empty nationality, the warning
// without a note and the unknown "overtime" kind are there for the edge cases. The argument sets
// only the annual increase's revision; the salary keeps its own, 3, so a mix-up of the two would
// show.
Json fullProfile(int revision = 4)
{
    return Json { { "employee",
                      Json { { "name", "Maryam Al-Kindi" }, { "job_title", "Legal researcher" },
                          { "birth_date", "1994-03-07" }, { "start_date", "2021-09-01" },
                          { "phone", "+968 9123 4567" }, { "email", "maryam@office.om" },
                          { "nationality", "" } } },
        { "salary",
            Json { { "basic_salary", "650.500" },
                { "allowances", Json::array({ Json { { "name", "Housing" }, { "amount", "150.000" } } }) },
                { "gross", "800.500" }, { "deduction", "10.000" }, { "revision", 3 } } },
        { "leave", Json { { "entitlement", "30" }, { "taken", "4.5" }, { "remaining", "25.500" } } },
        { "annual",
            Json { { "percent", "3.000" }, { "next_year", 2027 }, { "estimated_amount", "24.015" },
                { "revision", revision } } },
        { "monthly",
            Json {
                { "month", "2026-12" }, { "bonus", "12.500" }, { "deduction", "0" }, { "net", "803.000" } } },
        { "events",
            Json::array({ Json { { "kind", "bonus" }, { "event_date", "2026-12-10" },
                              { "note", "Early filing" }, { "amount", "12.500" } },
                Json { { "kind", "warning" }, { "event_date", "2026-11-20" }, { "amount", "0.000" } },
                Json { { "kind", "overtime" }, { "event_date", "2026-10-01" }, { "amount", "5.250" } } }) } };
}

QStringList texts(std::initializer_list<const char *> lines)
{
    QStringList out;
    for (const char *line : lines) {
        out.append(QString::fromUtf8(line));
    }
    return out;
}

// These are the English titles as shown, and also the keys by which the tests ask the page for a
// section's lines. A test in another language needs that language's title instead.
const QString personal = QStringLiteral("Personal and employment details");
const QString leave = QStringLiteral("Leave balance");
const QString salary = QStringLiteral("Monthly salary breakdown");
const QString annual = QStringLiteral("Annual increase");
const QString history = QStringLiteral("Warnings, bonuses, deductions and increase history");

class EmployeeProfileTest : public test::EmployeeFileTest {
protected:
    // The default answers are in place before any page opens. A test that wants another answer
    // routes the same path again before it opens or reloads the page.
    void SetUp() override
    {
        EmployeeFileTest::SetUp();
        serveAchievements(Json::array({ test::achievement("c1", "Bar admission", true) }), false);
        server_->route("GET", profilePath, jsonReply(fullProfile()));
    }
    // Opens the page and waits until its profile has been read and the page is at rest. It uses
    // EXPECT because a fatal assertion cannot be used in a function that returns a value, so after
    // a timeout the test goes on with the page as it is.
    EmployeeProfilePage &loaded()
    {
        auto &page = open<EmployeeProfilePage>(QString::fromStdString(employee));
        EXPECT_TRUE(processUntil([&] { return reads() > 0 && settled(page); }));
        return page;
    }
    // At rest means that the busy bar is hidden and the server's count for the profile path agrees
    // with the reads recorded there.
    bool settled(EmployeeProfilePage &page) const
    {
        return !page.busyBar()->isVisible() && server_->requestCount(profilePath) == int(reads());
    }
    // Counts the requests recorded so far, not those of one page, so a test that expects a reload
    // takes the count first and waits for it to grow.
    size_t reads() const { return requestsTo(profilePath, "GET").size(); }
};

// A section's lines come as one flat list, each label followed by its value. Amounts lose their
// trailing zeros, so "25.500" reads 25.5 and "150.000" reads 150, and the empty nationality
// becomes a dash.
TEST_F(EmployeeProfileTest, TheSectionsShowTheAnswerInTheirOrder)
{
    auto &page = loaded();
    EXPECT_EQ(requestsTo(profilePath, "GET").size(), 1u);
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Maryam Al-Kindi"));
    EXPECT_EQ(page.sectionTitles(),
        (QStringList { personal, QStringLiteral("achievements"), leave, salary, annual, history }));
    EXPECT_EQ(page.lines(personal),
        texts({ "Job title", "Legal researcher", "Date of birth", "1994-03-07", "Employment start",
            "2021-09-01", "Phone", "+968 9123 4567", "Email", "maryam@office.om", "Nationality", "—" }));
    EXPECT_EQ(page.lines(leave), texts({ "Entitlement", "30", "Taken", "4.5", "Remaining", "25.5" }));
    EXPECT_EQ(page.lines(salary),
        texts({ "Basic", "650.5 OMR", "Housing", "150 OMR", "Gross salary", "800.5 OMR", "Salary deduction",
            "10 OMR", "Bonuses 2026-12", "12.5 OMR", "Deductions 2026-12", "0 OMR", "Net this month",
            "803 OMR" }));
    // The date is built from the year alone: next_year 2027 gives 1/1/2027.
    EXPECT_EQ(page.lines(annual),
        texts({ "Percentage of gross", "3%", "Next scheduled date", "1/1/2027",
            "Estimate based on current salary", "24.015 OMR",
            "Calculated from gross salary and added to basic once per year." }));
    // A warning has no amount, an event without a note no note line, an unknown kind its code.
    EXPECT_EQ(page.lines(history),
        texts({ "Bonus · 2026-12-10", "Early filing", "12.5 OMR", "Warning · 2026-11-20",
            "overtime · 2026-10-01", "5.25 OMR" }));
}

// Covers several ways for data to be absent: a whole object gone, a single member gone, a member
// of the wrong type and an empty list.
TEST_F(EmployeeProfileTest, MissingMembersShowDashes)
{
    Json bare = fullProfile();
    bare.erase("leave");
    bare.erase("salary");
    bare["monthly"].erase("month");
    bare["annual"].erase("next_year");
    // A string where an object belongs counts as missing, so the title falls back to the general
    // one and the personal details show dashes.
    bare["employee"] = "not an object";
    bare["events"] = Json::array();
    server_->route("GET", profilePath, jsonReply(bare));
    auto &page = loaded();
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Employee profile"));
    EXPECT_EQ(page.lines(leave), texts({ "Entitlement", "—", "Taken", "—", "Remaining", "—" }));
    // Without the salary object there is no allowance row at all, so the gross follows the basic
    // directly. The monthly amounts are still there and only their month turns into a dash.
    EXPECT_EQ(page.lines(salary),
        texts({ "Basic", "— OMR", "Gross salary", "— OMR", "Salary deduction", "— OMR", "Bonuses —",
            "12.5 OMR", "Deductions —", "0 OMR", "Net this month", "803 OMR" }));
    // Index 3 is the value of the second label and value pair, the scheduled date.
    EXPECT_EQ(page.lines(annual)[3], QStringLiteral("1/1/—"));
    EXPECT_EQ(page.lines(personal)[1], QStringLiteral("—"));
    EXPECT_EQ(page.lines(history), texts({ "No entries recorded." }));
}

TEST_F(EmployeeProfileTest, WriteButtonsNeedBothWritesAndOnlyTheOwnerSeesTheCertificates)
{
    // The cases separate two rules. The buttons follow the permissions: a lawyer with both writes
    // gets them and an owner with only read does not. The certificates follow the role: that same
    // owner has them and the lawyer does not.
    const struct {
        Json permissions;
        const char *role;
        bool writer;
        bool certificates;
    } cases[] = {
        { Json::array({ "hr.read", "hr.write", "finance.write" }), "OFFICE_OWNER", true, true },
        { Json::array({ "hr.read", "hr.write" }), "HR", false, false },
        { Json::array({ "hr.read", "hr.write", "finance.write" }), "LAWYER", true, false },
        { Json::array({ "hr.read" }), "OFFICE_OWNER", false, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        closePage();
        signIn(officeUser(c.permissions, c.role));
        // Requests from earlier cases are still counted, so each case measures from its own
        // starting point, taken before its page opens.
        const size_t certificateReads = requestsTo(test::achievementsPath, "GET").size();
        auto &page = loaded();
        for (const char *name : { "editSalary", "setIncrease", "addEntry" }) {
            EXPECT_EQ(page.button(name) != nullptr, c.writer) << name;
        }
        EXPECT_EQ(page.achievements() != nullptr, c.certificates);
        EXPECT_EQ(page.sectionTitles().contains(QStringLiteral("achievements")), c.certificates);
        if (c.certificates) {
            ASSERT_TRUE(processUntil(
                [&] { return requestsTo(test::achievementsPath, "GET").size() > certificateReads; }));
            // The newest read belongs to this case, as the wait above has just seen the count
            // grow.
            const auto read = requestsTo(test::achievementsPath, "GET").back();
            EXPECT_EQ(test::queryOf(read).queryItemValue(QStringLiteral("employee_id")),
                QString::fromStdString(employee));
        } else {
            // The condition is never true, so it cannot cut the run short. That gives an unwanted
            // request the chance to turn up before the count is compared.
            test::settlesWithoutWaiting([] { return false; });
            EXPECT_EQ(requestsTo(test::achievementsPath, "GET").size(), certificateReads);
        }
    }
}

TEST_F(EmployeeProfileTest, TheOwnerSeesTheTimesheetBeforeTheCertificatesAndAReloadLeavesItAlone)
{
    const QByteArray timesheet = "/api/v1/administration/attendance/timesheet";
    server_->route(
        "GET", timesheet, jsonReply(R"({"employee_name": "Maryam Al-Kindi", "worked_seconds": 36000})"));
    // Every case signs in with the same permissions, so only the role decides whether the
    // timesheet is there.
    const struct {
        const char *role;
        bool shown;
    } cases[] = { { "OFFICE_OWNER", true }, { "HR", false }, { "LAWYER", false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        closePage();
        signIn(officeUser(Json::array({ "hr.read", "hr.write", "finance.write" }), c.role));
        const size_t before = requestsTo(timesheet, "GET").size();
        auto &page = loaded();
        EXPECT_EQ(page.attendance() != nullptr, c.shown);
        // A hidden panel must not read either: the count has to stay where it was before the page
        // opened.
        if (!page.attendance()) {
            test::settlesWithoutWaiting([] { return false; });
            EXPECT_EQ(requestsTo(timesheet, "GET").size(), before);
            continue;
        }
        EmployeeAttendancePanel *panel = page.attendance();
        ASSERT_TRUE(processUntil(
            [&] { return panel->controller().state().status == PageController::Status::loaded; }));
        ASSERT_EQ(requestsTo(timesheet, "GET").size(), before + 1);
        EXPECT_EQ(
            test::queryOf(requestsTo(timesheet, "GET").back()).queryItemValue(QStringLiteral("employee_id")),
            QString::fromStdString(employee));
        EXPECT_TRUE(panel->isVisible());
        // Between the personal details and the certificates, in the column of the sections.
        QWidget *personalSection = nullptr;
        // Sections share one object name, so the personal one is picked out by its title property.
        for (QWidget *section : page.findChildren<QWidget *>(QStringLiteral("profileSection"))) {
            if (section->property("sectionTitle").toString() == personal) {
                personalSection = section;
            }
        }
        ASSERT_TRUE(personalSection);
        // Neighbouring positions in the shared layout prove the order on screen: personal details
        // at one less than the panel, certificates at one more.
        QLayout *column = panel->parentWidget()->layout();
        ASSERT_TRUE(column);
        const int at = column->indexOf(panel);
        EXPECT_EQ(column->indexOf(personalSection), at - 1);
        EXPECT_EQ(column->indexOf(page.achievements()), at + 1);

        // The refresh must read the profile again while the timesheet count stays at one above the
        // start. The same panel pointer and its kept hours show that the panel was neither rebuilt
        // nor emptied.
        const size_t profileReads = reads();
        page.refreshButton()->click();
        ASSERT_TRUE(processUntil([&] { return reads() > profileReads && settled(page); }));
        test::settlesWithoutWaiting([] { return false; });
        EXPECT_EQ(requestsTo(timesheet, "GET").size(), before + 1);
        EXPECT_EQ(page.attendance(), panel);
        EXPECT_TRUE(panel->isVisible());
        // The 36000 seconds served are exactly ten hours.
        EXPECT_EQ(panel->hoursLabel()->text(), QStringLiteral("Monthly hours: 10:00"));
    }
}

TEST_F(EmployeeProfileTest, AnEntryPostsTheFormUnderTheDialogKeyAndTheCloseReloads)
{
    server_->route("POST", base + "/events", jsonReply("{}"));
    auto &page = loaded();
    // Waits for the panel's own first read before counting. Otherwise that read could arrive late
    // and look like one caused by the reload.
    ASSERT_TRUE(processUntil([&] { return !requestsTo(test::achievementsPath, "GET").empty(); }));
    const size_t certificateReads = requestsTo(test::achievementsPath, "GET").size();
    EmployeeAchievementsPanel *panel = page.achievements();
    const size_t before = reads();
    page.button("addEntry")->click();
    EditDialog *form = test::shownWindow<EditDialog>();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->controller().options().sensitive);
    // Taken from the test's clock and turned into the local date, as the UTC date can differ from
    // it around midnight.
    const QString today = time_.nowUtc().toLocalTime().date().toString(Qt::ISODate);
    EXPECT_EQ(test::fieldText(form, "kind"), QStringLiteral("warning"));
    EXPECT_EQ(test::fieldText(form, "event_date"), today);
    EXPECT_EQ(test::fieldText(form, "amount"), QStringLiteral("0"));
    // Read before saving, since the dialog may no longer exist afterwards.
    const QString key = form->controller().idempotencyKey();
    ASSERT_TRUE(test::saveForm(form, { { QStringLiteral("note"), QStringLiteral("Late to the hearing") } }));
    ASSERT_TRUE(processUntil([&] { return reads() > before && settled(page); }));
    const auto posts = requestsTo(base + "/events", "POST");
    ASSERT_EQ(posts.size(), 1u);
    // Only the note was typed, so the other three values are the form's defaults, and the amount
    // goes out as the text "0" and not as a number.
    EXPECT_EQ(test::bodyOf(posts.front()),
        (Json { { "kind", "warning" }, { "event_date", today.toStdString() }, { "amount", "0" },
            { "note", "Late to the hearing" } }));
    EXPECT_EQ(test::keyOf(posts.front()), key);
    // The panel outlives the reload and does not read again.
    EXPECT_EQ(page.achievements(), panel);
    test::settlesWithoutWaiting([] { return false; });
    EXPECT_EQ(requestsTo(test::achievementsPath, "GET").size(), certificateReads);
}

// Follows one change through a conflict. The first save is refused and leaves the dialog open,
// closing it reloads the page, and a second try succeeds with the revision that the reload
// brought.
TEST_F(EmployeeProfileTest, ThePercentagePutsTheShownRevisionWithoutAKeyAndAConflictStaysInTheDialog)
{
    const QByteArray increase = base + "/annual-increase";
    server_->route("PUT", increase, jsonReply(R"({"error": {"code": "conflict"}})", 409));
    auto &page = loaded();
    page.button("setIncrease")->click();
    EditDialog *form = test::shownWindow<EditDialog>();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->controller().options().sensitive);
    EXPECT_EQ(test::fieldText(form, "percent"), QStringLiteral("3.000"));
    EXPECT_EQ(form->controller().options().previewText,
        QStringLiteral(
            "Added to basic salary on 1 January 2027, once per year. Allowances remain unchanged."));
    // The refused save ends with an error and the dialog still visible, which the helper reports
    // as false.
    EXPECT_FALSE(test::saveForm(form, { { QStringLiteral("percent"), QStringLiteral("4.5") } }));
    EXPECT_TRUE(form->isVisible());
    auto puts = requestsTo(increase, "PUT");
    ASSERT_EQ(puts.size(), 1u);
    // The revision sent is the annual increase's 4, not the salary's 3, and the percentage goes
    // out as typed.
    EXPECT_EQ(test::bodyOf(puts.front()), (Json { { "percent", "4.5" }, { "expected_revision", 4 } }));
    EXPECT_FALSE(puts.front().header("Idempotency-Key").has_value());

    // The server moved on: closing reloads, and the next try sends the new revision.
    Json moved = fullProfile(5);
    // Both new answers are routed before the dialog is closed, because closing it is what starts
    // the reload.
    moved["annual"]["percent"] = "3.500";
    server_->route("GET", profilePath, jsonReply(moved));
    server_->route("PUT", increase, jsonReply("{}"));
    form->reject();
    // value() gives an empty string when the list is too short, so the wait is harmless even if
    // the section has no lines for a moment.
    ASSERT_TRUE(processUntil([&] { return page.lines(annual).value(1) == QStringLiteral("3.5%"); }));
    page.button("setIncrease")->click();
    form = test::shownWindow<EditDialog>();
    ASSERT_TRUE(form);
    // Nothing is typed this time, so the prefilled "3.500" is sent as the server gave it, although
    // the page shows it as 3.5%.
    ASSERT_TRUE(test::saveForm(form));
    puts = requestsTo(increase, "PUT");
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(test::bodyOf(puts.back()), (Json { { "percent", "3.500" }, { "expected_revision", 5 } }));
}

// Checks both ways out of the editor, with and without a save. Each must lead to a new profile
// read, and the one that follows a save must leave the certificates alone.
TEST_F(EmployeeProfileTest, TheSalaryEditorSavesUnderThePagesIdAndItsCloseReloads)
{
    const QByteArray salaryPath = "/api/v1/finance/employee-salaries/" + QByteArray::fromStdString(employee);
    server_->route("POST", salaryPath, jsonReply("{}"));
    auto &page = loaded();
    ASSERT_TRUE(processUntil([&] { return !requestsTo(test::achievementsPath, "GET").empty(); }));
    const size_t certificateReads = requestsTo(test::achievementsPath, "GET").size();
    // The profile keeps the name in its employee part, yet the record handed to the editor has to
    // carry it as well.
    EXPECT_EQ(page.controller().salaryRecord()["name"], "Maryam Al-Kindi");
    const size_t before = reads();
    page.button("editSalary")->click();
    SalaryEditor *editor = test::shownWindow<SalaryEditor>();
    ASSERT_TRUE(editor);
    // The field holds the amount as served, with its zeros, unlike the page, which shows 650.5.
    EXPECT_EQ(editor->basicField()->text(), QStringLiteral("650.500"));
    editor->saveButton()->click();
    ASSERT_TRUE(processUntil([&] { return !requestsTo(salaryPath, "POST").empty(); }));
    ASSERT_TRUE(processUntil([&] { return reads() > before && settled(page); }));
    // Closes the editor if it is still on screen after the save, so that the second half starts
    // without one.
    if (editor && test::showing<SalaryEditor>()) {
        editor->reject();
    }
    test::settlesWithoutWaiting([] { return false; });
    EXPECT_EQ(requestsTo(test::achievementsPath, "GET").size(), certificateReads);

    // A close without a save reloads too.
    const size_t again = reads();
    page.button("editSalary")->click();
    editor = test::shownWindow<SalaryEditor>();
    ASSERT_TRUE(editor);
    editor->reject();
    ASSERT_TRUE(processUntil([&] { return reads() > again && settled(page); }));
}

// The two failures look different. With nothing loaded yet, the retry button carries the text and
// there are no sections. Once a profile has been shown, a failed refresh puts the same text in the
// error label and the old sections stay.
TEST_F(EmployeeProfileTest, FailedLoadsShowTheirTextAndKeepWhatWasShown)
{
    const QString failure
        = QStringLiteral("Could not load employee profile. Check connection and permissions.");
    // This is a successful reply with valid JSON, but an array is no profile, so it must count as
    // a failed load.
    server_->route("GET", profilePath, jsonReply("[]"));
    auto &page = open<EmployeeProfilePage>(QString::fromStdString(employee));
    ASSERT_TRUE(processUntil([&] { return page.retryButton()->isVisible(); }));
    EXPECT_EQ(page.retryButton()->text(), failure);
    EXPECT_TRUE(page.sectionTitles().isEmpty());

    server_->route("GET", profilePath, jsonReply(fullProfile()));
    page.retryButton()->click();
    ASSERT_TRUE(processUntil([&] { return !page.sectionTitles().isEmpty(); }));
    EXPECT_FALSE(page.errorLabel()->isVisible());

    server_->route("GET", profilePath, jsonReply(R"({"error": {"code": "internal"}})", 500));
    page.refreshButton()->click();
    ASSERT_TRUE(processUntil([&] { return page.errorLabel()->isVisible(); }));
    EXPECT_EQ(page.errorLabel()->text(), failure);
    // All six sections are still there, and the leave figure below is still the one from the good
    // load.
    EXPECT_EQ(page.sectionTitles().size(), 6);
    EXPECT_EQ(page.lines(leave)[1], QStringLiteral("30"));
}

TEST_F(EmployeeProfileTest, AfterASignInToAnotherOfficeLateAnswersChangeNothing)
{
    auto &page = loaded();
    // The held answer differs from the shown one in a single figure, 45 instead of 30, so applying
    // it by mistake would be visible.
    Json changed = fullProfile();
    changed["leave"]["entitlement"] = "45";
    server_->route("GET", profilePath,
        FakeReply { .body = QByteArray::fromStdString(changed.dump()), .holdUntilReleased = true });
    const size_t before = reads();
    page.refreshButton()->click();
    // The request must have reached the server before the office changes. Only then is its answer
    // really a late one.
    ASSERT_TRUE(processUntil([&] { return reads() > before; }));
    test::runToEnd(
        session_->api().configure(QString::fromLatin1(server_->baseUrl()), QStringLiteral("54321")));
    server_->releaseAll();
    // Gives the released answer time to arrive. The page must still show 30, and without an error,
    // since a dropped answer is not a failure.
    test::settlesWithoutWaiting([] { return false; }, 40);
    EXPECT_EQ(page.lines(leave)[1], QStringLiteral("30"));
    EXPECT_FALSE(page.errorLabel()->isVisible());
    // Nor does a dialog's close reload.
    page.button("addEntry")->click();
    EditDialog *form = test::shownWindow<EditDialog>();
    ASSERT_TRUE(form);
    // Counted after the dialog opened and before it closes, so a read caused by the close would be
    // noticed.
    const size_t after = reads();
    form->reject();
    test::settlesWithoutWaiting([] { return false; }, 20);
    EXPECT_EQ(reads(), after);
}

// Uses the demo's own data in place of the fake profile, so the checks ask only that each part is
// filled, not for exact values.
TEST_F(EmployeeProfileTest, TheDemoOfficeAnswersEveryEmployeesFile)
{
    openPublicDemoAsOwner();
    for (const int n : { 1, 30 }) {
        SCOPED_TRACE(n);
        closePage();
        // The number is padded with zeros to twelve digits to form the last group of the id, so 30
        // becomes 000000000030.
        const QString id = QStringLiteral("4d0f6e2a-9b1c-4a7e-8f3d-%1").arg(n, 12, 10, QLatin1Char('0'));
        auto &page = open<EmployeeProfilePage>(id);
        ASSERT_TRUE(processUntil([&] {
            return !page.sectionTitles().isEmpty() && page.achievements()
                && page.achievements()->controller().state().status == PageController::Status::loaded;
        }));
        EXPECT_FALSE(page.controller().error().has_value());
        // The general title would mean that the answer had no usable name.
        EXPECT_NE(page.windowTitle(), QStringLiteral("Employee profile"));
        // The second line is the basic salary's value, and a leading dash there would mean that it
        // was missing.
        EXPECT_FALSE(page.lines(salary).value(1).startsWith(QStringLiteral("—")));
        EXPECT_EQ(page.controller().salaryRecord()["employee_id"], id.toStdString());
        EXPECT_GE(page.achievements()->titles().size(), 2);
        EXPECT_FALSE(page.lines(history).contains(QStringLiteral("No entries recorded.")));
    }
}

TEST_F(EmployeeProfileTest, InArabicThePageAndPanelReadRightToLeftWithFiguresLeftToRight)
{
    // Set before the page is opened, so that its texts and layout are built in Arabic.
    language_ = "ar";
    auto &page = loaded();
    ASSERT_TRUE(page.achievements());
    ASSERT_TRUE(processUntil(
        [&] { return page.achievements()->controller().state().status == PageController::Status::loaded; }));
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
    const QString leaveTitle = QString::fromUtf8("رصيد الإجازات");
    // Leave comes third, after the personal details and the certificates, as in English.
    EXPECT_EQ(page.sectionTitles().value(2), leaveTitle);
    // An amount keeps its digits in order inside the Arabic line.
    const QStringList salaryLines = page.lines(QString::fromUtf8("الراتب الشهري المفصّل"));
    ASSERT_GE(salaryLines.size(), 2);
    EXPECT_EQ(salaryLines[0], QString::fromUtf8("الأساسي"));
    // The expected text goes through the same helper from the app, so the comparison includes
    // whatever it adds around the figures to keep them in order.
    EXPECT_EQ(salaryLines[1], isolatedNumbers(QStringLiteral("650.5 OMR")));
    // The name is served data, not a translated text, so it stays as the server sent it.
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Maryam Al-Kindi"));
}

} // namespace
} // namespace rarade
