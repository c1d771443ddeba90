#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/net/api/api_failure.h"
#include "app/net/api/client_seams.h"
#include "app/net/api/connection_observations.h"
#include "app/net/api/core_write_outbox.h"
#include "app/net/api/read_coalescer.h"
#include "app/net/api/request_context.h"
#include "app/net/api/scoped_read_cache.h"
#include "app/net/http/http.h"
#include "app/net/http/managed_http_client.h"
#include "app/net/http/whole_exchange.h"
#include "app/net/office/office_library_reads.h"
#include "app/net/office/office_library_router.h"
#include "app/net/office/print_packet.h"
#include "app/net/session/token_vault.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The one gateway to the office server and the platform's API endpoint. It keeps the installation's
// identity and the access token in the device vault, and sends every request along one road:
// request-context snapshot, saved-session resumption, office node routing, the managed transport
// within the road's time limit, a bounded read, decoding into a value or an ApiFailure, and a check
// of the request context after every awaited step, so that no answer of an earlier sign-in, office,
// server or generation is returned.
namespace rarade {

// The client version text of this build: sent with every request and shown to users.
inline constexpr char clientVersion[] = "R4.3.21-review.21.20261208.3";

class ApiClient;

// The request context an operation began under, and the check after each of its awaits that it is
// still the client's: a sign-in, sign-out, change of office or server, or generation bump in
// between refuses whatever the await brought back, with the road's own failure ("unauthorized",
// status 403, contextChanged). Take one from ApiClient::requestGuard at the start.
class RequestGuard {
public:
    const RequestContext &context() const { return context_; }
    // True while the context is still the client's.
    bool holds() const;
    // Fails with ApiFailure::unauthorized() unless the context is still the client's.
    void check() const;

private:
    friend class ApiClient;
    RequestGuard(const ApiClient &api, RequestContext context)
        : api_(&api)
        , context_(std::move(context))
    {
    }

    const ApiClient *api_;
    RequestContext context_;
};

namespace api {
struct DecodeSession;
// 32 bytes of the secure random source as 64 lower-case hex digits; throws StateError without one.
QString secureRandomHex();
// A new installation secret, in that shape.
QString secureInstallationSecret();
// The text form of an upload's form field: a text as itself, numbers and truth values in their
// usual spelling, null as "null", lists and objects as compact JSON.
QString uploadFieldText(const Json &value);
// Rethrows the failure of an upload: an ApiFailure unchanged, anything else (a connection, a time
// limit, a malformed answer, local storage) as "offline", with the message key of a network error's
// kind, once the request context is checked.
[[noreturn]] void rethrowUploadFailure(const RequestGuard &guard, std::exception_ptr error);
} // namespace api

// Construction options of ApiClient (ApiClient::Options).
struct ApiClientOptions {
    // The transport under `http` (server requests); the office transport when none is given.
    std::unique_ptr<HttpTransport> client;
    // The transport under `objectStorageHttp`; the system's trusted roots when none is given.
    std::unique_ptr<HttpTransport> objectStorageClient;
    bool directObjectStorage = false;
    bool oracleDirectDownloads = false;
    bool oracleDirectUploads = false;
    bool loopbackDeviceReview = false;
    // Time of the client: its caches, its time limits and its connection reports. Null: the system's.
    const Clock *clock = nullptr;
    TimerSource *timers = nullptr;
    // The gates' own limits (header, body silence, queue). Null: `timers`.
    TimerSource *transportTimers = nullptr;
    // Builds the office router over `http`; null: a router that serves nothing.
    std::function<std::unique_ptr<OfficeLibraryRouter>(ManagedHttpClient &http)> makeRouter;
    // The core write journal; null: none (core writes are never journalled).
    std::shared_ptr<CoreWriteOutbox> coreWrites;
    // Saved-session resumption; null: never due.
    std::shared_ptr<SavedSessionResumption> resumption;
    // The replay of pending direct uploads (offline::DirectUploads); null: none.
    std::shared_ptr<PendingUploadReplay> pendingUploads;
    // Finds office servers for the sign-in page; given only by the demo session. Null: none.
    std::function<Task<QStringList>()> officeLocator;
    // The direct object-storage upload, used while directObjectStorage is on; null: none (such
    // uploads fail "serviceUnavailable").
    std::shared_ptr<DirectObjectUploads> directUploads;
};

// The `abort` of every request's options: once it fires, the request's connection is closed and
// the caller's wait ends at once with AbortError, even while the request still waits for a slot of
// the transport or for the office node (a page that goes passes its scope's signal).

struct ApiClientGetOptions {
    std::optional<url::QueryItems> query;
    std::optional<AbortSignal> abort;
};

struct ApiClientWriteOptions {
    // The idempotency key of the user action (api::requestKey); repeats send the same one.
    std::optional<QString> key;
    std::optional<AbortSignal> abort;
};

struct ApiClientUploadOptions {
    // The idempotency key of the user action; a fresh one when absent.
    std::optional<QString> key;
    // The API path that receives the file.
    QString path = QStringLiteral("/documents");
    std::optional<AbortSignal> abort;
};

struct ApiClientDownloadOptions {
    std::optional<AbortSignal> abort;
};

struct ApiClientRequestOptions {
    std::optional<Json> body;
    std::optional<QString> key;
    std::optional<url::QueryItems> query;
    // Maintenance requests only; an entry named like a standard header replaces it.
    std::optional<HttpHeaders> technicalHeaders;
    std::optional<AbortSignal> abort;
};

struct ApiClientDecodeOptions {
    // False for requests whose 401 does not end the session.
    bool invalidateSession = true;
};

class ApiClient {
public:
    // The road's time limits, from handing a request to the transport until its whole body is read.
    static constexpr Milliseconds requestTimeout = std::chrono::seconds(25);
    static constexpr Milliseconds librarySearchTimeout = std::chrono::seconds(75);
    // The largest answer the road reads; a longer one fails as "invalid_response" without status.
    static constexpr qint64 maxAnswerBytes = 32 * 1024 * 1024;

