#pragma once

// Private to the libcurl transport: the per-request state and the engine that drives libcurl's
// multi handle from the Qt event loop. Only curl_transport.cpp and curl_exchange.cpp include it.
#include "app/net/http/curl_transport.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

namespace rarade {

namespace curl_detail {

Q_DECLARE_LOGGING_CATEGORY(lcCurl)

// Runs fn on the event loop after the current step: pauses, resumes, removals and completions
// never run inside a libcurl call.
void post(std::function<void()> fn);

// An entry from Qt must not throw; a failure here is a bug, logged.
template<class Fn> void guarded(const char *where, Fn &&fn) noexcept
{
    try {
        fn();
    } catch (const std::exception &e) {
        qCCritical(lcCurl, "%s failed: %s", where, e.what());
    } catch (...) {
        qCCritical(lcCurl, "%s failed", where);
    }
}

using Engine = CurlTransport::Engine;

// One request from configuration to the end of its body. The engine holds it while libcurl has it;
// the body reader holds it after.
struct Exchange : std::enable_shared_from_this<Exchange> {
    ~Exchange()
    {
        if (easy) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headerList);
        curl_slist_free_all(connectTo);
    }

    void configure(const Engine &engine, const std::optional<QHostAddress> &address);

    static size_t onHeader(char *data, size_t size, size_t count, void *self) noexcept;
    static size_t onWrite(char *data, size_t size, size_t count, void *self) noexcept;
    static size_t onRead(char *data, size_t size, size_t count, void *self) noexcept;
    static int onSeek(void *self, curl_off_t offset, int origin) noexcept;

    void headerLine(QByteArray line);
    void transferDone(CURLcode code, long osError);
    // Ends the request with error: out of libcurl, and the waiting send or next() fails at once.
    void stop(std::exception_ptr error);
    void cancel();

    void scheduleDeliver();
    void deliver();
    void scheduleResume();
    void resumeNow();
    QByteArray takeChunk();
    HttpResponse response();

    static Task<std::optional<QByteArray>> next(std::shared_ptr<Exchange> self);

    std::weak_ptr<Engine> engine;
    CURL *easy = nullptr;
    curl_slist *headerList = nullptr;
    curl_slist *connectTo = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::shared_ptr<const HttpRequest> request;
    std::shared_ptr<BodySource> upload;
    std::exception_ptr uploadError;
    AbortSignal::Subscription abortSubscription;

    // The response as its header lines arrive; reset by each interim (1xx) response.
    int status = 0;
    QByteArray version;
    QByteArray reason;
    std::vector<HttpHeaders::Entry> headers;
    bool headersDone = false;

    bool inMulti = false;
    bool eof = false;
    bool cancelled = false;
    std::exception_ptr failure;
    Completion<HttpResponse> sent;

    // At most one chunk's worth of body bytes waits here for next().
    QByteArray held;
    bool curlPaused = false;
    bool userPaused = false;
    std::optional<Completion<std::optional<QByteArray>>> pendingNext;
    bool deliverPosted = false;
    bool resumePosted = false;
};

// The reader handed out with a response; it shares the exchange, so it stays valid after the
// transport is gone.
class CurlBodyReader final : public BodyReader {
public:
    explicit CurlBodyReader(std::shared_ptr<Exchange> exchange)
        : exchange_(std::move(exchange))
    {
    }
    ~CurlBodyReader() override { cancel(); }

    Task<std::optional<QByteArray>> next() override { return Exchange::next(exchange_); }
    void pause() override { exchange_->userPaused = true; }
    void resume() override
    {
        if (exchange_->userPaused) {
            exchange_->userPaused = false;
            exchange_->scheduleResume();
        }
    }
    void cancel() override { exchange_->cancel(); }

private:
    std::shared_ptr<Exchange> exchange_;
};

} // namespace curl_detail

// The multi handle of one transport and the Qt objects that drive it.
struct CurlTransport::Engine : QObject {
    struct Socket {
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
    };

    explicit Engine(Options options);
    ~Engine() override;

    void start(const std::shared_ptr<curl_detail::Exchange> &exchange);
    // Takes the transfer out of libcurl (in a posted step when called inside libcurl).
    void detach(curl_detail::Exchange &exchange);
    void close();

    void onSocket(curl_socket_t fd, int flags);
    void onTimeout();
    void drain();

    static int socketCallback(CURL *easy, curl_socket_t fd, int what, void *engine, void *socket) noexcept;
    static int timerCallback(CURLM *multi, long timeoutMs, void *engine) noexcept;

    Options options;
    CURLM *multi = nullptr;
    QTimer timer;
    bool closed = false;
    // Depth of libcurl calls in progress: nothing may be removed while it is above zero.
    int curlDepth = 0;
    qint64 highWater = 0;
    std::unordered_map<CURL *, std::shared_ptr<curl_detail::Exchange>> running;
    std::unordered_map<curl_socket_t, Socket> sockets;
    // Fails a request still in the resolve hook when the transport closes.
    std::map<quint64, std::function<void()>> resolving;
    quint64 nextResolveId = 1;
};

} // namespace rarade
