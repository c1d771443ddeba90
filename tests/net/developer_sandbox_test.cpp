/*
 * Drives a DeveloperSandboxClient in-process, mostly through the ApiClient that makePreviewClient
 * builds around it, and by raw send where the exact response or a thrown error matters. The
 * fixture gives the sandbox to the ApiClient but keeps a plain pointer, so a test can compare what
 * a request returned with what the sandbox recorded. Accepted decisions stay in that sandbox and
 * show up in later dashboard reads, so the order of requests within a test matters. Time comes
 * from a manual clock, which lets timestamps be checked exactly. The last test needs no client and
 * calls the principal and permission functions directly.
 */
#include "app/net/demo/developer_preview_profile.h"
#include "app/net/demo/developer_sandbox_client.h"
#include "app/net/demo/preview_design.h"
#include "tests/net/api_client_fixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The developer preview: its sandbox client through ApiClient, hearing decisions, the canned reads
// and the refusals, and the preview session's principal and permission check.
namespace rarade::test {
namespace {

using Keys = std::vector<std::string>;

// Returns the keys in the order the record holds them. The expected lists aren't alphabetical, so
// these checks depend on Json keeping insertion order, and reordering fields in a response breaks
// them.
Keys keysOf(const Json &record)
{
    Keys keys;
    for (const auto &[key, value] : record.items()) {
        keys.push_back(key);
    }
    return keys;
}

// Throws if "items" or an "id" is missing or an id isn't a string, so a malformed page fails the
// test instead of giving a shorter list.
std::vector<std::string> idsOf(const Json &page)
{
    std::vector<std::string> ids;
    for (const Json &item : page.at("items")) {
        ids.push_back(item.at("id").get<std::string>());
    }
    return ids;
}

// Throws for null or a number, so it checks the type as well as the value.
std::string str(const Json &value)
{
    return value.get<std::string>();
}

// A null pointer leaves the key out, which isn't the same as a JSON null: decisionBody(nullptr,
// "x") gives {"decision":"x"}. Tests that need an explicit null set it by hand.
Json decisionBody(const char *priority, const char *text)
{
    Json body = Json::object();
    if (priority) {
        body["decision_priority"] = priority;
    }
    if (text) {
        body["decision"] = text;
    }
    return body;
}

const QString decisionPath = QStringLiteral("/sessions/review-1/decision");
const char urgentText[] = "تجريبي: تقديم المذكرة قبل الجلسة المقبلة.";

class PreviewSandboxTest : public ::testing::Test {
protected:
    // Builds a new sandbox and client, so recorded decisions start empty. Call it before get() or
    // decide(). A second call destroys the previous client together with its sandbox, and
    // references to either then dangle.
    ApiClient &client(bool acceptDecisions, std::shared_ptr<const PreviewDesign> design = nullptr)
    {
        auto sandbox = std::make_unique<DeveloperSandboxClient>(DeveloperSandboxClient::Options {
            .design = std::move(design), .acceptReviewDecisions = acceptDecisions, .clock = &time_ });
        // Taken before the move below, after which the local pointer is null.
        sandbox_ = sandbox.get();
        api_ = makePreviewClient({ .sandbox = std::move(sandbox), .clock = &time_, .timers = &time_ });
        return *api_;
    }
    Json get(const QString &path) { return runToEnd(api_->get(path)); }
    // For posts expected to succeed; refusals are read through failureOf instead.
    Json decide(const QString &path, const Json &body) { return runToEnd(api_->post(path, body)); }

