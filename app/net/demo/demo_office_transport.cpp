/*
 * Answers the demo office's HTTP requests inside the process from sample records. send hands each
 * request to answer, which lets only GETs for the demo host through; read then matches the path
 * and picks a fixed body, a page of a list, one record or a file, and the result becomes a
 * response read through MemoryBodyReader. The record lists are built on first use and kept, and
 * the dated ones share the one day that today fixes. demoPage and demoRecord do the narrowing,
 * paging and lookup for them.
 */
#include "app/net/demo/demo_office_transport.h"

#include "app/net/demo/demo_administration.h"
#include "app/net/demo/demo_attendance.h"
#include "app/net/demo/demo_branch_linking.h"
#include "app/net/demo/demo_devices.h"
#include "app/net/demo/demo_library.h"
#include "app/net/demo/demo_maintenance.h"
#include "app/net/demo/demo_office_data.h"
#include "app/net/demo/demo_office_files.h"
#include "app/net/demo/demo_payroll.h"
#include "app/net/demo/demo_private_library.h"
#include "app/net/demo/demo_support.h"
#include "app/net/demo/demo_unified_branches.h"
#include "app/net/demo/demo_whatsapp_settings.h"
#include "app/net/demo/demo_whatsapp_tasks.h"
#include "app/net/demo/demo_whatsapp_workflow.h"

#include <nlohmann/json.hpp>

#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace rarade {

namespace {

constexpr qsizetype maxChunk = 64 * 1024;
// The office's name, as its contact card and its one branch give it.
constexpr char officeName[] = "المكتب التجريبي";

// A whole body held in memory, handed out in chunks of at most 64 KiB.
class MemoryBodyReader final : public BodyReader {
public:
    explicit MemoryBodyReader(QByteArray bytes)
        : bytes_(std::move(bytes))
    {
    }

    // Moves offset_ on by the size of each chunk until the bytes are used up: a body of 150000
    // bytes comes as 65536, 65536 and 18928, then as no value. An empty body gives no value at the
    // first call.
    Task<std::optional<QByteArray>> next() override
    {
        if (cancelled_) {
            throw ClientError("Response body cancelled");
        }
        if (offset_ >= bytes_.size()) {
            co_return std::nullopt;
        }
        QByteArray chunk = bytes_.mid(offset_, maxChunk);
        offset_ += chunk.size();
        co_return chunk;
    }
    // Bytes leave only when next is called, so there is no flow to hold back or start again.
    void pause() override { }
    void resume() override { }
    void cancel() override
    {
        // The flag is needed besides the clearing: with the bytes gone, next would otherwise
        // report a normal end, and a cancelled body would look complete.
        cancelled_ = true;
        bytes_.clear();
    }

private:
    QByteArray bytes_;
    qsizetype offset_ = 0;
    bool cancelled_ = false;
};

// Gives {"error": {"code": "forbidden"}}; notFound has the same shape with its own code.
Json forbidden()
{
    Json error = Json::object();
    error["code"] = "forbidden";
    Json body = Json::object();
    body["error"] = std::move(error);
    return body;
}

Json notFound()
{
    Json error = Json::object();
    error["code"] = "not_found";
    Json body = Json::object();
    body["error"] = std::move(error);
    return body;
}

// Missing text and text that is no ISO date both give no value, so callers treat a malformed
// parameter as one that was not sent.
std::optional<QDateTime> parseInstant(const std::optional<QString> &text)
{
    if (!text) {
        return std::nullopt;
    }
    const QDateTime parsed = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    return parsed;
}

// A page parameter: a decimal integer, fallback when absent or not a number, held within [low, high].
qint64 pageNumber(const std::optional<QString> &text, qint64 fallback, qint64 low, qint64 high)
{
    qint64 value = fallback;
    if (text) {
        bool ok = false;
        const qint64 parsed = text->toLongLong(&ok, 10);
        if (ok) {
            value = parsed;
        }
    }
    // The limits apply to the fallback as well. For a page size with fallback 20 and limits 1 to
    // 100, "500" gives 100, "0" gives 1, and "abc" or a number too large for 64 bits gives 20.
    return std::clamp(value, low, high);
}

std::optional<qint64> recordInteger(const Json &record, std::string_view key)
{
    return json::integer(record, key);
}

} // namespace

QString demoOfficeOrigin()
{
    // Uses the same host constant that DemoTransport::answer checks, so requests built on this
    // origin pass that check.
    return QStringLiteral("https://") + QLatin1String(demoOfficeHost);
}

HttpResponse inProcessJsonResponse(const Json &body, int status, std::shared_ptr<const HttpRequest> request)
{
    return inProcessResponse(
        json::compact(body), "application/json; charset=utf-8", status, std::move(request));
}

// The one way a response is made here, for JSON and files alike. The bytes are moved into the
// reader, and the request is shared so that the response can still refer to it after send has
// returned.
HttpResponse inProcessResponse(
    QByteArray bytes, const QByteArray &contentType, int status, std::shared_ptr<const HttpRequest> request)
{
    HttpResponse response;
    response.status = status;
    response.headers.add("content-type", contentType);
    response.request = std::move(request);
    response.body = std::make_unique<MemoryBodyReader>(std::move(bytes));
    return response;
}

