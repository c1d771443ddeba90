#pragma once

#include "app/core/errors.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/native/local_files.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The small file layer under the recovery queue and the per-write locks of the core write journal.
// Every queue has a 64-hex name; in one folder it has a ".queue" file (its content), a ".pending"
// file (the next content while it is written, moved over the queue file when complete) and a
// ".lock" file that is only ever locked, exclusively and without waiting, whole or one slot of it. A
// queue's lock file stays; a lock taken with removeWhenReleased is removed by its holder before the
// lock is let go. A write replaces the queue file only when its present content is
// the one the caller last saw, so that nothing another holder wrote is overwritten unseen. The store
// keeps no state of its own.
namespace rarade::offline {

// A name or argument that does not have the required form.
class InvalidArgumentError : public Error {
public:
    using Error::Error;
};

inline constexpr qint64 recoveryFileLimit = 67'108'864;

struct RecoveryLockOptions {
    // Removes the lock file when the task ends, while the lock is still held.
    bool removeWhenReleased = false;
    // Locks only this slot of the name's lock file, so that one file that stays serves many locks.
    std::optional<qint64> slot;
};

class RecoveryStore {
public:
    // The folder "rarade_recovery" in the application's data folder of the current user.
    static QString defaultFolder();

    explicit RecoveryStore(std::shared_ptr<native::LocalFiles> files = native::PosixFiles::system(),
        QString folder = defaultFolder());

    // The queue file of a name (not created); creates the folder. Fails with "queueName" unless the
    // name is 64 lower-case hexadecimal digits, before anything is touched.
    QString file(const QString &name) const;

    // Runs task while this call holds the exclusive lock of the name. A lock held by anyone else
    // (another handle of this process or another process) fails at once with its FileSystemError and
    // task does not run. The lock is released when the task ends, whether it succeeded or failed; a
    // lock file that cannot be removed is only logged, as it costs nothing but its name.
    template<class T>
    Task<T> withRecoveryFileLock(
        QString name, std::function<Task<T>()> task, RecoveryLockOptions options = {}) const
    {
        auto lock = takeLock(name, options.slot);
        const LockRelease release { lock.get(), options.removeWhenReleased };
        if constexpr (std::is_void_v<T>) {
            co_await task();
        } else {
            auto result = co_await task();
            co_return result;
        }
    }

    // The whole queue file, or nullopt when it does not exist. Fails with "queueLimit" when the file
    // is longer than 64 MiB.
    Task<std::optional<QByteArray>> readRecoveryFile(QString name) const;

    // Replaces the queue file with bytes when its present content has the expected digest (or it is
    // absent and none is expected); otherwise fails with "queueChanged" and writes nothing.
    Task<> writeRecoveryFile(QString name, QByteArray bytes, std::optional<QString> expectedDigest) const;

    const QString &folder() const { return folder_; }

private:
    // Removes a held lock's file, if asked, before the lock itself goes.
    struct LockRelease {
        native::LockFile *lock;
        bool remove;
        ~LockRelease();
    };

    std::unique_ptr<native::LockFile> takeLock(const QString &name, std::optional<qint64> slot) const;
    std::optional<QByteArray> readNow(const QString &name) const;

    std::shared_ptr<native::LocalFiles> files_;
    QString folder_;
};

// One queued item of a recovery queue file, as the recovery queue keeps it.
struct RecoveryQueueItem {
    QString operation;
    QString fileName;
    QByteArray bytes;
    Json fields;
    QString fingerprint;
    QString kind = QStringLiteral("document");
    QString state;
    std::optional<QString> failure;
};

// The encrypted queue file: compact JSON {"version":1,"nonce","data","mac"} of AES-256-GCM over the
// compact JSON array of the items, with the queue's name as associated data, so a file copied under
// another name or opened with another queue's key fails authentication.
QByteArray sealRecoveryQueue(
    const QByteArray &key, const QString &name, const std::vector<RecoveryQueueItem> &items);
// Refuses the whole file with FormatError "Invalid queue format" when it does not have that form,
// and with SealAuthenticationFailed when its tag does not verify.
std::vector<RecoveryQueueItem> openRecoveryQueue(
    const QByteArray &key, const QString &name, const QByteArray &file);

} // namespace rarade::offline
