#pragma once

#include "app/core/clock.h"
#include "app/net/http/http.h"

#include <chrono>
#include <memory>

// The gate every HTTP request of the application passes: at most maxActive requests at once with a
// short bounded queue behind them, a time limit on the response headers that depends on the
// request (its method and path, or a longer limit the request carries), a limit on silence while a body is
// read, and cancellation of everything on close.
namespace rarade {

class ManagedHttpClient final : public HttpTransport {
public:
    static constexpr qint64 maxQueued = 32;
    static constexpr Milliseconds queueWait = std::chrono::seconds(12);
    static constexpr Milliseconds headerTimeout = std::chrono::seconds(25);
    static constexpr Milliseconds writeHeaderTimeout = std::chrono::seconds(60);
    static constexpr Milliseconds documentIntelligenceHeaderTimeout = std::chrono::seconds(780);
    static constexpr Milliseconds bodyIdleTimeout = std::chrono::seconds(45);

    // Takes ownership of inner; timers drive the gate's own limits.
    explicit ManagedHttpClient(std::unique_ptr<HttpTransport> inner, qint64 maxActive = 8,
        TimerSource &timers = TimerSource::system());
    ~ManagedHttpClient() override;

    Task<HttpResponse> send(HttpRequest request) override;
    void close() override;

    qint64 maxActive() const;
    // Requests holding a slot, and requests waiting for one.
    qint64 active() const;
    qint64 queued() const;

    // The header limit the gate gives a request of this method to this path.
    static Milliseconds headerLimit(QByteArrayView method, QByteArrayView path);
    // The limit it gives this request: the one above, or the request's own when that is longer.
    static Milliseconds headerLimit(const HttpRequest &request);

    struct Gate;

private:
    std::shared_ptr<Gate> gate_;
};

} // namespace rarade
