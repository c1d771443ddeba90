// The announcement overlay as the program registers it: one per shell around the page area, kept
// across a language switch, its side card moving to the new face's edge.
#include "app/platform/platform_bulletin_host.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"
#include "tests/support/json_reply.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::processUntil;

using RegisteredBulletins = test::ShellTest;

TEST_F(RegisteredBulletins, TheShellMakesOneHostWhoseSideCardFollowsTheLanguage)
{
    registerApplicationPages(pages_);
    server_->route("GET", "/api/v1/platform/control/feed",
        test::jsonReply(R"({"items": [{"id": 7, "revision": 3, "title": "Maintenance tonight",
            "body": "The server restarts at 23:00.", "placement": "side",
            "expires_at": "2026-01-08T08:00:00Z"}]})"));
    MainShell &shell = openShell(1280);
    const QList<PlatformBulletinHost *> hosts = shell.findChildren<PlatformBulletinHost *>();
    ASSERT_EQ(hosts.size(), 1);
    PlatformBulletinHost *host = hosts.front();
    ASSERT_TRUE(processUntil([host] { return host->sideCard() && host->sideCard()->isVisible(); }));
    settle();
    EXPECT_EQ(host->width() - host->sideCard()->geometry().right() - 1, 12) << "English: the right edge";

    shell.setStrings(Strings(QStringLiteral("ar")));
    ASSERT_TRUE(processUntil([host] { return host->arabic() && host->sideCard(); }));
    settle();
    EXPECT_EQ(shell.findChildren<PlatformBulletinHost *>().size(), 1);
    EXPECT_EQ(host->sideCard()->geometry().left(), 12) << "Arabic: the left edge";
    EXPECT_TRUE(host->isAncestorOf(shell.findChild<QWidget *>(QStringLiteral("panel-entrance"))));
}

} // namespace
} // namespace rarade
