/*
 * Keeps pending records as encrypted files, one per id in a folder per scope. A write gets the
 * scope's key, lays the record out as sealed text of a size known in advance, checks that size
 * against the scope's limits, writes it to a temporary file and then moves it over the record's
 * own name. A read goes the other way: parse the file, open the sealed text with the same key and
 * the same scope and id, then parse the plain text inside. Two maps are shared between calls: the
 * keys already fetched, and a count of each folder's records and bytes, which is dropped after a
 * failed write or removal so that the folder is listed again.
 */
#include "app/offline/encrypted_pending_upload_store.h"

#include "app/core/errors.h"
#include "app/native/user_folders.h"
#include "app/offline/base64_member.h"
#include "app/offline/sealed_box.h"

#include <QDir>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>

namespace rarade::offline {

namespace {

constexpr Milliseconds keyLockRetry { 20 };
constexpr int keyLockAttempts = 500; // about ten seconds of waiting for another process

// lstat looks at the link itself, not at what it points to. A path that cannot be examined, such
// as one that does not exist yet, counts as no link, which lets a new folder or record pass.
bool isSymbolicLink(const QString &path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

[[noreturn]] void invalidFormat()
{
    throw FormatError("Invalid queue format");
}

// Turns the JSON library's exception into the store's own FormatError, so callers meet the same
// error for broken JSON as for a wrong member.
Json parseOwn(const QByteArray &bytes)
{
    try {
        return Json::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const nlohmann::json::exception &) {
        invalidFormat();
    }
}

// Ties a sealed text to its place: put and get must build the same bytes, so a file copied under
// another id or scope is opened with different associated data from what it was sealed with.
QByteArray associatedData(const QString &scope, const QString &id)
{
    return (scope + QLatin1Char('/') + id).toUtf8();
}

// Scopes and ids become parts of a path, so they are checked before any path is built from them.
void checkIdentity(const QString &value)
{
    if (!isDigestName(value)) {
        throw FileSystemError("Invalid private queue identity", value, EINVAL);
    }
}

// Length with padding: 4 bytes give (4 + 2) / 3 * 4 = 8 characters, 3 give 4 and 0 give 0.
qsizetype base64Size(qsizetype bytes)
{
    return (bytes + 2) / 3 * 4;
}

// The file text of a sealed record, made a piece at a time: the record's bytes in their Base64 form,
// that text sealed, and the sealed text in its Base64 form are each held only a piece at a time
// beside the record, never whole. The text is the compact JSON object of the file, with the sealed
// plain text {"metadata", "bytes", "journalled"} as its ciphertext; its size is known beforehand.
class SealedRecordText {
public:
    SealedRecordText(const QByteArray &key, const QByteArray &associated, const PendingRecord &record)
        : sealer_(key, associated)
        , bytes_(record.bytes)
    {
        // Metadata that is not an object is written as an empty one, because get refuses a record
        // whose metadata is anything else.
        plainHead_ = "{\"metadata\":"
            + json::compact(record.metadata.is_object() ? record.metadata : Json::object()) + ",\"bytes\":\"";
        plainTail_ = QByteArrayLiteral("\"");
        // Zero stands for no stamp and is left out of the text; get accepts a record without this
        // member.
        if (record.journalled != 0) {
            plainTail_ += ",\"journalled\":" + QByteArray::number(record.journalled);
        }
        plainTail_ += '}';
        fileHead_ = "{\"version\":1,\"nonce\":\"" + sealer_.nonce().toBase64() + "\",\"ciphertext\":\"";
        // Sealing is counted as one byte out for each byte in, and the tag by a dummy of its size.
        // With empty metadata, 10 record bytes and no stamp, the plain text is 24 + 16 + 2 = 42
        // bytes, or 56 characters in the file.
        const qsizetype plain = plainHead_.size() + base64Size(bytes_.size()) + plainTail_.size();
        size_ = fileHead_.size() + base64Size(plain) + fileTail(QByteArray(sealTagSize, 0)).size();
    }

    const QByteArray &nonce() const { return sealer_.nonce(); }
    qsizetype size() const { return size_; }

    // Gives the next piece of the file and returns false once the text is finished. Only that
    // false marks the end: a piece may be empty, for instance when the record has no bytes. The
    // pieces can be run through once, since the sealer and the position move on with each call.
    bool next(QByteArray &piece)
    {
        QByteArray plain;
        switch (stage_) {
        case Stage::done:
            return false;
        case Stage::head:
            piece = fileHead_;
            stage_ = Stage::plainHead;
            return true;
        case Stage::plainHead:
            plain = plainHead_;
            stage_ = Stage::bytes;
            break;
        case Stage::bytes: {
            const qsizetype taken = std::min(pieceBytes, bytes_.size() - done_);
            plain = bytes_.sliced(done_, taken).toBase64();
            done_ += taken;
            // A record without bytes also passes here, taking nothing and going straight on to the
            // tail.
            if (done_ == bytes_.size()) {
                stage_ = Stage::plainTail;
            }
            break;
        }
        case Stage::plainTail:
            plain = plainTail_;
            stage_ = Stage::done;
            break;
        }
        sealed_ += sealer_.update(plain);
        if (stage_ != Stage::done) {
            // Whole groups of three only, so that the pieces' Base64 texts join into the whole's.
            const qsizetype whole = sealed_.size() / 3 * 3;
            // With 8 sealed bytes waiting, 6 are encoded and 2 stay for the next call; encoding
            // all 8 would put padding in the middle of the text.
            piece = sealed_.first(whole).toBase64();
            sealed_.remove(0, whole);
            return true;
        }
        // The last piece may end in padding, and the tag can be asked for only now that all plain
        // text has gone through the sealer.
        piece = sealed_.toBase64() + fileTail(sealer_.finish());
        sealed_.clear();
        return true;
    }

private:
    // Three bytes become four Base64 characters: pieces of whole groups.
    static constexpr qsizetype pieceBytes = 3 * 65'536;
    static QByteArray fileTail(const QByteArray &tag) { return "\",\"mac\":\"" + tag.toBase64() + "\"}"; }

    enum class Stage { head, plainHead, bytes, plainTail, done };
    Sealer sealer_;
    QByteArray bytes_;
    QByteArray plainHead_;
    QByteArray plainTail_;
    QByteArray fileHead_;
    QByteArray sealed_;
    qsizetype done_ = 0;
    qsizetype size_ = 0;
    Stage stage_ = Stage::head;
};

} // namespace

QString EncryptedPendingUploadStore::defaultRoot()
{
    return native::applicationDataFolder() + QStringLiteral("/pending-direct-uploads");
}

QString EncryptedPendingUploadStore::vaultKey(const QString &scope)
{
    return QStringLiteral("pending-direct-key:") + scope;
}

// The timers are kept by address and must outlive the store.
EncryptedPendingUploadStore::EncryptedPendingUploadStore(std::shared_ptr<TokenVault> vault,
    std::shared_ptr<native::LocalFiles> files, QString root, TimerSource &timers)
    : vault_(std::move(vault))
    , files_(std::move(files))
    , root_(std::move(root))
    , timers_(&timers)
{
}

// Creates the folder when it is missing, so reading or listing a scope that has no records yet
// also leaves a folder behind.
QString EncryptedPendingUploadStore::scopeFolder(const QString &scope) const
{
    checkIdentity(scope);
    const QString folder = root_ + QLatin1Char('/') + scope;
    if (isSymbolicLink(folder)) {
        throw FileSystemError("Unsafe private queue directory", folder, ELOOP);
    }
    files_->makeFolder(folder);
    return folder;
}

QString EncryptedPendingUploadStore::recordPath(const QString &scope, const QString &id) const
{
    checkIdentity(id);
    return scopeFolder(scope) + QLatin1Char('/') + id + QStringLiteral(".queue");
}

// Calls for one scope share a single fetch, including those that arrive while it is still running.
// A fetch that fails is forgotten, so the next call tries again.
Task<QByteArray> EncryptedPendingUploadStore::scopeKey(QString scope)
{
    auto it = keys_.find(scope);
    if (it == keys_.end()) {
        it = keys_.emplace(scope, std::make_shared<Shared<QByteArray>>(fetchKey(scope))).first;
    }
    // A copy of the pointer, since the map may change while this call is suspended and the
    // iterator may no longer hold.
    const auto shared = it->second;
    std::exception_ptr failure;
    try {
        auto key = co_await shared->get();
        co_return key;
    } catch (...) {
        failure = std::current_exception();
    }
    const auto found = keys_.find(scope);
    // Another caller may already have dropped the failed fetch and started a new one; only the
    // entry this call waited on is removed.
    if (found != keys_.end() && found->second == shared) {
        keys_.erase(found);
    }
    std::rethrow_exception(failure);
}

// The lock is taken before the vault is read and kept until the key is written, so that two
// processes cannot both find no key and each make their own.
Task<QByteArray> EncryptedPendingUploadStore::fetchKey(QString scope)
{
    const QString folder = scopeFolder(scope);
    const auto lock = files_->openLock(folder + QStringLiteral("/key.lock"));
    for (int attempt = 1;; ++attempt) {
        bool busy = false;
        try {
            lock->tryLockExclusive();
        } catch (const FileSystemError &error) {
            // Only a lock held elsewhere is worth waiting for; other errors go out at once, and so
            // does the 500th refusal, after 499 waits of 20 ms.
            if (error.osError() != EWOULDBLOCK || attempt >= keyLockAttempts) {
                throw;
            }
            // The wait happens below because a coroutine cannot co_await inside a catch handler.
            busy = true;
        }
        if (!busy) {
            break;
        }
        co_await sleepFor(keyLockRetry, *timers_);
    }
    const auto stored = co_await vault_->read(vaultKey(scope));
    if (stored) {
        const auto key = fromBase64Text(*stored);
        // A damaged key is reported, never replaced: replacing it would orphan every record sealed
        // under it.
        if (!key || key->size() != sealKeySize) {
            throw FormatError("Invalid private queue key");
        }
        co_return QByteArray(*key);
    }
    const QByteArray key = secureRandom(sealKeySize);
    // The key is stored before anyone receives it, so no record is sealed under a key that the
    // vault failed to take.
    co_await vault_->write(vaultKey(scope), QString::fromLatin1(key.toBase64()));
    co_return QByteArray(key);
}

// Counts the files named as records; temporary files and the key lock have other endings and stay
// out. A missing folder gives an empty tally.
EncryptedPendingUploadStore::Tally EncryptedPendingUploadStore::listRecords(const QString &folder) const
{
    Tally tally;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        if (errno == ENOENT) {
            return tally;
        }
        throw FileSystemError("Listing the private queue failed", folder, errno);
    }
    const std::unique_ptr<DIR, int (*)(DIR *)> closing(dir, ::closedir);
    constexpr std::string_view suffix = ".queue";
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno, cleared
        // beforehand, tells them apart.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0) {
                throw FileSystemError("Listing the private queue failed", folder, errno);
            }
            break;
        }
        const std::string_view name(entry->d_name);
        if (name.size() < suffix.size() || name.substr(name.size() - suffix.size()) != suffix
            || entry->d_type == DT_DIR) {
            continue;
        }
        struct stat info { };
        if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) != 0) {
            if (errno == ENOENT) {
                continue; // removed since the listing read it
            }
            throw FileSystemError("Listing the private queue failed", folder, errno);
        }
        // Some file systems do not fill in d_type, so a folder can get past the first test and is
        // caught here.
        if (S_ISDIR(info.st_mode)) {
            continue;
        }
        tally.sizes.emplace(QFile::decodeName(entry->d_name), info.st_size);
        tally.bytes += info.st_size;
    }
    return tally;
}

