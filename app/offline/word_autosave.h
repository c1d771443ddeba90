#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/offline/application_state_source.h"
#include "app/offline/update_restart_barrier.h"
#include "app/offline/word_document.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Following the Word documents a user edits: the copy of each is read back on every pass (2 s;
// 0.5 s with direct object storage), and a change that stayed the same for one more pass is
// uploaded as a new version of the document, based on the version it was made from and replacing
// it. The followed documents of a signed-in identity (server, office, user) are kept in the vault
// and restored at start. Reading and hashing a copy run on a worker thread. Every step after an
// await re-checks that the manager still serves the same identity, so that a sign-out or a change
// of office in the middle of a pass drops its result instead of writing it for the wrong identity.
namespace rarade {
class ApiClient;
class AppSession;
} // namespace rarade

namespace rarade::offline {

struct WordAutoSaveEntry {
    QString id;
    QString handle;
    QString name;
    QString savedDigest;
    qint64 version = 0;
    std::optional<QString> pendingDigest;
    QString state = QStringLiteral("saved");
    bool blocked = false;
    QDateTime retryAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
};

// True when the bytes end exactly with a ZIP end-of-central-directory record and its comment.
bool completeWordZip(const QByteArray &bytes);

// One new version of a document.
struct WordVersionUpload {
    QString fileName;
    QByteArray bytes;
    // Form fields; values are JSON scalars.
    Json fields;
    QString path;
    // Idempotency key.
    QString key;
};

// What stopFollowing did.
enum class StopFollowingResult {
    Stopped,
    // The copy holds changes the server does not have (or could not be read): nothing was let go.
    // Ask the user, then call again with discardUnsaved.
    UnsavedChanges,
    NotFollowed,
    // An update hand-off is under way.
    Dropped,
};

struct WordAutoSaveOptions {
    // Null: the tracked copies of this machine.
    std::shared_ptr<WordDocuments> documents;
    const Clock *clock = nullptr;
    TimerSource *timers = nullptr;
    // Null: the application's one barrier.
    UpdateRestartBarrier *barrier = nullptr;
    // Sends a version; null: uploadWordVersion.
    std::function<Task<Json>(ApiClient &api, WordVersionUpload upload)> upload;
    // Whether the server's newer version is this client's own pending upload; null: never.
    std::function<Task<bool>(ApiClient &api, QString versionsPath, Json document)> ownsPendingVersion;
    // Each change to the active state runs a pass at once, so that an edit saved while the user was
    // in Word is uploaded as soon as they come back; null: passes only by the timer.
    ApplicationStateSource *applicationState = nullptr;
};

class WordAutoSaveManager : public QObject {
    Q_OBJECT

public:
    using Options = WordAutoSaveOptions;

    static constexpr int maxFollowed = 10;
    static constexpr Milliseconds pollInterval = std::chrono::seconds(2);
    static constexpr Milliseconds directPollInterval = std::chrono::milliseconds(500);
    static constexpr Milliseconds failureRetry = std::chrono::seconds(15);
    static constexpr Milliseconds localRetry = std::chrono::seconds(5);
    static constexpr Milliseconds rejectedRetry = std::chrono::seconds(30);
    static inline const QString permission = QStringLiteral("documents.write");

    // A child of the session; binds at once.
    WordAutoSaveManager(AppSession &session, Options options);
    ~WordAutoSaveManager() override;

    // Follows and opens a document. Reads the record's "id", "name", "version",
    // "shared_read_only" and "source". Fails ApiFailure "forbidden" (403) without the permission
    // or for a read-only or attachment document, "queueLimit" with ten documents followed.
    Task<> open(Json record, QByteArray bytes);
    // Lets a document go. With changes not yet on the server it keeps following and reports
    // UnsavedChanges unless discardUnsaved; it is allowed in every state. The copy stays on disk.
    Task<StopFollowingResult> stopFollowing(QString id, bool discardUnsaved = false);
    // One pass over the followed documents.
    Task<> poll();

    void bind();
    Task<> restore(quint64 generation);
    Task<> persist();
    bool valid(quint64 generation, const QString &identity) const;
    // "" without a signed-in user; else the compact JSON array [server, office, user id].
    QString currentIdentity() const;
    void dispose();

    // The Word copies this manager writes and opens; every other Word copy of the session opens
    // through them too, so that one desktop opener serves all.
    WordDocuments &documents() const { return *documents_; }

    const std::vector<std::shared_ptr<WordAutoSaveEntry>> &entries() const { return entries_; }
    std::shared_ptr<const WordAutoSaveEntry> entry(const QString &id) const;
    const QString &identity() const { return identity_; }
    const QString &vaultKey() const { return vaultKey_; }
    // The pending or finished restoring of the bound identity's entries; completes at once when none.
    Task<> restored() const;

Q_SIGNALS:
    void changed();

private:
    void notifyListeners();
    void armPollTimer();
    Task<> pass(quint64 generation, QString identity);
    Task<> pollEntry(std::shared_ptr<WordAutoSaveEntry> entry, quint64 generation, QString identity);
    Task<> openNow(Json record, QByteArray bytes);
    Task<> stopNow(QString id, bool discardUnsaved, std::shared_ptr<StopFollowingResult> result);
    Task<> writeVault(QString key, QByteArray value);
    bool followed(const std::shared_ptr<WordAutoSaveEntry> &entry) const;
    static bool stillValid(
        const QPointer<WordAutoSaveManager> &self, quint64 generation, const QString &identity);

    AppSession *session_;
    std::shared_ptr<WordDocuments> documents_;
    const Clock &clock_;
    TimerSource &timers_;
    UpdateRestartBarrier &barrier_;
    std::function<Task<Json>(ApiClient &, WordVersionUpload)> upload_;
    std::function<Task<bool>(ApiClient &, QString, Json)> ownsPendingVersion_;

    std::vector<std::shared_ptr<WordAutoSaveEntry>> entries_;
    QString identity_;
    QString vaultKey_;
    quint64 generation_ = 0;
    TimerHandle pollTimer_;
    bool polling_ = false;
    bool disposed_ = false;
    std::optional<Shared<>> restoreDone_;
    QMetaObject::Connection sessionConnection_;
    QMetaObject::Connection lifecycleConnection_;
};

// The session's manager, made on the first request (with these options) as a child of the
// session, so that it lives exactly as long as the session.
WordAutoSaveManager &wordAutoSaveFor(AppSession &session, WordAutoSaveOptions options = {});

// The client's document upload of a version (ApiClient::upload with its key and path).
Task<Json> uploadWordVersion(ApiClient &api, WordVersionUpload upload);

} // namespace rarade::offline
