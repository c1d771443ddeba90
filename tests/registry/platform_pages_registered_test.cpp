// The platform owner's measurements as the program registers them, in the owner's shell.
#include "app/platform/managed_offices_page.h"
#include "app/platform/object_storage_panel.h"
#include "app/platform/owner/platform_servers_page.h"
#include "app/platform/platform_metrics_page.h"
#include "app/registry/application_pages.h"
#include "app/ui/kit/collapsible.h"
#include "tests/shell/shell_test.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::processUntil;

// The metrics reply names two offices, abc and def, so a page focused on one can be told from a
// page that lists both.
class RegisteredPlatformPages : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        signIn(officeUser(test::permissions("platform.manage"), "PLATFORM_OWNER"));
        server_->route("GET", "/api/v1/platform/control/metrics",
            test::jsonReply(R"({"storage": {"object_storage": {"status": "healthy", "office_limits": [
                {"id": "abc", "name": "Al Noor"}, {"id": "def", "name": "Muscat Legal"}]}}})"));
    }

    // Waits for a visible page of this type and gives null if none comes; the outcome of the wait
    // is not reported here, so callers test the pointer. Hidden pages of the same type are
    // skipped.
    template<class Page> Page *shownPage()
    {
        Page *page = nullptr;
        processUntil([&] {
            for (Page *candidate : window_->findChildren<Page *>()) {
                if (candidate->isVisible()) {
                    page = candidate;
                    return true;
                }
            }
            return false;
        });
        return page;
    }

    // Collects the names the page really shows, so a test can compare the whole list and notice an
    // office too many.
    static QStringList officeNames(const QWidget *page)
    {
        QStringList names;
        for (const QLabel *name : page->findChildren<QLabel *>(u"storage-office-name"_qs)) {
            names << name->text();
        }
        return names;
    }
};

TEST_F(RegisteredPlatformPages, TheAlertsPreviewOpensTheOwnerOnStorageWithTheSamplesExpanded)
{
    // Set before the shell opens, because it decides where the shell lands.
    links_.storageAlertsPreview = true;
    MainShell &shell = openShell(1280);
    EXPECT_EQ(shell.selection().key, u"platformStorage");
    auto *page = shownPage<PlatformMetricsPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(processUntil([page] { return page->controller().record().has_value(); }));
    auto *alerts = page->findChild<Collapsible *>(u"storage-alerts-preview"_qs);
    ASSERT_NE(alerts, nullptr);
    EXPECT_TRUE(alerts->isOpen());
    // Landing on the storage page must not use up the flag.
    EXPECT_TRUE(links_.storageAlertsPreview) << "the flag says what the whole run is for";
}

// Storage and activity share one page class, so the test tells them apart by object identity and
// by their content.
TEST_F(RegisteredPlatformPages, AStorageFocusOpensItsOwnPageAndTheActivityIgnoresIt)
{
    MainShell &shell = openShell(1280);
    // The part after the slash is an office id from the metrics reply: abc must leave Al Noor as
    // the one name listed.
    shell.choose(u"platformStorage/abc"_qs);
    auto *focused = shownPage<PlatformMetricsPage>();
    ASSERT_NE(focused, nullptr);
    ASSERT_TRUE(processUntil([focused] { return focused->controller().record().has_value(); }));
    EXPECT_EQ(officeNames(focused), QStringList { u"Al Noor"_qs });
    auto *alerts = focused->findChild<Collapsible *>(u"storage-alerts-preview"_qs);
    ASSERT_NE(alerts, nullptr);
    EXPECT_FALSE(alerts->isOpen()) << "collapsed unless the run asked for the samples";

    shell.choose(u"platformStorage/def"_qs);
    ASSERT_TRUE(processUntil([&] {
        auto *page = shownPage<PlatformMetricsPage>();
        // The first page has the same type and a record already, so without the comparison it
        // could pass for the new one.
        return page && page != focused && page->controller().record().has_value();
    }));
    EXPECT_EQ(officeNames(shownPage<PlatformMetricsPage>()), QStringList { u"Muscat Legal"_qs });

    shell.choose(u"platformActivity"_qs);
    ASSERT_TRUE(processUntil([&] {
        auto *page = shownPage<PlatformMetricsPage>();
        // The type alone would also match the storage page; the note's label marks the activity.
        return page && page->findChild<QLabel *>(u"activity-note"_qs);
    }));
    // The activity page must come without the storage panel, whatever office was in focus before.
    EXPECT_EQ(shownPage<PlatformMetricsPage>()->findChild<ObjectStoragePanel *>(), nullptr);
}

TEST_F(RegisteredPlatformPages, ServiceStatusOpensOnItsRoute)
{
    MainShell &shell = openShell(1280);
    shell.choose(u"platformServers"_qs);
    auto *page = shownPage<PlatformServersPage>();
    ASSERT_NE(page, nullptr);
    // The record must have arrived first, since the label checked next depends on what it holds.
    ASSERT_TRUE(processUntil([page] { return page->controller().record().has_value(); }));
    // The stubbed metrics carry storage figures and nothing on servers, so the page has to say
    // that they are unavailable.
    EXPECT_TRUE(page->findChild<QLabel *>(u"servers-unavailable"_qs));
}

TEST_F(RegisteredPlatformPages, OfficeUpdatesShowTheManagedServers)
{
    server_->route("GET", "/api/v1/platform/managed-offices", test::jsonReply(R"({"items": []})"));
    MainShell &shell = openShell(1280);
    shell.choose(u"platformUpdates"_qs);
    auto *page = shownPage<ManagedOfficesPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(processUntil([page] {
        const QLabel *empty = page->findChild<QLabel *>(u"managed-empty"_qs);
        // The label must exist and be visible after the load; its mere presence would not show
        // that the list came back empty.
        return !page->controller().loading() && empty && empty->isVisible();
    }));
    // Opening the page must read the list once, not twice.
    EXPECT_EQ(requestsTo("/api/v1/platform/managed-offices", "GET").size(), 1u);
}

} // namespace
} // namespace rarade
