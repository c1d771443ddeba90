/*
 * Speaks to the server about shared folders and turns its JSON answers into the model's offices,
 * folders and entries. A refresh reads the folder list, puts it into the model, then fills the
 * entries of the accepted folders; the changes to folders and entries send their request first and
 * then read back what they touched. Changes to the folder list reload everything, which replaces
 * the folder objects, while changes to entries reload one folder and keep its object. A folder
 * handle is therefore usable only until the next refresh.
 */
#include "app/branches/shared_case_folder_connection.h"

#include "app/cases/daily_bag_reads.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QTime>

#include <deque>
#include <exception>

namespace rarade {

namespace {

const char *const root = "shared-case-folders";

// Being noreturn, it lets the readers below use an optional right after the check that calls it.
[[noreturn]] void malformed(const char *what)
{
    throw FormatError(std::string("Shared case folder record: ") + what);
}

QString requiredText(const Json &record, std::string_view key)
{
    std::optional<QString> value = json::text(record, key);
    if (!value) {
        malformed("a required text is missing");
    }
    return std::move(*value);
}

// A folder that has no id yields an empty one, which the path builder rejects, so no request goes
// out for it.
QString folderId(const SharedFolderReviewLink &folder)
{
    return folder.id.value_or(QString());
}

// The id is wrapped as api::Id to be encoded as one segment, while the tail is fixed text that may
// itself hold a slash, as "daily-bag/assign" does in the entry paths.
QString folderPath(const SharedFolderReviewLink &folder, const char *tail)
{
    const QString id = folderId(folder);
    return api::path({ root, api::Id { id }, tail });
}

QString entryPath(const SharedFolderReviewLink &folder, const QString &entryId)
{
    const QString id = folderId(folder);
    return api::path({ root, api::Id { id }, "cases", api::Id { entryId } });
}

QString entryPath(const SharedFolderReviewLink &folder, const QString &entryId, const char *tail)
{
    const QString id = folderId(folder);
    return api::path({ root, api::Id { id }, "cases", api::Id { entryId }, tail });
}

Json oneText(const char *key, const QString &value)
{
    Json body = Json::object();
    body.emplace(key, json::toStd(value));
    return body;
}

// The access level the server reads from the two flags; documents outranks print.
QString accessLevel(bool documents, bool print)
{
    // The flags do not survive a round trip unchanged: documents without print is sent as
    // "read_documents", which entry() reads back as both allowed.
    if (documents) {
        return QStringLiteral("read_documents");
    }
    return print ? QStringLiteral("read_print") : QStringLiteral("read_only");
}

} // namespace

namespace shared_folder_records {

// The length decides the format: the ten characters of "2026-11-27" are read as a day, anything
// else must be a full date-time such as "2026-11-27T09:30:00.250Z".
std::optional<QDateTime> date(const QString &text)
{
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid()) {
            return std::nullopt;
        }
        return QDateTime(day, QTime(0, 0));
    }
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        return std::nullopt;
    }
    return moment;
}

SharedFolderReviewOffice office(const Json &value, SharedCaseFolderReviewModel &model)
{
    if (!value.is_object()) {
        malformed("an office is not an object");
    }
    SharedFolderReviewOffice read { requiredText(value, "serial"), requiredText(value, "name") };
    // Folders and entries keep only an office's serial, so the name has to be stored here for the
    // model to find it later.
    model.rememberOffice(read);
    return read;
}

// Only the id and a date are required. The creation time stands in when there is no "date", but a
// "date" that is there and cannot be parsed fails the record instead of falling back.
SharedFolderReviewCase sharedCase(const Json &record)
{
    SharedFolderReviewCase read;
    read.id = requiredText(record, "id");
    read.number = json::textOr(record, "number");
    read.title = json::textOr(record, "title");
    read.court = json::textOr(record, "court");
    std::optional<QString> when = json::text(record, "date");
    if (!when) {
        when = json::text(record, "created_at");
    }
    if (!when) {
        malformed("a case has no date");
    }
    std::optional<QDateTime> parsed = date(*when);
    if (!parsed) {
        malformed("a case date is unreadable");
    }
    read.date = std::move(*parsed);
    // The client may come as an object with a name or as a plain value; both end as clientName.
    if (const Json *client = json::find(record, "client"); client && client->is_object()) {
        read.clientName = json::text(*client, "name");
    } else if (client) {
        read.clientName = json::asText(*client);
    }
    read.branch = json::text(record, "branch");
    // A record without a status counts as open.
    read.status = json::text(record, "status").value_or(QStringLiteral("open"));
    return read;
}

