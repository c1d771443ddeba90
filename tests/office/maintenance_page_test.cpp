// The maintenance page on both sides: the request cards and the buttons each side and state
// offers, the request form with its checks, proof and body, the start of an approved request into
// the technical panel, the ends of a request and the owner's reviews, and its loads.
#include "app/office/maintenance_controller.h"
#include "app/office/maintenance_page.h"
#include "app/office/maintenance_technical_panel.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/scoped_permission_legend.h"
#include "tests/office/maintenance_test_support.h"
#include "tests/office/muscat_time.h"
#include "tests/support/edit_dialog_fields.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <atomic>
#include <memory>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

// Drives MaintenancePage as staff or as owner against a fake server, with governance_ standing in
// for the proof and review steps. A test sets the list reply, opens a side with show(), presses
// buttons found by object name, and then checks the posts, the proofs asked, the notices and the
// list reads. Most checks compare counts taken before and after an action, because requests,
// notices and pushed pages add up over a whole test. The list reply has to be set before the page
// opens or refreshes.
constexpr const char *listPath = "/api/v1/maintenance/requests";

QStringList texts(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items) {
        out << QString::fromUtf8(item);
    }
    return out;
}

Json request(const char *id, Json fields = Json::object())
{
    // Starts from an object, so request("none") is a record with nothing but its id. A field named
    // "id" would overwrite the one given.
    Json record = Json::object();
    record["id"] = id;
    for (const auto &[key, value] : fields.items()) {
        record[key] = value;
    }
    return record;
}

class MaintenancePageTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Reports a recent re-authentication for every test here, as none of them sets this route
        // again.
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent":true,"valid_for_seconds":60})"));
        // An empty list is the default, so a test that needs just the request form can call show()
        // straight away.
        list(Json::array());
    }
    void list(Json items)
    {
        server_->route("GET", listPath, jsonReply(Json { { "items", std::move(items) } }));
    }
    // The method matters: creating a request posts to this same path, and such a post must not
    // count as a read.
    size_t reads() const { return requestsTo(listPath, "GET").size(); }
    std::vector<test::FakeRequest> writes() const
    {
        std::vector<test::FakeRequest> out;
        for (const test::FakeRequest &sent : server_->requests()) {
            // Leaves out re-authentication posts, so that a count of writes speaks of what the
            // page itself sent. All other posts are kept, whatever their path.
            if (sent.method == "POST" && !sent.path.endsWith("/auth/reauth")) {
                out.push_back(sent);
            }
        }
        return out;
    }
    MaintenancePage &show(bool staffSide)
    {
        // The steps share governance_ with the test, so answers set later still take effect and
        // the recorded questions can be read back.
        page_ = &open<MaintenancePage>(staffSide, test::MaintenanceGovernance::steps(governance_));
        EXPECT_TRUE(processUntil([&] { return !page_->controller().loading(); }));
        return *page_;
    }
    // Waits for the list read after `before` reads to be drawn.
    bool reloaded(size_t before)
    {
        // Both conditions are needed. Right after a click loading may not have begun, so its
        // absence alone could pass on the old list; the read count alone would pass before the
        // answer is drawn. Take `before` ahead of the action.
        return processUntil([&] { return reads() > before && !page_->controller().loading(); });
    }
    QWidget *card(const QString &id) const
    {
        // Null when no card with this id is drawn, which the tests use to show that a list was
        // dropped.
        return page_->findChild<QWidget *>(QStringLiteral("request-") + id);
    }
    QPushButton *button(const QString &id, const char *name) const
    {
        QWidget *found = card(id);
        return found ? found->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
    }
    QString line(const QString &id, const char *name) const
    {
        // The card must exist here. A missing label gives an empty string, which matches none of
        // the expected lines, since each starts with its caption.
        QLabel *label = card(id)->findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QString();
    }
    static EditDialog *form() { return test::shownForm(); }
    static void save(EditDialog &dialog) { test::saveForm(dialog); }
    static void set(EditDialog &dialog, const char *key, const QString &text)
    {
        // Goes through the field's key, not its position, and writes to the controller directly
        // instead of typing into a widget.
        dialog.controller().setText(test::fieldIndex(dialog, key), text);
    }
    // Opens the request form with its required texts filled.
    EditDialog *openForm()
    {
        // Needs the staff side: the owner's page has no such button.
        page_->findChild<QPushButton *>(QStringLiteral("requestMaintenance"))->click();
        EditDialog *dialog = form();
        // The tenant id is entered with a space on each side, and a later test expects the posted
        // body to hold it trimmed.
        if (dialog) {
            set(*dialog, "tenant_id", QStringLiteral(" office-1 "));
            set(*dialog, "target_user_id", QStringLiteral("user-7"));
            set(*dialog, "target_device_id", QStringLiteral("device-3"));
            set(*dialog, "reason", QStringLiteral("Slow case list"));
        }
        return dialog;
    }

    std::shared_ptr<test::MaintenanceGovernance> governance_
        = std::make_shared<test::MaintenanceGovernance>();
    MaintenancePage *page_ = nullptr;
};

