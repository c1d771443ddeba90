/*
 * Supplies what a request and a response need around the transport: header lists, bodies that can
 * be pulled in pieces, and bounded reading. A request derives its framing headers from its body,
 * so the length announced there has to match the bytes later pulled through openBody. A multipart
 * body collects parts whose heads are already written; open lays them out as a row of segments,
 * and a source walks that row as bytes are asked for. Response bodies come the other way, chunk by
 * chunk from a BodyReader, under a limit on bytes or on waiting.
 */
#include "app/net/http/http.h"

#include "app/core/errors.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cstring>

namespace rarade {

namespace {

// The sizes are compared first, so a name never matches one that merely begins with it. Letter
// case is folded for ASCII only: "content-type" equals "Content-Type".
bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

// A request body held in memory.
class BytesSource final : public BodySource {
public:
    explicit BytesSource(QByteArray bytes)
        : bytes_(std::move(bytes))
    {
    }
    std::optional<qint64> size() const override { return bytes_.size(); }
    qint64 read(char *data, qint64 max) override
    {
        // offset_ never passes the size. With 10 bytes, offset 8 and max 5, n is 2, and the next
        // call gives 0; a negative max also ends as 0.
        const qint64 n = std::min<qint64>(max, bytes_.size() - offset_);
        if (n > 0) {
            std::memcpy(data, bytes_.constData() + offset_, size_t(n));
            offset_ += n;
        }
        return std::max<qint64>(n, 0);
    }
    bool rewind() override
    {
        offset_ = 0;
        return true;
    }

private:
    QByteArray bytes_;
    qint64 offset_ = 0;
};

// Makes a parameter of Content-Disposition safe inside its quotes: the three characters that could
// end the quoted string or the header line become percent escapes, as browsers write them.
QByteArray quotedParameter(const QByteArray &value)
{
    // The name a"b becomes "a%22b"; the outer quotes are part of the result, so callers add none.
    QByteArray out;
    out.reserve(value.size() + 2);
    out += '"';
    for (const char c : value) {
        switch (c) {
        case '"':
            out += "%22";
            break;
        case '\r':
            out += "%0D";
            break;
        case '\n':
            out += "%0A";
            break;
        case '\0':
            out += "%00";
            break;
        default:
            out += c;
        }
    }
    out += '"';
    return out;
}

// The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass as
// smaller than 0x80.
bool isAscii(const QByteArray &bytes)
{
    return std::all_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// RFC 8187 ext-value: UTF-8, every byte outside attr-char percent-encoded.
QByteArray extendedValue(const QByteArray &utf8)
{
    static const QByteArray attrChars = "!#$&+-.^_`|~";
    QByteArray out = "UTF-8''";
    for (const char c : utf8) {
        // Unsigned, so that the shift below yields an index from 0 to 15. The bytes C3 A9 of "é"
        // become %C3%A9, and a space becomes %20.
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')
            || attrChars.contains(c);
        if (plain) {
            out += c;
        } else {
            static const char hex[] = "0123456789ABCDEF";
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0xF];
        }
    }
    return out;
}

// Keeps a value on its own header line: a CR or LF left inside would end that line early. Unlike
// in quotedParameter the characters are dropped, not escaped.
QByteArray withoutLineBreaks(QByteArray value)
{
    value.replace('\r', "");
    value.replace('\n', "");
    value.replace('\0', "");
    return value;
}

// Sixteen random bytes as 32 hex digits after a prefix of 10 characters, 42 in all. Part contents
// are not searched for the boundary; its randomness is what keeps it from turning up in them.
QByteArray randomBoundary()
{
    unsigned char random[16];
    if (RAND_bytes(random, sizeof random) != 1) {
        throw ClientError("No secure random source for a multipart boundary");
    }
    return "----rarade" + QByteArray(reinterpret_cast<const char *>(random), sizeof random).toHex();
}

// Streams the encoded multipart body: each part's head, its content (bytes or a source, pulled as
// the transport asks), CRLF, then the closing delimiter.
class MultipartSource final : public BodySource {
public:
    struct Segment {
        // Used only when source is null; with a source set, read looks at source and sourceSize
        // instead.
        QByteArray bytes;
        std::shared_ptr<BodySource> source;
        qint64 sourceSize = 0;
    };