// One record carries both the entry and its case: "entry_id" names the place in the folder, "id"
// the case itself. The office is read first and remembered in the model, even if a later key then
// fails the record.
SharedFolderReviewEntry entry(const Json &record, SharedCaseFolderReviewModel &model)
{
    const Json *from = json::find(record, "office");
    if (!from) {
        malformed("an entry has no office");
    }
    SharedFolderReviewEntry read;
    read.officeSerial = office(*from, model).serial;
    read.entryId = json::text(record, "entry_id");
    read.sharedCase = sharedCase(record);
    read.financialNote = json::text(record, "financial_note");
    const QString access = json::textOr(record, "access");
    // Documents include print: "read_documents" sets both flags, "read_print" only the second, and
    // any other or absent value neither.
    read.documentsAllowed = access == QLatin1String("read_documents");
    read.printAllowed = read.documentsAllowed || access == QLatin1String("read_print");
    return read;
}

} // namespace shared_folder_records

// The client is not owned; it must outlive the connection and every task started from it.
SharedCaseFolderConnection::SharedCaseFolderConnection(ApiClient &api)
    : api_(&api)
{
}

const SharedFolderReviewOffice &SharedCaseFolderConnection::office() const
{
    if (!office_) {
        throw StateError("The shared folders' office is read by the first refresh");
    }
    return *office_;
}

// The model's folder list changes only once every folder record has been read, so a bad record
// leaves the old list in place. The signed-in office and the documents flag are set earlier and
// keep their new values even then.
Task<> SharedCaseFolderConnection::refresh(Abort abort)
{
    // The abort is copied, not moved, because each entry read further down needs it too.
    ApiClient::GetOptions options;
    options.abort = abort;
    const QString path = api::path({ root });
    const Json answer = co_await api_->get(path, std::move(options));
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    documentsAvailable_ = json::boolean(answer, "documents_available").value_or(false);
    const Json *own = json::find(answer, "office");
    if (!own) {
        malformed("the folder list names no office");
    }
    office_ = shared_folder_records::office(*own, model_);

    std::vector<SharedFolder> folders;
    for (const Json &record : api::records(answer)) {
        const Json *from = json::find(record, "from");
        const Json *to = json::find(record, "to");
        if (!from || !to) {
            malformed("a folder lacks one of its offices");
        }
        QString fromSerial = shared_folder_records::office(*from, model_).serial;
        QString toSerial = shared_folder_records::office(*to, model_).serial;
        QString id = requiredText(record, "id");
        const std::optional<ReviewInviteStatus> status
            = reviewInviteStatusNamed(requiredText(record, "status"));
        if (!status) {
            malformed("a folder status is unknown");
        }
        // Each refresh makes new link objects, even for ids it has seen before. The model compares
        // folders by pointer, so handles from before are refused afterwards.
        auto folder = std::make_shared<SharedFolderReviewLink>(
            std::move(fromSerial), std::move(toSerial), std::move(id));
        folder->status = *status;
        folders.push_back(std::move(folder));
    }
    // The model gets a copy of the vector, but both vectors point to the same links, so the entry
    // reads below fill the folders the model holds. This must come before those reads, since
    // replaceEntries refuses a folder the model does not list.
    model_.replaceFolders(folders);

    // The entry reads run together, but no more than entryReadsAtOnce of them: the request gate
    // refuses what its short queue cannot hold, so fifty folders started at once would fail. All
    // are awaited before the first failure goes on.
    std::deque<Task<>> reads;
    std::exception_ptr first;
    // Takes the oldest read off the queue and waits for it, keeping its exception instead of
    // throwing. The first failure is thus the first in folder order, not in time. The queue and
    // the exception come in as parameters, which the coroutine's frame keeps across the wait.
    auto awaitOldest = [](std::deque<Task<>> *reads, std::exception_ptr *first) -> Task<> {
        Task<> read = std::move(reads->front());
        reads->pop_front();
        try {
            co_await std::move(read);
        } catch (...) {
            if (!*first) {
                *first = std::current_exception();
            }
        }
    };
    for (const SharedFolder &folder : folders) {
        if (folder->status != ReviewInviteStatus::accepted) {
            continue;
        }
        // With ten accepted folders, eight reads are queued, the ninth folder waits for the first
        // read and the tenth for the second; the loop below then waits for the remaining eight.
        if (reads.size() == std::size_t(entryReadsAtOnce)) {
            co_await awaitOldest(&reads, &first);
        }
        reads.push_back(refreshCases(folder, abort));
    }
    while (!reads.empty()) {
        co_await awaitOldest(&reads, &first);
    }
    // Folders whose reads succeeded keep their new entries; later failures than the first are
    // dropped.
    if (first) {
        std::rethrow_exception(first);
    }
}

