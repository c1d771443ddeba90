// The platform owner's shell as the program registers it: it lands on the owner's home, and each
// destination of the owner's navigation opens its page, at a wide window's chrome and at the narrow
// frame's drawer.
#include "app/dashboard/workbench/developer_workbench.h"
#include "app/modules/module_page.h"
#include "app/modules/settings_hub.h"
#include "app/platform/platform_home.h"
#include "app/platform/platform_home_widgets.h"
#include "app/registry/application_pages.h"
#include "app/shell/navigation_table.h"
#include "app/shell/shell_frame.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Every test here starts signed in as the owner, with replies ready for the home's summary; each
// opens its own shell.
class RegisteredPlatformHome : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        signIn(officeUser(test::permissions("platform.manage"), "PLATFORM_OWNER"));
        server_->route("GET", "/api/v1/platform/overview",
            jsonReply(
                R"({"offices_total": 3, "recent_offices": [{"name": "Al Noor", "status": "ACTIVE"}]})"));
        server_->route("GET", "/api/v1/platform/control/metrics",
            jsonReply(R"({"support_counts": [{"status": "OPEN", "count": 2}],
                          "storage": {"object_storage": {"status": "healthy", "office_limits": []}}})"));
        server_->route("GET", "/api/v1/platform/office-enrollment/requests",
            jsonReply(R"({"items": [{"office_id": "o1", "state": "awaiting_review"}]})"));
    }

    // Reads the keys from the wide frame's navigation in the order they stand there, so a shell
    // must be open.
    QStringList navigationKeys() const
    {
        QStringList keys;
        for (const QMap<QString, QString> &entry : shell_->desktop()->controller().config().navigation) {
            keys << entry.value(u"key"_qs);
        }
        return keys;
    }
    // The shell's page once shown, or null.
    QWidget *shownPage() const
    {
        QWidget *page = shell_->page();
        // Visibility is asked relative to the test's window, so a page hidden by a parent within
        // it counts as not shown.
        return page && page->isVisibleTo(window_.get()) ? page : nullptr;
    }
    // The workbench stands alone, without the navigation; its close comes back home.
    void leaveTheWorkbench(const QString &key)
    {
        // Without this step the next key would have no navigation to be clicked in. Other keys
        // need nothing.
        if (key == u"developer") {
            shell_->choose(u"platformHome"_qs);
            settle();
            showChrome();
        }
    }
    template<class Page> bool shows() const
    {
        QWidget *page = shownPage();
        // The page itself may be of the wanted type or may hold it as a descendant; both count.
        return page && (qobject_cast<Page *>(page) || page->findChild<Page *>());
    }
    bool notInThisBuild() const { return shows<NotInThisBuildPage>(); }
    // The landed pages the owner's own keys open.
    void expectLandedPage(const QString &key) const
    {
        // Four keys have a known page type to check. For the others this does nothing, and the
        // list of coming pages is what judges them.
        if (key == u"developer") {
            EXPECT_TRUE(shows<DeveloperWorkbench>());
        } else if (key == u"settings") {
            EXPECT_TRUE(shows<SettingsHub>());
        } else if (key == u"owner") {
            EXPECT_TRUE(shows<ModulePage>());
        } else if (key == u"platformHome") {
            EXPECT_TRUE(shows<PlatformHomePage>());
        }
    }
};

// The owner's pages still to come in this build: none, every destination opens its page.
const QStringList comingPages = {};

// No route is chosen here: the home must be the shell's own first selection.
TEST_F(RegisteredPlatformHome, TheOwnerLandsOnTheHomeWithItsSummary)
{
    MainShell &shell = openShell(1280);
    EXPECT_EQ(shell.selection().key, u"platformHome"_qs);
    PlatformHomePage *home = nullptr;
    ASSERT_TRUE(processUntil([&] {
        // The home may sit inside the shell's page or be that page, so both are tried on each
        // pass.
        home = shell.page() ? shell.page()->findChild<PlatformHomePage *>() : nullptr;
        if (!home) {
            home = qobject_cast<PlatformHomePage *>(shell.page());
        }
        // The metrics and the end of loading are both awaited, since the two counters draw on
        // different replies.
        return home && home->controller().metrics().has_value() && !home->controller().loading();
    }));
    settle();
    ASSERT_EQ(home->counters().size(), 2u);
    // The 3 is offices_total from the overview, the 2 the count of OPEN support entries from the
    // metrics.
    EXPECT_EQ(home->counters()[0]->value(), u"3"_qs);
    EXPECT_EQ(home->counters()[1]->value(), u"2"_qs);
    EXPECT_TRUE(home->counters()[0]->tappable()) << "the shell shows the offices";
}

// Walks the same keys twice, first through the wide window's navigation and then through the
// drawer of the narrow frame.
TEST_F(RegisteredPlatformHome, EveryDestinationOfTheOwnersNavigationOpensItsPage)
{
    openShell(1280);
    const QStringList keys = navigationKeys();
    QStringList expected;
    // Keeps the owner's order and drops what the shell does not show. Equality then fails on a
    // wrong order, a repeated key or a key outside that order.
    for (const QString &key : nav::platformOwnerOrder()) {
        if (keys.contains(key)) {
            expected << key;
        }
    }
    EXPECT_EQ(keys, expected) << "in the owner's order";
    // A missing destination would drop out of both lists above, so the number is checked on its
    // own.
    EXPECT_EQ(keys.size(), 17);
    QStringList coming;
    for (const QString &key : keys) {
        SCOPED_TRACE(key.toStdString());
        navigate(key);
        ASSERT_TRUE(processUntil([this] { return shownPage() != nullptr; }));
        if (notInThisBuild()) {
            coming << key;
        }
        expectLandedPage(key);
        leaveTheWorkbench(key);
    }
    EXPECT_EQ(coming, comingPages);

    resize(700);
    // The second walk gathers its own list; leftovers from the first would blur which frame
    // failed.
    coming.clear();
    for (const QString &key : keys) {
        SCOPED_TRACE(key.toStdString());
        // The drawer is opened anew for each key, as the row has to be on show before it can be
        // clicked.
        shell::openDrawer(shown(u"phone-frame"_qs));
        settle();
        QWidget *row = shown(u"nav-"_qs + key);
        ASSERT_TRUE(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        settle();
        // The selected key is part of the condition because the previous page may still be on show
        // and would satisfy shownPage alone.
        ASSERT_TRUE(processUntil([&] { return shell_->selection().key == key && shownPage(); }));
        if (notInThisBuild()) {
            coming << key;
        }
        expectLandedPage(key);
        leaveTheWorkbench(key);
    }
    EXPECT_EQ(coming, comingPages);
}

} // namespace
} // namespace rarade
