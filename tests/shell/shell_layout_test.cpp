/*
 * Builds the shell in a window, drives it by clicks, typed keys, direct choices and resizes, and
 * checks which frame, page, tab or host is then shown. Widgets are looked up by object name, often
 * a prefix plus a destination key, so renaming one in the shell breaks these lookups. A test signs
 * in or opens the demo before it calls openShell, and usually calls settle or processUntil after
 * an action so that the widgets have caught up. Tests that open several shells reset window_
 * before the next one. One fixture checks frames and navigation, one the page made for each
 * destination, and one the hosts wrapped around the pages.
 */
#include "app/shell/destinations.h"
#include "app/shell/main_shell.h"
#include "app/shell/navigation_table.h"
#include "app/shell/shell_frame.h"
#include "tests/shell/shell_test.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

namespace rarade::test {
namespace {

// Lets an expected list of keys be written as one literal. Empty parts are dropped, so a trailing
// or doubled space adds no key: "a  b " gives a and b. Order is kept and matters, because the
// lists are compared whole.
QStringList split(const char *keys)
{
    return QString::fromLatin1(keys).split(u' ', Qt::SkipEmptyParts);
}

// The first of the office administration's children that the shell shows.
QString firstAdministrationChild(const MainShell &shell)
{
    // The order is that of visibleKeys, not that of the children's own list, so the result is the
    // child the shell itself lists first.
    for (const QString &key : shell.visibleKeys()) {
        if (nav::officeAdministrationChildren().contains(key)) {
            return key;
        }
    }
    // With no child shown the key is empty, and a wait for that key to be selected does not pass
    // while a real destination is open.
    return {};
}

// --- frames -----------------------------------------------------------------------------------

class ShellLayout : public ShellTest {
protected:
    // Tells the frames apart by the widget that is on screen rather than by asking the shell, so
    // it can be checked against wideLayout. When neither frame is shown the name is empty and
    // matches neither "phone" nor "wide".
    QString frameName() const
    {
        if (shown<QWidget>(u"phone-frame"_qs)) {
            return u"phone"_qs;
        }
        return shown<QWidget>(u"literal-desktop"_qs) ? u"wide"_qs : QString();
    }
    // The texts of the bottom bar's labels, in order.
    QStringList phoneLabels() const
    {
        QStringList labels;
        // shownNames gives the names with the prefix taken off, so it is put back to reach the
        // button. Each button must hold a QLabel named "label", since its text is read directly.
        for (const QString &key : shownNames(u"phone-nav-"_qs)) {
            labels << shown<QWidget>(u"phone-nav-"_qs + key)->findChild<QLabel *>(u"label"_qs)->text();
        }
        return labels;
    }
};

TEST_F(ShellLayout, TheWideFrameStartsAt800AndAtTheTabletsOwn600)
{
    // Each device has a row on both sides of its threshold, one pixel apart: a computer changes
    // between 799 and 800, a tablet between 599 and 600. A width of 700 is therefore wide on a
    // tablet and phone on a computer.
    const struct {
        const char *device;
        int width;
        const char *frame;
    } rows[] = {
        { "computer", 799, "phone" },
        { "computer", 800, "wide" },
        { "tablet", 599, "phone" },
        { "tablet", 600, "wide" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.device) + " " + std::to_string(row.width));
        // The previous window goes before the next principal signs in, so no shell of the earlier
        // row is alive while the session changes.
        window_.reset();
        Json principal = officeUser(permissions("cases.read"));
        principal["device"] = Json { { "device_type", row.device } };
        signIn(principal);
        MainShell &shell = openShell(row.width);
        EXPECT_EQ(frameName(), QLatin1String(row.frame));
        // The shell's own answer has to agree with the frame found on screen; code that asks
        // wideLayout would otherwise act for the wrong frame.
        EXPECT_EQ(shell.wideLayout(), QLatin1String(row.frame) == u"wide");
        EXPECT_EQ(
            bool(shown<QWidget>(u"mobile-primary-navigation"_qs)), QLatin1String(row.frame) == u"phone");
    }
    // A resize across the width changes the frame and keeps the page.
    MainShell &shell = *shell_;
    // The loop leaves the tablet shell at 600, which is wide, so 500 crosses its threshold. The
    // same pointer afterwards shows that the page was moved into the other frame and not built
    // again, so what the user had entered there can survive.
    QWidget *page = shell.page();
    resize(500);
    EXPECT_EQ(frameName(), u"phone"_qs);
    EXPECT_EQ(shell.page(), page);
}

TEST_F(ShellLayout, TheDemoOwnersPhoneBarDrawerAndServices)
{
    openDemo(true);
    language_ = "ar";
    MainShell &shell = openShell(700);
    EXPECT_EQ(shownNames(u"phone-nav-"_qs), split("dashboard dailyBag cases mobileServices"));
    EXPECT_EQ(phoneLabels(),
        (QStringList { u"الرئيسية"_qs, u"حقيبة المحامي اليومية"_qs, u"القضايا"_qs, u"كل الخدمات"_qs }));
    EXPECT_TRUE(shown<QPushButton>(u"phone-nav-dashboard"_qs)->isChecked());

    // The settings have no button of their own among the four on the bar, so the services button
    // is the one checked for them.
    shell.choose(u"settings"_qs);
    settle();
    EXPECT_TRUE(shown<QPushButton>(u"phone-nav-mobileServices"_qs)->isChecked());
    EXPECT_FALSE(shown<QPushButton>(u"phone-nav-dashboard"_qs)->isChecked());

    QTest::mouseClick(shown<QWidget>(u"shell-menu"_qs), Qt::LeftButton);
    // An assertion that stops the test, because the section titles and the rows clicked below are
    // looked up in the open drawer.
    ASSERT_TRUE(shell::drawerOpen(shown<QWidget>(u"phone-frame"_qs)));
    EXPECT_EQ(shownNames(u"section-"_qs).size(), 4);
    EXPECT_EQ(shownNames(u"nav-"_qs),
        split("dashboard dailyBag cases executionFiles tasks sessions clients templates zeziv archive "
              "zezivCalculators intercom hr actionRequired notifications officeAdministration faq settings"));
    QStringList titles;
    for (const QString &section : shownNames(u"section-"_qs)) {
        titles << shown<QLabel>(u"section-"_qs + section)->text();
    }
    EXPECT_EQ(titles, (QStringList { u"الرئيسية"_qs, u"العمل"_qs, u"المكتب"_qs, u"النظام"_qs }));

    // Choosing in the drawer closes it and opens the destination.
    QTest::mouseClick(shown<QWidget>(u"nav-tasks"_qs), Qt::LeftButton);
    settle();
    EXPECT_EQ(shell.selection().key, u"tasks"_qs);
    EXPECT_FALSE(shell::drawerOpen(shown<QWidget>(u"phone-frame"_qs)));

    QTest::mouseClick(shown<QWidget>(u"phone-nav-mobileServices"_qs), Qt::LeftButton);
    settle();
    EXPECT_EQ(shell.selection().key, u"mobileServices"_qs);
    ASSERT_TRUE(shown<QScrollArea>(u"mobile-services-scroll"_qs));
    // These are the same eighteen keys as in the drawer, in the order of the services page. A new
    // destination has to be added to both lists.
    EXPECT_EQ(shownNames(u"mobile-service-"_qs),
        split(
            "dashboard actionRequired sessions dailyBag cases clients executionFiles templates zeziv archive "
            "tasks intercom hr zezivCalculators notifications settings officeAdministration faq"));
    QTest::mouseClick(shown<QWidget>(u"mobile-service-faq"_qs), Qt::LeftButton);
    settle();
    EXPECT_EQ(shell.selection().key, u"faq"_qs);

    // The services tile in a wide window is not kept, and its replacement is not a choice.
    shell.choose(u"mobileServices"_qs);
    settle();
    // The counter is read after the choice and before the resize. Going from 700 to 1280 swaps the
    // services page for the dashboard, and the unchanged counter shows that this did not pass as a
    // choice by the user.
    const qint64 counter = shell.selection().counter;
    resize(1280);
    EXPECT_EQ(shell.selection().key, u"dashboard"_qs);
    EXPECT_EQ(shell.selection().counter, counter);
}

TEST_F(ShellLayout, AChoiceInTheSidebarKeepsItWhereItWasScrolled)
{
    openDemo(true);
    MainShell &shell = openShell(700);
    // The window is made low enough that the drawer's list cannot fit. The assertion on the bar's
    // maximum guards this: with nothing to scroll, every position would be 0 and the test would
    // prove nothing.
    window_->resize(700, 420);
    settle();
    shell::openDrawer(shown<QWidget>(u"phone-frame"_qs));
    settle();
    auto *scroll = shown<QScrollArea>(u"sidebar-scroll"_qs);
    ASSERT_TRUE(scroll);
    QScrollBar *bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    // Read back from the bar, which keeps the value within its range, so the later comparison uses
    // the position really reached.
    const int position = bar->value();
    for (const QString &key : { u"settings"_qs, u"faq"_qs, u"notifications"_qs }) {
        QTest::mouseClick(shown<QWidget>(u"nav-"_qs + key), Qt::LeftButton);
        settle();
        EXPECT_EQ(shell.selection().key, key);
        // A choice closes the drawer, so it is opened again before the position is read and before
        // the next row is clicked.
        shell::openDrawer(shown<QWidget>(u"phone-frame"_qs));
        settle();
        // The scroll area is looked up anew, so the check holds for whichever sidebar is now on
        // screen, even if a choice has built another one.
        EXPECT_EQ(shown<QScrollArea>(u"sidebar-scroll"_qs)->verticalScrollBar()->value(), position)
            << key.toStdString();
    }
}

TEST_F(ShellLayout, AServicesGridHasTwoColumnsFrom290Wide)
{
    const std::vector<shell::Destination> services = { { u"cases"_qs, u"Cases"_qs, roundedIcon("balance") },
        { u"tasks"_qs, u"Tasks"_qs, roundedIcon("task_alt") } };
    shell::ServicesGrid grid(services, false, [](const QString &) {});
    // Shown before it is resized because Qt holds back resize events for hidden widgets, and the
    // columns would not follow the width.
    grid.show();
    for (const auto &[width, columns] : { std::pair { 289, 1 }, std::pair { 290, 2 } }) {
        // The height comes from the grid itself, since one column needs more height than two for
        // the same tiles.
        grid.resize(width, grid.heightForWidth(width));
        EXPECT_EQ(grid.columns(), columns) << width;
        const QWidget *first = grid.findChild<QWidget *>(u"mobile-service-cases"_qs);
        const QWidget *second = grid.findChild<QWidget *>(u"mobile-service-tasks"_qs);
        // Checked in both directions: at 290 the two tiles share a top edge, and at 289 they must
        // not, so a right column count with a wrong placement still fails.
        EXPECT_EQ(first->y() == second->y(), columns == 2) << width;
    }
}

TEST_F(ShellLayout, AnOwnerOnAnAdministrationChildHasTheAdministrationMarked)
{
    probe({ "ModulePage" });
    signIn(officeUser(permissions("cases.read reports.read audit.read")));
    MainShell &shell = openShell(700);
    // The administration has no page of its own to stay on: choosing it selects a child, here
    // reports. The drawer has no row for that child, so the mark has to fall on the parent's row.
    shell.choose(u"officeAdministration"_qs);
    settle();
    shell::openDrawer(shown<QWidget>(u"phone-frame"_qs));
    EXPECT_EQ(shell.selection().key, u"reports"_qs);
    EXPECT_FALSE(shown<QWidget>(u"nav-reports"_qs));
    ASSERT_TRUE(shown<QWidget>(u"nav-officeAdministration"_qs));
    EXPECT_TRUE(shown<QWidget>(u"nav-officeAdministration"_qs)->property("marked").toBool());
    // A dynamic property that was never set reads as false, so this also passes for a row that
    // carries no mark at all.
    EXPECT_FALSE(shown<QWidget>(u"nav-cases"_qs)->property("marked").toBool());
}

TEST_F(ShellLayout, TheSearchFieldIsForUsersWithCasesAndThePlatformOwnerAndSubmitsToTheirSearch)
{
    // One row per kind of user: what the search field allows, where a submitted search leads, and
    // where the notifications button leads. The submits column is read only when the field is
    // enabled.
    const struct {
        const char *role;
        const char *permissions;
        bool enabled;
        const char *submits;
        const char *notifications;
    } rows[] = {
        { "LAWYER", "cases.read", true, "search", "notifications" },
        { "SECRETARY", "clients.read", false, "", "clients" }, // she may not see the notifications
        { "PLATFORM_OWNER", "platform.manage", true, "owner", "platformAlerts" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.role);
        window_.reset();
        signIn(officeUser(permissions(row.permissions), row.role));
        MainShell &shell = openShell(700);
        // The button is clicked first so that its target is checked from the user's start page,
        // before a search changes the selection.
        QTest::mouseClick(shown<QWidget>(u"shell-notifications"_qs), Qt::LeftButton);
        settle();
        EXPECT_EQ(shell.selection().key, QLatin1String(row.notifications));
        auto *search = shown<QLineEdit>(u"global-search"_qs);
        ASSERT_TRUE(search);
        EXPECT_EQ(search->isEnabled(), row.enabled);
        if (row.enabled) {
            QTest::keyClicks(search, u"Salim"_qs);
            QTest::keyClick(search, Qt::Key_Return);
            settle();
            EXPECT_EQ(shell.selection().key, QLatin1String(row.submits));
            EXPECT_EQ(shell.searchText(), u"Salim"_qs);
            // The field is looked up again after the submit. The text has to survive the change of
            // destination both in the shell and in the field the user sees.
            EXPECT_EQ(shown<QLineEdit>(u"global-search"_qs)->text(), u"Salim"_qs);
        }
    }
}

TEST_F(ShellLayout, ThePlatformOwnersOfficeSearchAndTheAccountMenusContactPage)
{
    signIn(officeUser(permissions("platform.manage"), "PLATFORM_OWNER"));
    MainShell &shell = openShell(700);
    // A search started by code, not typed: it has to select the owner's page and also fill the
    // visible field, so the two do not disagree.
    shell.ownerSearch(u"00042"_qs);
    settle();
    EXPECT_EQ(shell.selection().key, u"owner"_qs);
    EXPECT_EQ(shown<QLineEdit>(u"global-search"_qs)->text(), u"00042"_qs);
    // The chrome's choice takes only what the owner may open.
    shell.guardedChoose(u"dashboard"_qs);
    EXPECT_EQ(shell.selection().key, u"owner"_qs);
    // No settle is needed between the choice and the check, since the selection itself changes at
    // once. The refused dashboard leaves "owner" in place, and the permitted key replaces it.
    shell.guardedChoose(u"platformServers"_qs);
    EXPECT_EQ(shell.selection().key, u"platformServers"_qs);

    // The action is triggered directly, without opening the menu. The page is pushed on top of the
    // shell and may arrive later, hence the wait on the number of pushed pages.
    find<QAction>(u"account-menu-contact"_qs)->trigger();
    ASSERT_TRUE(processUntil([&] { return shell.pushedPages() == 1; }));
    settle();
    EXPECT_EQ(shown<QLabel>(u"pushed-page-title"_qs)->text(), u"Office contact details"_qs);
    EXPECT_TRUE(shown<QWidget>(u"notInThisBuildPage"_qs));
}

TEST_F(ShellLayout, InArabicTheShellReadsRightToLeftBesideItsTopBarAndBrandName)
{
    probe({ "ModulePage" });
    language_ = "ar";
    signIn(officeUser(permissions("cases.read clients.read")));
    openShell(700);
    shell::openDrawer(shown<QWidget>(u"phone-frame"_qs));
    settle();
    // The top bar and the brand name keep a left-to-right direction of their own inside the
    // right-to-left shell. Setting one direction for the whole tree would break this.
    EXPECT_EQ(shell_->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(shown<QWidget>(u"shell-top-bar"_qs)->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(shown<QWidget>(u"brand-name"_qs)->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(laidOutRightToLeft(shown<QWidget>(u"mobile-brand-header"_qs)));
    EXPECT_TRUE(laidOutRightToLeft(shown<QWidget>(u"shell-drawer"_qs)));
    EXPECT_TRUE(laidOutRightToLeft(shown<QWidget>(u"shell-decorated"_qs)));
    // The drawer opens at the start: the right.
    const QWidget *drawer = shown<QWidget>(u"shell-drawer"_qs);
    // The drawer's right edge, in window coordinates, has to meet the window's right edge. In a
    // window 700 wide, a drawer of width w thus starts at 700 - w, and the next check requires
    // that to be above 0, so part of the window stays uncovered.
    EXPECT_EQ(drawer->mapTo(window_.get(), QPoint(drawer->width(), 0)).x(), window_->width());
    EXPECT_GT(drawer->mapTo(window_.get(), QPoint(0, 0)).x(), 0);
}

// Every destination of the demo office opens in both frames and both languages, through the rows
// a user clicks in the drawer and the chrome page's navigation.
TEST_F(ShellLayout, EveryVisibleDestinationOfTheDemoOpensFromItsRow)
{
    for (const char *language : { "ar", "en" }) {
        // One width on each side of the wide threshold, so that both ways of navigating below are
        // taken for each language.
        for (const int width : { 1280, 700 }) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(width));
            window_.reset();
            openDemo(true);
            language_ = language;
            MainShell &shell = openShell(width);
            for (const QString &key : shell.visibleKeys()) {
                // Waits on what follows each click rather than on a time, which a loaded machine
                // can outlast.
                if (nav::hiddenFromSidebar(key, nav::SessionFacts::of(*session_, false))) {
                    // No drawer row: the settings and the approvals open it.
                    shell.choose(key);
                } else if (width < MainShell::wideWidth) {
                    // The menu button may not be back yet after the previous choice, so the click
                    // waits until it is shown.
                    ASSERT_TRUE(processUntil([&] { return shown<QWidget>(u"shell-menu"_qs) != nullptr; }));
                    QTest::mouseClick(shown<QWidget>(u"shell-menu"_qs), Qt::LeftButton);
                    QWidget *row = nullptr;
                    ASSERT_TRUE(processUntil([&] {
                        // The row is stored by the same call that finds it, so the widget clicked
                        // is the one the wait saw and not the result of a second lookup.
                        return (row = shown<QWidget>(u"nav-"_qs + key)) != nullptr;
                    })) << key.toStdString();
                    QTest::mouseClick(row, Qt::LeftButton);
                } else {
                    navigate(key);
                }
                // The office administration row opens its first child.
                const QString opened
                    = key == u"officeAdministration"_qs ? firstAdministrationChild(shell) : key;
                // All the conditions must hold at the same moment. The selection alone can change
                // before the page is in place, and isVisibleTo asks about visibility inside the
                // window without depending on the window's own state.
                EXPECT_TRUE(processUntil([&] {
                    return shell.selection().key == opened && shell.page()
                        && shell.page()->isVisibleTo(window_.get())
                        && shown<QWidget>(u"notInThisBuildPage"_qs) != nullptr;
                })) << key.toStdString();
            }
        }
    }
}

// --- page switch ------------------------------------------------------------------------------

class ShellPageSwitch : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Every page the tests of this fixture expect must be named here, because chosen finds
        // pages through the records that probes leave in made_. A page left out leaves no record,
        // and chosen would return an earlier page or null.
        probe({ "DeveloperWorkbench", "OfficeFaqPage", "DocumentTrash", "PlatformBranchComplaints",
            "RequiredActionsBoard", "SharedCaseFolderReviewPage", "ManualWordTemplatesPage",
            "DocumentTemplatesPage", "ZezivCalculatorsPage", "OfficeSettingsWorkspace", "AdministrationPage",
            "PracticeWorkspace", "DailyBagPage", "PlatformHomePage", "ManagedOfficesPage",
            "PlatformServersPage", "PlatformMetricsPage", "PlatformChatPage", "PlatformWebsitePage",
            "PlatformBulletinsPage", "PlatformNotificationsPage", "ZezivSourceDirectoryPage",
            "CollectedLibraryPage", "OfficialUpdatesPage", "PrivateZezivLibraryPage", "ConnectedChannelsPage",
            "OfficeIntercomPage", "BranchLinkingPage", "MaintenancePage", "SupportCenter", "ModulePage",
            "CaseDeadlinePanel" });
    }
    // The page shown for the destination chosen now: the one made for it, or the one kept.
    const ProbeMade *chosen(const QString &key)
    {
        // Remembers how many probes existed, so that entries from this index on are those made by
        // this choice.
        const size_t before = made_.size();
        shell_->choose(key);
        settle();
        // These two are made beside a page, one as the panel above the cases and one as the second
        // tab of the library. Counting them would report the companion instead of the page.
        auto isPage = [](const ProbeMade &made) {
            return made.name != u"CaseDeadlinePanel" && made.name != u"OfficialUpdatesPage";
        };
        for (size_t i = before; i < made_.size(); ++i) {
            // The first new page wins, so a destination with two tabs reports the page made first.
            // The pointer leads into made_ and must be read before that list is changed or
            // cleared.
            if (isPage(made_[i])) {
                return &made_[i];
            }
        }
        // Nothing new was made, so the page was kept and the latest record is taken. The index is
        // unsigned, so it is tested before it is lowered: with three records the loop visits 2, 1,
        // 0 and stops.
        for (size_t i = made_.size(); i-- > 0;) {
            if (isPage(made_[i])) {
                return &made_[i];
            }
        }
        return nullptr;
    }
};

