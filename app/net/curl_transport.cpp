/*
 * Runs HTTP/1.1 requests through libcurl's multi socket interface on the Qt event loop. sendOn
 * checks a request, runs the resolve hook if one is set, configures an Exchange and hands it to
 * the Engine, whose socket notifiers and timer tell libcurl when to work. libcurl's callbacks fill
 * the Exchange; posted steps then complete the send with a response whose reader pulls the body
 * piece by piece, pausing libcurl while a piece waits. Abort, cancel and close of a running
 * transfer end in Exchange::stop. The shared state has no locks, so it all belongs on the
 * application object's thread.
 */
#include "app/net/curl_transport.h"

#include "app/core/errors.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <unordered_map>

namespace rarade {

namespace {

Q_LOGGING_CATEGORY(lcCurl, "rarade.net.curl", QtWarningMsg)

// Runs fn on the event loop after the current step: pauses, resumes, removals and completions
// never run inside a libcurl call.
void post(std::function<void()> fn)
{
    // Needs a living QCoreApplication and its event loop. The call is queued even when the caller
    // is already on that thread, so fn never runs before post returns.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

// An entry from Qt must not throw; a failure here is a bug, logged.
template<class Fn> void guarded(const char *where, Fn &&fn) noexcept
{
    // The function is noexcept, so an exception that got past these handlers would end the
    // program. The second handler covers types not derived from std::exception.
    try {
        fn();
    } catch (const std::exception &e) {
        qCCritical(lcCurl, "%s failed: %s", where, e.what());
    } catch (...) {
        qCCritical(lcCurl, "%s failed", where);
    }
}

// Throwing leaves Exchange::configure halfway; the handle and lists made up to then are freed by
// ~Exchange.
void check(CURLcode rc, const char *what)
{
    if (rc != CURLE_OK) {
        throw ClientError(std::string("Cannot set ") + what + ": " + curl_easy_strerror(rc));
    }
}

// ASCII letter case is ignored, as HTTP requires for header names: "Close" matches "close", while
// "closed" fails on its length.
bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

// Reads each value as a comma-separated list, so "keep-alive, Close" contains the token "close"
// although the whole value does not equal it.
bool hasToken(const QList<QByteArray> &values, QByteArrayView token)
{
    for (const QByteArray &value : values) {
        for (const QByteArray &part : value.split(',')) {
            if (sameName(part.trimmed(), token)) {
                return true;
            }
        }
    }
    return false;
}

// A CR or LF would end the header line early and turn the rest into a line of its own; a NUL would
// cut the text short, because libcurl takes it as a C string.
bool isHeaderSafe(const QByteArray &bytes)
{
    return !bytes.contains('\r') && !bytes.contains('\n') && !bytes.contains('\0');
}

void initCurlOnce()
{
    // libcurl's global setup has to come before the first handle. Each Engine constructor calls
    // this, and the flag lets only the first one in the process do the work.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// Returns the exception instead of throwing it, because the caller stores it in Exchange::failure
// and it surfaces later from send or next(). text is the transfer's error buffer; when libcurl
// left it empty, the generic text for the code is used.
std::exception_ptr curlError(int curlCode, int osError, const std::string &text)
{
    const std::string message = text.empty() ? std::string(curl_easy_strerror(CURLcode(curlCode))) : text;
    switch (curlCode) {
    case CURLE_COULDNT_RESOLVE_HOST:
        // A failed name lookup has no socket error number to report, so the number is 0; the
        // connection errors below pass on the one libcurl recorded.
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

struct Exchange;

} // namespace

// The multi handle of one transport and the Qt objects that drive it.
struct CurlTransport::Engine : QObject {
    struct Socket {
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
    };

    explicit Engine(Options options);
    ~Engine() override;

    void start(const std::shared_ptr<Exchange> &exchange);
    // Takes the transfer out of libcurl (in a posted step when called inside libcurl).
    void detach(Exchange &exchange);
    void close();

    void onSocket(curl_socket_t fd, int flags);
    void onTimeout();
    void drain();

    static int socketCallback(CURL *easy, curl_socket_t fd, int what, void *engine, void *socket) noexcept;
    static int timerCallback(CURLM *multi, long timeoutMs, void *engine) noexcept;

    Options options;
    // Null once close() has cleaned it up; onSocket and drain test for that before they touch
    // libcurl.
    CURLM *multi = nullptr;
    QTimer timer;
    bool closed = false;
    // Depth of libcurl calls in progress: nothing may be removed while it is above zero.
    int curlDepth = 0;
    // Largest number of body bytes that any one exchange has held at a time, for
    // bufferedHighWater().
    qint64 highWater = 0;
    // Owns each exchange from start() until detach() or close(). Exchange points back with a weak
    // pointer, as two strong ones would keep both alive for good.
    std::unordered_map<CURL *, std::shared_ptr<Exchange>> running;
    // One pair of notifiers per descriptor, made and dropped by socketCallback as libcurl gains
    // and loses interest in it.
    std::unordered_map<curl_socket_t, Socket> sockets;
    // Fails a request still in the resolve hook when the transport closes.
    std::map<quint64, std::function<void()>> resolving;
    quint64 nextResolveId = 1;
};

namespace {

using Engine = CurlTransport::Engine;

// One request from configuration to the end of its body. The engine holds it while libcurl has it;
// the body reader holds it after.
struct Exchange : std::enable_shared_from_this<Exchange> {
    ~Exchange()
    {
        // The easy handle goes first because it refers to the two lists without copying them. Each
        // pointer may still be null here if configure threw early.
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
    // What the body source threw inside a libcurl callback. Exceptions must not cross C code, so
    // it is parked here and transferDone reports it.
    std::exception_ptr uploadError;
    AbortSignal::Subscription abortSubscription;

    // The response as its header lines arrive; reset by each interim (1xx) response.
    int status = 0;
    QByteArray version;
    QByteArray reason;
    std::vector<HttpHeaders::Entry> headers;
    bool headersDone = false;

    // True while the multi handle has this transfer. Only then may it be resumed or removed, and
    // detach uses it to make a second removal do nothing.
    bool inMulti = false;
    bool eof = false;
    bool cancelled = false;
    std::exception_ptr failure;
    Completion<HttpResponse> sent;

    // At most one chunk's worth of body bytes waits here for next().
    QByteArray held;
    // curlPaused means onWrite refused data and libcurl is keeping it; userPaused means the reader
    // asked for a stop. Data flows again only when both allow it.
    bool curlPaused = false;
    bool userPaused = false;
    // The next() call now waiting for bytes, if there is one. It also widens what onWrite accepts.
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
    // Dropping a response with its body unread ends the transfer, so a caller that wants the body
    // must keep the reader alive.
    ~CurlBodyReader() override { cancel(); }

    Task<std::optional<QByteArray>> next() override { return Exchange::next(exchange_); }
    // Takes effect at the next write callback. Bytes already in held can still be fetched with
    // next() while paused.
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

void Exchange::configure(const Engine &engineRef, const std::optional<QHostAddress> &address)
{
    easy = curl_easy_init();
    if (!easy) {
        throw ClientError("Cannot create a transfer");
    }
    const CurlTransport::Options &options = engineRef.options;
    check(curl_easy_setopt(easy, CURLOPT_PRIVATE, this), "private");
    if (lcCurl().isDebugEnabled()) {
        check(curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L), "verbose");
    }
    check(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer), "error buffer");
    check(curl_easy_setopt(easy, CURLOPT_URL, request->url.constData()), "URL");
    check(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"), "protocols");
    check(curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1)), "HTTP version");
    check(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L), "redirects");
    check(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L), "no signals");
    check(curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L), "quick exit");
    // Limits connecting only. No limit on the whole transfer is set here, so a slow body can run
    // on until it is aborted or cancelled.
    check(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeout.count())),
        "connect limit");
    // libcurl counts this limit in whole seconds, so the milliseconds are rounded up: 1,500 ms
    // gives (1500 + 999) / 1000 = 2, and 0 ms is raised to 1.
    const long maxAge = std::max<long>(1, long((options.idleTimeout.count() + 999) / 1000));
    check(curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, maxAge), "idle limit");
    // The body reaches the reader as it was sent, so a compressed one stays compressed and still
    // agrees with its Content-Length.
    check(curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L), "content decoding");
    check(curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L), "proxy headers");
    check(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Exchange::onHeader), "header function");
    check(curl_easy_setopt(easy, CURLOPT_HEADERDATA, this), "header data");
    check(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Exchange::onWrite), "write function");
    check(curl_easy_setopt(easy, CURLOPT_WRITEDATA, this), "write data");
    // An empty proxy string switches proxies off altogether, including those libcurl would take
    // from environment variables; leaving the option unset would not.
    if (options.direct || request->direct) {
        check(curl_easy_setopt(easy, CURLOPT_PROXY, ""), "proxy");
    }
    if (options.trustedRootPem) {
        // CURL_BLOB_COPY makes libcurl keep its own copy, so the local blob may go out of scope.
        // The default CA file and path are then cleared, so that they add no further roots.
        curl_blob blob { const_cast<char *>(options.trustedRootPem->constData()),
            size_t(options.trustedRootPem->size()), CURL_BLOB_COPY };
        check(curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob), "trusted root");
        check(curl_easy_setopt(easy, CURLOPT_CAINFO, static_cast<char *>(nullptr)), "CA file");
        check(curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<char *>(nullptr)), "CA path");
    }
    if (address) {
        const QUrl url = request->parsedUrl();
        const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
        const QString addr = address->protocol() == QAbstractSocket::IPv6Protocol
            ? QLatin1Char('[') + address->toString() + QLatin1Char(']')
            : address->toString();
        // The entry reads host:443:address:443, with brackets around an IPv6 address because of
        // its colons. Only the connection goes to the resolved address; the Host header and the
        // TLS name check still use the URL's host.
        const QByteArray entry = url.host(QUrl::FullyEncoded).toLatin1() + ':' + QByteArray::number(port)
            + ':' + addr.toLatin1() + ':' + QByteArray::number(port);
        connectTo = curl_slist_append(nullptr, entry.constData());
        check(curl_easy_setopt(easy, CURLOPT_CONNECT_TO, connectTo), "connect-to");
    }

    const HttpHeaders finalized = request->finalizedHeaders();
    upload = request->openBody();
    const QByteArray &method = request->method;
    if (method == "HEAD") {
        check(curl_easy_setopt(easy, CURLOPT_NOBODY, 1L), "HEAD");
    } else if (upload) {
        check(curl_easy_setopt(easy, CURLOPT_POST, 1L), "POST");
        check(curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Exchange::onRead), "read function");
        check(curl_easy_setopt(easy, CURLOPT_READDATA, this), "read data");
        check(curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &Exchange::onSeek), "seek function");
        check(curl_easy_setopt(easy, CURLOPT_SEEKDATA, this), "seek data");
        const auto length = request->contentLength();
        // An unknown length is passed as -1. CURLOPT_POST is used for any method with a body, and
        // the real method name is put back further down.
        check(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(length.value_or(-1))), "length");
    } else if (method == "POST" || method == "PUT" || method == "PATCH") {
        check(curl_easy_setopt(easy, CURLOPT_POST, 1L), "POST");
        // A POST, PUT or PATCH without a body still announces a length of zero. Without these
        // fields libcurl would try to read a body through its default read function.
        check(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, ""), "empty body");
        check(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(0)), "length");
    } else {
        check(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L), "GET");
    }
    // PUT, PATCH, DELETE and the like need their name set, since the options above only know HEAD,
    // POST and GET. A GET with a body was set up as a POST and gets its name back in the second
    // branch.
    if (method != "GET" && method != "HEAD" && method != "POST") {
        check(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.constData()), "method");
    } else if (method == "GET" && upload) {
        check(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "GET"), "method");
    }

    // Exactly the finalized headers: libcurl's own Expect, Accept and form Content-Type are
    // switched off by an empty entry unless the request sets them.
    auto append = [this](const QByteArray &line) {
        curl_slist *next = curl_slist_append(headerList, line.constData());
        if (!next) {
            throw ClientError("Cannot build the request headers");
        }
        headerList = next;
    };
    for (const auto &[name, value] : finalized.entries()) {
        if (name.isEmpty() || name.contains(':') || !isHeaderSafe(name) || !isHeaderSafe(value)) {
            throw ClientError("Invalid request header");
        }
        // libcurl reads "Name:" as an order to drop that header, so an empty value has to be
        // written "Name;", which goes out as "Name:" with nothing after it.
        append(value.isEmpty() ? name + ';' : name + ": " + value);
    }
    for (const char *name : { "Expect", "Accept", "Content-Type" }) {
        if (!finalized.contains(name)) {
            append(QByteArray(name) + ':');
        }
    }
    check(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList), "headers");
}

