#pragma once

#include "app/core/abort.h"
#include "app/core/task.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

// The contract between the request road and whatever carries HTTP: the libcurl transport, the
// managed gate over it, and the in-process demo and sandbox transports.
namespace rarade {

// Ordered, case-insensitive header list; several entries may share a name.
class HttpHeaders {
public:
    using Entry = std::pair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Entry> entries)
        : entries_(entries)
    {
    }

    void add(QByteArray name, QByteArray value);
    // Replaces every entry of that name by one (appended where the first stood, else at the end).
    void set(QByteArray name, QByteArray value);
    void remove(QByteArrayView name);
    bool contains(QByteArrayView name) const;
    std::optional<QByteArray> value(QByteArrayView name) const;
    QList<QByteArray> values(QByteArrayView name) const;
    const std::vector<Entry> &entries() const { return entries_; }
    bool isEmpty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

// A request body pulled in pieces while it is sent, so that large files are never held whole.
class BodySource {
public:
    virtual ~BodySource() = default;
    // Total length in bytes, or nullopt when unknown (sent chunked).
    virtual std::optional<qint64> size() const = 0;
    // Copies up to max bytes into data; returns the count, 0 at the end. Throws on a read failure.
    virtual qint64 read(char *data, qint64 max) = 0;
    // Starts again from the first byte (the body may be sent more than once); false when it cannot.
    virtual bool rewind() = 0;
};

// multipart/form-data written by the project itself; the body owns its boundary.
class MultipartBody {
public:
    MultipartBody();
    explicit MultipartBody(QByteArray boundary);

    void addField(const QByteArray &name, const QByteArray &value);
    void addFile(
        const QByteArray &name, const QString &fileName, const QByteArray &contentType, QByteArray bytes);
    // A file part whose bytes come from a source of known size.
    void addFile(const QByteArray &name, const QString &fileName, const QByteArray &contentType,
        std::shared_ptr<BodySource> source);

    const QByteArray &boundary() const { return boundary_; }
    QByteArray contentType() const;
    qint64 size() const;
    // A fresh reader over the whole encoded body.
    std::shared_ptr<BodySource> open() const;

private:
    struct Part {
        QByteArray head;
        QByteArray bytes;
        std::shared_ptr<BodySource> source;
    };
    QByteArray boundary_;
    std::vector<Part> parts_;
};

using HttpBody = std::variant<std::monostate, QByteArray, std::shared_ptr<BodySource>,
    std::shared_ptr<const MultipartBody>>;

struct HttpRequest {
    QByteArray method = "GET";
    // Fully encoded; see url.h for the encoder. QUrl only parses it.
    QByteArray url;
    HttpHeaders headers;
    HttpBody body;
    // Fired to abort the request wherever it is (resolving, connecting, sending, receiving).
    AbortSignal abort;
    // Never through a proxy, whatever the environment says.
    bool direct = false;
    // The wait for the response head this request needs when it is longer than the gate's own
    // limit for its method and path (a far side that answers only once it has stored a large
    // body). A shorter one leaves the gate's limit as it is; the caller's own limit ends it sooner.
    std::optional<Milliseconds> headerLimit;

    QUrl parsedUrl() const { return QUrl::fromEncoded(url, QUrl::StrictMode); }
    // The headers as sent: the caller's, plus what the body implies (a multipart Content-Type with
    // its boundary, Content-Length of a body of known size).
    HttpHeaders finalizedHeaders() const;
    // Length of the body as sent, nullopt when unknown; 0 without a body.
    std::optional<qint64> contentLength() const;
    // A fresh reader over the body, or nullptr without one.
    std::shared_ptr<BodySource> openBody() const;
};

// A streamed response body. One next() at a time; the first counts as starting to read. pause,
// resume and cancel are synchronous and idempotent; cancel (and the destructor) give the
// connection back at once.
class BodyReader {
public:
    virtual ~BodyReader() = default;
    // The next chunk (at most 64 KiB), nullopt at the end. Failures are thrown.
    virtual Task<std::optional<QByteArray>> next() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void cancel() = 0;
};

struct HttpResponse {
    int status = 0;
    QByteArray reason;
    HttpHeaders headers;
    std::optional<qint64> contentLength;
    bool persistent = true;
    bool isRedirect = false;
    // The request this answers, as the caller gave it.
    std::shared_ptr<const HttpRequest> request;
    std::unique_ptr<BodyReader> body;
};

// Reads a whole body, into room for `expected` bytes when given; throws FormatError("Response exceeds
// limit") once more than limit bytes came.
Task<QByteArray> readAll(BodyReader &reader, qint64 limit, std::optional<qint64> expected = std::nullopt);
// The length a response's "Content-Length" announces, when it is a plain number no larger than
// limit: room to reserve for its body, so that reading it copies each piece once.
std::optional<qint64> announcedLength(const HttpHeaders &headers, qint64 limit);

// The next chunk of a shared reader (it outlives a wait that timed out), or TimeoutError(message)
// when none comes within wait: the per-chunk limit of the bounded reads outside the request road.
Task<std::optional<QByteArray>> nextChunkWithin(
    std::shared_ptr<BodyReader> reader, Milliseconds wait, std::string message, TimerSource &timers);

// One operation, send; every HTTP client of the application offers it.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual Task<HttpResponse> send(HttpRequest request) = 0;
    // Ends open connections and fails every later send. Idempotent.
    virtual void close() = 0;
};

} // namespace rarade