// Lists the folder on first use only. After that put and remove keep the numbers current, so
// changes by other processes show up only when the folder is listed again.
EncryptedPendingUploadStore::Tally &EncryptedPendingUploadStore::tally(const QString &folder)
{
    auto found = tallies_.find(folder);
    if (found == tallies_.end()) {
        found = tallies_.emplace(folder, listRecords(folder)).first;
    }
    return found->second;
}

// Nothing is awaited after the key has come, so other coroutines on the same thread cannot run
// between the limit check and the update of the tally.
Task<> EncryptedPendingUploadStore::put(QString scope, QString id, PendingRecord record)
{
    const QString path = recordPath(scope, id);
    const QString folder = QFileInfo(path).path();
    const QString name = id + QStringLiteral(".queue");

    const auto key = co_await scopeKey(scope);
    SealedRecordText text(key, associatedData(scope, id), record);
    const auto kind = json::text(record.metadata, "kind");
    const int limit
        = kind == QString::fromLatin1(pendingReceiptKind) ? pendingReceiptLimit : pendingRecordLimit;
    // A record being replaced does not count as a further one, and its old size is taken off
    // first: with 1000 bytes known, 300 of them its own, and 500 new, the total tested is 1200. A
    // full folder can therefore still take a new state of a record it holds.
    const auto refused = [&](const Tally &known) {
        const auto own = known.sizes.find(name);
        const bool replacing = own != known.sizes.end();
        const qint64 otherBytes = known.bytes - (replacing ? own->second : 0);
        return (!replacing && qsizetype(known.sizes.size()) >= limit)
            || otherBytes + text.size() > pendingScopeByteLimit;
    };
    if (isSymbolicLink(path)) {
        throw FileSystemError("Unsafe private queue file", path, ELOOP);
    }
    if (refused(tally(folder))) {
        // Another process may have removed records since the folder was listed.
        tallies_[folder] = listRecords(folder);
        if (refused(tallies_[folder])) {
            throw PendingQueueFull(folder);
        }
    }
    // The nonce in the name keeps separate writes of one record apart, and the ending keeps the
    // file out of the listings.
    const QString temporary = folder + QLatin1Char('/') + id + QLatin1Char('.')
        + QString::fromLatin1(text.nonce().toHex()) + QStringLiteral(".tmp");
    try {
        files_->writeDurablyInPieces(temporary, [&text](QByteArray &piece) { return text.next(piece); });
        // The record's own name is touched only after the whole text is written, so a write that
        // breaks off leaves the earlier record in place.
        files_->replace(temporary, path);
    } catch (const FileSystemError &) {
        // The temporary file is never read; leaving it would only use space.
        try {
            files_->remove(temporary);
        } catch (const FileSystemError &) {
        }
        // The record may or may not be in place now: count the folder again at the next write.
        tallies_.erase(folder);
        throw;
    }
    Tally &known = tally(folder);
    // A new record starts at 0 and adds its full size; a replaced one adds the difference, so 300
    // growing to 500 adds 200.
    auto [own, added] = known.sizes.try_emplace(name, 0);
    known.bytes += text.size() - own->second;
    own->second = text.size();
}

