// Leave in the employee affairs hub: the own balance and requests, the staff's requests and their
// decisions, the official holidays, the leave counting policy behind the password, and the reload
// after every form.
#include "app/administration/leave_forms.h"
#include "app/net/api/api_failure.h"
#include "tests/administration/administration_test_support.h"

namespace rarade {
namespace {

using test::bodyOf;
using test::hubPath;
using test::jsonReply;
using test::processUntil;

// Adds what the leave tests share: finding the open form, cancelling it with the reload that
// follows, and reading the texts of a section's rows. The page, its routes and the recorded
// requests come from the base fixture.
class LeaveTest : public test::AdministrationTest {
protected:
    // The shared form shown over the hub.
    static EditDialog *form()
    {
        // The EXPECT records the failure here, but the null pointer is still returned, so callers
        // assert on it before using the form.
        auto *dialog = test::shownWindow<EditDialog>();
        EXPECT_TRUE(dialog);
        return dialog;
    }
    // Cancels the form and waits for the reload it ends in.
    void cancelled(AdministrationPage &page, EditDialog *dialog)
    {
        // Counted before the form is rejected, since the reload may start as soon as it closes.
        // Waiting for exactly one read more and then for the page to settle leaves nothing running
        // for the next step.
        const auto reads = requestsTo(hubPath("/administration/me")).size();
        dialog->reject();
        ASSERT_TRUE(
            processUntil([&] { return requestsTo(hubPath("/administration/me")).size() == reads + 1; }));
        ASSERT_TRUE(settled(page));
    }
    static QStringList rowTexts(QWidget *section, const char *name)
    {
        QStringList found;
        // The rows share one object name, so this collects every match under the section, in the
        // order of its children.
        for (QLabel *label : section->findChildren<QLabel *>(QString::fromLatin1(name))) {
            found << label->text();
        }
        return found;
    }
};

// Takes the balance from a full answer first, then from one whose leaves are null, on the same
// page.
TEST_F(LeaveTest, TheOwnSectionShowsTheBalanceAndRequestsOrDashes)
{
    AdministrationPage &page = hub();
    QWidget *own = named(&page, "ownLeave");
    ASSERT_TRUE(own);
    const QStringList shown = texts(own);
    // The three figures belong together: 30 less 3.5 used leaves 26.5, so half days must survive
    // the formatting.
    for (const char *text : { "Entitlement", "30", "Used", "3.5", "Remaining", "26.5" }) {
        EXPECT_TRUE(shown.contains(QString::fromLatin1(text))) << text;
    }
    EXPECT_EQ(rowTexts(own, "rowTitle"), QStringList { QString::fromUtf8("2025-02-02 — 2025-02-04") });
    EXPECT_EQ(rowTexts(own, "rowDetail"), QStringList { QString::fromUtf8("3 · pending") });
    ASSERT_TRUE(named<QPushButton>(&page, "requestLeave"));
    EXPECT_EQ(named<QPushButton>(&page, "requestLeave")->text(), QStringLiteral("Request leave"));

    // The new answer takes effect only with the next read, hence the click on refresh after it.
    server_->route("GET", hubPath("/administration/me"), jsonReply(R"({"leaves": null})"));
    click(page.refreshButton());
    ASSERT_TRUE(settled(page));
    const AdministrationController::Balance dashes = page.controller().balance();
    EXPECT_EQ(QStringList({ dashes.entitlement, dashes.used, dashes.remaining }),
        QStringList({ QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—") }));
    // Exactly three dashes, one for each balance figure, so the section adds no dash of its own
    // for the empty list of requests.
    EXPECT_EQ(texts(named(&page, "ownLeave")).count(QStringLiteral("—")), 3);
    // Having no balance to show does not take away the way to request leave.
    EXPECT_TRUE(named<QPushButton>(&page, "requestLeave"));
}

// The three rows show the order of the fallbacks: the requester's name, then the name of the
// employee found on the page, and last the general "Leave request".
TEST_F(LeaveTest, AStaffRequestIsTitledByItsRequesterOrTheEmployeeOnThePage)
{
    AdministrationPage &page = hub();
    QWidget *staff = named(&page, "staffRequests");
    ASSERT_TRUE(staff);
    EXPECT_EQ(rowTexts(staff, "rowTitle"),
        (QStringList { QString::fromUtf8("Huda Al-Balushi · 2025-03-01 — 2025-03-03"),
            QString::fromUtf8("Maryam Al-Kindi · 2025-03-01 — 2025-03-03"),
            QString::fromUtf8("Leave request · 2025-03-01 — 2025-03-03") }));
    EXPECT_EQ(rowTexts(staff, "rowDetail").front(), QString::fromUtf8("3 days · pending"));
    EXPECT_EQ(rowTexts(staff, "rowDetail")[1], QString::fromUtf8("3 days · approved"));
}

// In Arabic a known status is translated, and an unknown or empty one becomes a dash. In English
// the code is returned unchanged, so "withdrawn" stays "withdrawn" and an empty status stays
// empty.
TEST_F(LeaveTest, StatusLabelsReadInArabicAndAsTheCodeInEnglish)
{
    const struct {
        const char *status;
        const char *arabic;
    } cases[] = {
        { "pending", "قيد المراجعة" },
        { "approved", "معتمدة" },
        { "rejected", "مرفوضة" },
        { "cancelled", "ملغاة" },
        { "withdrawn", "—" },
        { "", "—" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(leaveStatusLabel(QString::fromLatin1(c.status), true), QString::fromUtf8(c.arabic));
        EXPECT_EQ(leaveStatusLabel(QString::fromLatin1(c.status), false), QString::fromLatin1(c.status));
    }
}

// Fills in only the two dates, so the notes are left as the form opened them.
TEST_F(LeaveTest, ALeaveRequestLeavesOutEmptyNotesAndReloads)
{
    AdministrationPage &page = hub();
    click(named<QPushButton>(&page, "requestLeave"));
    EditDialog *dialog = form();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Request leave"));
    server_->route("POST", hubPath("/administration/leaves"), jsonReply(R"({"id": "l2"})", 201));
    // Taken before the save, so that the read made when the hub first opened is not mistaken for
    // the reload.
    const auto reads = requestsTo(hubPath("/administration/me")).size();
    ASSERT_TRUE(test::saveForm(dialog,
        { { QStringLiteral("start_date"), QStringLiteral("2025-04-01") },
            { QStringLiteral("end_date"), QStringLiteral("2025-04-03") } }));
    const auto posts = requestsTo(hubPath("/administration/leaves"), "POST");
    ASSERT_EQ(posts.size(), 1u);
    // The whole body is compared, so an empty "notes" entry would fail here.
    EXPECT_EQ(bodyOf(posts.front()), (Json { { "start_date", "2025-04-01" }, { "end_date", "2025-04-03" } }));
    // The request carries a key of its own, which the policy's PUT further down does not.
    EXPECT_TRUE(test::isRequestKey(test::keyOf(posts.front())));
    ASSERT_TRUE(processUntil([&] { return requestsTo(hubPath("/administration/me")).size() == reads + 1; }));
}

// Runs once for each answer on a new page. Both decisions go to the same path and differ only in
// the "approved" flag of the body.
TEST_F(LeaveTest, ADecisionPostsItsReasonAndWhetherItApproves)
{
    for (const bool approve : { true, false }) {
        SCOPED_TRACE(approve);
        closePage();
        AdministrationPage &page = hub();
        const QByteArray path = hubPath("/administration/leaves/r1/decision");
        // The reply says "approved" in both passes; the test looks at what was sent and not at the
        // status that came back.
        server_->route("POST", path, jsonReply(R"({"status": "approved"})"));
        // The server's record goes on from one pass to the next, so the posts are counted from
        // here and not from zero.
        const auto before = requestsTo(path).size();
        click(named<QToolButton>(named(&page, "staffRequests"), approve ? "approveLeave" : "rejectLeave"));
        EditDialog *dialog = form();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(),
            approve ? QStringLiteral("Approve leave") : QStringLiteral("Reject leave"));
        // A reason is asked for either way.
        dialog->controller().save();
        // Gives the refused save time to act, so that a form that closed or a post that went out
        // would be seen by the checks below.
        test::settleWidgets();
        EXPECT_TRUE(dialog->isVisible());
        // Field 0 is the reason, the field the form must complain about.
        EXPECT_TRUE(dialog->controller().fieldError(0));
        EXPECT_EQ(requestsTo(path).size(), before);
        ASSERT_TRUE(
            test::saveForm(dialog, { { QStringLiteral("reason"), QStringLiteral("Court session") } }));
        const auto posts = requestsTo(path, "POST");
        ASSERT_EQ(posts.size(), before + 1);
        EXPECT_EQ(bodyOf(posts.back()), (Json { { "reason", "Court session" }, { "approved", approve } }));
    }
}

// Cancels each form without saving, so the reload is shown to follow from the closing and not from
// a successful write.
TEST_F(LeaveTest, EveryFormReloadsTheHubWhenItCloses)
{
    AdministrationPage &page = hub();
    // Each entry opens its form only when called, on the page as it is after the reloads before
    // it. The credential form is opened through the controller and not by a button.
    const struct {
        const char *what;
        std::function<void()> open;
    } cases[] = {
        { "request", [&] { click(named<QPushButton>(&page, "requestLeave")); } },
        { "decision", [&] { click(named<QToolButton>(&page, "approveLeave")); } },
        { "holiday", [&] { click(named<QPushButton>(&page, "addHoliday")); } },
        { "policy", [&] { click(named<QPushButton>(&page, "leavePolicy")); } },
        { "credential", [&] { page.controller().credential(QStringLiteral("license")); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        EditDialog *dialog = form();
        ASSERT_TRUE(dialog);
        // Without raising loading.
        cancelled(page, dialog);
        // The refresh button is usable again, so the reload has not left the page in its loading
        // state.
        EXPECT_TRUE(page.refreshButton()->isEnabled());
    }
}

TEST_F(LeaveTest, HolidaysPostTheirThreeFieldsOrShowThatThereAreNone)
{
    AdministrationPage &page = hub();
    EXPECT_EQ(rowTexts(named(&page, "holidays"), "rowTitle"), QStringList { QStringLiteral("National Day") });
    server_->route("POST", hubPath("/hr/holidays"), jsonReply(R"({"id": "h2"})", 201));
    click(named<QPushButton>(&page, "addHoliday"));
    EditDialog *dialog = form();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add official holiday"));
    ASSERT_TRUE(test::saveForm(dialog,
        { { QStringLiteral("holiday_date"), QStringLiteral("2025-07-23") },
            { QStringLiteral("name"), QStringLiteral("Renaissance Day") },
            { QStringLiteral("reason"), QStringLiteral("Royal decree") } }));
    const auto posts = requestsTo(hubPath("/hr/holidays"), "POST");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(bodyOf(posts.front()),
        (Json {
            { "holiday_date", "2025-07-23" }, { "name", "Renaissance Day" }, { "reason", "Royal decree" } }));

    // The list is emptied only after the save, so the first part still sees National Day and the
    // second sees the section with nothing in it.
    server_->route("GET", hubPath("/hr/holidays"), jsonReply(R"({"items": []})"));
    // Lets the reload started by the closed form end before refresh is clicked, so that the click
    // starts a read of its own with the empty list.
    ASSERT_TRUE(settled(page));
    click(page.refreshButton());
    ASSERT_TRUE(settled(page));
    EXPECT_TRUE(texts(named(&page, "holidays")).contains(QStringLiteral("No holidays recorded")));
}

// Opens the policy form once for each text, all on one page. A valid list is sent as numbers; a
// bad one keeps the form open with its error and sends nothing.
TEST_F(LeaveTest, ThePolicySendsTheWeekdaysTypedOrRefusesThemUnsent)
{
    // A null text leaves the field as the form opened it, and a missing "sent" means that the save
    // must be refused. So "5, 6" goes out as the list 5 and 6, while the empty item in "4,,5" and
    // the semicolon in "4;5" stop the save.
    const struct {
        const char *typed;
        std::optional<Json> sent;
    } cases[] = {
        { nullptr, Json::array({ 4, 5 }) },
        { "5, 6", Json::array({ 5, 6 }) },
        { "4,,5", std::nullopt },
        { "4;5", std::nullopt },
    };
    // The policy holds neither weekend days nor a version. The form therefore starts from "4,5",
    // and the body below sends null as the expected version.
    server_->route("GET", hubPath("/administration/policy"), jsonReply(R"({"include_weekends": true})"));
    server_->route("PUT", hubPath("/administration/policy"), jsonReply(R"({"version": 1})"));
    AdministrationPage &page = hub();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "as opened");
        const auto puts = requestsTo(hubPath("/administration/policy"), "PUT").size();
        click(named<QPushButton>(&page, "leavePolicy"));
        EditDialog *dialog = form();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Leave counting policy"));
        // Confirmed recently: no password is asked.
        ASSERT_TRUE(processUntil([&] { return !dialog->controller().passwordShown(); }));
        // Checked in every pass, so neither the text typed before nor the reply to an earlier PUT
        // has changed what the form starts from.
        EXPECT_EQ(test::fieldText(dialog, "weekend_days"), QStringLiteral("4,5"));
        EXPECT_EQ(test::fieldText(dialog, "weekends"), QStringLiteral("yes"));
        EXPECT_EQ(test::fieldText(dialog, "holidays"), QStringLiteral("no"));
        url::QueryItems typed;
        if (c.typed) {
            typed.push_back({ QStringLiteral("weekend_days"), QString::fromLatin1(c.typed) });
        }
        const bool closed = test::saveForm(dialog, typed);

        EXPECT_EQ(closed, c.sent.has_value());
        const auto sent = requestsTo(hubPath("/administration/policy"), "PUT");
        // A refused form is still open. It has to be cancelled, with its reload awaited, before
        // the next pass can open another.
        if (!c.sent) {
            EXPECT_EQ(dialog->controller().error(),
                QStringLiteral("Review the required fields, dates and amount precision, then try again."));
            EXPECT_EQ(sent.size(), puts);
            cancelled(page, dialog);
            continue;
        }
        ASSERT_EQ(sent.size(), puts + 1);
        // The form's "yes" and "no" become booleans, and the days become numbers and not texts.
        EXPECT_EQ(bodyOf(sent.back()),
            (Json { { "include_weekends", true }, { "include_holidays", false }, { "weekend_days", *c.sent },
                { "expected_version", nullptr } }));
        EXPECT_FALSE(sent.back().header("Idempotency-Key"));
        ASSERT_TRUE(settled(page));
    }
}

// Saves the unchanged policy twice, with and without a recent confirmation, and checks the order
// of the writes and the version sent with them.
TEST_F(LeaveTest, ThePolicyGoesAfterThePasswordUnlessConfirmedRecentlyWithTheVersionRead)
{
    server_->route("PUT", hubPath("/administration/policy"), jsonReply(R"({"version": 4})"));
    server_->route("POST", hubPath("/auth/reauth"), jsonReply(R"({"ok": true})"));
    for (const bool recent : { true, false }) {
        SCOPED_TRACE(recent);
        closePage();
        // Set before the page and the form are opened, so that the form finds this pass's answer
        // when it asks.
        server_->route("GET", "/api/v1/auth/reauth-status",
            jsonReply(recent ? R"({"recent":true,"valid_for_seconds":60})" : R"({"recent":false})"));
        AdministrationPage &page = hub();
        const auto before = server_->requests().size();
        click(named<QPushButton>(&page, "leavePolicy"));
        EditDialog *dialog = form();
        ASSERT_TRUE(dialog);
        if (recent) {
            ASSERT_TRUE(processUntil([&] { return !dialog->controller().passwordShown(); }));
        } else {
            dialog->controller().setPassword(QStringLiteral("s3cret pass"));
        }
        ASSERT_TRUE(test::saveForm(dialog));
        // Gathers what is not a GET from the server's whole record, which still holds the writes
        // of the first pass.
        QStringList writes;
        for (const test::FakeRequest &request : server_->requests()) {
            if (request.method != "GET") {
                writes << QString::fromLatin1(request.method + ' ' + request.path);
            }
        }
        // Keeps the last write when no password was needed and the last two when it was. With PUT
        // from the first pass and then POST and PUT, three writes less two start at index 1, which
        // leaves the POST and PUT of this pass.
        writes = writes.mid(writes.size() - (recent ? 1 : 2));
        EXPECT_EQ(writes.back(), QStringLiteral("PUT /api/v1/administration/policy"));
        if (!recent) {
            EXPECT_EQ(writes.front(), QStringLiteral("POST /api/v1/auth/reauth"));
        }
        const auto puts = requestsTo(hubPath("/administration/policy"), "PUT");
        // The version is the one that was read with the policy, 3, and not the 4 that the reply to
        // the PUT carries.
        EXPECT_EQ(json::integer(bodyOf(puts.back()), "expected_version"), 3);
        EXPECT_GT(server_->requests().size(), before);
    }
}

// Reads the controller's policy directly, without opening the form, for answers that are complete,
// empty or of the wrong types.
TEST_F(LeaveTest, ThePolicyFormStartsFromWhatTheReadPolicyHoldsOrItsDefaults)
{
    // An absent list and one that is not a list both fall back to "4,5", but an empty list is kept
    // as no days. Within a list, items that are not integers are skipped: 4, "x", 5.5, null and 6
    // give "4,6". Only a real true counts as yes, so the text "true" and the number 1 read as no.
    // The version is kept in whatever type it came, since it is sent back as it was read.
    const struct {
        const char *name;
        const char *answer;
        const char *weekends, *holidays, *days;
        Json version;
    } cases[] = {
        { "empty", "{}", "no", "no", "4,5", Json() },
        { "full",
            R"({"include_weekends": true, "include_holidays": true, "weekend_days": [5, 6], "version": 3})",
            "yes", "yes", "5,6", Json(3) },
        { "no days", R"({"weekend_days": []})", "no", "no", "", Json() },
        { "days not integers skipped", R"({"weekend_days": [4, "x", 5.5, null, 6]})", "no", "no", "4,6",
            Json() },
        { "days not a list", R"({"weekend_days": "4,5,6"})", "no", "no", "4,5", Json() },
        { "flags not booleans", R"({"include_weekends": "true", "include_holidays": 1})", "no", "no", "4,5",
            Json() },
        { "version kept as sent", R"({"version": "v7"})", "no", "no", "4,5", Json("v7") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        closePage();
        // The policy is read when the hub opens, so the answer has to be in place first and the
        // page of the pass before closed.
        server_->route("GET", hubPath("/administration/policy"), jsonReply(c.answer));
        AdministrationPage &page = hub();
        const AdministrationController::LeavePolicy &policy = page.controller().policy();
        EXPECT_EQ(policy.weekends, QString::fromLatin1(c.weekends));
        EXPECT_EQ(policy.holidays, QString::fromLatin1(c.holidays));
        EXPECT_EQ(policy.weekendDays, QString::fromLatin1(c.days));
        EXPECT_EQ(policy.version, c.version);
    }
}

TEST_F(LeaveTest, WeekendDaysParseTrimmedIntegersOrRefuseAsTheOwnersInput)
{
    EXPECT_EQ(weekendDays(QStringLiteral(" 5 , 6 ")), (std::vector<long long> { 5, 6 }));
    // The list is returned as typed: the order stays, the second 6 is not dropped, and 9 is
    // accepted although a week has seven days.
    EXPECT_EQ(weekendDays(QStringLiteral("6,4,6,9")), (std::vector<long long> { 6, 4, 6, 9 }));
    // Empty text is refused as well, so it does not stand for an empty list here. One bad item
    // refuses the whole text, as "4,five" and "4.5" show.
    for (const char *text : { "", "4,,5", "4;5", "4,five", "4.5" }) {
        SCOPED_TRACE(text);
        try {
            weekendDays(QString::fromLatin1(text));
            // Reached only when nothing was thrown, so a text that is accepted fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const ApiFailure &failure) {
            // The failure is made on the client but carries the code and the 422 of a refused
            // input, so a form can show it like an answer from the server.
            EXPECT_EQ(failure.code(), QStringLiteral("validateInput"));
            EXPECT_EQ(failure.status(), 422);
        }
    }
}

} // namespace
} // namespace rarade