TEST_F(MaintenancePageTest, EachCardOffersTheButtonsOfItsSideAndState)
{
    // The records vary the state, the field that holds it and the consent ids. "ready" and
    // "cancelled" give their state in status alone, which is read when lifecycle_state is absent;
    // "none" has neither.
    list(Json::array({ request(
                           "wait-c", { { "lifecycle_state", "WAITING_APPROVAL" }, { "consent_id", "c-1" } }),
        request("await", { { "lifecycle_state", "AWAITING_OWNER" } }),
        request("screen", { { "lifecycle_state", "APPROVED" }, { "screen_consent_id", "s-1" } }),
        request("active", { { "lifecycle_state", "ACTIVE" } }), request("ready", { { "status", "READY" } }),
        request("closed", { { "lifecycle_state", "CLOSED" } }),
        request("cancelled", { { "status", "CANCELLED" } }),
        request("rejected", { { "lifecycle_state", "REJECTED" } }),
        request("expired", { { "lifecycle_state", "EXPIRED" } }),
        // The lifecycle state wins over the status.
        request("both", { { "lifecycle_state", "CLOSED" }, { "status", "ACTIVE" } }), request("none") }));
    struct Case {
        bool staff;
        const char *id;
        // The card's buttons in order, a trailing "-" for a disabled one.
        QStringList buttons;
    };
    const char *cancel = "cancelMaintenanceNow";
    const char *history = "maintenanceHistory";
    const char *cancelOff = "cancelMaintenanceNow-";
    const char *startOff = "startMaintenance-";
    // For the owner, approval shows up with "wait-c", which has a consent_id, and not with
    // "await", which lacks one. The two diagnostic view buttons come with the screen_consent_id.
    // For staff the start button is there in every row but enabled just for approved or ready
    // requests. Cancel stays visible and disabled once a request has ended, and history is offered
    // in each row.
    const std::vector<Case> cases {
        { false, "wait-c", texts({ "reviewApprove", "rejectMaintenance", cancel, history }) },
        { false, "await", texts({ "rejectMaintenance", cancel, history }) },
        { false, "screen", texts({ "diagnosticViewConsent", "cancelDiagnosticView", cancel, history }) },
        { false, "active", texts({ "closeMaintenance", cancel, history }) },
        { false, "closed", texts({ cancelOff, history }) },
        { false, "cancelled", texts({ cancelOff, history }) },
        { false, "rejected", texts({ cancelOff, history }) },
        { false, "expired", texts({ cancelOff, history }) },
        { false, "both", texts({ cancelOff, history }) },
        { false, "none", texts({ cancel, history }) },
        { true, "wait-c", texts({ startOff, cancel, history }) },
        { true, "screen", texts({ "startMaintenance", cancel, history }) },
        { true, "ready", texts({ "startMaintenance", cancel, history }) },
        { true, "active", texts({ startOff, "closeMaintenance", cancel, history }) },
        { true, "closed", texts({ startOff, cancelOff, history }) },
        { true, "none", texts({ startOff, cancel, history }) },
    };
    // One page per side is enough, since all the cards stand in the same list; the rows of the
    // other side are skipped.
    for (const bool staff : { false, true }) {
        show(staff);
        for (const Case &item : cases) {
            if (item.staff != staff) {
                continue;
            }
            SCOPED_TRACE(std::string(staff ? "staff " : "owner ") + item.id);
            QWidget *found = card(QLatin1String(item.id));
            ASSERT_NE(found, nullptr);
            QStringList buttons;
            // The children come in the order they were added to their parent, so comparing the
            // lists checks the order as well as the set. An extra button fails too.
            for (QPushButton *b : found->findChildren<QPushButton *>()) {
                buttons << b->objectName() + (b->isEnabled() ? QString() : QStringLiteral("-"));
            }
            EXPECT_EQ(buttons, item.buttons);
        }
        closePage();
    }
}

