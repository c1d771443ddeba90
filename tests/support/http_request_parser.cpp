/*
 * Turns a connection's byte stream into requests with a state machine that can stop between any
 * two bytes and resume. append() queues bytes; next() runs parse(), which moves position_ through
 * input_ and keeps in part_ what it expects next, then drops consumed bytes. parseHead() chooses
 * between a counted body and the chunked path, and both fill request_ through takeBody(). After
 * Bad the state stays wherever parsing stopped, so no later call can find the next request's
 * start.
 */
#include "tests/support/http_request_parser.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace rarade::test {

namespace {

// A head longer than this is refused rather than buffered without end.
constexpr qsizetype headLimit = 1024 * 1024;

std::optional<QByteArray> findHeader(const HeaderList &headers, QByteArrayView name)
{
    for (const auto &[key, value] : headers) {
        if (sameHeaderName(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace

bool sameHeaderName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasHeaderToken(const QByteArray &list, QByteArrayView token)
{
    for (const QByteArray &item : list.split(',')) {
        if (sameHeaderName(item.trimmed(), token)) {
            return true;
        }
    }
    return false;
}

std::optional<QByteArray> FakeRequest::header(QByteArrayView name) const
{
    return findHeader(headers, name);
}

HttpRequestParser::HttpRequestParser(int connection, std::function<void()> continueWanted)
    : connection_(connection)
    , continueWanted_(std::move(continueWanted))
{
}

void HttpRequestParser::append(const QByteArray &bytes)
{
    input_.append(bytes);
}

HttpRequestParser::Step HttpRequestParser::next()
{
    const Step step = parse();
    if (step == Step::NeedMore && position_ == input_.size()) {
        input_.clear(); // a large body is kept once, in the request, not twice
        position_ = 0;
    } else if (step == Step::Complete) {
        // Bytes past the finished request may already begin the next one, so only the consumed
        // front is removed.
        input_.remove(0, position_);
        position_ = 0;
    }
    return step;
}

HttpRequestParser::Step HttpRequestParser::parse()
{
    for (;;) {
        switch (part_) {
        case Part::Head: {
            while (input_.size() - position_ >= 2 && input_[position_] == '\r'
                && input_[position_ + 1] == '\n') {
                position_ += 2; // stray empty lines before a request line
            }
            // Until the blank line arrives, position_ stays at the head's start and the next call
            // searches the same head again.
            const qsizetype end = input_.indexOf("\r\n\r\n", position_);
            if (end < 0) {
                return input_.size() - position_ > headLimit ? Step::Bad : Step::NeedMore;
            }
            const QByteArray head = input_.mid(position_, end - position_);
            position_ = end + 4;
            if (!parseHead(head)) {
                return Step::Bad;
            }
            break;
        }
        case Part::Body:
            // A request without a body has remaining_ 0, so it completes here in the same call
            // that read its head.
            if (!takeBody()) {
                return Step::NeedMore;
            }
            part_ = Part::Head;
            return Step::Complete;
        case Part::ChunkSize: {
            const qsizetype end = input_.indexOf("\r\n", position_);
            if (end < 0) {
                return input_.size() - position_ > headLimit ? Step::Bad : Step::NeedMore;
            }
            QByteArray line = input_.mid(position_, end - position_);
            position_ = end + 2;
            const qsizetype extension = line.indexOf(';');
            if (extension >= 0) {
                line.truncate(extension);
            }
            line = line.trimmed();
            bool ok = false;
            const qint64 size = line.toLongLong(&ok, 16);
            // Fifteen hex digits are at most 60 bits, so an accepted size fits a qint64. Signs are
            // refused separately because toLongLong() would take them. "1a;x=y" has lost its
            // extension by now and gives 26.
            if (!ok || size < 0 || line.size() > 15 || line.startsWith('-') || line.startsWith('+')) {
                return Step::Bad;
            }
            remaining_ = size;
            part_ = size == 0 ? Part::Trailers : Part::ChunkData;
            break;
        }
        case Part::ChunkData:
            if (!takeBody()) {
                return Step::NeedMore;
            }
            part_ = Part::ChunkDataEnd;
            break;
        case Part::ChunkDataEnd:
            if (input_.size() - position_ < 2) {
                return Step::NeedMore;
            }
            if (input_[position_] != '\r' || input_[position_ + 1] != '\n') {
                return Step::Bad;
            }
            position_ += 2;
            part_ = Part::ChunkSize;
            break;
        case Part::Trailers: {
            const qsizetype end = input_.indexOf("\r\n", position_);
            if (end < 0) {
                return input_.size() - position_ > headLimit ? Step::Bad : Step::NeedMore;
            }
            // The empty line ends the request; trailer fields before it are skipped and do not
            // reach the request's headers.
            const bool last = end == position_;
            position_ = end + 2;
            if (last) {
                part_ = Part::Head;
                return Step::Complete;
            }
            break;
        }
        }
    }
}

// Takes what is there and leaves the rest for later calls: with remaining_ 10 and 4 bytes
// buffered, it appends 4, leaves 6 and returns false. Bytes beyond remaining_ stay in the input,
// as they belong to whatever follows.
bool HttpRequestParser::takeBody()
{
    const qint64 take = std::min<qint64>(remaining_, input_.size() - position_);
    request_.body.append(input_.constData() + position_, take);
    position_ += take;
    remaining_ -= take;
    return remaining_ == 0;
}

bool HttpRequestParser::parseHead(const QByteArray &head)
{
    // Starting afresh discards the previous request's headers and body, so a caller must finish
    // with request() before calling next() again.
    request_ = FakeRequest {};
    request_.connection = connection_;
    const QByteArrayList lines = head.split('\n');
    // The caller cut the head before its final CRLF pair, so the last line has no '\r' while each
    // earlier one must end with it. A bare '\n' between lines is thus refused.
    if (lines.size() > 1 && !lines.first().endsWith('\r')) {
        return false;
    }
    const QByteArrayList requestLine = lines.first().chopped(lines.size() > 1 ? 1 : 0).split(' ');
    if (requestLine.size() != 3 || requestLine[0].isEmpty() || requestLine[1].isEmpty()
        || !requestLine[2].startsWith("HTTP/1.")) {
        return false;
    }
    request_.method = requestLine[0];
    const QByteArray &target = requestLine[1];
    const qsizetype question = target.indexOf('?');
    request_.path = question < 0 ? target : target.left(question);
    request_.query = question < 0 ? QByteArray() : target.mid(question + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (!line.endsWith('\r') && i + 1 < lines.size()) {
            return false;
        }
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        const qsizetype colon = line.indexOf(':');
        // Refuses a line without a colon, an empty name, and blanks in the name, which also covers
        // folded continuation lines.
        if (colon <= 0 || line.left(colon).contains(' ') || line.left(colon).contains('\t')) {
            return false;
        }
        request_.headers.emplace_back(line.left(colon), line.mid(colon + 1).trimmed());
    }
    const bool http10 = requestLine[2] == "HTTP/1.0";
    const QByteArray connectionHeader = findHeader(request_.headers, "connection").value_or(QByteArray());
    closeAfterAnswer_ = http10 ? !hasHeaderToken(connectionHeader, "keep-alive")
                               : hasHeaderToken(connectionHeader, "close");

    bool chunked = false;
    qint64 length = 0;
    // Transfer-Encoding takes precedence: when it is present, Content-Length is not even looked
    // at. Chunked must be the last coding, since otherwise nothing here would mark the body's end.
    if (const auto coding = findHeader(request_.headers, "transfer-encoding")) {
        const QByteArrayList codings = coding->split(',');
        if (!sameHeaderName(codings.last().trimmed(), "chunked")) {
            return false;
        }
        chunked = true;
    } else {
        std::optional<qint64> declared;
        for (const auto &[name, value] : request_.headers) {
            if (!sameHeaderName(name, "content-length")) {
                continue;
            }
            bool ok = false;
            const qint64 parsed = value.toLongLong(&ok);
            // Repeated lengths pass only when they agree: 5 and 5 give 5, 5 and 6 are refused.
            if (!ok || parsed < 0 || (declared && *declared != parsed)) {
                return false;
            }
            declared = parsed;
        }
        length = declared.value_or(0);
    }
    const auto expect = findHeader(request_.headers, "expect");
    // Without a body to wait for, no callback is made. It runs inside next(), before part_ and
    // remaining_ are set for the body, so it must not call back into this parser.
    if (expect && sameHeaderName(*expect, "100-continue") && !http10 && (chunked || length > 0)) {
        continueWanted_();
    }
    if (chunked) {
        part_ = Part::ChunkSize;
    } else {
        part_ = Part::Body;
        remaining_ = length;
    }
    return true;
}

} // namespace rarade::test
