// The settings hub's governance panels as the program registers them: after the hub's divider, in
// place of the not-in-this-build pages, in the office and in the public demo.
#include "app/administration/governance_security_panel.h"
#include "app/administration/identity_registry_card.h"
#include "app/administration/reviewed_agreements_panel.h"
#include "app/modules/settings_hub.h"
#include "app/net/demo/demo_office_session.h"
#include "app/registry/application_pages.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "tests/registry/registered_page.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class GovernancePanelsRegisteredTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        registerApplicationPages(pages_);
        server_->route("GET", "/api/v1/identity/current", jsonReply(R"({"office_serial": "00042"})"));
        // An empty list is enough for the agreements panel, which the platform owner's hub shows.
        server_->route("GET", "/api/v1/governance/agreements", jsonReply("[]"));
    }
    SettingsHub &hub()
    {
        auto &host = open<test::Registered>(pages_, "SettingsHub", Json::object());
        auto *hub = qobject_cast<SettingsHub *>(host.page);
        EXPECT_NE(hub, nullptr);
        return *hub;
    }
    // The names after the first dash, in order: a dash at index 4 gives the list from index 5.
    // With no dash indexOf returns -1, so mid starts at 0 and the whole list comes back.
    static QStringList afterDivider(const SettingsHub &hub)
    {
        const QStringList shown = hub.shown();
        return shown.mid(shown.indexOf(QStringLiteral("—")) + 1);
    }
    // Completes at once; it serves as the callback the demo session must be given.
    static Task<> noExit() { co_return; }

    ShellPages pages_;
};

// Each row gives a role, its permissions and whether the agreements panel is expected. The lawyer
// with cases.read, for instance, gets the card and the security panel, but neither the agreements
// panel nor the phone button.
TEST_F(GovernancePanelsRegisteredTest, TheHubShowsTheIdentityCardAndTheSecurityPanelAfterItsDivider)
{
    const struct {
        const char *role;
        Json permissions;
        bool agreements;
    } cases[] = {
        { "OFFICE_OWNER", Json::array(), false },
        { "LAWYER", Json::array({ "cases.read" }), false },
        { "PLATFORM_OWNER", Json::array({ "platform.manage" }), true },
    };
    for (const auto &c : cases) {
        // The page goes before the session it was made with.
        closePage();
        signIn(officeUser(c.permissions, c.role));
        SettingsHub &shown = hub();
        QStringList expected { QStringLiteral("IdentityRegistryCard"),
            QStringLiteral("GovernanceSecurityPanel") };
        if (c.agreements) {
            expected << QStringLiteral("ReviewedAgreementsPanel");
        }
        EXPECT_EQ(afterDivider(shown), expected) << c.role;
        // Searches the whole hub and not just the part after the divider, so a placeholder left
        // anywhere fails the test.
        EXPECT_EQ(shown.findChildren<NotInThisBuildPage *>().size(), 0) << c.role;
        EXPECT_NE(shown.findChild<IdentityRegistryCard *>(), nullptr) << c.role;
        auto *security = shown.findChild<GovernanceSecurityPanel *>();
        ASSERT_NE(security, nullptr) << c.role;
        // The phone button depends on the role here: the office owner has it with an empty
        // permission list, the platform owner lacks it. The string_view makes this a comparison of
        // text, where two plain char pointers would compare addresses.
        EXPECT_EQ(security->phoneButton() != nullptr, c.role == std::string_view("OFFICE_OWNER")) << c.role;
        EXPECT_EQ(shown.findChild<ReviewedAgreementsPanel *>() != nullptr, c.agreements) << c.role;
        // The card comes before the panel, as listed.
        EXPECT_LT(shown.findChild<IdentityRegistryCard *>()->mapTo(&shown, QPoint()).y(),
            security->mapTo(&shown, QPoint()).y())
            << c.role;
    }
}

// Runs four hubs: the owner preview on and off, each in Arabic and in English.
TEST_F(GovernancePanelsRegisteredTest, TheDemoHubsShowBothCardsWithTheDemosIdentity)
{
    for (const bool owner : { true, false }) {
        for (const char *language : { "ar", "en" }) {
            // Set before the hub is opened, so that the page is built in this language.
            language_ = language;
            // Has to come before the assignment below, which destroys the session the open page
            // was using.
            closePage();
            // One time_ object serves as both the clock and the timers, so the session takes its
            // time from the test.
            session_ = std::make_unique<PublicDemoOfficeSession>([] { return noExit(); },
                PublicDemoOfficeSession::Options {
                    .ownerPreview = owner, .clock = &time_, .timers = &time_ });
            SettingsHub &shown = hub();
            EXPECT_EQ(afterDivider(shown),
                (QStringList {
                    QStringLiteral("IdentityRegistryCard"), QStringLiteral("GovernanceSecurityPanel") }))
                << language << owner;
            auto *card = shown.findChild<IdentityRegistryCard *>();
            ASSERT_NE(card, nullptr);
            // The identity lines arrive after the card is built, so the labels are read only once
            // the controller has them.
            ASSERT_TRUE(processUntil([&] { return card->controller().lines().has_value(); }))
                << language << owner;
            for (const char *row : { "office-serial", "branch-serial", "user-serial", "device-label" }) {
                auto *value = card->findChild<QLabel *>(QLatin1String(row));
                ASSERT_NE(value, nullptr) << row;
                EXPECT_NE(value->text(), QStringLiteral("—")) << row << language << owner;
            }
            // The fixture's server route would give 00042, so 00000 shows that the identity came
            // from the demo session.
            EXPECT_EQ(
                card->findChild<QLabel *>(QStringLiteral("office-serial"))->text(), QStringLiteral("00000"));
            // The demo identity asks for no enrollment, so the label must be absent and not merely
            // empty.
            EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("installation-enrollment")), nullptr);
        }
    }
}

} // namespace
} // namespace rarade