TEST_F(MaintenancePageTest, ACardReadsItsLinesAndTheOwnerSideCarriesTheLocalCard)
{
    // r-1 holds the awkward values: a direction override character inside the reason, a scope the
    // page does not know and an empty start time. r-2 has no staff_identifier and an unknown
    // state, and r-3 has nothing but its id.
    list(Json::array(
        { request("r-1",
              { { "staff_identifier", "support.k" }, { "requester_user_id", "u-9" },
                  { "reason", "Slow\u202e sync" }, { "target_device_id", "DEV-1" },
                  { "scopes", Json::array({ "technical_performance", "connection", "elsewhere" }) },
                  { "lifecycle_state", "READY" }, { "created_at", "2026-01-05T10:30:00Z" },
                  { "started_at", "" } }),
            request("r-2", { { "requester_user_id", "u-9" }, { "lifecycle_state", "NOT_A_STATE_X" } }),
            request("r-3") }));
    show(false);
    struct Line {
        const char *id;
        const char *name;
        const char *text;
    };
    // The override character is gone from the shown reason. The unknown scope falls back to the
    // general caption "Approval scope" and the empty time to a dash. The staff line prefers
    // staff_identifier and falls back to requester_user_id, as r-2 shows with u-9. An unknown
    // state reads "Details", a missing one "Status".
    for (const Line &item :
        { Line { "r-1", "staff", "Support staff: support.k" }, Line { "r-1", "reason", "Reason: Slow sync" },
            Line { "r-1", "device", "Target device ID: DEV-1" },
            Line { "r-1", "scopes",
                "Approval scope: Performance metrics · Connection diagnostics · Approval scope" },
            Line { "r-1", "status", "Status: Approved and ready to start" },
            Line { "r-1", "created", "Requested at: 2026-01-05 14:30" },
            Line { "r-1", "started", "Started at: —" }, Line { "r-2", "staff", "Support staff: u-9" },
            Line { "r-2", "status", "Status: Details" }, Line { "r-3", "staff", "Support staff: " },
            Line { "r-3", "scopes", "Approval scope: " }, Line { "r-3", "status", "Status: Status" } }) {
        SCOPED_TRACE(std::string(item.id) + " " + item.name);
        EXPECT_EQ(line(QLatin1String(item.id), item.name), QString::fromUtf8(item.text));
    }
    EXPECT_EQ(page_->windowTitle(), QStringLiteral("Secure technical maintenance"));
    ASSERT_NE(page_->localMaintenance(), nullptr);
    QWidget *policy = page_->findChild<QWidget *>(QStringLiteral("policy"));
    ASSERT_NE(policy, nullptr);
    // Both positions are mapped to the page, because y values taken from different parents could
    // not be compared. The local card must lie above the policy.
    EXPECT_LT(page_->localMaintenance()->mapTo(page_, QPoint()).y(), policy->mapTo(page_, QPoint()).y());
    EXPECT_EQ(page_->findChild<QPushButton *>(QStringLiteral("requestMaintenance")), nullptr);
    EXPECT_EQ(policy->findChild<QLabel *>(QStringLiteral("otpSandboxPolicy"))->text(),
        QStringLiteral("Sandbox delivery cannot approve branch links or maintenance. Verification codes are "
                       "never displayed here."));
    // One permission chip on the owner's side, two on the staff side below.
    EXPECT_EQ(policy->findChildren<PermissionChip *>().size(), 1);
    closePage();

    show(true);
    EXPECT_EQ(page_->localMaintenance(), nullptr);
    EXPECT_EQ(
        page_->findChild<QWidget *>(QStringLiteral("policy"))->findChildren<PermissionChip *>().size(), 2);
}

