#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/client_seams.h"
#include "app/net/deployment.h"
#include "app/net/office/storage_descriptor.h"
#include "app/offline/encrypted_pending_upload_store.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <set>

namespace rarade {
class ApiClient;
class RequestGuard;
} // namespace rarade

// The direct object-storage upload: the client describes the file to the server in an upload
// intent, PUTs the bytes to the pre-signed staging address the server answers with, and the server
// then registers the object and answers with the finished record (the receipt). A new document's
// attempt is kept encrypted in the pending-upload store from before its first byte leaves the device
// until its receipt has come; a new version's intent is kept in the vault, so that a later version
// conflict can be recognised as this client's own earlier upload. The pre-signed address and its
// headers come from the server, so both are checked before anything is sent: the storage host
// exactly, no port, the office's staging folder, a random object name, and only the headers the PUT
// needs (never "Authorization"). The customer keys among those headers are never logged.
namespace rarade::offline {

struct DirectUploadOptions {
    // Where durable attempts wait for their receipt (the client's pending-upload store).
    std::shared_ptr<PendingUploadStore> store;
    // The PUT's time limit and the waits between conversion status requests. Null: the system's.
    TimerSource *timers = nullptr;
    QString platformHost = QString::fromLatin1(builtInObjectStorageHost);
    // Used while oracleDirectUploads is off; with it on, uploads go to platformHost.
    QString secondaryHost = QString::fromLatin1(builtInSecondaryStorageHost);
};

class DirectUploads final : public DirectObjectUploads, public PendingUploadReplay {
public:
    using Options = DirectUploadOptions;

    static constexpr Milliseconds putTimeout = std::chrono::seconds(180);
    static constexpr Milliseconds statusInterval = std::chrono::seconds(2);
    static constexpr int conversionPasses = 600;
    static constexpr int versionIntentsKept = 10;

    explicit DirectUploads(Options options);

    Task<Json> directUpload(ApiClient &api, QString fileName, QByteArray bytes, Json fields, QString path,
        std::optional<QString> key) override;
    Task<Json> journalledDirectUpload(
        ApiClient &api, QString fileName, QByteArray bytes, Json fields, QString path, QString key) override;
    // Prepare, PUT and complete of one intent; the receipt. With waitForProcessing false a conversion
    // still being processed returns its pending receipt.
    Task<Json> sendDirect(
        ApiClient &api, Json intent, QByteArray bytes, RequestGuard guard, bool waitForProcessing = true);
    // One replay pass over the stored attempts of the bound user, in ascending order of attempt id,
    // each sent with the intent it was stored with (its first key), not waiting for a conversion. A
    // pass stops at a failure without status or with 401, 403, 429 or 503 and moves past any other;
    // it reports nothing: a record that fails stays for the next pass. One pass runs at a time.
    // The client runs it (ApiClient::resumePendingUploads) when given this object as its
    // pendingUploads.
    Task<> resumePendingUploads(ApiClient &api) override;
    // Whether the server's newer version of a document is this client's own earlier direct upload.
    Task<bool> ownsPendingVersion(ApiClient &api, QString versionsPath, Json document);

    // The scope of this user's attempts at this server and office: digest of the compact JSON array
    // [server, office, bound office UUID, bound user id] (ApiClient::bindDirectIdentity).
    static QString uploadScope(const ApiClient &api);
    // Attempts (scope "/" attempt id) that are being sent right now.
    const std::set<QString> &inFlight() const { return inFlight_; }

    // The upload intent: path, name, fields as texts in key order, size, SHA-256 (hex), MD5
    // (Base64) and the idempotency key.
    static Json intent(const QString &path, const QString &name, const Json &fields, const QByteArray &bytes,
        const QString &key);
    // The same whatever the key: digest of the intent with an empty "idempotency_key".
    static QString attemptId(const Json &intent);
    static QString versionIntentsKey(const QString &scope, const QString &path);
    // The address the PUT may go to, or ApiFailure "invalid_response".
    static QUrl stagingAddress(
        const Json &url, const QString &host, const QString &bucket, const QString &office);

private:
    struct Storage;
    Storage storage(const ApiClient &api) const;
    // kept: the write journal keeps the file, so no attempt is stored here.
    Task<Json> send(ApiClient &api, QString fileName, QByteArray bytes, Json fields, QString path,
        std::optional<QString> key, bool kept);
    Task<Json> upload(ApiClient &api, QString scope, QString attempt, Json intent, QByteArray bytes,
        QString path, RequestGuard guard, bool kept);
    Task<> rememberVersionIntent(
        ApiClient &api, QString scope, QString path, Json intent, RequestGuard guard);
    Task<> putObject(ApiClient &api, QUrl address, Json headers, QByteArray bytes, RequestGuard guard);
    Task<> replay(ApiClient &api);
    Task<Json> conversionReceipt(ApiClient &api, Json receipt, Json intent, RequestGuard guard, bool wait);

    std::shared_ptr<PendingUploadStore> store_;
    TimerSource &timers_;
    QString platformHost_;
    QString secondaryHost_;
    std::set<QString> inFlight_;
    bool replaying_ = false;
};

} // namespace rarade::offline