std::optional<QString> RequestQuery::value(const QString &key) const
{
    // Keeps a missing key apart from an empty one: "?case_id=" gives an empty string, which read
    // still counts as a filter, while no case_id at all gives no value.
    if (!query_.hasQueryItem(key)) {
        return std::nullopt;
    }
    return query_.queryItemValue(key, QUrl::FullyDecoded);
}

// The text that search and id comparison work on. Strings come without quotes and other scalars as
// JSON writes them, so a numeric id 7 equals the "7" of a path.
QString plainText(const Json &value)
{
    if (value.is_string()) {
        return json::fromStd(value.get<std::string>());
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (value.is_null()) {
        return QStringLiteral("null");
    }
    // Nested values are written out recursively, names included: {"a": [1, true]} becomes "{a: [1,
    // true]}". A search therefore also finds the member names of nested objects.
    if (value.is_object()) {
        QStringList entries;
        for (const auto &[key, member] : value.items()) {
            entries.append(json::fromStd(key) + QStringLiteral(": ") + plainText(member));
        }
        return u'{' + entries.join(QStringLiteral(", ")) + u'}';
    }
    if (value.is_array()) {
        QStringList entries;
        for (const Json &member : value) {
            entries.append(plainText(member));
        }
        return u'[' + entries.join(QStringLiteral(", ")) + u']';
    }
    return json::fromStd(value.dump());
}

namespace detail {

DemoTransport::DemoTransport(const Clock &clock)
    : clock_(clock)
{
}

Task<HttpResponse> DemoTransport::send(HttpRequest request)
{
    if (closed_) {
        throw ClientError("Client closed");
    }
    // Moved into shared ownership because the response keeps the request too; method and URL are
    // read from the shared copy, as the parameter is empty after the move.
    auto shared = std::make_shared<const HttpRequest>(std::move(request));
    Answer result = answer(shared->method, shared->parsedUrl());
    // An answer carries either a file with its own media type or a JSON body, and the file is
    // looked at first.
    if (result.file) {
        co_return inProcessResponse(std::move(*result.file), result.fileType, result.status, shared);
    }
    co_return inProcessJsonResponse(result.body, result.status, shared);
}

DemoTransport::Answer DemoTransport::answer(const QByteArray &method, const QUrl &url)
{
    // Checked before the path, so a write gets 403 even for a path that does not exist. The
    // comparison is with GET alone, so HEAD is refused as well.
    if (url.host() != QLatin1String(demoOfficeHost) || method != "GET") {
        return Answer { 403, forbidden() };
    }
    // Kept encoded so that an id with an encoded slash (%2F) stays one segment when the path is
    // split. The ids are decoded one by one after that.
    QString path = url.path(QUrl::FullyEncoded);
    // The office service's liveness at the server's root, as the network check asks it.
    if (path == u"/health/live") {
        return Answer { 200, Json { { "status", "alive" }, { "service", "ZIRORE VAVOZ" } } };
    }
    const qsizetype prefix = path.indexOf(QStringLiteral("/api/v1"));
    if (prefix >= 0) {
        // The 7 characters of "/api/v1" are cut, so "/api/v1/cases/x" and "/cases/x" reach read as
        // the same path.
        path.remove(prefix, 7);
    }
    return read(path, url);
}

// Tries the paths from top to bottom and returns at the first match: fixed paths, then the demo
// modules, then the lists, single records and the paths below a record. What matches nothing ends
// in the empty page at the bottom, so a new path must be tested before a broader one that would
// also take it.
DemoTransport::Answer DemoTransport::read(const QString &path, const QUrl &url)
{
    // Every answer below reads these; building them here fixes the demo date at the first GET.
    (void)clients();
    (void)cases();
    (void)tasks();
    (void)executions();
    (void)hearings();
    (void)documents();

    // The archive is the tail of cases() from openCaseCount on, so the order in which the cases
    // are built decides what is archived. It is put together anew for each request.
    Json archive = Json::array();
    for (std::size_t i = demo::openCaseCount; i < cases().size(); ++i) {
        archive.push_back(cases().at(i));
    }
    // The pointers refer to the kept lists and to the local archive, so this table must not
    // outlive the call.
    const std::vector<std::pair<QString, const Json *>> lists = {
        { QStringLiteral("/clients"), &clients() },
        { QStringLiteral("/cases"), &cases() },
        { QStringLiteral("/tasks"), &tasks() },
        { QStringLiteral("/execution-files"), &executions() },
        { QStringLiteral("/archive"), &archive },
        { QStringLiteral("/sessions"), &hearings() },
        { QStringLiteral("/documents"), &documents() },
    };
    const RequestQuery query(url);

    if (path == u"/case-deadlines") {
        return Answer { 200, deadlinePage(url) };
    }
    if (path == u"/dashboard") {
        return Answer { 200, dashboard(url) };
    }
    if (path == u"/branches/access") {
        // The demo office is one branch of its own, under the name its contact card gives.
        Json branch = Json::object();
        branch["id"] = "demo-branch-main";
        branch["name"] = officeName;
        branch["zeziv_office_name"] = officeName;
        branch["serial"] = "00000";
        Json body = Json::object();
        body["can_manage"] = true;
        body["principal_branch_id"] = "demo-branch-main";
        body["own_branches"] = Json::array({ std::move(branch) });
        return Answer { 200, std::move(body) };
    }
    if (path == u"/zeziv/collected-library/recent-news") {
        return Answer { 200, libraryNews() };
    }
    if (path == u"/zeziv/collected-library") {
        return Answer { 200, demo::libraryAnswer(demo::officeLibrary(), url) };
    }
    if (path == u"/zeziv/official-updates") {
        return Answer { 200, demo::officialUpdates() };
    }
    if (path.startsWith(u"/zeziv/collected-library/") && path.endsWith(u"/text")) {
        // The leading slash makes part 0 empty, so the id is part 3, after "zeziv" and
        // "collected-library". Both tests above together ensure that this part exists.
        const QString id = QUrl::fromPercentEncoding(path.split(u'/').at(3).toUtf8());
        return Answer { 200, demo::libraryText(id, url) };
    }
    if (path.startsWith(u"/zeziv/collected-library/") && path.endsWith(u"/unit")) {
        const QString id = QUrl::fromPercentEncoding(path.split(u'/').at(3).toUtf8());
        return Answer { 200, demo::libraryUnit(id, url) };
    }
    if (path == u"/notifications/preferences") {
        return Answer { 200, notificationPreferences() };
    }
    if (path == u"/search") {
        // The office search across its lists, each kind a page of the records its search text
        // finds, as the lists themselves find them.
        Json body = Json::object();
        // The four lists get the same URL, so the search text, the time window and the page number
        // apply to each of them separately, and each has its own total.
        body["clients"] = demoPage(clients(), url);
        body["cases"] = demoPage(cases(), url);
        body["sessions"] = demoPage(hearings(), url);
        body["tasks"] = demoPage(tasks(), url);
        return Answer { 200, std::move(body) };
    }
    if (path == u"/daily-bag/activities") {
        return Answer { 200, dailyBag(url) };
    }
    if (path == u"/document-templates") {
        Json body = Json::object();
        body["items"] = templates();
        body["can_manage"] = false;
        return Answer { 200, std::move(body) };
    }
    // The empty part before the first slash counts: "/clients/x" has 3 parts and
    // "/clients/x/overview" has 4. The size checks below rest on this.
    const QStringList parts = path.split(u'/');
    if (path.startsWith(u"/document-templates/revisions/")) {
        return demoRecord(revisions(), QUrl::fromPercentEncoding(parts.last().toUtf8()));
    }
    if (path == u"/registration/requests") {
        // One lawyer's computer asking to join, so that the owner's review has something to decide;
        // the decision itself meets the demo's refusal of writes.
        Json request = Json::object();
        request["id"] = "demo-registration-1";
        request["status"] = "pending";
        request["user_name"] = "ليلى الحارثي";
        request["device_type"] = "computer";
        request["device_serial"] = "PF3X9K2A";
        request["serial_source"] = "hardware";
        request["last_ip"] = "192.168.1.24";
        Json body = Json::object();
        body["items"] = Json::array({ std::move(request) });
        return Answer { 200, std::move(body) };
    }
    if (path == u"/office-pairing/invitations") {
        // One open invitation of the owner's, as fresh as the demo's clock: it never expires here.
        Json invitation = Json::object();
        invitation["id"] = "demo-invitation-1";
        invitation["email"] = "lawyer@demo-office.invalid";
        invitation["expires_at"] = json::toStd(clock_.nowUtc().addSecs(30 * 60).toString(Qt::ISODate));
        Json body = Json::object();
        body["items"] = Json::array({ std::move(invitation) });
        return Answer { 200, std::move(body) };
    }
    // Each module returns no value for a path it does not answer, and the first value wins, so the
    // order matters if two modules know the same path. Those given the clock's time follow it from
    // call to call, while the lists above stay on the day of the first GET.
    if (std::optional<Json> branches = demo::branchLinkingAnswer(path, clock_.nowUtc())) {
        return Answer { 200, std::move(*branches) };
    }
    if (std::optional<Json> maintenance = demo::maintenanceAnswer(path, clock_.nowUtc())) {
        return Answer { 200, std::move(*maintenance) };
    }
    if (std::optional<Json> devices = demo::devicesAnswer(path, url, clock_.nowUtc())) {
        return Answer { 200, std::move(*devices) };
    }
    if (std::optional<Json> support = demo::supportAnswer(path, url, clock_.nowUtc())) {
        return Answer { 200, std::move(*support) };
    }
    if (std::optional<Json> payroll = demo::payrollAnswer(path, url)) {
        return Answer { 200, std::move(*payroll) };
    }
    if (std::optional<Json> administration = demo::administrationAnswer(path, url, clock_.nowUtc())) {
        return Answer { 200, std::move(*administration) };
    }
    if (std::optional<Json> unified = demo::unifiedBranchesAnswer(path, url)) {
        return Answer { 200, std::move(*unified) };
    }
    if (std::optional<Json> attendance = demo::attendanceAnswer(path, url, clock_.nowUtc())) {
        return Answer { 200, std::move(*attendance) };
    }
    if (std::optional<Json> library = demo::privateLibraryAnswer(path, url)) {
        return Answer { 200, std::move(*library) };
    }
    if (demo::privateLibraryFile(path)) {
        // No status is set here or in the other file answers, so they go out with the default that
        // Answer declares.
        return Answer { .file = demo::libraryBookPdf("Private reference - retained original", 6),
            .fileType = "application/pdf" };
    }
    if (std::optional<Json> whatsApp = demo::whatsAppSettingsAnswer(path)) {
        return Answer { 200, std::move(*whatsApp) };
    }
    if (std::optional<Json> tasks = demo::whatsAppManualTasksAnswer(path)) {
        return Answer { 200, std::move(*tasks) };
    }
    if (std::optional<Json> workflow = demo::whatsAppWorkflowAnswer(path)) {
        return Answer { 200, std::move(*workflow) };
    }
    if (path == u"/office/contact") {
        Json body = Json::object();
        body["office_name"] = officeName;
        body["office_number"] = "00000";
        body["phone"] = "+968 2412 3456";
        body["email"] = "contact@demo-office.invalid";
        body["whatsapp"] = "+968 9123 4567";
        body["version"] = 1;
        return Answer { 200, std::move(body) };
    }
    if (path == u"/identity/current") {
        // The demo's registry is its own sandbox: no authority mode, nothing to enrol.
        Json body = Json::object();
        body["office_serial"] = "00000";
        body["branch_serial"] = "00000-B01";
        body["user_serial"] = "00000-U0001";
        body["device_display_id"] = "DEMO-DESKTOP-01";
        return Answer { 200, std::move(body) };
    }
    for (const auto &[listPath, records] : lists) {
        if (path != listPath) {
            continue;
        }
        // The fields a list is narrowed by, as the office server narrows it: a record without the
        // field is not of that case, client or kind.
        std::vector<std::pair<const char *, QString>> filters;
        // A filter applies as soon as its key is in the query, even with an empty value. Several
        // filters add up: case_id with document_type keeps only the records that match both.
        for (const char *key : { "case_id", "client_id", "document_type", "document_category" }) {
            if (std::optional<QString> value = query.value(QString::fromLatin1(key))) {
                filters.emplace_back(key, std::move(*value));
            }
        }
        if (filters.empty()) {
            return Answer { 200, demoPage(*records, url) };
        }
        Json kept = Json::array();
        for (const Json &record : *records) {
            // json::text gives an optional, and one without a value equals no string, so a record
            // lacking the field drops out.
            const bool matches = std::all_of(filters.begin(), filters.end(),
                [&record](const auto &filter) { return json::text(record, filter.first) == filter.second; });
            if (matches) {
                kept.push_back(record);
            }
        }
        // The narrowing comes before the paging, so the total is that of the kept records and not
        // of the whole list.
        return Answer { 200, demoPage(kept, url) };
    }
    // One record of a list, such as "/clients/x". An id under "/archive" is looked up only among
    // the archived cases, while "/cases" finds them all.
    if (parts.size() == 3) {
        for (const auto &[listPath, records] : lists) {
            if (!path.startsWith(listPath + u'/')) {
                continue;
            }
            const QString id = QUrl::fromPercentEncoding(parts.last().toUtf8());
            // A case is more than its record: caseDetail adds its sessions and tasks, which a
            // plain lookup would leave out.
            if (listPath == u"/cases") {
                return caseDetail(id);
            }
            return demoRecord(*records, id);
        }
    }
    // The parts are "", "documents", the id and the wanted form; documentFile decides between the
    // file and a 404.
    if (parts.size() == 4 && parts.at(1) == u"documents"
        && (parts.at(3) == u"content" || parts.at(3) == u"display-image")) {
        return documentFile(QUrl::fromPercentEncoding(parts.at(2).toUtf8()), parts.at(3));
    }
    if (parts.size() == 5 && path.startsWith(u"/zeziv/collected-library/") && parts.at(4) == u"file") {
        // The original of any library entry: a sample book, read whole as no office copy serves it.
        return Answer { .file = demo::libraryBookPdf("Civil Transactions Law - Royal Decree 29/2013", 24),
            .fileType = "application/pdf" };
    }
    if (parts.size() == 5 && path.startsWith(u"/support/attachments/") && parts.at(4) == u"content") {
        // Any support attachment: a short PDF, which its preview shows.
        return Answer { .file = demo::libraryBookPdf("Defence memorandum", 2),
            .fileType = "application/pdf" };
    }
    if (parts.size() == 5 && parts.at(1) == u"cases" && path.endsWith(u"/print-packages/suggestions")) {
        return packetSuggestions(QUrl::fromPercentEncoding(parts.at(2).toUtf8()), url);
    }
    if (parts.size() == 4 && path.startsWith(u"/clients/") && path.endsWith(u"/overview")) {
        return clientOverview(QUrl::fromPercentEncoding(parts.at(2).toUtf8()), url);
    }
    if (parts.size() == 4 && path.startsWith(u"/cases/") && path.endsWith(u"/collaboration")) {
        // A case's notes: an empty list, with the empty list of lawyers its page needs.
        Json body = Json::object();
        body["items"] = Json::array();
        body["lawyers"] = Json::array();
        return Answer { 200, std::move(body) };
    }
    // The id is not looked up, so any execution file shows this one sample action.
    if (path.startsWith(u"/execution-files/") && path.endsWith(u"/actions")) {
        Json action = Json::object();
        action["description"] = "متابعة ملف تنفيذ تجريبي";
        action["actor_name"] = "محامي المكتب التجريبي";
        action["status"] = "in_progress";
        action["created_at"] = json::toStd(today());
        return Answer { 200, demoPage(Json::array({ std::move(action) }), url) };
    }
    // A path with no sample data gets 200 and an empty list, not 404, so a page that asks for it
    // shows no entries instead of an error.
    return Answer { 200, demoPage(Json::array(), url) };
}

// A client's profile: the client, a page of its cases, their counts by status; no fees (the demo
// keeps no ledger).
DemoTransport::Answer DemoTransport::clientOverview(const QString &id, const QUrl &url)
{
    // An unknown client ends here with demoRecord's 404, before anything is counted.
    Answer found = demoRecord(clients(), id);
    if (found.status != 200) {
        return found;
    }
    // Converted once, so that the loop compares the JSON values directly with a std::string.
    const std::string key = json::toStd(id);
    Json owned = Json::array();
    Json counts = { { "total", 0 }, { "open", 0 }, { "on_hold", 0 }, { "closed", 0 } };
    for (const Json &record : cases()) {
        if (record.at("client_id") != key) {
            continue;
        }
        owned.push_back(record);
        counts["total"] = counts["total"].get<qint64>() + 1;
        const std::string status = json::toStd(json::text(record, "status").value_or(QString()));
        // Without this test an unlisted status would add a null member, and reading it as a number
        // would throw. Such a case counts in the total only: two open cases and one of another
        // status give total 3, open 2.
        if (counts.contains(status)) {
            counts[status] = counts[status].get<qint64>() + 1;
        }
    }
    Json body = Json::object();
    body["client"] = std::move(found.body);
    // The page can be narrowed or cut by the URL's parameters, while the counts cover every case
    // of the client.
    body["cases"] = demoPage(owned, url);
    body["case_counts"] = std::move(counts);
    return Answer { 200, std::move(body) };
}

// A document's stored file. The demo keeps no display renditions of its pictures: it answers
// those 404, as a server without one does, and the preview shows the stored picture.
DemoTransport::Answer DemoTransport::documentFile(const QString &id, const QString &part)
{
    const Json &list = documents();
    const std::string key = json::toStd(id);
    // Goes by index because the position in documents() decides the kind and the number of the
    // file. Changing the order of that list changes which file an id returns.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list.at(i).at("id") != key) {
            continue;
        }
        if (part == u"content") {
            // The document at index 5 is a pdf (5 % 3 = 2) and its file is numbered 6.
            const demo::FileKind kind = demo::fileKindOf(int(i));
            return Answer { .file = demo::fileBytes(int(i)), .fileType = demo::mediaType(kind) };
        }
        // The document exists but another form than its content was asked for, so it shares the
        // 404 of an unknown id.
        break;
    }
    return Answer { 404, notFound() };
}

