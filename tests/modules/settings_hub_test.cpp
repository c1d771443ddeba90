// The settings hub's entries for each role, where they lead and what follows their closing; which
// settings tabs a user may open; and the office settings workspace with its host candidate notice.
#include "app/modules/settings_hub.h"
#include "app/net/demo/demo_office_session.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace rarade {
namespace {

using test::processUntil;

// The page opened stays open until its completion is done.
Task<> untilDone(Completion<> closed)
{
    // The caller keeps a copy of this completion and finishes that one, so copies share one state
    // and the test decides when the page counts as closed.
    co_await closed;
}

// Reads the literals as UTF-8 because some titles hold characters outside ASCII: the middle dot in
// "Language · English" would turn into two characters if its bytes were read as Latin-1.
QStringList list(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts) {
        out << QString::fromUtf8(text);
    }
    return out;
}

// Opens the hub alone or inside its module page. Modules that a hub asks for gather in chosen_ for
// the whole test, so returns from several hubs add up in one list.
class SettingsHubTest : public test::PageTest {
protected:
    SettingsHub &show(const char *role, Json permissions, SettingsHubOptions options = {})
    {
        signIn(officeUser(std::move(permissions), role));
        // An openModule passed by the caller wins; otherwise module requests land in chosen_. The
        // callback captures the fixture, so it may only run while the fixture lives.
        if (!options.openModule) {
            options.openModule = [this](const QString &module) { chosen_ << module; };
        }
        return open<SettingsHub>(std::move(options));
    }
    // The module page "settings" with the hub as its named piece, every other piece blank.
    ModulePage &openSettingsPage()
    {
        // The return type is spelled out because the branches return different pointer types,
        // which a lambda cannot deduce. The hub built here has empty options, so its module
        // requests do not reach chosen_.
        NamedPageFactory named = [this](const QString &name, const PageArgs &, QWidget *parent) -> QWidget * {
            if (name == QLatin1String("SettingsHub")) {
                return new SettingsHub(context(), {}, parent);
            }
            return new QWidget(parent);
        };
        ModulePageOptions options;
        // Fixed answers in place of the real window state, so the page acts as the topmost one of
        // an active application however the tests are run.
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        return open<ModulePage>(QStringLiteral("settings"), std::move(options), std::move(named));
    }
    // Ends at once, for a session that wants an exit task in tests that do not leave the demo.
    static Task<> noExit() { co_return; }

    QStringList chosen_;
};

TEST_F(SettingsHubTest, EachRoleSeesItsEntriesInOrder)
{
    struct Case {
        const char *role;
        Json permissions;
        QStringList entries;
    };
    // The "—" row parts the titled entries from the panels named after it. The whole list is
    // compared, so a row that is missing, added or moved fails the test.
    const QStringList lawyer
        = list({ "Language · English", "Signature and office stamp", "My account security and password",
            "Download and pair mobile devices", "Office contact details", "My account fonts",
            "Network & upload setup", "Appearance", "—", "IdentityRegistryCard", "GovernanceSecurityPanel" });
    const QStringList platform = list({ "Language · English", "My account security and password",
        "Office connections from any network", "Mobile notifications — Firebase", "Office contact details",
        "My account fonts", "Network & upload setup", "Appearance", "—", "IdentityRegistryCard",
        "GovernanceSecurityPanel", "ReviewedAgreementsPanel" });
    // The owner signs in below with no rights at all and still gets the longest list, so these
    // entries follow from the role and not from a permission.
    const QStringList owner
        = list({ "Language · English", "My account security and password", "Download and pair mobile devices",
            "Office contact details", "My account fonts", "Initial archive review", "Network & upload setup",
            "Zeziv deadlines & procedures", "New user and device requests", "Invite office devices",
            "Office terminology", "Appearance", "—", "IdentityRegistryCard", "GovernanceSecurityPanel" });
    const Case cases[] = {
        { "LAWYER", Json::array({ "documents.read" }), lawyer },
        { "PLATFORM_OWNER", Json::array({ "platform.manage" }), platform },
        { "OFFICE_OWNER", Json::array(), owner },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(show(c.role, c.permissions).shown(), c.entries) << c.role;
    }
}

