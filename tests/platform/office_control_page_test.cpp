// One office's control page: what it reads and when, the views of a read, and the decisions.
#include "app/platform/office_control_page.h"
#include "app/platform/office_directory.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/page/record_list_model.h"
#include "tests/office/shown_form.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/edit_dialog_fields.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include <chrono>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using test::processUntil;
using test::shownTexts;

// The two steps of a read: a POST asks the office for its data, then a GET reads the control
// record. The number 12 must match the default id in office(), or the routes and the request
// counts would miss the page's calls.
constexpr char fetchPath[] = "/api/v1/platform/offices/12/control/fetch";
constexpr char controlPath[] = "/api/v1/platform/offices/12/control";

// The id is a Json value so that a test can pass a number, or a string that cannot be used in a
// path.
Json office(Json id = "12")
{
    return { { "id", std::move(id) }, { "name", "Al Noor Advocates" }, { "serial", "10234" },
        { "status", "active" } };
}

// A control record with every section filled.
Json fullControl()
{
    // Details here are relied on below. The ids r1 and l1 appear in the paths of the decisions,
    // the main branch has a name that differs from the office's, one device of the two is pending,
    // and the users come wrapped in "items" while the other lists are plain arrays.
    return Json::parse(R"({
      "name": "Al Noor Advocates", "status": "active", "created_at": "2025-11-02T09:00:00Z",
      "user_limit": 25, "device_limit": 40, "inventory_status": "current",
      "branches": [ { "serial": "10234", "name": "Head office", "main": true },
                    { "serial": "10235", "name": "Sohar branch" } ],
      "pending_registrations": [ { "id": "r1", "name": "Salim Al Harthy" } ],
      "devices": [ { "name": "Reception PC", "user": "Aisha", "os": "Windows 11", "type": "desktop", "status": "approved" },
                   { "name": "Tablet", "user": "Salim", "type": "tablet", "status": "pending" } ],
      "users": { "items": [ { "name": "Aisha Al Balushi", "role": "LAWYER", "active": true },
                            { "name": "Old clerk", "role": "SECRETARY", "active": false } ] },
      "branch_links": [ { "id": "l1", "other_name": "Muscat Legal", "other_serial": "20411" } ],
      "branch_requests": [ { "other_name": "Dhofar Law", "other_serial": "30122" } ]
    })");
}

// The usual course of a test is answer() to set the replies, openOffice() to open the page,
// fetched() to press the button and wait, then checks on the texts and on the requests the server
// recorded. Time is the test's own clock, so waits pass when time_ is advanced and not by
// sleeping.
class OfficeControl : public test::PlatformTest {
protected:
    OfficeControlPage &openOffice(Json record = office())
    {
        return open<OfficeControlPage>(std::move(record));
    }
    // Calling it again replaces the replies for both paths, which the tests that loop over cases
    // use. A test that needs an odd reply routes the GET path once more afterwards.
    void answer(const Json &fetched, const Json &control)
    {
        server_->route("POST", fetchPath, test::jsonReply(fetched));
        server_->route("GET", controlPath, test::jsonReply(control));
    }
    // Counts since the start of the test and not per page, so a test that opens several pages has
    // to expect the running sum.
    size_t reads() const { return requestsTo(controlPath, "GET").size(); }
    // What reached the platform's paths, the session's own requests aside.
    size_t platformRequests() const
    {
        size_t count = 0;
        for (const auto &request : server_->requests()) {
            count += request.path.startsWith("/api/v1/platform/") ? 1 : 0;
        }
        return count;
    }
    size_t fetches() const { return requestsTo(fetchPath, "POST").size(); }
    // Returns nothing because ASSERT_NE needs a void function. A failure here leaves this helper
    // alone, and the calling test continues.
    static void pressFetch(OfficeControlPage &page)
    {
        auto *fetch = page.findChild<QPushButton *>(QStringLiteral("office-control-fetch"));
        ASSERT_NE(fetch, nullptr);
        fetch->click();
    }
    // True whenever nothing is loading, which includes the moment before a reread has begun. After
    // a decision it is therefore paired with a count of reads.
    static bool settled(const OfficeControlPage &page)
    {
        return page.controller().state().status != PageController::Status::loading;
    }
    // Fetches and waits for the view.
    void fetched(OfficeControlPage &page)
    {
        // The click has to put the controller into loading before it returns; otherwise the wait
        // below could end on the state from before the fetch.
        pressFetch(page);
        ASSERT_TRUE(processUntil([&] { return settled(page); }));
    }
    // Gives null when there is no such button, which the tests use to check that a decision is not
    // offered.
    static QPushButton *button(const QWidget &root, const char *name)
    {
        return root.findChild<QPushButton *>(QString::fromLatin1(name));
    }
};

