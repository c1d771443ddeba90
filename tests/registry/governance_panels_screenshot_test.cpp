// Pictures of the settings hub with its three governance panels as the program registers them, in
// Arabic and in English, saved into the folder named by RARADE_SCREENSHOT_DIR. Without that variable
// the test does nothing. Run it on a real display server, for instance:
// QT_QPA_PLATFORM=xcb xvfb-run registry_tests --gtest_filter='GovernanceHubScreenshots.*'
#include "app/administration/identity_registry_card.h"
#include "app/administration/reviewed_agreements_panel.h"
#include "app/modules/settings_hub.h"
#include "app/registry/application_pages.h"
#include "tests/registry/registered_page.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

namespace rarade {
namespace {

using test::jsonReply;

class GovernanceHubScreenshots : public test::ScreenshotTest {
protected:
    void shoot(const char *language)
    {
        language_ = language;
        registerApplicationPages(pages_);
        server_->route("GET", "/api/v1/identity/current",
            jsonReply(
                R"({"office_serial": "00042", "branch_serial": "00042-B02", "user_serial": "00042-U0007",
                "device_display_id": "DESK-7", "enrollment_required": true})"));
        server_->route("GET", "/api/v1/governance/agreements",
            jsonReply(
                R"([{"id": 5, "title": "Branch linking agreement", "version": "3", "status": "DRAFT"}])"));
        signIn(officeUser(Json::array({ "platform.manage", "documents.read" })));
        auto &host = open<test::Registered>(pages_, "SettingsHub", Json::object());
        ASSERT_TRUE(host.page);
        auto *card = host.page->findChild<IdentityRegistryCard *>();
        auto *agreements = host.page->findChild<ReviewedAgreementsPanel *>();
        ASSERT_TRUE(card && agreements);
        test::processUntil([&] { return card->controller().lines() && agreements->rows().size() == 1; });
        host.window()->resize(900, host.page->sizeHint().height());
        save(*host.window(), QStringLiteral("governance-hub-") + QLatin1String(language));
    }

    ShellPages pages_;
};

TEST_F(GovernanceHubScreenshots, Arabic)
{
    shoot("ar");
}

TEST_F(GovernanceHubScreenshots, English)
{
    shoot("en");
}

} // namespace
} // namespace rarade
