/*
 * Raw text goes in and the exact bytes of a URL are expected back, from a single piece of text up
 * to a whole address. The table tests run each row through one function and compare bytes, so a
 * change in hex case, order or separators fails the named row. The tests of whole URLs also pass
 * the result through QUrl, so a second parser has to agree. Input is taken as plain text: what is
 * already encoded gets encoded again.
 */
#include "app/core/url.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <vector>

namespace rarade {
namespace {

TEST(UrlEncode, KeepsOnlyUnreservedCharacters)
{
    struct Row {
        const char *name;
        QString text;
        QByteArray expected;
    };
    // Encoding works on UTF-8 bytes, not on the UTF-16 units a QString holds. "é" is the bytes C3
    // A9 and gives "%C3%A9"; the emoji is two units in the QString but one code point of four
    // bytes, so its halves must not be encoded apart.
    const std::vector<Row> rows = {
        { "unreserved kept", QStringLiteral("AZaz09-._~"), "AZaz09-._~" },
        { "empty", QString(), "" },
        { "plus", QStringLiteral("a+b"), "a%2Bb" },
        { "slash", QStringLiteral("a/b"), "a%2Fb" },
        { "space", QStringLiteral("a b"), "a%20b" },
        { "percent, so encoded text is encoded again", QStringLiteral("%2F"), "%252F" },
        { "question mark", QStringLiteral("?"), "%3F" },
        { "hash", QStringLiteral("#"), "%23" },
        { "ampersand", QStringLiteral("&"), "%26" },
        { "equals", QStringLiteral("="), "%3D" },
        { "other reserved characters", QStringLiteral(":@!$'()*,;[]"),
            "%3A%40%21%24%27%28%29%2A%2C%3B%5B%5D" },
        { "other ASCII", QStringLiteral("\"<>\\^`{|}"), "%22%3C%3E%5C%5E%60%7B%7C%7D" },
        { "controls and DEL", QStringLiteral("\n\t\x7f"), "%0A%09%7F" },
        { "NUL", QString(QChar(u'\0')), "%00" },
        { "Latin-1 as UTF-8, upper-case hex", QStringLiteral("é"), "%C3%A9" },
        { "Arabic", QStringLiteral("محمد"), "%D9%85%D8%AD%D9%85%D8%AF" },
        { "outside the BMP", QStringLiteral("😀"), "%F0%9F%98%80" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(url::percentEncode(row.text), row.expected);
    }
}

// Segments are encoded one by one and each gets a slash in front, so a slash inside a segment
// becomes %2F and cannot split it.
TEST(UrlEncode, PathOfSegments)
{
    struct Row {
        const char *name;
        QStringList segments;
        QByteArray expected;
    };
    // Dots normally stay as they are, so a segment that is exactly "." or ".." needs its own rule;
    // "..." and "a.b" show that the rule looks at the whole segment. An empty segment still adds
    // its slash, which gives "/a//b".
    const std::vector<Row> rows = {
        { "no segments is the root", {}, "/" },
        { "each segment encoded", { QStringLiteral("cases"), QStringLiteral("a/b c") }, "/cases/a%2Fb%20c" },
        { "dot segments cannot climb", { QStringLiteral("a"), QStringLiteral(".."), QStringLiteral(".") },
            "/a/%2E%2E/%2E" },
        { "dots inside a segment stay",
            { QStringLiteral("..."), QStringLiteral("a.b"), QStringLiteral(".x") }, "/.../a.b/.x" },
        { "empty segment kept", { QStringLiteral("a"), QString(), QStringLiteral("b") }, "/a//b" },
        { "Arabic segment", { QStringLiteral("عمان") }, "/%D8%B9%D9%85%D8%A7%D9%86" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(url::encodePath(row.segments), row.expected);
    }
}

TEST(UrlEncode, QueryKeepsOrderAndRepeats)
{
    struct Row {
        const char *name;
        // The items have to keep their order and allow the same key twice, which a map would lose.
        url::QueryItems query;
        QByteArray expected;
    };
    const std::vector<Row> rows = {
        { "empty", {}, "" },
        { "values encoded",
            { { QStringLiteral("a"), QStringLiteral("1") }, { QStringLiteral("b"), QStringLiteral("x+y") } },
            "a=1&b=x%2By" },
        { "order kept, not sorted",
            { { QStringLiteral("z"), QStringLiteral("1") }, { QStringLiteral("a"), QStringLiteral("2") } },
            "z=1&a=2" },
        { "a key may repeat",
            { { QStringLiteral("id"), QStringLiteral("1") }, { QStringLiteral("id"), QStringLiteral("2") } },
            "id=1&id=2" },
        { "keys encoded and separators in values", { { QStringLiteral("a b"), QStringLiteral("&=?#/") } },
            "a%20b=%26%3D%3F%23%2F" },
        { "empty value", { { QStringLiteral("q"), QString() } }, "q=" },
        { "Arabic value", { { QStringLiteral("name"), QStringLiteral("محمد") } },
            "name=%D9%85%D8%AD%D9%85%D8%AF" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(url::encodeQuery(row.query), row.expected);
    }
}

TEST(UrlEncode, BuildsWholeUrls)
{
    struct Row {
        const char *name;
        QByteArray base;
        QStringList segments;
        url::QueryItems query;
        QByteArray expected;
    };
    const std::vector<Row> rows = {
        { "path and query", "https://office.local:8443",
            { QStringLiteral("api"), QStringLiteral("cases"), QStringLiteral("7/8") },
            { { QStringLiteral("q"), QStringLiteral("a+b c") },
                { QStringLiteral("page"), QStringLiteral("2") } },
            "https://office.local:8443/api/cases/7%2F8?q=a%2Bb%20c&page=2" },
        { "no query, no question mark", "https://h:1", { QStringLiteral("x") }, {}, "https://h:1/x" },
        { "trailing slash of the base ignored", "https://h:1/", { QStringLiteral("x") }, {},
            "https://h:1/x" },
        { "base with a path prefix", "https://h:1/v2", { QStringLiteral("x") }, {}, "https://h:1/v2/x" },
        { "root", "https://h:1", {}, { { QStringLiteral("a"), QStringLiteral("1") } }, "https://h:1/?a=1" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray built = url::buildUrl(row.base, row.segments, row.query);
        EXPECT_EQ(built, row.expected);
        EXPECT_TRUE(QUrl::fromEncoded(built, QUrl::StrictMode).isValid())
            << "QUrl checks what the encoder built";
    }
}

TEST(UrlEncode, QueryAndPathSurviveQUrlParsing)
{
    // What the server decodes is what was put in, even for "+", "/" and non-ASCII text.
    const QString value = QStringLiteral("a+b/c d&e=f محمد");
    // The same value is used as path segment and as query value, because both must bring it back
    // unchanged.
    const QUrl parsed = QUrl::fromEncoded(
        url::buildUrl("https://h:1", { value }, { { QStringLiteral("q"), value } }), QUrl::StrictMode);
    ASSERT_TRUE(parsed.isValid());
    // The fully encoded form is ASCII, so toLatin1 loses nothing. mid(1) drops the leading slash
    // and, below, mid(2) drops "q=". fromPercentEncoding leaves a "+" alone, so only %20 can bring
    // back the spaces.
    EXPECT_EQ(QUrl::fromPercentEncoding(parsed.path(QUrl::FullyEncoded).mid(1).toLatin1()), value);
    EXPECT_EQ(QUrl::fromPercentEncoding(parsed.query(QUrl::FullyEncoded).mid(2).toLatin1()), value);
}

} // namespace
} // namespace rarade