TEST_F(ShellPageSwitch, EachDestinationOpensItsPageWithItsValues)
{
    // The same key can lead to different pages or values by role: settings opens the workspace for
    // an office owner but a module page for a secretary, and sharedCaseFolders gets owner true or
    // false. A key may also carry a part after a slash: "platformStorage/uploads" opens the
    // storage metrics with the focus "uploads".
    const struct {
        const char *role;
        const char *permissions;
        const char *key;
        const char *page;
        const char *values; // members the arguments hold, as JSON
    } rows[] = {
        { "OFFICE_OWNER", "cases.read", "faq", "OfficeFaqPage", "{}" },
        { "OFFICE_OWNER", "cases.read settings.manage", "documentTrash", "DocumentTrash", "{}" },
        { "OFFICE_OWNER", "cases.read", "actionRequired", "RequiredActionsBoard", "{}" },
        { "OFFICE_OWNER", "cases.read", "sharedCaseFolders", "SharedCaseFolderReviewPage",
            R"({"connected": true, "owner": true})" },
        { "LAWYER", "cases.read", "sharedCaseFolders", "SharedCaseFolderReviewPage",
            R"({"connected": true, "owner": false})" },
        { "LAWYER", "zeziv.read", "zezivCalculators", "ZezivCalculatorsPage", R"({"rule_readers": true})" },
        { "OFFICE_OWNER", "cases.read", "settings", "OfficeSettingsWorkspace",
            R"({"initial_tab": "general", "flag": true})" },
        { "SECRETARY", "cases.read", "settings", "ModulePage", R"({"module": "settings"})" },
        { "LAWYER", "administration.self", "hr", "AdministrationPage", "{}" },
        { "LAWYER", "cases.read", "archive", "PracticeWorkspace", R"({"archive": true})" },
        { "LAWYER", "cases.read", "executionFiles", "PracticeWorkspace", R"({"archive": false})" },
        { "LAWYER", "cases.read documents.read", "dailyBag", "DailyBagPage", "{}" },
        { "LAWYER", "cases.read zeziv.read", "zeziv", "CollectedLibraryPage", "{}" },
        { "LAWYER", "cases.read", "intercom", "OfficeIntercomPage", "{}" },
        { "OFFICE_OWNER", "branches.manage", "branches", "BranchLinkingPage", "{}" },
        { "OFFICE_OWNER", "maintenance.approve", "maintenance", "MaintenancePage",
            R"({"staff_side": false})" },
        { "LAWYER", "support.read", "support", "SupportCenter", R"({"central": false})" },
        { "LAWYER", "cases.read", "cases", "ModulePage", R"({"module": "cases", "search": ""})" },
        { "OFFICE_OWNER", "cases.read", "search", "ModulePage", R"({"module": "search"})" },
        { "OFFICE_OWNER", "cases.read", "documents", "ModulePage", R"({"module": "documents"})" },
        { "PLATFORM_OWNER", "platform.manage", "platformBranchComplaints", "PlatformBranchComplaints", "{}" },
        { "PLATFORM_OWNER", "platform.manage", "platformHome", "PlatformHomePage",
            R"({"owner_view": true})" },
        { "PLATFORM_OWNER", "platform.manage", "platformUpdates", "ManagedOfficesPage", "{}" },
        { "PLATFORM_OWNER", "platform.manage", "platformServers", "PlatformServersPage", "{}" },
        { "PLATFORM_OWNER", "platform.manage", "platformActivity", "PlatformMetricsPage",
            R"({"storage": false, "focus": null})" },
        { "PLATFORM_OWNER", "platform.manage", "platformStorage/uploads", "PlatformMetricsPage",
            R"({"storage": true, "focus": "uploads"})" },
        { "PLATFORM_OWNER", "platform.manage", "platformChat", "PlatformChatPage", "{}" },
        { "PLATFORM_OWNER", "platform.manage", "platformWebsite", "PlatformWebsitePage", "{}" },
        { "PLATFORM_OWNER", "platform.manage", "platformAds", "PlatformBulletinsPage", "{}" },
        { "PLATFORM_OWNER", "platform.manage", "platformAlerts", "PlatformNotificationsPage", "{}" },
        { "PLATFORM_OWNER", "platform.manage", "platformSources", "ZezivSourceDirectoryPage", "{}" },
        { "PLATFORM_OWNER", "platform.manage", "platformLibrary", "PrivateZezivLibraryPage", "{}" },
        { "PLATFORM_OWNER", "platform.manage", "platformComms", "ConnectedChannelsPage",
            R"({"settings_mode": false})" },
        { "PLATFORM_OWNER", "platform.manage support.manage", "supportAdmin", "SupportCenter",
            R"({"central": true})" },
        { "PLATFORM_OWNER", "platform.manage", "owner", "ModulePage", R"({"module": "owner"})" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.key);
        window_.reset();
        signIn(officeUser(permissions(row.permissions), row.role));
        openShell();
        const ProbeMade *made = chosen(QLatin1String(row.key));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->name, QLatin1String(row.page));
        const Json values = Json::parse(row.values);
        for (const auto &[member, value] : values.items()) {
            // Only the members named in the row are compared, so "{}" checks the page's name
            // alone. The default is a string no row expects, which tells a missing member from one
            // that is null: "focus": null passes only if the argument is really there.
            EXPECT_EQ(made->args.value(member, Json("<missing>")), value) << member;
        }
    }
}