// libcurl calls this once per complete header line. Returning 0, which differs from the line's
// length, makes it fail the transfer, so an exception never reaches C code.
size_t Exchange::onHeader(char *data, size_t size, size_t count, void *self) noexcept
{
    const size_t total = size * count;
    try {
        static_cast<Exchange *>(self)->headerLine(QByteArray(data, qsizetype(total)));
    } catch (...) {
        return 0;
    }
    return total;
}

void Exchange::headerLine(QByteArray line)
{
    if (headersDone) {
        return; // trailers of a chunked body
    }
    while (line.endsWith('\n') || line.endsWith('\r')) {
        line.chop(1);
    }
    if (line.startsWith("HTTP/")) {
        // For "HTTP/1.1 404 Not Found" the first space is at 8, which gives the version
        // "HTTP/1.1"; the rest splits at 3 into status 404 and reason "Not Found". Headers
        // gathered so far belong to an earlier response and are dropped.
        const qsizetype space = line.indexOf(' ');
        version = line.left(space);
        const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1);
        const qsizetype codeEnd = rest.indexOf(' ');
        status = rest.left(codeEnd).toInt();
        reason = codeEnd < 0 ? QByteArray() : rest.mid(codeEnd + 1).trimmed();
        headers.clear();
        return;
    }
    if (line.isEmpty()) {
        // The blank line after a 1xx response does not end the headers: after "100 Continue" the
        // status goes back to 0 and the final response's status line follows.
        if (status >= 100 && status < 200) {
            status = 0;
            headers.clear();
            return;
        }
        if (status != 0) {
            headersDone = true;
            scheduleDeliver();
        }
        return;
    }
    // An indented line continues the previous header's value in the old folded form, so it is
    // joined to it with one space.
    if ((line.startsWith(' ') || line.startsWith('\t')) && !headers.empty()) {
        headers.back().second += ' ' + line.trimmed();
        return;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) {
        return;
    }
    headers.emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
}