// Until the button is pressed the page lives on the record it was opened with: "10234 · Active" is
// built from that record's serial and status.
TEST_F(OfficeControl, NothingIsSentUntilFetchAndAPlainAnswerReadsOnce)
{
    answer({ { "queued", false } },
        { { "name", "Al Noor Advocates" }, { "inventory_status", "awaiting_office_inventory" } });
    OfficeControlPage &page = openOffice();
    EXPECT_TRUE(shownTexts(&page).contains(u"Basic office details"_qs));
    EXPECT_TRUE(shownTexts(&page).contains(u"10234 · Active"_qs));
    EXPECT_EQ(platformRequests(), 0u);
    fetched(page);
    EXPECT_EQ(fetches(), 1u);
    EXPECT_EQ(reads(), 1u);
    const auto sent = requestsTo(fetchPath, "POST").front();
    // A fetch carries an empty object and no key, unlike the decisions, which are sent with an
    // Idempotency-Key.
    EXPECT_EQ(json::parse(sent.body), Json::object());
    EXPECT_FALSE(sent.header("Idempotency-Key").has_value());
    // An answer that is not queued must leave no reread waiting, even though the inventory is
    // still awaited.
    EXPECT_EQ(time_.pendingTimers(), 0);
    EXPECT_TRUE(shownTexts(&page).contains(u"Waiting for the office server to return its data."_qs));
    EXPECT_NE(button(page, "office-control-fetch"), nullptr) << "fetch data heads the column after a read";
}

// One read follows the fetch at once and three more come after waits, so four in all, at 0, 6, 12
// and 18 seconds on the test's clock. The page stays loading until the last of them.
TEST_F(OfficeControl, AQueuedFetchRereadsThreeTimesSixSecondsApartAndShowsTheLastRead)
{
    answer({ { "queued", true } },
        { { "name", "Al Noor Advocates" }, { "inventory_status", "awaiting_office_inventory" },
            { "pending_registrations", Json::array({ { { "id", "r1" }, { "name", "Salim" } } }) } });
    OfficeControlPage &page = openOffice();
    pressFetch(page);
    for (size_t read = 1; read <= 3; ++read) {
        // Both conditions are needed: the read has to be in and the next timer set before the
        // clock moves, or the advance would pass with no timer to fire.
        ASSERT_TRUE(processUntil([&] { return reads() == read && time_.pendingTimers() == 1; })) << read;
        // One millisecond short of six seconds leaves the timer pending, and the next millisecond
        // fires it, which pins the interval exactly.
        time_.advance(5999ms);
        EXPECT_EQ(time_.pendingTimers(), 1) << "not before six seconds";
        time_.advance(1ms);
    }
    ASSERT_TRUE(processUntil([&] { return settled(page); }));
    EXPECT_EQ(fetches(), 1u);
    EXPECT_EQ(reads(), 4u);
    EXPECT_EQ(time_.pendingTimers(), 0);
    const QStringList texts = shownTexts(&page);
    EXPECT_TRUE(texts.contains(u"Waiting for the office server to return its data."_qs));
    // The record does hold a pending registration, but while the inventory is awaited and nothing
    // has been received, that section stays hidden. The branch links do not wait for the office's
    // inventory.
    EXPECT_FALSE(texts.contains(u"Pending user enrollment"_qs));
    EXPECT_FALSE(texts.contains(u"Users"_qs));
    EXPECT_TRUE(texts.contains(u"Branch links"_qs));
}

