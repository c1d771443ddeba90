/*
 * Checks the small helpers around an API call: random request keys and UUIDs, reading the records
 * out of a list answer, and building a path from literals and encoded ids. records copies from an
 * answer it leaves alone, while takeRecords consumes the answer and may leave the freeing of a
 * large remainder to the global thread pool. Tests with large lists therefore wait for that pool
 * before they end. Unusable answers and ids are reported as ApiFailure with the code
 * "invalid_response".
 */
#include "app/net/api/api.h"

#include "app/net/api/api_failure.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>

namespace rarade::api {
namespace {

// 48 digits are 24 bytes at two digits each.
TEST(RequestKey, FortyEightLowerHexDigitsEachTime)
{
    const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{48}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString key = requestKey();
        EXPECT_TRUE(pattern.match(key).hasMatch()) << key.toStdString();
        seen.insert(key);
    }
    // A set drops duplicates, so 200 entries mean that no key was repeated.
    EXPECT_EQ(seen.size(), 200);
}

TEST(RequestKey, SmallBytesKeepTheirLeadingZero)
{
    // Across many keys some byte is below 16; each must still take two digits, so every key stays 48
    // long and every byte position shows a leading "0" in some key.
    QSet<int> positionsWithLeadingZero;
    for (int i = 0; i < 2000; ++i) {
        const QString key = requestKey();
        // Stops the test on a wrong length, since the loop below indexes up to position 46.
        ASSERT_EQ(key.size(), 48);
        for (int byte = 0; byte < 24; ++byte) {
            // Byte n takes the characters 2n and 2n + 1, so byte 5 starts at index 10. A "0" there
            // means a value below 16, which has a chance of 1 in 16; over 2,000 keys it is
            // practically certain to occur at every position.
            if (key.at(2 * byte) == u'0') {
                positionsWithLeadingZero.insert(byte);
            }
        }
    }
    EXPECT_EQ(positionsWithLeadingZero.size(), 24);
}

// The third group must start with the version digit 4 and the fourth with 8, 9, a or b, as a
// version 4 UUID requires.
TEST(RequestUuid, LowerCaseVersion4WithItsVariant)
{
    const QRegularExpression pattern(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    QSet<QChar> variants;
    for (int i = 0; i < 500; ++i) {
        const QString uuid = requestUuid();
        ASSERT_TRUE(pattern.match(uuid).hasMatch()) << uuid.toStdString();
        seen.insert(uuid);
        // Index 19 is the first digit of the fourth group: 8 + 4 + 4 digits and three hyphens come
        // before it.
        variants.insert(uuid.at(19));
    }
    EXPECT_EQ(seen.size(), 500);
    // All four variant digits occur: the two bits below the variant stay random.
    EXPECT_EQ(variants.size(), 4);
}

struct RecordsCase {
    const char *name;
    const char *value;
    const char *expected; // the records as a JSON list
};

class Records : public ::testing::TestWithParam<RecordsCase> { };

// The value is parsed afresh for each call because takeRecords consumes its argument. The limit of
// 100 is above the length of every list in the table, so it cuts nothing off.
TEST_P(Records, KeepOnlyTheObjectsOfTheList)
{
    const std::vector<Json> got = records(Json::parse(GetParam().value));
    EXPECT_EQ(Json(got), Json::parse(GetParam().expected));
    // Taken with room for all, an answer gives the same records.
    EXPECT_EQ(Json(takeRecords(Json::parse(GetParam().value), 100)), Json::parse(GetParam().expected));
}

// Records come from a bare list or from the "items" of an object. An absent or null "items" is an
// empty list, and so is any answer that is neither list nor object. The inner list [{}] is skipped
// whole; its object is not lifted out.
INSTANTIATE_TEST_SUITE_P(Values, Records,
    ::testing::Values(
        RecordsCase { "bareList", R"([{"id":1},3,null,{"id":2},"x",[{}]])", R"([{"id":1},{"id":2}])" },
        RecordsCase { "items", R"({"items":[{"id":1},false],"total":1})", R"([{"id":1}])" },
        RecordsCase { "itemsNull", R"({"items":null})", "[]" },
        RecordsCase { "noItems", R"({"id":1})", "[]" }, RecordsCase { "emptyList", "[]", "[]" },
        RecordsCase { "text", R"("items")", "[]" }, RecordsCase { "number", "3", "[]" },
        RecordsCase { "null", "null", "[]" }),
    [](const auto &info) { return std::string(info.param.name); });

// Unlike null, "items" of a wrong kind is an error, even for 0. Both functions must agree on this.
TEST(Records, ItemsOfAnotherKindIsAnInvalidAnswer)
{
    for (const char *value : { R"({"items":{"id":1}})", R"({"items":"x"})", R"({"items":0})" }) {
        try {
            (void)records(Json::parse(value));
            ADD_FAILURE() << value;
        } catch (const ApiFailure &failure) {
            EXPECT_EQ(failure.code(), QStringLiteral("invalid_response"));
            EXPECT_FALSE(failure.status().has_value());
        }
        EXPECT_THROW((void)takeRecords(Json::parse(value), 20), ApiFailure) << value;
    }
}

// A list of `count` values: records {"id": i}, every third value a number, which is no record.
Json mixedList(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        // The positions 2, 5, 8 and so on hold numbers: mixedList(5) is {"id":0}, {"id":1}, 2,
        // {"id":3}, {"id":4}.
        list.push_back(i % 3 == 2 ? Json(i) : Json { { "id", i } });
    }
    return list;
}

// The limit counts records and not list positions: with 5 values and a limit of 3 the number at
// position 2 is passed over, which gives the ids 0, 1 and 3.
TEST(TakeRecords, KeepsTheFirstRecordsUpToTheLimit)
{
    struct Case {
        int values;
        std::size_t limit;
        bool wrapped;
        std::vector<int> ids;
    };
    // 3,000 values and more: past what is freed where it is, so the rest goes to a worker.
    const Case cases[] = {
        { 0, 5, true, {} },
        { 5, 0, true, {} },
        { 5, 2, false, { 0, 1 } },
        { 5, 3, true, { 0, 1, 3 } },
        { 5, 20, true, { 0, 1, 3, 4 } },
        { 3000, 4, true, { 0, 1, 3, 4 } },
        { 100000, 3, false, { 0, 1, 3 } },
    };
    for (const Case &row : cases) {
        Json list = mixedList(row.values);
        // Covers both shapes of answer, a bare list and a list under "items".
        Json answer = row.wrapped ? Json { { "items", std::move(list) }, { "total", row.values } } : list;
        std::vector<Json> expected;
        for (int id : row.ids) {
            expected.push_back(Json { { "id", id } });
        }
        EXPECT_EQ(takeRecords(std::move(answer), row.limit), expected) << row.values << " " << row.limit;
    }
    // What went to the workers is freed there, whole (the sanitizer build finds a double free or a
    // leak).
    QThreadPool::globalInstance()->waitForDone();
}

// A moved JSON string keeps its storage, so its characters stay at the same address. A copy would
// be made while the original still exists and so would have another address.
TEST(TakeRecords, MovesTheRecordsOutRatherThanCopyingThem)
{
    const std::string text(4096, 'x');
    // A short and a long list, so that moving is checked both when the rest is freed in place and
    // when it goes to a worker.
    for (int values : { 3, 5000 }) {
        Json list = Json::array();
        for (int i = 0; i < values; ++i) {
            list.push_back(Json { { "name", text } });
        }
        // Taken before the list is moved into the answer, and used only for comparing addresses;
        // the text itself is not what is compared.
        const char *first = json::find(list[0], "name")->get_ref<const std::string &>().data();
        const std::vector<Json> taken = takeRecords(Json { { "items", std::move(list) } }, 2);
        ASSERT_EQ(taken.size(), 2u);
        EXPECT_EQ(json::find(taken[0], "name")->get_ref<const std::string &>().data(), first) << values;
    }
    QThreadPool::globalInstance()->waitForDone();
}

// The copies are deep: a change inside the nested "tags" list must not show in the answer either.
TEST(Records, ChangingARecordLeavesTheAnswerAlone)
{
    const Json answer = Json::parse(R"({"items":[{"id":1,"tags":["a"],"owner":{"name":"x"}}]})");
    const Json before = answer;
    std::vector<Json> list = records(answer);
    ASSERT_EQ(list.size(), 1u);
    list[0]["id"] = 2;
    list[0].erase("owner");
    list[0]["added"] = true;
    list[0]["tags"].push_back("b");
    EXPECT_EQ(answer, before);
}

struct SegmentCase {
    const char *name;
    QString id;
    QByteArray encoded;
};

class Segment : public ::testing::TestWithParam<SegmentCase> { };

TEST_P(Segment, StaysOneSegment)
{
    EXPECT_EQ(segment(GetParam().id), GetParam().encoded);
}

// Letters, digits and "-", ".", "_", "~" stay; everything else becomes the percent codes of its
// UTF-8 bytes in upper-case hex. "../x" is allowed because its slash is encoded, so the result is
// one segment that is not "..".
INSTANTIATE_TEST_SUITE_P(Ids, Segment,
    ::testing::Values(SegmentCase { "plain", QStringLiteral("3f2a-b_c.d~e"), "3f2a-b_c.d~e" },
        SegmentCase { "stepUpInside", QStringLiteral("../x"), "..%2Fx" },
        SegmentCase { "spaceAndSlash", QStringLiteral("a b/c"), "a%20b%2Fc" },
        SegmentCase { "threeDots", QStringLiteral("..."), "..." },
        SegmentCase { "queryAndFragment", QStringLiteral("a?b#c&d"), "a%3Fb%23c%26d" },
        SegmentCase { "percentAndPlus", QStringLiteral("100%+1"), "100%25%2B1" },
        SegmentCase { "backslash", QStringLiteral("a\\b"), "a%5Cb" },
        SegmentCase { "arabic", QString::fromUtf8("قضية"), "%D9%82%D8%B6%D9%8A%D8%A9" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Segment, RefusesIdsThatCouldChangeTheResource)
{
    // An empty id would leave two slashes in a row, and "." and ".." are resolved as steps within
    // a path. The others contain control characters from the ranges 0x00 to 0x1F and 0x7F to 0x9F.
    const QString refused[] = {
        QString(),
        QStringLiteral("."),
        QStringLiteral(".."),
        QStringLiteral("a\nb"),
        QStringLiteral("a\rb"),
        QString(QChar(0)),
        QStringLiteral("x") + QChar(0x1F),
        QStringLiteral("x") + QChar(0x7F),
        QStringLiteral("x") + QChar(0x85),
        QStringLiteral("x") + QChar(0x9F),
        QStringLiteral("\t"),
    };
    for (const QString &id : refused) {
        try {
            (void)segment(id);
            ADD_FAILURE() << "accepted " << id.toStdString();
        } catch (const ApiFailure &failure) {
            EXPECT_EQ(failure.code(), QStringLiteral("invalid_response"));
            EXPECT_FALSE(failure.status().has_value());
        }
    }
    // The neighbours of the refused ranges pass.
    EXPECT_EQ(segment(QString(QChar(0x20))), "%20");
    // U+00A0 is two bytes in UTF-8, C2 and A0, hence two percent codes for one character.
    EXPECT_EQ(segment(QString(QChar(0xA0))), "%C2%A0");
}

// Plain text parts are joined as they are, so "office/document-types" keeps its slash. Only parts
// wrapped in Id are encoded and checked, so a value that is not a fixed literal has to be wrapped.
TEST(Path, JoinsLiteralsAndEncodedIds)
{
    const QString id = QStringLiteral("a b/c");
    EXPECT_EQ(path({ "cases", Id { id }, "notes" }), QStringLiteral("/cases/a%20b%2Fc/notes"));
    EXPECT_EQ(path({ "office/document-types" }), QStringLiteral("/office/document-types"));
    EXPECT_EQ(path({ "documents", Id { u"d1" }, "versions", Id { u"3" }, "content" }),
        QStringLiteral("/documents/d1/versions/3/content"));
    EXPECT_THROW((void)path({ "cases", Id { u".." } }), ApiFailure);
}

} // namespace
} // namespace rarade::api
