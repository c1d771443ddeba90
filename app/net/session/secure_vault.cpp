/*
 * Keeps string entries in a sealed JSON file, with a second sealed file mirroring the installation
 * identity pairs. Each read, write or delete is one transaction: it waits for its turn in this
 * process, takes the lock file shared with other processes, loads both files and, if something
 * changed, saves them. Nothing is cached between transactions, so each sees what others committed.
 * Loading and saving both lay the mirror over the entries, so an identity pair survives the loss
 * of the main file and cannot be silently replaced.
 */
#include "app/net/session/secure_vault.h"

#include "app/core/errors.h"
#include "app/core/json.h"
#include "app/native/system_error.h"
#include "app/native/user_folders.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <deque>
#include <unistd.h>

namespace rarade {

Q_LOGGING_CATEGORY(lcVault, "rarade.vault", QtWarningMsg)

using Entries = std::map<QString, QString>;

namespace {

constexpr char bindingChanged[] = "Saved installation binding changed; explicit recovery required";
constexpr char notAnObject[] = "JSON is not an object.";
constexpr char commitFailed[] = "Secure storage atomic commit failed";

const QLatin1String deviceSuffix("device");
const QLatin1String secretSuffix("installation_secret");

// The one queue of this process: a transaction starts when the previous one has ended.
struct ProcessQueue {
    // True from the first transaction until one ends with nobody waiting. Neither member has a
    // lock of its own, so all transactions must run on the application's thread, where turns are
    // also handed on.
    bool busy = false;
    std::deque<Completion<>> waiting;

    static ProcessQueue &instance()
    {
        static ProcessQueue queue;
        return queue;
    }
};

// Holds this process's turn; handing it on is posted, so that the next transaction never runs
// inside the end of the previous one.
class Turn {
public:
    Turn() = default;
    // The source gives up its turn, so of all the objects a turn passes through only the last one
    // hands it on.
    Turn(Turn &&other) noexcept
        : held_(std::exchange(other.held_, false))
    {
    }
    Turn &operator=(Turn &&other) noexcept
    {
        // After the swap, a turn held here before is handed on when other is destroyed.
        std::swap(held_, other.held_);
        return *this;
    }
    ~Turn()
    {
        if (!held_) {
            return;
        }
        ProcessQueue &queue = ProcessQueue::instance();
        if (queue.waiting.empty()) {
            queue.busy = false;
            return;
        }
        // busy stays true while the turn is on its way to the next waiter, so a transaction that
        // starts before the posted call runs joins the queue instead of overtaking.
        Completion<> next = queue.waiting.front();
        queue.waiting.pop_front();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [next] { next.complete(); }, Qt::QueuedConnection);
    }
    static Turn held()
    {
        Turn turn;
        turn.held_ = true;
        return turn;
    }

private:
    bool held_ = false;
};

Task<Turn> enterQueue()
{
    ProcessQueue &queue = ProcessQueue::instance();
    if (!queue.busy) {
        queue.busy = true;
        co_return Turn::held();
    }
    Completion<> turn;
    // The queue keeps a copy of the completion; the destructor of an earlier Turn completes that
    // copy, which resumes this coroutine. Waiters are served in order of arrival.
    queue.waiting.push_back(turn);
    co_await turn;
    co_return Turn::held();
}

// Returns the part of an identity key before its suffix, or nothing for other keys. "device" gives
// an empty prefix, "a:device" gives "a:", and "mydevice" gives no prefix because the colon is
// missing. An empty prefix and no prefix are therefore different results.
std::optional<QString> identityPrefix(const QString &key)
{
    if (key == deviceSuffix || key == secretSuffix) {
        return QString();
    }
    for (const QLatin1String suffix : { deviceSuffix, secretSuffix }) {
        if (key.endsWith(QLatin1Char(':') + suffix)) {
            return key.left(key.size() - suffix.size());
        }
    }
    return std::nullopt;
}

bool validDeviceKey(const QString &value)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_.:-]{8,128}")));
    return pattern.match(value).hasMatch();
}

bool validSecret(const QString &value)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{64}")));
    return pattern.match(value).hasMatch();
}

} // namespace

