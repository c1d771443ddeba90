// The WhatsApp settings panels as the program registers them by name: each builds its panel, the
// rules panel in the set and with the templates its arguments give, and each loads its record.
#include "app/registry/application_pages.h"
#include "app/whatsapp/whatsapp_personal_choice.h"
#include "app/whatsapp/whatsapp_reminder_rules.h"
#include "app/whatsapp/whatsapp_reply_controls.h"
#include "tests/registry/registered_page.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

class RegisteredWhatsAppSettingsTest : public test::PageTest { };

TEST_F(RegisteredWhatsAppSettingsTest, EachNameBuildsItsPanelWhichLoads)
{
    const struct {
        const char *name;
        Json args;
        const char *path;
    } cases[] = {
        { "WhatsAppReminderRules", Json { { "manual", false } },
            "/api/v1/channels/whatsapp/assistant/rules" },
        { "WhatsAppReminderRules", Json::object(), "/api/v1/channels/whatsapp/assistant/manual/rules" },
        { "WhatsAppReplyControls", Json::object(), "/api/v1/channels/whatsapp/assistant/reply-settings" },
        { "WhatsAppPersonalChoice", Json::object(), "/api/v1/channels/whatsapp/assistant/my-mode" },
    };
    ShellPages pages;
    registerApplicationPages(pages);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const size_t before = requestsTo(c.path, "GET").size();
        auto &panel = open<test::Registered>(pages, c.name, c.args);
        EXPECT_TRUE(qobject_cast<WhatsAppReminderRules *>(panel.page)
            || qobject_cast<WhatsAppReplyControls *>(panel.page)
            || qobject_cast<WhatsAppPersonalChoice *>(panel.page));
        EXPECT_TRUE(test::processUntil([&] { return requestsTo(c.path, "GET").size() == before + 1; }));
        closePage();
    }
}

} // namespace
} // namespace rarade