TEST_F(SettingsHubTest, TheDemoOfficeShowsTheHubInsideItsModulePage)
{
    // The demo session is put into session_ by hand instead of through signIn. Its clock and its
    // timers both run on the fixture's time_, so its time moves with the test's and not with the
    // wall clock.
    session_ = std::make_unique<PublicDemoOfficeSession>(
        [] { return noExit(); }, PublicDemoOfficeSession::Options { .clock = &time_, .timers = &time_ });
    ModulePage &page = openSettingsPage();
    // The page loads asynchronously, so the hub is looked up only once loading is over; an earlier
    // search could find nothing.
    ASSERT_TRUE(processUntil([&] { return !page.state().loading(); }));
    auto *hub = page.findChild<SettingsHub *>();
    ASSERT_NE(hub, nullptr);
    const QStringList shown = hub->shown();
    EXPECT_EQ(shown.front(), QStringLiteral("Language · English"));
    EXPECT_TRUE(shown.contains(QStringLiteral("My account security and password")));
    // The platform owner's list goes on to ReviewedAgreementsPanel after this panel, so that row
    // turning up in the demo would fail here.
    EXPECT_EQ(shown.back(), QStringLiteral("GovernanceSecurityPanel"));
}

TEST_F(SettingsHubTest, InArabicTheHubReadsRightToLeft)
{
    // Set before the hub is built, so that its titles and its layout direction both come from
    // Arabic.
    language_ = "ar";
    SettingsHub &hub = show("OFFICE_OWNER", Json::array({ "documents.read" }));
    EXPECT_TRUE(test::laidOutRightToLeft(&hub));
    EXPECT_EQ(hub.shown().front(), QStringLiteral("اللغة · العربية"));
    EXPECT_TRUE(hub.shown().contains(QStringLiteral("مصطلحات المكتب")));
}

// On a phone-narrow settings page the entries' titles wrap: the page does not scroll sideways and
// each title shows whole.
TEST_F(SettingsHubTest, OnANarrowPageTheTitlesWrapAndShowWhole)
{
    for (const char *language : { "en", "ar" }) {
        SCOPED_TRACE(language);
        language_ = language;
        signIn(officeUser(Json::array({ "documents.read" }), "OFFICE_OWNER"));
        ModulePage &page = openSettingsPage();
        ASSERT_TRUE(processUntil([&] { return !page.state().loading(); }));
        // The width limit goes to the window that holds the page, and the layout has to settle
        // before any geometry is read, or the checks below would measure the old, wider sizes.
        page.window()->resize(300, 700);
        test::settleWidgets();
        auto *scroll = page.findChild<QScrollArea *>(QStringLiteral("moduleScroll"));
        ASSERT_NE(scroll, nullptr);
        // A scroll bar that starts at 0 and has a maximum of 0 has no way to go, which means the
        // content fits the width of the view.
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
        auto *hub = page.findChild<SettingsHub *>();
        ASSERT_NE(hub, nullptr);
        for (QAbstractButton *entry : hub->findChildren<QAbstractButton *>(QStringLiteral("settingsEntry"))) {
            auto *title = entry->findChild<QLabel *>(QStringLiteral("entryTitle"));
            ASSERT_NE(title, nullptr);
            SCOPED_TRACE(title->text().toStdString());
            // A child widget is clipped to its parent, so a label reaching past its button would
            // be cut off. geometry() is relative to the label's own parent, so this check counts
            // on the title being a direct child of the entry.
            EXPECT_TRUE(entry->rect().contains(title->geometry()));
            const QRect room = title->contentsRect();
            // Measures the text under the same wrapping rule as the label. With wrapping, lines
            // break at the width of the room and the height grows: a title needing two lines in a
            // label one line high fails on height. Without wrapping, a title that is too long
            // fails on width.
            const int flags = title->wordWrap() ? int(Qt::TextWordWrap) : 0;
            const QRect needed = title->fontMetrics().boundingRect(room, flags, title->text());
            EXPECT_LE(needed.width(), room.width());
            EXPECT_LE(needed.height(), room.height());
        }
    }
}

