#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>
#include <vector>

// The one URL encoder: every path segment and every query key and value is percent-encoded as
// UTF-8, keeping only the RFC 3986 unreserved characters (A-Z a-z 0-9 - . _ ~), with upper-case hex.
// "+" becomes %2B, "/" %2F, space %20.
//
// QUrl only parses and checks URLs; it never builds them. QUrl::setPath in DecodedMode encodes the
// "%" of an already encoded "%2F" again, QUrlQuery leaves "+" raw (which servers read as a space),
// and QUrl::toEncoded turns an encoded "%2E%2E" segment back into "..". The bytes built here go to
// the transport as they are.
namespace rarade::url {

// Query parameters in the order they are sent; a key may repeat. Never a QMap or QHash.
using QueryItems = std::vector<std::pair<QString, QString>>;

// The text as UTF-8 with every byte other than an unreserved character written as %XX.
QByteArray percentEncode(QStringView text);

// "/" followed by each encoded segment: {"a", "b/c"} gives "/a/b%2Fc"; no segments give "/". A
// segment that is exactly "." or ".." is written %2E or %2E%2E, so that no client or proxy on the
// way takes it for a step up the path. An empty segment stays empty ("/a//b").
QByteArray encodePath(const QStringList &segments);

// "k=v&k2=v2" with keys and values encoded, in the given order; no items give "".
QByteArray encodeQuery(const QueryItems &query);

// base ("https://host:port", one trailing "/" ignored) + encodePath(segments) + "?" + encodeQuery
// (query), the "?" only when there are items.
QByteArray buildUrl(QByteArrayView base, const QStringList &segments, const QueryItems &query = {});

} // namespace rarade::url
