// The support centre as the program registers it: the platform owner's "supportAdmin" row shows
// the central queue.
#include "app/registry/application_pages.h"
#include "app/support_desk/support_center.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Opens the platform owner's support queue from the shell's "supportAdmin" row over canned server
// answers. The fixture routes the access, ticket, knowledge, report and metric requests before the
// shell exists, so the page finds its answers when it loads. The test then reads both the widget's
// state and the query that was sent.
class SupportCenterRegisteredTest : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        server_->route("GET", "/api/v1/support/access", jsonReply(R"({"can_manage": true})"));
        server_->route("GET", "/api/v1/support/tickets", jsonReply(R"({"items": [{"id": 9}], "total": 1})"));
        for (const char *path : { "/api/v1/support/knowledge", "/api/v1/diagnostics/reports" }) {
            server_->route("GET", path, jsonReply("[]"));
        }
        server_->route("GET", "/api/v1/support/admin/metrics", jsonReply(R"({"new": 2})"));
    }
};

TEST_F(SupportCenterRegisteredTest, TheOwnersQueueRowShowsTheCentralView)
{
    signIn(officeUser(test::permissions("platform.manage support.manage"), "PLATFORM_OWNER"));
    MainShell &shell = openShell();
    shell.choose(QStringLiteral("supportAdmin"));
    SupportCenter *page = nullptr;
    // Each poll looks the page up again, so the pointer left behind is the one that was shown and
    // had finished loading.
    ASSERT_TRUE(processUntil([&] {
        page = shown<SupportCenter>(QStringLiteral("SupportCenter"));
        return page && !page->controller().loading();
    }));
    EXPECT_TRUE(page->controller().central());
    EXPECT_TRUE(page->errorText()->isHidden()) << page->errorText()->text().toStdString();
    EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("ticket-9")));
    const auto sent = requestsTo("/api/v1/support/tickets", "GET");
    ASSERT_FALSE(sent.empty());
    // Only the start of the query is fixed: the scope comes first and further parameters follow
    // it.
    EXPECT_TRUE(sent.back().query.startsWith("scope=central&"));
}

} // namespace
} // namespace rarade
