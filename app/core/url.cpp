/*
 * Builds request URLs as raw bytes. buildUrl joins the base, the path from encodePath and the
 * query from encodeQuery; both pass their text through percentEncode, so the separators written
 * here stay distinct from the same characters inside a value.
 */
#include "app/core/url.h"

namespace rarade::url {

namespace {

bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

} // namespace

QByteArray percentEncode(QStringView text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // Three output bytes per input byte is the worst case, so the loop never has to reallocate.
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        if (isUnreserved(c)) {
            out.append(c);
        } else {
            // char may be signed, and a byte such as 0xC3 would then shift to a negative index. As
            // unsigned it gives hex[12] and hex[3], so "%C3".
            const auto byte = static_cast<unsigned char>(c);
            out.append('%');
            out.append(hex[byte >> 4]);
            out.append(hex[byte & 0x0F]);
        }
    }
    return out;
}

QByteArray encodePath(const QStringList &segments)
{
    if (segments.isEmpty()) {
        return QByteArrayLiteral("/");
    }
    QByteArray out;
    for (const QString &segment : segments) {
        out.append('/');
        // percentEncode keeps dots, so these two segments need their own branches; "..." passes
        // through unchanged.
        if (segment == QLatin1String(".")) {
            out.append("%2E");
        } else if (segment == QLatin1String("..")) {
            out.append("%2E%2E");
        } else {
            out.append(percentEncode(segment));
        }
    }
    return out;
}

QByteArray encodeQuery(const QueryItems &query)
{
    QByteArray out;
    for (const auto &[key, value] : query) {
        // Each item writes at least "=", so a non-empty out means an item came before.
        if (!out.isEmpty()) {
            out.append('&');
        }
        out.append(percentEncode(key));
        out.append('=');
        out.append(percentEncode(value));
    }
    return out;
}

QByteArray buildUrl(QByteArrayView base, const QStringList &segments, const QueryItems &query)
{
    if (base.endsWith('/')) {
        base.chop(1);
    }
    QByteArray out = base.toByteArray();
    out.append(encodePath(segments));
    if (!query.empty()) {
        out.append('?');
        out.append(encodeQuery(query));
    }
    return out;
}

} // namespace rarade::url