    explicit MultipartSource(std::vector<Segment> segments, qint64 total)
        : segments_(std::move(segments))
        , total_(total)
    {
    }

    std::optional<qint64> size() const override { return total_; }

    // Fills data across segment borders, so a count below max means the end of the body. With a
    // 120-byte head and 50 bytes of content, a call for 150 takes 120 and 30, and the next one
    // resumes at offset 30 of the content.
    qint64 read(char *data, qint64 max) override
    {
        qint64 written = 0;
        while (written < max && index_ < segments_.size()) {
            Segment &segment = segments_[index_];
            if (segment.source) {
                if (!started_) {
                    // A source that cannot rewind is taken to be fresh; the length check below
                    // catches one that is not.
                    (void)segment.source->rewind();
                    started_ = true;
                }
                // Never asks for more than the size noted at opening, so surplus bytes of a source
                // stay out of the body. An empty source gives want 0, is not read at all and is
                // passed over below.
                const qint64 want = std::min(max - written, segment.sourceSize - offset_);
                const qint64 n = want > 0 ? segment.source->read(data + written, want) : 0;
                // The total was fixed from the part sizes, so a source that runs dry early would
                // leave the body shorter than size() says.
                if (n < 0 || (n == 0 && want > 0)) {
                    throw FormatError("Multipart file part ended before its size");
                }
                written += n;
                offset_ += n;
                if (offset_ >= segment.sourceSize) {
                    nextSegment();
                }
            } else {
                const qint64 n = std::min(max - written, segment.bytes.size() - offset_);
                std::memcpy(data + written, segment.bytes.constData() + offset_, size_t(n));
                written += n;
                offset_ += n;
                if (offset_ >= segment.bytes.size()) {
                    nextSegment();
                }
            }
        }
        return written;
    }

    // Goes on after a source that cannot rewind: the others and the position here are reset even
    // when the result is false.
    bool rewind() override
    {
        bool ok = true;
        for (const Segment &segment : segments_) {
            if (segment.source && !segment.source->rewind()) {
                ok = false;
            }
        }
        index_ = 0;
        offset_ = 0;
        started_ = false;
        return ok;
    }

private:
    // Clearing started_ makes read rewind the next source before its first byte, even if an
    // earlier part used the same object.
    void nextSegment()
    {
        ++index_;
        offset_ = 0;
        started_ = false;
    }