// Same awaiting status as in the test above, but with received_at present. That field decides
// between hiding the sections and showing what came earlier.
TEST_F(OfficeControl, DataAlreadyReceivedShowsTheSectionsWhileAwaiting)
{
    // The fetch answer has no "queued" in it, which counts as not queued, so the page settles
    // without the clock moving.
    answer({},
        { { "inventory_status", "awaiting_office_inventory" }, { "received_at", "2026-01-01T07:00:00Z" } });
    OfficeControlPage &page = openOffice();
    fetched(page);
    EXPECT_TRUE(shownTexts(&page).contains(u"Pending user enrollment"_qs));
    EXPECT_TRUE(shownTexts(&page).contains(u"Approved devices"_qs));
}

// Overtaking is tracked by a generation number: the second fetch raises it to 2, and the first
// one, still in its wait, has to notice on waking that it no longer counts.
TEST_F(OfficeControl, ASecondFetchDuringTheWaitsShowsOnlyItsOwnResult)
{
    answer(
        { { "queued", true } }, { { "name", "First" }, { "inventory_status", "awaiting_office_inventory" } });
    OfficeControlPage &page = openOffice();
    pressFetch(page);
    ASSERT_TRUE(processUntil([&] { return reads() == 1 && time_.pendingTimers() == 1; }));
    // The fetch is still answered as queued, but this record is not awaiting an inventory, so the
    // second fetch settles after a single read. Rereading takes both conditions.
    server_->route("GET", controlPath, test::jsonReply(Json { { "name", "Second" } }));
    fetched(page);
    EXPECT_EQ(page.controller().generation(), 2);
    ASSERT_TRUE(shownTexts(&page).contains(u"Second"_qs));
    // Lets the first fetch's six seconds run out, the moment at which it could read again.
    time_.advance(6s);
    // The older fetch wakes, sees it was overtaken and reads nothing more; a refresh is the
    // barrier after which its read would have arrived.
    page.controller().refresh();
    ASSERT_TRUE(processUntil([&] { return settled(page) && reads() >= 3; }));
    // One read from each fetch and one from the refresh. A fourth would mean the overtaken fetch
    // had gone on reading.
    EXPECT_EQ(reads(), 3u);
    EXPECT_EQ(fetches(), 2u);
    EXPECT_TRUE(shownTexts(&page).contains(u"Second"_qs));
    EXPECT_FALSE(shownTexts(&page).contains(u"First"_qs));
}

// The timer has to go without the clock moving, which shows that the wait was cancelled and did
// not simply run out. The six seconds afterwards confirm that no late read follows.
TEST_F(OfficeControl, ClosingThePageDuringAWaitEndsItAtOnce)
{
    answer({ { "queued", true } }, { { "inventory_status", "awaiting_office_inventory" } });
    OfficeControlPage &page = openOffice();
    pressFetch(page);
    ASSERT_TRUE(processUntil([&] { return reads() == 1 && time_.pendingTimers() == 1; }));
    closePage();
    EXPECT_TRUE(processUntil([&] { return time_.pendingTimers() == 0; }));
    time_.advance(6s);
    EXPECT_EQ(reads(), 1u);
}

// A reply can be valid JSON and still be unusable: a list or a number with a success status fails
// as invalidResponse. The refused case names no text, so there the test checks just that the page
// shows whatever failure the controller holds.
TEST_F(OfficeControl, AFailedOrOddReadShowsItsFailureWithRetry)
{
    const struct {
        const char *name;
        test::FakeReply reply;
        const char *text;
    } cases[] = {
        { "refused", test::jsonReply(R"({"code":"forbidden"})", 403), nullptr },
        { "a list", test::jsonReply(Json::array()), "invalidResponse" },
        { "a number", test::jsonReply(Json(5)), "invalidResponse" },
    };
    for (const auto &row : cases) {
        answer({}, {});
        // Has to come after answer(), which also sets a reply for this path.
        server_->route("GET", controlPath, row.reply);
        OfficeControlPage &page = openOffice();
        fetched(page);
        const auto &state = page.controller().state();
        ASSERT_EQ(state.status, PageController::Status::failed) << row.name;
        if (row.text) {
            EXPECT_EQ(state.failure, context().strings()(QString::fromLatin1(row.text))) << row.name;
        }
        EXPECT_TRUE(shownTexts(&page).contains(state.failure)) << row.name;
        QPushButton *retry = button(page, "office-control-retry");
        ASSERT_NE(retry, nullptr) << row.name;
        EXPECT_EQ(retry->text(), u"Retry");
        // The reply is mended before the retry, so the same page must go from failed to loaded,
        // with the generation moving from 1 to 2.
        server_->route("GET", controlPath, test::jsonReply(fullControl()));
        retry->click();
        ASSERT_TRUE(processUntil([&] { return settled(page); }));
        EXPECT_EQ(page.controller().state().status, PageController::Status::loaded) << row.name;
        EXPECT_EQ(page.controller().generation(), 2) << row.name;
        closePage();
    }
}

