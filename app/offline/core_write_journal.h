#pragma once

#include "app/core/clock.h"
#include "app/net/api/core_write_outbox.h"
#include "app/offline/encrypted_pending_upload_store.h"
#include "app/offline/recovery_queue_file.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>

// The core write journal: every keyed office core write and every upload is stored encrypted, and
// flushed, before its first byte is sent; its route is fixed in the journal before it is sent, so it
// never goes to two places; after the answer a receipt is kept and the entry dropped, and an entry
// whose answer was lost is sent again later with the same idempotency key. Attempts of one write are
// serialised by an exclusive, non-waiting file lock, which also keeps a second instance away: a slot,
// taken from the write's lock name, of one lock file per scope that stays.
namespace rarade::offline {

class CoreWriteJournal final : public CoreWriteOutbox {
public:
    // Runs an action while holding the exclusive lock of a write (its 64-hex name) in a scope.
    using LockRunner
        = std::function<Task<Json>(QString scope, QString name, std::function<Task<Json>()> action)>;

    static LockRunner lockRunner(RecoveryStore files);
    // The journal of a normal run over the client's pending-upload store (the one the direct uploads
    // use too), locking in the user's recovery folder.
    static std::shared_ptr<CoreWriteJournal> overStore(std::shared_ptr<PendingUploadStore> store);

    CoreWriteJournal(
        std::shared_ptr<PendingUploadStore> store, LockRunner lock, const Clock &clock = Clock::system());

    Task<Json> execute(Sender send, Json body, QString method, QString operation, QString path,
        RejectionTest rejected, QString scope, ExecuteOptions options = {}) override;
    Task<Json> executeCanonical(Sender send, QByteArray canonical, QString method, QString operation,
        QString path, RejectionTest rejected, QString scope, ExecuteOptions options = {}) override;
    Task<std::vector<CoreWriteRecord>> pending(QString scope) override;

    static QString receiptScope(const QString &scope);
    static QString lockName(const QString &scope, const QString &id);
    // The name of the scope's lock file in the recovery folder, and a write's slot in it.
    static QString scopeLockName(const QString &scope);
    static qint64 lockSlot(const QString &lockName);

private:
    struct Attempt;
    Task<Json> start(std::shared_ptr<Attempt> write, ExecuteOptions options);
    Task<Json> attempt(std::shared_ptr<Attempt> write);
    Task<> saveRoute(std::shared_ptr<Attempt> write, QString route, std::optional<QString> origin);
    // The entry with this metadata, flushed; a new entry through putMakingRoom.
    Task<> storeEntry(std::shared_ptr<Attempt> write, Json metadata);
    // put, and once more after making room when the folder is full: for a new entry by dropping the
    // oldest rejected entries (they do not count toward the limit), for a receipt by dropping the
    // oldest receipts.
    Task<> putMakingRoom(QString scope, QString id, PendingRecord record, bool receipt);
    Task<bool> dropOldest(QString scope, bool receipts);
    qint64 nextStamp();

    // An attempt's entry before its first write, listed by pending while the attempt lasts.
    class Unwritten {
    public:
        Unwritten(CoreWriteJournal *journal, std::shared_ptr<Attempt> write);
        ~Unwritten();
        Unwritten(const Unwritten &) = delete;
        Unwritten &operator=(const Unwritten &) = delete;

    private:
        CoreWriteJournal *journal_;
        std::shared_ptr<Attempt> write_;
    };

    std::shared_ptr<PendingUploadStore> store_;
    // By scope and write id; their records are made from them when they are listed.
    std::map<QString, std::map<QString, std::shared_ptr<Attempt>>> unwritten_;
    LockRunner lock_;
    const Clock &clock_;
    qint64 lastStamp_ = 0;
};

} // namespace rarade::offline
