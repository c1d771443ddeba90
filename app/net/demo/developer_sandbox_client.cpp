/*
 * Answers the preview's requests inside the process. send strips the API prefix and picks one of
 * three ways: a permitted decision goes to decide, a GET for the preview host goes to read, and
 * the rest is refused with 403. The canned records are built anew for each answer and refer to one
 * another by id, so an id changed in one builder must be changed in the others. The recorded
 * decisions are kept between requests: decide writes them and dashboard lists them, which lets a
 * decision show up on the next dashboard read.
 */
#include "app/net/demo/developer_sandbox_client.h"

#include "app/net/demo/demo_library.h"

#include "app/net/demo/demo_office_transport.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QStringList>

#include <set>
#include <string>
#include <utility>

namespace rarade {

namespace {

constexpr char readOnlyText[] = "Developer preview is read-only; no live request was sent";
constexpr char placeholderText[] = "Preview placeholders only; no real file is loaded";
// Used for creation dates only. The hearing and the task below spell out the same day in their own
// times, so moving the preview to another day means changing those too.
constexpr char previewDay[] = "2026-10-20";
constexpr char courtName[] = "محكمة تجريبية";
constexpr char caseTitle[] = "قضية تجريبية — معاينة فقط";
constexpr char clientName[] = "موكل تجريبي";
constexpr char ministry[] = "وزارة العدل والشؤون القانونية — معاينة";
constexpr char civilCircuit[] = "الدائرة المدنية — معاينة";
constexpr char librarySource[] = "https://mjla.gov.om/";

Json detailBody(const char *text)
{
    Json body = Json::object();
    body["detail"] = text;
    return body;
}

// {"items", "total", "page": 1, "page_size": 25}: the sandbox's only page form.
Json fixedPage(Json items = Json::array())
{
    // Counted before items is moved into the page on the next line; afterwards the size would no
    // longer be that of the list.
    const auto total = static_cast<qint64>(items.size());
    Json page = Json::object();
    page["items"] = std::move(items);
    page["total"] = total;
    page["page"] = 1;
    page["page_size"] = 25;
    return page;
}

Json previewCase()
{
    Json record = Json::object();
    record["id"] = "demo-case-1";
    record["number"] = "DEMO-2026-001";
    record["title"] = caseTitle;
    record["name"] = clientName;
    record["status"] = "open";
    record["priority"] = "high";
    record["court"] = courtName;
    record["branch"] = "main";
    record["created_at"] = previewDay;
    record["client_id"] = "demo-client-1";
    return record;
}

// The dashboard lists this hearing under today's sessions whatever the clock says, as its date is
// fixed.
Json previewHearing()
{
    Json record = Json::object();
    record["id"] = "demo-session-1";
    record["case_id"] = "demo-case-1";
    record["title"] = "جلسة تجريبية";
    record["scheduled_at"] = "2026-10-20T09:00:00";
    record["status"] = "scheduled";
    record["court"] = courtName;
    return record;
}

Json previewTask()
{
    Json record = Json::object();
    record["id"] = "demo-task-1";
    record["case_id"] = "demo-case-1";
    record["title"] = "إعداد مذكرة تجريبية";
    record["due_at"] = "2026-10-20T12:00:00";
    record["status"] = "pending";
    record["priority"] = "high";
    return record;
}

Json previewClient()
{
    Json record = Json::object();
    record["id"] = "demo-client-1";
    record["name"] = clientName;
    record["phone"] = "+968 00000000";
    record["branch"] = "main";
    return record;
}

Json previewLawyer(const char *id, const char *name)
{
    Json record = Json::object();
    record["id"] = id;
    record["name"] = name;
    record["role"] = "LAWYER";
    record["is_active"] = true;
    return record;
}

Json previewDocument()
{
    Json record = Json::object();
    record["id"] = "demo-document-1";
    record["name"] = "مستند تجريبي.pdf";
    record["title"] = "مستند تجريبي.pdf";
    record["document_type"] = "معاينة";
    record["version"] = 1;
    record["created_at"] = previewDay;
    record["status"] = "active";
    return record;
}

Json attachment(const char *id, const char *name)
{
    Json record = Json::object();
    record["id"] = id;
    record["name"] = name;
    record["media_type"] = "application/pdf";
    record["source"] = "attachment";
    return record;
}

Json activity(const char *id, const char *title, const char *number, const char *kind)
{
    Json record = Json::object();
    record["id"] = id;
    record["title"] = title;
    record["number"] = number;
    record["kind"] = kind;
    return record;
}

// The members of further go in after the authority. One that repeats a key set above replaces it,
// while one named like a key set below, such as "status", is itself replaced.
Json libraryEntry(const char *id, const char *title, const char *kind, const char *authority, Json further)
{
    Json record = Json::object();
    record["id"] = id;
    record["title"] = title;
    record["kind"] = kind;
    record["publishing_authority"] = authority;
    for (auto &[key, value] : further.items()) {
        record[key] = value;
    }
    record["country"] = "OM";
    record["status"] = "PRIVATE_REVIEW_REQUIRED";
    record["text_available"] = true;
    record["source_url"] = librarySource;
    return record;
}

// Only the principle and the book have members of their own; the law and the decree pass an empty
// object. Each entry has a different kind.
Json libraryEntries()
{
    Json principle = Json::object();
    principle["circuit"] = civilCircuit;
    principle["principle_number"] = "DEMO";
    principle["appeal_number"] = "DEMO";
    principle["session_date"] = "2026-01-01";
    Json book = Json::object();
    book["author"] = "اسم المؤلف — معاينة";
    return Json::array({
        libraryEntry("preview-law", "مثال عرض قانون — بيانات معاينة", "law", ministry, Json::object()),
        libraryEntry("preview-decree", "مثال عرض مرسوم سلطاني — بيانات معاينة", "royal_decree", ministry,
            Json::object()),
        libraryEntry("preview-principle", "مثال عرض مبدأ قضائي — ليس نص حكم", "judicial_principle",
            "المحكمة العليا — معاينة", std::move(principle)),
        libraryEntry("preview-book", "مثال بطاقة مرجع قانوني — معاينة", "book", "مراجع قانونية — معاينة",
            std::move(book)),
    });
}

Json library(const QUrl &url)
{
    // The preview's answer names its circuits after the publishers.
    Json answer = demo::libraryAnswer(libraryEntries(), url);
    Json body = Json::object();
    // Copies the answer member by member so that circuits can be put in right after authorities.
    // If the answer has no authorities, no circuits are added here.
    for (auto &[key, value] : answer.items()) {
        body[key] = std::move(value);
        if (key == "authorities") {
            body["circuits"] = Json::array({ civilCircuit });
        }
    }
    return body;
}

// Reads the whole body into memory in pieces of 16 KiB. A request without a body gives empty
// bytes, and a count of zero or less ends the reading.
QByteArray bodyOf(const HttpRequest &request)
{
    QByteArray bytes;
    const std::shared_ptr<BodySource> source = request.openBody();
    if (!source) {
        return bytes;
    }
    char buffer[16 * 1024];
    for (;;) {
        const qint64 count = source->read(buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        bytes.append(buffer, count);
    }
    return bytes;
}

} // namespace

QString previewOrigin()
{
    return QStringLiteral("https://") + QLatin1String(previewHost);
}

// clock_ is a reference, so a clock given in the options must outlive this client.
DeveloperSandboxClient::DeveloperSandboxClient(Options options)
    : design_(std::move(options.design))
    , acceptReviewDecisions_(options.acceptReviewDecisions)
    , clock_(options.clock ? *options.clock : Clock::system())
{
}

// Throws ClientError once close() has been called. Errors thrown by decide also leave through the
// returned task instead of becoming a response.
Task<HttpResponse> DeveloperSandboxClient::send(HttpRequest request)
{
    if (closed_) {
        throw ClientError("Client closed");
    }
    // The pattern is anchored at both ends, so "/sessions/review-12/decision" matches, while
    // "/sessions/demo-session-1/decision" or a longer path does not. Being static, it is compiled
    // once.
    static const QRegularExpression decisionPath(
        QRegularExpression::anchoredPattern(QStringLiteral("/sessions/review-[0-9]+/decision")));
    // From here on the request is read through shared, which is also handed on with the response;
    // the parameter itself has been moved from.
    auto shared = std::make_shared<const HttpRequest>(std::move(request));
    const QUrl url = shared->parsedUrl();
    // The path stays percent-encoded, so an encoded slash inside an id does not become a
    // separator.
    QString path = url.path(QUrl::FullyEncoded);
    const qsizetype prefix = path.indexOf(QStringLiteral("/api/v1"));
    if (prefix >= 0) {
        // 7 is the length of "/api/v1": "/api/v1/cases" becomes "/cases", which is the form the
        // comparisons in read expect. A path without the prefix is used as it is.
        path.remove(prefix, 7);
    }
    const bool ours = url.host() == QLatin1String(previewHost);
    Answer answer;
    // This test has to come before the refusal below, which turns away every method other than
    // GET. With decisions not accepted, the same POST falls through to that refusal.
    if (acceptReviewDecisions_ && ours && shared->method == "POST" && decisionPath.match(path).hasMatch()) {
        answer = decide(*shared, path);
    } else if (!ours || shared->method != "GET") {
        answer = Answer { 403, detailBody(readOnlyText) };
    } else {
        answer = read(path, url);
    }
    co_return inProcessJsonResponse(answer.body, answer.status, shared);
}

// Checks a decision and records it, giving 200 with the record, or 422 with nothing recorded when
// the text is blank or the priority unknown. A body that parses to something other than an object
// throws FormatError instead.
DeveloperSandboxClient::Answer DeveloperSandboxClient::decide(const HttpRequest &request, const QString &path)
{
    const Json body = json::parse(bodyOf(request));
    if (!body.is_object()) {
        throw FormatError("Decision body is not a JSON object");
    }
    // The path begins with a slash, so the first part is empty: "/sessions/review-12/decision"
    // splits into "", "sessions", "review-12" and "decision", and index 2 is the hearing. The
    // pattern matched in send guarantees that it exists.
    const QString hearing = path.split(u'/').at(2);

    static const std::set<std::string> priorities = { "urgent", "important", "normal" };
    std::string priority = "normal";
    bool valid = true;
    // A missing or null priority stays "normal". A value that is given must be one of the three
    // strings; a number or another word makes the decision invalid.
    if (const Json *given = json::find(body, "decision_priority"); given && !given->is_null()) {
        valid = given->is_string() && priorities.contains(given->get<std::string>());
        if (valid) {
            priority = given->get<std::string>();
        }
    }
    const Json *decision = json::find(body, "decision");
    const QString decisionText = decision && !decision->is_null() ? plainText(*decision) : QString();
    // A missing or null decision has become an empty text by now, so it is refused here as well.
    // This is what makes it valid to dereference decision further down.
    if (!valid || decisionText.trimmed().isEmpty()) {
        return Answer { 422, detailBody("Invalid decision") };
    }

    Json record = Json::object();
    record["id"] = json::toStd(hearing);
    record["status"] = "closed";
    record["case_number"] = "تجريبي 101";
    // Stores the value as it was sent; the trimming above serves only the check for blank text.
    record["decision"] = *decision;
    record["decision_priority"] = priority;
    // Holds the moment of recording in local time, in whole seconds and without an offset, the
    // same form as the canned hearing's time.
    record["scheduled_at"] = json::toStd(clock_.nowUtc().toLocalTime().toString(Qt::ISODate));

    // The new record goes first and an earlier one for the same hearing is left out, so each
    // hearing has at most one decision. With review-2 and review-1 recorded, a new decision on
    // review-1 gives review-1, review-2.
    Json kept = Json::array({ record });
    for (const Json &earlier : reviewDecisions_) {
        if (earlier.at("id") != record.at("id")) {
            kept.push_back(earlier);
        }
    }
    reviewDecisions_ = std::move(kept);
    // The record is moved only now, because the loop above still compares ids with it.
    return Answer { 200, std::move(record) };
}

// Compares the path with the known reads in turn; the query matters only to the library, which
// gets the whole URL. The status is 200 except for the content of a daily bag document, which is
// refused with 403.
DeveloperSandboxClient::Answer DeveloperSandboxClient::read(const QString &path, const QUrl &url) const
{
    const auto page = [](Json items) { return Answer { 200, fixedPage(std::move(items)) }; };
    if (path == u"/dashboard") {
        return Answer { 200, dashboard() };
    }
    if (path == u"/office/personal/dashboard") {
        Json panels = Json::array();
        for (const char *id : { "attention", "todaySessions", "appointments", "resume", "calendar",
                 "recentDocuments", "priorityCases", "intercom" }) {
            Json panel = Json::object();
            panel["id"] = id;
            panel["visible"] = true;
            panels.push_back(std::move(panel));
        }
        Json body = Json::object();
        body["version"] = 0;
        body["panels"] = std::move(panels);
        return Answer { 200, std::move(body) };
    }
    if (path == u"/zeziv/collected-library") {
        return Answer { 200, library(url) };
    }
    // The id between the two parts is not looked at, so every library entry opens the same sample
    // text.
    if (path.startsWith(u"/zeziv/collected-library/") && path.endsWith(u"/text")) {
        Json body = Json::object();
        body["text"] = "هذه بيانات معاينة لتوضيح طريقة القراءة فقط، وليست نصًا قانونيًا أو حكمًا معتمدًا.";
        body["total"] = 86;
        body["status"] = "preview";
        return Answer { 200, std::move(body) };
    }
    if (path == u"/cases") {
        return page(Json::array({ previewCase() }));
    }
    // Only this case has a detail answer; another case id runs on to the empty page at the end.
    if (path == u"/cases/demo-case-1") {
        Json client = Json::object();
        client["id"] = "demo-client-1";
        client["name"] = clientName;
        Json record = previewCase();
        record["client"] = std::move(client);
        // The lists inside the case are pages as well, each with its own total, and the timeline
        // is an empty one.
        record["sessions"] = fixedPage(Json::array({ previewHearing() }));
        record["tasks"] = fixedPage(Json::array({ previewTask() }));
        record["timeline"] = fixedPage();
        return Answer { 200, std::move(record) };
    }
    if (path == u"/clients") {
        return page(Json::array({ previewClient() }));
    }
    if (path == u"/sessions") {
        return page(Json::array({ previewHearing() }));
    }
    if (path == u"/users") {
        return page(Json::array({ previewLawyer("preview-lawyer-1", "أحمد — محامٍ تجريبي"),
            previewLawyer("preview-lawyer-2", "مريم — محامية تجريبية") }));
    }
    if (path == u"/tasks") {
        return page(Json::array({ previewTask() }));
    }
    if (path == u"/daily-bag/activities") {
        Json body = fixedPage(Json::array({ activity("demo-case-1", caseTitle, "DEMO-001", "case"),
            activity("demo-task-1", "تقديم طلب للمحكمة — معاينة فقط", "", "task") }));
        // The day follows the clock in local time, unlike the canned records with their fixed
        // date.
        body["day"] = json::toStd(clock_.nowUtc().toLocalTime().date().toString(Qt::ISODate));
        return Answer { 200, std::move(body) };
    }
    if (path.startsWith(u"/daily-bag/") && path.endsWith(u"/documents")) {
        return page(Json::array({ attachment("demo-attachment-1", "طلب المحكمة — معاينة.pdf"),
            attachment("demo-attachment-2", "الوكالة — معاينة.pdf") }));
    }
    if (path.startsWith(u"/daily-bag/") && path.endsWith(u"/content")) {
        return Answer { 403, detailBody(placeholderText) };
    }
    if (path == u"/documents") {
        return page(Json::array({ previewDocument() }));
    }
    if (path == u"/office/document-types") {
        // Asks the design on each request, so its current document types are served; without a
        // design the page is empty.
        return page(design_ ? design_->documentTypes() : Json::array());
    }
    if (path == u"/zeziv/resources") {
        Json resources = Json::array();
        const Json sources = design_ ? design_->zezivSources() : Json::array();
        for (const Json &source : sources) {
            // Gives null for a member the source lacks, so each record has the same keys whatever
            // the design holds.
            const auto member = [&source](std::string_view key) {
                const Json *value = json::find(source, key);
                return value ? *value : Json();
            };
            Json record = Json::object();
            record["id"] = member("id");
            record["title"] = member("name");
            // The name serves as both title and citation, and the source's detail becomes the
            // address.
            record["citation"] = member("name");
            record["source_url"] = member("detail");
            record["jurisdiction"] = "OM";
            record["resource_type"] = "book";
            record["status"] = "unverified";
            record["version_label"] = "trial";
            resources.push_back(std::move(record));
        }
        return page(std::move(resources));
    }
    if (path == u"/office/terminology") {
        Json overrides = Json::object();
        overrides["ar"] = Json::object();
        overrides["en"] = Json::object();
        Json body = Json::object();
        body["overrides"] = std::move(overrides);
        return Answer { 200, std::move(body) };
    }
    if (path == u"/office/contact") {
        Json body = Json::object();
        body["phone"] = "";
        body["email"] = "";
        body["whatsapp"] = "";
        body["version"] = 0;
        return Answer { 200, std::move(body) };
    }
    if (path == u"/intercom/state") {
        Json body = Json::object();
        body["contacts"] = Json::array();
        body["calls"] = Json::array();
        return Answer { 200, std::move(body) };
    }
    if (path == u"/zeziv/collected-library/access-settings") {
        Json body = Json::object();
        body["enabled"] = false;
        body["version"] = 0;
        return Answer { 200, std::move(body) };
    }
    if (path == u"/finance/summary") {
        Json body = Json::object();
        body["total_amount"] = 0;
        body["received"] = 0;
        body["outstanding"] = 0;
        body["overdue"] = 0;
        return Answer { 200, std::move(body) };
    }
    if (path == u"/support/access") {
        Json body = Json::object();
        body["can_manage"] = false;
        body["can_admin"] = false;
        body["can_create"] = false;
        return Answer { 200, std::move(body) };
    }
    // The search words are not read: each search finds the one demo case and no clients.
    if (path == u"/search") {
        Json body = Json::object();
        body["cases"] = fixedPage(Json::array({ previewCase() }));
        body["clients"] = fixedPage();
        return Answer { 200, std::move(body) };
    }
    // A GET for a path not listed above gets an empty page with status 200, not an error, so a
    // screen without canned data shows an empty list.
    return page(Json::array());
}

// The totals are written by hand to agree with the single canned case, client, document, hearing
// and task; a record added to a list does not change them.
Json DeveloperSandboxClient::dashboard() const
{
    Json byStatus = Json::object();
    byStatus["open"] = 1;
    byStatus["closed"] = 0;
    byStatus["on_hold"] = 0;
    Json security = Json::object();
    security["pending_devices"] = 0;
    Json performance = Json::object();
    performance["closed_cases"] = 0;

    Json body = Json::object();
    body["cases_total"] = 1;
    // The key is present only when decisions are accepted, and then even with an empty list, so a
    // reader must allow for its absence.
    if (acceptReviewDecisions_) {
        Json listed = Json::array();
        // Two passes put urgent decisions before important ones and keep the newest first within
        // each. Recorded as important A, urgent B, normal C, they are listed as B, A with a total
        // of 2; normal decisions are kept but not shown here.
        for (const char *priority : { "urgent", "important" }) {
            for (const Json &decision : reviewDecisions_) {
                if (decision.at("decision_priority") == priority) {
                    listed.push_back(decision);
                }
            }
        }
        body["priority_decisions"] = fixedPage(std::move(listed));
    }
    body["active_cases"] = 1;
    body["clients_total"] = 1;
    body["documents_total"] = 1;
    body["sessions_week_total"] = 1;
    body["pending_tasks"] = 1;
    body["cases_by_status"] = std::move(byStatus);
    body["today_sessions"] = fixedPage(Json::array({ previewHearing() }));
    body["needs_attention"] = fixedPage(Json::array({ previewHearing() }));
    body["today_tasks"] = fixedPage(Json::array({ previewTask() }));
    body["notifications"] = fixedPage();
    body["upcoming"] = fixedPage();
    body["security_attention"] = std::move(security);
    body["performance"] = std::move(performance);
    return body;
}

} // namespace rarade
