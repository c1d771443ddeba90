// The module page's acts: the device policy and its staff mobile form, a case document from a
// template in two steps, the authority matrix, marking every notification read one request at a
// time, the new office, and which bar buttons they show for whom.
#include "app/modules/act_dialogs.h"
#include "app/ui/forms/edit_dialog.h"
#include "tests/modules/act_form_driving.h"
#include "tests/modules/module_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace rarade {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::listAnswer;
using test::processUntil;
using test::queryValue;
using test::saveForm;
using test::shownWindow;

// Searches the whole tree below the widget, not just direct children, so labels nested in layouts
// and scroll areas count too.
QStringList labelTexts(const QWidget *under, const char *name)
{
    QStringList out;
    for (const QLabel *label : under->findChildren<QLabel *>(QString::fromLatin1(name))) {
        out << label->text();
    }
    return out;
}

// Runs one act at a time on the module state and lets a test wait for its end. The usual order is
// start, settled, run, drive the windows the act opens, then processUntil on done_.
class ActDialogsTest : public test::ModuleStateTest {
protected:
    void SetUp() override
    {
        ModuleStateTest::SetUp();
        // A recent sign-in is what lets saveForm get past a sensitive form: it waits for the
        // password field to go away before it saves.
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent": true, "valid_for_seconds": 60})"));
        // Empty lists for the modules these tests start, so that settled() has an answer to reach;
        // a test that needs rows routes the path again.
        for (const char *list : { "/api/v1/devices", "/api/v1/documents", "/api/v1/zeziv/resources",
                 "/api/v1/notifications", "/api/v1/platform/offices" }) {
            server_->route("GET", list, jsonReply(listAnswer(Json::array(), 0)));
        }
    }
    // Runs the act on the state; done turns true when it ends.
    void run(Task<> act)
    {
        // Cleared for each act, because several tests run more than one and a flag left over from
        // the last would end the wait at once.
        done_ = false;
        // The failure handler does nothing, so an act that ends in an exception leaves done_ false
        // and shows up as a failed wait in the test.
        state_->run(finished(std::move(act), &done_), [](const ApiFailure &) {});
    }
    // Takes the act by value so that this coroutine's frame owns it while it is suspended. The
    // flag is set after co_await returns, so it means the act ran to its end, including any reload
    // it awaits.
    static Task<> finished(Task<> act, bool *done)
    {
        co_await std::move(act);
        *done = true;
    }
    // Gives the position the controller's calls expect, as fields are addressed there by index and
    // not by key. An unknown key gives -1.
    int field(EditDialog *edit, const char *key) const
    {
        const auto &fields = edit->controller().fields();
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].key == QLatin1String(key)) {
                return int(i);
            }
        }
        return -1;
    }
    // The body of the latest matching request. With none sent it is a null Json, which differs
    // from the objects the tests expect, so the comparison fails instead of reading past an empty
    // list.
    Json lastBody(const QByteArray &path, const QByteArray &method = "POST") const
    {
        const auto sent = requestsTo(path, method);
        return sent.empty() ? Json() : json::parse(sent.back().body);
    }
    // Counts from the start of the test, the first load included, so callers note the number
    // before an act and compare with it afterwards.
    size_t listReads(const char *module) const
    {
        return requestsTo(QByteArray("/api/v1/") + module, "GET").size();
    }

    // Written by finished() through a pointer; it belongs to the fixture, so it outlives state_
    // when a test resets that early.
    bool done_ = false;
};