// The documents of a case that a packet can hold (PDFs and pictures), as the server suggests them:
// a memorandum packet suggests the case's memoranda, and the rest stand to be added from the case.
DemoTransport::Answer DemoTransport::packetSuggestions(const QString &caseId, const QUrl &url)
{
    Answer found = demoRecord(cases(), caseId);
    if (found.status != 200) {
        return found;
    }
    // Without a kind in the query this is false, and every item comes back with suggested false.
    const bool memorandum = RequestQuery(url).value(QStringLiteral("kind")) == QStringLiteral("memorandum");
    const std::string key = json::toStd(caseId);
    Json items = Json::array();
    for (std::size_t i = 0; i < documents().size(); ++i) {
        const Json &record = documents().at(i);
        // The kind follows from the position, as in documentFile, so both agree on what a document
        // is. If indexes 0 to 5 belonged to one case, 1, 2, 4 and 5 would be kept, and a
        // memorandum packet would suggest 2 and 5.
        const demo::FileKind kind = demo::fileKindOf(int(i));
        if (record.at("case_id") != key || kind == demo::FileKind::word) {
            continue;
        }
        // Works on a copy, so the suggested mark stays out of the kept list and the next request
        // starts afresh.
        Json item = record;
        item["suggested"] = memorandum && kind == demo::FileKind::pdf;
        items.push_back(std::move(item));
    }
    Json body = Json::object();
    body["items"] = std::move(items);
    return Answer { 200, std::move(body) };
}