namespace vault {

bool isIdentityKey(const QString &key)
{
    return identityPrefix(key).has_value();
}

// Keeps only complete pairs: both keys under the same prefix, with both values well formed. A lone
// "a:device" is left out until "a:installation_secret" exists too. Each complete pair is met
// twice, once per key, and the second insertion changes nothing.
Entries identityPairs(const Entries &entries)
{
    Entries pairs;
    for (const auto &[key, value] : entries) {
        const auto prefix = identityPrefix(key);
        if (!prefix) {
            continue;
        }
        const auto device = entries.find(*prefix + deviceSuffix);
        const auto secret = entries.find(*prefix + secretSuffix);
        if (device != entries.end() && secret != entries.end() && validDeviceKey(device->second)
            && validSecret(secret->second)) {
            pairs.insert(*device);
            pairs.insert(*secret);
        }
    }
    return pairs;
}

} // namespace vault

// Shared by the vault and its running transactions: each coroutine holds its own reference, so a
// transaction can finish after the SecureVault is gone.
struct SecureVault::Private {
    QString folder;
    std::shared_ptr<native::DataProtection> protection;
    std::shared_ptr<native::LocalFiles> files;
    const Clock *clock;
    TimerSource *timers;

    QString path(const char *name) const { return folder + QLatin1Char('/') + QLatin1String(name); }

