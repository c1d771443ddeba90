/*
 * Splits a form body at its boundary delimiters and maps each part's name to its raw bytes.
 * multipartFields() takes the boundary from the request's header and hands the body to
 * parseMultipart(), where a repeated name keeps its last part.
 */
#include "tests/support/multipart_reader.h"

namespace rarade::test {

std::map<QByteArray, QByteArray> parseMultipart(const QByteArray &body, const QByteArray &boundary)
{
    std::map<QByteArray, QByteArray> fields;
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        if (body.mid(at, 2) == "--") {
            break;
        }
        // The CRLF before a delimiter belongs to the delimiter, so it stays out of the part's
        // bytes. A part with no delimiter after it is left out.
        const qsizetype next = body.indexOf("\r\n" + delimiter, at);
        if (next < 0) {
            break;
        }
        const QByteArray part = body.mid(at + 2, next - at - 2);
        const qsizetype headEnd = part.indexOf("\r\n\r\n");
        const QByteArray head = part.left(headEnd);
        const qsizetype nameAt = head.indexOf("name=\"") + 6;
        const QByteArray name = head.mid(nameAt, head.indexOf('"', nameAt) - nameAt);
        fields[name] = part.mid(headEnd + 4);
        at = next + 2;
    }
    return fields;
}

std::map<QByteArray, QByteArray> multipartFields(const FakeRequest &request)
{
    const QByteArray type = request.header("Content-Type").value_or(QByteArray());
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0) {
        return {};
    }
    QByteArray boundary = type.mid(at + 9);
    if (const qsizetype end = boundary.indexOf(';'); end >= 0) {
        boundary.truncate(end);
    }
    // Quotes are header syntax, not boundary text: "ab" in quotes must match --ab in the body.
    if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() >= 2) {
        boundary = boundary.mid(1, boundary.size() - 2);
    }
    return parseMultipart(request.body, boundary);
}

} // namespace rarade::test