TEST_F(MaintenancePageTest, TheRequestFormKeepsItsOrderAndDefaultsAndRefusesWhatCannotBeSent)
{
    show(true);
    page_->findChild<QPushButton *>(QStringLiteral("requestMaintenance"))->click();
    EditDialog *dialog = form();
    ASSERT_NE(dialog, nullptr);
    // The order is pinned because the checks below use positions: 4 is reason_code and 6 is
    // duration_minutes.
    EXPECT_EQ(test::fieldKeys(*dialog),
        texts({ "tenant_id", "target_user_id", "target_device_id", "support_ticket_id", "reason_code",
            "reason", "duration_minutes", "scope_technical_performance", "scope_connection", "scope_sync",
            "scope_redacted_logs", "scope_approved_diagnostics" }));
    const EditDialogController &controller = dialog->controller();
    EXPECT_TRUE(controller.options().sensitive);
    EXPECT_EQ(controller.options().previewText,
        QStringLiteral(
            "Technical access only: no cases, legal documents, clients, finance, passwords or user "
            "permission changes."));
    QStringList initial;
    // Starts after the three target ids and the ticket id. The eight values left are the reason
    // code, the reason, the minutes and the five scopes, of which the first two begin switched on.
    for (int i = 4; i < int(controller.fields().size()); ++i) {
        initial << controller.text(i);
    }
    EXPECT_EQ(initial, texts({ "APPLICATION_SLOW", "", "15", "true", "true", "false", "false", "false" }));
    const FieldSpec &scope = controller.fields().back();
    EXPECT_EQ(*scope.options,
        (url::QueryItems { { QStringLiteral("true"), QStringLiteral("true") },
            { QStringLiteral("false"), QStringLiteral("false") } }));
    EXPECT_EQ(controller.fields()[4].options->size(), 6u);
    EXPECT_TRUE(controller.fields()[6].integer);
    // Closes this form, so that the form found next is the one openForm() opens.
    dialog->reject();

    struct Case {
        const char *name;
        const char *minutes;
        bool noScopes;
    };
    // Each case breaks one rule and leaves the rest valid. The minutes lie just outside the range:
    // 0 is refused here, 31 as well, while 30 is accepted at the end of the test.
    for (const Case &item : { Case { "no scope", "15", true }, Case { "0 minutes", "0", false },
             Case { "31 minutes", "31", false } }) {
        SCOPED_TRACE(item.name);
        EditDialog *filled = openForm();
        ASSERT_NE(filled, nullptr);
        set(*filled, "duration_minutes", QLatin1String(item.minutes));
        if (item.noScopes) {
            // These are the two scopes that begin as true, so turning them off leaves none chosen.
            for (const char *key : { "scope_technical_performance", "scope_connection" }) {
                filled->controller().choose(test::fieldIndex(*filled, key), QStringLiteral("false"));
            }
        }
        save(*filled);
        // A refused save keeps the form open with its error, so what was typed is not lost.
        EXPECT_TRUE(filled->isVisible());
        EXPECT_EQ(filled->controller().error(),
            QStringLiteral("Review the required fields, dates and amount precision, then try again."));
        filled->reject();
    }
    // The checks run before the proof step: a form that cannot be sent asks for no proof and posts
    // nothing.
    EXPECT_TRUE(governance_->asked.empty());
    EXPECT_TRUE(writes().empty());

    server_->route("POST", listPath, jsonReply("{}"));
    EditDialog *thirty = openForm();
    ASSERT_NE(thirty, nullptr);
    set(*thirty, "duration_minutes", QStringLiteral("30"));
    save(*thirty);
    ASSERT_TRUE(processUntil([&] { return writes().size() == 1; }));
    // The default of 0 makes a missing field fail the comparison.
    EXPECT_EQ(json::parse(writes().front().body).value("duration_minutes", 0), 30);
}