TEST_F(ShellPageSwitch, EveryChoiceOfAModulePageBuildsAFreshOneOthersStay)
{
    language_ = "ar";
    signIn(officeUser(permissions("cases.read")));
    MainShell &shell = openShell();
    // Opening the shell has already built its start page, so later counts are taken relative to
    // this number.
    const int start = shell.pagesBuilt();
    chosen(u"cases"_qs);
    // The identity joins the key, the number of the choice and the language. Choosing the same
    // module again raises the number from 1 to 2, and the changed identity goes with a new page.
    EXPECT_EQ(shell.pageIdentity(), u"cases:1:ar"_qs);
    EXPECT_EQ(shell.pagesBuilt(), start + 1);
    chosen(u"cases"_qs);
    EXPECT_EQ(shell.pageIdentity(), u"cases:2:ar"_qs);
    EXPECT_EQ(shell.pagesBuilt(), start + 2);
    // A page without a module identity is kept when chosen again.
    chosen(u"faq"_qs);
    QWidget *faq = shell.page();
    chosen(u"faq"_qs);
    EXPECT_EQ(shell.page(), faq);
    // A language switch keeps the shell and its choice and builds the page again.
    shell.setStrings(Strings::forLanguage(false));
    settle();
    EXPECT_EQ(shell.selection().key, u"faq"_qs);
    EXPECT_NE(shell.page(), faq);
    EXPECT_EQ(shell.layoutDirection(), Qt::LeftToRight);
}

