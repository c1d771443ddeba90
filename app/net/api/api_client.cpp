/*
 * Holds the client's server, office, token and device identity, and keeps memory and vault in
 * step. initialize loads them from the vault; configure replaces server and office and drops a
 * token that belonged to others. Each vault write of the profile or the token joins a chain, so
 * writes land in the order they were asked for. Work that spans a co_await takes a RequestContext
 * first and compares it afterwards, because any of this state may change during the wait.
 */
#include "app/net/api/api_client.h"

#include "app/net/api/api.h"
#include "app/net/api/api_decode.h"
#include "app/net/api/api_failure.h"
#include "app/net/http/curl_transport.h"
#include "app/net/office/office_transport_io.h"

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include <QRegularExpression>

#include <array>

// The client's state and its life: construction, the start-up run over the vault, configure, the
// token's vault writes, and the parts of the road that build addresses, headers and contexts.
namespace rarade {

namespace {

// Names of the vault entries. They must stay stable: if only the device entry were renamed, the
// next start would find a secret without a device and fail.
const QString hostKey = QStringLiteral("host");
const QString tenantKey = QStringLiteral("tenant");
const QString deviceKeyName = QStringLiteral("device");
const QString secretKey = QStringLiteral("installation_secret");
const QString tokenKey = QStringLiteral("token");

ApiFailure startupStorageError()
{
    return ApiFailure(QStringLiteral("startupStorageError"));
}

ApiFailure invalidServer()
{
    return ApiFailure(QStringLiteral("invalidServer"));
}

// The host as written in the address, before any normalisation of the parser (which would read
// "127.1" as 127.0.0.1): the authority without user information and port, brackets removed.
QString writtenHost(const QString &address)
{
    const qsizetype start = address.indexOf(u"://");
    if (start < 0) {
        return {};
    }
    QString authority = address.mid(start + 3);
    const qsizetype end = authority.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    if (end >= 0) {
        authority.truncate(end);
    }
    // Without an "@" lastIndexOf gives -1, so the whole authority is kept.
    authority = authority.mid(authority.lastIndexOf(u'@') + 1);
    // An IPv6 address contains colons itself, so it is taken from between its brackets before the
    // port is looked for: "[::1]:8080" gives "::1".
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        return close < 0 ? QString() : authority.mid(1, close - 1).toLower();
    }
    const qsizetype colon = authority.lastIndexOf(u':');
    if (colon >= 0) {
        authority.truncate(colon);
    }
    return authority.toLower();
}

bool isLoopbackHost(const QString &host)
{
    if (host == u"localhost" || host == u"::1") {
        return true;
    }
    const QStringList parts = host.split(u'.');
    if (parts.size() != 4 || parts.front() != u"127") {
        return false;
    }
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    for (const QString &part : parts) {
        if (!digits.match(part).hasMatch() || part.toInt() > 255) {
            return false;
        }
    }
    return true;
}

} // namespace

QString api::secureInstallationSecret()
{
    return secureRandomHex();
}

// 32 bytes give 64 lower-case hex digits, the form ensureInstallationProof demands of a stored
// secret. A failing source throws rather than giving a weaker value.
QString api::secureRandomHex()
{
    std::array<unsigned char, 32> bytes {};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw StateError("No secure random source");
    }
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()))
            .toHex());
}