    using Options = ApiClientOptions;

    using GetOptions = ApiClientGetOptions;
    using WriteOptions = ApiClientWriteOptions;
    using RequestOptions = ApiClientRequestOptions;
    using UploadOptions = ApiClientUploadOptions;
    using DownloadOptions = ApiClientDownloadOptions;
    using DecodeOptions = ApiClientDecodeOptions;

    explicit ApiClient(std::shared_ptr<TokenVault> vault, Options options = {});
    ~ApiClient();
    ApiClient(const ApiClient &) = delete;
    ApiClient &operator=(const ApiClient &) = delete;

    // --- state ---
    const QString &server() const { return server_; }
    const QString &office() const { return office_; }
    const std::optional<QString> &token() const { return token_; }
    qint64 generation() const { return generation_; }
    const QString &deviceKey() const { return deviceKey_; }
    const QString &installationSecret() const { return installationSecret_; }
    TokenVault &vault() const { return *vault_; }
    ManagedHttpClient &http() const { return *http_; }
    ManagedHttpClient &objectStorageHttp() const { return *objectStorageHttp_; }
    // The router to the office's node (document transfers and library reads use it too).
    OfficeLibraryRouter &localLibrary() const { return *localLibrary_; }
    bool directObjectStorage() const { return directObjectStorage_; }
    bool oracleDirectDownloads() const { return oracleDirectDownloads_; }
    bool oracleDirectUploads() const { return oracleDirectUploads_; }
    bool loopbackDeviceReview() const { return loopbackDeviceReview_; }
    // The construction's office locator, kept for the sign-in page; null when none was given.
    const std::function<Task<QStringList>()> &officeLocator() const { return officeLocator_; }

    // Set by launch-profile preparation and the phone link; offered by the sign-in page.
    bool platformOwner = false;
    bool cloudOwner = false;
    QString signInEmail;
    QString deviceLabel;

    // For the in-process sessions (the demo office, the developer preview): points the client at
    // server and office and sets its device key directly, not through configure, so that nothing
    // reaches the vault.
    void setInProcessAddress(QString server, QString office, QString deviceKey = {})
    {
        invalidateCaches();
        ++generation_;
        server_ = std::move(server);
        office_ = std::move(office);
        deviceKey_ = std::move(deviceKey);
    }

    // Installed by the session: run when a 401 ends the session (while a token is held), and when
    // a request below "/branches/unified/" is answered 403 or 404.
    std::function<void()> onSessionExpired;
    std::function<void()> onBranchAccessChanged;

