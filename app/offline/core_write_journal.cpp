#include "app/offline/core_write_journal.h"

#include "app/offline/sealed_box.h"

#include <QLoggingCategory>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade::offline {

Q_LOGGING_CATEGORY(lcJournal, "rarade.offline.journal", QtWarningMsg)

namespace {

constexpr qint64 largestMaximum = 33'554'432;
constexpr char entryKind[] = "core-write-v1";
// A full receipt folder loses its oldest hundredth at once, so that it is sorted seldom.
constexpr size_t receiptsDroppedPart = 100;

std::string text(const QString &value)
{
    return json::toStd(value);
}

Json parseBody(const QByteArray &bytes)
{
    Json body;
    try {
        body = Json::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const nlohmann::json::exception &) {
        throw FormatError("Invalid protected write");
    }
    if (!body.is_object()) {
        throw FormatError("Invalid protected write");
    }
    return body;
}

} // namespace

struct CoreWriteJournal::Attempt {
    Sender send;
    RejectionTest rejected;
    QString method;
    QString operation;
    QString path;
    QString scope;
    QString id;
    QByteArray canonical;
    // The sender is handed the body parsed from canonical; else a null body.
    bool bodyToSender = true;
    QString digest;
    qint64 journalled = 0;
    std::shared_ptr<Json> metadata;
    // Some version of the entry is on disk.
    bool stored = false;
    // The route callback could not store the route: nothing was sent.
    bool routeUnsaved = false;

    static std::shared_ptr<Attempt> of(Sender send, RejectionTest rejected, QString method, QString operation,
        QString path, QString scope, QByteArray canonical, bool bodyToSender)
    {
        auto write = std::make_shared<Attempt>();
        write->send = std::move(send);
        write->rejected = std::move(rejected);
        write->method = std::move(method);
        write->operation = std::move(operation);
        write->path = std::move(path);
        write->scope = std::move(scope);
        write->canonical = std::move(canonical);
        write->bodyToSender = bodyToSender;
        return write;
    }
};

CoreWriteJournal::LockRunner CoreWriteJournal::lockRunner(RecoveryStore files)
{
    return [files](QString scope, QString name, std::function<Task<Json>()> action) {
        // A lock file per write would have to be made and removed by every attempt.
        return files.withRecoveryFileLock<Json>(
            scopeLockName(scope), std::move(action), { .slot = lockSlot(name) });
    };
}

std::shared_ptr<CoreWriteJournal> CoreWriteJournal::overStore(std::shared_ptr<PendingUploadStore> store)
{
    return std::make_shared<CoreWriteJournal>(std::move(store), lockRunner(RecoveryStore()));
}

CoreWriteJournal::CoreWriteJournal(
    std::shared_ptr<PendingUploadStore> store, LockRunner lock, const Clock &clock)
    : store_(std::move(store))
    , lock_(std::move(lock))
    , clock_(clock)
{
}

QString CoreWriteJournal::receiptScope(const QString &scope)
{
    return sha256Hex((QStringLiteral("core-write-receipts/") + scope).toUtf8());
}

QString CoreWriteJournal::lockName(const QString &scope, const QString &id)
{
    return sha256Hex((scope + QLatin1Char('/') + id).toUtf8());
}

QString CoreWriteJournal::scopeLockName(const QString &scope)
{
    return sha256Hex((QStringLiteral("core-write-locks/") + scope).toUtf8());
}

qint64 CoreWriteJournal::lockSlot(const QString &lockName)
{
    // Sixty bits of the digest: two writes of one scope share a slot only by a collision of those.
    return lockName.left(15).toLongLong(nullptr, 16);
}

qint64 CoreWriteJournal::nextStamp()
{
    // Wall-clock microseconds keep the order across runs; the increment keeps it within one.
    lastStamp_ = std::max(clock_.nowUtc().toMSecsSinceEpoch() * 1000, lastStamp_ + 1);
    return lastStamp_;
}