// The legislation band's news: three sample titles valid for a month from the demo's day, and the
// last automatic sync this morning.
Json DemoTransport::libraryNews()
{
    // This call comes first because it also sets date_, which the next line reads. A demo day of 1
    // March gives an end on 31 March.
    const std::string day = json::toStd(today());
    const std::string until = json::toStd(demo::dateText(date_->addDays(30))) + "T00:00:00Z";
    Json items = Json::array();
    for (const char *title :
        { "خبر تجريبي: نشر تعديلات على اللائحة التنفيذية لقانون العمل في الجريدة الرسمية",
            "خبر تجريبي: مرسوم سلطاني بإصدار قانون جديد للإجراءات المدنية والتجارية",
            "خبر تجريبي: قرار وزاري بتنظيم قيد المحامين أمام المحاكم" }) {
        Json item = Json::object();
        item["title"] = title;
        item["source_url"] = "https://www.mjla.gov.om/";
        item["expires_at"] = until;
        items.push_back(std::move(item));
    }
    Json sync = Json::object();
    sync["stale"] = false;
    sync["partial"] = false;
    sync["checked_at"] = day + "T06:00:00+04:00";
    Json body = Json::object();
    // Taken from the clock at each call, unlike the day above, which stays that of the first GET.
    body["server_time"] = json::toStd(clock_.nowUtc().toString(Qt::ISODateWithMs));
    body["items"] = std::move(items);
    body["sync"] = std::move(sync);
    return body;
}