    // Must outlive api_, which holds pointers to it, so it is declared first and destroyed last.
    ManualTime time_ { QDateTime(QDate(2026, 10, 20), QTime(12, 0), Qt::UTC) };
    // Not owned: the sandbox belongs to api_, so this is valid just as long as that client lives.
    DeveloperSandboxClient *sandbox_ = nullptr;
    std::unique_ptr<ApiClient> api_;
};

// --- hearing decisions ---

TEST_F(PreviewSandboxTest, UrgentDecisionIsRecordedClosedAndCountedOnTheDashboard)
{
    client(true);
    const Json record = decide(decisionPath, decisionBody("urgent", urgentText));
    EXPECT_EQ(keysOf(record),
        (Keys { "id", "status", "case_number", "decision", "decision_priority", "scheduled_at" }));
    EXPECT_EQ(str(record.at("id")), "review-1");
    EXPECT_EQ(str(record.at("status")), "closed");
    EXPECT_EQ(str(record.at("case_number")), "تجريبي 101");
    EXPECT_EQ(str(record.at("decision")), urgentText);
    EXPECT_EQ(str(record.at("decision_priority")), "urgent");
    // The time is written as local time with no offset, so the expected text is computed instead
    // of spelled out. At UTC+4 the fixture's 12:00 UTC reads 2026-10-20T16:00:00, and the check
    // holds in other zones as well.
    EXPECT_EQ(str(record.at("scheduled_at")),
        json::toStd(time_.nowUtc().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))));

    const Json board = get(QStringLiteral("/dashboard"));
    // The decisions key takes the second place when decisions are accepted; otherwise it is left
    // out.
    EXPECT_EQ(keysOf(board),
        (Keys { "cases_total", "priority_decisions", "active_cases", "clients_total", "documents_total",
            "sessions_week_total", "pending_tasks", "cases_by_status", "today_sessions", "needs_attention",
            "today_tasks", "notifications", "upcoming", "security_attention", "performance" }));
    const Json &decisions = board.at("priority_decisions");
    EXPECT_EQ(decisions.at("total").get<int>(), 1);
    ASSERT_EQ(decisions.at("items").size(), 1u);
    // The dashboard repeats the whole record that the post returned, not a shortened form.
    EXPECT_EQ(decisions.at("items").at(0), record);
}

TEST_F(PreviewSandboxTest, DecisionsReplaceTheirHearingsAndListUrgentBeforeImportantWithoutNormal)
{
    // Six posts reach five hearings, because the second post to review-1 replaces the first. The
    // posting order matters, as both the stored order and the dashboard order are checked against
    // it.
    client(true);
    (void)decide(decisionPath, decisionBody("urgent", "first"));
    (void)decide(decisionPath, decisionBody("urgent", "second"));
    (void)decide(QStringLiteral("/sessions/review-2/decision"), decisionBody("important", "other"));
    (void)decide(QStringLiteral("/sessions/review-3/decision"), decisionBody("urgent", "third"));
    (void)decide(QStringLiteral("/sessions/review-4/decision"), decisionBody("normal", "plain"));
    (void)decide(QStringLiteral("/sessions/review-5/decision"), decisionBody(nullptr, "no priority"));

    ASSERT_EQ(sandbox_->reviewDecisions().size(), 5u);
    // The newest decision is stored first, and one posted without a priority is stored as
    // "normal".
    EXPECT_EQ(str(sandbox_->reviewDecisions().at(0).at("id")), "review-5");
    EXPECT_EQ(str(sandbox_->reviewDecisions().at(0).at("decision_priority")), "normal");
    const Json listed = get(QStringLiteral("/dashboard")).at("priority_decisions");
    // Priority comes before age: review-2 was decided after review-1 but is listed last because it
    // is only important. Between the two urgent ones the later, review-3, leads. Reviews 4 and 5
    // are normal and don't appear.
    EXPECT_EQ(idsOf(listed), (std::vector<std::string> { "review-3", "review-1", "review-2" }));
    EXPECT_EQ(str(listed.at("items").at(1).at("decision")), "second");
    // The total counts the listed decisions, 3, and not the 5 that are stored.
    EXPECT_EQ(listed.at("total").get<int>(), 3);
}