Task<Json> CoreWriteJournal::execute(Sender send, Json body, QString method, QString operation, QString path,
    RejectionTest rejected, QString scope, ExecuteOptions options)
{
    auto write = Attempt::of(std::move(send), std::move(rejected), std::move(method), std::move(operation),
        std::move(path), std::move(scope), bytes(body), true);
    // Only its bytes are kept while the write lasts.
    body = Json();
    co_return co_await start(std::move(write), options);
}

Task<Json> CoreWriteJournal::executeCanonical(Sender send, QByteArray canonical, QString method,
    QString operation, QString path, RejectionTest rejected, QString scope, ExecuteOptions options)
{
    auto write = Attempt::of(std::move(send), std::move(rejected), std::move(method), std::move(operation),
        std::move(path), std::move(scope), std::move(canonical), false);
    co_return co_await start(std::move(write), options);
}

Task<Json> CoreWriteJournal::start(std::shared_ptr<Attempt> write, ExecuteOptions options)
{
    write->id = id(write->method, write->path, write->operation);
    if (options.maximumBytes < 1 || options.maximumBytes > largestMaximum
        || write->canonical.size() > options.maximumBytes) {
        throw FormatError("Write exceeds limit");
    }
    write->digest = sha256Hex(write->canonical);
    const QString name = lockName(write->scope, write->id);
    std::function<Task<Json>()> action = [this, write] { return attempt(write); };
    co_return co_await lock_(write->scope, name, std::move(action));
}