TEST_F(ShellPageSwitch, TheUrgentDeadlinesStandAboveTheCasesOfOwnersAndLawyersOnly)
{
    for (const char *role : { "SECRETARY", "OFFICE_OWNER" }) {
        SCOPED_TRACE(role);
        window_.reset();
        signIn(officeUser(permissions("cases.read"), role));
        openShell();
        // Drops the records left by opening the shell, so a panel found below was made by this
        // choice.
        made_.clear();
        shell_->choose(u"cases"_qs);
        settle();
        const auto panel = std::find_if(made_.begin(), made_.end(),
            [](const ProbeMade &made) { return made.name == u"CaseDeadlinePanel"; });
        if (QLatin1String(role) == u"SECRETARY") {
            EXPECT_EQ(panel, made_.end());
            EXPECT_FALSE(shown<QWidget>(u"urgent-deadlines-cases"_qs));
            continue;
        }
        ASSERT_NE(panel, made_.end());
        // Each default is the opposite of the expected value, or 0 for the size, so a member that
        // is missing fails just like a wrong one.
        EXPECT_EQ(panel->args.value("urgent", false), true);
        EXPECT_EQ(panel->args.value("active", true), false);
        EXPECT_EQ(panel->args.value("page_size", 0), 12);
        EXPECT_TRUE(shown<QWidget>(u"urgent-deadlines-cases"_qs));
    }
}

