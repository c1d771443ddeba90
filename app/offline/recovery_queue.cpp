/*
 * Keeps files waiting for upload and sends them through the session's API client until the server
 * confirms them. The public operations enter through _serial, which lines them up behind tail_ and
 * holds the recovery file's lock. Each then calls _initialize, so that it works on what the file
 * holds now, and stores its result through _save. When the session changes, queues that no longer
 * match it drop their items and key from memory, while their files stay.
 */
#include "app/offline/recovery_queue.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/offline/base64_member.h"
#include "app/offline/core_write_journal.h"
#include "app/offline/sealed_box.h"

#include <nlohmann/json.hpp>

#include <QObject>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace rarade::offline {

namespace {

const QString documentKind = QStringLiteral("document");
const QString supportKind = QStringLiteral("support");

ApiFailure queueFailure(const char *code)
{
    return ApiFailure(QString::fromLatin1(code));
}

// The text form of a field: a string's text, any other value as JSON writes it, "" when absent.
QString fieldText(const Json &fields, std::string_view key)
{
    const Json *value = json::find(fields, key);
    if (!value || value->is_null()) {
        return {};
    }
    if (value->is_string()) {
        return json::fromStd(value->get<std::string>());
    }
    return QString::fromUtf8(json::compact(*value));
}

bool validTicket(const QString &ticket)
{
    // The ticket becomes part of the request path in upload, so its form is checked first: 36
    // lowercase hex digits or hyphens, wherever the hyphens stand.
    static const QRegularExpression pattern(QStringLiteral("^[a-f0-9-]{36}$"));
    return pattern.match(ticket).hasMatch();
}

// The server confirmed the file: an object with a non-empty "id" and, for a document, a manual
// source or a duplicate of one.
bool confirms(const Json &answer, const QString &kind)
{
    if (!answer.is_object()) {
        return false;
    }
    const auto id = json::text(answer, "id");
    if (!id || id->isEmpty()) {
        return false;
    }
    if (kind != documentKind) {
        return true;
    }
    // A missing source gives an empty optional, which does not equal "manual", so an answer with
    // just an id does not confirm a document.
    return json::text(answer, "source") == QStringLiteral("manual")
        || json::boolean(answer, "duplicate") == true;
}

// The finished first link of tail_, so that _serial can wait for a predecessor without a special
// case for the first operation.
Task<> nothing()
{
    co_return;
}

// Turns a Completion into a task, the form that Shared takes.
Task<> awaitDone(Completion<> done)
{
    co_await done;
}

} // namespace

// The queues of one session, by namespace. A child of the session, so it dies with it.
struct RecoveryQueue::Table : QObject {
    explicit Table(AppSession &session)
        : QObject(&session)
    {
        // With this as context object the connection ends when the table is destroyed.
        connect(&session, &AppSession::changed, this, [this] { sessionChanged(); });
    }

    static Table &of(AppSession &session)
    {
        for (QObject *child : session.children()) {
            if (auto *table = dynamic_cast<Table *>(child)) {
                return *table;
            }
        }
        // The session is the parent and deletes the table, so no one else may own it.
        return *new Table(session);
    }

    // The queues stay in the map after they are unloaded, so a user who signs in again within the
    // session gets the same object, which then loads from the file.
    void sessionChanged()
    {
        for (auto &[name, queue] : queues) {
            if (!queue->authorized()) {
                // A queue left by its session forgets its items and key, in its turn.
                launch(this, queue->_serial<void>([queue] { return queue->unloadIfLeft(); }, false),
                    [](const Error &) {});
            }
        }
    }

    std::map<QString, std::shared_ptr<RecoveryQueue>> queues;
};

std::shared_ptr<RecoveryQueue> RecoveryQueue::of(AppSession &session, RecoveryStore store)
{
    const QString name = namespaceOf(session.api().server(), session.api().office(), session.userId());
    Table &table = Table::of(session);
    auto found = table.queues.find(name);
    if (found != table.queues.end()) {
        return found->second;
    }
    // The constructor is private, so make_shared cannot call it.
    std::shared_ptr<RecoveryQueue> queue(new RecoveryQueue(session, std::move(store)));
    table.queues.emplace(name, queue);
    return queue;
}

QString RecoveryQueue::namespaceOf(const QString &server, const QString &office, const QString &user)
{
    return CoreWriteJournal::id(server, office, user);
}

QString RecoveryQueue::vaultKey(const QString &name)
{
    return QStringLiteral("recovery_key_") + name;
}