Task<std::optional<PendingRecord>> EncryptedPendingUploadStore::get(QString scope, QString id)
{
    const QString path = recordPath(scope, id);
    if (!files_->exists(path)) {
        co_return std::nullopt;
    }
    if (isSymbolicLink(path)) {
        throw FileSystemError("Unsafe private queue file", path, ELOOP);
    }
    const auto text = files_->read(path);
    // The file can disappear between the check and the read; that too means there is no record.
    if (!text) {
        co_return std::nullopt;
    }
    const Json file = parseOwn(*text);
    if (!file.is_object() || json::integer(file, "version") != 1) {
        invalidFormat();
    }
    const SealedBox box { base64Member(file, "nonce"), base64Member(file, "ciphertext"),
        base64Member(file, "mac") };
    const auto key = co_await scopeKey(scope);
    const Json plain = parseOwn(open(key, box, associatedData(scope, id)));
    const Json *metadata = json::find(plain, "metadata");
    if (!metadata || !metadata->is_object()) {
        invalidFormat();
    }
    PendingRecord record { base64Member(plain, "bytes"), *metadata };
    // A missing stamp is allowed, but one that is present and not an integer makes the whole
    // record invalid.
    if (json::find(plain, "journalled")) {
        const auto stamp = json::integer(plain, "journalled");
        if (!stamp) {
            invalidFormat();
        }
        record.journalled = *stamp;
    }
    co_return record;
}