// On a phone the urgent card stands folded to its one title line above the cases, and opens on a
// tap; a wide window shows it open.
TEST_F(ShellPageSwitch, OnAPhoneTheUrgentDeadlinesFoldToOneLine)
{
    language_ = "ar";
    for (const int width : { 420, 1280 }) {
        SCOPED_TRACE(width);
        window_.reset();
        signIn(officeUser(permissions("cases.read"), "OFFICE_OWNER"));
        openShell(width);
        chosen(u"cases"_qs);
        auto *fold = shown<QWidget>(u"urgent-fold"_qs);
        // The wide window has no fold widget at all; the card stands there directly, so the rest
        // of the loop applies to the phone width only.
        if (width > 420) {
            EXPECT_EQ(fold, nullptr);
            EXPECT_TRUE(shown<QWidget>(u"urgent-deadlines-cases"_qs));
            continue;
        }
        ASSERT_NE(fold, nullptr);
        auto *head = shown<QToolButton>(u"urgent-fold-head"_qs);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->text(), QString::fromUtf8("مطلوب إجراء عاجل"));
        EXPECT_EQ(shown<QWidget>(u"urgent-deadlines-cases"_qs), nullptr);
        // The height limit has to allow for the fold's own top and bottom margins. Folded, it may
        // be no higher than its title line plus these; opened, it has to be higher.
        const int margins
            = fold->layout()->contentsMargins().top() + fold->layout()->contentsMargins().bottom();
        EXPECT_LE(fold->height(), head->sizeHint().height() + margins);
        QTest::mouseClick(head, Qt::LeftButton);
        settle();
        EXPECT_TRUE(shown<QWidget>(u"urgent-deadlines-cases"_qs));
        EXPECT_GT(fold->height(), head->height() + margins);
        // A second tap has to fold the card again, so the title line works as a switch and not
        // only as an opener.
        QTest::mouseClick(head, Qt::LeftButton);
        settle();
        EXPECT_EQ(shown<QWidget>(u"urgent-deadlines-cases"_qs), nullptr);
    }
}