TEST_F(ActDialogsTest, TheDevicePolicyShowsItsLinesAndSendsTheFixedLimits)
{
    struct Case {
        const char *policy;
        int lines;
    };
    // A policy that leaves limits_editable out shows the same five lines as one that says true; an
    // explicit false shows four.
    const Case cases[] = {
        { R"({"limits_editable": false})", 4 },
        { R"({"limits_editable": true})", 5 },
        { R"({})", 5 },
    };
    start("devices");
    ASSERT_TRUE(settled());
    for (const Case &c : cases) {
        server_->route("GET", "/api/v1/device-policy", jsonReply(c.policy));
        run(acts::devicePolicy(*state_));
        QDialog *dialog = shownWindow<QDialog>("devicePolicyDialog");
        ASSERT_NE(dialog, nullptr) << c.policy;
        EXPECT_EQ(labelTexts(dialog, "policyLine").size(), c.lines) << c.policy;
        // The act stays suspended while its dialog is open, so the dialog has to be closed before
        // done_ can turn true and the next case can run.
        dialog->findChild<QPushButton *>(QStringLiteral("close"))->click();
        ASSERT_TRUE(processUntil([this] { return done_; }));
    }

    server_->route("GET", "/api/v1/device-policy", jsonReply(R"({"allow_staff_mobile": true})"));
    server_->route("PATCH", "/api/v1/device-policy", jsonReply("{}"));
    // Taken before the act, so that the last check can tell the reload after saving from the
    // module's first load.
    const size_t reads = listReads("devices");
    run(acts::devicePolicy(*state_));
    shownWindow<QDialog>("devicePolicyDialog")
        ->findChild<QPushButton *>(QStringLiteral("staffMobile"))
        ->click();
    EditDialog *form = shownWindow<EditDialog>(nullptr);
    ASSERT_NE(form, nullptr);
    // A sensitive form asks for the password unless the sign-in is recent; the reauth-status
    // answer from SetUp covers that.
    EXPECT_TRUE(form->controller().options().sensitive);
    // The JSON boolean from the policy arrives in the form as the text "true".
    EXPECT_EQ(form->controller().text(field(form, "allow_staff_mobile")), QStringLiteral("true"));
    ASSERT_TRUE(saveForm(form,
        { { QStringLiteral("allow_staff_mobile"), QStringLiteral("false") },
            { QStringLiteral("reason"), QStringLiteral("Policy review") } }));
    ASSERT_TRUE(processUntil([this] { return done_; }));
    // The typed text "false" goes out as a JSON boolean. The three limits of 4 are sent although
    // neither the policy answer nor the typed texts contain them.
    EXPECT_EQ(lastBody("/api/v1/device-policy", "PATCH"),
        (Json { { "allow_staff_mobile", false }, { "reason", "Policy review" },
            { "computer_device_limit", 4 }, { "phone_device_limit", 4 }, { "tablet_device_limit", 4 } }));
    EXPECT_EQ(notices_.back(), QStringLiteral("Saved successfully"));
    EXPECT_GT(listReads("devices"), reads);
}

TEST_F(ActDialogsTest, AFailedPolicyReadIsANoticeAndNoDialog)
{
    start("devices");
    ASSERT_TRUE(settled());
    server_->route("GET", "/api/v1/device-policy", jsonReply("{}", 500));
    run(acts::devicePolicy(*state_));
    ASSERT_TRUE(processUntil([this] { return done_; }));
    ASSERT_EQ(notices_.size(), 1);
    EXPECT_FALSE(notices_.front().isEmpty());
    // topLevelWidgets also lists hidden windows, so this shows that no policy dialog was left
    // behind, not just that none is visible.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        EXPECT_NE(widget->objectName(), QStringLiteral("devicePolicyDialog"));
    }
}

