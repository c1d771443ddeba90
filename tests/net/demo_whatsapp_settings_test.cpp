// The demo office's WhatsApp settings as the panels read them through the demo client: both rule
// sets under the known keys, the reply settings and the lawyer's own mode, each with a version.
#include "app/core/clock.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/demo/demo_office_profile.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

TEST(DemoWhatsAppSettings, ThePanelsReadsAnswerWithVersionedRecords)
{
    ManualTime time(QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC));
    const std::unique_ptr<ApiClient> api = makeDemoOfficeClient({ .clock = &time, .timers = &time });
    for (const char *set :
        { "/channels/whatsapp/assistant/manual/rules", "/channels/whatsapp/assistant/rules" }) {
        SCOPED_TRACE(set);
        const std::vector<Json> rules = api::records(test::runToEnd(api->get(QLatin1String(set))));
        ASSERT_EQ(rules.size(), 4u);
        for (const Json &rule : rules) {
            EXPECT_TRUE(json::text(rule, "rule_key").has_value());
            EXPECT_TRUE(json::boolean(rule, "enabled").has_value());
            EXPECT_TRUE(json::integer(rule, "version").has_value());
        }
    }
    const Json replies
        = test::runToEnd(api->get(QStringLiteral("/channels/whatsapp/assistant/reply-settings")));
    EXPECT_EQ(json::boolean(replies, "manual_enabled"), true);
    EXPECT_TRUE(json::integer(replies, "version").has_value());
    const Json mode = test::runToEnd(api->get(QStringLiteral("/channels/whatsapp/assistant/my-mode")));
    EXPECT_EQ(json::text(mode, "mode"), QStringLiteral("business_app"));
    EXPECT_EQ(json::boolean(mode, "meta_ready"), false);
}

} // namespace
} // namespace rarade
