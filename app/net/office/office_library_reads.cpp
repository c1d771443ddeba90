/*
 * Asks the office node for the library status, a rendered page or a byte range, and turns page and
 * range answers into reads only when they pass their checks. Both of those methods refuse bad
 * arguments, take a guard, wait for the router, check the guard and hand the answer to the accept
 * function of its kind. Three outcomes must stay apart: a read, nothing, and an ApiFailure.
 */
#include "app/net/office/office_library_reads.h"

#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/http/lossless_transfer.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace rarade {

namespace library {

namespace {

bool isDecimal(const QByteArray &text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isLowerHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
}

// The digits from at up to the first other character, as a number; digits past 64 bits stand for a
// number too large for any check to accept. Nothing when no digit is there.
std::optional<qint64> digitsAt(QByteArrayView text, qsizetype &at)
{
    const qsizetype begin = at;
    qint64 value = 0;
    bool overflow = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const int digit = text[at] - '0';
        // Tested before multiplying, since signed overflow is undefined: after 922337203685477580
        // a 7 still fits and an 8 does not. The loop goes on after an overflow so that at ends
        // behind the whole number.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) {
            overflow = true;
        } else {
            value = value * 10 + digit;
        }
    }
    if (at == begin) {
        return std::nullopt;
    }
    return overflow ? std::numeric_limits<qint64>::max() : value;
}

} // namespace

std::optional<ContentRange> parseContentRange(const QByteArray &value)
{
    // "bytes <first>-<last>/<size>", read by hand: it is checked for every chunk of a library read.
    constexpr QByteArrayView unit("bytes ");
    if (!value.startsWith(unit)) {
        return std::nullopt;
    }
    qsizetype at = unit.size();
    const auto first = digitsAt(value, at);
    // The bound is tested before the separator is read and stepped over. "bytes 0-99/1000" gives
    // 0, 99 and 1000; whether the numbers make sense together is judged in acceptedRange.
    if (!first || at >= value.size() || value[at++] != '-') {
        return std::nullopt;
    }
    const auto last = digitsAt(value, at);
    if (!last || at >= value.size() || value[at++] != '/') {
        return std::nullopt;
    }
    const auto size = digitsAt(value, at);
    // Nothing may follow the size, and an unknown size written as "*" is refused for lack of
    // digits.
    if (!size || at != value.size()) {
        return std::nullopt;
    }
    return ContentRange { *first, *last, *size };
}

QByteArray mediaType(const std::optional<QByteArray> &contentType)
{
    QByteArray value = contentType.value_or(QByteArray());
    if (const qsizetype cut = value.indexOf(';'); cut >= 0) {
        value.truncate(cut);
    }
    return value.trimmed();
}

bool isContentIdentity(QStringView text)
{
    return text.size() == 64 && std::all_of(text.begin(), text.end(), isLowerHex);
}

std::optional<LocalLibraryRead> acceptedPage(const NodeResponse &answer, qint64 page)
{
    if (answer.status == 401 || answer.status == 403) {
        throw ApiFailure(QStringLiteral("unauthorized"), { .status = answer.status });
    }
    // Another status or media type is no error, as the caller can turn to its other source. Past
    // this point the answer claims to be the page, so a failed check throws.
    if (answer.status != 200 || mediaType(answer.headers.value("content-type")) != "image/png") {
        return std::nullopt;
    }
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    const QString source
        = QString::fromLatin1(answer.headers.value("x-rarade-source").value_or(QByteArray()));
    const QByteArray pages = answer.headers.value("x-rarade-pages").value_or(QByteArray());
    // Six digits are enough for maxPage and keep the conversion from overflowing. The page asked
    // for must lie within the count: page 12 of 10 is refused.
    const bool countOk = isDecimal(pages) && pages.size() <= 6 && pages.toLongLong() >= page
        && pages.toLongLong() <= maxPage;
    if (!isContentIdentity(source) || answer.headers.value("x-rarade-page") != QByteArray::number(page)
        || !countOk || !answer.body.startsWith(pngSignature)) {
        throw ApiFailure::invalidResponse();
    }
    return LocalLibraryRead { .bytes = answer.body, .total = pages.toLongLong(), .identity = source };
}

