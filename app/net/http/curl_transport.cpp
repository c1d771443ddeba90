#include "app/net/http/curl_engine.h"

#include "app/core/errors.h"

#include <QUrl>

#include <algorithm>
#include <mutex>

namespace rarade {

using curl_detail::Engine;
using curl_detail::Exchange;
using curl_detail::guarded;
using curl_detail::post;

namespace {

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

std::exception_ptr curlError(int curlCode, int osError, const std::string &text)
{
    const std::string message = text.empty() ? std::string(curl_easy_strerror(CURLcode(curlCode))) : text;
    switch (curlCode) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return std::make_exception_ptr(SocketError(message, 0));
    case CURLE_COULDNT_CONNECT:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return std::make_exception_ptr(SocketError(message, osError));
    case CURLE_OPERATION_TIMEDOUT:
        return std::make_exception_ptr(TimeoutError(message));
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_ISSUER_ERROR:
        return std::make_exception_ptr(TlsHandshakeError(message));
    default:
        return std::make_exception_ptr(ClientError(message));
    }
}

namespace {

// Runs the resolve hook racing the request's abort and the transport's close; the hook gets a
// signal that fires with either.
Task<std::optional<QHostAddress>> resolveFor(
    std::weak_ptr<Engine> weak, std::shared_ptr<const HttpRequest> request, QString host, quint16 port)
{
    Completion<std::optional<QHostAddress>> answer;
    auto abortSubscription
        = request->abort.onAbort([answer] { answer.fail(ClientError("Request aborted")); });
    AbortSignal hookAbort = AbortSignal::childOf(request->abort);
    quint64 id = 0;
    {
        auto engine = weak.lock();
        if (!engine || engine->closed) {
            throw ClientError("Transport closed");
        }
        id = engine->nextResolveId++;
        engine->resolving.emplace(id, [answer, hookAbort] {
            answer.fail(ClientError("Transport closed"));
            hookAbort.abort();
        });
        try {
            (void)detail::relay<std::optional<QHostAddress>>(
                engine->options.resolve(host, port, hookAbort), answer);
        } catch (...) {
            answer.fail(std::current_exception());
        }
    }
    std::exception_ptr error;
    std::optional<QHostAddress> address;
    try {
        auto result = co_await answer;
        address = std::move(result);
    } catch (...) {
        error = std::current_exception();
    }
    if (auto engine = weak.lock()) {
        engine->resolving.erase(id);
    }
    if (error) {
        hookAbort.abort();
        std::rethrow_exception(error);
    }
    co_return address;
}

Task<HttpResponse> sendOn(std::weak_ptr<Engine> weak, HttpRequest plain)
{
    {
        auto engine = weak.lock();
        if (!engine || engine->closed) {
            throw ClientError("Transport closed");
        }
    }
    if (plain.abort.aborted()) {
        throw ClientError("Request aborted");
    }
    auto request = std::make_shared<const HttpRequest>(std::move(plain));
    const QUrl url = request->parsedUrl();
    const bool https = url.scheme() == QLatin1String("https");
    if (!url.isValid() || url.host().isEmpty() || (!https && url.scheme() != QLatin1String("http"))) {
        throw ClientError("Invalid request URL");
    }
    std::optional<QHostAddress> address;
    bool hasHook = false;
    {
        auto engine = weak.lock();
        hasHook = engine && bool(engine->options.resolve);
    }
    if (hasHook) {
        const auto port = quint16(url.port(https ? 443 : 80));
        auto resolved = co_await resolveFor(weak, request, url.host(), port);
        address = std::move(resolved);
    }
    Completion<HttpResponse> sent;
    {
        auto engine = weak.lock();
        if (!engine || engine->closed) {
            throw ClientError("Transport closed");
        }
        if (request->abort.aborted()) {
            throw ClientError("Request aborted");
        }
        auto exchange = std::make_shared<Exchange>();
        exchange->engine = engine;
        exchange->request = request;
        exchange->configure(*engine, address);
        sent = exchange->sent;
        engine->start(exchange);
    }
    co_return co_await sent;
}

} // namespace

CurlTransport::Engine::Engine(Options opts)
    : options(std::move(opts))
{
    initCurlOnce();
    multi = curl_multi_init();
    if (!multi) {
        throw ClientError("Cannot create a transfer set");
    }
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Engine::socketCallback);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Engine::timerCallback);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, long(std::max(1, options.maxConnectionsPerHost)));
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, this, [this] { guarded("curl timer", [&] { onTimeout(); }); });
}

CurlTransport::Engine::~Engine()
{
    close();
    if (multi) {
        curl_multi_cleanup(multi);
    }
    timer.stop();
}

void CurlTransport::Engine::start(const std::shared_ptr<Exchange> &exchange)
{
    std::weak_ptr<Exchange> weak = exchange;
    exchange->abortSubscription = exchange->request->abort.onAbort([weak] {
        if (auto self = weak.lock()) {
            self->stop(std::make_exception_ptr(ClientError("Request aborted")));
        }
    });
    running.emplace(exchange->easy, exchange);
    exchange->inMulti = true;
    ++curlDepth;
    const CURLMcode rc = curl_multi_add_handle(multi, exchange->easy);
    --curlDepth;
    if (rc != CURLM_OK) {
        exchange->inMulti = false;
        running.erase(exchange->easy);
        throw ClientError(std::string("Cannot start the transfer: ") + curl_multi_strerror(rc));
    }
}

