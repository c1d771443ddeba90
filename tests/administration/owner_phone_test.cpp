/*
 * Runs typed phone numbers through normalizeOwnerPhone by way of a helper that turns a refusal
 * into an empty optional, so that one table can hold accepted and refused forms alike.
 */
#include "app/administration/owner_phone.h"
#include "app/net/api/api_failure.h"

#include <gtest/gtest.h>

#include <optional>

namespace rarade {
namespace {

// The phone given back, or none for a refusal with the validation failure.
std::optional<QString> normalized(const QString &typed)
{
    try {
        return normalizeOwnerPhone(typed);
    } catch (const ApiFailure &failure) {
        EXPECT_EQ(failure.code(), QStringLiteral("validateInput"));
        EXPECT_EQ(failure.status(), 422);
        return std::nullopt;
    }
}

TEST(OwnerPhone, TypedFormsAreTakenToE164OrRefused)
{
    // An accepted number is a plus and 8 to 15 digits, the first not zero, once spaces, hyphens
    // and brackets are dropped and Arabic or Persian digits become ASCII. "+12345678" has 8 and
    // passes; "+1234567" has 7 and is refused. Other blanks and invisible marks are refused, not
    // dropped.
    const struct {
        const char *typed;
        std::optional<const char *> phone;
    } cases[] = {
        { "+968 9123-4567", "+96891234567" },
        { "+۹۶۸۹۱۲۳۴۵۶۷", "+96891234567" },
        { "+٩٦٨ (9123)-4567", "+96891234567" },
        { "+(968)91234567", "+96891234567" },
        { "+12345678", "+12345678" },
        { "+123456789012345", "+123456789012345" },
        { "0096891234567", std::nullopt },
        { "+096891234567", std::nullopt },
        { "96891234567", std::nullopt },
        { "+1234567", std::nullopt },
        { "+1234567890123456", std::nullopt },
        { "+968\u00a091234567", std::nullopt },
        { "+968\u200f91234567", std::nullopt },
        { "+968\t91234567", std::nullopt },
        { "+96891234567\n", std::nullopt },
        { "+٩٦٨91234567", "+96891234567" },
        { "+96891234567x", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto &c : cases) {
        const auto phone = normalized(QString::fromUtf8(c.typed));
        const auto expected
            = c.phone ? std::optional<QString>(QString::fromUtf8(*c.phone)) : std::optional<QString>();
        EXPECT_EQ(phone, expected) << c.typed;
    }
}

} // namespace
} // namespace rarade