    // --- start-up and configuration ---
    // Loads the identity and the saved state from the vault; concurrent calls share one run. Fails
    // with ApiFailure "startupStorageError" for an inconsistent vault, or with the vault's error.
    Task<> initialize();
    // Makes sure installationSecret holds a valid secret (read, or made and stored).
    Task<> ensureInstallationProof();
    // Points the client at a server and an office and stores both. Fails with the server-address
    // failures, with "unauthorized" (403) when the context changed on the way, or a vault error.
    Task<> configure(QString server, QString office);
    // Writes (or, without a token, deletes) "token" after every earlier such write.
    Task<> persistToken(std::optional<QString> token);
    // Forgets the token everywhere: journal binding, pinned node writes, caches, noted outage, vault.
    Task<> discardToken();
    // Binds the write journal to the signed-in user and office UUID (any case) and starts its replay:
    // one pass at once, then every 30 s. Unbinds for an empty user or a malformed UUID; the same
    // binding again changes nothing.
    void bindCoreWrites(QString userId, QString officeUuid);
    // Cancels the core-write replay and unbinds the journal; a running pass is not interrupted.
    void stopCoreWrites();
    bool coreWritesBound() const { return !coreWriteUserId_.isEmpty(); }
    // True while a replay pass of the journal runs; a tick meanwhile starts none.
    bool replayingCoreWrites() const { return replayingCoreWrites_; }
    // One replay pass: journalled core writes in the order they were made, then journalled uploads.
    Task<> resumePendingCoreWrites();
    // The journal scopes of the present binding: core writes, and document uploads.
    QString writeScope() const;
    QString fileWriteScope() const;
    // Cancels the replay of pending direct uploads and unbinds them; a running pass is not
    // interrupted.
    void stopPendingUploads();
    // One replay pass of pending direct uploads while a user is bound and a token is held, one pass
    // at a time; it never fails. Run by the binding, every 10 s, and when a lost connection returns.
    Task<> resumePendingUploads();

    // --- for sign-in and sign-out (sign_in.h) ---
    // Holds the token of a new sign-in in memory; persistToken stores it.
    void setToken(QString token) { token_ = std::move(token); }
    // Makes every request still in flight fail "unauthorized" when its answer arrives.
    void bumpGeneration() { ++generation_; }
    // Completes when every write of "host" and "tenant" asked for so far has run; their failures
    // went to their own callers and are ignored here.
    Task<> awaitProfileWrites();

    // --- the request road ---
    Task<Json> get(QString path, GetOptions options = {});
    Task<Json> post(QString path, Json body, WriteOptions options = {});
    Task<Json> put(QString path, Json body, WriteOptions options = {});
    Task<Json> patch(QString path, Json body, WriteOptions options = {});
    Task<Json> delete_(QString path, Json body, WriteOptions options = {});
    // A write whose method ("POST", "PUT", "PATCH" or "DELETE") the caller holds as data: its key is
    // settled as the four above settle theirs.
    Task<Json> write(QString method, QString path, Json body, WriteOptions options = {})
    {
        return _writeRequest(std::move(method), std::move(path), std::move(body), std::move(options.key),
            std::move(options.abort));
    }
    // Any method with the whole set of request options, the maintenance requests' technical headers
    // among them; no key is settled.
    Task<Json> request(QString method, QString path, RequestOptions options = {})
    {
        std::optional<AbortSignal> abort = options.abort;
        return untilAborted(
            _request(std::move(method), std::move(path), std::move(options)), std::move(abort));
    }

    // The encoded absolute address of an API path (server + "/api/v1" + path); a given query
    // replaces any query inside path. Fails with the server-address failures.
    QByteArray uri(const QString &path, const std::optional<url::QueryItems> &query = std::nullopt) const;
    // The parsed server address, or ApiFailure "invalidServer" / "insecure_server" without status.
    static QUrl validatedServer(const QString &server);
    // A new list of the standard headers.
    HttpHeaders headers() const;
    // The request context as it is now, to be checked after every await of the operation that
    // takes it.
    RequestGuard requestGuard() const;
    // The JSON value of an answer below 300; every other status fails with ApiFailure.
    Json decode(int status, QByteArrayView body, DecodeOptions options = {}) const;