    std::vector<Segment> segments_;
    qint64 total_;
    // The segment being read; once it equals the number of segments, read returns 0. offset_
    // counts the bytes already taken from this segment.
    size_t index_ = 0;
    qint64 offset_ = 0;
    bool started_ = false;
};

} // namespace

void HttpHeaders::add(QByteArray name, QByteArray value)
{
    entries_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::set(QByteArray name, QByteArray value)
{
    auto first = std::find_if(
        entries_.begin(), entries_.end(), [&](const Entry &entry) { return sameName(entry.first, name); });
    if (first == entries_.end()) {
        entries_.emplace_back(std::move(name), std::move(value));
        return;
    }
    // An index, since erasing invalidates iterators. Nothing before the first match is removed, so
    // it still fits: setting X in A, X, B, X gives A, X, B.
    const auto position = first - entries_.begin();
    // Has to run before the next line moves name away.
    remove(name);
    entries_.insert(entries_.begin() + position, Entry { std::move(name), std::move(value) });
}

void HttpHeaders::remove(QByteArrayView name)
{
    std::erase_if(entries_, [&](const Entry &entry) { return sameName(entry.first, name); });
}

bool HttpHeaders::contains(QByteArrayView name) const
{
    return std::any_of(
        entries_.begin(), entries_.end(), [&](const Entry &entry) { return sameName(entry.first, name); });
}

// The first entry of that name wins; an entry with an empty value is still returned, unlike an
// absent one.
std::optional<QByteArray> HttpHeaders::value(QByteArrayView name) const
{
    for (const Entry &entry : entries_) {
        if (sameName(entry.first, name)) {
            return entry.second;
        }
    }
    return std::nullopt;
}

QList<QByteArray> HttpHeaders::values(QByteArrayView name) const
{
    QList<QByteArray> out;
    for (const Entry &entry : entries_) {
        if (sameName(entry.first, name)) {
            out.append(entry.second);
        }
    }
    return out;
}

MultipartBody::MultipartBody()
    : boundary_(randomBoundary())
{
}

// A given boundary is used as it stands, so the caller must choose one that occurs in no part.
MultipartBody::MultipartBody(QByteArray boundary)
    : boundary_(std::move(boundary))
{
    if (boundary_.isEmpty()) {
        boundary_ = randomBoundary();
    }
}

// Only the name is escaped; the value goes out byte for byte. The CRLF that must precede the
// delimiter comes from the end of the part before.
void MultipartBody::addField(const QByteArray &name, const QByteArray &value)
{
    QByteArray head
        = "--" + boundary_ + "\r\nContent-Disposition: form-data; name=" + quotedParameter(name) + "\r\n\r\n";
    parts_.push_back(Part { std::move(head), value, nullptr });
}

namespace {

QByteArray fileHead(const QByteArray &boundary, const QByteArray &name, const QString &fileName,
    const QByteArray &contentType)
{
    const QByteArray utf8 = fileName.toUtf8();
    QByteArray head = "--" + boundary + "\r\nContent-Disposition: form-data; name=" + quotedParameter(name)
        + "; filename=" + quotedParameter(utf8);
    // The plain parameter above already carries the raw UTF-8 bytes; this adds the encoded form
    // for receivers that read it.
    if (!isAscii(utf8)) {
        head += "; filename*=" + extendedValue(utf8);
    }
    // A type of nothing but blanks and line breaks ends up empty here and gets the default below.
    const QByteArray type = withoutLineBreaks(contentType).trimmed();
    head += "\r\nContent-Type: " + (type.isEmpty() ? QByteArray("application/octet-stream") : type)
        + "\r\n\r\n";
    return head;
}

} // namespace

void MultipartBody::addFile(
    const QByteArray &name, const QString &fileName, const QByteArray &contentType, QByteArray bytes)
{
    parts_.push_back(Part { fileHead(boundary_, name, fileName, contentType), std::move(bytes), nullptr });
}

void MultipartBody::addFile(const QByteArray &name, const QString &fileName, const QByteArray &contentType,
    std::shared_ptr<BodySource> source)
{
    // size() and open() dereference the source's size without checking it again.
    if (!source || !source->size()) {
        throw ClientError("A multipart file part needs a source of known size");
    }
    parts_.push_back(Part { fileHead(boundary_, name, fileName, contentType), {}, std::move(source) });
}

QByteArray MultipartBody::contentType() const
{
    return "multipart/form-data; boundary=" + boundary_;
}

qint64 MultipartBody::size() const
{
    qint64 total = 0;
    for (const Part &part : parts_) {
        // The 2 is the CRLF that open puts after each part's content.
        total += part.head.size() + (part.source ? *part.source->size() : part.bytes.size()) + 2;
    }
    // The 6 is the closing line's "--" before the boundary and "--" CRLF after it: 48 bytes with a
    // generated boundary. This must stay in step with open.
    return total + boundary_.size() + 6;
}

std::shared_ptr<BodySource> MultipartBody::open() const
{
    std::vector<MultipartSource::Segment> segments;
    for (const Part &part : parts_) {
        if (part.source) {
            segments.push_back({ part.head, {}, 0 });
            // The source is shared, not copied, so two readers of one body would move the same
            // position. Its size is asked anew here and in size(), so it must not change
            // meanwhile.
            segments.push_back({ {}, part.source, *part.source->size() });
            segments.push_back({ QByteArrayLiteral("\r\n"), {}, 0 });
        } else {
            // The bytes as their own segment: joined to the head they would be copied whole.
            segments.push_back({ part.head, {}, 0 });
            segments.push_back({ part.bytes, {}, 0 });
            segments.push_back({ QByteArrayLiteral("\r\n"), {}, 0 });
        }
    }
    segments.push_back({ "--" + boundary_ + "--\r\n", {}, 0 });
    return std::make_shared<MultipartSource>(std::move(segments), size());
}

HttpHeaders HttpRequest::finalizedHeaders() const
{
    HttpHeaders out = headers;
    if (const auto *multipart = std::get_if<std::shared_ptr<const MultipartBody>>(&body)) {
        // A Content-Type set by the caller stays, and then has to name this body's boundary
        // itself.
        if (*multipart && !out.contains("Content-Type")) {
            out.add("Content-Type", (*multipart)->contentType());
        }
    }
    // Framing chosen by the caller is left alone, so the two headers are never mixed by this
    // method.
    if (out.contains("Content-Length") || out.contains("Transfer-Encoding")) {
        return out;
    }
    // A null pointer still counts as a body here and gets "Content-Length: 0", even on a GET. A
    // POST without a body gets the same; a plain GET gets neither header.
    const bool hasBody = !std::holds_alternative<std::monostate>(body);
    const bool expectsBody = method == "POST" || method == "PUT" || method == "PATCH";
    if (!hasBody && !expectsBody) {
        return out;
    }
    if (const auto length = contentLength()) {
        out.add("Content-Length", QByteArray::number(*length));
    } else {
        out.add("Transfer-Encoding", "chunked");
    }
    return out;
}

std::optional<qint64> HttpRequest::contentLength() const
{
    return std::visit(
        [](const auto &value) -> std::optional<qint64> {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0;
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                return value.size();
            } else {
                if (!value) {
                    return 0;
                }
                // A source may answer nullopt, which leads to chunked sending; a multipart body
                // always has a number.
                return value->size();
            }
        },
        body);
}

std::shared_ptr<BodySource> HttpRequest::openBody() const
{
    return std::visit(
        [](const auto &value) -> std::shared_ptr<BodySource> {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                return std::make_shared<BytesSource>(value);
            } else if constexpr (std::is_same_v<T, std::shared_ptr<BodySource>>) {
                // The request's own source, not a new one: its position carries over from an
                // earlier reading until it is rewound.
                return value;
            } else {
                if (!value) {
                    return nullptr;
                }
                return value->open();
            }
        },
        body);
}

