#pragma once

#include "app/core/json.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

// Standard Base64 with "=" fill, the form of every binary member of the offline stores' files and of
// their keys in the vault. Decoding refuses text with a character outside the standard alphabet or
// a misplaced fill whole, never reading it in part; a fill left out is accepted.
namespace rarade::offline {

std::string base64Text(const QByteArray &bytes);

// The bytes of the text, or nullopt when it is not Base64.
std::optional<QByteArray> fromBase64Text(const QString &text);

// The bytes of a Base64 text member of a store's file; FormatError "Invalid queue format" when the
// member is missing, is not a JSON string or is not Base64.
QByteArray base64Member(const Json &object, std::string_view key);

} // namespace rarade::offline
