#include "app/calculators/core/money.h"

#include <gtest/gtest.h>

namespace rarade {
namespace {

struct RialCase {
    const char *text;
    std::optional<qint64> baisa;
};

TEST(MoneyTest, ReadsRialTextsExactly)
{
    const RialCase cases[] = {
        { "0", 0 }, { "0.001", 1 }, { "1.5", 1500 }, { "1.05", 1050 }, { "1234.567", 1234567 },
        { "1000000000", 1000000000000 },
        { "9223372036854775", std::nullopt }, // above the default whole-rial bound
        { "99999999999999999999999", std::nullopt }, { "01", std::nullopt }, { "00", std::nullopt },
        { "1.", std::nullopt }, { ".5", std::nullopt }, { "1.2345", std::nullopt }, { "-1", std::nullopt },
        { "+1", std::nullopt }, { " 1", std::nullopt }, { "1 ", std::nullopt }, { "1,000", std::nullopt },
        { "1e3", std::nullopt }, { "1..2", std::nullopt }, { "1.2.3", std::nullopt }, { "", std::nullopt },
        { "\xd9\xa1", std::nullopt }, // Arabic-Indic one
    };
    for (const RialCase &c : cases) {
        EXPECT_EQ(baisaFromRialText(std::string_view(c.text)), c.baisa) << c.text;
        EXPECT_EQ(baisaFromRialText(QStringView(QString::fromUtf8(c.text))), c.baisa) << c.text;
    }
}

TEST(MoneyTest, HonoursTheCallersWholeRialBound)
{
    EXPECT_EQ(baisaFromRialText(std::string_view("1000000000.999"), 1'000'000'000), 1000000000999);
    EXPECT_EQ(baisaFromRialText(std::string_view("1000000001"), 1'000'000'000), std::nullopt);
}

TEST(MoneyTest, WritesThreeDecimals)
{
    const std::pair<qint64, const char *> cases[] = {
        { 0, "0.000" },
        { 1, "0.001" },
        { 5, "0.005" },
        { 1000, "1.000" },
        { 1234567, "1234.567" },
        { 1000000000000, "1000000000.000" },
        { -5, "-0.005" },
        { std::numeric_limits<qint64>::min(), "-9223372036854775.808" },
    };
    for (const auto &[baisa, text] : cases) {
        EXPECT_EQ(rialText(baisa), text);
        EXPECT_EQ(rialQString(baisa), QString::fromUtf8(text));
    }
}

} // namespace
} // namespace rarade