ApiClient::ApiClient(std::shared_ptr<TokenVault> vault, Options options)
    : vault_(std::move(vault))
    , clock_(options.clock ? *options.clock : Clock::system())
    , timers_(options.timers ? *options.timers : TimerSource::system())
    , directObjectStorage_(options.directObjectStorage)
    , oracleDirectDownloads_(options.oracleDirectDownloads)
    , oracleDirectUploads_(options.oracleDirectUploads)
    , loopbackDeviceReview_(options.loopbackDeviceReview)
    , officeLocator_(std::move(options.officeLocator))
    , cache_(clock_)
    , coreWrites_(std::move(options.coreWrites))
    , resumption_(options.resumption ? std::move(options.resumption) : std::make_shared<NeverDueResumption>())
    , pendingUploads_(std::move(options.pendingUploads))
    , directUploads_(std::move(options.directUploads))
    , observations_(
          clock_,
          [this] {
              // Read when it is called, not at construction, so a scope taken after configure
              // carries the new server and office.
              return ConnectionObservations::Scope { server_, office_, token_ };
          },
          [this](Json body) {
              return _writeRequest(QStringLiteral("POST"), QStringLiteral("/technical-logs/events"),
                  std::move(body), std::nullopt);
          },
          [this] { startPendingUploadPass(); })
{
    TimerSource &gateTimers = options.transportTimers ? *options.transportTimers : timers_;
    auto client = options.client ? std::move(options.client) : createOfficeTransport();
    auto storage = options.objectStorageClient ? std::move(options.objectStorageClient)
                                               : std::make_unique<CurlTransport>();
    http_ = std::make_unique<ManagedHttpClient>(std::move(client), 8, gateTimers);
    objectStorageHttp_ = std::make_unique<ManagedHttpClient>(std::move(storage), 4, gateTimers);
    // The router is given a reference to the client behind http_, so that client has to exist
    // first.
    localLibrary_
        = options.makeRouter ? options.makeRouter(*http_) : std::make_unique<NullOfficeLibraryRouter>();
}

ApiClient::~ApiClient()
{
    // Aborted first, so that a decodeWhole still waiting for its parse ends instead of going on
    // with a client that is being destroyed.
    closing_.abort();
    http_->close();
    objectStorageHttp_->close();
}

// --- start-up ---

Task<> ApiClient::initialize()
{
    // Callers that arrive during a run await that same run and share its outcome. The local
    // pointer keeps the run alive after runInitialize has cleared initializing_.
    auto run = initializing_;
    if (!run) {
        run = std::make_shared<Shared<>>(runInitialize(++initializeRuns_));
        // A run that ended at once has nothing left to share.
        if (!run->isDone()) {
            initializing_ = run;
        }
    }
    co_await run->get();
}