TEST_F(SettingsHubTest, EntriesOpenTheirPagesAndSomeReturnToSettings)
{
    // Without a way to await pages, they open by name.
    SettingsHub &plain = show("OFFICE_OWNER", Json::array());
    plain.entry(QStringLiteral("Download and pair mobile devices"))->click();
    plain.entry(QStringLiteral("Network & upload setup"))->click();
    ASSERT_EQ(navigator_.requests.size(), 2u);
    EXPECT_EQ(navigator_.requests[0].target, QStringLiteral("MobileInstallPage"));
    EXPECT_EQ(navigator_.requests[1].target, QStringLiteral("OfficeConnectionSetupPage"));
    // The setup page also depends on its arguments: the owner flag and the server the session uses
    // now, converted because the arguments hold JSON and not Qt strings.
    EXPECT_EQ(navigator_.requests[1].args["owner"], true);
    EXPECT_EQ(navigator_.requests[1].args["initial_host"], json::toStd(session_->api().server()));

    std::vector<QString> opened;
    std::vector<Completion<>> closing;
    SettingsHubOptions options;
    options.openPage = [&](const QString &name, const PageArgs &) {
        opened.push_back(name);
        // One copy goes into closing in the order the pages open and the other is awaited by the
        // returned task, so completing closing[n] plays the part of the user closing that page.
        Completion<> closed;
        closing.push_back(closed);
        return untilDone(closed);
    };
    QWidget *shownPage = nullptr;
    Completion<> terminologyClosed;
    // Receives a finished widget and not a name. The test takes the page over here and deletes it
    // itself further down.
    options.showPage = [&](QWidget *page) {
        shownPage = page;
        return untilDone(terminologyClosed);
    };
    SettingsHub &hub = show("OFFICE_OWNER", Json::array(), std::move(options));
    // Both pages are open before either closes, which ties closing[0] to the invitations and
    // closing[1] to the deadlines.
    hub.entry(QStringLiteral("Invite office devices"))->click();
    hub.entry(QStringLiteral("Zeziv deadlines & procedures"))->click();
    EXPECT_EQ(opened,
        (std::vector<QString> {
            QStringLiteral("OfficeInviteOwnerPage"), QStringLiteral("ZezivDeadlinesPage") }));
    closing[0].complete();
    EXPECT_TRUE(chosen_.isEmpty()) << "the invitations page returns to the hub itself";
    // Completing resumes the waiting code at once: chosen_ is checked on the next line with no
    // turn of the event loop between.
    closing[1].complete();
    EXPECT_EQ(chosen_, QStringList { QStringLiteral("settings") });

    hub.entry(QStringLiteral("Office terminology"))->click();
    ASSERT_NE(shownPage, nullptr);
    EXPECT_EQ(shownPage->objectName(), QStringLiteral("OfficeTerminologyPage"));
    // The page goes before its completion is done, so what the hub does after the closing must not
    // touch the page.
    delete shownPage;
    terminologyClosed.complete();
    EXPECT_EQ(chosen_, list({ "settings", "settings" }));

    // A hub that has gone sends nobody back when its page closes.
    hub.entry(QStringLiteral("Zeziv deadlines & procedures"))->click();
    ASSERT_EQ(closing.size(), 3u);
    // The hub is deleted while its deadlines page is still open, so the completion below resumes
    // code whose hub no longer exists. chosen_ must stay at two entries, and hub is a dangling
    // reference from here on.
    delete &hub;
    closing[2].complete();
    EXPECT_EQ(chosen_, list({ "settings", "settings" }));
}

TEST_F(SettingsHubTest, ThePlatformOwnersPushEntryOpensThePushSettingsPage)
{
    SettingsHub &hub = show("PLATFORM_OWNER", Json::array({ "platform.manage" }));
    hub.entry(QStringLiteral("Mobile notifications — Firebase"))->click();
    ASSERT_EQ(navigator_.requests.size(), 1u);
    EXPECT_EQ(navigator_.requests[0].target, QStringLiteral("MobilePushSettingsPage"));
}

