#include "app/net/http/curl_engine.h"

#include "app/core/errors.h"

#include <QCoreApplication>
#include <QUrl>

#include <algorithm>

namespace rarade::curl_detail {

Q_LOGGING_CATEGORY(lcCurl, "rarade.net.curl", QtWarningMsg)

void post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

namespace {

void check(CURLcode rc, const char *what)
{
    if (rc != CURLE_OK) {
        throw ClientError(std::string("Cannot set ") + what + ": " + curl_easy_strerror(rc));
    }
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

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

bool isHeaderSafe(const QByteArray &bytes)
{
    return !bytes.contains('\r') && !bytes.contains('\n') && !bytes.contains('\0');
}

} // namespace

void Exchange::configure(const Engine &engineRef, const std::optional<QHostAddress> &address)
{
    easy = curl_easy_init();
    if (!easy) {
        throw ClientError("Cannot create a transfer");
    }
    const CurlTransport::Options &options = engineRef.options;
    check(curl_easy_setopt(easy, CURLOPT_PRIVATE, this), "private");
    check(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer), "error buffer");
    check(curl_easy_setopt(easy, CURLOPT_URL, request->url.constData()), "URL");
    check(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"), "protocols");
    check(curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1)), "HTTP version");
    check(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L), "redirects");
    check(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L), "no signals");
    check(curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L), "quick exit");
    check(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeout.count())),
        "connect limit");
    const long maxAge = std::max<long>(1, long((options.idleTimeout.count() + 999) / 1000));
    check(curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, maxAge), "idle limit");
    check(curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L), "content decoding");
    check(curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L), "proxy headers");
    check(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Exchange::onHeader), "header function");
    check(curl_easy_setopt(easy, CURLOPT_HEADERDATA, this), "header data");
    check(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Exchange::onWrite), "write function");
    check(curl_easy_setopt(easy, CURLOPT_WRITEDATA, this), "write data");
    if (options.direct || request->direct) {
        check(curl_easy_setopt(easy, CURLOPT_PROXY, ""), "proxy");
    }
    if (options.trustedRootPem) {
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
        const QByteArray entry = url.host(QUrl::FullyEncoded).toLatin1() + ':' + QByteArray::number(port)
            + ':' + addr.toLatin1() + ':' + QByteArray::number(port);
        connectTo = curl_slist_append(nullptr, entry.constData());
        if (!connectTo) {
            throw ClientError("Cannot build the connect-to list");
        }
    }
    for (const QByteArray &entry : options.connectTo) {
        curl_slist *next = curl_slist_append(connectTo, entry.constData());
        if (!next) {
            throw ClientError("Cannot build the connect-to list");
        }
        connectTo = next;
    }
    if (connectTo) {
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
        check(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(length.value_or(-1))), "length");
    } else if (method == "POST" || method == "PUT" || method == "PATCH") {
        check(curl_easy_setopt(easy, CURLOPT_POST, 1L), "POST");
        check(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, ""), "empty body");
        check(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(0)), "length");
    } else {
        check(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L), "GET");
    }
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
        append(value.isEmpty() ? name + ';' : name + ": " + value);
    }
    for (const char *name : { "Expect", "Accept", "Content-Type" }) {
        if (!finalized.contains(name)) {
            append(QByteArray(name) + ':');
        }
    }
    check(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList), "headers");
}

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

size_t Exchange::onWrite(char *data, size_t size, size_t count, void *selfPointer) noexcept
{
    auto *self = static_cast<Exchange *>(selfPointer);
    const qint64 total = qint64(size * count);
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
        const qint64 n = self->upload->read(data, qint64(size * count));
        return size_t(std::max<qint64>(n, 0));
    } catch (...) {
        self->uploadError = std::current_exception();
        return CURL_READFUNC_ABORT;
    }
}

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
        failure = uploadError;
    } else {
        failure = curlError(code, int(osError), errorBuffer);
    }
    scheduleDeliver();
}

void Exchange::stop(std::exception_ptr error)
{
    auto keep = shared_from_this();
    if (!failure) {
        failure = std::move(error);
    }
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
    if (eof && held.isEmpty()) {
        return;
    }
    stop(std::make_exception_ptr(ClientError("Response body cancelled")));
}

void Exchange::scheduleDeliver()
{
    if (deliverPosted) {
        return;
    }
    deliverPosted = true;
    // Holds the exchange: a finished transfer may have no other owner until its send completes.
    post([self = shared_from_this()] { guarded("delivering a response", [&] { self->deliver(); }); });
}

void Exchange::deliver()
{
    deliverPosted = false;
    auto keep = shared_from_this();
    if (!sent.isDone()) {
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
    if (resumePosted || !curlPaused || userPaused || failure || !inMulti) {
        return;
    }
    resumePosted = true;
    post([weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            guarded("resuming a transfer", [&] { self->resumeNow(); });
        }
    });
}

void Exchange::resumeNow()
{
    resumePosted = false;
    if (!curlPaused || userPaused || failure || !inMulti || (!held.isEmpty() && !pendingNext)) {
        return;
    }
    auto engineRef = engine.lock();
    if (!engineRef) {
        return;
    }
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
    out.isRedirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    out.request = request;
    out.body = std::make_unique<CurlBodyReader>(shared_from_this());
    return out;
}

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
    self->scheduleResume();
    co_return co_await waiting;
}

} // namespace rarade::curl_detail
