/*
 * Checks the store of a user's recently opened records, kept as text in the session's vault under
 * a key made from office and user. Recording an open raises the entry's count and moves it to the
 * front; read gives that order, while ranked sorts by pin, count and time. Most calls go through a
 * new PersonalUsage, so what one stores has to reach the next through the vault.
 */
#include "app/modules/usage_store.h"
#include "app/net/api/api_client.h"
#include "app/net/session/token_vault.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCryptographicHash>

namespace rarade {
namespace {

using test::runToEnd;

class UsageStoreTest : public test::PageTest {
protected:
    std::vector<Json> entries() { return runToEnd(usage().read()); }
    PersonalUsage usage() { return PersonalUsage(*session_, time_); }
};

TEST_F(UsageStoreTest, TheKeyIsTheDigestOfOfficeAndUser)
{
    const QString office = session_->api().office();
    // The key is built here step by step because a change to it would leave usage that is already
    // stored out of reach.
    EXPECT_EQ(usage().key(),
        QStringLiteral("rarade_quick_")
            + QString::fromLatin1(
                QCryptographicHash::hash((office + QStringLiteral(":7")).toUtf8(), QCryptographicHash::Sha256)
                    .toHex()));
}

TEST_F(UsageStoreTest, RepeatedOpensCountOnceEachAndTheNewestLeads)
{
    // Started together, the three opens of c1 are chained and all count.
    auto first = usage();
    // Separate objects, so the chaining has to work across instances. They are named variables so
    // that they outlive the tasks started on them.
    auto second = usage();
    auto third = usage();
    runToEnd(usage().record(QStringLiteral("clients"), QStringLiteral("k1")));
    auto a = first.record(QStringLiteral("cases"), QStringLiteral("c1"));
    auto b = second.record(QStringLiteral("cases"), QStringLiteral("c1"));
    runToEnd(third.record(QStringLiteral("cases"), QStringLiteral("c1")));
    runToEnd(std::move(a));
    runToEnd(std::move(b));
    const auto stored = entries();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(json::text(stored[0], "id"), QStringLiteral("c1"));
    EXPECT_EQ(json::integer(stored[0], "count"), 3);
    EXPECT_EQ(json::text(stored[1], "id"), QStringLiteral("k1"));
    QStringList keys;
    // The order of the fields is checked too. It is not alphabetical, so Json has to be a type
    // that keeps the order of insertion.
    for (const auto &[key, value] : stored[1].items()) {
        keys << QString::fromStdString(key);
    }
    EXPECT_EQ(keys,
        QStringList({ QStringLiteral("type"), QStringLiteral("id"), QStringLiteral("count"),
            QStringLiteral("pinned"), QStringLiteral("last") }));
}

TEST_F(UsageStoreTest, TheTwentyFirstRecordDropsTheLeastRecent)
{
    // The store holds 20 entries, so the open of c21 pushes out c1 and leaves c2 as the last.
    for (int i = 1; i <= 21; ++i) {
        runToEnd(usage().record(QStringLiteral("cases"), QStringLiteral("c%1").arg(i)));
    }
    const auto stored = entries();
    ASSERT_EQ(stored.size(), 20u);
    EXPECT_EQ(json::text(stored.front(), "id"), QStringLiteral("c21"));
    EXPECT_EQ(json::text(stored.back(), "id"), QStringLiteral("c2"));
}

TEST_F(UsageStoreTest, PinnedRanksFirstThenCountThenTheLaterOpen)
{
    // Nine opens against one for the pinned client, so the client can lead only through its pin.
    for (int i = 0; i < 9; ++i) {
        runToEnd(usage().record(QStringLiteral("cases"), QStringLiteral("busy")));
    }
    runToEnd(usage().record(QStringLiteral("clients"), QStringLiteral("pinned")));
    runToEnd(usage().pin(QStringLiteral("clients"), QStringLiteral("pinned"), true));
    runToEnd(usage().record(QStringLiteral("cases"), QStringLiteral("older")));
    // "older" and "newer" both have a count of 1; this step gives them different times, which then
    // decide.
    time_.advance(std::chrono::seconds(5));
    runToEnd(usage().record(QStringLiteral("cases"), QStringLiteral("newer")));
    QStringList order;
    for (const Json &entry : runToEnd(usage().ranked())) {
        order << json::text(entry, "id").value_or(QString());
    }
    EXPECT_EQ(order,
        QStringList({ QStringLiteral("pinned"), QStringLiteral("busy"), QStringLiteral("newer"),
            QStringLiteral("older") }));
}

TEST_F(UsageStoreTest, ADamagedStoreReadsEmptyAndIsRewrittenByTheNextOpen)
{
    for (const char *damaged :
        { "not json", R"({"type":"cases"})", R"([{"type":"cases","id":4},{"type":"x","id":"y"}])" }) {
        SCOPED_TRACE(damaged);
        // Written straight into the vault under the store's own key, since record would only write
        // well-formed entries.
        runToEnd(session_->api().vault().write(usage().key(), QString::fromLatin1(damaged)));
        EXPECT_TRUE(entries().empty());
        runToEnd(usage().record(QStringLiteral("cases"), QStringLiteral("c1")));
        ASSERT_EQ(entries().size(), 1u);
        EXPECT_EQ(json::integer(entries().front(), "count"), 1);
    }
}

} // namespace
} // namespace rarade