// The notification choices of the demo user: two urgent kinds, two of work and two general ones,
// all on but the library's news. The demo refuses their change as it refuses every write.
Json DemoTransport::notificationPreferences()
{
    struct Row {
        const char *id;
        int priority;
        const char *arabic;
        const char *english;
        bool on;
    };
    const Row rows[] = {
        { "hearing_reminder", 0, "تذكير بالجلسات", "Hearing reminders", true },
        { "urgent_deadline", 0, "المواعيد القانونية العاجلة", "Urgent legal deadlines", true },
        { "task_assigned", 1, "المهام المسندة إليّ", "Tasks assigned to me", true },
        { "document_shared", 1, "المستندات المشاركة معي", "Documents shared with me", true },
        { "library_news", 2, "جديد المكتبة القانونية", "Legal library news", false },
        { "office_announcements", 2, "إعلانات المكتب", "Office announcements", true },
    };
    Json catalog = Json::array();
    Json choices = Json::object();
    // One row feeds both the catalog entry and the choice under the same id, so the two cannot
    // drift apart when a row is added or removed.
    for (const Row &row : rows) {
        Json entry = Json::object();
        entry["id"] = row.id;
        entry["priority"] = row.priority;
        entry["label_ar"] = row.arabic;
        entry["label_en"] = row.english;
        catalog.push_back(std::move(entry));
        choices[row.id] = row.on;
    }
    Json body = Json::object();
    body["catalog"] = std::move(catalog);
    body["choices"] = std::move(choices);
    body["revision"] = 1;
    return body;
}

