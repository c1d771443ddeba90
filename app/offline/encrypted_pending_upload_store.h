#pragma once

#include "app/core/clock.h"
#include "app/core/errors.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/native/local_files.h"
#include "app/net/session/token_vault.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The encrypted record queue on disk shared by the direct uploads and the core write journal. A
// record (bytes and a JSON metadata object) lives in the folder of its scope as "<id>.queue", sealed
// with AES-256-GCM under the scope's key with "<scope>/<id>" as associated data, so that a file
// copied to another name or scope fails authentication. The scope key is made once, under an
// exclusive lock on the scope's "key.lock" so that two processes never make two keys, and lives only
// in the vault under "pending-direct-key:<scope>". A record is written to a temporary file, flushed
// and renamed over its name, so that a failed write leaves the earlier version whole. Nothing that
// cannot be read or decrypted is ever deleted: the failure is reported and the file stays.
namespace rarade::offline {

// A new record was refused because its scope's folder already holds as many records, or as many
// bytes, as it may. The journal makes room on this failure alone, so it has a type of its own.
class PendingQueueFull : public FileSystemError {
public:
    explicit PendingQueueFull(QString folder)
        : FileSystemError("Private upload queue is full", std::move(folder), ENOSPC)
    {
    }
};

struct PendingRecord {
    QByteArray bytes;
    Json metadata;
    // The journal's stamp of when the record was first stored, sealed beside the metadata; 0: none
    // (the direct uploads keep none).
    qint64 journalled = 0;
};

class PendingUploadStore {
public:
    virtual ~PendingUploadStore() = default;
    // Writes or replaces the record.
    virtual Task<> put(QString scope, QString id, PendingRecord record) = 0;
    // Writes or replaces the record but may leave the scope's folder unflushed: the new version
    // survives a crash only once a later put of the scope has returned (until then a crash leaves
    // the earlier version, or none). This default flushes at once.
    virtual Task<> putUnflushed(QString scope, QString id, PendingRecord record)
    {
        return put(std::move(scope), std::move(id), std::move(record));
    }
    // The record, or nullopt when there is no such file.
    virtual Task<std::optional<PendingRecord>> get(QString scope, QString id) = 0;
    // Deletes the record if it exists.
    virtual Task<> remove(QString scope, QString id) = 0;
    // The identifiers of the scope's records, ascending.
    virtual Task<std::vector<QString>> ids(QString scope) = 0;
};

inline constexpr int pendingRecordLimit = 100;
inline constexpr int pendingReceiptLimit = 10'000;
inline constexpr qint64 pendingScopeByteLimit = 536'870'912;
inline constexpr char pendingReceiptKind[] = "core-write-receipt-v1";

class EncryptedPendingUploadStore final : public PendingUploadStore {
public:
    // The folder "pending-direct-uploads" in the application's data folder of the current user.
    static QString defaultRoot();

    EncryptedPendingUploadStore(std::shared_ptr<TokenVault> vault,
        std::shared_ptr<native::LocalFiles> files = native::PosixFiles::system(),
        QString root = defaultRoot(), TimerSource &timers = TimerSource::system());

    Task<> put(QString scope, QString id, PendingRecord record) override;
    Task<> putUnflushed(QString scope, QString id, PendingRecord record) override;
    Task<std::optional<PendingRecord>> get(QString scope, QString id) override;
    Task<> remove(QString scope, QString id) override;
    Task<std::vector<QString>> ids(QString scope) override;

    static QString vaultKey(const QString &scope);

private:
    QString scopeFolder(const QString &scope) const;
    QString recordPath(const QString &scope, const QString &id) const;
    Task<QByteArray> scopeKey(QString scope);
    Task<> write(QString scope, QString id, PendingRecord record, bool flushFolder);
    Task<QByteArray> fetchKey(QString scope);

    std::shared_ptr<TokenVault> vault_;
    std::shared_ptr<native::LocalFiles> files_;
    QString root_;
    TimerSource *timers_;
    // One fetch per scope, shared by every operation of this store; a failed fetch is forgotten so
    // that the next operation tries again.
    std::map<QString, std::shared_ptr<Shared<QByteArray>>> keys_;

    struct RecordCount {
        int records = 0;
        // The sizes of the records other than the one being written.
        qint64 otherBytes = 0;
    };
    // The ".queue" entries of the folder that are not folders, counted afresh in one pass over the
    // folder on every call; a missing folder holds none.
    RecordCount countRecords(const QString &folder, const QString &ownName);
    // The sizes of the records seen by the last count of each folder, by name and inode. A record
    // is written whole under another name and renamed into place, never written again; so a name
    // that still leads to the same inode still has the same size, and only the others are stat'ed.
    struct KnownSize {
        quint64 inode = 0;
        qint64 size = 0;
    };
    std::map<QString, std::unordered_map<std::string, KnownSize>> sizes_;
};

} // namespace rarade::offline
