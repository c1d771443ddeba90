/*
 * Renders registered pages against stubbed or demo replies and saves pictures of them for a person
 * to judge. The finance module is opened alone from the page registry, while the settings and the
 * cases are shown inside a whole narrow shell. In both, the language is set before the page or
 * shell is opened, and the picture is taken after a wait for the content. The assertions guard
 * readiness, not looks.
 */
#include "app/modules/module_page.h"
#include "app/registry/application_pages.h"
#include "tests/registry/registered_page.h"
#include "tests/shell/program_look.h"
#include "tests/shell/shell_test.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// The finance module as the program registers it, its bar with the finance rows, for a person to
// look at.
class RegisteredScreenshots : public test::ScreenshotTest { };

// The finance.write permission is there so that the bar can offer its actions, such as the new
// claim.
TEST_F(RegisteredScreenshots, TheFinanceBarInArabic)
{
    language_ = "ar";
    for (const char *path :
        { "/api/v1/finance/ledger", "/api/v1/finance/claims", "/api/v1/finance/court-fees" }) {
        server_->route("GET", path, jsonReply(R"({"items": [], "total": 0})"));
    }
    server_->route("GET", "/api/v1/finance/summary", jsonReply(R"({"total_amount": "0", "received": "0"})"));
    server_->route("GET", "/api/v1/reports/finance", jsonReply("{}"));
    signIn(officeUser(Json::array({ "finance.read", "finance.write" })));
    ShellPages pages;
    registerApplicationPages(pages);
    auto &host = open<test::Registered>(pages, "ModulePage", Json { { "module", "finance" } });
    QWidget *page = host.page;
    host.resize(1100, 800);
    // The result is not checked: if the button never comes, the picture is still saved and shows
    // what is missing.
    processUntil([page] { return page->findChild<QWidget *>(QStringLiteral("action-newClaim")) != nullptr; });
    save(host, QStringLiteral("registered-finance-ar"));
}

// The demo office owner's settings and cases at a phone's 420 wide under the program's look.
class NarrowShellScreenshots : public test::ShellFixture<test::ScreenshotTest> { };

// Takes four pictures, two pages in each of two languages, with a new shell for each language.
TEST_F(NarrowShellScreenshots, TheSettingsAndTheCasesAt420)
{
    // Held for the whole test, so that both languages are drawn under the same look.
    const test::ProgramLook look;
    for (const char *language : { "en", "ar" }) {
        registerApplicationPages(pages_);
        openDemo(true);
        language_ = language;
        MainShell &shell = openShell(420);
        for (const char *key : { "settings", "cases" }) {
            shell.choose(QLatin1String(key));
            settle();
            ASSERT_TRUE(processUntil([&] {
                auto *page = shown<ModulePage>(QStringLiteral("ModulePage"));
                // No visible ModulePage counts as ready, since a key may open a page of another
                // type; otherwise the wait lasts until the page has loaded.
                return !page || !page->state().loading();
            }));
            // The name carries key and language, as in shell-420-cases-ar, so no picture
            // overwrites another.
            save(
                *window_, QStringLiteral("shell-420-%1-%2").arg(QLatin1String(key), QLatin1String(language)));
        }
        // The window goes before the next round opens a shell in the other language.
        window_.reset();
    }
}

} // namespace
} // namespace rarade
