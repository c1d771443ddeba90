#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

// Records and JSON bodies. The ordered type keeps the server's key order and keeps 3.0 apart from 3.
// Read records through these helpers, never operator[] (which inserts on a non-const value).
namespace rarade {

using Json = nlohmann::ordered_json;

namespace json {

// The member `key` of an object, or nullptr when value is not an object or has no such member.
const Json *find(const Json &value, std::string_view key);
// The same member, to cut or move out of in place.
Json *findMutable(Json &value, std::string_view key);
bool contains(const Json &value, std::string_view key);

// The member as text, only when it is a JSON string.
std::optional<QString> text(const Json &value, std::string_view key);
// The member as text when it is a JSON string, otherwise fallback (a field drawn or sent as text).
QString textOr(const Json &value, std::string_view key, const QString &fallback = QString());
// A value's text form as a field or a list shows it: a string's text, a number or boolean as JSON
// writes it; empty for anything else (null, missing, an object, a list), which has no text of its own.
bool isScalar(const Json *value);
QString textForm(const Json *value);
// The member's text form (the same rule): the one way to read a record's field as text.
QString fieldText(const Json &value, std::string_view key);
// The member as an integer, only when it is a JSON integer that fits in 64 signed bits (3.0 is not).
std::optional<qint64> integer(const Json &value, std::string_view key);
// The member as a boolean, only when it is a JSON boolean.
std::optional<bool> boolean(const Json &value, std::string_view key);
// A list answer's "total" as a count of records: a JSON integer from 0 up; none for anything else
// (missing, negative, a fraction, a text, a number past 64 signed bits), which pages as unknown.
std::optional<qint64> total(const Json &answer);

// The same tests on a value itself.
std::optional<QString> asText(const Json &value);
std::optional<qint64> asInteger(const Json &value);
std::optional<bool> asBoolean(const Json &value);

// Parses outside input: UTF-8 JSON, depth at most 64, at most 10,000 keys per object. Throws
// FormatError("invalid_response") on anything else. The parse stops at the first key or level past
// a limit. A repeated key is nlohmann's way: it keeps its first position and takes the last value
// (each occurrence counts towards the limit). Member look-up in the ordered type is linear, which
// is what the key limit bounds. A leading UTF-8 byte order mark is skipped. A NUL byte anywhere
// is refused (the value must be the whole input).
Json parse(QByteArrayView bytes);

// Compact JSON as the server reads it (key order kept, non-ASCII raw, 3.0 kept as 3.0); invalid UTF-8
// in a string is written as U+FFFD rather than thrown.
QByteArray compact(const Json &value);

// Canonical JSON for digests and signatures: compact; object keys sorted by UTF-16 code units at
// every depth; only '"', '\\' and U+0000-U+001F escaped (\b \t \n \f \r, else \u00xx lower-case);
// '/' and non-ASCII raw; integers in plain decimal. Throws FormatError("Canonical JSON needs integer
// numbers") for a non-integer number, FormatError("Canonical JSON needs UTF-8 text") for a string or
// key that is not UTF-8, and FormatError("Canonical JSON needs JSON values") for a binary value.
// allowFloats writes a non-integer number as its shortest round-trip text instead (for comparing
// documents, never for signatures).
struct CanonicalOptions {
    bool allowFloats = false;
};
QByteArray canonical(const Json &value, const CanonicalOptions &options = {});

std::string toStd(const QString &text);
QString fromStd(const std::string &text);

} // namespace json
} // namespace rarade