// The server is taken away after the page has opened, so it is the fetch that meets the missing
// server.
TEST_F(OfficeControl, AnOfflineServerReadsAsOffline)
{
    OfficeControlPage &page = openOffice();
    server_.reset();
    fetched(page);
    EXPECT_EQ(page.controller().state().failure, context().strings()(u"offline"_qs));
}

// "branches" is an object whose "items" is a number. The wrapper itself is a valid form, as the
// users show, so the fault lies one level down. It must read as an empty list and not fail the
// whole record.
TEST_F(OfficeControl, AListOfTheWrongKindReadsAsNoRowsAndTheRestStays)
{
    Json control = fullControl();
    control["branches"] = { { "items", 5 } };
    answer({}, control);
    OfficeControlPage &page = openOffice();
    fetched(page);
    ASSERT_EQ(page.controller().state().status, PageController::Status::loaded);
    EXPECT_EQ(page.controller().branches().rowCount(), 0);
    EXPECT_TRUE(page.findChildren<QLabel *>(u"office-branch"_qs).isEmpty());
    EXPECT_EQ(page.controller().users().rowCount(), 2);
}

// Each row changes the full record slightly and lists texts that must and must not appear. In the
// full case "Head office" is absent because the main branch goes by the office's own name, and "No
// records." is absent because the sections have rows.
TEST_F(OfficeControl, TheViewShowsWhatTheRecordSays)
{
    const struct {
        const char *name;
        Json changes;
        std::vector<const char *> shown;
        std::vector<const char *> absent;
        // Whether approving is offered. A pending approval withdraws the button, since a decision
        // is already on its way, while an expired or rejected one leaves it there for another try.
        bool approve;
    } cases[] = {
        { "full", Json::object(),
            { "Office details", "Active · Registered: 2025-11-02T09:00:00Z", "Office limits",
                "Users: 25 · Devices: 40", "10234 · Al Noor Advocates", "10235 · Sohar branch",
                "Salim Al Harthy", "Aisha · Windows 11 · desktop", "Salim · tablet",
                "Devices awaiting approval", "Muscat Legal · 20411", "Dhofar Law · 30122",
                "Branch link request in progress" },
            { "Head office", "No records." }, true },
        { "approval pending", { { "approval_status", "pending" } },
            { "Enrollment approval is awaiting confirmation from the office server." }, {}, false },
        { "approval expired", { { "approval_status", "expired" } },
            { "The office server could not approve the enrollment." }, {}, true },
        { "approval rejected", { { "approval_status", "rejected" } },
            { "The office server could not approve the enrollment." }, {}, true },
        { "stale", { { "inventory_status", "stale" } },
            { "Showing the last data received from the office server." },
            { "Waiting for the office server to return its data." }, true },
        { "no creation time", { { "created_at", nullptr } }, { "Active · Registered: —" }, {}, true },
    };
    for (const auto &row : cases) {
        Json control = fullControl();
        // update() overwrites top-level keys, so a null created_at stays in the record as a null
        // and is not removed.
        control.update(row.changes);
        answer({}, control);
        OfficeControlPage &page = openOffice();
        fetched(page);
        const QStringList texts = shownTexts(&page);
        for (const char *text : row.shown) {
            EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << row.name << ": " << text;
        }
        for (const char *text : row.absent) {
            EXPECT_FALSE(texts.contains(QString::fromUtf8(text))) << row.name << ": " << text;
        }
        EXPECT_EQ(button(page, "approve-enrollment") != nullptr, row.approve) << row.name;
        // Each case opens its own page, so the last one is closed before the next begins.
        closePage();
    }
}

