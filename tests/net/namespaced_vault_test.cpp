// The namespaced vault: the prefix in front of every key, nested namespaces, delegation.
#include "app/net/session/namespaced_vault.h"

#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::runToEnd;

// Both vaults write to one shared map, so the test can inspect the full keys.
TEST(NamespacedVault, PrefixesEveryOperationAndNests)
{
    auto memory = std::make_shared<MemoryVault>(std::map<QString, QString> {
        { QStringLiteral("token"), QStringLiteral("outside") },
        { QStringLiteral("installation-ab:office-x:token"), QStringLiteral("inside") },
    });
    auto installation = std::make_shared<NamespacedVault>(memory, QStringLiteral("installation-ab:"));
    // The inner prefix is added first and the outer one goes in front of it, so token becomes
    // office-x:token and then installation-ab:office-x:token in the map.
    NamespacedVault profile(installation, QStringLiteral("office-x:"));

    EXPECT_EQ(runToEnd(profile.read(QStringLiteral("token"))), QStringLiteral("inside"));
    // This looks for installation-ab:token, which is not stored. The bare token entry must not
    // show through.
    EXPECT_EQ(runToEnd(installation->read(QStringLiteral("token"))), std::nullopt);
    runToEnd(profile.write(QStringLiteral("host"), QStringLiteral("https://office.example")));
    runToEnd(profile.delete_(QStringLiteral("token")));
    // Deleting an absent key has to finish without an error.
    runToEnd(profile.delete_(QStringLiteral("never-there")));

    const std::map<QString, QString> expected = {
        { QStringLiteral("token"), QStringLiteral("outside") },
        { QStringLiteral("installation-ab:office-x:host"), QStringLiteral("https://office.example") },
    };
    // Comparing the whole map also proves that the outside token survived the delete of the same
    // short name.
    EXPECT_EQ(memory->entries(), expected);
}

} // namespace
} // namespace rarade