    // --- document upload ---
    // The largest file of the journalled and the direct routes (the smallest is one byte).
    static constexpr qint64 maxUploadBytes = 20'971'520;
    // The time for a whole multipart upload to the server; a Word conversion waits longer.
    static constexpr Milliseconds uploadTimeout = std::chrono::seconds(120);
    static constexpr Milliseconds conversionUploadTimeout = std::chrono::seconds(720);
    // Sends a file with its form fields and returns the server's answer object: through the write
    // journal while it is bound (to the office node or the server), else to the server, directly to
    // object storage or as a multipart POST.
    Task<Json> upload(QString fileName, QByteArray bytes, Json fields, UploadOptions options = {});
    // Whether the path may be uploaded directly to object storage.
    bool directPath(const QString &path) const;

    // --- the legal library on the office node, and its short-lived object-storage address ---
    // The node's library status object, or nullopt when no node is in use.
    Task<std::optional<Json>> localLibraryStatus();
    // Page 1..100,000 of a library PDF rendered by the node as a PNG ("total": the page count), or
    // nullopt (use the whole PDF). Fails "unauthorized" with the node's 401/403, "invalid_response".
    Task<std::optional<LocalLibraryRead>> localLibraryPage(QString path, qint64 page);
    // The bytes [start, end) of a library file from the node ("total": its size), at most 1 MiB, or
    // nullopt (use object storage). Fails "invalid_response" for an answer that is not that range.
    Task<std::optional<LocalLibraryRead>> localLibraryRange(QString path, qint64 start, qint64 end);
    // Lets the router's next library read probe the node again; returns at once.
    void retryLocalLibraryRead();
    // A short-lived object-storage address of a library PDF, opened at page ("#page=" N). Fails
    // "invalid_response" unless direct downloads are on and the path, the page, the descriptor and
    // its stream fields check out.
    Task<QByteArray> oracleLibraryStream(QString path, qint64 page);

    // --- document downloads, storage descriptors and the print packet preview ---
    // The bytes of a stored file named by an API path: the node for document content and display
    // images, object storage through a checked descriptor, else the server's GET.
    Task<QByteArray> download(QString path, DownloadOptions options = {});
    // The server's GET of a file too large to hold: each chunk handed to sink as it comes, with the
    // announced length when there is one. No size cap and no overall limit: the head within 45 s,
    // then the gate's silence limit between chunks. A failure of sink passes unchanged.
    using DownloadSink = std::function<void(QByteArrayView chunk, std::optional<qint64> total)>;
    Task<> downloadStream(QString path, DownloadSink sink, DownloadOptions options = {});
    // The checked address of a descriptor's object; ApiFailure "invalid_response" otherwise.
    QUrl validateOracleDescriptor(
        const QString &path, const Json &descriptor, qint64 maxLibraryBytes = 134'217'728) const;
    QString delegatedSupportOffice(const QString &path, const Json &descriptor, bool upload) const;
    Task<PrintPacketPreview> previewPrintPacket(
        QString caseId, Json manifest, std::vector<PrintPacketFile> files);
    // The direct object-storage binding: the signed-in user's "id" and office "tenant_id" (kept in
    // lower case). An empty user or an office that is not a UUID unbinds; the same binding again
    // changes nothing. With directObjectStorage on, a new binding replays pending direct uploads at
    // once and then every 10 s.
    void bindDirectIdentity(QString userId, QString officeId);
    const QString &directUserId() const { return directUserId_; }
    const QString &directOfficeId() const { return directOfficeId_; }

    ReadCoalescer &readCoalescer() { return coalescer_; }
    ScopedReadCache &readCache() { return cache_; }
    ConnectionObservations &connectionObservations() { return observations_; }

private:
    friend class RequestGuard;

    RequestContext _requestContext() const;
    // Fails with "unauthorized" (403) unless context is the current one.
    void _requireRequestContext(const RequestContext &context) const;
    RequestGuard guardOf(RequestContext context) const { return RequestGuard(*this, std::move(context)); }

    // The shared body of the writes: settles the idempotency key, then runs _request.
    Task<Json> _writeRequest(QString method, QString path, Json body, std::optional<QString> key,
        std::optional<AbortSignal> abort = std::nullopt);
    // The request road itself.
    Task<Json> _request(QString method, QString path, RequestOptions options = {});
    // The server route of an upload, and the switch to the direct route.
    // journalled: the write journal keeps the file until it is answered, under key.
    Task<Json> _remoteUpload(QString fileName, QByteArray bytes, Json fields, std::optional<QString> key,
        QString path, std::optional<AbortSignal> abort = std::nullopt, bool journalled = false);
    Task<Json> _directUpload(QString fileName, QByteArray bytes, Json fields, QString path,
        std::optional<QString> key, bool journalled);

