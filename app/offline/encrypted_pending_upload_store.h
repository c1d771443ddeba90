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
    // Writes or replaces the record, flushed: it survives a crash once this returns.
    virtual Task<> put(QString scope, QString id, PendingRecord record) = 0;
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
    Task<std::optional<PendingRecord>> get(QString scope, QString id) override;
    Task<> remove(QString scope, QString id) override;
    Task<std::vector<QString>> ids(QString scope) override;

    static QString vaultKey(const QString &scope);

private:
    QString scopeFolder(const QString &scope) const;
    QString recordPath(const QString &scope, const QString &id) const;
    Task<QByteArray> scopeKey(QString scope);
    Task<QByteArray> fetchKey(QString scope);

    std::shared_ptr<TokenVault> vault_;
    std::shared_ptr<native::LocalFiles> files_;
    QString root_;
    TimerSource *timers_;
    // One fetch per scope, shared by every operation of this store; a failed fetch is forgotten so
    // that the next operation tries again.
    std::map<QString, std::shared_ptr<Shared<QByteArray>>> keys_;

    // The ".queue" records of each folder this store has used, by name with their sizes: listed
    // once, at the folder's first write, then kept by every write and removal of this store instead
    // of listing the folder again. Another process's writes can make them wrong; a write that they
    // would refuse lists the folder afresh first.
    struct Tally {
        std::unordered_map<QString, qint64> sizes;
        qint64 bytes = 0;
    };
    Tally listRecords(const QString &folder) const;
    Tally &tally(const QString &folder);
    std::map<QString, Tally> tallies_;
};

} // namespace rarade::offline
