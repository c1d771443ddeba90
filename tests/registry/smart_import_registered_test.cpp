// The initial import review as the program registers it: the documents bar's "Review document
// links" and the settings hub's "Initial archive review" reach the page itself.
#include "app/documents/smart_import_review_page.h"
#include "app/modules/module_page.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class RegisteredSmartImport : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        server_->route("GET", "/api/v1/documents", jsonReply(R"({"items": [], "total": 0})"));
        server_->route("GET", "/api/v1/smart-import/batches", jsonReply(R"({"items": []})"));
    }
};

TEST_F(RegisteredSmartImport, TheDocumentsBarOpensTheReviewPage)
{
    signIn(officeUser(test::permissions("documents.read documents.write")));
    MainShell &shell = openShell();
    shell.choose(QStringLiteral("documents"));
    ModulePage *module = nullptr;
    ASSERT_TRUE(processUntil([&] {
        module = shown<ModulePage>(QStringLiteral("ModulePage"));
        return module && !module->state().loading();
    }));
    QPushButton *button = nullptr;
    ASSERT_TRUE(processUntil([&] {
        button = shown<QPushButton>(QStringLiteral("action-smartImportReview"));
        return button != nullptr;
    }));
    QTest::mouseClick(button, Qt::LeftButton);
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
