// The client profile as the program registers it: a client record opened from the clients module
// pushes it with the record's id, and it reads that client's overview.
#include "app/clients/pages/client_profile_page.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class RegisteredClientProfile : public test::ShellTest { };

TEST_F(RegisteredClientProfile, ItOpensByNameForTheClientOfItsArgs)
{
    registerApplicationPages(pages_);
    server_->route("GET", "/api/v1/clients/k7/overview",
        jsonReply(R"({"client": {"name": "Maha", "phone": "+968 9000 0007"}})"));
    MainShell &shell = openShell();
    launch(&shell,
        untilPopped(shell.pushNamed(QStringLiteral("ClientProfilePage"), Json { { "client_id", "k7" } })),
        [](const ApiFailure &) {});
    ClientProfilePage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shell.findChild<ClientProfilePage *>();
        return page && !page->controller().loading();
    }));
    EXPECT_EQ(page->controller().clientId(), QStringLiteral("k7"));
    EXPECT_EQ(requestsTo("/api/v1/clients/k7/overview", "GET").size(), 1u);
    EXPECT_FALSE(page->controller().failure().has_value());
}

} // namespace
} // namespace rarade