    // The entries of one sealed file; empty when it does not exist.
    Entries loadFile(const QString &file) const
    {
        const auto bytes = files->read(file);
        if (!bytes) {
            return {};
        }
        const QByteArray plain = protection->unprotect(*bytes);
        nlohmann::json parsed;
        // The library's exception text can quote its input, which here is decrypted, so it is
        // replaced by a fixed message.
        try {
            parsed = nlohmann::json::parse(plain.constData(), plain.constData() + plain.size());
        } catch (const nlohmann::json::exception &) {
            throw FormatError("Secure storage does not hold valid JSON");
        }
        if (!parsed.is_object()) {
            throw FormatError(notAnObject);
        }
        Entries entries;
        for (const auto &[key, value] : parsed.items()) {
            // Values that are not strings are skipped, so the next save writes the file without
            // them.
            if (value.is_string()) {
                entries.emplace(
                    QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
            }
        }
        return entries;
    }

    // Lays the identity mirror over entries: a disagreeing entry fails, a missing one comes back.
    void layMirror(Entries &entries) const
    {
        for (auto &[key, value] : loadFile(path(mirrorFileName))) {
            const auto it = entries.find(key);
            if (it != entries.end() && it->second != value) {
                throw FormatError(bindingChanged);
            }
            entries[key] = value;
        }
    }

    Entries load() const
    {
        // A missing main file gives an empty map, into which the mirror then brings back the
        // identity pairs.
        Entries entries = loadFile(path(mainFileName));
        layMirror(entries);
        return entries;
    }

    static QByteArray encode(const Entries &entries)
    {
        nlohmann::json object = nlohmann::json::object();
        for (const auto &[key, value] : entries) {
            object[key.toStdString()] = value.toStdString();
        }
        // Compact JSON. The replace handler substitutes invalid UTF-8 instead of throwing in the
        // middle of a save.
        return QByteArray::fromStdString(
            object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }

    void removeTemporary(const QString &temporary) const
    {
        try {
            if (files->exists(temporary)) {
                (void)files->remove(temporary);
            }
        } catch (const FileSystemError &error) {
            // The save's outcome stands; the stray file holds only sealed bytes.
            qCWarning(lcVault) << "could not remove a temporary vault file:" << error.what();
        }
    }
};

namespace {

using Private = SecureVault::Private;

// Retries until the lock is obtained or the wait limit has passed, then lets the last error
// through. The folder is made first because the lock file lives in it. The wait stands after the
// catch block because C++ does not allow co_await inside a handler.
Task<std::unique_ptr<native::LockFile>> lockStore(std::shared_ptr<Private> d)
{
    d->files->makeFolder(d->folder);
    auto lock = d->files->openLock(d->path(SecureVault::lockFileName));
    const Milliseconds started = d->clock->elapsed();
    for (;;) {
        try {
            lock->tryLockExclusive();
            co_return lock;
        } catch (const FileSystemError &) {
            if (d->clock->elapsed() - started >= SecureVault::lockWaitLimit) {
                throw;
            }
        }
        co_await sleepFor(SecureVault::lockRetryDelay, *d->timers);
    }
}

// Writes the sealed bytes beside target and puts them in its place, retrying a refused
// replacement with growing waits.
Task<> commit(std::shared_ptr<Private> d, QString target, QByteArray plain)
{
    const QByteArray sealed = d->protection->protect(plain);
    const qint64 micros = d->clock->nowUtc().toMSecsSinceEpoch() * 1000;
    // The process id and the time go into the name to keep it apart from other saves' files. It
    // lies beside the target, so replacing is a rename within one folder.
    const QString temporary = target + QLatin1Char('.') + QString::number(::getpid()) + QLatin1Char('.')
        + QString::number(micros) + QStringLiteral(".pending");
    std::exception_ptr failure;
    try {
        d->files->writeDurably(temporary, sealed);
    } catch (const FileSystemError &) {
        failure = std::current_exception();
    }
    // Skipped when the write failed. Otherwise the wait grows with each attempt (one step, two
    // steps, three steps), and after the last attempt there is no wait, only a SystemError with
    // the last system code.
    for (int attempt = 1; !failure; ++attempt) {
        int error = 0;
        try {
            d->files->replace(temporary, target);
            break;
        } catch (const FileSystemError &refused) {
            error = refused.osError();
        }
        if (attempt == SecureVault::commitAttempts) {
            failure = std::make_exception_ptr(SystemError(commitFailed, error));
            break;
        }
        co_await sleepFor(SecureVault::commitRetryStep * attempt, *d->timers);
    }
    // Runs on success and failure alike, before the error is rethrown, so that a failed save does
    // not leave its temporary file behind.
    d->removeTemporary(temporary);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Task<> save(std::shared_ptr<Private> d, Entries entries)
{
    // The mirror is read again because the entries have changed since loading. Writing another
    // value for a mirrored key throws here, before either file is touched, and a mirrored key that
    // was just deleted is put back.
    d->layMirror(entries);
    const Entries mirror = vault::identityPairs(entries);
    if (!mirror.empty()) {
        // The mirror goes first: if the main file's commit then fails, the next load still gets
        // the new pair from the mirror. In the opposite order, the pair could exist in the main
        // file alone.
        co_await commit(d, d->path(SecureVault::mirrorFileName), Private::encode(mirror));
    }
    co_await commit(d, d->path(SecureVault::mainFileName), Private::encode(entries));
}

Task<std::optional<QString>> readEntry(std::shared_ptr<Private> d, QString key)
{
    // The turn comes before the lock, so transactions of this process do not compete for the file
    // lock. Locals are destroyed in reverse order, so the lock object is gone before the turn is
    // handed on.
    auto turn = co_await enterQueue();
    auto lock = co_await lockStore(d);
    const Entries entries = d->load();
    const auto it = entries.find(key);
    if (it == entries.end()) {
        co_return std::nullopt;
    }
    co_return it->second;
}

Task<> writeEntry(std::shared_ptr<Private> d, QString key, QString value)
{
    auto turn = co_await enterQueue();
    auto lock = co_await lockStore(d);
    Entries entries = d->load();
    entries[key] = value;
    co_await save(d, std::move(entries));
}

Task<> deleteEntry(std::shared_ptr<Private> d, QString key)
{
    auto turn = co_await enterQueue();
    auto lock = co_await lockStore(d);
    Entries entries = d->load();
    // Deleting an absent key succeeds without writing either file.
    if (entries.erase(key) == 0) {
        co_return;
    }
    co_await save(d, std::move(entries));
}

} // namespace

SecureVault::SecureVault()
    : SecureVault(Options {})
{
}

// An empty folder or null protection or files selects the system default; clock and timers are
// taken as given and must outlive every transaction, since only raw pointers are kept.
SecureVault::SecureVault(Options options)
    : d_(std::make_shared<Private>(Private {
        options.folder.isEmpty() ? native::applicationDataFolder() : options.folder,
        options.protection ? options.protection : native::UserKeyProtection::forCurrentUser(),
        options.files ? options.files : native::PosixFiles::system(),
        options.clock,
        options.timers,
    }))
{
}

SecureVault::~SecureVault() = default;

Task<std::optional<QString>> SecureVault::read(QString key)
{
    return readEntry(d_, std::move(key));
}

Task<> SecureVault::write(QString key, QString value)
{
    return writeEntry(d_, std::move(key), std::move(value));
}

Task<> SecureVault::delete_(QString key)
{
    return deleteEntry(d_, std::move(key));
}

QString SecureVault::mainFilePath() const
{
    return d_->path(mainFileName);
}

QString SecureVault::mirrorFilePath() const
{
    return d_->path(mirrorFileName);
}

QString SecureVault::lockFilePath() const
{
    return d_->path(lockFileName);
}

} // namespace rarade