Task<Json> CoreWriteJournal::attempt(std::shared_ptr<Attempt> write)
{
    const QString receipts = receiptScope(write->scope);
    const auto receipt = co_await store_->get(receipts, write->id);
    if (receipt) {
        if (json::text(receipt->metadata, "body_sha256") != write->digest) {
            throw CoreWriteBodyChanged();
        }
        try {
            co_await store_->remove(write->scope, write->id);
        } catch (const Error &error) {
            qCWarning(lcJournal) << "A journal entry of an answered write stays:" << error.what();
        }
        Json answer = Json::parse(receipt->bytes.constBegin(), receipt->bytes.constEnd());
        co_return answer;
    }

    const auto existing = co_await store_->get(write->scope, write->id);
    Json route = "auto";
    Json origin = nullptr;
    bool routeOpen = true;
    bool unchanged = false;
    if (existing) {
        const bool sameBody = json::text(existing->metadata, "body_sha256") == write->digest;
        const bool wasRejected = json::boolean(existing->metadata, "rejected") == true;
        if (!sameBody && !wasRejected) {
            throw CoreWriteBodyChanged();
        }
        unchanged = sameBody && !wasRejected;
        if (const Json *fixed = json::find(existing->metadata, "route")) {
            route = *fixed;
            routeOpen = route == Json("auto");
        }
        if (const Json *fixed = json::find(existing->metadata, "origin")) {
            origin = *fixed;
        }
    }
    write->stored = existing.has_value();
    // The first journalling fixes the write's place in the replay order; retries keep it.
    write->journalled = existing && existing->journalled != 0 ? existing->journalled : nextStamp();
    auto metadata = std::make_shared<Json>(Json::object());
    metadata->emplace("kind", entryKind);
    metadata->emplace("operation", text(write->operation));
    metadata->emplace("method", text(write->method));
    metadata->emplace("path", text(write->path));
    metadata->emplace("body_sha256", text(write->digest));
    metadata->emplace("route", std::move(route));
    metadata->emplace("origin", std::move(origin));
    metadata->emplace("rejected", false);
    write->metadata = metadata;

    // Intent first: the entry is on disk, flushed, before anything of the write is sent. With its
    // route still open the sender fixes the route before it sends, and the entry is written then,
    // once, with its route; a route already fixed is written here, unless the entry on disk already
    // says all this entry says.
    if (!routeOpen && !unchanged) {
        co_await storeEntry(write, *metadata);
    }

    CoreWriteRecord record { metadata,
        write->bodyToSender ? Json::parse(write->canonical.constBegin(), write->canonical.constEnd())
                            : Json(),
        write->journalled };
    // Until its first write the entry is known only here: listed by pending all the same, so that a
    // second write of the same body finds its key and meets its lock.
    const Unwritten unwritten(this, write);
    RouteCallback callback = [this, write](QString chosen, std::optional<QString> node) {
        return saveRoute(write, std::move(chosen), std::move(node));
    };
    Json answer;
    std::exception_ptr failure;
    try {
        auto sent = co_await write->send(std::move(record), callback);
        answer = std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (write->routeUnsaved && !existing) {
            // Nothing was sent and the caller is told the write failed: an entry left behind would
            // be replayed later, delivering a write its user was told did not happen.
            try {
                co_await store_->remove(write->scope, write->id);
            } catch (const Error &error) {
                qCWarning(lcJournal) << "An unsent write stays journalled:" << error.what();
            }
        } else if (write->rejected && write->rejected(failure)) {
            metadata->at("rejected") = true;
            try {
                co_await storeEntry(write, *metadata);
            } catch (const Error &error) {
                qCWarning(lcJournal) << "A refused write could not be marked rejected:" << error.what();
            }
        } else if (routeOpen && json::text(*metadata, "route") == QStringLiteral("auto")
            && !(unchanged && write->stored)) {
            // The sender gave up before fixing a route, so the entry is not on disk as it is yet;
            // the caller is about to hear that the write is kept, so it must survive a crash now.
            std::exception_ptr unkept;
            try {
                co_await storeEntry(write, *metadata);
            } catch (const Error &) {
                unkept = std::current_exception();
            }
            if (unkept) {
                // Told that the write failed, its user must never see it arrive by a replay.
                if (!existing) {
                    try {
                        co_await store_->remove(write->scope, write->id);
                    } catch (const Error &error) {
                        qCWarning(lcJournal) << "An unsent write stays journalled:" << error.what();
                    }
                }
                std::rethrow_exception(unkept);
            }
        }
        std::rethrow_exception(failure);
    }

    // The server has taken the write. A receipt that cannot be stored does not make that a failure:
    // the entry stays journalled with its key and route, and its replay is answered by the server's
    // idempotency instead of by the receipt.
    Json receiptMetadata = Json::object();
    receiptMetadata.emplace("kind", pendingReceiptKind);
    receiptMetadata.emplace("body_sha256", text(write->digest));
    PendingRecord stored { json::compact(answer), receiptMetadata, nextStamp() };
    bool receiptStored = true;
    try {
        co_await putMakingRoom(receipts, write->id, std::move(stored), true);
    } catch (const Error &error) {
        receiptStored = false;
        qCWarning(lcJournal) << "The receipt of an answered write was not stored:" << error.what();
    }
    if (receiptStored) {
        try {
            co_await store_->remove(write->scope, write->id);
        } catch (const Error &error) {
            qCWarning(lcJournal) << "A journal entry of an answered write stays:" << error.what();
        }
    }
    co_return Json(answer);
}

Task<> CoreWriteJournal::putMakingRoom(QString scope, QString id, PendingRecord record, bool receipt)
{
    try {
        co_await store_->put(scope, id, record);
        co_return;
    } catch (const PendingQueueFull &) {
        // Room is made below; every other failure passes on as it is.
    }
    const bool dropped = co_await dropOldest(scope, receipt);
    if (!dropped) {
        throw PendingQueueFull(scope);
    }
    co_await store_->put(std::move(scope), std::move(id), std::move(record));
}