DemoTransport::Answer DemoTransport::caseDetail(const QString &id)
{
    // A copy of the record, so the sessions and tasks added below do not end up in the kept list
    // of cases.
    Answer found = demoRecord(cases(), id);
    if (found.status != 200) {
        return found;
    }
    const std::string key = json::toStd(id);
    Json sessions = Json::array();
    for (const Json &hearing : hearings()) {
        if (hearing.at("case_id") == key) {
            sessions.push_back(hearing);
        }
    }
    Json caseTasks = Json::array();
    for (const Json &task : tasks()) {
        if (task.at("case_id") == key) {
            caseTasks.push_back(task);
        }
    }
    Json &detail = found.body;
    // Counted before the lists are moved into the detail; afterwards the sizes could no longer be
    // relied on.
    const auto sessionCount = static_cast<qint64>(sessions.size());
    const auto taskTotal = static_cast<qint64>(caseTasks.size());
    detail["sessions"] = std::move(sessions);
    detail["sessions_total"] = sessionCount;
    detail["tasks"] = std::move(caseTasks);
    detail["tasks_total"] = taskTotal;
    return found;
}

Json DemoTransport::deadlinePage(const QUrl &url)
{
    const RequestQuery query(url);
    const bool urgent = query.value(QStringLiteral("urgent")) == u"true";
    // Urgent includes active, so it drops overdue deadlines even when active is not asked for.
    const bool activeOrUrgent = urgent || query.value(QStringLiteral("active")) == u"true";
    const std::optional<QString> category = query.value(QStringLiteral("category"));
    const std::optional<QString> caseId = query.value(QStringLiteral("case_id"));

    std::vector<Json> kept;
    for (const Json &action : deadlineActions()) {
        const QString kind = json::text(action, "kind").value_or(QString());
        const qint64 days = recordInteger(action, "days_remaining").value_or(0);
        if (category) {
            // The category zeziv stands for both appeal and cassation; another category must equal
            // the kind itself.
            const bool fits
                = *category == u"zeziv" ? (kind == u"appeal" || kind == u"cassation") : *category == kind;
            if (!fits) {
                continue;
            }
        }
        if (caseId && json::text(action, "case_id") != caseId) {
            continue;
        }
        // Day 0 still counts as active. With open deadlines at -1, 0, 5 and 6 days, active keeps
        // 0, 5 and 6, urgent keeps 0 and 5, and a query without either keeps all four.
        if (activeOrUrgent && days < 0) {
            continue;
        }
        if (urgent && (json::text(action, "status") != u"open" || days > 5)) {
            continue;
        }
        kept.push_back(action);
    }
    // Sorted before paging, so that the first page holds the nearest deadlines; those due on the
    // same day keep the order in which they were built.
    std::stable_sort(kept.begin(), kept.end(), [](const Json &a, const Json &b) {
        return recordInteger(a, "days_remaining").value_or(0)
            < recordInteger(b, "days_remaining").value_or(0);
    });
    Json sorted = Json::array();
    for (Json &action : kept) {
        sorted.push_back(std::move(action));
    }
    const qint64 keptCount = static_cast<qint64>(sorted.size());
    Json page = demoPage(sorted, url);
    // Read back from the page because demoPage has already replaced missing and out-of-range
    // values.
    const qint64 number = recordInteger(page, "page").value_or(1);
    const qint64 size = recordInteger(page, "page_size").value_or(20);
    page["has_more"] = number * size < keptCount;
    return page;
}