    Task<QByteArray> _downloadFromOracle(
        QString path, RequestContext context, std::optional<AbortSignal> abort = std::nullopt);
    static bool _canRecoverOfficeDocument(const ApiFailure &failure);
    Task<QByteArray> _recoverOfficeDocumentFromOracle(
        QString path, RequestContext context, ApiFailure failure, std::optional<AbortSignal> abort);

    using Answer = WholeAnswer;

    Task<> runInitialize(quint64 run);
    Task<> _initialize();
    static Task<> chainStep(std::shared_ptr<Shared<>> previous, std::function<Task<>()> step);
    Task<> writeProfile(RequestContext context, QString server, QString office);
    Task<> writeToken(std::optional<QString> token);
    // A request to the server and its whole answer within limit, at most maxAnswerBytes of it.
    Task<Answer> exchange(HttpRequest request, Milliseconds limit);
    // decode of a whole answer, its body parsed on a worker when it is large; fails with
    // "unauthorized" when the request context changed meanwhile.
    Task<Json> decodeWhole(int status, QByteArray body, DecodeOptions options = {});
    api::DecodeSession decodeSession(DecodeOptions options) const;
    Milliseconds timeLimit(
        const QString &method, const QString &path, const std::optional<url::QueryItems> &query) const;
    void invalidateCaches();
    Task<Json> sendJournalled(HttpRequest request, RequestContext context, QString method, QString path,
        CoreWriteRecord record, CoreWriteOutbox::RouteCallback saveRoute);
    Task<Json> journalledWrite(
        HttpRequest request, RequestContext context, QString method, QString path, Json body, QString key);
    Task<> replayCoreWrites(RequestContext snapshot);
    Task<Json> sendJournalledUpload(RequestContext context, QString fileName, QByteArray bytes, Json fields,
        QString path, std::optional<AbortSignal> abort, CoreWriteRecord record,
        CoreWriteOutbox::RouteCallback saveRoute);
    void armCoreWriteTimer();
    void startCoreWritePass();
    void armPendingUploadTimer();
    void startPendingUploadPass();

    std::shared_ptr<TokenVault> vault_;
    const Clock &clock_;
    TimerSource &timers_;
    bool directObjectStorage_;
    bool oracleDirectDownloads_;
    bool oracleDirectUploads_;
    bool loopbackDeviceReview_;
    std::function<Task<QStringList>()> officeLocator_;

    std::unique_ptr<ManagedHttpClient> http_;
    std::unique_ptr<ManagedHttpClient> objectStorageHttp_;
    // Fired as the client goes: a parse on a worker is then no longer waited for.
    AbortSignal closing_;
    ReadCoalescer coalescer_;
    ScopedReadCache cache_;
    std::unique_ptr<OfficeLibraryRouter> localLibrary_;
    std::shared_ptr<CoreWriteOutbox> coreWrites_;
    std::shared_ptr<SavedSessionResumption> resumption_;
    std::shared_ptr<PendingUploadReplay> pendingUploads_;
    std::shared_ptr<DirectObjectUploads> directUploads_;
    // The journal's binding: the signed-in user and office UUID; empty while unbound.
    QString coreWriteUserId_;
    QString coreWriteOfficeId_;
    // The direct uploads' binding, their replay timer and the flag of a running pass.
    QString directUserId_;
    QString directOfficeId_;
    TimerHandle pendingUploadTimer_;
    bool replayingUploads_ = false;
    TimerHandle coreWriteTimer_;
    bool replayingCoreWrites_ = false;

    QString server_;
    QString office_;
    QString deviceKey_;
    QString installationSecret_;
    std::optional<QString> token_;
    qint64 generation_ = 0;
    std::shared_ptr<Shared<>> tokenWrites_;
    std::shared_ptr<Shared<>> profileWrites_;
    std::shared_ptr<Shared<>> initializing_;
    quint64 initializeRuns_ = 0;
    ConnectionObservations observations_;
};

} // namespace rarade
