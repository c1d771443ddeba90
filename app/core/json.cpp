/*
 * Reads JSON under fixed limits, looks up members without throwing, and writes compact or
 * canonical text. Parsing feeds the library's events to a builder that fills the result in place,
 * and a refusal of any kind ends in one FormatError. The lookups all go through one search and
 * return nothing both for a missing member and for one of the wrong type. Canonical writing walks
 * the tree recursively, sorts the members and throws on what it cannot represent, whereas compact
 * writing keeps the stored order and replaces bad text.
 */
#include "app/core/json.h"

#include "app/core/errors.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace rarade::json {

namespace {

// Counts open objects and arrays together: 64 nested ones pass, and the 65th stops the parse.
constexpr std::size_t maxDepth = 64;
// Counts key events, so a repeated key uses up the limit each time it appears.
constexpr std::size_t maxKeysPerObject = 10'000;

const char *const invalidResponse = "invalid_response";

// Builds the value from nlohmann's SAX events and stops the parse as soon as a limit is passed, so
// that a hostile body costs no more than the limits allow. The events are applied exactly as
// nlohmann's own DOM parser applies them; in particular a repeated key keeps its first position and
// takes the last value.
class LimitedBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // The root is filled while parsing runs, so it must outlive the builder, and after a stopped
    // parse it holds only part of the document.
    explicit LimitedBuilder(Json &root)
        : root_(root)
    {
    }

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return add(Json(value)); }
    bool number_float(number_float_t value, const string_t &) { return add(Json(value)); }
    bool string(string_t &value) { return add(Json(std::move(value))); }
    // The JSON reader never reports binary values.
    bool binary(binary_t &) { return false; }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    // Prepares the slot for the value that follows: the grammar guarantees a value event, or the
    // start of a container, right after each key.
    bool key(string_t &name)
    {
        Level &level = levels_.back();
        if (++level.keys > maxKeysPerObject) {
            return false;
        }
        // The members' list copies what it holds when it grows (its keys are const): grow it here,
        // moving the values, so that an "items" of 100,000 records is not copied for the "total"
        // after it.
        Json::object_t &members = level.container->get_ref<Json::object_t &>();
        // Only the innermost open container ever grows, so the pointers in levels_ stay valid
        // although the members move. A member_ left from an earlier key may dangle here, but it is
        // set again below before use. Capacity goes 0, 4, 8, 16.
        if (members.size() == members.capacity()) {
            Json::object_t grown;
            grown.reserve(std::max<std::size_t>(4, members.capacity() * 2));
            for (auto &member : members) {
                grown.emplace_back(member.first, std::move(member.second));
            }
            members.swap(grown);
        }
        // Indexing adds a null member for a new key and finds the existing one for a repeated key,
        // whose value is then overwritten.
        member_ = &(*level.container)[std::move(name)];
        return true;
    }

    // Returning false instead of throwing makes sax_parse report failure; the position and message
    // are dropped.
    bool parse_error(std::size_t, const std::string &, const Json::exception &) { return false; }

private:
    struct Level {
        // Points into the tree under construction, not to a copy.
        Json *container;
        std::size_t keys;
    };

    // Places a value where the grammar says it goes and returns where it now lives.
    Json *place(Json &&value)
    {
        // With no container open, the value is the whole document.
        if (levels_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json *container = levels_.back().container;
        if (container->is_array()) {
            container->push_back(std::move(value));
            return &container->back();
        }
        *member_ = std::move(value);
        return member_;
    }

    bool add(Json &&value)
    {
        place(std::move(value));
        return true;
    }

    bool open(Json &&container)
    {
        // Checked before placing, so a container that is too deep is never stored.
        if (levels_.size() >= maxDepth) {
            return false;
        }
        levels_.push_back({ place(std::move(container)), 0 });
        return true;
    }

    bool close()
    {
        // The outer level needs no saved slot: member_ may still point into the closed container,
        // but the outer object's next value comes only after its own key event.
        levels_.pop_back();
        return true;
    }

    Json &root_;
    std::vector<Level> levels_;
    Json *member_ = nullptr;
};