// Takes body bytes or makes libcurl keep them. On a pause libcurl holds on to the same data and
// offers it again after resumeNow, so nothing may be stored on that path or it would arrive twice.
size_t Exchange::onWrite(char *data, size_t size, size_t count, void *selfPointer) noexcept
{
    auto *self = static_cast<Exchange *>(selfPointer);
    const qint64 total = qint64(size * count);
    // stop() may have run while the transfer had to stay in libcurl. Returning 0 ends it there,
    // and transferDone then leaves the first failure in place.
    if (self->failure) {
        return 0;
    }
    // One chunk at most waits for the reader: more only while a next() is waiting for it.
    const bool accept = !self->userPaused
        && (self->held.isEmpty()
            || (self->pendingNext && self->held.size() + total <= CurlTransport::chunkSize));
    if (!accept) {
        self->curlPaused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    try {
        self->held.append(data, qsizetype(total));
    } catch (...) {
        return 0;
    }
    // The engine may already be gone while an exchange lives on with its reader, so the weak
    // pointer is checked each time.
    if (auto engine = self->engine.lock()) {
        engine->highWater = std::max(engine->highWater, qint64(self->held.size()));
    }
    if (self->pendingNext) {
        self->scheduleDeliver();
    }
    return size_t(total);
}

size_t Exchange::onRead(char *data, size_t size, size_t count, void *selfPointer) noexcept
{
    auto *self = static_cast<Exchange *>(selfPointer);
    try {
        // A result of 0 tells libcurl that the body has ended.
        const qint64 n = self->upload->read(data, qint64(size * count));
        return size_t(std::max<qint64>(n, 0));
    } catch (...) {
        self->uploadError = std::current_exception();
        return CURL_READFUNC_ABORT;
    }
}

// libcurl calls this when it must send the body again, for instance after a reused connection
// turned out dead. The source can only go back to its start, so the offset is reached by reading
// and discarding: 40,000 bytes take full reads of 16,384, 16,384 and 7,232.
int Exchange::onSeek(void *selfPointer, curl_off_t offset, int origin) noexcept
{
    auto *self = static_cast<Exchange *>(selfPointer);
    if (origin != SEEK_SET || offset < 0) {
        return CURL_SEEKFUNC_CANTSEEK;
    }
    try {
        if (!self->upload->rewind()) {
            return CURL_SEEKFUNC_CANTSEEK;
        }
        char skip[16384];
        while (offset > 0) {
            const qint64 n = self->upload->read(skip, std::min<qint64>(offset, sizeof skip));
            // The body ended before the offset, so sending cannot continue from there.
            if (n <= 0) {
                return CURL_SEEKFUNC_FAIL;
            }
            offset -= n;
        }
        return CURL_SEEKFUNC_OK;
    } catch (...) {
        self->uploadError = std::current_exception();
        return CURL_SEEKFUNC_FAIL;
    }
}

// Records how the transfer ended; the caller learns of it in a posted step. A failure already set
// by stop() is kept, so an abort is not replaced by the libcurl error it caused.
void Exchange::transferDone(CURLcode code, long osError)
{
    if (failure) {
        return;
    }
    if (code == CURLE_OK) {
        if (headersDone) {
            eof = true;
        } else {
            failure = std::make_exception_ptr(SocketError("Connection ended before the response headers", 0));
        }
    } else if (uploadError
        && (code == CURLE_ABORTED_BY_CALLBACK || code == CURLE_READ_ERROR
            || code == CURLE_SEND_FAIL_REWIND)) {
        // libcurl only knows that a callback gave up, so the source's own exception is reported in
        // place of libcurl's general text.
        failure = uploadError;
    } else {
        failure = curlError(code, int(osError), errorBuffer);
    }
    scheduleDeliver();
}

void Exchange::stop(std::exception_ptr error)
{
    // detach drops the engine's reference, which can be the last one; without this the exchange
    // could be destroyed before its waiting caller is told.
    auto keep = shared_from_this();
    if (!failure) {
        failure = std::move(error);
    }
    // Bytes not yet read are thrown away, so the next call to next() fails at once. A failure from
    // transferDone leaves them in place to be read first.
    held.clear();
    if (auto engineRef = engine.lock()) {
        engineRef->detach(*this);
    }
    if (!sent.isDone()) {
        sent.fail(failure);
    } else if (pendingNext) {
        auto waiting = *std::exchange(pendingNext, std::nullopt);
        waiting.fail(failure);
    }
}

void Exchange::cancel()
{
    if (cancelled) {
        return;
    }
    cancelled = true;
    // The whole body was received and read, so there is nothing to stop, and later calls to next()
    // keep reporting the end.
    if (eof && held.isEmpty()) {
        return;
    }
    stop(std::make_exception_ptr(ClientError("Response body cancelled")));
}

void Exchange::scheduleDeliver()
{
    // One posted step serves everything that arrives before it runs, so several small writes reach
    // a waiting next() as one chunk.
    if (deliverPosted) {
        return;
    }
    deliverPosted = true;
    // Holds the exchange: a finished transfer may have no other owner until its send completes.
    post([self = shared_from_this()] { guarded("delivering a response", [&] { self->deliver(); }); });
}

void Exchange::deliver()
{
    // Cleared before anything is completed, so that work set off by a completion can post another
    // delivery.
    deliverPosted = false;
    auto keep = shared_from_this();
    if (!sent.isDone()) {
        // Complete headers win over a failure: if the connection breaks in the body, send still
        // succeeds and the error comes from next().
        if (headersDone) {
            sent.complete(response());
        } else if (failure) {
            sent.fail(failure);
        }
        return;
    }
    if (!pendingNext) {
        return;
    }
    if (!held.isEmpty()) {
        // pendingNext is emptied before the completion, because the code it wakes may call next()
        // again and would otherwise be refused. Held bytes are served before a failure or the end,
        // so nothing received is lost.
        auto waiting = *std::exchange(pendingNext, std::nullopt);
        QByteArray chunk = takeChunk();
        scheduleResume();
        waiting.complete(std::optional<QByteArray>(std::move(chunk)));
    } else if (failure) {
        auto waiting = *std::exchange(pendingNext, std::nullopt);
        waiting.fail(failure);
    } else if (eof) {
        auto waiting = *std::exchange(pendingNext, std::nullopt);
        waiting.complete(std::optional<QByteArray>());
    }
}

void Exchange::scheduleResume()
{
    // Does nothing unless libcurl holds back data that may flow now. Callers can therefore call it
    // after each change without checking first.
    if (resumePosted || !curlPaused || userPaused || failure || !inMulti) {
        return;
    }
    resumePosted = true;
    // A weak pointer is enough here: if nobody holds the exchange when the step runs, nobody is
    // left to read its data.
    post([weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            guarded("resuming a transfer", [&] { self->resumeNow(); });
        }
    });
}

