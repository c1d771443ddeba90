#pragma once

#include "app/core/clock.h"
#include "app/net/http/http.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHostAddress>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The HTTP transport of the application: libcurl's multi interface driven by the Qt event loop (a
// socket notifier per socket and one timer), HTTP/1.1 only, no redirects, streamed bodies that
// pause the transfer while nobody reads. One instance is one client configuration: its trust, its
// proxy rule, its connection limits and its connection cache.
namespace rarade {

class CurlTransport final : public HttpTransport {
public:
    struct Options {
        // nullopt: the system's roots; else this PEM is the only trusted root.
        std::optional<QByteArray> trustedRootPem;
        Milliseconds connectTimeout { 8000 };
        // An idle connection older than this is not reused.
        Milliseconds idleTimeout { 5000 };
        int maxConnectionsPerHost = 6;
        // No proxy for any request, whatever the environment says.
        bool direct = false;
        // The application's own name resolution: an address answers for the host (TLS still names
        // the host); nullopt lets the system resolve. The signal fires when the request is aborted
        // or the transport closes.
        std::function<Task<std::optional<QHostAddress>>(QString host, quint16 port, AbortSignal abort)>
            resolve;
        // For tests: libcurl connect-to entries ("HOST:PORT:CONNECT-HOST:CONNECT-PORT") for every
        // request, so that an address without a port (object storage's "<host>:443") reaches a
        // loopback server; TLS still names and checks HOST. Entries after the resolved address.
        QByteArrayList connectTo;
    };

    // The largest body chunk next() returns, and the most bytes held for one body.
    static constexpr qint64 chunkSize = 64 * 1024;

    CurlTransport();
    explicit CurlTransport(Options options);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport &) = delete;
    CurlTransport &operator=(const CurlTransport &) = delete;

    // Completes when the final response's headers arrived; the body is then read through its reader.
    // Fails with ClientError("Request aborted") once request.abort fires, ClientError("Transport
    // closed") after close(), or the error the transfer ended with (see curlError).
    Task<HttpResponse> send(HttpRequest request) override;
    void close() override;
    bool isClosed() const;

    // For tests: the most bytes this transport held at once for any one response body, and the
    // transfers currently in libcurl's hands.
    qint64 bufferedHighWater() const;
    int activeTransfers() const;

    struct Engine;

private:
    std::shared_ptr<Engine> engine_;
};

// The error a failed transfer raises, by CURLcode: 6 SocketError without OS code; 7, 18 (the
// connection ended mid-body), 52, 55, 56 SocketError with osError; 28 TimeoutError; 35, 58, 60, 77,
// 83, 90, 91 TlsHandshakeError; anything else ClientError. text is curl's message.
std::exception_ptr curlError(int curlCode, int osError, const std::string &text);

} // namespace rarade