// Decodes strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) into UTF-16 code
// units; false when the bytes are not UTF-8.
bool toUtf16(std::string_view bytes, std::u16string &out)
{
    out.clear();
    // Enough for any input: no sequence gives more UTF-16 units than it has bytes.
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        char32_t code;
        std::size_t length;
        // The smallest code point that needs this length. Anything below it is an overlong form:
        // E0 80 AF decodes to 0x2F, under 0x800, and is refused.
        char32_t least;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            code = lead & 0x1F;
            length = 2;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            code = lead & 0x0F;
            length = 3;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            code = lead & 0x07;
            length = 4;
            least = 0x10000;
        } else {
            // Catches continuation bytes without a lead, C0 and C1, which could only begin
            // overlong forms, and F5 upwards, which lie beyond U+10FFFF.
            return false;
        }
        // Refuses a sequence cut off by the end of the text, before the loop below reads past it.
        if (bytes.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // The lead byte alone cannot rule these out: F4 90 80 80 gives 0x110000, and ED A0 80
        // gives the surrogate 0xD800.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        if (code >= 0x10000) {
            // Splits the rest into two halves of ten bits: U+1F600 leaves 0xF600, which gives D83D
            // and DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return true;
}

[[noreturn]] void refuseText()
{
    throw FormatError("Canonical JSON needs UTF-8 text");
}

// Expects text already checked as UTF-8, since it escapes byte by byte and copies everything from
// 0x20 up, except the quote and the backslash, unchanged.
void writeCanonicalString(std::string_view text, std::string &out)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out.push_back(hex[byte >> 4]);
                out.push_back(hex[byte & 0x0F]);
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

template<typename Integer> void writeInteger(Integer value, std::string &out)
{
    // The longest 64-bit integer, -9223372036854775808, takes 20 characters, so to_chars cannot
    // run out of room and its error code needs no check.
    char buffer[24];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    out.append(buffer, result.ptr);
}

// Appends to out as it goes, so a throw leaves partial text there; canonical() keeps that text in
// a local that is lost with the exception.
void writeCanonical(const Json &value, std::string &out, const CanonicalOptions &options)
{
    switch (value.type()) {
    case Json::value_t::null:
        out += "null";
        return;
    case Json::value_t::boolean:
        out += value.get<bool>() ? "true" : "false";
        return;
    case Json::value_t::number_integer:
        writeInteger(value.get<Json::number_integer_t>(), out);
        return;
    case Json::value_t::number_unsigned:
        writeInteger(value.get<Json::number_unsigned_t>(), out);
        return;
    case Json::value_t::number_float:
        if (!options.allowFloats) {
            throw FormatError("Canonical JSON needs integer numbers");
        }
        // The shortest text that reads back as the same number; 3.0 stays apart from 3.
        out += value.dump();
        return;
    case Json::value_t::string: {
        const auto &text = value.get_ref<const Json::string_t &>();
        // Only the check matters here; the text is written from its original bytes.
        std::u16string ignored;
        if (!toUtf16(text, ignored)) {
            refuseText();
        }
        writeCanonicalString(text, out);
        return;
    }
    case Json::value_t::array: {
        out.push_back('[');
        bool first = true;
        for (const Json &element : value) {
            if (!first) {
                out.push_back(',');
            }
            first = false;
            writeCanonical(element, out, options);
        }
        out.push_back(']');
        return;
    }
    case Json::value_t::object: {
        struct Member {
            // The name in UTF-16, used only for sorting. The name and value beside it are pointers
            // into the tree, which must not change while they are in use.
            std::u16string order;
            const std::string *name;
            const Json *value;
        };
        std::vector<Member> members;
        members.reserve(value.size());
        for (const auto &[name, member] : value.items()) {
            Member entry { {}, &name, &member };
            if (!toUtf16(name, entry.order)) {
                refuseText();
            }
            members.push_back(std::move(entry));
        }
        // Compares UTF-16 units, not bytes, and the two orders differ: U+1F600 starts with D83D
        // and sorts before U+FF5E, while its UTF-8 bytes would put it after.
        std::stable_sort(members.begin(), members.end(),
            [](const Member &a, const Member &b) { return a.order < b.order; });
        out.push_back('{');
        bool first = true;
        for (const Member &member : members) {
            if (!first) {
                out.push_back(',');
            }
            first = false;
            writeCanonicalString(*member.name, out);
            out.push_back(':');
            writeCanonical(*member.value, out, options);
        }
        out.push_back('}');
        return;
    }
    case Json::value_t::binary:
    case Json::value_t::discarded:
        throw FormatError("Canonical JSON needs JSON values");
    }
}

} // namespace

Json *findMutable(Json &value, std::string_view key)
{
    // The cast is sound because the caller passed a mutable value; the search itself is shared
    // with the const form.
    return const_cast<Json *>(find(std::as_const(value), key));
}