TEST_F(ShellPageSwitch, TheAdministrationChipsAndTheActivityHistoryButton)
{
    std::vector<QString> panels;
    // The dialog is replaced by one that records which panel it was opened for and finishes at
    // once. A missing panel is recorded as an empty string, so the comparison with "reports" would
    // fail rather than pass unnoticed.
    pages_.addDialog(QLatin1String(activityHistoryName),
        [&panels](QWidget *, const PageContext &, const PageArgs &args) -> Task<Json> {
            panels.push_back(json::text(args, "panel").value_or(QString()));
            co_return Json();
        });
    signIn(officeUser(permissions("cases.read reports.read audit.read backup.manage")));
    MainShell &shell = openShell();
    chosen(u"reports"_qs);
    ASSERT_TRUE(shown<QWidget>(u"office-administration-header"_qs));
    // The chips follow the user's permissions: reports, audit and backup are granted here, and no
    // other child appears.
    EXPECT_EQ(shownNames(u"office-admin-"_qs), split("reports audit backup"));
    EXPECT_TRUE(shown<QPushButton>(u"office-admin-reports"_qs)->isChecked());
    EXPECT_FALSE(shown<QPushButton>(u"office-admin-audit"_qs)->isChecked());
    ASSERT_TRUE(shown<QPushButton>(u"activity-history"_qs));
    EXPECT_EQ(shown<QPushButton>(u"activity-history"_qs)->text(), u"Activity history"_qs);
    QTest::mouseClick(shown<QPushButton>(u"activity-history"_qs), Qt::LeftButton);
    settle();
    // Comparing the whole list also checks that one click opens the dialog once.
    EXPECT_EQ(panels, std::vector<QString> { u"reports"_qs });

    QTest::mouseClick(shown<QPushButton>(u"office-admin-audit"_qs), Qt::LeftButton);
    settle();
    EXPECT_EQ(shell.selection().key, u"audit"_qs);
    // The history button goes away on the audit page and is back on the cases, so it depends on
    // the destination and not on the administration heading.
    EXPECT_FALSE(shown<QWidget>(u"activity-history"_qs));
    // Away from the children: no heading.
    chosen(u"cases"_qs);
    EXPECT_FALSE(shown<QWidget>(u"office-administration-header"_qs));
    EXPECT_TRUE(shown<QWidget>(u"activity-history"_qs));
}