Json DemoTransport::dashboard(const QUrl &url)
{
    qint64 pending = 0;
    for (const Json &task : tasks()) {
        if (json::text(task, "status") == u"pending") {
            ++pending;
        }
    }
    // Takes up to count records from the front; the minimum keeps it within a shorter list.
    const auto first = [](const Json &list, std::size_t count) {
        Json out = Json::array();
        for (std::size_t i = 0; i < std::min(count, list.size()); ++i) {
            out.push_back(list.at(i));
        }
        return out;
    };
    Json byStatus = Json::object();
    // These figures come from the constants of the demo data, while cases_total counts the list
    // itself. The two agree only as long as cases() builds caseCount records.
    byStatus["open"] = demo::openCaseCount;
    byStatus["closed"] = demo::caseCount - demo::openCaseCount;
    byStatus["on_hold"] = 0;
    Json security = Json::object();
    security["pending_devices"] = 0;
    Json performance = Json::object();
    performance["closed_cases"] = demo::caseCount - demo::openCaseCount;

    Json body = Json::object();
    body["cases_total"] = static_cast<qint64>(cases().size());
    body["active_cases"] = demo::openCaseCount;
    body["clients_total"] = static_cast<qint64>(clients().size());
    body["documents_total"] = static_cast<qint64>(documents().size());
    body["sessions_week_total"] = static_cast<qint64>(hearings().size());
    body["pending_tasks"] = pending;
    body["cases_by_status"] = std::move(byStatus);
    // The first four hearings and the first five tasks in the order they were built, with no look
    // at their dates here. demoPage puts them in the same form as the lists and counts at most
    // that many as the total.
    body["today_sessions"] = demoPage(first(hearings(), 4), url);
    body["today_tasks"] = demoPage(first(tasks(), 5), url);
    body["upcoming"] = demoPage(hearings(), url);
    body["needs_attention"] = demoPage(Json::array(), url);
    body["notifications"] = demoPage(Json::array(), url);
    body["security_attention"] = std::move(security);
    body["performance"] = std::move(performance);
    return body;
}

Json DemoTransport::dailyBag(const QUrl &url)
{
    Json activities = Json::array();
    // The loop variable is a copy, so the added kind stays out of the kept tasks; the hearings
    // below are handled the same way.
    for (Json task : tasks()) {
        task["kind"] = "task";
        activities.push_back(std::move(task));
    }
    for (Json hearing : hearings()) {
        hearing["kind"] = "session";
        activities.push_back(std::move(hearing));
    }
    // The tasks stand before the hearings and nothing sorts them by time, so the first page begins
    // with tasks.
    Json page = demoPage(activities, url);
    page["day"] = json::toStd(today());
    return page;
}

// Fixes the demo's day at the first call, as the local date of the clock's time. A session that
// runs past midnight keeps it, so lists built at different moments agree on the day.
const QString &DemoTransport::today()
{
    if (!today_) {
        // Set together with today_, so after a call of today() the builders can read date_ without
        // testing it.
        date_ = clock_.nowUtc().toLocalTime().date();
        today_ = demo::dateText(*date_);
    }
    return *today_;
}

// The first link of the chain: it calls today() for the date, and the dated lists below reach the
// date through it.
const Json &DemoTransport::clients()
{
    if (!clients_) {
        (void)today();
        clients_ = demo::clients(*date_);
    }
    return *clients_;
}

const Json &DemoTransport::cases()
{
    if (!cases_) {
        // This call must come before date_ is read: it supplies the clients the cases belong to
        // and, through today(), sets the date. Tasks, executions, hearings, documents and deadline
        // actions rely on cases() in the same way.
        const Json &owners = clients();
        cases_ = demo::cases(*date_, owners);
    }
    return *cases_;
}

