/*
 * Pins down the JSON layer with tables of inputs. Parsing refuses malformed, too deep or too wide
 * input with a FormatError, and the field readers return nothing for a value of another kind
 * instead of converting it. Two writers follow different rules: compact() keeps member order and
 * repairs broken text, while canonical() sorts keys and throws on what it cannot write exactly.
 * Expected output is compared byte for byte, so changes in escaping or number form show up here.
 */
#include "app/core/errors.h"
#include "app/core/json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace rarade {
namespace {

using namespace std::string_literals;

QByteArray bytes(const std::string &text)
{
    // The explicit size keeps embedded NUL bytes; building from a bare char pointer would stop at
    // the first one.
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string nestedArrays(int depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

// nestedObjects(2) gives {"k":{"k":1}}: two levels, as the scalar in the middle adds none.
std::string nestedObjects(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "{\"k\":";
    }
    text += "1";
    text += std::string(depth, '}');
    return text;
}

// "k0":0,"k1":1,... without the braces.
std::string members(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += ',';
        }
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text;
}

std::string objectWithKeys(int count)
{
    return "{" + members(count) + "}";
}

// Parse failures carry the fixed code, never the parser's message.
void expectRefused(const std::string &input)
{
    try {
        json::parse(bytes(input));
        // Reached only if parse() returned. The failure is non-fatal, so later rows still run; an
        // exception of another type is not caught here and fails the test.
        ADD_FAILURE() << "accepted";
    } catch (const FormatError &error) {
        EXPECT_EQ(error.text(), QStringLiteral("invalid_response"));
    }
}

TEST(JsonParse, LimitsOnDepthAndKeysPerObject)
{
    struct Row {
        const char *name;
        std::string input;
        bool accepted;
    };
    // The limits are 64 open containers at once and 10,000 members in one object. An object around
    // nestedArrays(63) makes 1 + 63 = 64 levels and passes. In the parent row, "child" and 9,999
    // others make 10,000, so the parent's count must survive the child's own 10,000. The last row
    // has 10,000 distinct keys but 10,001 members, and is refused.
    const std::vector<Row> rows = {
        { "64 nested arrays", nestedArrays(64), true },
        { "65 nested arrays", nestedArrays(65), false },
        { "64 nested objects", nestedObjects(64), true },
        { "65 nested objects", nestedObjects(65), false },
        { "64 levels mixing objects and arrays", "{\"a\":" + nestedArrays(63) + "}", true },
        { "65 levels mixing objects and arrays", "{\"a\":" + nestedArrays(64) + "}", false },
        { "scalars do not add depth", std::string(64, '[') + "1,\"x\",null" + std::string(64, ']'), true },
        { "sibling containers do not add depth", "[" + nestedArrays(63) + "," + nestedArrays(63) + "]",
            true },
        { "10,000 keys", objectWithKeys(10'000), true },
        { "10,001 keys", objectWithKeys(10'001), false },
        { "10,001 keys in a nested object", "[1,{\"a\":" + objectWithKeys(10'001) + "}]", false },
        { "two sibling objects of 10,000 keys each",
            "[" + objectWithKeys(10'000) + "," + objectWithKeys(10'000) + "]", true },
        { "a child's keys do not count for its parent",
            "{\"child\":" + objectWithKeys(10'000) + "," + members(9'999) + "}", true },
        { "a repeated key counts each time", "{" + members(10'000) + ",\"k0\":1}", false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.accepted) {
            EXPECT_NO_THROW(json::parse(bytes(row.input)));
        } else {
            expectRefused(row.input);
        }
    }
}

TEST(JsonParse, StopsAtTheKeyLimitWithoutReadingTheRest)
{
    // Look-up in the ordered type is linear: reading a million keys before counting them would take
    // hours, stopping at the limit takes a fraction of a second.
    const std::string input = objectWithKeys(1'000'000);
    // The steady clock is unaffected by changes to the system time during the run.
    const auto start = std::chrono::steady_clock::now();
    expectRefused(input);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(JsonParse, RefusesWhatIsNotUtf8Json)
{
    struct Row {
        const char *name;
        std::string input;
    };
    // Rows with a NUL need the s suffix, since a plain literal would be cut at it and lose the
    // part under test. Among the byte rows, C0 AF is a two-byte form of "/", ED A0 80 encodes the
    // surrogate U+D800, and F4 90 80 80 would be U+110000, one past the last code point.
    const std::vector<Row> rows = {
        { "empty input", "" },
        { "only white space", " \n" },
        { "unclosed object", "{\"a\":1" },
        { "trailing comma", "[1,]" },
        { "text after the value", "{\"a\":1}x" },
        { "two values", "1 2" },
        { "single quotes", "['a']" },
        { "leading zero", "01" },
        { "NaN", "NaN" },
        { "number overflow", "1e400" },
        { "comment", "/* c */ 1" },
        { "raw control character in a string", "\"a\x01\"" },
        { "byte FF in a string", "\"\xff\"" },
        { "overlong slash", "\"\xc0\xaf\"" },
        { "surrogate written as UTF-8", "\"\xed\xa0\x80\"" },
        { "above U+10FFFF", "\"\xf4\x90\x80\x80\"" },
        { "truncated sequence", "\"\xe2\x82\"" },
        { "lone continuation byte", "\"\x80\"" },
        { "invalid UTF-8 in a key", "{\"\xfe\":1}" },
        { "non-ASCII byte outside a string", "[\xc3\xa9]" },
        { "lone high surrogate escape", "\"\\ud800\"" },
        { "lone low surrogate escape", "\"\\udc00\"" },
        { "bad escape", "\"\\x41\"" },
        // The reader underneath takes a NUL for the end of input; what follows must not hide there.
        { "NUL then a second value and text", "{\"a\":1}\0{\"b\":2} junk"s },
        { "NUL right after an object", "{\"a\":1}\0"s },
        { "NUL after a number", "12\0"s },
        { "NUL after a string", "\"a\"\0"s },
        { "NUL after trailing white space", "[1] \0 x"s },
        { "NUL after a byte order mark", "\xef\xbb\xbf\0{}"s },
        { "NUL inside a string", "\"a\0b\""s },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        expectRefused(row.input);
    }
}

TEST(JsonParse, KeepsTextOrderAndNumberKinds)
{
    // The keys are deliberately out of alphabetical order. The escaped pair D83D DE00 is one
    // character, U+1F600, which is written back as four raw UTF-8 bytes. The last number is the
    // largest unsigned 64-bit value and must not pass through a double, which would change its
    // digits.
    const Json value = json::parse(bytes("{\"z\":\"\xd8\xb9\xd9\x85\xd8\xa7\xd9\x86\",\"a\":3.0,\"m\":3,"
                                         "\"e\":\"\\ud83d\\ude00\",\"big\":18446744073709551615}"));
    EXPECT_EQ(json::compact(value),
        bytes("{\"z\":\"\xd8\xb9\xd9\x85\xd8\xa7\xd9\x86\",\"a\":3.0,\"m\":3,"
              "\"e\":\"\xf0\x9f\x98\x80\",\"big\":18446744073709551615}"));
    EXPECT_EQ(json::text(value, "z"), QStringLiteral("عمان"));
    EXPECT_EQ(json::text(value, "e"), QStringLiteral("😀"));
    // The kind decides, not the value: 3.0 was written as a float, so it is not read as 3.
    EXPECT_EQ(json::integer(value, "a"), std::nullopt) << "3.0 is not an integer";
    EXPECT_EQ(json::integer(value, "m"), 3);
}

TEST(JsonParse, AnEscapedNulIsText)
{
    // The input holds the six characters of the escape, not a NUL byte, so the refusal of raw NULs
    // does not apply.
    const Json value = json::parse(bytes("[\"a\\u0000b\"]"));
    EXPECT_EQ(value.at(0).get_ref<const std::string &>(), "a\0b"s);
}

TEST(JsonParse, RepeatedKeyKeepsFirstPlaceAndLastValue)
{
    // The second "a" replaces the value, even one of another kind, but keeps the place of the
    // first, so "a" still precedes "b".
    const Json value = json::parse(bytes("{\"a\":1,\"b\":2,\"a\":{\"c\":3}}"));
    EXPECT_EQ(json::compact(value), bytes("{\"a\":{\"c\":3},\"b\":2}"));
}

TEST(JsonFields, ReadOnlyTheirOwnKind)
{
    // "aboveMax" and "belowMin" lie one step outside qint64. "exp" is a whole number in value, yet
    // its exponent makes it a float.
    const Json record = json::parse(bytes(R"({
        "text": "x", "empty": "", "int": -7, "zero": 0, "float": 3.0, "half": 0.5, "exp": 1e2,
        "max": 9223372036854775807, "min": -9223372036854775808,
        "aboveMax": 9223372036854775808, "belowMin": -9223372036854775809,
        "yes": true, "no": false, "null": null, "numberText": "3", "boolText": "true",
        "list": [1], "object": {"text": "inner"}
    })"));
    // Each optional is what one reader should return, and a row sets at most one of them.
    struct Row {
        const char *key;
        std::optional<QString> text;
        std::optional<qint64> integer;
        std::optional<bool> boolean;
    };
    // The "empty" row expects a text that is present but empty, unlike the {} of other kinds. "3"
    // and "true" in quotes stay text and are not read as a number or a boolean.
    const std::vector<Row> rows = {
        { "text", QStringLiteral("x"), {}, {} },
        { "empty", QString(), {}, {} },
        { "int", {}, -7, {} },
        { "zero", {}, 0, {} },
        { "float", {}, {}, {} },
        { "half", {}, {}, {} },
        { "exp", {}, {}, {} },
        { "max", {}, std::numeric_limits<qint64>::max(), {} },
        { "min", {}, std::numeric_limits<qint64>::min(), {} },
        { "aboveMax", {}, {}, {} },
        { "belowMin", {}, {}, {} },
        { "yes", {}, {}, true },
        { "no", {}, {}, false },
        { "null", {}, {}, {} },
        { "numberText", QStringLiteral("3"), {}, {} },
        { "boolText", QStringLiteral("true"), {}, {} },
        { "list", {}, {}, {} },
        { "object", {}, {}, {} },
        { "missing", {}, {}, {} },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        // A member holding null counts as present; just the "missing" row is absent.
        EXPECT_EQ(json::contains(record, row.key), std::string_view(row.key) != "missing");
        EXPECT_EQ(json::text(record, row.key), row.text);
        // The fallback also stands in for a value of the wrong kind, but not for an empty text.
        EXPECT_EQ(json::textOr(record, row.key, QStringLiteral("—")), row.text.value_or(QStringLiteral("—")));
        EXPECT_EQ(json::integer(record, row.key), row.integer);
        EXPECT_EQ(json::boolean(record, row.key), row.boolean);
        if (const Json *member = json::find(record, row.key)) {
            EXPECT_EQ(json::asText(*member), row.text);
            EXPECT_EQ(json::asInteger(*member), row.integer);
            EXPECT_EQ(json::asBoolean(*member), row.boolean);
        }
    }
    // The text form writes numbers and booleans as JSON does and gives nothing for what has no text.
    const std::vector<std::pair<const char *, QString>> fields = { { "text", QStringLiteral("x") },
        { "empty", QString() }, { "int", QStringLiteral("-7") }, { "float", QStringLiteral("3.0") },
        { "exp", QStringLiteral("100.0") }, { "aboveMax", QStringLiteral("9223372036854775808") },
        { "yes", QStringLiteral("true") }, { "numberText", QStringLiteral("3") }, { "null", QString() },
        { "list", QString() }, { "object", QString() }, { "missing", QString() } };
    // Numbers keep their kind in this form: 1e2 becomes "100.0", and 9223372036854775808 keeps its
    // digits although integer() gives nothing for it.
    for (const auto &[key, text] : fields) {
        SCOPED_TRACE(key);
        EXPECT_EQ(json::fieldText(record, key), text);
        // For "missing", find() returns a null pointer, so textForm() must accept one and give an
        // empty text.
        EXPECT_EQ(json::textForm(json::find(record, key)), text);
    }
    // Comparing addresses shows that find() points into the record instead of at a copy; such a
    // pointer lasts no longer than the record.
    EXPECT_EQ(json::find(record, "null"), &record.at("null")) << "a null member is found";
    EXPECT_EQ(json::find(record, "tex"), nullptr) << "no prefix match";
    EXPECT_EQ(json::text(*json::find(record, "object"), "text"), QStringLiteral("inner"));
    EXPECT_EQ(record.size(), 18u) << "reading never inserts";
}

TEST(JsonFields, NothingIsFoundInValuesThatAreNotObjects)
{
    // The array holds "text" as an element, which is not a member name, and the key "0" must not
    // be taken as an index into it.
    for (const char *input : { "[\"text\"]", "\"text\"", "1", "null", "true" }) {
        SCOPED_TRACE(input);
        const Json value = json::parse(QByteArrayView(input));
        EXPECT_EQ(json::find(value, "text"), nullptr);
        EXPECT_FALSE(json::contains(value, "0"));
        EXPECT_EQ(json::text(value, "text"), std::nullopt);
    }
}

TEST(JsonCompact, KeepsOrderAndTextAndNeverThrows)
{
    Json value = Json::object();
    value["b"] = "/\x7f\xc3\xa9\n\x01";
    value["a"] = 0.5;
    // FF is never valid in UTF-8. compact() writes the replacement character U+FFFD, bytes EF BF
    // BD, in its place instead of throwing.
    value["bad"] = std::string("x\xff", 2);
    EXPECT_EQ(json::compact(value),
        bytes("{\"b\":\"/\x7f\xc3\xa9\\n\\u0001\",\"a\":0.5,\"bad\":\"x\xef\xbf\xbd\"}"));
}

TEST(JsonCanonical, SortsByUtf16AndEscapesOnlyWhatJsonNeeds)
{
    struct Row {
        const char *name;
        std::string input;
        std::string expected;
    };
    // Inputs are parsed first, so sorting and escaping work on decoded text: "\/" comes out as a
    // plain slash, and a key ending in a line break (0A) sorts before one ending in a quote (22).
    // Upper-case B (42) precedes a (61). The integer -0 is written as 0.
    const std::vector<Row> rows = {
        { "keys sorted at every depth, arrays keep their order",
            R"({"b":1,"a":{"d":[3,{"z":1,"y":[{"q":1,"p":2}]}],"c":null}})",
            R"({"a":{"c":null,"d":[3,{"y":[{"p":2,"q":1}],"z":1}]},"b":1})" },
        { "a prefix sorts first", R"({"ab":1,"a":2,"B":3})", R"({"B":3,"a":2,"ab":1})" },
        { "Arabic keys after Latin, in code order", "{\"\xd8\xa8\":1,\"\xd8\xa7\":2,\"z\":3}",
            "{\"z\":3,\"\xd8\xa7\":2,\"\xd8\xa8\":1}" },
        // U+1F600 is D83D DE00 in UTF-16, below U+E000 and U+FF21, though its UTF-8 bytes sort last.
        { "emoji before U+E000 and U+FF21", "{\"\xef\xbc\xa1\":1,\"\xf0\x9f\x98\x80\":2,\"\xee\x80\x80\":3}",
            "{\"\xf0\x9f\x98\x80\":2,\"\xee\x80\x80\":3,\"\xef\xbc\xa1\":1}" },
        { "U+D7FF before emoji", "{\"\xf0\x9f\x98\x80\":1,\"\xed\x9f\xbf\":2}",
            "{\"\xed\x9f\xbf\":2,\"\xf0\x9f\x98\x80\":1}" },
        { "white space removed", " { \"a\" : [ 1 , true , false , null ] , \"b\" : { } , \"c\" : [ ] } ",
            R"({"a":[1,true,false,null],"b":{},"c":[]})" },
        { "short escapes", R"(["\b\t\n\f\r"])", R"(["\b\t\n\f\r"])" },
        { "other controls in lower-case hex", R"(["\u0000\u0001\u000b\u001b\u001f"])",
            R"(["\u0000\u0001\u000b\u001b\u001f"])" },
        { "quote and backslash", R"(["\"\\"])", R"(["\"\\"])" },
        { "slash, DEL and non-ASCII raw", R"(["\/\u007f\u00e9\u0639\ud83d\ude00"])",
            "[\"/\x7f\xc3\xa9\xd8\xb9\xf0\x9f\x98\x80\"]" },
        { "space and printable ASCII raw", R"([" ~!#"])", R"([" ~!#"])" },
        { "escapes in keys", R"({"a\"":1,"a\nb":2})", R"({"a\nb":2,"a\"":1})" },
        { "integers", "[0,-0,7,-7,9223372036854775807,-9223372036854775808,18446744073709551615]",
            "[0,0,7,-7,9223372036854775807,-9223372036854775808,18446744073709551615]" },
        { "top-level string", "\"x\"", "\"x\"" },
        { "top-level integer", "-12", "-12" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(json::canonical(json::parse(bytes(row.input))), bytes(row.expected));
    }
}

TEST(JsonCanonical, RefusesFloatsAndTextThatIsNotUtf8)
{
    struct Row {
        const char *name;
        Json value;
        const char *message;
    };
    const char *floats = "Canonical JSON needs integer numbers";
    const char *utf8 = "Canonical JSON needs UTF-8 text";
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds, so it is
    // parsed as a float and refused as such. The last two rows are built in code because parse()
    // would already have refused their bytes.
    const std::vector<Row> rows = {
        { "3.0", json::parse("3.0"), floats },
        { "0.5", json::parse("0.5"), floats },
        { "exponent", json::parse("1e2"), floats },
        { "integer beyond 64 bits", json::parse("18446744073709551616"), floats },
        { "float deep in an array", json::parse("[1,[2,{\"a\":-0.0}]]"), floats },
        { "float built in code", Json(3.0), floats },
        { "string not UTF-8", Json(std::string("\xc3")), utf8 },
        { "key not UTF-8", Json::object({ { std::string("\xed\xa0\x80"), 1 } }), utf8 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        try {
            json::canonical(row.value);
            ADD_FAILURE() << "accepted";
        } catch (const FormatError &error) {
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

TEST(JsonText, ConvertsThroughUtf8)
{
    const QString text = QStringLiteral("محمد 😀");
    // The bytes are spelled out so that the expected value does not itself come from the
    // conversion. The emoji goes from two UTF-16 units to four UTF-8 bytes.
    const std::string utf8 = "\xd9\x85\xd8\xad\xd9\x85\xd8\xaf \xf0\x9f\x98\x80";
    EXPECT_EQ(json::toStd(text), utf8);
    EXPECT_EQ(json::fromStd(utf8), text);
}

} // namespace
} // namespace rarade

namespace rarade {
namespace {

TEST(JsonCanonical, FloatsAllowedForComparisonKeepTheirForm)
{
    // With floats allowed, keys are still sorted at every depth and 1e2 is written as 100.0. Since
    // 3.0 keeps its fraction, [3.0] and [3] remain different texts.
    const Json value = json::parse(R"({"v":3.0,"a":[0.5,3],"b":{"y":1e2,"x":-2.25}})");
    EXPECT_EQ(json::canonical(value, { .allowFloats = true }),
        QByteArray(R"({"a":[0.5,3],"b":{"x":-2.25,"y":100.0},"v":3.0})"));
    EXPECT_NE(
        json::canonical(json::parse("[3.0]"), { .allowFloats = true }), json::canonical(json::parse("[3]")));
    // Without the option the same value throws, so a caller has to ask for floats explicitly.
    EXPECT_THROW(json::canonical(value), FormatError) << "signatures still refuse floats";
}

} // namespace
} // namespace rarade