TEST_F(ShellPageSwitch, TheTemplatesAndTheLibraryAreTabs)
{
    signIn(officeUser(permissions("documents.read zeziv.read")));
    openShell();
    chosen(u"templates"_qs);
    auto *tabs = shown<QTabWidget>(u"shell-tabs"_qs);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabText(0), u"Word templates"_qs);
    EXPECT_EQ(tabs->tabText(1), u"Existing templates"_qs);
    chosen(u"zeziv"_qs);
    // Looked up again because the tabs of the templates belong to the page just left; the old
    // pointer must not be used after the choice.
    tabs = shown<QTabWidget>(u"shell-tabs"_qs);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabText(0), u"Zeziv library"_qs);
    EXPECT_EQ(tabs->tabText(1), u"Official updates"_qs);
}

TEST_F(ShellPageSwitch, TheDeveloperModeStandsAloneAndItsCloseReturnsHome)
{
    signIn(officeUser(permissions("platform.manage"), "PLATFORM_OWNER"));
    MainShell &shell = openShell();
    const ProbeMade *made = chosen(u"developer"_qs);
    ASSERT_TRUE(made);
    // The page is handed the key to return to, and for the platform owner that is platformHome.
    // The checks that follow show it stands outside the frame and without the search field.
    EXPECT_EQ(made->args.value("close", ""), "platformHome");
    EXPECT_FALSE(shown<QWidget>(u"literal-desktop"_qs));
    EXPECT_FALSE(shown<QWidget>(u"global-search"_qs));
    EXPECT_TRUE(shown<QWidget>(u"probe-DeveloperWorkbench"_qs));

    // Without the workbench in this build, its page still has the way back.
    window_.reset();
    // Emptied only after the window is gone, so no living shell loses its pages. The session stays
    // signed in, and the new shell therefore opens for the same user.
    pages_ = {};
    MainShell &plain = openShell();
    plain.choose(u"developer"_qs);
    settle();
    QTest::mouseClick(shown<QWidget>(u"developer-close"_qs), Qt::LeftButton);
    settle();
    EXPECT_EQ(plain.selection().key, u"platformHome"_qs);
    EXPECT_TRUE(shown<QWidget>(u"literal-desktop"_qs));
    Q_UNUSED(shell);
}