void Exchange::resumeNow()
{
    resumePosted = false;
    // Tested again because a pause, an abort or the end may have come since the step was posted.
    // With bytes still held and no reader waiting, onWrite would only pause again.
    if (!curlPaused || userPaused || failure || !inMulti || (!held.isEmpty() && !pendingNext)) {
        return;
    }
    auto engineRef = engine.lock();
    if (!engineRef) {
        return;
    }
    // Cleared before the call, since onWrite may run inside it and set it again; clearing it
    // afterwards would lose that pause and the transfer would stall.
    curlPaused = false;
    ++engineRef->curlDepth;
    // Runs the write callback inside the call with what libcurl kept back.
    const CURLcode rc = curl_easy_pause(easy, CURLPAUSE_CONT);
    --engineRef->curlDepth;
    if (rc != CURLE_OK) {
        stop(curlError(rc, 0, errorBuffer));
    }
}

QByteArray Exchange::takeChunk()
{
    // held can exceed chunkSize when one write into an empty buffer was larger. With 10 bytes too
    // many, this call returns chunkSize bytes and the next one the last 10.
    if (held.size() <= CurlTransport::chunkSize) {
        return std::exchange(held, QByteArray());
    }
    QByteArray chunk = held.left(CurlTransport::chunkSize);
    held.remove(0, CurlTransport::chunkSize);
    return chunk;
}

