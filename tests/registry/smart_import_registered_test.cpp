// The initial import review as the program registers it: the documents bar's "Review document
// links" and the settings hub's "Initial archive review" reach the page itself.
#include "app/documents/import/smart_import_review_page.h"
#include "tests/registry/documents_bar_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class RegisteredSmartImport : public test::DocumentsBarTest {
protected:
    void SetUp() override
    {
        test::DocumentsBarTest::SetUp();
        server_->route("GET", "/api/v1/smart-import/batches", jsonReply(R"({"items": []})"));
    }
};

TEST_F(RegisteredSmartImport, TheDocumentsBarOpensTheReviewPage)
{
    signIn(officeUser(test::permissions("documents.read documents.write")));
    MainShell &shell = openShell();
    clickDocumentsAction(shell, "smartImportReview");
    ASSERT_TRUE(
        processUntil([&] { return shell.findChild<documents::SmartImportReviewPage *>() != nullptr; }));
    EXPECT_TRUE(processUntil([&] { return !requestsTo("/api/v1/smart-import/batches", "GET").empty(); }));
}

TEST_F(RegisteredSmartImport, TheHubsNameIsRegistered)
{
    MainShell &shell = openShell();
    launch(&shell, untilPopped(shell.pushNamed(QStringLiteral("SmartImportReviewPage"), Json::object())),
        [](const ApiFailure &) {});
    ASSERT_TRUE(
        processUntil([&] { return shell.findChild<documents::SmartImportReviewPage *>() != nullptr; }));
}

} // namespace
} // namespace rarade