TEST_F(MaintenancePageTest, ARequestIsProvedForItsScopesThenPostedUnderItsOwnKey)
{
    server_->route("POST", listPath, jsonReply("{}"));
    show(true);
    EditDialog *dialog = openForm();
    ASSERT_NE(dialog, nullptr);
    // Read before saving, to be compared with the key the post carries.
    const QString dialogKey = dialog->controller().idempotencyKey();
    const size_t before = reads();
    save(*dialog);
    ASSERT_TRUE(processUntil([&] { return writes().size() == 1; }));
    // A copy, since writes() returns a temporary vector and a reference into it would dangle after
    // this statement.
    const test::FakeRequest sent = writes().front();
    EXPECT_EQ(sent.path, listPath);
    const Json body = json::parse(sent.body);
    std::vector<std::string> keys;
    for (const auto &[key, value] : body.items()) {
        keys.push_back(key);
    }
    // The exact list also shows what is left out: support_ticket_id was empty and is not sent, and
    // the single scope fields are gathered into one scopes array.
    EXPECT_EQ(keys,
        (std::vector<std::string> { "tenant_id", "target_user_id", "target_device_id", "reason_code",
            "reason", "duration_minutes", "request_id", "scopes", "staff_mfa_proof_id" }));
    EXPECT_EQ(body.value("tenant_id", std::string()), "office-1");
    // The form holds "15" as text; the body must carry a JSON integer.
    EXPECT_TRUE(body.at("duration_minutes").is_number_integer());
    EXPECT_EQ(body.at("duration_minutes"), 15);
    // Scopes lose their "scope_" prefix and keep the order of the form; those set to false are
    // dropped.
    EXPECT_EQ(body.at("scopes"), Json::array({ "technical_performance", "connection" }));
    EXPECT_EQ(body.value("staff_mfa_proof_id", std::string()), "proof-fixed");
    const QString requestId = QString::fromStdString(body.value("request_id", std::string()));
    // A version 4 UUID in lower case without braces: the third group starts with 4, the fourth
    // with 8, 9, a or b.
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(requestId)
                    .hasMatch())
        << requestId.toStdString();
    ASSERT_EQ(governance_->asked.size(), 1u);
    EXPECT_EQ(governance_->asked[0].purpose, QStringLiteral("maintenance_session:request"));
    // The proof is asked for the very id that is posted, so proof and request belong together.
    EXPECT_EQ(governance_->asked[0].requestId, requestId);
    // The hash is a fixed text although the request id is new on each run, so the id is no part of
    // it. A change in how the scopes are hashed shows up here.
    EXPECT_EQ(governance_->asked[0].scopeHash,
        QStringLiteral("8f04da1f2c5ac20dc5cad3083db92b9d360d8f64415fb65d9bb8ef845cccdd4c"));
    ASSERT_TRUE(sent.header("Idempotency-Key").has_value());
    // The post goes out under a key of its own, not the one the dialog was given.
    EXPECT_NE(QString::fromLatin1(*sent.header("Idempotency-Key")), dialogKey);
    EXPECT_TRUE(reloaded(before));
    EXPECT_EQ(notices_,
        QStringList { QStringLiteral(
            "Request is awaiting independent owner verification. Maintenance has not started.") });

    // A cancelled proof sends nothing; a refusal is told and reads nothing again.
    governance_->answers = { std::nullopt };
    save(*openForm());
    // Waits for the second question, which proves that the save got as far as the proof step
    // before the absence of a post is checked.
    ASSERT_TRUE(processUntil([&] { return governance_->asked.size() == 2; }));
    // The condition is never met, so this just runs the event loop for 50 ms and gives an unwanted
    // post time to appear. The result is ignored on purpose.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(writes().size(), 1u);
    server_->route("POST", listPath, jsonReply(R"({"detail":"no"})", 403));
    const size_t afterSuccess = reads();
    save(*openForm());
    ASSERT_TRUE(processUntil([&] { return notices_.size() == 2; }));
    EXPECT_EQ(notices_.last(), QStringLiteral("You do not have permission for this action."));
    // The single empty answer was used up by the save before, so this one had its proof and did
    // post; the server then refused it.
    EXPECT_EQ(writes().size(), 2u);
    EXPECT_EQ(reads(), afterSuccess);
}