TEST_F(ShellPageSwitch, AnUnregisteredPageSaysSoUnderItsLabelAndAnUnregisteredPanelIsLeftOut)
{
    // Clears the probes registered by SetUp before the shell is opened. A page without a
    // registration is replaced by a notice, while the panel and the history button, which are
    // extras, are simply absent.
    pages_ = {};
    signIn(officeUser(permissions("cases.read")));
    openShell();
    shell_->choose(u"cases"_qs);
    settle();
    EXPECT_EQ(shown<QLabel>(u"destination-title"_qs)->text(), u"Cases"_qs);
    EXPECT_TRUE(shown<QWidget>(u"notInThisBuildPage"_qs));
    EXPECT_FALSE(shown<QWidget>(u"urgent-deadlines-cases"_qs));
    EXPECT_FALSE(shown<QWidget>(u"activity-history"_qs));
}

// A host that shows its child and records what it was handed.
class ProbeHost : public ShellHost {
public:
    // The list is shared by all hosts and not owned, so it must outlive them. One common list is
    // what makes the order of calls across different hosts visible.
    ProbeHost(QString name, std::vector<std::pair<QString, Json>> *presented, QWidget *parent)
        : ShellHost(parent)
        , name_(std::move(name))
        , presented_(presented)
    {
        // hostsAround recognises hosts by this prefix, so the two have to change together.
        setObjectName(u"host-"_qs + name_);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    void present(QWidget *child, const PageArgs &args) override
    {
        // Recorded before the check for the same child, so a call that only brings new arguments,
        // as after a resize, is seen too.
        presented_->push_back({ name_, args });
        if (child == child_) {
            return;
        }
        // The replaced child is deleted later, once control is back in the event loop, because it
        // may still be handling the event that led here.
        if (child_) {
            child_->deleteLater();
        }
        child_ = child;
        // Adding the child to the layout also makes this host its parent, which is what lets
        // hostsAround climb from a page to its hosts.
        layout()->addWidget(child);
        child->show();
    }

private:
    QString name_;
    std::vector<std::pair<QString, Json>> *presented_;
    // Becomes null by itself if the child is destroyed elsewhere, so the next present does not
    // touch a deleted widget.
    QPointer<QWidget> child_;
};

// Registers a recording host under each host name, so that both the nesting of the hosts and the
// arguments passed to them can be checked.
class ShellHosts : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        for (const char *name : { "OfficeIntercomHost", "RetainedLibraryPanel", "PanelEntrance",
                 "PlatformBulletinHost", "MobileUploadHost", "PublishedDesignHost" }) {
            auto *presented = &presented_;
            const QString hostName = QLatin1String(name);
            // The factory runs later, when the shell asks for the host, so it holds copies of the
            // name and of the list's address instead of references to the loop's variables.
            pages_.addHost(
                hostName, [presented, hostName](const PageContext &, QWidget *parent) -> ShellHost * {
                    return new ProbeHost(hostName, presented, parent);
                });
        }
    }
    // The hosts round widget, from the inside out.
    QStringList hostsAround(const QWidget *widget) const
    {
        QStringList names;
        // Starts at the widget itself and climbs to the top. The prefix has five characters, so
        // "host-PanelEntrance" is listed as "PanelEntrance"; a null widget gives an empty list.
        for (const QWidget *up = widget; up; up = up->parentWidget()) {
            if (up->objectName().startsWith(u"host-")) {
                names << up->objectName().mid(5);
            }
        }
        return names;
    }
    std::vector<std::pair<QString, Json>> presented_;
};

TEST_F(ShellHosts, EveryPageIsWrappedInTheFiveHostsInOrderInsideTheIntercomHost)
{
    signIn(officeUser(permissions("cases.read zeziv.read")));
    MainShell &shell = openShell();
    EXPECT_EQ(hostsAround(shell.page()),
        split("RetainedLibraryPanel PanelEntrance PlatformBulletinHost MobileUploadHost PublishedDesignHost "
              "OfficeIntercomHost"));
    // The frame is inside the intercom host only.
    EXPECT_EQ(hostsAround(shown<QWidget>(u"literal-desktop"_qs)), QStringList { u"OfficeIntercomHost"_qs });

    // Removes what was recorded while the shell opened, so that the count below belongs to this
    // one choice.
    presented_.clear();
    shell.choose(u"zeziv"_qs);
    settle();
    // Five calls for six hosts: the outer intercom host surrounds the frame and is not handed
    // anything again when only the page changes. The innermost host is served first.
    ASSERT_EQ(presented_.size(), 5u);
    EXPECT_EQ(presented_.front().first, u"RetainedLibraryPanel"_qs);
    EXPECT_EQ(presented_.front().second.value("key", ""), "zeziv");
    EXPECT_EQ(presented_.front().second.value("retain", false), true);
    EXPECT_EQ(presented_.front().second.value("library_enabled", false), true);
    EXPECT_EQ(hostsAround(shell.page()).size(), 6);

    resize(700);
    // Crossing into the phone frame presents again with retain turned off. The default is true, so
    // a missing member fails here.
    EXPECT_EQ(presented_.back().second.value("retain", true), false);
}

TEST_F(ShellHosts, TheDeveloperModeHasNoHost)
{
    signIn(officeUser(permissions("platform.manage"), "PLATFORM_OWNER"));
    MainShell &shell = openShell();
    shell.choose(u"developer"_qs);
    settle();
    // Not even the intercom host remains, although it surrounds the frame for other pages.
    EXPECT_TRUE(hostsAround(shell.page()).isEmpty());
    EXPECT_FALSE(shown<QWidget>(u"host-OfficeIntercomHost"_qs));
}

} // namespace
} // namespace rarade::test