const Json *find(const Json &value, std::string_view key)
{
    // Anything but an object simply has no members, so lookups can be chained on unexpected
    // answers without a type check.
    if (!value.is_object()) {
        return nullptr;
    }
    // A linear search in stored order. The pointer returned stays good only until the object's
    // members change.
    for (const auto &[name, member] : value.get_ref<const Json::object_t &>()) {
        if (name == key) {
            return &member;
        }
    }
    return nullptr;
}

bool contains(const Json &value, std::string_view key)
{
    return find(value, key) != nullptr;
}

std::optional<QString> text(const Json &value, std::string_view key)
{
    const Json *member = find(value, key);
    return member ? asText(*member) : std::nullopt;
}

QString textOr(const Json &value, std::string_view key, const QString &fallback)
{
    // The fallback also replaces a value that is not a string; an empty string is kept.
    return text(value, key).value_or(fallback);
}

bool isScalar(const Json *value)
{
    // JSON null is not a scalar here, so it is treated like a missing member.
    return value != nullptr && (value->is_string() || value->is_number() || value->is_boolean());
}

QString textForm(const Json *value)
{
    if (!isScalar(value)) {
        // An object or a list has no text of its own: written out, its JSON would reach a label, or
        // go back to the server through a form that started from it.
        return {};
    }
    if (value->is_string()) {
        return fromStd(value->get_ref<const std::string &>());
    }
    // Numbers and booleans take their JSON spelling: 5 gives "5" and true gives "true".
    return QString::fromUtf8(compact(*value));
}

QString fieldText(const Json &value, std::string_view key)
{
    return textForm(find(value, key));
}

std::optional<qint64> integer(const Json &value, std::string_view key)
{
    const Json *member = find(value, key);
    return member ? asInteger(*member) : std::nullopt;
}

std::optional<qint64> total(const Json &answer)
{
    const std::optional<qint64> count = integer(answer, "total");
    // A negative count is treated like a missing one, so callers that get a number can rely on
    // zero or more.
    if (!count || *count < 0) {
        return std::nullopt;
    }
    return count;
}

std::optional<bool> boolean(const Json &value, std::string_view key)
{
    const Json *member = find(value, key);
    return member ? asBoolean(*member) : std::nullopt;
}

std::optional<QString> asText(const Json &value)
{
    if (!value.is_string()) {
        return std::nullopt;
    }
    return fromStd(value.get_ref<const Json::string_t &>());
}

std::optional<qint64> asInteger(const Json &value)
{
    // Must come first, because is_number_integer() is also true for unsigned values and the range
    // check would be skipped. 9223372036854775808, one above the qint64 maximum, gives none.
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<Json::number_unsigned_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return static_cast<qint64>(unsignedValue);
    }
    if (value.is_number_integer()) {
        return static_cast<qint64>(value.get<Json::number_integer_t>());
    }
    // Floats give none even when they are whole: 3.0 is not taken as 3.
    return std::nullopt;
}

std::optional<bool> asBoolean(const Json &value)
{
    if (!value.is_boolean()) {
        return std::nullopt;
    }
    return value.get<bool>();
}

Json parse(QByteArrayView bytes)
{
    Json result;
    LimitedBuilder builder(result);
    const char *begin = bytes.data();
    const char *end = begin + bytes.size();
    // nlohmann's reader takes a NUL byte for the end of input, so bytes after one would be ignored
    // rather than refused. JSON has no place for a raw NUL (a string must escape it): refuse any.
    if (std::find(begin, end, '\0') != end) {
        throw FormatError(invalidResponse);
    }
    bool parsed = false;
    try {
        // The two flags make the reader refuse anything but whitespace after the document, and
        // refuse comments. Empty input fails as well.
        parsed = Json::sax_parse(begin, end, &builder, Json::input_format_t::json, true, false);
    } catch (const Json::exception &) {
        parsed = false;
    }
    if (!parsed) {
        throw FormatError(invalidResponse);
    }
    return result;
}

QByteArray compact(const Json &value)
{
    // Invalid UTF-8 in a string comes out as U+FFFD rather than as an exception.
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray canonical(const Json &value, const CanonicalOptions &options)
{
    std::string out;
    // Unlike compact(), this throws FormatError on invalid UTF-8 and, unless the options allow
    // them, on floats, so equal text is never made from damaged strings.
    writeCanonical(value, out, options);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

std::string toStd(const QString &text)
{
    // Yields UTF-8, the encoding the JSON strings hold; fromStd() is the way back.
    return text.toStdString();
}

QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace rarade::json
