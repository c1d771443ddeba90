/*
 * Keeps each recovery queue in a file named after its digest and converts between the items and
 * their sealed form. sealRecoveryQueue writes the items as a JSON array, encrypts it and wraps the
 * parts in an outer JSON object; openRecoveryQueue goes the same way back and throws on anything
 * malformed. The store itself sees only bytes and their digest. Its write compares and then
 * replaces in separate steps, so the caller has to hold the queue's lock from the read to the end
 * of the write.
 */
#include "app/offline/recovery_queue_file.h"

#include "app/native/user_folders.h"
#include "app/offline/base64_member.h"
#include "app/offline/sealed_box.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <nlohmann/json.hpp>

#include <cerrno>

namespace rarade::offline {

Q_LOGGING_CATEGORY(lcRecoveryStore, "rarade.offline.recovery", QtWarningMsg)

QString RecoveryStore::defaultFolder()
{
    return native::applicationDataFolder() + QStringLiteral("/rarade_recovery");
}

RecoveryStore::RecoveryStore(std::shared_ptr<native::LocalFiles> files, QString folder)
    : files_(std::move(files))
    , folder_(std::move(folder))
{
}

QString RecoveryStore::file(const QString &name) const
{
    // The name becomes part of a path, so it is checked before the folder is made or any path is
    // built.
    if (!isDigestName(name)) {
        throw InvalidArgumentError("queueName");
    }
    files_->makeFolder(folder_);
    return folder_ + QLatin1Char('/') + name + QStringLiteral(".queue");
}

// The lock is on a file of its own beside the queue file, because each write puts a new file in
// the queue file's place. Without a slot the whole lock is requested, with one just that slot.
std::unique_ptr<native::LockFile> RecoveryStore::takeLock(
    const QString &name, std::optional<qint64> slot) const
{
    auto lock = files_->openLock(file(name) + QStringLiteral(".lock"));
    // A refused lock closes its file when `lock` goes out of scope here.
    if (slot) {
        lock->tryLockSlotExclusive(*slot);
    } else {
        lock->tryLockExclusive();
    }
    return lock;
}

RecoveryStore::LockRelease::~LockRelease()
{
    if (!remove) {
        return;
    }
    // A destructor must not let an exception out, as that would end the program, so a failed
    // removal is only logged.
    try {
        lock->removeWhileHeld();
    } catch (const Error &error) {
        qCWarning(lcRecoveryStore) << "A lock file stays:" << error.what();
    }
}

std::optional<QByteArray> RecoveryStore::readNow(const QString &name) const
{
    const QString path = file(name);
    const QFileInfo info(path);
    // The size is checked first so that an oversized file is not loaded into memory; a file of
    // exactly the limit is accepted.
    if (info.exists() && info.size() > recoveryFileLimit) {
        throw StateError("queueLimit");
    }
    auto bytes = files_->read(path);
    // The file may have grown between the size check and the read.
    if (bytes && bytes->size() > recoveryFileLimit) {
        throw StateError("queueLimit");
    }
    return bytes;
}

Task<std::optional<QByteArray>> RecoveryStore::readRecoveryFile(QString name) const
{
    co_return readNow(name);
}

Task<> RecoveryStore::writeRecoveryFile(
    QString name, QByteArray bytes, std::optional<QString> expectedDigest) const
{
    const QString path = file(name);
    const auto present = readNow(name);
    std::optional<QString> digest;
    if (present) {
        digest = sha256Hex(*present);
    }
    // An empty expectedDigest means that no file may exist. A file that has appeared, vanished or
    // changed since the caller's read fails here, before anything is written.
    if (digest != expectedDigest) {
        throw StateError("queueChanged");
    }
    // The new content is written in full under another name first, so a failure while writing
    // leaves the present queue file as it was.
    const QString pending = path + QStringLiteral(".pending");
    files_->writeDurably(pending, bytes);
    files_->replace(pending, path);
    co_return;
}

namespace {

[[noreturn]] void invalidQueue()
{
    throw FormatError("Invalid queue format");
}

QString requiredText(const Json &object, std::string_view key)
{
    const auto text = json::text(object, key);
    if (!text) {
        invalidQueue();
    }
    return *text;
}

// Turns the parser's exception into a FormatError, the type that RecoveryQueue::_initialize
// catches to report an unreadable queue.
Json parseOwn(const QByteArray &bytes)
{
    try {
        return Json::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const nlohmann::json::exception &) {
        invalidQueue();
    }
}

} // namespace

QByteArray sealRecoveryQueue(
    const QByteArray &key, const QString &name, const std::vector<RecoveryQueueItem> &items)
{
    Json list = Json::array();
    for (const auto &item : items) {
        Json object = Json::object();
        object.emplace("operation", json::toStd(item.operation));
        object.emplace("file_name", json::toStd(item.fileName));
        object.emplace("bytes", base64Text(item.bytes));
        // The reader refuses an item whose fields are not an object, so any other value is stored
        // as an empty one.
        object.emplace("fields", item.fields.is_object() ? Json(item.fields) : Json::object());
        object.emplace("fingerprint", json::toStd(item.fingerprint));
        object.emplace("kind", json::toStd(item.kind));
        object.emplace("state", json::toStd(item.state));
        object.emplace("failure", item.failure ? Json(json::toStd(*item.failure)) : Json(nullptr));
        list.push_back(std::move(object));
    }
    // The queue's name is the associated data, so a file moved to another queue's name does not
    // open there, even under the same key.
    const SealedBox box = seal(key, json::compact(list), name.toUtf8());
    Json file = Json::object();
    file.emplace("version", 1);
    file.emplace("nonce", base64Text(box.nonce));
    file.emplace("data", base64Text(box.ciphertext));
    file.emplace("mac", base64Text(box.tag));
    return json::compact(file);
}

std::vector<RecoveryQueueItem> openRecoveryQueue(
    const QByteArray &key, const QString &name, const QByteArray &file)
{
    const Json outer = parseOwn(file);
    if (!outer.is_object()) {
        invalidQueue();
    }
    SealedBox box { base64Member(outer, "nonce"), base64Member(outer, "data"), base64Member(outer, "mac") };
    const Json list = parseOwn(open(key, box, name.toUtf8()));
    if (!list.is_array()) {
        invalidQueue();
    }
    std::vector<RecoveryQueueItem> items;
    // One malformed item fails the whole queue. Skipping it would hand back a shorter list, and
    // the next save would then drop that item from the file for good.
    for (const Json &object : list) {
        if (!object.is_object()) {
            invalidQueue();
        }
        RecoveryQueueItem item;
        item.operation = requiredText(object, "operation");
        item.fileName = requiredText(object, "file_name");
        item.bytes = base64Member(object, "bytes");
        const Json *fields = json::find(object, "fields");
        if (!fields || !fields->is_object()) {
            invalidQueue();
        }
        item.fields = *fields;
        item.fingerprint = requiredText(object, "fingerprint");
        const Json *kind = json::find(object, "kind");
        // A missing or null kind leaves the default of RecoveryQueueItem. A value that is not text
        // is kept as its JSON form, so 5 becomes "5".
        if (kind && !kind->is_null()) {
            item.kind
                = kind->is_string() ? json::fromStd(kind->get<std::string>()) : json::fromStd(kind->dump());
        }
        item.state = requiredText(object, "state");
        const Json *failure = json::find(object, "failure");
        // Text is kept, and null or a missing member means no failure; any other type makes the
        // queue invalid.
        if (failure && failure->is_string()) {
            item.failure = json::fromStd(failure->get<std::string>());
        } else if (failure && !failure->is_null()) {
            invalidQueue();
        }
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace rarade::offline