HttpResponse Exchange::response()
{
    HttpResponse out;
    out.status = status;
    out.reason = reason;
    for (auto &[name, value] : headers) {
        out.headers.add(name, value);
    }
    // With Transfer-Encoding the framing decides where the body ends, so a Content-Length beside
    // it is ignored. One that is negative or not a number, such as "12abc", leaves the length
    // unset.
    if (!out.headers.contains("Transfer-Encoding")) {
        if (const auto length = out.headers.value("Content-Length")) {
            bool ok = false;
            const qint64 n = length->trimmed().toLongLong(&ok);
            if (ok && n >= 0) {
                out.contentLength = n;
            }
        }
    }
    out.persistent = version == "HTTP/1.1" && !hasToken(out.headers.values("Connection"), "close");
    // Only reported: libcurl was told not to follow redirects, so following one is up to the
    // caller. 300 and 304 do not count.
    out.isRedirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    out.request = request;
    out.body = std::make_unique<CurlBodyReader>(shared_from_this());
    return out;
}

// Takes the exchange by value so that the coroutine keeps it alive while it waits, even if the
// reader is destroyed. An empty result means the end of the body.
Task<std::optional<QByteArray>> Exchange::next(std::shared_ptr<Exchange> self)
{
    if (self->pendingNext) {
        throw StateError("One next() at a time");
    }
    if (!self->held.isEmpty()) {
        QByteArray chunk = self->takeChunk();
        self->scheduleResume();
        co_return std::optional<QByteArray>(std::move(chunk));
    }
    if (self->failure) {
        std::rethrow_exception(self->failure);
    }
    if (self->eof) {
        co_return std::nullopt;
    }
    Completion<std::optional<QByteArray>> waiting;
    self->pendingNext = waiting;
    // Asked for after pendingNext is set, because a waiting reader is what lets onWrite add to
    // bytes it already holds.
    self->scheduleResume();
    co_return co_await waiting;
}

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
        // The engine is locked only inside this block. A strong reference held across the co_await
        // would keep the engine alive for as long as the hook takes.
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
    // On close() the entry is already gone and this erase does nothing; otherwise it keeps close()
    // from failing a request that has moved on.
    if (auto engine = weak.lock()) {
        engine->resolving.erase(id);
    }
    if (error) {
        // Tells a hook that may still be working that its answer is no longer wanted.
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
        // The transport may have closed or the request been aborted while the hook ran, so both
        // are checked again right before the transfer starts.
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
    // libcurl takes 0 as no limit at all, so a setting of 0 or less becomes 1.
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, long(std::max(1, options.maxConnectionsPerHost)));
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, this, [this] { guarded("curl timer", [&] { onTimeout(); }); });
}