// The identity is copied once and stays fixed; authorized compares the session with these copies
// later. name_ is built from the three members declared before it, so their order in the class
// matters.
RecoveryQueue::RecoveryQueue(AppSession &session, RecoveryStore store)
    : session_(&session)
    , storage_(std::move(store))
    , server_(session.api().server())
    , office_(session.api().office())
    , user_(session.userId())
    , name_(namespaceOf(server_, office_, user_))
    , tail_(std::make_shared<Shared<>>(nothing()))
{
}

std::vector<RecoveryItem> RecoveryQueue::items() const
{
    return copies(items_);
}

// Copies the items themselves, not the pointers, so a caller never sees or causes later changes to
// the queue's own items.
std::vector<RecoveryItem> RecoveryQueue::copies(const std::vector<std::shared_ptr<RecoveryItem>> &items)
{
    std::vector<RecoveryItem> out;
    out.reserve(items.size());
    for (const auto &item : items) {
        out.push_back(*item);
    }
    return out;
}

// Counts the decoded content, not the longer base64 text that the file holds.
qint64 RecoveryQueue::queuedBytes() const
{
    qint64 total = 0;
    for (const auto &item : items_) {
        total += item->bytes.size();
    }
    return total;
}

// session_ is a QPointer and turns null when the session is destroyed, so a queue that outlives it
// through a shared pointer reports false here.
bool RecoveryQueue::authorized() const
{
    if (!session_ || !session_->principal()) {
        return false;
    }
    const ApiClient &api = session_->api();
    return session_->userId() == user_ && api.server() == server_ && api.office() == office_
        && api.token().has_value();
}