std::optional<qint64> announcedLength(const HttpHeaders &headers, qint64 limit)
{
    const auto value = headers.value("Content-Length");
    // At most 18 digits always fit a qint64, so the conversion cannot overflow. Signs, spaces and
    // lists such as "5, 5" are turned down.
    if (!value || value->isEmpty() || value->size() > 18
        || !std::all_of(value->begin(), value->end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const qint64 length = value->toLongLong();
    return length <= limit ? std::optional<qint64>(length) : std::nullopt;
}

// The task holds only a reference to the reader, so the caller must keep it alive until the task
// ends.
Task<QByteArray> readAll(BodyReader &reader, qint64 limit, std::optional<qint64> expected)
{
    QByteArray out;
    if (expected) {
        // Capped, so a large expected value cannot reserve more than limit.
        out.reserve(std::min(*expected, limit));
    }
    for (;;) {
        auto chunk = co_await reader.next();
        if (!chunk) {
            break;
        }
        // Tested before appending, so out never exceeds limit: with limit 10 and 8 bytes held, a
        // chunk of 2 passes and one of 3 fails.
        if (out.size() + chunk->size() > limit) {
            reader.cancel();
            throw FormatError("Response exceeds limit");
        }
        out += *chunk;
    }
    co_return out;
}

namespace {

// Takes the pointer by value: the coroutine's own copy keeps the reader alive while next() is
// pending.
Task<std::optional<QByteArray>> nextChunkOf(std::shared_ptr<BodyReader> reader)
{
    co_return co_await reader->next();
}

} // namespace

Task<std::optional<QByteArray>> nextChunkWithin(
    std::shared_ptr<BodyReader> reader, Milliseconds wait, std::string message, TimerSource &timers)
{
    co_return co_await withTimeout(nextChunkOf(std::move(reader)), wait, std::move(message), timers);
}

} // namespace rarade