CurlTransport::Engine::~Engine()
{
    close();
    timer.stop();
}

void CurlTransport::Engine::start(const std::shared_ptr<Exchange> &exchange)
{
    // The subscription is stored in the exchange itself, so the handler holds it weakly and does
    // nothing once the exchange is gone.
    std::weak_ptr<Exchange> weak = exchange;
    exchange->abortSubscription = exchange->request->abort.onAbort([weak] {
        if (auto self = weak.lock()) {
            self->stop(std::make_exception_ptr(ClientError("Request aborted")));
        }
    });
    // Registered before libcurl gets the handle, because adding it can already call timerCallback.
    // If adding fails, both marks are undone and the exception travels through sendOn to the
    // caller.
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
    // A callback may be on the stack, for instance an upload's read() that aborts its own request,
    // and libcurl does not allow a handle to be removed from there. inMulti stays true meanwhile;
    // if two steps get posted, the later one returns at the first test.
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
    // Moved out first, because a failing request wakes resolveFor, which erases its own entry;
    // that would disturb a loop over the member itself.
    auto waiting = std::exchange(resolving, {});
    for (auto &[id, fail] : waiting) {
        fail();
    }
    // stop() leads to detach, which erases from running, so the loop below works on a copy of the
    // list.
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
    }
    timer.stop();
}