// The second column joins the role's label and the state. For the inactive user just the ending is
// checked, so the wording of that role is left open.
TEST_F(OfficeControl, UsersReadActiveOrInactive)
{
    answer({}, fullControl());
    OfficeControlPage &page = openOffice();
    fetched(page);
    const RecordListModel &users = page.controller().users();
    ASSERT_EQ(users.rowCount(), 2);
    EXPECT_EQ(users.cell(0, 1).toString(), u"Lawyer · Active");
    EXPECT_TRUE(users.cell(1, 1).toString().endsWith(u" · Inactive"));
}

// The role is still PLATFORM_OWNER but its list is empty, so offering the decisions must depend on
// the list and not on the role. It has to be signed in before the page opens.
TEST_F(OfficeControl, WithoutManageThereAreNoDecisionsAndAnEmptyLinkSectionSaysSo)
{
    signIn(test::userPrincipal(7, "PLATFORM_OWNER", Json::array()));
    Json control = fullControl();
    // Links and requests share one section, so both must go before it can report that it is empty.
    control.erase("branch_links");
    control.erase("branch_requests");
    answer({}, control);
    OfficeControlPage &page = openOffice();
    fetched(page);
    for (const char *name : { "approve-enrollment", "end-link", "propose-link" }) {
        EXPECT_EQ(button(page, name), nullptr) << name;
    }
    auto *links = page.findChild<QWidget *>(u"office-links"_qs);
    ASSERT_NE(links, nullptr);
    // Searched inside the links section, so the same words in another section would not satisfy
    // it.
    EXPECT_TRUE(shownTexts(links).contains(u"No records."_qs));
    EXPECT_TRUE(shownTexts(&page).contains(u"Pending user enrollment"_qs)) << "every section stays";
}

// Follows one decision from start to end: the form opens, an empty reason is held back, a filled
// one is posted under the form's key, and the record is read again without asking the office for a
// new fetch.
TEST_F(OfficeControl, EndingALinkAsksAReasonAndPostsItUnderTheFormsKeyThenRereads)
{
    answer({}, fullControl());
    server_->route("POST", "/api/v1/platform/offices/12/branch-links/l1/stop", test::jsonReply("{}"));
    OfficeControlPage &page = openOffice();
    fetched(page);
    button(page, "end-link")->click();
    EditDialog *form = test::shownForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"End branch linking");
    EXPECT_EQ(test::fieldKeys(*form), QStringList { u"reason"_qs });
    EXPECT_TRUE(form->controller().options().sensitive);
    // The platform owner counts as recently confirmed: no password is asked, none is checked.
    EXPECT_TRUE(processUntil([form] { return !form->controller().passwordShown(); }));
    // The preview names both sides, the page's office first and then the linked one, so the user
    // can see which link is about to end.
    EXPECT_EQ(
        form->controller().options().previewText.value_or(QString()), u"Al Noor Advocates · Muscat Legal");
    test::saveForm(*form);
    EXPECT_TRUE(requestsTo("/api/v1/platform/offices/12/branch-links/l1/stop").empty())
        << "the reason is required";
    // Taken before the save so that it can be compared with the header that was sent.
    const QString key = form->controller().idempotencyKey();
    form->controller().setText(test::fieldIndex(*form, "reason"), u"Contract ended"_qs);
    test::saveForm(*form);
    const auto sent = requestsTo("/api/v1/platform/offices/12/branch-links/l1/stop", "POST");
    ASSERT_EQ(sent.size(), 1u);
    // The inner parentheses keep the comma handling of the macro away from the braces.
    EXPECT_EQ(json::parse(sent.front().body), (Json { { "reason", "Contract ended" } }));
    EXPECT_EQ(sent.front().header("Idempotency-Key").value_or(QByteArray()), key.toLatin1());
    // The page is already settled when the form is saved, so settled() alone would pass before the
    // reread. The second read shows that it happened.
    ASSERT_TRUE(processUntil([&] { return reads() == 2 && settled(page); }));
    EXPECT_EQ(fetches(), 1u) << "a decision rereads without a new fetch";
    EXPECT_TRUE(notices_.isEmpty());
    EXPECT_TRUE(requestsTo("/api/v1/auth/reauth").empty());
}