const Json &DemoTransport::tasks()
{
    if (!tasks_) {
        const Json &owners = cases();
        tasks_ = demo::tasks(*date_, owners);
    }
    return *tasks_;
}

const Json &DemoTransport::executions()
{
    if (!executions_) {
        const Json &owners = cases();
        executions_ = demo::executions(*date_, owners);
    }
    return *executions_;
}

const Json &DemoTransport::hearings()
{
    if (!hearings_) {
        const Json &owners = cases();
        hearings_ = demo::hearings(*date_, owners);
    }
    return *hearings_;
}

const Json &DemoTransport::documents()
{
    if (!documents_) {
        const Json &owners = cases();
        documents_ = demo::documents(*date_, owners);
    }
    return *documents_;
}

const Json &DemoTransport::revisions()
{
    if (!revisions_) {
        // Needs no date, so it can be built without the chain above.
        revisions_ = demo::revisions();
    }
    return *revisions_;
}

const Json &DemoTransport::templates()
{
    if (!templates_) {
        // The templates are made from the same revisions that "/document-templates/revisions/"
        // looks up.
        const Json &source = revisions();
        templates_ = demo::templates(source);
    }
    return *templates_;
}

// Not among the lists that read builds for each GET; it is made at the first deadline request,
// still with the day fixed earlier.
const Json &DemoTransport::deadlineActions()
{
    if (!deadlineActions_) {
        const Json &owners = cases();
        deadlineActions_ = demo::deadlineActions(*date_, owners);
    }
    return *deadlineActions_;
}

// Walks the list from the front and returns the first record whose id has the same text. Records
// without an id are passed over, and no match gives the 404 answer.
DemoTransport::Answer demoRecord(const Json &list, const QString &id)
{
    for (const Json &record : list) {
        const Json *value = json::find(record, "id");
        if (value && plainText(*value) == id) {
            return DemoTransport::Answer { 200, record };
        }
    }
    return DemoTransport::Answer { 404, notFound() };
}

// Narrows the records by time window, then by search text, and cuts the page last, so the total
// counts what passed both tests. The order of the records is kept.
Json demoPage(const Json &records, const QUrl &url)
{
    const RequestQuery query(url);
    const QString search = query.value(QStringLiteral("q")).value_or(QString()).trimmed().toLower();

    // A readable starts_at wins, and week_start is used only when there is none.
    std::optional<QDateTime> start = parseInstant(query.value(QStringLiteral("starts_at")));
    if (!start) {
        if (const auto week = parseInstant(query.value(QStringLiteral("week_start")))) {
            // Midnight at UTC+4 of week_start's calendar date.
            const QDate day = week->timeSpec() == Qt::LocalTime ? week->date() : week->toUTC().date();
            // A week_start of 2024-06-02 gives 2024-06-01 at 20:00 UTC, which is midnight at
            // UTC+4. Text without a zone keeps its own date, and text with one is first turned to
            // its UTC date.
            start = QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(-4 * 3600);
        }
    }
    std::optional<QDateTime> end = parseInstant(query.value(QStringLiteral("ends_at")));
    // A start alone means one week. An end alone leaves the window open towards the past.
    if (!end && start) {
        end = start->addSecs(7 * 24 * 3600);
    }

    Json kept = Json::array();
    for (const Json &record : records) {
        if (start || end) {
            // The scheduled time goes before the due time. As soon as there is a window, a record
            // with neither drops out, and so does one whose time cannot be read.
            const Json *when = json::find(record, "scheduled_at");
            if (!when || when->is_null()) {
                when = json::find(record, "due_at");
            }
            if (!when || when->is_null()) {
                continue;
            }
            const auto instant = parseInstant(plainText(*when));
            // The start belongs to the window and the end does not, so a record exactly on the
            // border of two weeks shows in the later one only.
            if (!instant || (start && *instant < *start) || (end && !(*instant < *end))) {
                continue;
            }
        }
        if (!search.isEmpty()) {
            bool found = false;
            for (const auto &[key, value] : record.items()) {
                // Part of a field's value is enough, in upper or lower case. The record's own
                // field names are not searched.
                if (plainText(value).toLower().contains(search)) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                continue;
            }
        }
        kept.push_back(record);
    }

    const qint64 page = pageNumber(query.value(QStringLiteral("page")), 1, 1, 1000);
    const qint64 pageSize = pageNumber(query.value(QStringLiteral("page_size")), 20, 1, 100);
    const qint64 total = static_cast<qint64>(kept.size());
    Json items = Json::array();
    // With 45 records and a page size of 20, page 3 takes indexes 40 to 44. Page 4 would start at
    // 60, so its items are empty while the total still says 45.
    for (qint64 i = (page - 1) * pageSize; i < std::min(total, page * pageSize); ++i) {
        items.push_back(kept.at(static_cast<std::size_t>(i)));
    }
    Json body = Json::object();
    body["items"] = std::move(items);
    body["total"] = total;
    body["page"] = page;
    body["page_size"] = pageSize;
    return body;
}

} // namespace detail
} // namespace rarade