TEST_F(PreviewSandboxTest, InvalidDecisionsAreRefused422AndNothingIsRecorded)
{
    client(true);
    // The helper can only leave the priority out, so the explicit null is added here. It is posted
    // after the refused rows because it is valid and would be recorded.
    Json nullPriority = decisionBody(nullptr, "x");
    nullPriority["decision_priority"] = nullptr;
    // Each row breaks one field and keeps the other valid, so a 422 can be traced to that field.
    // Priorities are matched exactly, including case, and a decision made of spaces counts as
    // missing.
    const struct {
        const char *name;
        Json body;
    } rows[] = {
        { "priority high", decisionBody("high", urgentText) },
        { "priority in capitals", decisionBody("URGENT", urgentText) },
        { "priority a number", Json::object({ { "decision_priority", 1 }, { "decision", "x" } }) },
        { "decision of spaces", decisionBody("urgent", "   ") },
        { "no decision", decisionBody("urgent", nullptr) },
        { "null decision", Json::object({ { "decision_priority", "urgent" }, { "decision", nullptr } }) },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const ApiFailure failure = failureOf(api_->post(decisionPath, row.body));
        EXPECT_EQ(failure.code(), QStringLiteral("error"));
        EXPECT_EQ(failure.status(), 422);
    }
    EXPECT_TRUE(sandbox_->reviewDecisions().empty());
    // A null priority is the normal one.
    EXPECT_EQ(str(decide(decisionPath, nullPriority).at("decision_priority")), "normal");

    // Sent straight to the sandbox to check the exact error body, which the ApiFailure checks
    // above don't cover.
    HttpRequest request;
    request.method = "POST";
    request.url = previewOrigin().toUtf8() + "/api/v1/sessions/review-1/decision";
    request.body = json::compact(decisionBody("high", "x"));
    HttpResponse response = runToEnd(sandbox_->send(std::move(request)));
    EXPECT_EQ(response.status, 422);
    EXPECT_EQ(runToEnd(readAll(*response.body, 1 << 16)), QByteArray(R"({"detail":"Invalid decision"})"));
}

TEST_F(PreviewSandboxTest, DecisionBodyThatIsNoJsonObjectFailsTheSend)
{
    client(true);
    // One body that doesn't parse, one that is valid JSON but an array, and one that is empty.
    // Unlike an object with wrong fields, which gets a 422 response, these make the send itself
    // throw.
    for (const QByteArray &body : { QByteArray("not json"), QByteArray("[1]"), QByteArray() }) {
        SCOPED_TRACE(body.toStdString());
        HttpRequest request;
        request.method = "POST";
        request.url = previewOrigin().toUtf8() + "/api/v1/sessions/review-1/decision";
        request.body = body;
        EXPECT_THROW((void)runToEnd(sandbox_->send(std::move(request))), FormatError);
    }
    // The throw must come before anything is stored.
    EXPECT_TRUE(sandbox_->reviewDecisions().empty());
}

TEST_F(PreviewSandboxTest, WritesAreRefusedReadOnlyUnlessAnAcceptedDecision)
{
    // The body is valid in each row, so the 403 depends on the option and the path alone. The path
    // has to match from end to end: review-1 is accepted elsewhere, but review-1a or a trailing
    // slash is not, even with decisions switched on.
    const struct {
        const char *name;
        bool accept;
        QString path;
    } rows[] = {
        { "decisions not accepted", false, decisionPath },
        { "letters in the number", true, QStringLiteral("/sessions/review-1a/decision") },
        { "trailing slash", true, QStringLiteral("/sessions/review-1/decision/") },
        { "another write", true, QStringLiteral("/cases") },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A new client for each row, so the empty check below can't be affected by an earlier row.
        client(row.accept);
        const ApiFailure failure = failureOf(api_->post(row.path, decisionBody("urgent", urgentText)));
        EXPECT_EQ(failure.code(), QStringLiteral("error"));
        EXPECT_EQ(failure.status(), 403);
        EXPECT_TRUE(sandbox_->reviewDecisions().empty());
    }
    client(false);
    EXPECT_FALSE(get(QStringLiteral("/dashboard")).contains("priority_decisions"));

    // Raw sends show the status and body for each kind of request. A GET to another origin is
    // refused even though its path has a canned answer, and file content has its own refusal text.
    // An unknown read on the preview origin isn't an error: it answers 200 with an empty page.
    const struct {
        const char *method;
        QByteArray url;
        int status;
        QByteArray body;
    } sent[] = {
        { "GET", "https://elsewhere.example/api/v1/cases", 403,
            R"({"detail":"Developer preview is read-only; no live request was sent"})" },
        { "DELETE", previewOrigin().toUtf8() + "/api/v1/cases/demo-case-1", 403,
            R"({"detail":"Developer preview is read-only; no live request was sent"})" },
        { "GET", previewOrigin().toUtf8() + "/api/v1/daily-bag/demo-case-1/content", 403,
            R"({"detail":"Preview placeholders only; no real file is loaded"})" },
        { "GET", previewOrigin().toUtf8() + "/api/v1/unknown/path", 200,
            R"({"items":[],"total":0,"page":1,"page_size":25})" },
    };
    for (const auto &row : sent) {
        SCOPED_TRACE(row.url.toStdString());
        HttpRequest request;
        request.method = row.method;
        request.url = row.url;
        HttpResponse response = runToEnd(sandbox_->send(std::move(request)));
        EXPECT_EQ(response.status, row.status);
        // Pins the header count, and stops the test before at(0) is used on an empty list.
        ASSERT_EQ(response.headers.entries().size(), 1u);
        EXPECT_EQ(response.headers.entries().at(0),
            HttpHeaders::Entry("content-type", "application/json; charset=utf-8"));
        // Reads the body to its end with a limit of 1 << 16, or 65536, bytes, far above these
        // short texts.
        EXPECT_EQ(runToEnd(readAll(*response.body, 1 << 16)), row.body);
    }
}