template<class T> Task<T> RecoveryQueue::_serial(std::function<Task<T>()> operation, bool lockStorage)
{
    // Keeps the queue alive while the operation waits, even if the session and its table go
    // meanwhile.
    auto self = shared_from_this();
    // There is no suspension between reading tail_ and replacing it, so two calls cannot get the
    // same predecessor. With A, B and C in a row, B waits for A's completion and C for B's.
    const std::shared_ptr<Shared<>> previous = tail_;
    Completion<> finished;
    // The chain never fails: each operation's failure goes to its own caller only.
    tail_ = std::make_shared<Shared<>>(awaitDone(finished));
    co_await previous->get();
    // The failure is held back until finished is completed. If it left the function at once, the
    // next operation would wait forever.
    std::exception_ptr failure;
    std::optional<detail::Stored<T>> result;
    try {
        if constexpr (std::is_void_v<T>) {
            if (lockStorage) {
                co_await storage_.withRecoveryFileLock<void>(name_, std::move(operation));
            } else {
                co_await operation();
            }
            result.emplace();
        } else {
            if (lockStorage) {
                auto value = co_await storage_.withRecoveryFileLock<T>(name_, std::move(operation));
                result.emplace(std::move(value));
            } else {
                auto value = co_await operation();
                result.emplace(std::move(value));
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    finished.complete();
    if (failure) {
        std::rethrow_exception(failure);
    }
    if constexpr (!std::is_void_v<T>) {
        co_return std::move(*result);
    }
}

// fileDigest_ may stay as it was: with loaded_ false, _initialize loads again even when the digest
// matches.
void RecoveryQueue::unload()
{
    items_.clear();
    loaded_ = false;
    key_.reset();
}

Task<> RecoveryQueue::unloadIfLeft()
{
    // Checked again because the same user may have signed in once more while this waited its turn.
    if (!authorized()) {
        unload();
    }
    co_return;
}

// Brings memory in line with the file. It returns early when nothing changed; otherwise it drops
// the old state, gets or makes the key and opens the file. loaded_ is set only at a successful
// end, so after a failure the next operation loads from the start.
Task<> RecoveryQueue::_initialize()
{
    if (!authorized() || user_.isEmpty() || server_.isEmpty()) {
        throw ApiFailure::unauthorized();
    }
    auto file = co_await storage_.readRecoveryFile(name_);
    std::optional<QString> digest;
    if (file) {
        digest = sha256Hex(*file);
    }
    // Another instance may have written the file since the last operation, and the digest shows
    // it. Two empty optionals are equal as well, so a loaded queue that still has no file also
    // returns here.
    if (loaded_ && digest == fileDigest_) {
        co_return;
    }
    unload();
    // The session may have gone during the await above.
    if (!session_) {
        throw ApiFailure::unauthorized();
    }
    TokenVault &vault = session_->api().vault();
    auto stored = co_await vault.read(vaultKey(name_));
    if (!stored && file) {
        // The file stays as it is: without its key nobody can read it, and nobody may replace it.
        throw queueFailure("queueLocked");
    }
    if (stored) {
        auto decoded = fromBase64Text(*stored);
        if (!decoded) {
            throw FormatError("Invalid recovery key encoding");
        }
        if (decoded->size() != sealKeySize) {
            throw queueFailure("queueLocked");
        }
        key_ = std::move(*decoded);
    } else {
        const QByteArray fresh = secureRandom(sealKeySize);
        // The vault gets the key before key_ does. If this write fails, no file can be sealed
        // under a key that was never kept.
        co_await vault.write(vaultKey(name_), QString::fromLatin1(fresh.toBase64()));
        key_ = fresh;
    }
    // An empty fileDigest_ makes the first write expect that there is no file yet.
    if (!file) {
        loaded_ = true;
        fileDigest_.reset();
        co_return;
    }
    std::vector<RecoveryItem> opened;
    bool readable = true;
    try {
        opened = openRecoveryQueue(*key_, name_, *file);
    } catch (const FormatError &) {
        // Content that does not open is reported as queueLocked like a wrong key size, and the
        // file is left untouched. Failures of other types pass on unchanged.
        readable = false;
    }
    qint64 total = 0;
    for (const auto &item : opened) {
        total += item.bytes.size();
    }
    if (!readable || opened.size() > size_t(recoveryItemLimit) || total > recoveryByteLimit) {
        items_.clear();
        throw queueFailure("queueLocked");
    }
    for (auto &item : opened) {
        items_.push_back(std::make_shared<RecoveryItem>(std::move(item)));
    }
    loaded_ = true;
    fileDigest_ = digest;
}

// Hands fileDigest_ to the store as the content it expects to replace; if the file differs, the
// write fails and neither items_ nor the digest changes. After a write the new digest is kept, so
// the next _initialize recognises the queue's own file and does not reload it.
Task<> RecoveryQueue::_save(std::vector<std::shared_ptr<RecoveryItem>> next)
{
    if (!key_) {
        throw queueFailure("queueLocked");
    }
    const QByteArray file = sealRecoveryQueue(*key_, name_, copies(next));
    co_await storage_.writeRecoveryFile(name_, file, fileDigest_);
    items_ = std::move(next);
    fileDigest_ = sha256Hex(file);
}

Task<> RecoveryQueue::initialize()
{
    return _serial<void>([self = shared_from_this()] { return self->_initialize(); });
}

Task<RecoveryItem> RecoveryQueue::add(QString fileName, QByteArray bytes, Json fields, AddOptions options)
{
    return _serial<RecoveryItem>([self = shared_from_this(), fileName, bytes, fields, options] {
        return self->addNow(fileName, bytes, fields, options);
    });
}

Task<> RecoveryQueue::resume()
{
    return _serial<void>([self = shared_from_this()] { return self->resumeNow(); });
}

Task<> RecoveryQueue::discard(QString operation)
{
    return _serial<void>([self = shared_from_this(), operation] { return self->discardNow(operation); });
}

Task<RecoveryItem> RecoveryQueue::addNow(QString fileName, QByteArray bytes, Json fields, AddOptions options)
{
    co_await _initialize();
    if (!authorized()) {
        throw ApiFailure::unauthorized();
    }
    if (options.kind != documentKind && options.kind != supportKind) {
        throw ApiFailure::invalidResponse();
    }
    if (!fields.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    if (options.kind == supportKind && !validTicket(fieldText(fields, "ticket_id"))) {
        throw ApiFailure::invalidResponse();
    }
    const qint64 limit = options.kind == supportKind ? recoverySupportLimit : recoveryDocumentLimit;
    // Empty content is refused under the same code as content over the limit.
    if (bytes.isEmpty() || bytes.size() > limit) {
        throw queueFailure("fileTooLarge");
    }
    const QString fingerprint = sha256Hex(bytes);
    const QByteArray fieldsText = json::compact(fields);
    // This comes before the limit check, so adding a file again succeeds even when the queue is
    // full. The file name is not compared: the same bytes, kind and fields under a new name give
    // the earlier item with its first name and operation key.
    for (const auto &item : items_) {
        if (item->kind == options.kind && item->fingerprint == fingerprint
            && json::compact(item->fields) == fieldsText) {
            co_return RecoveryItem(*item);
        }
    }
    // A total equal to the limit still fits: a document of 16'777'216 bytes and an attachment of
    // 8'388'608 make exactly 25'165'824, and one byte more is refused.
    if (items_.size() >= size_t(recoveryItemLimit) || queuedBytes() + bytes.size() > recoveryByteLimit) {
        throw queueFailure("queueLimit");
    }
    auto item = std::make_shared<RecoveryItem>();
    // The key is stored with the item, so each later attempt to upload it carries the same one.
    item->operation = options.operation ? *options.operation : api::requestKey();
    item->fileName = fileName;
    item->bytes = bytes;
    item->fields = fields;
    item->fingerprint = fingerprint;
    item->kind = options.kind;
    item->state = QStringLiteral("queued");
    // A copy of the list, so that items_ lacks the new item until the file holds it.
    auto next = items_;
    next.push_back(item);
    bool saved = true;
    try {
        co_await _save(std::move(next));
    } catch (...) {
        saved = false;
    }
    if (!saved) {
        throw queueFailure("queueLocked");
    }
    co_return RecoveryItem(*item);
}

Task<> RecoveryQueue::resumeNow()
{
    co_await _initialize();
    if (!authorized()) {
        throw ApiFailure::unauthorized();
    }
    // _save replaces items_ during the loop, so the walk goes over its own copy of the pointers.
    const auto walk = items_;
    for (const auto &item : walk) {
        // The user may have signed out or changed during the previous upload; the remaining items
        // then stay queued.
        if (!authorized()) {
            co_return;
        }
        // Set in memory, not saved at this point. If the application stops during the upload, the
        // file still holds the item, and the next resume sends it again under the same key.
        item->state = QStringLiteral("uploading");
        // Copied out of the handler because co_await is not allowed inside a catch block.
        std::optional<ApiFailure> refusal;
        try {
            co_await upload(item);
        } catch (const ApiFailure &failure) {
            refusal = failure;
        }
        if (!refusal) {
            // The item leaves memory only once the file no longer holds it: a failed save leaves it
            // queued in both, to be confirmed again by its key on a later resume.
            auto next = items_;
            next.erase(std::remove(next.begin(), next.end(), item), next.end());
            co_await _save(std::move(next));
            continue;
        }
        // A failure without an HTTP status counts as 0 and so ends as retryRequired.
        const int status = refusal->status().value_or(0);
        if (status == 401) {
            item->state = QStringLiteral("sessionRequired");
        } else if (status == 403 || status == 404 || status == 409 || status == 422) {
            item->state = QStringLiteral("reviewRequired");
        } else {
            item->state = QStringLiteral("retryRequired");
        }
        item->failure = refusal->code();
        // The items are shared pointers, so items_ already has the new state and failure; this
        // puts them in the file.
        co_await _save(items_);
        // These refusals end the walk, and the items behind keep their states. So 409 marks the
        // item reviewRequired and goes on, 403 marks it the same but stops, 503 gives
        // retryRequired and goes on, and 429 gives retryRequired and stops.
        if (refusal->code() == u"offline" || status == 401 || status == 403 || status == 429) {
            co_return;
        }
    }
}

Task<> RecoveryQueue::upload(std::shared_ptr<RecoveryItem> item)
{
    const bool support = item->kind == supportKind;
    const QString ticket = fieldText(item->fields, "ticket_id");
    // Items also come from the recovery file, where addNow's checks did not run in this session,
    // so kind and ticket are checked again before they choose the path.
    if ((!support && item->kind != documentKind) || (support && !validTicket(ticket))) {
        throw ApiFailure::invalidResponse();
    }
    if (!session_) {
        throw ApiFailure::unauthorized();
    }
    Json body = Json::object();
    for (const auto &[key, value] : item->fields.items()) {
        // The ticket travels in the path, not in the body.
        if (key != "ticket_id") {
            body[key] = value;
        }
    }
    // Set after the fields are copied, so a field of the same name cannot replace these values.
    body["file_name"] = json::toStd(item->fileName);
    body["content_base64"] = base64Text(item->bytes);
    body["operation_id"] = json::toStd(item->operation);
    body["expected_sha256"] = json::toStd(item->fingerprint);
    const QString path = support
        ? QStringLiteral("/support/tickets/") + ticket + QStringLiteral("/attachments/raw")
        : QStringLiteral("/documents/manual/raw");
    // The same key goes in the options and in the body's operation_id, and it does not change
    // between attempts.
    ApiClient::WriteOptions options { .key = item->operation };
    auto answer = co_await session_->api().post(path, std::move(body), std::move(options));
    // An answer without the expected confirmation counts as a failure, so resumeNow keeps the item
    // instead of dropping it.
    if (!confirms(answer, item->kind)) {
        throw ApiFailure::invalidResponse();
    }
}

Task<> RecoveryQueue::discardNow(QString operation)
{
    co_await _initialize();
    if (!authorized()) {
        throw ApiFailure::unauthorized();
    }
    // Every item with the key is left out. An unknown key removes nothing, and the same list is
    // written again.
    std::vector<std::shared_ptr<RecoveryItem>> kept;
    for (auto &item : items_) {
        if (item->operation != operation) {
            kept.push_back(item);
        }
    }
    // A failed save passes on and leaves the items as the file still holds them, in its order.
    co_await _save(std::move(kept));
}

} // namespace rarade::offline