TEST_F(SettingsHubTest, OnlyOwnersAndLawyersOpenTheTabsTheirRightsAllow)
{
    struct Case {
        const char *role;
        Json permissions;
        const char *key;
        bool allowed;
    };
    // Holds a right for each of the six tabs in the loop below, so a refusal despite this list
    // comes from the role or the key and not from a missing right.
    const Json everything = Json::array({ "users.read", "devices.read", "branches.manage", "backup.manage",
        "maintenance.approve", "messages.read" });
    std::vector<Case> cases;
    // Three rows for each of six keys give 18 cases. The secretary fails with every right and the
    // owner fails with none, so role and right are both needed.
    for (const char *key : { "users", "devices", "branches", "backup", "maintenance", "connectedMail" }) {
        cases.push_back({ "SECRETARY", everything, key, false });
        cases.push_back({ "OFFICE_OWNER", everything, key, true });
        cases.push_back({ "OFFICE_OWNER", Json::array(), key, false });
    }
    // A lawyer is held out of branches and maintenance even with the matching right, while for
    // connected mail and users that one right is enough.
    cases.push_back({ "LAWYER", Json::array({ "branches.manage" }), "branches", false });
    cases.push_back({ "LAWYER", Json::array({ "maintenance.approve" }), "maintenance", false });
    cases.push_back({ "LAWYER", Json::array({ "messages.read" }), "connectedMail", true });
    cases.push_back({ "LAWYER", Json::array({ "users.read" }), "users", true });
    // These two keys are refused even to an owner with the full list. The workspace still falls
    // back to "general", so a refusal here does not keep that tab from being shown.
    cases.push_back({ "OFFICE_OWNER", everything, "general", false });
    cases.push_back({ "OFFICE_OWNER", everything, "billing", false });
    for (const Case &c : cases) {
        signIn(officeUser(c.permissions, c.role));
        EXPECT_EQ(office_settings_workspace::officeSettingsAllowed(*session_, QString::fromLatin1(c.key)),
            c.allowed)
            << c.role << " " << c.key << " " << c.permissions.dump();
    }
    // Relies on the owner signed in by the last row of the table; a row for another role added at
    // the end would change what is checked here.
    EXPECT_TRUE(office_settings_workspace::usesOfficeSettings(*session_));
    signIn(officeUser(Json::array(), "SECRETARY"));
    EXPECT_FALSE(office_settings_workspace::usesOfficeSettings(*session_));
}

TEST_F(SettingsHubTest, TheWorkspaceShowsTheHostNoticeToAnOwnerWithAToken)
{
    struct Case {
        const char *role;
        bool token;
        bool notice;
    };
    const Case cases[] = {
        { "OFFICE_OWNER", true, true },
        { "OFFICE_OWNER", false, false },
        { "LAWYER", true, false },
    };
    for (const Case &c : cases) {
        signIn(officeUser(Json::array(), c.role));
        // Dropping the token after the sign-in keeps the role as it was, so the first two rows
        // differ in the token alone.
        if (!c.token) {
            session_->api().setToken(QString());
        }
        std::vector<QString> built;
        OfficeSettingsOptions options;
        options.namedPage = [&built](const QString &name, const PageArgs &, QWidget *parent) {
            built.push_back(name);
            return new QWidget(parent);
        };
        // The users here hold no rights, so "branches" is closed to all of them and each row also
        // tests the fallback to "general".
        options.tab = QStringLiteral("branches");
        auto &workspace = open<OfficeSettingsWorkspace>(std::move(options));
        EXPECT_EQ(workspace.findChild<QWidget *>(QStringLiteral("hostCandidateNotice")) != nullptr, c.notice)
            << c.role;
        EXPECT_EQ(workspace.selected(), QStringLiteral("general"))
            << "a tab the user may not open falls back";
        EXPECT_NE(workspace.findChild<QWidget *>(QStringLiteral("tab-general")), nullptr);
    }
    signIn(officeUser(Json::array(), "SECRETARY"));
    // A secretary does not use the office settings, so the factory gives the ordinary module page.
    // It is made without a parent, so the test has to delete it.
    QWidget *plain = makeSettingsPage(context(), {}, nullptr);
    EXPECT_EQ(plain->objectName(), QStringLiteral("ModulePage"));
    delete plain;
}

} // namespace
} // namespace rarade