TEST_F(MaintenancePageTest, AStartNeedsTheScopeHashAndOpensThePanelWithTheAnswersTokenAndSession)
{
    // One request can start, one has no scope_hash, and one has an id that cannot stand in a path.
    // The last two have a ready state, so their start buttons are enabled and the refusal comes
    // after the click.
    list(Json::array({ request("abc-1", { { "lifecycle_state", "APPROVED" }, { "scope_hash", "h-1" } }),
        request("no-hash", { { "lifecycle_state", "READY" } }),
        request("..", { { "lifecycle_state", "READY" }, { "scope_hash", "h-2" } }) }));
    show(true);
    const size_t written = writes().size();
    button(QStringLiteral("no-hash"), "startMaintenance")->click();
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(
        notices_.last(), QStringLiteral("All required owner approvals and verification must be complete."));
    // An id no path can hold asks no proof either.
    button(QStringLiteral(".."), "startMaintenance")->click();
    ASSERT_TRUE(processUntil([&] { return notices_.size() == 2; }));
    EXPECT_EQ(notices_.last(),
        QStringLiteral("The office server returned an invalid response. Refresh or contact support."));
    // Neither refusal went as far as asking for a proof or posting.
    EXPECT_TRUE(governance_->asked.empty());
    EXPECT_EQ(writes().size(), written);

    const QByteArray startPath = "/api/v1/maintenance/requests/abc-1/start";
    struct Case {
        const char *answer;
        // The session id and token the panel reads with; empty: no panel.
        const char *session;
        const char *token;
    };
    // The second answer holds all four names: maintenance_token wins over session_token and
    // session_id over id. The first shows the fallbacks in use. The last three lack an id, lack a
    // token or are no object, and none of them may open a panel.
    for (const Case &item : { Case { R"({"session_token":"tok-2","id":"abc-2"})", "abc-2", "tok-2" },
             Case { R"({"maintenance_token":"tok-1","session_token":"x","session_id":"abc-3","id":"y"})",
                 "abc-3", "tok-1" },
             Case { R"({"session_token":"tok-4"})", "", "" }, Case { R"({"id":"abc-5"})", "", "" },
             Case { R"(["tok"])", "", "" } }) {
        SCOPED_TRACE(item.answer);
        server_->route("POST", startPath, jsonReply(item.answer));
        // Taken anew for each case, because pages, proofs, notices and reads pile up over the
        // loop.
        const size_t pushed = navigator_.pushedPages.size();
        const size_t asked = governance_->asked.size();
        const qsizetype told = notices_.size();
        const size_t readsBefore = reads();
        button(QStringLiteral("abc-1"), "startMaintenance")->click();
        // Either outcome ends the wait, so a case that goes the wrong way fails on the checks
        // below instead of running out its time.
        ASSERT_TRUE(
            processUntil([&] { return navigator_.pushedPages.size() > pushed || notices_.size() > told; }));
        ASSERT_EQ(governance_->asked.size(), asked + 1);
        EXPECT_EQ(governance_->asked.back().purpose, QStringLiteral("maintenance_session:session"));
        EXPECT_EQ(governance_->asked.back().requestId, QStringLiteral("abc-1"));
        // The hash is passed on from the list record, and the request id is the record's own. The
        // purpose differs from the one used for creating a request.
        EXPECT_EQ(governance_->asked.back().scopeHash, QStringLiteral("h-1"));
        EXPECT_EQ(json::parse(requestsTo(startPath, "POST").back().body),
            (Json { { "staff_mfa_proof_id", "proof-fixed" } }));
        // An empty session marks a case without a panel: the start was posted, but its answer
        // leads to a notice instead of a page.
        if (!*item.session) {
            EXPECT_EQ(navigator_.pushedPages.size(), pushed);
            EXPECT_EQ(notices_.last(),
                QStringLiteral(
                    "The office server returned an invalid response. Refresh or contact support."));
            continue;
        }
        ASSERT_EQ(navigator_.pushedPages.size(), pushed + 1);
        EXPECT_EQ(navigator_.requests.back().target, QString());
        // The push ended at once here: the list is read again.
        ASSERT_TRUE(reloaded(readsBefore));
        // The navigator keeps pages by their base type, so the cast checks that the pushed page
        // really is the technical panel.
        auto *panel = dynamic_cast<MaintenanceTechnicalPanel *>(navigator_.pushedPages.back().get());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->windowTitle(), QStringLiteral("Technical diagnostic panel"));
        // The panel reads with what the start answered.
        const QByteArray sectionPath
            = QByteArray("/api/v1/maintenance/sessions/") + item.session + "/performance";
        server_->route("GET", sectionPath, jsonReply(R"({"status":"AVAILABLE"})"));
        panel->show();
        panel->findChild<QPushButton *>(QStringLiteral("section-performance"))->click();
        ASSERT_TRUE(processUntil([&] { return !requestsTo(sectionPath).empty(); }));
        // The session ids differ from the request's abc-1, so a read at this path shows that the
        // id came from the answer. The token must be the one that won there, and the proof header
        // repeats the proof used for the start.
        EXPECT_EQ(requestsTo(sectionPath).back().header("X-Maintenance-Token"), QByteArray(item.token));
        EXPECT_EQ(
            requestsTo(sectionPath).back().header("X-Maintenance-MFA-Proof"), QByteArray("proof-fixed"));
        panel->hide();
    }
}

TEST_F(MaintenancePageTest, ClosingThePanelReadsTheListAgain)
{
    list(Json::array({ request("abc-1", { { "lifecycle_state", "APPROVED" }, { "scope_hash", "h-1" } }) }));
    server_->route("POST", "/api/v1/maintenance/requests/abc-1/start",
        jsonReply(R"({"maintenance_token":"tok","session_id":"abc-9"})"));
    // Keeps the push pending until back() is called, as with a panel the user leaves open. Without
    // it the push ends at once and the list would be read too early for this test.
    navigator_.holdPushes = true;
    show(true);
    const size_t before = reads();
    button(QStringLiteral("abc-1"), "startMaintenance")->click();
    ASSERT_TRUE(processUntil([&] { return !navigator_.pushedPages.empty(); }));
    // Gives a read that should not happen 50 ms to show itself.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(reads(), before) << "no read while the panel is open";
    ASSERT_TRUE(navigator_.back(navigator_.pushedPages.back().get()));
    EXPECT_TRUE(reloaded(before));
}

