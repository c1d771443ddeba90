// The approved dashboard as the program registers it: the public demo office's owner in a window of
// the launcher's 1280 × 720, the home's "Office tools and personal panels" section opened.
#include "app/dashboard/design/approved_dashboard.h"
#include "app/dashboard/personal/personal_dashboard_panels.h"
#include "app/modules/module_page.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"
#include "tests/support/run_to_end.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace rarade {
namespace {

using test::processUntil;

// The opened section's dashboard once the saved layout's read has ended, or null.
ApprovedDashboard *openedDashboard(MainShell &shell)
{
    ModulePage *page = nullptr;
    // The wait's own result is dropped, because the page pointer carries it: it stays null if no
    // candidate qualified before the wait ended.
    processUntil([&] {
        for (ModulePage *candidate : shell.findChildren<ModulePage *>()) {
            // Loading or hidden module pages are passed over, so a page still filling is looked at
            // again on the next poll. If several qualify, the last one in child order is kept.
            if (candidate->state().module() == QLatin1String("dashboard") && !candidate->state().loading()
                && candidate->isVisible()) {
                page = candidate;
            }
        }
        return page != nullptr;
    });
    if (!page) {
        return nullptr;
    }
    if (auto *tools = page->body()->findChild<QToolButton *>(QStringLiteral("officeTools"))) {
        // Setting the checked state, unlike a click, leaves an already opened section open.
        tools->setChecked(true);
    }
    ApprovedDashboard *dashboard = nullptr;
    processUntil([&] {
        // Looked up afresh on each poll, since the dashboard and its panel group may not exist yet
        // when the section opens. A read that failed also counts as ended, because only the
        // loading flag is asked.
        dashboard = page->body()->findChild<ApprovedDashboard *>();
        auto *group = dashboard ? dashboard->findChild<PersonalDashboardPanels *>() : nullptr;
        return group && group->isVisible() && !group->controller()->loading();
    });
    return dashboard;
}

using RegisteredApprovedDashboard = test::ShellTest;

TEST_F(RegisteredApprovedDashboard, TheDemoOwnerGetsQuickActionsAndTheDefaultPanelsUnderTheFallback)
{
    registerApplicationPages(pages_);
    openDemo(true);
    MainShell &shell = openShell(1280);
    shell.choose(QStringLiteral("dashboard"));
    ApprovedDashboard *dashboard = openedDashboard(shell);
    ASSERT_NE(dashboard, nullptr);
    EXPECT_EQ(dashboard->chosen(), approved_dashboard::Layout::personal);
    QStringList quick;
    for (const QAbstractButton *tile :
        dashboard->findChild<QWidget *>(QStringLiteral("approved-quick-actions"))
            ->findChildren<QAbstractButton *>()) {
        quick << tile->text();
    }
    // Comparing whole lists fixes the number of tiles and their order as well as their texts, so
    // an added or moved tile fails here.
    EXPECT_EQ(quick,
        (QStringList { QStringLiteral("Daily bag"), QStringLiteral("Case work"),
            QStringLiteral("Zeziv documents"), QStringLiteral("Search"), QStringLiteral("Court schedule") }));
    // The demo office answers an empty list page for the saved layout, which is refused.
    auto *group = dashboard->findChild<PersonalDashboardPanels *>();
    ASSERT_TRUE(group->retry()->isVisible());
    EXPECT_EQ(group->retry()->text(), QStringLiteral("Saved layout unavailable; showing default panels."));
    for (const QString &id : personal_panels::knownIds()) {
        const QWidget *frame = group->findChild<QWidget *>(QStringLiteral("compact-panel-") + id);
        ASSERT_NE(frame, nullptr) << id.toStdString();
        EXPECT_TRUE(frame->isVisible()) << id.toStdString();
        // A widget's y is measured from its parent, so this means "below the message" as long as
        // the frame and the retry button share a parent.
        EXPECT_GT(frame->y(), group->retry()->y());
    }
}

class ApprovedRegisteredScreenshots : public test::ShellFixture<test::ScreenshotTest> { };

TEST_F(ApprovedRegisteredScreenshots, TheDemoOwnersOpenedSection)
{
    for (const char *language : { "ar", "en" }) {
        registerApplicationPages(pages_);
        openDemo(true);
        // The language is set before the shell is opened, so the window is built in it.
        language_ = language;
        MainShell &shell = openShell(1280);
        shell.choose(QStringLiteral("dashboard"));
        ApprovedDashboard *dashboard = openedDashboard(shell);
        ASSERT_NE(dashboard, nullptr);
        // The section in view, as the user scrolls to it.
        auto *scroll = dashboard->window()->findChild<QScrollArea *>(QStringLiteral("moduleScroll"));
        if (scroll) {
            // Zero margins scroll no further than is needed to show the dashboard.
            scroll->ensureWidgetVisible(dashboard, 0, 0);
        }
        // The language ends both names, so the passes don't overwrite each other: "ar" gives
        // approved-demo-window-ar for the whole window and approved-demo-ar for the dashboard
        // alone.
        save(*window_, QStringLiteral("approved-demo-window-") + QLatin1String(language));
        save(*dashboard, QStringLiteral("approved-demo-") + QLatin1String(language));
        // Destroys this pass's window before the next pass opens its own; the shell and dashboard
        // pointers must not be used after this.
        window_.reset();
    }
}

} // namespace
} // namespace rarade
