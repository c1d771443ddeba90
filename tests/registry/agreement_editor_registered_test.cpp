// The usage agreement's editor as the owner's home opens it: pushed by name with no title, under the
// shell's bar that then shows the page's own.
#include "app/platform/owner/agreement_editor.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

namespace rarade {
namespace {

using test::processUntil;

using RegisteredAgreementEditor = test::ShellTest;

TEST_F(RegisteredAgreementEditor, PushedByNameItsBarReadsItsTitle)
{
    registerApplicationPages(pages_);
    signIn(officeUser(test::permissions("platform.manage"), "PLATFORM_OWNER"));
    server_->route("GET", "/api/v1/platform/usage-agreement",
        test::jsonReply(R"({"revision": 2, "operator": {"operator_zeziv_name": "Rarade LLC",
          "commercial_registration": "1", "registration_country": "Oman", "registered_address": "Muscat",
          "official_email": "legal@rarade.om"}, "preview": {"text_ar": "نص", "text_en": "Text",
          "privacy_text": "Privacy", "sha256": "d"}, "missing_fields": []})"));
    MainShell &shell = openShell(1280);
    // The task runs until the page is popped, which this test never does. It is therefore launched
    // beside the test, which goes on while the page is open.
    launch(&shell, untilPopped(shell.pushNamed(QStringLiteral("AgreementEditor"), Json::object())),
        [](const ApiFailure &) {});
    AgreementEditor *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        // Cleared on each turn, so a candidate accepted earlier is not kept. An editor counts only
        // when it is visible and its record has arrived, because the title and the input are read
        // straight after the wait.
        page = nullptr;
        for (AgreementEditor *candidate : window_->findChildren<AgreementEditor *>()) {
            if (candidate->isVisible() && candidate->controller().record()) {
                page = candidate;
            }
        }
        return page != nullptr;
    }));
    EXPECT_EQ(shown<QLabel>(u"pushed-page-title"_qs)->text(), u"Usage agreement");
    // Input 0 must hold operator_zeziv_name from the reply, not the number or the address beside
    // it.
    EXPECT_EQ(page->input(0)->text(), u"Rarade LLC");
    // Opening the page through the shell must read the agreement once, not once for the bar and
    // again for the form.
    EXPECT_EQ(requestsTo("/api/v1/platform/usage-agreement", "GET").size(), 1u);
}

} // namespace
} // namespace rarade