TEST_F(MaintenancePageTest, TheEndsOfARequestPostNothingUnderNewKeysAndReadAgain)
{
    // r-1 carries a screen consent while active, so it offers close, cancel and the diagnostic
    // view buttons at once. r-2 has a consent id that is a number, and the last id cannot form a
    // path.
    list(Json::array({ request("r-1", { { "lifecycle_state", "ACTIVE" }, { "screen_consent_id", "s-1" } }),
        request("r-2", { { "lifecycle_state", "WAITING_APPROVAL" }, { "consent_id", 42 } }),
        request("..") }));
    struct Case {
        const char *id;
        const char *button;
        const char *path;
    };
    const std::vector<Case> cases { { "r-1", "closeMaintenance", "/api/v1/maintenance/requests/r-1/close" },
        { "r-1", "cancelMaintenanceNow", "/api/v1/maintenance/requests/r-1/cancel" },
        { "r-1", "cancelDiagnosticView", "/api/v1/maintenance/requests/r-1/diagnostic-view-cancel" },
        { "r-2", "rejectMaintenance", "/api/v1/maintenance/requests/r-2/reject" } };
    for (const Case &item : cases) {
        server_->route("POST", item.path, jsonReply("{}"));
    }
    show(false);
    QStringList keys;
    for (const Case &item : cases) {
        SCOPED_TRACE(item.button);
        const size_t before = reads();
        button(QLatin1String(item.id), item.button)->click();
        // Each action waits for its own new read before the next click, so the reads of two
        // actions are not mixed up.
        ASSERT_TRUE(reloaded(before));
        const auto sent = requestsTo(item.path, "POST");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(json::parse(sent.front().body), Json::object());
        // A missing header is recorded as an empty string, so that the checks after the loop can
        // notice it.
        keys << QString::fromLatin1(sent.front().header("Idempotency-Key").value_or(QByteArray()));
    }
    keys.removeDuplicates();
    // Four actions must leave four distinct keys. A single missing key would still count as
    // distinct, which is why the empty string is ruled out separately.
    EXPECT_EQ(keys.size(), qsizetype(cases.size()));
    EXPECT_FALSE(keys.contains(QString()));

    // Each review takes its own consent, then one read.
    for (const auto &[name, consent] :
        { std::pair { "reviewApprove", "42" }, std::pair { "diagnosticViewConsent", "s-1" } }) {
        SCOPED_TRACE(name);
        const size_t before = reads();
        // The approval belongs to r-2, which waits for it, and the view consent to r-1.
        button(QLatin1String(std::string_view(name) == "reviewApprove" ? "r-2" : "r-1"), name)->click();
        ASSERT_TRUE(reloaded(before));
        // Runs on for 30 ms after the first new read, so that a second one would be caught by the
        // exact count.
        processUntil([] { return false; }, std::chrono::milliseconds(30));
        EXPECT_EQ(reads(), before + 1);
        // The numeric consent id 42 reaches the review step as the text "42".
        EXPECT_EQ(governance_->reviewed.last(), QLatin1String(consent));
    }

    // A refusal is told and reads nothing; an id no path can hold sends nothing.
    server_->route("POST", "/api/v1/maintenance/requests/r-1/cancel", jsonReply(R"({"detail":"no"})", 403));
    const size_t before = reads();
    const size_t written = writes().size();
    button(QStringLiteral("r-1"), "cancelMaintenanceNow")->click();
    // This is the first notice of the test, so the successful actions above showed none.
    ASSERT_TRUE(processUntil([&] { return notices_.size() == 1; }));
    EXPECT_EQ(notices_.last(), QStringLiteral("You do not have permission for this action."));
    button(QStringLiteral(".."), "cancelMaintenanceNow")->click();
    ASSERT_TRUE(processUntil([&] { return notices_.size() == 2; }));
    // One more write, the refused cancel; the click on the card with the unusable id added
    // nothing.
    EXPECT_EQ(writes().size(), written + 1);
    EXPECT_EQ(reads(), before);
    // Only "reject" and "close" conclude a request.
    test::runToEnd(page_->controller().conclude(request("r-1"), QStringLiteral("approve")));
    // The unknown verb was handed to the controller directly, and the count still stands at the
    // one refused cancel.
    EXPECT_EQ(writes().size(), written + 1);
    EXPECT_EQ(reads(), before);
}

