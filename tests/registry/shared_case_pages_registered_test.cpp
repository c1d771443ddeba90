// The shared cases page as the shell opens it: over one review model or one connection that the
// shell keeps for its life.
#include "app/branches/shared_cases_page.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class RegisteredSharedCases : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
    }

    // Goes to the page and waits until it is shown. If it never comes the result is null and the
    // expectation is recorded here, so callers assert before using it.
    SharedCaseFolderReviewPage *opened()
    {
        navigate(QStringLiteral("sharedCaseFolders"));
        SharedCaseFolderReviewPage *page = nullptr;
        EXPECT_TRUE(processUntil([&] {
            page = shown<SharedCaseFolderReviewPage>(QStringLiteral("sharedCaseFolderReviewPage"));
            return page != nullptr;
        }));
        return page;
    }

    // Waits until the page is no longer shown; otherwise the next opened() could find the page of
    // the last visit and prove nothing about a new one.
    void leave()
    {
        navigate(QStringLiteral("actionRequired"));
        ASSERT_TRUE(processUntil([&] {
            return !shown<SharedCaseFolderReviewPage>(QStringLiteral("sharedCaseFolderReviewPage"));
        }));
    }
};

TEST_F(RegisteredSharedCases, TheReviewKeepsItsChangesForTheShellsLife)
{
    session_ = std::make_unique<DeveloperPreviewSession>(
        QStringLiteral("OFFICE_OWNER"), QStringList { QStringLiteral("cases.read") });
    // Set before the shell opens, together with the preview session, so that the page works over
    // the sample model and not over a server.
    links_.sharedFolderReview = true;
    openShell();
    SharedCaseFolderReviewPage *page = opened();
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->controller().serverMode());
    EXPECT_EQ(page->controller().model().folders().size(), 2u);
    // Adds an invitation to the two sample folders, which makes the 3 expected on the next visit.
    // The change lives in the model, so it outlasts the page.
    page->controller().model().invite(QStringLiteral("00002"), QStringLiteral("00001"));

    leave();
    SharedCaseFolderReviewPage *again = opened();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->controller().model().folders().size(), 3u);
    EXPECT_EQ(again->controller().invitations().size(), 1u);

    // Another shell starts from the sample.
    openShell();
    // Back to 2 folders: the invited one belonged to the model of the shell before, and a new
    // shell does not inherit it.
    SharedCaseFolderReviewPage *fresh = opened();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->controller().model().folders().size(), 2u);
}

TEST_F(RegisteredSharedCases, ASecondVisitUsesTheSameConnectionWhileItReloads)
{
    signIn(officeUser(test::permissions("cases.read"), "OFFICE_OWNER"));
    const Json office { { "serial", "00002" }, { "name", "Marsa" } };
    server_->route("GET", "/api/v1/shared-case-folders",
        jsonReply(Json { { "office", office },
            { "items",
                Json::array({ Json { { "id", "f1" }, { "from", office },
                    { "to", Json { { "serial", "00003" }, { "name", "Bayan" } } },
                    { "status", "accepted" } } }) } }));
    server_->route("GET", "/api/v1/shared-case-folders/f1/cases", jsonReply("[]"));
    openShell();
    SharedCaseFolderReviewPage *page = opened();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->controller().serverMode());
    EXPECT_TRUE(page->controller().ownerView());
    // The connection's folders are read next, and they are filled in by this load.
    ASSERT_TRUE(processUntil([&] { return !page->controller().loading(); }));
    SharedCaseFolderConnection *connection = page->controller().connection();
    ASSERT_EQ(connection->model().folders().size(), 1u);

    leave();
    // An empty list, so that the old folder and the new answer cannot be confused: 1 folder until
    // the reply is released, none after it.
    test::FakeReply held = jsonReply(R"({"office":{"serial":"00002","name":"Marsa"},"items":[]})");
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/shared-case-folders", held);
    SharedCaseFolderReviewPage *again = opened();
    ASSERT_TRUE(again);
    // The same connection object serves the second visit, which is why the folder of the first is
    // still there while the reload is held back.
    EXPECT_EQ(again->controller().connection(), connection);
    EXPECT_TRUE(again->controller().loading());
    EXPECT_EQ(connection->model().folders().size(), 1u);
    // The reply has been held up to here, which makes the state in the middle of a reload certain
    // and not a matter of timing.
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return !again->controller().loading(); }));
    EXPECT_TRUE(connection->model().folders().empty());
}

} // namespace
} // namespace rarade