// Two forms in a row: the first posts the template and case to preview, whose answer supplies the
// fields of the second, and the second posts to render. The rendered document then goes to the
// preview callback.
TEST_F(ActDialogsTest, ADocumentIsPreviewedThenRenderedWithItsOverrides)
{
    struct Case {
        const char *name;
        const char *preview;
        std::vector<std::pair<const char *, const char *>> fields;
        Json overrides;
    };
    // Without fields in the preview answer the second form still opens, empty, and sends an empty
    // overrides object. With them, client_name is labelled "client", while stamp gets the label
    // "details".
    const Case cases[] = {
        { "without fields", R"({"text": "Dear client"})", {}, Json::object() },
        { "with fields", R"({"text": "x", "fields": {"client_name": "Salim", "stamp": "S"}})",
            { { "client_name", "client" }, { "stamp", "details" } },
            Json { { "client_name", "Salim" }, { "stamp", "S" } } },
    };
    // The template id is t/1. Its slash has to be escaped as %2F, or it would split the id into
    // two path segments.
    const QByteArray previewPath = "/api/v1/zeziv/templates/t%2F1/preview";
    const QByteArray renderPath = "/api/v1/zeziv/templates/t%2F1/render";
    server_->route("POST", renderPath, jsonReply(R"({"id": "d1", "name": "Notice.pdf"})"));
    start("documents");
    ASSERT_TRUE(settled());
    for (const Case &c : cases) {
        server_->route("POST", previewPath, jsonReply(c.preview));
        std::vector<Json> previewed;
        // A coroutine lambda's captures live in the lambda object, not in the coroutine's frame,
        // so whoever holds this callable must keep it until its task ends.
        acts::DocumentPreview preview = [&previewed](QWidget *, Json document) -> Task<> {
            previewed.push_back(std::move(document));
            co_return;
        };
        const size_t reads = listReads("documents");
        run(acts::generateDocument(*state_, std::move(preview)));
        EditDialog *first = shownWindow<EditDialog>(nullptr);
        ASSERT_NE(first, nullptr);
        // A pick passes the id and the name shown for it; the id is what reaches the request, t/1
        // in the path and k1 in the body.
        first->controller().pick(
            field(first, "template_id"), QStringLiteral("t/1"), QStringLiteral("Notice"));
        first->controller().pick(field(first, "case_id"), QStringLiteral("k1"), QStringLiteral("Case 1"));
        // No texts are typed, since both picks have already filled the form. saveForm returns true
        // once the dialog has closed.
        ASSERT_TRUE(saveForm(first, {})) << c.name;
        EXPECT_EQ(lastBody(previewPath), (Json { { "case_id", "k1" } })) << "no letterhead was chosen";

        // saveForm returned with the first dialog gone or hidden, so the visible EditDialog found
        // here is the second one.
        EditDialog *second = shownWindow<EditDialog>(nullptr);
        ASSERT_NE(second, nullptr);
        ASSERT_EQ(second->controller().fields().size(), c.fields.size()) << c.name;
        for (size_t i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(second->controller().fields()[i].key, QString::fromLatin1(c.fields[i].first));
            EXPECT_EQ(second->controller().fields()[i].label, QString::fromLatin1(c.fields[i].second));
        }
        ASSERT_TRUE(saveForm(second, {})) << c.name;
        ASSERT_TRUE(processUntil([this] { return done_; }));
        // The case chosen in the first form is carried over into the render request, and the
        // values from the preview come back unchanged as overrides.
        EXPECT_EQ(lastBody(renderPath),
            (Json { { "case_id", "k1" }, { "overrides", c.overrides }, { "format", "pdf" } }));
        ASSERT_EQ(previewed.size(), 1u);
        EXPECT_EQ(previewed.front(), Json::parse(R"({"id": "d1", "name": "Notice.pdf"})"));
        // Waits with its own condition because the reload may still be on its way when the act has
        // ended.
        EXPECT_TRUE(processUntil([&] { return listReads("documents") > reads; })) << "the module reloads";
        EXPECT_NE(requestsTo(previewPath).back().header("Idempotency-Key"),
            requestsTo(renderPath).back().header("Idempotency-Key"))
            << "each dialog its own key";
    }
}