TEST_F(MaintenancePageTest, OnlyTheNewestLoadIsShownAndAFailedOneTellsWhy)
{
    // The route's handler holds its own share of the counter, so the counter lives as long as the
    // handler does.
    auto answered = std::make_shared<std::atomic<int>>(0);
    server_->route("GET", listPath, [answered](const test::FakeRequest &) {
        // The first and third reads answer "first" at once. The second answers "second" and is
        // held back, which makes it arrive last though it was asked earlier.
        const int count = ++*answered;
        FakeReply reply
            = jsonReply(Json { { "items", Json::array({ request(count == 2 ? "second" : "first") }) } });
        // The second read's answer comes after the third's.
        reply.holdUntilReleased = count == 2;
        return reply;
    });
    page_ = &open<MaintenancePage>(true, test::MaintenanceGovernance::steps(governance_));
    ASSERT_TRUE(processUntil([&] { return !page_->controller().loading(); }));
    EXPECT_NE(card(QStringLiteral("first")), nullptr);
    page_->findChild<QPushButton *>(QStringLiteral("refresh"))->click();
    // Waits for the request alone: loading cannot end while this answer is held.
    ASSERT_TRUE(processUntil([&] { return reads() == 2; }));
    // A new request cannot be started while the list loads, but refresh still works, as the next
    // click shows.
    EXPECT_FALSE(page_->findChild<QPushButton *>(QStringLiteral("requestMaintenance"))->isEnabled());
    page_->findChild<QPushButton *>(QStringLiteral("refresh"))->click();
    ASSERT_TRUE(processUntil([&] { return reads() == 3 && !page_->controller().loading(); }));
    EXPECT_TRUE(page_->findChild<QPushButton *>(QStringLiteral("requestMaintenance"))->isEnabled());
    // Lets the outdated answer through after the newer one has been drawn. The 80 ms below give it
    // time to arrive, and it must change nothing.
    server_->release(listPath);
    processUntil([] { return false; }, std::chrono::milliseconds(80));
    EXPECT_EQ(card(QStringLiteral("second")), nullptr);
    EXPECT_NE(card(QStringLiteral("first")), nullptr);

    struct Case {
        FakeReply reply;
        const char *error;
    };
    // A refused status and a JSON body that is a string instead of an object each get their own
    // message.
    for (const Case &item :
        { Case { jsonReply(R"({"detail":"no"})", 403), "You do not have permission for this action." },
            Case { jsonReply(R"("requests")"),
                "The office server returned an invalid response. Refresh or contact support." } }) {
        SCOPED_TRACE(item.error);
        server_->route("GET", listPath, item.reply);
        page_->findChild<QPushButton *>(QStringLiteral("refresh"))->click();
        ASSERT_TRUE(processUntil([&] { return page_->controller().error().has_value(); }));
        QLabel *error = page_->findChild<QLabel *>(QStringLiteral("error"));
        EXPECT_TRUE(error->isVisible());
        EXPECT_EQ(error->text(), QLatin1String(item.error));
        // A failed load also takes away the cards of the last good one, so no stale list stands
        // beside the error.
        EXPECT_EQ(card(QStringLiteral("first")), nullptr);
    }
}

TEST_F(MaintenancePageTest, InArabicThePageReadsRightToLeftWithIdsAndTimesLeftToRight)
{
    // Set before the page is opened, as its texts and direction are checked without a later change
    // of language.
    language_ = "ar";
    list(Json::array({ request("r-1",
        { { "target_device_id", "DEV-1" }, { "lifecycle_state", "ACTIVE" },
            { "created_at", "2026-01-05T10:30:00Z" } }) }));
    show(false);
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    EXPECT_EQ(page_->windowTitle(), QStringLiteral("الصيانة الفنية الآمنة"));
    // The isolate covers the value alone; the Arabic caption stays outside it and keeps its own
    // direction.
    EXPECT_EQ(line(QStringLiteral("r-1"), "device"),
        QStringLiteral("معرف الجهاز المستهدف: ") + isolatedLeftToRight(QStringLiteral("DEV-1")));
    EXPECT_EQ(line(QStringLiteral("r-1"), "created"),
        QStringLiteral("وقت الطلب: ") + isolatedLeftToRight(QStringLiteral("2026-01-05 14:30")));
    // The status is a translated word, so it needs no isolate, unlike the device id and the time.
    EXPECT_EQ(line(QStringLiteral("r-1"), "status"), QStringLiteral("الحالة: نشط"));
}

} // namespace
} // namespace rarade
