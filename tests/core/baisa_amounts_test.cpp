/*
 * Checks both directions between typed rial amounts and whole baisa, 1000 to the rial.
 * salaryBaisa() reads strictly and gives nothing for text it cannot take exactly, while
 * salaryAmount() writes a fixed three decimals. The second test feeds written text back to the
 * reader, so a change to either format must keep the two in step.
 */
#include "app/core/baisa_amounts.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace rarade {
namespace {

TEST(BaisaAmounts, ReadsTypedAmountsExactlyOrNotAtAll)
{
    struct Row {
        const char *name;
        QString text;
        // No value means refused, which differs from a valid zero: "٠" gives 0, the empty text
        // gives nullopt.
        std::optional<qint64> baisa;
    };
    // A short fraction is padded to three digits: "1.05" is 1 × 1000 + 050 = 1050. A fourth
    // decimal is refused, not rounded, and a comma is never taken as a separator, so "1,000"
    // cannot pass for one rial or a thousand.
    const std::vector<Row> rows = {
        { "Arabic-Indic digits, Arabic separator, blanks around", QStringLiteral("  ١٢٫٥ "), 12500 },
        { "Persian digits", QStringLiteral("۱۲.۵۰۰"), 12500 },
        { "mixed digit sets", QStringLiteral("1٢.۵"), 12500 },
        { "no-break space and line break trimmed", QStringLiteral("\u00A012\n"), 12000 },
        { "whole rials", QStringLiteral("12"), 12000 },
        { "one decimal pads to baisa", QStringLiteral("0.5"), 500 },
        { "two decimals", QStringLiteral("1.05"), 1050 },
        { "leading zeros", QStringLiteral("007"), 7000 },
        { "zero", QStringLiteral("٠"), 0 },
        { "largest", QStringLiteral("99999999999.999"), 99999999999999 },
        { "fourth decimal", QStringLiteral("1.2345"), std::nullopt },
        { "grouping comma", QStringLiteral("1,000"), std::nullopt },
        { "Arabic thousands separator", QStringLiteral("1\u066C000"), std::nullopt },
        { "inner space", QStringLiteral("1 000"), std::nullopt },
        { "minus", QStringLiteral("-5"), std::nullopt },
        { "plus", QStringLiteral("+5"), std::nullopt },
        { "leading point", QStringLiteral(".5"), std::nullopt },
        { "trailing point", QStringLiteral("5."), std::nullopt },
        { "empty", QString(), std::nullopt },
        { "blanks only", QStringLiteral("   "), std::nullopt },
        { "twelve integer digits", QStringLiteral("123456789012"), std::nullopt },
        { "currency word", QStringLiteral("5 OMR"), std::nullopt },
        { "non-ASCII digit of another script", QStringLiteral("\u0967"), std::nullopt },
    };
    for (const Row &row : rows) {
        EXPECT_EQ(salaryBaisa(row.text), row.baisa) << row.name;
    }
}

TEST(BaisaAmounts, WritesRialsWithExactlyThreeDecimalsAndReadsThemBack)
{
    // The fraction keeps its leading zeros: 5 baisa is "0.005", not "0.5", which would read back
    // as 500. The last row is the largest amount the reader takes, with eleven integer digits.
    const std::vector<std::pair<qint64, const char *>> rows = {
        { 0, "0.000" },
        { 5, "0.005" },
        { 500, "0.500" },
        { 1500, "1.500" },
        { 12500, "12.500" },
        { 123456789, "123456.789" },
        { 99999999999999, "99999999999.999" },
    };
    for (const auto &[baisa, text] : rows) {
        EXPECT_EQ(salaryAmount(baisa), QLatin1String(text)) << baisa;
        EXPECT_EQ(salaryBaisa(salaryAmount(baisa)), baisa) << baisa;
    }
}

} // namespace
} // namespace rarade
