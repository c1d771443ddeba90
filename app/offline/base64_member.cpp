/*
 * Turns bytes into Base64 text and back; base64Member reads the member's text, decodes it with
 * fromBase64Text and reports a failure of either step as the same FormatError.
 */
#include "app/offline/base64_member.h"

#include "app/core/errors.h"

#include <nlohmann/json.hpp>

namespace rarade::offline {

std::string base64Text(const QByteArray &bytes)
{
    return bytes.toBase64().toStdString();
}

std::optional<QByteArray> fromBase64Text(const QString &text)
{
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    // Empty text decodes to empty bytes, which is a value and not nullopt.
    return std::move(decoded.decoded);
}

QByteArray base64Member(const Json &object, std::string_view key)
{
    const auto text = json::text(object, key);
    if (!text) {
        throw FormatError("Invalid queue format");
    }
    auto bytes = fromBase64Text(*text);
    if (!bytes) {
        throw FormatError("Invalid queue format");
    }
    return std::move(*bytes);
}

} // namespace rarade::offline