// The folder is taken by value so that the link lives on while the request runs. All records are
// read before the model is touched, so one bad record leaves the old entries, and an empty answer
// empties the folder. If a refresh replaced the folder meanwhile, replaceEntries refuses the
// result.
Task<> SharedCaseFolderConnection::refreshCases(SharedFolder folder, Abort abort)
{
    const QString path = folderPath(*folder, "cases");
    ApiClient::GetOptions options;
    options.abort = std::move(abort);
    const Json answer = co_await api_->get(path, std::move(options));
    std::vector<SharedFolderReviewEntry> entries;
    for (const Json &record : api::records(answer)) {
        entries.push_back(shared_folder_records::entry(record, model_));
    }
    model_.replaceEntries(folder, std::move(entries));
}

// The answer is itself the office record. The office is remembered in the model, but no folder
// changes.
Task<SharedFolderReviewOffice> SharedCaseFolderConnection::lookup(QString serial, Abort abort)
{
    ApiClient::WriteOptions options;
    options.abort = std::move(abort);
    const QString path = api::path({ root, "lookup" });
    Json body = oneText("serial", serial);
    const Json answer = co_await api_->post(path, std::move(body), std::move(options));
    co_return shared_folder_records::office(answer, model_);
}

// For writes whose answer is not needed; success is simply that nothing was thrown.
Task<> SharedCaseFolderConnection::post(QString path, Json body, Abort abort)
{
    ApiClient::WriteOptions options;
    options.abort = std::move(abort);
    co_await api_->post(std::move(path), std::move(body), std::move(options));
}

// A failure can also come from the refresh, when the server has already taken the invitation; an
// exception alone does not show that nothing was sent. The same holds for the other writes that
// read back.
Task<> SharedCaseFolderConnection::invite(QString serial, Abort abort)
{
    Json body = oneText("serial", serial);
    const QString path = api::path({ root, "invite" });
    co_await post(path, std::move(body), abort);
    co_await refresh(std::move(abort));
}

// The refresh replaces the folder passed in, so the caller has to fetch the new one from the
// model.
Task<> SharedCaseFolderConnection::decide(SharedFolder folder, bool accept, Abort abort)
{
    const QString path = folderPath(*folder, "decision");
    Json body = oneText("decision", accept ? QStringLiteral("accept") : QStringLiteral("reject"));
    co_await post(path, std::move(body), abort);
    co_await refresh(std::move(abort));
}

// Ends at an empty page, at the announced total, or, without a total, at a page that is not full.
// A total of 120 ends after pages of 50, 50 and 20; 100 cases without a total need a third, empty
// page. After 200 pages without an end it throws rather than return a list that may be cut short.
Task<std::vector<SharedFolderReviewCase>> SharedCaseFolderConnection::availableCases(Abort abort)
{
    std::vector<SharedFolderReviewCase> cases;
    qint64 counted = 0;
    for (int page = 1; page <= pageLimit; ++page) {
        ApiClient::GetOptions options;
        options.query = url::QueryItems { { QStringLiteral("page"), QString::number(page) },
            { QStringLiteral("page_size"), QString::number(pageSize) } };
        options.abort = abort;
        const QString path = api::path({ "cases" });
        const Json answer = co_await api_->get(path, std::move(options));
        if (!answer.is_object()) {
            throw ApiFailure::invalidResponse();
        }
        const std::vector<Json> rows = api::records(answer);
        // Counted before the filter: a page of 50 rows with 3 shared ones adds 50 here and 47 to
        // cases.
        counted += qint64(rows.size());
        for (const Json &row : rows) {
            // Cases shared into this office from elsewhere cannot be shared on; they still count.
            if (json::boolean(row, "shared_read_only") != true) {
                // A row without the flag gets here too, because an empty optional is not equal to
                // true.
                cases.push_back(shared_folder_records::sharedCase(row));
            }
        }
        if (rows.empty()) {
            co_return cases;
        }
        if (const std::optional<qint64> total = json::total(answer)) {
            if (counted >= *total) {
                co_return cases;
            }
        } else if (rows.size() < std::size_t(pageSize)) {
            co_return cases;
        }
    }
    throw ApiFailure::invalidResponse();
}

