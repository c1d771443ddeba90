#pragma once

#include "app/net/office/office_library_router.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What the office node's copy of the legal library answers: a page of a library PDF rendered as a
// PNG, or a byte range of a library file. The checks here decide whether a node answer is usable;
// nothing from them means the caller takes the other source (object storage, or the whole PDF).
namespace rarade {

struct LocalLibraryRead {
    // A PNG image for a page; the file's bytes of the range for a range.
    QByteArray bytes;
    // The file's page count for a page; its size in bytes for a range.
    qint64 total = 0;
    // The content identity of the library file version on the node (64 lower-case hex digits).
    QString identity;
};

namespace library {

inline constexpr qint64 maxPage = 100'000;
inline constexpr qint64 pageWidth = 1600;
inline constexpr qint64 maxPageBytes = 8'388'608;
inline constexpr qint64 maxRangeBytes = 1'048'576;
inline constexpr qint64 maxFileBytes = 1'073'741'824;

struct ContentRange {
    qint64 first = 0;
    qint64 last = 0;
    qint64 size = 0;
};

// "bytes " first "-" last "/" size, all decimal; nullopt for anything else. A number past 64 bits
// reads as the largest one.
std::optional<ContentRange> parseContentRange(const QByteArray &value);
// A media type without its parameters: the text before the first ";", trimmed.
QByteArray mediaType(const std::optional<QByteArray> &contentType);
// 64 lower-case hexadecimal digits.
bool isContentIdentity(QStringView text);

// The node's answer to a page request: the page, nullopt for an answer of another kind, or
// ApiFailure "unauthorized" (401/403 with that status) / "invalid_response" (a PNG that fails a check).
std::optional<LocalLibraryRead> acceptedPage(const NodeResponse &answer, qint64 page);

// The node's answer to a range request for [start, end): the range, or ApiFailure "invalid_response".
LocalLibraryRead acceptedRange(const NodeResponse &answer, qint64 start, qint64 end);

} // namespace library

} // namespace rarade