Task<> ApiClient::runInitialize(quint64 run)
{
    // The failure is held back so that initializing_ is cleared on both ways out; a later
    // initialize can then start afresh after a failed run.
    std::exception_ptr failure;
    try {
        co_await _initialize();
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the newest run may clear the field; an older one would otherwise drop a run that others
    // are still sharing.
    if (initializeRuns_ == run) {
        initializing_.reset();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Task<> ApiClient::_initialize()
{
    auto host = co_await vault_->read(hostKey);
    server_ = host.value_or(QString());
    auto tenant = co_await vault_->read(tenantKey);
    office_ = tenant.value_or(QString());
    auto device = co_await vault_->read(deviceKeyName);
    auto secret = co_await vault_->read(secretKey);
    auto storedToken = co_await vault_->read(tokenKey);
    // Device key and secret exist together or not at all, and a token needs both. Any other mix is
    // reported instead of being filled in with new values.
    if (device.has_value() != secret.has_value() || (storedToken && !device)) {
        throw startupStorageError();
    }
    deviceKey_ = device ? *device : api::requestKey();
    co_await ensureInstallationProof();
    co_await vault_->write(deviceKeyName, deviceKey_);
    if (!server_.isEmpty()) {
        bool usable = true;
        try {
            (void)validatedServer(server_);
        } catch (const ApiFailure &) {
            usable = false;
        }
        // Done outside the handler because C++ does not allow co_await inside a catch block. With
        // an unusable stored server the start still succeeds, but without a token.
        if (!usable) {
            co_await discardToken();
            co_return;
        }
    }
    // Read again instead of using storedToken, so that a change made during the waits above
    // counts. token_ is set last: a start that fails earlier loads no token.
    auto token = co_await vault_->read(tokenKey);
    token_ = std::move(token);
}

Task<> ApiClient::ensureInstallationProof()
{
    auto stored = co_await vault_->read(secretKey);
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{64}$"));
    // A stored secret of the wrong form stops the start; it is never silently replaced. Only a
    // newly made one is written.
    if (stored && !form.match(*stored).hasMatch()) {
        throw startupStorageError();
    }
    installationSecret_ = stored ? *stored : api::secureInstallationSecret();
    if (!stored) {
        co_await vault_->write(secretKey, installationSecret_);
    }
}

// --- configuration and the token ---

Task<> ApiClient::configure(QString server, QString office)
{
    (void)validatedServer(server);
    QString newServer = server.trimmed();
    while (newServer.endsWith(u'/')) {
        newServer.chop(1);
    }
    const QString newOffice = office.trimmed();
    invalidateCaches();
    // Raised even when nothing changes, so each context taken before this call no longer matches.
    const qint64 generation = ++generation_;
    // The token was given for one server and office and must not be sent to another. With no
    // server set there is nothing to compare.
    if (!server_.isEmpty() && (server_ != newServer || office_ != newOffice)) {
        co_await discardToken();
    }
    // Another configure may have run while the token was being discarded. The older call then
    // gives up before it overwrites the newer values.
    if (generation_ != generation) {
        throw ApiFailure::unauthorized();
    }
    server_ = newServer;
    office_ = newOffice;
    // Taken after the assignments, so it describes the new state that writeProfile checks against.
    const RequestContext context = _requestContext();
    auto step = std::make_shared<Shared<>>(chainStep(profileWrites_,
        [this, context, newServer, newOffice] { return writeProfile(context, newServer, newOffice); }));
    // Stored before the wait, so the next configure queues behind this write.
    profileWrites_ = step;
    co_await step->get();
}

Task<> ApiClient::writeProfile(RequestContext context, QString server, QString office)
{
    // Checked around each write: a configure that has been overtaken stops writing, and one
    // overtaken during the last write still fails for its caller.
    _requireRequestContext(context);
    co_await vault_->write(hostKey, server);
    _requireRequestContext(context);
    co_await vault_->write(tenantKey, office);
    _requireRequestContext(context);
}

Task<> ApiClient::chainStep(std::shared_ptr<Shared<>> previous, std::function<Task<>()> step)
{
    // The previous step is held by value and so stays alive until it ends, even when the chain's
    // tail has moved on.
    if (previous) {
        try {
            co_await previous->get();
        } catch (...) {
            // The earlier step's failure went to its own caller; the chain only keeps the order.
        }
    }
    co_await step();
}

Task<> ApiClient::awaitProfileWrites()
{
    // Waits for the writes queued so far; one added during the wait is not covered.
    const std::shared_ptr<Shared<>> tail = profileWrites_;
    if (!tail) {
        co_return;
    }
    try {
        co_await tail->get();
    } catch (...) {
        // The write's failure went to the configure that asked for it.
    }
}

Task<> ApiClient::persistToken(std::optional<QString> token)
{
    // The step is linked to the current tail before anything is awaited. Storing a token and then
    // discarding it therefore ends with no token in the vault, however slow the first write is.
    auto step
        = std::make_shared<Shared<>>(chainStep(tokenWrites_, [this, token] { return writeToken(token); }));
    tokenWrites_ = step;
    co_await step->get();
}

Task<> ApiClient::writeToken(std::optional<QString> token)
{
    if (token) {
        co_await vault_->write(tokenKey, *token);
    } else {
        co_await vault_->delete_(tokenKey);
    }
}

Task<> ApiClient::discardToken()
{
    // Everything in memory is cleared before the only wait. Requests built while the vault is
    // still deleting carry no token, and a failed delete does not bring it back in memory.
    stopCoreWrites();
    localLibrary_->clearWriteTargets();
    invalidateCaches();
    token_.reset();
    stopPendingUploads();
    observations_.clear();
    co_await persistToken(std::nullopt);
}

void ApiClient::invalidateCaches()
{
    coalescer_.invalidate();
    cache_.invalidate();
}

// --- addresses, headers, contexts, decoding ---

QUrl ApiClient::validatedServer(const QString &server)
{
    const QString text = server.trimmed();
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid()) {
        throw invalidServer();
    }
    const QString scheme = url.scheme();
    const bool secure = scheme == u"https";
    if ((!secure && scheme != u"http") || url.host().isEmpty() || !url.userInfo().isEmpty()
        || writtenHost(text).isEmpty() || text.section(u'/', 2, 2).contains(u'@') || url.hasQuery()
        || url.hasFragment()) {
        throw invalidServer();
    }
    if (!secure && !isLoopbackHost(writtenHost(text))) {
        throw ApiFailure(QStringLiteral("insecure_server"));
    }
    return url;
}

QByteArray ApiClient::uri(const QString &path, const std::optional<url::QueryItems> &query) const
{
    // Checked again for each address, so an unset or unusable server throws before a request can
    // be built.
    const QUrl server = validatedServer(server_);
    QByteArray base = server.toEncoded();
    while (base.endsWith('/')) {
        base.chop(1);
    }
    QByteArray apiPath = path.toUtf8();
    // A given query replaces the one in the path: for "/cases?page=1" the "page=1" is dropped,
    // even when the new query is empty. Without a query the path stays whole.
    if (query) {
        const qsizetype mark = apiPath.indexOf('?');
        if (mark >= 0) {
            apiPath.truncate(mark);
        }
        const QByteArray encoded = url::encodeQuery(*query);
        if (!encoded.isEmpty()) {
            apiPath += '?' + encoded;
        }
    }
    const QByteArray address = base + "/api/v1" + apiPath;
    // Paths come encoded (api::path); anything that does not parse as one never reaches a server.
    if (!apiPath.startsWith('/') || !QUrl::fromEncoded(address, QUrl::StrictMode).isValid()) {
        throw ApiFailure::invalidResponse();
    }
    return address;
}

HttpHeaders ApiClient::headers() const
{
    HttpHeaders headers;
    headers.add("Accept", "application/json");
    headers.add("X-Rarade-Client-Version", clientVersion);
    // No Authorization header is sent without a token, rather than one with an empty value.
    if (token_) {
        headers.add("Authorization", "Bearer " + token_->toUtf8());
    }
    return headers;
}

RequestGuard ApiClient::requestGuard() const
{
    return guardOf(_requestContext());
}

bool RequestGuard::holds() const
{
    // Compares with the client's state at this moment, so the answer may differ after every wait.
    // The guard points to its client, which has to outlive it.
    return context_ == api_->_requestContext();
}

void RequestGuard::check() const
{
    api_->_requireRequestContext(context_);
}

RequestContext ApiClient::_requestContext() const
{
    // A copy, not a view: it keeps the values of this moment while the client's own fields move
    // on.
    return RequestContext { server_, generation_, office_, token_ };
}

void ApiClient::_requireRequestContext(const RequestContext &context) const
{
    // A mismatch fails as unauthorized although no server refused anything: the work belongs to a
    // server, office, token or generation that is no longer current.
    if (!(context == _requestContext())) {
        throw ApiFailure::unauthorized();
    }
}

api::DecodeSession ApiClient::decodeSession(DecodeOptions options) const
{
    return api::DecodeSession {
        .invalidateSession = options.invalidateSession,
        .tokenHeld = token_.has_value(),
        .onSessionExpired = onSessionExpired,
    };
}

Json ApiClient::decode(int status, QByteArrayView body, DecodeOptions options) const
{
    return api::decodeAnswer(status, body, decodeSession(options));
}

Task<Json> ApiClient::decodeWhole(int status, QByteArray body, DecodeOptions options)
{
    // Taken before the parse begins, so an answer whose session changed during parsing is dropped
    // instead of being decoded for the new one.
    const RequestContext context = _requestContext();
    Task<api::ParsedAnswer> parsing = api::parseAnswer(status, std::move(body));
    std::optional<api::ParsedAnswer> parsed;
    try {
        auto answer = co_await untilAborted(std::move(parsing), closing_);
        parsed = std::move(answer);
    } catch (const AbortError &) {
    }
    // A client that goes ends its requests as its closed transport does.
    if (!parsed) {
        // Thrown before any member is touched, because the destructor is what aborts closing_ and
        // the client may already be gone.
        throw ClientError("Transport closed");
    }
    _requireRequestContext(context);
    co_return api::decodeParsed(std::move(*parsed), decodeSession(options));
}

} // namespace rarade