// --- canned reads ---

TEST_F(PreviewSandboxTest, CannedReadsAnswerTheirFixedPagesAndRecords)
{
    client(false);
    // Paths that share the plain page shape. A case id other than the known one, such as
    // demo-case-2, gives an empty page and not a 404.
    const struct {
        const char *path;
        std::vector<std::string> ids;
    } pages[] = {
        { "/cases", { "demo-case-1" } },
        { "/clients", { "demo-client-1" } },
        { "/sessions", { "demo-session-1" } },
        { "/users", { "preview-lawyer-1", "preview-lawyer-2" } },
        { "/tasks", { "demo-task-1" } },
        { "/documents", { "demo-document-1" } },
        { "/daily-bag/activities", { "demo-case-1", "demo-task-1" } },
        { "/daily-bag/demo-case-1/documents", { "demo-attachment-1", "demo-attachment-2" } },
        { "/cases/demo-case-2", {} },
        { "/office/document-types", {} },
        { "/zeziv/resources", {} },
    };
    for (const auto &row : pages) {
        SCOPED_TRACE(row.path);
        const Json page = get(QString::fromLatin1(row.path));
        EXPECT_EQ(idsOf(page), row.ids);
        // The total equals the number of ids, so each of these lists fits on its single page.
        EXPECT_EQ(page.at("total").get<std::size_t>(), row.ids.size());
        EXPECT_EQ(page.at("page").get<int>(), 1);
        EXPECT_EQ(page.at("page_size").get<int>(), 25);
    }
    EXPECT_EQ(json::compact(get(QStringLiteral("/office/document-types"))),
        QByteArray(R"({"items":[],"total":0,"page":1,"page_size":25})"));

    // The known id returns a bare record, while its sessions and timeline are themselves pages
    // with a total.
    const Json theCase = get(QStringLiteral("/cases/demo-case-1"));
    EXPECT_EQ(keysOf(theCase),
        (Keys { "id", "number", "title", "name", "status", "priority", "court", "branch", "created_at",
            "client_id", "client", "sessions", "tasks", "timeline" }));
    EXPECT_EQ(str(theCase.at("title")), "قضية تجريبية — معاينة فقط");
    EXPECT_EQ(
        json::compact(theCase.at("client")), QByteArray(R"({"id":"demo-client-1","name":"موكل تجريبي"})"));
    EXPECT_EQ(idsOf(theCase.at("sessions")), (std::vector<std::string> { "demo-session-1" }));
    EXPECT_EQ(theCase.at("timeline").at("total").get<int>(), 0);

    const Json bag = get(QStringLiteral("/daily-bag/activities"));
    EXPECT_EQ(keysOf(bag).back(), "day");
    // The day is the clock's local date, so it is computed here: noon UTC on the 20th is already
    // the 21st at UTC+13.
    EXPECT_EQ(str(bag.at("day")), json::toStd(time_.nowUtc().toLocalTime().date().toString(Qt::ISODate)));
    EXPECT_EQ(str(bag.at("items").at(1).at("number")), "");

    const Json personal = get(QStringLiteral("/office/personal/dashboard"));
    std::vector<std::string> panels;
    for (const Json &panel : personal.at("panels")) {
        EXPECT_EQ(keysOf(panel), (Keys { "id", "visible" }));
        panels.push_back(str(panel.at("id")));
    }
    // The order of the panels is checked as well as their names.
    EXPECT_EQ(panels,
        (std::vector<std::string> { "attention", "todaySessions", "appointments", "resume", "calendar",
            "recentDocuments", "priorityCases", "intercom" }));
    EXPECT_EQ(json::compact(get(QStringLiteral("/finance/summary"))),
        QByteArray(R"({"total_amount":0,"received":0,"outstanding":0,"overdue":0})"));
    EXPECT_EQ(get(QStringLiteral("/zeziv/collected-library/preview-law/text")).at("total").get<int>(), 86);
    EXPECT_EQ(json::compact(get(QStringLiteral("/zeziv/collected-library/access-settings"))),
        QByteArray(R"({"enabled":false,"version":0})"));
}

