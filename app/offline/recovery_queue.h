#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/offline/recovery_queue_file.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Files a user set aside for upload, kept encrypted on the device until the office server has
// confirmed each of them: manual documents of a case or a client, and support ticket attachments.
// One queue per server address, office and user; every dialog of a session that asks for the queue
// of the signed-in user gets the same object. The items live in one recovery file sealed under a key
// that only the device vault holds ("recovery_key_<namespace>"); a file without its key is never
// read, rewritten or deleted. Operations of one queue run one at a time, each under the file's
// exclusive lock, so that a second instance of the application can never interleave with them.
namespace rarade {
class AppSession;
}

namespace rarade::offline {

using RecoveryItem = RecoveryQueueItem;

inline constexpr int recoveryItemLimit = 8;
inline constexpr qint64 recoveryByteLimit = 25'165'824;
inline constexpr qint64 recoveryDocumentLimit = 16'777'216;
inline constexpr qint64 recoverySupportLimit = 8'388'608;

struct RecoveryAddOptions {
    QString kind = QStringLiteral("document");
    // The upload's idempotency key; none: a new request key.
    std::optional<QString> operation;
};

class RecoveryQueue : public std::enable_shared_from_this<RecoveryQueue> {
public:
    using AddOptions = RecoveryAddOptions;

    // The queue of the session's current server, office and user, made on first use. The queues of a
    // session live as long as the session; store is used only when the queue is made.
    static std::shared_ptr<RecoveryQueue> of(AppSession &session, RecoveryStore store = RecoveryStore());

    // The SHA-256 of the compact JSON array [server, office, user]: the file and lock name, the
    // vault entry's suffix and the associated data of the encryption.
    static QString namespaceOf(const QString &server, const QString &office, const QString &user);
    static QString vaultKey(const QString &name);

    const QString &namespace_() const { return name_; }
    const QString &server() const { return server_; }
    const QString &office() const { return office_; }
    const QString &user() const { return user_; }
    bool loaded() const { return loaded_; }
    // The queued files, oldest first, as they stand between operations.
    std::vector<RecoveryItem> items() const;

    // True while the session still holds this queue's principal, user, server, office and a token.
    bool authorized() const;

    // Loads the queue; the first load of a new identity makes its key and writes no file.
    Task<> initialize();
    // Queues a file, or returns the matching item already queued (same kind, bytes and fields).
    Task<RecoveryItem> add(QString fileName, QByteArray bytes, Json fields, AddOptions options = {});
    // Tries to upload every queued item in order; refusals are kept on the items.
    Task<> resume();
    // Removes the items of that operation key.
    Task<> discard(QString operation);

    RecoveryQueue(const RecoveryQueue &) = delete;
    RecoveryQueue &operator=(const RecoveryQueue &) = delete;

private:
    struct Table;
    friend struct Table;

    RecoveryQueue(AppSession &session, RecoveryStore store);

    template<class T> Task<T> _serial(std::function<Task<T>()> operation, bool lockStorage = true);
    Task<> _initialize();
    // Writes next as the queue's content and only then makes it the items in memory, so that memory
    // never lacks an item the file still holds, nor holds one the file has dropped.
    Task<> _save(std::vector<std::shared_ptr<RecoveryItem>> next);
    void unload();
    Task<> unloadIfLeft();
    Task<RecoveryItem> addNow(QString fileName, QByteArray bytes, Json fields, AddOptions options);
    Task<> resumeNow();
    Task<> discardNow(QString operation);
    Task<> upload(std::shared_ptr<RecoveryItem> item);
    static std::vector<RecoveryItem> copies(const std::vector<std::shared_ptr<RecoveryItem>> &items);
    qint64 queuedBytes() const;

    QPointer<AppSession> session_;
    RecoveryStore storage_;
    QString server_;
    QString office_;
    QString user_;
    QString name_;
    std::vector<std::shared_ptr<RecoveryItem>> items_;
    std::optional<QByteArray> key_;
    bool loaded_ = false;
    std::optional<QString> fileDigest_;
    std::shared_ptr<Shared<>> tail_;
};

} // namespace rarade::offline