void CurlTransport::Engine::detach(Exchange &exchange)
{
    if (!exchange.inMulti) {
        return;
    }
    if (curlDepth > 0) {
        post([engine = std::weak_ptr<Engine>(exchange.engine), weak = exchange.weak_from_this()] {
            auto self = weak.lock();
            auto owner = engine.lock();
            if (self && owner) {
                guarded("removing a transfer", [&] { owner->detach(*self); });
            }
        });
        return;
    }
    auto keep = exchange.shared_from_this();
    exchange.inMulti = false;
    ++curlDepth;
    curl_multi_remove_handle(multi, exchange.easy);
    --curlDepth;
    running.erase(exchange.easy);
}

void CurlTransport::Engine::close()
{
    if (closed) {
        return;
    }
    closed = true;
    auto waiting = std::exchange(resolving, {});
    for (auto &[id, fail] : waiting) {
        fail();
    }
    std::vector<std::shared_ptr<Exchange>> all;
    for (auto &[easy, exchange] : running) {
        all.push_back(exchange);
    }
    for (auto &exchange : all) {
        exchange->stop(std::make_exception_ptr(ClientError("Transport closed")));
    }
    running.clear();
    if (curlDepth == 0 && multi) {
        // Ends the idle connections of the cache as well.
        curl_multi_cleanup(multi);
        multi = nullptr;
        for (auto &[fd, socket] : sockets) {
            for (QSocketNotifier *notifier : { socket.read, socket.write }) {
                notifier->setEnabled(false);
                notifier->deleteLater();
            }
        }
        sockets.clear();
    }
    timer.stop();
}

void CurlTransport::Engine::onSocket(curl_socket_t fd, int flags)
{
    if (!multi) {
        return;
    }
    int stillRunning = 0;
    ++curlDepth;
    curl_multi_socket_action(multi, fd, flags, &stillRunning);
    --curlDepth;
    drain();
}

void CurlTransport::Engine::onTimeout()
{
    onSocket(CURL_SOCKET_TIMEOUT, 0);
}

void CurlTransport::Engine::drain()
{
    if (!multi) {
        return;
    }
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        CURL *easy = message->easy_handle;
        const CURLcode code = message->data.result;
        auto found = running.find(easy);
        if (found == running.end()) {
            continue;
        }
        auto exchange = found->second;
        long osError = 0;
        curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osError);
        detach(*exchange);
        exchange->transferDone(code, osError);
    }
}

int CurlTransport::Engine::socketCallback(
    CURL *, curl_socket_t fd, int what, void *enginePointer, void *) noexcept
{
    auto *engine = static_cast<Engine *>(enginePointer);
    try {
        if (what == CURL_POLL_REMOVE) {
            auto found = engine->sockets.find(fd);
            if (found != engine->sockets.end()) {
                for (QSocketNotifier *notifier : { found->second.read, found->second.write }) {
                    notifier->setEnabled(false);
                    notifier->deleteLater();
                }
                engine->sockets.erase(found);
            }
            return 0;
        }
        auto found = engine->sockets.find(fd);
        if (found == engine->sockets.end()) {
            Socket socket;
            socket.read = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, engine);
            socket.write = new QSocketNotifier(qintptr(fd), QSocketNotifier::Write, engine);
            socket.read->setEnabled(false);
            socket.write->setEnabled(false);
            QObject::connect(socket.read, &QSocketNotifier::activated, engine,
                [engine, fd] { guarded("curl socket", [&] { engine->onSocket(fd, CURL_CSELECT_IN); }); });
            QObject::connect(socket.write, &QSocketNotifier::activated, engine,
                [engine, fd] { guarded("curl socket", [&] { engine->onSocket(fd, CURL_CSELECT_OUT); }); });
            found = engine->sockets.emplace(fd, socket).first;
        }
        found->second.read->setEnabled((what & CURL_POLL_IN) != 0);
        found->second.write->setEnabled((what & CURL_POLL_OUT) != 0);
        return 0;
    } catch (...) {
        return -1;
    }
}

int CurlTransport::Engine::timerCallback(CURLM *, long timeoutMs, void *enginePointer) noexcept
{
    auto *engine = static_cast<Engine *>(enginePointer);
    try {
        if (timeoutMs < 0) {
            engine->timer.stop();
        } else {
            engine->timer.start(int(std::min<long>(timeoutMs, 24L * 3600 * 1000)));
        }
        return 0;
    } catch (...) {
        return -1;
    }
}

CurlTransport::CurlTransport()
    : CurlTransport(Options {})
{
}

CurlTransport::CurlTransport(Options options)
    : engine_(std::make_shared<Engine>(std::move(options)))
{
}

CurlTransport::~CurlTransport()
{
    close();
}

Task<HttpResponse> CurlTransport::send(HttpRequest request)
{
    return sendOn(engine_, std::move(request));
}

void CurlTransport::close()
{
    engine_->close();
}

bool CurlTransport::isClosed() const
{
    return engine_->closed;
}

qint64 CurlTransport::bufferedHighWater() const
{
    return engine_->highWater;
}

int CurlTransport::activeTransfers() const
{
    return int(engine_->running.size());
}

} // namespace rarade