TEST_F(PreviewSandboxTest, LibraryFiltersItemsWhileItsSummaryCountsAllFour)
{
    client(false);
    // Filters combine, and one with an empty value is ignored, so "q=&kind=" lists all four. The q
    // text is percent-encoded and has to be decoded before it is compared.
    const struct {
        const char *path;
        std::vector<std::string> ids;
    } rows[] = {
        { "/zeziv/collected-library",
            { "preview-law", "preview-decree", "preview-principle", "preview-book" } },
        { "/zeziv/collected-library?kind=law", { "preview-law" } },
        { "/zeziv/collected-library?q=%D9%85%D8%B1%D8%B3%D9%88%D9%85", { "preview-decree" } },
        { "/zeziv/collected-library?q=&kind=",
            { "preview-law", "preview-decree", "preview-principle", "preview-book" } },
        { "/zeziv/collected-library?country=SA", {} },
        { "/zeziv/collected-library?kind=book&country=OM", { "preview-book" } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        const Json list = get(QString::fromLatin1(row.path));
        EXPECT_EQ(keysOf(list), (Keys { "items", "total", "authorities", "circuits", "summary", "recent" }));
        EXPECT_EQ(idsOf(list), row.ids);
        // Only items and total follow the filter. With kind=law the total is 1, while the recent
        // list and the summary below still cover 4.
        EXPECT_EQ(list.at("total").get<std::size_t>(), row.ids.size());
        EXPECT_EQ(list.at("recent").size(), 4u);
        EXPECT_EQ(list.at("summary").at("total").get<int>(), 4);
    }
    const Json list = get(QStringLiteral("/zeziv/collected-library"));
    // Each publisher is listed once, in order of first appearance, so four entries give three
    // names.
    EXPECT_EQ(json::compact(list.at("authorities")),
        QByteArray(
            R"(["وزارة العدل والشؤون القانونية — معاينة","المحكمة العليا — معاينة","مراجع قانونية — معاينة"])"));
    // Both breakdowns add up to the total: 1+1+1+1 by kind and 2+1+1 by publisher. A library entry
    // added to the sandbox changes these numbers and the list of ids above.
    EXPECT_EQ(json::compact(list.at("summary")),
        QByteArray(
            R"({"total":4,"text_available":4,"by_kind":{"law":1,"royal_decree":1,"judicial_principle":1,"book":1},)"
            R"("by_publisher":{"وزارة العدل والشؤون القانونية — معاينة":2,"المحكمة العليا — معاينة":1,"مراجع قانونية — معاينة":1}})"));
    // The judicial principle carries four more fields than the law: circuit, principle number,
    // appeal number and session date. Other kinds must leave such keys out, not send them as null,
    // as the eight keys of the law show.
    const Json &principle = list.at("items").at(2);
    EXPECT_EQ(keysOf(principle),
        (Keys { "id", "title", "kind", "publishing_authority", "circuit", "principle_number", "appeal_number",
            "session_date", "country", "status", "text_available", "source_url" }));
    EXPECT_EQ(keysOf(list.at("items").at(0)),
        (Keys { "id", "title", "kind", "publishing_authority", "country", "status", "text_available",
            "source_url" }));
}

TEST_F(PreviewSandboxTest, DesignListsFeedDocumentTypesAndLibraryResources)
{
    // The sandbox sees the design as const, but this handle can still change it, which the end of
    // the test uses.
    auto design = std::make_shared<PreviewDesign>();
    design->map = json::parse(
        R"({"document_types":[{"id":"t1","label":"عقد"}],)"
        R"("zeziv_sources":[{"id":"s1","name":"مرجع","detail":"https://example.invalid/s1"}]})");
    client(false, design);
    EXPECT_EQ(json::compact(get(QStringLiteral("/office/document-types")).at("items")),
        QByteArray(R"([{"id":"t1","label":"عقد"}])"));
    // A source is reshaped, not passed through: its name fills both title and citation, and its
    // detail becomes source_url. The last four fields aren't in the source and are added by the
    // sandbox.
    EXPECT_EQ(json::compact(get(QStringLiteral("/zeziv/resources")).at("items")),
        QByteArray(
            R"([{"id":"s1","title":"مرجع","citation":"مرجع","source_url":"https://example.invalid/s1",)"
            R"("jurisdiction":"OM","resource_type":"book","status":"unverified","version_label":"trial"}])"));

    // A design copied from a saved one may lack either list.
    design->map = Json::object();
    // No new client is made after the map is replaced, so the sandbox has to read the design at
    // each request. A copy taken at construction would still return one entry here.
    EXPECT_EQ(get(QStringLiteral("/office/document-types")).at("total").get<int>(), 0);
    EXPECT_EQ(get(QStringLiteral("/zeziv/resources")).at("total").get<int>(), 0);
}

// --- the session's pieces ---

TEST_F(PreviewSandboxTest, ClientPointsAtThePreviewHostWithoutTouchingItsVault)
{
    auto &api = client(true);
    EXPECT_EQ(api.server(), QStringLiteral("https://preview.rarade.invalid"));
    EXPECT_EQ(api.office(), QStringLiteral("preview-office"));
    EXPECT_EQ(api.deviceKey(), QStringLiteral("preview-device"));
    EXPECT_FALSE(api.token());
    (void)decide(decisionPath, decisionBody("urgent", urgentText));
    // Checked after a successful post, so neither building the client nor sending through it may
    // store anything.
    EXPECT_TRUE(dynamic_cast<MemoryVault &>(api.vault()).entries().empty());
}

TEST(PreviewSession, PrincipalCarriesTheRoleAndThePermissionSetInItsOrder)
{
    // The duplicate and the unsorted order are deliberate: the principal must drop the repeat and
    // keep the order given, without sorting.
    const QStringList given = { QStringLiteral("sessions.write"), QStringLiteral("cases.read"),
        QStringLiteral("sessions.write") };
    const Json principal = previewPrincipal(QStringLiteral("LAWYER"), given);
    EXPECT_EQ(keysOf(principal), (Keys { "user", "permissions", "device" }));
    EXPECT_EQ(json::compact(principal.at("user")),
        QByteArray(R"({"id":"preview-user","name":"حساب معاينة تجريبي","role":"LAWYER","branch":"main"})"));
    EXPECT_EQ(json::compact(principal.at("permissions")), QByteArray(R"(["sessions.write","cases.read"])"));
    EXPECT_EQ(json::compact(principal.at("device")), QByteArray(R"({"device_type":"computer"})"));

    // The check takes only the prepared set and a name, with no role, so a role can't widen what
    // it allows.
    const QStringList set = previewPermissionSet(given);
    EXPECT_TRUE(previewCan(set, QStringLiteral("cases.read")));
    EXPECT_FALSE(previewCan(set, QStringLiteral("cases.write")));
    const QStringList none;
    // An empty permission list still gives a principal with its role, and the loop below shows
    // that such a list grants nothing.
    EXPECT_EQ(str(previewPrincipal(QStringLiteral("SECRETARY"), none).at("user").at("role")), "SECRETARY");
    for (const char *permission : { "cases.read", "tasks.read", "platform.manage", "" }) {
        EXPECT_FALSE(previewCan(none, QString::fromLatin1(permission))) << permission;
    }
}

} // namespace
} // namespace rarade::test