// The form has no fields but still stands between the click and the request as a confirmation. The
// body is an empty object, since the registration's id is in the path, and the key is sent all the
// same.
TEST_F(OfficeControl, ApprovingPostsAnEmptyBodyAndAQueuedAnswerIsTold)
{
    answer({}, fullControl());
    server_->route("POST", "/api/v1/platform/offices/12/registration-requests/r1/approve",
        test::jsonReply(R"({"status":"queued"})"));
    OfficeControlPage &page = openOffice();
    fetched(page);
    button(page, "approve-enrollment")->click();
    EditDialog *form = test::shownForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Approve lawyer enrollment");
    EXPECT_TRUE(test::fieldKeys(*form).isEmpty());
    EXPECT_EQ(
        form->controller().options().previewText.value_or(QString()), u"Al Noor Advocates · Salim Al Harthy");
    test::saveForm(*form);
    const auto sent = requestsTo("/api/v1/platform/offices/12/registration-requests/r1/approve", "POST");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(json::parse(sent.front().body), Json::object());
    EXPECT_TRUE(sent.front().header("Idempotency-Key").has_value());
    ASSERT_TRUE(processUntil([&] { return reads() == 2 && settled(page); }));
    EXPECT_EQ(fetches(), 1u);
    // The notice comes from the answer's "queued" status. Ending a link, answered with an empty
    // object, gives none.
    EXPECT_EQ(notices_, QStringList { u"Approval sent to the office server."_qs });
}

// Two rounds in one test: the first leaves the sharing choice untouched and so checks its default,
// the second chooses "false".
TEST_F(OfficeControl, AProposalSendsTheTrimmedSerialAndTheChosenSharing)
{
    constexpr char proposals[] = "/api/v1/platform/offices/12/branch-requests";
    for (const bool share : { true, false }) {
        answer({}, fullControl());
        server_->route("POST", proposals, test::jsonReply("{}"));
        OfficeControlPage &page = openOffice();
        fetched(page);
        button(page, "propose-link")->click();
        EditDialog *form = test::shownForm();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), u"Request office linking");
        EXPECT_EQ(test::fieldKeys(*form), (QStringList { u"target_serial"_qs, u"share_cases"_qs }));
        const int shareField = test::fieldIndex(*form, "share_cases");
        EXPECT_EQ(form->controller().text(shareField), u"true");
        auto *choice = qobject_cast<QComboBox *>(form->input(u"share_cases"_qs));
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->itemText(0), u"Yes");
        EXPECT_EQ(choice->itemText(1), u"No");
        // The spaces around the serial must not reach the server: "  20411 " is sent as "20411",
        // still a string.
        form->controller().setText(test::fieldIndex(*form, "target_serial"), u"  20411 "_qs);
        if (!share) {
            form->controller().choose(shareField, u"false"_qs);
        }
        test::saveForm(*form);
        const auto sent = requestsTo(proposals, "POST");
        // The server's log runs over both rounds, so the second one finds two proposals and takes
        // its own from the back.
        ASSERT_EQ(sent.size(), share ? 1u : 2u);
        // The form holds the choice as the text "true" or "false", but the body must carry a JSON
        // boolean.
        EXPECT_EQ(
            json::parse(sent.back().body), (Json { { "target_serial", "20411" }, { "share_cases", share } }));
        // Each round reads twice, once for the fetch and once after the proposal, so the sums are
        // 2 and then 4.
        ASSERT_TRUE(processUntil([&] { return settled(page) && reads() == (share ? 2u : 4u); }));
        closePage();
    }
}

// The counterpart of the successful decisions: after a 403 the form stays open with its error, so
// the user can see why, and the count of reads stays at the one from the fetch.
TEST_F(OfficeControl, ARefusedDecisionStaysInItsFormAndNothingIsReread)
{
    answer({}, fullControl());
    server_->route("POST", "/api/v1/platform/offices/12/registration-requests/r1/approve",
        test::jsonReply(R"({"code":"forbidden"})", 403));
    OfficeControlPage &page = openOffice();
    fetched(page);
    button(page, "approve-enrollment")->click();
    EditDialog *form = test::shownForm();
    ASSERT_NE(form, nullptr);
    test::saveForm(*form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->controller().error().has_value());
    EXPECT_EQ(reads(), 1u);
}