Task<> SharedCaseFolderConnection::add(
    SharedFolder folder, QString caseId, bool documents, bool print, std::optional<QString> note, Abort abort)
{
    const QString path = folderPath(*folder, "cases");
    Json body = oneText("case_id", caseId);
    // With neither right granted, the key is left out rather than sent as "read_only".
    if (documents || print) {
        body.emplace("access", json::toStd(accessLevel(documents, print)));
    }
    // No note leaves the key out; a note that is given goes out untrimmed, even when empty.
    if (note) {
        body.emplace("financial_note", json::toStd(*note));
    }
    co_await post(path, std::move(body), abort);
    // Reloading only this folder keeps its object, so the caller's handle stays good.
    co_await refreshCases(std::move(folder), std::move(abort));
}

Task<> SharedCaseFolderConnection::remove(SharedFolder folder, QString entryId, Abort abort)
{
    const QString path = entryPath(*folder, entryId);
    ApiClient::WriteOptions options;
    options.abort = abort;
    co_await api_->delete_(path, Json::object(), std::move(options));
    co_await refreshCases(std::move(folder), std::move(abort));
}

// Always names a level, unlike add: taking both rights away has to reach the server as
// "read_only".
Task<> SharedCaseFolderConnection::changePrintAccess(
    SharedFolder folder, QString entryId, bool documents, bool print, Abort abort)
{
    const QString path = entryPath(*folder, entryId, "access");
    ApiClient::WriteOptions options;
    options.abort = abort;
    Json body = oneText("access", accessLevel(documents, print));
    co_await api_->patch(path, std::move(body), std::move(options));
    co_await refreshCases(std::move(folder), std::move(abort));
}

QString SharedCaseFolderConnection::documentsPath(
    const SharedFolderReviewLink &folder, const QString &entryId)
{
    return entryPath(folder, entryId, "documents");
}

// Hands the records on as JSON and leaves the model alone.
Task<std::vector<Json>> SharedCaseFolderConnection::sharedDocuments(
    SharedFolder folder, QString entryId, Abort abort)
{
    const QString path = documentsPath(*folder, entryId);
    ApiClient::GetOptions options;
    options.abort = std::move(abort);
    const Json answer = co_await api_->get(path, std::move(options));
    co_return api::records(answer);
}

Task<Json> SharedCaseFolderConnection::printSummary(SharedFolder folder, QString entryId, Abort abort)
{
    const QString path = entryPath(*folder, entryId, "print-summary");
    ApiClient::WriteOptions options;
    options.abort = std::move(abort);
    Json answer = co_await api_->post(path, Json::object(), std::move(options));
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    co_return answer;
}

// Nothing is read back, since the folder's entries are not changed here.
Task<> SharedCaseFolderConnection::addToDailyBag(SharedFolder folder, QString entryId, Abort abort)
{
    const QString path = entryPath(*folder, entryId, "daily-bag");
    co_await post(path, Json::object(), std::move(abort));
}

Task<std::vector<Json>> SharedCaseFolderConnection::dailyBagLawyers(Abort abort)
{
    ApiClient::GetOptions options;
    options.abort = std::move(abort);
    const QString path = api::path({ root, "daily-bag/lawyers" });
    const Json answer = co_await api_->get(path, std::move(options));
    co_return api::records(answer);
}

Task<> SharedCaseFolderConnection::assignToDailyBag(
    SharedFolder folder, QString entryId, QStringList userIds, Abort abort)
{
    const QString path = entryPath(*folder, entryId, "daily-bag/assign");
    // The ids go out in the given order, repeats included; an empty list becomes an empty array.
    Json ids = Json::array();
    for (const QString &id : userIds) {
        ids.push_back(json::toStd(id));
    }
    Json body = Json::object();
    body.emplace("user_ids", std::move(ids));
    co_await post(path, std::move(body), std::move(abort));
}

// The server judges the password; the model's own close() is not used here. The refresh then
// brings whatever state the server gives the folder.
Task<> SharedCaseFolderConnection::close(SharedFolder folder, QString password, Abort abort)
{
    const QString path = folderPath(*folder, "close");
    Json body = oneText("password", password);
    co_await post(path, std::move(body), abort);
    co_await refresh(std::move(abort));
}

Task<std::vector<Json>> SharedCaseFolderConnection::dailyBag(ApiClient &api, Abort abort)
{
    co_return co_await sharedFolderDailyBag(api, std::move(abort));
}

} // namespace rarade
