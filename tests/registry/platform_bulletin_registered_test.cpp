// The announcement overlay as the program registers it: one per shell around the page area, kept
// across a language switch, its side card moving to the new face's edge.
#include "app/platform/platform_bulletin_host.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"
#include "tests/support/json_reply.h"
#include "tests/support/run_to_end.h"
#include "tests/support/signed_in_session.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>

namespace rarade {
namespace {

using test::processUntil;

using RegisteredBulletins = test::ShellTest;

// Runs the same steps for an office lawyer and for the platform owner, each with a vault and a
// window of their own.
TEST_F(RegisteredBulletins, TheShellMakesOneHostThatHidesADismissedRevisionAndFollowsTheLanguage)
{
    registerApplicationPages(pages_);
    // Both items ask for the side placement, so once the first is dismissed the second has to take
    // the card.
    server_->route("GET", "/api/v1/platform/control/feed", test::jsonReply(R"({"items": [
            {"id": 7, "revision": 3, "title": "Maintenance tonight", "body": "The server restarts at 23:00.",
             "placement": "side", "expires_at": "2026-01-08T08:00:00Z"},
            {"id": 8, "revision": 1, "title": "New templates", "body": "Twelve court templates.",
             "placement": "side", "expires_at": "2026-01-08T08:00:00Z"}]})"));
    const std::pair<const char *, Json> roles[] = {
        { "office lawyer", test::userPrincipal(21, "LAWYER") },
        { "platform owner", test::userPrincipal(7, "PLATFORM_OWNER", Json::array({ "platform.manage" })) },
    };
    for (const auto &[role, principal] : roles) {
        SCOPED_TRACE(role);
        auto vault = test::startedVault(*server_);
        signIn(principal, vault);
        // The key ends in the item's id and revision, here 7 and 3, so the dismissal belongs to
        // that revision and not to the item as a whole.
        const QString key = u"platform-bulletin:"_qs + session_->api().server() + u":12345:"_qs
            + session_->userId() + u":7:3"_qs;
        // The write is run to its end before the shell opens, so the host finds the dismissal when
        // it first picks a card.
        test::runToEnd(vault->write(key, QStringLiteral("dismissed")));
        language_ = "en";
        MainShell &shell = openShell(1280);
        const QList<PlatformBulletinHost *> hosts = shell.findChildren<PlatformBulletinHost *>();
        ASSERT_EQ(hosts.size(), 1);
        PlatformBulletinHost *host = hosts.front();
        ASSERT_TRUE(processUntil([host] { return host->sideCard() && host->sideCard()->isVisible(); }));
        settle();
        const QLabel *title = host->sideCard()->findChild<QLabel *>(QStringLiteral("bulletin-side-title"));
        EXPECT_EQ(title->text(), u"New templates") << "revision 3 of 7 was dismissed";
        // QRect's right() is x + width - 1, hence the extra 1: in a host 1000 wide, a card whose
        // right() is 987 leaves 1000 - 987 - 1 = 12.
        EXPECT_EQ(host->width() - host->sideCard()->geometry().right() - 1, 12) << "English: the right edge";

        shell.setStrings(Strings(QStringLiteral("ar")));
        // The card is asked for again through the host, since the switch may replace the widget;
        // title belongs to the English face and is not used after this.
        ASSERT_TRUE(processUntil([host] { return host->arabic() && host->sideCard(); }));
        settle();
        // The language switch must keep the single host and not add a second one.
        EXPECT_EQ(shell.findChildren<PlatformBulletinHost *>().size(), 1);
        EXPECT_EQ(host->sideCard()->geometry().left(), 12) << "Arabic: the left edge";
        EXPECT_TRUE(host->isAncestorOf(shell.findChild<QWidget *>(QStringLiteral("panel-entrance"))));
        // Ends this role's window before the next role signs in and opens its shell.
        window_.reset();
    }
}

} // namespace
} // namespace rarade