LocalLibraryRead acceptedRange(const NodeResponse &answer, qint64 start, qint64 end)
{
    int status = answer.status;
    QByteArray type = mediaType(answer.headers.value("content-type"));
    QByteArray body = answer.body;
    QByteArray rangeHeader;
    // The lossless form wraps a partial answer in a 200. Once decoded it is given the status, type
    // and range of a plain 206, so the checks below serve both forms.
    if (answer.headers.value("x-rarade-transfer") == kLosslessTransferToken) {
        if (status != 200 || type != "application/vnd.rarade.lossless"
            || answer.headers.value("x-rarade-original-type") != "application/pdf") {
            throw ApiFailure::invalidResponse();
        }
        try {
            body = decodeLosslessDownload(answer.body, maxRangeBytes);
        } catch (const Error &) {
            throw ApiFailure::invalidResponse();
        }
        status = 206;
        type = "application/pdf";
        rangeHeader = answer.headers.value("x-rarade-original-range").value_or(QByteArray());
    } else {
        rangeHeader = answer.headers.value("content-range").value_or(QByteArray());
    }

    // The entity tag: the identity in double quotes.
    const QString etag = QString::fromLatin1(answer.headers.value("etag").value_or(QByteArray()));
    // 66 characters are the 64 digits and two quotes; a weak tag, which starts with W/, is
    // refused.
    const bool quoted = etag.size() == 66 && etag.startsWith(u'"') && etag.endsWith(u'"')
        && isContentIdentity(QStringView(etag).mid(1, 64));
    const auto range = parseContentRange(rangeHeader);
    // The range must be the one asked for, cut only by the end of the file: for 0 to 1048576 of a
    // 500000-byte file, last must be 499999 and the body 500000 bytes. The file size limit also
    // turns away a size that overflowed in parsing.
    if (status != 206 || !range || !quoted || type != "application/pdf" || range->first != start
        || range->last != std::min(end - 1, range->size - 1) || start >= range->size
        || range->size > maxFileBytes || body.size() != range->last - range->first + 1) {
        throw ApiFailure::invalidResponse();
    }
    return LocalLibraryRead { .bytes = body, .total = range->size, .identity = etag.mid(1, 64) };
}

} // namespace library

Task<std::optional<Json>> ApiClient::localLibraryStatus()
{
    // Server and office come from the guard's context, and the guard is checked after the wait,
    // before the answer is used. The page and range reads keep the same order.
    const RequestGuard guard = requestGuard();
    auto status = co_await localLibrary_->status(guard.context().server, guard.context().office, headers());
    guard.check();
    co_return status;
}

Task<std::optional<LocalLibraryRead>> ApiClient::localLibraryPage(QString path, qint64 page)
{
    if (page < 1 || page > library::maxPage) {
        co_return std::nullopt;
    }
    const RequestGuard guard = requestGuard();
    // acceptedPage demands status 200, so a 206 in reply to the Range header sent here counts as
    // no page.
    const OfficeLibraryRouter::GetOptions options {
        .query = url::QueryItems {
            { QStringLiteral("render"), QStringLiteral("page") },
            { QStringLiteral("page"), QString::number(page) },
            { QStringLiteral("width"), QString::number(library::pageWidth) },
        },
        .extraHeaders = HttpHeaders { { "Range", "bytes=0-7" } },
        .maximum = library::maxPageBytes,
    };
    auto answer = co_await localLibrary_->get(
        guard.context().server, guard.context().office, path, headers(), options);
    guard.check();
    if (!answer) {
        co_return std::nullopt;
    }
    co_return library::acceptedPage(*answer, page);
}

Task<std::optional<LocalLibraryRead>> ApiClient::localLibraryRange(QString path, qint64 start, qint64 end)
{
    // Testing start first keeps the subtraction from overflowing. end is exclusive, while the
    // header names the last byte: 0 and 8 become bytes=0-7.
    if (start < 0 || start >= end || end - start > library::maxRangeBytes) {
        co_return std::nullopt;
    }
    const RequestGuard guard = requestGuard();
    const OfficeLibraryRouter::GetOptions options {
        .extraHeaders = HttpHeaders {
            { "Range", "bytes=" + QByteArray::number(start) + '-' + QByteArray::number(end - 1) },
            { "X-Rarade-Lossless", kLosslessTransferToken },
        },
        .maximum = library::maxRangeBytes,
    };
    auto answer = co_await localLibrary_->get(
        guard.context().server, guard.context().office, path, headers(), options);
    guard.check();
    if (!answer) {
        co_return std::nullopt;
    }
    co_return library::acceptedRange(*answer, start, end);
}

void ApiClient::retryLocalLibraryRead()
{
    // Reads the server and office members directly and takes no guard, since no answer is awaited
    // here.
    localLibrary_->retryReadDiscovery(server_, office_, headers());
}

} // namespace rarade
