/*
 * Checks how template rows are read from a server answer and which field keys the editor offers.
 * Two parameterized suites feed templateRows whole answers: one compares the rows it returns, the
 * other expects an ApiFailure. A plain test then pins the number, uniqueness and chosen positions
 * of the field keys.
 */
#include "app/templates/template_records.h"

#include "app/net/api/api_failure.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QSet>

namespace rarade::templates {
namespace {

// One record without "slots" and one with an empty list, so rows must come back without added or
// dropped members.
const Json typeA = Json { { "id", "t1" }, { "name", "A" } };
const Json typeB = Json { { "id", "t2" }, { "name", "B" }, { "slots", Json::array() } };

struct RowsCase {
    const char *name;
    Json answer;
    std::vector<Json> rows;
};

class TemplateRowsOf : public ::testing::TestWithParam<RowsCase> { };

TEST_P(TemplateRowsOf, GivesTheRecordsAsSent)
{
    EXPECT_EQ(templateRows(GetParam().answer), GetParam().rows);
}

// The list may be bare or under "items". A missing or null "items", or a null answer, means no
// rows and is not an error.
INSTANTIATE_TEST_SUITE_P(Answers, TemplateRowsOf,
    ::testing::Values(
        RowsCase { "items", Json { { "items", Json::array({ typeA, typeB }) }, { "can_manage", true } },
            { typeA, typeB } },
        RowsCase { "bareList", Json::array({ typeA, typeB }), { typeA, typeB } },
        RowsCase { "itemsAbsent", Json { { "can_manage", true } }, {} },
        RowsCase { "itemsNull", Json { { "items", nullptr } }, {} }, RowsCase { "nullAnswer", Json(), {} },
        RowsCase { "emptyList", Json::array(), {} }),
    [](const auto &info) { return std::string(info.param.name); });

class TemplateRowsRefuse : public ::testing::TestWithParam<std::pair<const char *, Json>> { };

// Dropping a stray element would show, and reorder, a library with a type missing.
TEST_P(TemplateRowsRefuse, AnswerThatIsNoListOfObjects)
{
    try {
        (void)templateRows(GetParam().second);
        // Reached only when nothing was thrown. An exception of another type passes the handler
        // below and fails the test too.
        FAIL() << "accepted";
    } catch (const ApiFailure &failure) {
        EXPECT_EQ(failure.code(), QStringLiteral("invalid_response"));
    }
}

// One bad element refuses the whole list, even beside a valid record. An "items" that is an object
// is refused, although a null one counts as empty.
INSTANTIATE_TEST_SUITE_P(Answers, TemplateRowsRefuse,
    ::testing::Values(std::pair { "numberAmongItems", Json { { "items", Json::array({ typeA, 7 }) } } },
        std::pair { "textInBareList", Json::array({ "t1", typeB }) },
        std::pair { "nullElement", Json::array({ typeA, nullptr }) },
        std::pair { "listInsideList", Json::array({ Json::array({ typeA }) }) },
        std::pair { "itemsAnObject", Json { { "items", typeA } } }, std::pair { "number", Json(3) }),
    [](const auto &info) { return std::string(info.param.first); });

TEST(TemplateFieldKeys, SixteenInTheEditorsOrderWithTheirLabels)
{
    const auto keys = templateFieldKeys();
    // Must stop the test on a mismatch, because keys[9] and keys[11] are read below without
    // another check.
    ASSERT_EQ(keys.size(), 16u);
    QSet<QString> seen;
    for (const TemplateFieldKey &field : keys) {
        EXPECT_FALSE(field.arabicLabel.isEmpty()) << field.key.toStdString();
        // A set drops repeated keys, so a duplicate would leave fewer than 16 entries.
        seen.insert(field.key);
    }
    EXPECT_EQ(seen.size(), 16) << "each key once";
    EXPECT_EQ(keys.front().key, QStringLiteral("client_name"));
    EXPECT_EQ(keys.front().arabicLabel, QStringLiteral("اسم الموكل"));
    EXPECT_EQ(keys[9].key, QStringLiteral("today"));
    EXPECT_EQ(keys[11].key, QStringLiteral("initial_judgment_date"));
    EXPECT_EQ(keys[11].arabicLabel, QStringLiteral("تاريخ الحكم الابتدائي"));
    EXPECT_EQ(keys.back().key, QStringLiteral("hearing_date"));
    EXPECT_EQ(keys.back().arabicLabel, QStringLiteral("تاريخ الجلسة"));
}

} // namespace
} // namespace rarade::templates