Task<bool> CoreWriteJournal::dropOldest(QString scope, bool receipts)
{
    struct Aged {
        qint64 journalled;
        QString id;
    };
    std::vector<Aged> candidates;
    const auto ids = co_await store_->ids(scope);
    for (const QString &entryId : ids) {
        const auto entry = co_await store_->get(scope, entryId);
        if (entry && (receipts || json::boolean(entry->metadata, "rejected") == true)) {
            candidates.push_back(Aged { entry->journalled, entryId });
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const Aged &a, const Aged &b) {
        return a.journalled != b.journalled ? a.journalled < b.journalled : a.id < b.id;
    });
    // One rejected entry makes room for one new write.
    const size_t drop = std::min(
        candidates.size(), receipts ? std::max<size_t>(1, candidates.size() / receiptsDroppedPart) : 1);
    for (size_t i = 0; i < drop; ++i) {
        co_await store_->remove(scope, candidates[i].id);
    }
    co_return drop > 0;
}

Task<> CoreWriteJournal::storeEntry(std::shared_ptr<Attempt> write, Json metadata)
{
    PendingRecord entry { write->canonical, std::move(metadata), write->journalled };
    if (write->stored) {
        co_await store_->put(write->scope, write->id, std::move(entry));
    } else {
        co_await putMakingRoom(write->scope, write->id, std::move(entry), false);
    }
    write->stored = true;
    if (const auto scope = unwritten_.find(write->scope); scope != unwritten_.end()) {
        scope->second.erase(write->id);
    }
}

Task<> CoreWriteJournal::saveRoute(
    std::shared_ptr<Attempt> write, QString route, std::optional<QString> origin)
{
    Json &metadata = *write->metadata;
    if (route != QStringLiteral("local") && route != QStringLiteral("cloud")) {
        throw StateError("Write route cannot change");
    }
    const auto fixed = json::text(metadata, "route");
    if (fixed != QStringLiteral("auto")) {
        if (fixed != route || json::text(metadata, "origin") != origin) {
            throw StateError("Write route cannot change");
        }
        co_return;
    }
    Json chosen = metadata;
    chosen.at("route") = text(route);
    chosen.at("origin") = origin ? Json(text(*origin)) : Json(nullptr);
    try {
        co_await storeEntry(write, chosen);
    } catch (...) {
        write->routeUnsaved = true;
        throw;
    }
    // The record sees the route only once the journal holds it.
    metadata = std::move(chosen);
}

CoreWriteJournal::Unwritten::Unwritten(CoreWriteJournal *journal, std::shared_ptr<Attempt> write)
    : journal_(journal)
    , write_(std::move(write))
{
    if (!write_->stored) {
        journal_->unwritten_[write_->scope][write_->id] = write_;
    }
}

CoreWriteJournal::Unwritten::~Unwritten()
{
    const auto scope = journal_->unwritten_.find(write_->scope);
    if (scope != journal_->unwritten_.end()) {
        scope->second.erase(write_->id);
        if (scope->second.empty()) {
            journal_->unwritten_.erase(scope);
        }
    }
}

Task<std::vector<CoreWriteRecord>> CoreWriteJournal::pending(QString scope)
{
    std::vector<CoreWriteRecord> records;
    auto ids = co_await store_->ids(scope);
    if (const auto own = unwritten_.find(scope); own != unwritten_.end()) {
        for (const auto &[entryId, write] : own->second) {
            ids.push_back(entryId);
        }
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    }
    for (const QString &entryId : ids) {
        if (const auto own = unwritten_.find(scope); own != unwritten_.end()) {
            if (const auto found = own->second.find(entryId); found != own->second.end()) {
                const Attempt &write = *found->second;
                records.push_back(CoreWriteRecord {
                    std::make_shared<Json>(*write.metadata), parseBody(write.canonical), write.journalled });
                continue;
            }
        }
        const auto entry = co_await store_->get(scope, entryId);
        if (!entry) {
            continue;
        }
        if (json::text(entry->metadata, "kind") != QString::fromLatin1(entryKind)) {
            throw FormatError("Invalid protected write");
        }
        records.push_back(CoreWriteRecord {
            std::make_shared<Json>(entry->metadata), parseBody(entry->bytes), entry->journalled });
    }
    co_return records;
}

} // namespace rarade::offline