void CurlTransport::Engine::onSocket(curl_socket_t fd, int flags)
{
    // A notifier or timer event can still arrive after close().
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

// Collects the transfers that libcurl has finished. transferDone only posts its delivery, so no
// caller's code runs inside this loop and starts or stops transfers under it.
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
        // Handle, result and error number are read before detach, because removing the handle
        // makes the message invalid.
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

// libcurl reports here which events it wants for a descriptor. On the first report both notifiers
// are created, switched off, and from then on they are only toggled.
int CurlTransport::Engine::socketCallback(
    CURL *, curl_socket_t fd, int what, void *enginePointer, void *) noexcept
{
    auto *engine = static_cast<Engine *>(enginePointer);
    try {
        if (what == CURL_POLL_REMOVE) {
            auto found = engine->sockets.find(fd);
            if (found != engine->sockets.end()) {
                for (QSocketNotifier *notifier : { found->second.read, found->second.write }) {
                    // Switched off at once, since the descriptor may be closed and its number
                    // reused. Deletion is put off because this can run inside that notifier's own
                    // signal.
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
        // The values are bits: CURL_POLL_INOUT is 3 and switches on both notifiers, CURL_POLL_IN
        // is 1 and leaves the write side off. An idle socket is nearly always writable, so a write
        // notifier left on would fire without end.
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
        // A negative value means that libcurl wants no timer. Zero means as soon as possible, yet
        // it still goes through the timer, because libcurl must not be called again from this
        // callback.
        if (timeoutMs < 0) {
            engine->timer.stop();
        } else {
            // Capped at 24 hours, 86,400,000 ms, so that a larger long cannot overflow the int.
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
    // Passes the engine on as a weak pointer, so a send in progress does not keep it alive after
    // the transport is destroyed.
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

// Counts transfers libcurl still has, paused ones included. A request waiting in the resolve hook
// is not counted yet.
int CurlTransport::activeTransfers() const
{
    return int(engine_->running.size());
}

} // namespace rarade