// Ids go into the path as one segment. A slash can be escaped, so "a/b" becomes a%2Fb and is sent.
// ".." cannot, because dots are left as they are and would mean the parent path, so that request
// must fail before it leaves.
TEST_F(OfficeControl, IdsStayOneSegmentAndOneThatCannotSendsNothing)
{
    Json control = fullControl();
    control["pending_registrations"]
        = Json::parse(R"([{"id":"a/b","name":"Slash"},{"id":"..","name":"Dots"}])");
    answer({}, control);
    server_->route(
        "POST", "/api/v1/platform/offices/12/registration-requests/a%2Fb/approve", test::jsonReply("{}"));
    OfficeControlPage &page = openOffice();
    fetched(page);
    const auto approve = page.findChildren<QPushButton *>(u"approve-enrollment"_qs);
    // The buttons follow the order of the record: the first belongs to "a/b", the second to "..".
    ASSERT_EQ(approve.size(), 2);
    approve[0]->click();
    EditDialog *form = test::shownForm();
    ASSERT_NE(form, nullptr);
    test::saveForm(*form);
    EXPECT_EQ(
        requestsTo("/api/v1/platform/offices/12/registration-requests/a%2Fb/approve", "POST").size(), 1u);
    ASSERT_TRUE(processUntil([&] { return reads() == 2 && settled(page); }));

    // Counted after the first approval and its reread, so that any request from the second one
    // would show as a difference.
    const size_t before = platformRequests();
    // Looked up again because the reread has drawn the view anew, and the buttons found earlier
    // may no longer exist.
    page.findChildren<QPushButton *>(u"approve-enrollment"_qs)[1]->click();
    form = test::shownForm();
    ASSERT_NE(form, nullptr);
    test::saveForm(*form);
    EXPECT_TRUE(form->isVisible()) << "the failure stays in the form";
    EXPECT_TRUE(form->controller().error().has_value());
    EXPECT_EQ(platformRequests(), before);
}

// The same rule applied to the office's own id. Not even the POST that starts a fetch may go out,
// and the page ends in the ordinary failed state with its retry button.
TEST_F(OfficeControl, AnOfficeIdThatIsNoSegmentFailsTheReadBeforeSending)
{
    OfficeControlPage &page = openOffice(office(".."));
    fetched(page);
    EXPECT_EQ(page.controller().state().status, PageController::Status::failed);
    EXPECT_NE(button(page, "office-control-retry"), nullptr);
    EXPECT_EQ(platformRequests(), 0u);
}

// The id 31 is a JSON number here, and both paths must carry it as the plain text "31". A wrong
// form would miss the two routes and the page would not load.
TEST_F(OfficeControl, ANumberIdGoesAsItsText)
{
    server_->route("POST", "/api/v1/platform/offices/31/control/fetch", test::jsonReply("{}"));
    server_->route("GET", "/api/v1/platform/offices/31/control", test::jsonReply(fullControl()));
    OfficeControlPage &page = openOffice(office(31));
    fetched(page);
    EXPECT_EQ(page.controller().state().status, PageController::Status::loaded);
}

// The direction is checked before and after the fetch, because the fetched view is built later
// than the page and has to follow it.
TEST_F(OfficeControl, InArabicTheViewReadsRightToLeftWithSerialsLeftToRight)
{
    // Must be set before the page opens, since the page takes its language from the context it is
    // given.
    language_ = "ar";
    answer({}, fullControl());
    OfficeControlPage &page = openOffice();
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
    fetched(page);
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
    const RecordListModel &branches = page.controller().branches();
    // U+2066 is the Unicode left-to-right isolate. Without it the digits and the separator beside
    // them could be reordered within the right-to-left line.
    EXPECT_TRUE(branches.cell(0, 0).toString().startsWith(QChar(0x2066)))
        << "the serial is a left-to-right run";
    EXPECT_NE(page.findChild<QWidget *>(u"office-details"_qs), nullptr);
}

} // namespace
} // namespace rarade