TEST_F(ActDialogsTest, WithoutAPreviewOfItsOwnTheGeneratedDocumentOpensTheRegisteredPreview)
{
    const QByteArray previewPath = "/api/v1/zeziv/templates/t1/preview";
    server_->route("POST", previewPath, jsonReply(R"({"text": "Dear client"})"));
    server_->route(
        "POST", "/api/v1/zeziv/templates/t1/render", jsonReply(R"({"id": "d7", "name": "Notice.pdf"})"));
    start("documents");
    ASSERT_TRUE(settled());
    // An empty callback in place of the DocumentPreview makes the act go through the navigator
    // instead.
    run(acts::generateDocument(*state_, {}));
    EditDialog *first = shownWindow<EditDialog>(nullptr);
    ASSERT_NE(first, nullptr);
    first->controller().pick(field(first, "template_id"), QStringLiteral("t1"), QStringLiteral("Notice"));
    first->controller().pick(field(first, "case_id"), QStringLiteral("k1"), QStringLiteral("Case 1"));
    ASSERT_TRUE(saveForm(first, {}));
    EditDialog *second = shownWindow<EditDialog>(nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(saveForm(second, {}));
    ASSERT_TRUE(processUntil([this] { return done_; }));
    ASSERT_FALSE(navigator_.requests.empty());
    const test::NavigationRequest &pushed = navigator_.requests.back();
    EXPECT_EQ(pushed.kind, test::NavigationRequest::Kind::pushNamed);
    EXPECT_EQ(pushed.target, QStringLiteral("pages.previewDocument"));
    // The args wrap the render answer whole under "document" and mark it writable.
    EXPECT_EQ(
        pushed.args, Json::parse(R"({"document": {"id": "d7", "name": "Notice.pdf"}, "writable": true})"));
}

TEST_F(ActDialogsTest, ResearchShowsTheMatrixWithTheUnassessedSourcesLast)
{
    start("zeziv");
    ASSERT_TRUE(settled());
    // An empty matrix still has to produce one heading, the one for sources awaiting assessment,
    // with a line saying there are no records.
    server_->route("POST", "/api/v1/zeziv/authority-matrix", jsonReply(R"({"matrix": {}})"));
    run(acts::research(*state_));
    EditDialog *form = shownWindow<EditDialog>(nullptr);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(saveForm(form, { { QStringLiteral("query"), QStringLiteral("lease termination") } }));
    // The jurisdiction is sent as OM without having been typed.
    EXPECT_EQ(lastBody("/api/v1/zeziv/authority-matrix"),
        (Json { { "query", "lease termination" }, { "jurisdiction", "OM" } }));
    QDialog *matrix = shownWindow<QDialog>("authorityMatrixDialog");
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(labelTexts(matrix, "category"), QStringList { QStringLiteral("Sources awaiting assessment") });
    EXPECT_EQ(labelTexts(matrix, "noSources"), QStringList { QStringLiteral("No records yet") });
    EXPECT_TRUE(
        labelTexts(matrix, "")
            .contains(QStringLiteral(
                "Only available indexed sources are cited. Review source text before using an argument.")));
    // The act waits for the matrix window, so closing it is what lets done_ turn true.
    matrix->reject();
    ASSERT_TRUE(processUntil([this] { return done_; }));
}

TEST_F(ActDialogsTest, MarkAllReadCollectsThenMarksOneAtATime)
{
    // Pages of 20 of 45, with n2, n25 and n41 unread.
    server_->route("GET", "/api/v1/notifications", [](const FakeRequest &request) {
        // A request without a page counts as page 1. Page 3 runs from 41 to min(45, 60), so it
        // holds five items.
        const int page = queryValue(request, "page").value_or(QStringLiteral("1")).toInt();
        Json items = Json::array();
        for (int i = (page - 1) * 20 + 1; i <= std::min(45, page * 20); ++i) {
            items.push_back(
                Json { { "id", "n" + std::to_string(i) }, { "read", i != 2 && i != 25 && i != 41 } });
        }
        // The total is 45 on every page, which tells the reader that more follows after the first
        // 20.
        return jsonReply(listAnswer(std::move(items), 45));
    });
    FakeReply held = jsonReply("{}");
    // Holding the answers freezes the act inside each mark, so the test can look at what has been
    // sent before it moves on.
    held.holdUntilReleased = true;
    for (const char *id : { "n2", "n25", "n41" }) {
        server_->route("POST", QByteArray("/api/v1/notifications/") + id + "/read", held);
    }
    auto &state = start("notifications");
    ASSERT_TRUE(settled());
    const size_t reads = listReads("notifications");
    run(acts::markAllNotificationsRead(state));
    // Checked straight after run, with no event processing between, so the flag has to be up
    // before the first answer arrives.
    EXPECT_TRUE(state.markingAllRead());
    EXPECT_FALSE(acts::moduleAct(state, 20)->enabled) << "the button is disabled while it runs";
    // Counts POSTs to any path, so a mark sent too early for another id would raise the number.
    const auto marksSent = [this] {
        int sent = 0;
        for (const FakeRequest &request : server_->requests()) {
            sent += request.method == "POST" ? 1 : 0;
        }
        return sent;
    };
    int marked = 0;
    for (const char *id : { "n2", "n25", "n41" }) {
        const QByteArray path = QByteArray("/api/v1/notifications/") + id + "/read";
        ASSERT_TRUE(processUntil([&] { return requestsTo(path).size() == 1; })) << id;
        // The next mark waits for this one's answer.
        EXPECT_EQ(marksSent(), ++marked) << id;
        server_->release(path);
    }
    ASSERT_TRUE(processUntil([this] { return done_; }));
    const auto gets = requestsTo("/api/v1/notifications", "GET");
    std::vector<QString> pages;
    // Starts at the count noted before the act, which skips the reads made while the module was
    // loading.
    for (size_t i = reads; i < gets.size(); ++i) {
        pages.push_back(queryValue(gets[i], "page").value_or(QString()) + QLatin1Char('/')
            + queryValue(gets[i], "page_size").value_or(QString()));
    }
    // Three pages collected, then the reload from page 1.
    EXPECT_EQ(pages,
        (std::vector<QString> { QStringLiteral("1/20"), QStringLiteral("2/20"), QStringLiteral("3/20"),
            QStringLiteral("1/20") }));
    EXPECT_FALSE(state.markingAllRead());
    EXPECT_TRUE(acts::moduleAct(state, 20)->enabled);
    // Success gives no notice; the reloaded list is the only sign of it.
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(ActDialogsTest, MarkAllReadEndsQuietlyOrSaysItFailed)
{
    auto &state = start("notifications");
    ASSERT_TRUE(settled());

    // Nothing to mark: nothing sent, the list reloads.
    size_t reads = listReads("notifications");
    run(acts::markAllNotificationsRead(state));
    ASSERT_TRUE(processUntil([this] { return done_; }));
    // Two reads: the single page collected and the reload. The last request being a GET shows that
    // no mark followed them.
    EXPECT_EQ(listReads("notifications"), reads + 2);
    EXPECT_EQ(server_->requests().back().method, QByteArray("GET"));

    // A failing mark says so and reloads.
    server_->route("GET", "/api/v1/notifications",
        jsonReply(listAnswer(Json::array({ Json { { "id", "n1" }, { "read", false } } }), 1)));
    server_->route("POST", "/api/v1/notifications/n1/read", jsonReply("{}", 500));
    reads = listReads("notifications");
    run(acts::markAllNotificationsRead(state));
    ASSERT_TRUE(processUntil([this] { return done_; }));
    EXPECT_EQ(
        notices_, QStringList { QStringLiteral("Could not finish marking notifications. Please retry.") });
    // Again one collected page and one reload: a failed mark does not skip the reload.
    EXPECT_EQ(listReads("notifications"), reads + 2);
    EXPECT_FALSE(state.markingAllRead());
}

TEST_F(ActDialogsTest, LeavingTheModuleStopsMarkingBeforeTheNextRequest)
{
    server_->route("GET", "/api/v1/notifications",
        jsonReply(listAnswer(
            Json::array({ Json { { "id", "n1" }, { "read", false } }, Json { { "id", "n2" } } }), 2)));
    FakeReply held = jsonReply("{}");
    // Keeps the act waiting on n1 while the module is left, the moment at which n2 has not been
    // asked for yet.
    held.holdUntilReleased = true;
    server_->route("POST", "/api/v1/notifications/n1/read", held);
    server_->route("POST", "/api/v1/notifications/n2/read", jsonReply("{}"));
    auto &state = start("notifications");
    ASSERT_TRUE(settled());
    run(acts::markAllNotificationsRead(state));
    ASSERT_TRUE(processUntil([this] { return requestsTo("/api/v1/notifications/n1/read").size() == 1; }));
    const size_t reads = listReads("notifications");
    // Destroys the state with the act still suspended in it. The local reference state dangles
    // from here on, so the checks below use the fixture's own members.
    state_.reset();
    server_->releaseAll();
    // The condition is never true, so this simply runs the event loop for 50 ms to give a stray
    // request time to appear. Its false result is expected.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(requestsTo("/api/v1/notifications/n2/read").empty());
    EXPECT_EQ(listReads("notifications"), reads) << "no reload";
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(ActDialogsTest, ANewOfficeReloadsOnlyWhenRegistered)
{
    // Signing in comes before start so that the module opens with the platform owner's rights.
    signIn(officeUser(Json::array(), "PLATFORM_OWNER"));
    start("owner");
    ASSERT_TRUE(settled());
    for (const bool registered : { false, true }) {
        const size_t reads = listReads("platform/offices");
        // Stands in for the registration page and returns its result at once, without showing a
        // window.
        acts::NewOfficePage page = [registered](QWidget *) -> Task<bool> { co_return registered; };
        run(acts::newOffice(*state_, std::move(page)));
        ASSERT_TRUE(processUntil([this] { return done_; }));
        // One more read when the page returns true, none when it returns false.
        EXPECT_EQ(listReads("platform/offices"), reads + (registered ? 1 : 0)) << registered;
    }
}

TEST_F(ActDialogsTest, InArabicTheDialogsReadRightToLeft)
{
    // Set before start, so that the state and the dialogs it opens are built in Arabic.
    language_ = "ar";
    start("zeziv");
    ASSERT_TRUE(settled());
    server_->route("GET", "/api/v1/device-policy", jsonReply("{}"));
    // The policy act runs here on the zeziv module's state; it does not depend on the devices
    // module being open.
    run(acts::devicePolicy(*state_));
    QDialog *policy = shownWindow<QDialog>("devicePolicyDialog");
    ASSERT_NE(policy, nullptr);
    EXPECT_TRUE(test::laidOutRightToLeft(policy));
    // The number is written in Arabic-Indic digits too, ١٠ for 10.
    EXPECT_EQ(labelTexts(policy, "policyLine").front(), QStringLiteral("١٠ مستخدمين لكل مكتب"));
    policy->reject();
    ASSERT_TRUE(processUntil([this] { return done_; }));

    server_->route("POST", "/api/v1/zeziv/authority-matrix",
        jsonReply(R"({"insufficient_sources": true, "missing_categories": ["contrary", "repeal"],
            "matrix": {"supporting": [{"title": "Article 12", "citation": "RD 29/2013"}]}})"));
    run(acts::research(*state_));
    ASSERT_TRUE(
        saveForm(shownWindow<EditDialog>(nullptr), { { QStringLiteral("query"), QStringLiteral("إيجار") } }));
    QDialog *matrix = shownWindow<QDialog>("authorityMatrixDialog");
    ASSERT_NE(matrix, nullptr);
    EXPECT_TRUE(test::laidOutRightToLeft(matrix));
    // The supporting sources come first and the unassessed ones last. The missing categories,
    // contrary and repeal, get no heading here.
    EXPECT_EQ(labelTexts(matrix, "category"),
        (QStringList { QStringLiteral("مؤيد"), QStringLiteral("مصادر بانتظار التقييم") }));
    // Two missing categories are joined by one Arabic comma, so a single separator is expected.
    EXPECT_EQ(labelTexts(matrix, "missingCategories").front().count(QStringLiteral("، ")), 1);
    matrix->reject();
    ASSERT_TRUE(processUntil([this] { return done_; }));
}

TEST_F(ActDialogsTest, TheBarShowsEachActForItsModuleAndRight)
{
    struct Case {
        const char *module;
        int row;
        const char *role;
        Json permissions;
        const char *text;
    };
    // A null text means the bar shows no act. Rows matter as much as rights: 27 gives an act in
    // documents but none in devices. For the owner module the role decides, as an office owner
    // holding platform.manage still gets nothing.
    const Case cases[] = {
        { "finance", 13, "OFFICE_OWNER", Json::array({ "finance.write" }), "New fee claim" },
        { "finance", 13, "OFFICE_OWNER", Json::array({ "finance.read" }), nullptr },
        { "finance", 14, "LAWYER", Json::array({ "finance.read" }), "Financial report" },
        { "notifications", 20, "SECRETARY", Json::array(), "Mark all as read" },
        { "zeziv", 22, "LAWYER", Json::array({ "zeziv.ai" }), "Research existing authorities" },
        { "zeziv", 22, "LAWYER", Json::array(), nullptr },
        { "owner", 25, "PLATFORM_OWNER", Json::array(), "Create office" },
        { "owner", 25, "OFFICE_OWNER", Json::array({ "platform.manage" }), nullptr },
        { "documents", 27, "OFFICE_OWNER", Json::array({ "documents.write", "settings.manage" }),
            "Generate case document" },
        { "devices", 28, "OFFICE_OWNER", Json::array({ "devices.manage" }), "Office device policy" },
        { "devices", 27, "OFFICE_OWNER", Json::array({ "documents.write" }), nullptr },
    };
    // The finance cases need this list, which SetUp does not route.
    server_->route("GET", "/api/v1/finance/ledger", jsonReply(listAnswer(Json::array(), 0)));
    for (const Case &c : cases) {
        signIn(officeUser(c.permissions, c.role));
        start(c.module);
        // Asked before the list has loaded, so the button depends on module, row and rights but
        // not on the records.
        const auto act = acts::moduleAct(*state_, c.row);
        EXPECT_EQ(act.has_value(), c.text != nullptr) << c.module << " " << c.row << " " << c.role;
        // EXPECT does not stop the test, so both sides are checked before the optional is read and
        // the text, which may be null, is converted.
        if (act && c.text) {
            EXPECT_EQ(act->text, QString::fromLatin1(c.text));
            EXPECT_TRUE(act->enabled);
        }
        // Lets this module finish loading before the next case signs in anew and starts another.
        ASSERT_TRUE(settled());
    }
}

} // namespace
} // namespace rarade