Task<> EncryptedPendingUploadStore::remove(QString scope, QString id)
{
    const QString path = recordPath(scope, id);
    const QString folder = QFileInfo(path).path();
    try {
        files_->remove(path);
    } catch (const FileSystemError &) {
        // After a failure it is unknown whether the file is still there, so the count is dropped
        // rather than adjusted.
        tallies_.erase(folder);
        throw;
    }
    // A folder that has not been counted yet needs no correction: its first listing will no longer
    // find the file.
    if (const auto known = tallies_.find(folder); known != tallies_.end()) {
        const auto own = known->second.sizes.find(id + QStringLiteral(".queue"));
        if (own != known->second.sizes.end()) {
            known->second.bytes -= own->second;
            known->second.sizes.erase(own);
        }
    }
    co_return;
}

Task<std::vector<QString>> EncryptedPendingUploadStore::ids(QString scope)
{
    const QString folder = scopeFolder(scope);
    std::vector<QString> result;
    const auto names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        // 64 characters of digest and 6 of ending make 70. The digest test also ensures that each
        // id returned is accepted by get and remove.
        if (name.size() == 70 && name.endsWith(QStringLiteral(".queue")) && isDigestName(name.left(64))) {
            result.push_back(name.left(64));
        }
    }
    // Sorts by plain character value, whatever order the directory listing used, so callers get
    // the ids in ascending order.
    std::sort(result.begin(), result.end());
    co_return result;
}

} // namespace rarade::offline
