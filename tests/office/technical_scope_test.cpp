// The digest that binds an authenticator proof to a list of scopes.
#include "app/office/technical_scope.h"

#include <gtest/gtest.h>

#include <vector>

namespace rarade {
namespace {

TEST(TechnicalScopeHash, OneDigestForTheSameScopesInAnyOrder)
{
    struct Case {
        QStringList scopes;
        const char *digest;
    };
    const std::vector<Case> cases = {
        { { QStringLiteral("sync"), QStringLiteral("connection") },
            "e715d44f439ef8031fbf42119349bcf0eb425857e927c57f2e405f448bb20717" },
        { { QStringLiteral("connection"), QStringLiteral("sync") },
            "e715d44f439ef8031fbf42119349bcf0eb425857e927c57f2e405f448bb20717" },
        // The twelve characters ["transfer"].
        { { QStringLiteral("transfer") },
            "6b46cef95a8c222ec10cb9ed422aeea3e059f49ab9ba777a1067984f265aff63" },
    };
    for (const Case &item : cases) {
        const QStringList before = item.scopes;
        EXPECT_EQ(technicalScopeHash(item.scopes), QString::fromLatin1(item.digest))
            << before.join(u',').toStdString();
        EXPECT_EQ(item.scopes, before);
    }
}

TEST(TechnicalScopeHash, SortsByCodeUnitsNotByLocale)
{
    // Upper case sorts before lower case in code units, after it in most locales: ["Zeta","alpha"].
    EXPECT_EQ(technicalScopeHash({ QStringLiteral("alpha"), QStringLiteral("Zeta") }),
        QStringLiteral("a1353d342d4db643ea48be0a33cd8450d9f96e2c9012794ae41ab28abd986a2b"));
}

} // namespace
} // namespace rarade
