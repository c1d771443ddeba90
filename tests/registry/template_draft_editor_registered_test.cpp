// The draft editor as the program registers it, by the name the library's edit pushes with the
// arguments it gives.
#include "app/registry/application_pages.h"
#include "app/templates/template_draft_editor.h"
#include "app/templates/template_draft_editor_controller.h"
#include "tests/registry/registered_page.h"
#include "tests/shell/shell_test.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace rarade {
namespace {

// Builds the draft editor by its registered name, first alone and then pushed over a shell. The
// first test opens it with three sets of arguments and reads from the controller what each one
// loads. The second follows a save that the fake server holds back: the editor must outlast the
// back button, and the release of the reply must end both the editor and the push.
class RegisteredTemplateDraftEditorTest : public test::PageTest { };

TEST_F(RegisteredTemplateDraftEditorTest, TheNameReadsTypeRevisionAndSlot)
{
    ShellPages pages;
    registerApplicationPages(pages);
    const Json type = Json::parse(R"({"id": "t1", "name": "Notice", "slots": [
        {"slot": 1, "latest": {"id": "r1", "revision": 2}}, {"slot": 2, "latest": null}, {"slot": 3, "latest": null}]})");
    server_->route("GET", "/api/v1/document-templates/revisions/r1",
        test::jsonReply(R"({"id": "r1", "title": "Notice one", "body": "Body one"})"));

    // Without a type the editor starts a new one, so existing() is false.
    auto &fresh = open<test::Registered>(pages, "TemplateDraftEditor", Json::object());
    auto *created = qobject_cast<templates::TemplateDraftEditor *>(fresh.page);
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(created->controller().existing());

    // With a type alone the editor fetches the latest revision of slot 1, r1, and its body becomes
    // wording 0: slots count from one in the JSON, wordings from zero.
    auto &existing = open<test::Registered>(pages, "TemplateDraftEditor", Json { { "type", type } });
    auto *improved = qobject_cast<templates::TemplateDraftEditor *>(existing.page);
    ASSERT_NE(improved, nullptr);
    EXPECT_TRUE(
        test::processUntil([&] { return improved->controller().wording(0) == QStringLiteral("Body one"); }));

    // A revision handed over is used as it stands, without waiting: slot 3 becomes the current
    // index 2 and already holds "Body three".
    const Json revision = Json { { "id", "r9" }, { "title", "Three" }, { "body", "Body three" } };
    auto &started = open<test::Registered>(
        pages, "TemplateDraftEditor", Json { { "type", type }, { "revision", revision }, { "slot", 3 } });
    auto *fromRevision = qobject_cast<templates::TemplateDraftEditor *>(started.page);
    ASSERT_NE(fromRevision, nullptr);
    EXPECT_EQ(fromRevision->controller().current(), 2);
    EXPECT_EQ(fromRevision->controller().wording(2), QStringLiteral("Body three"));
    // Only the second opening has asked for r1; the third brought its own wording.
    EXPECT_EQ(requestsTo("/api/v1/document-templates/revisions/r1").size(), 1u);
}

class PushedTemplateDraftEditor : public test::ShellTest { };

// Pushed over the shell as the library pushes it, the editor stays while its save is on its way,
// closes itself once the server took the new revision, and the push completes, which is when the
// library loads again.
TEST_F(PushedTemplateDraftEditor, BackWaitsForTheSaveWhichClosesTheEditorAndEndsThePush)
{
    registerApplicationPages(pages_);
    // The held reply keeps the save under way until releaseAll(), which gives the back button
    // something to wait for.
    server_->route("POST", "/api/v1/document-templates/types/t1/slots/1/revisions",
        test::FakeReply { .body = "{}", .holdUntilReleased = true });
    MainShell &shell = openShell();
    const Json type = Json::parse(
        R"({"id": "t1", "name": "Notice", "slots": [{"slot": 1, "latest": {"id": "r1", "revision": 2}}]})");
    const Json revision = Json { { "id", "r1" }, { "title", "Notice one" }, { "body", "Body one" } };
    // Empty until the push completes, whatever result the push then brings.
    std::optional<Json> answer;
    // The lambda captures nothing: a coroutine copies its parameters into its frame, while
    // captures would stay in the lambda object. The answer is passed as a pointer, so it must
    // outlive the push.
    auto push = [](MainShell *shell, Json args, std::optional<Json> *answer) -> Task<> {
        auto result = co_await shell->pushNamed(QStringLiteral("TemplateDraftEditor"), std::move(args));
        *answer = std::move(result);
    };
    launch(&shell, push(&shell, Json { { "type", type }, { "revision", revision }, { "slot", 1 } }, &answer),
        [](const ApiFailure &) {});
    templates::TemplateDraftEditor *editor = nullptr;
    ASSERT_TRUE(test::processUntil([&] {
        editor = shown<templates::TemplateDraftEditor>(QStringLiteral("TemplateDraftEditor"));
        return editor != nullptr;
    }));
    QTest::mouseClick(
        editor->findChild<QPushButton *>(QStringLiteral("save-template-drafts")), Qt::LeftButton);
    // Back is pressed only after the request has reached the server, so that it meets a save in
    // progress.
    ASSERT_TRUE(test::processUntil([&] {
        return requestsTo("/api/v1/document-templates/types/t1/slots/1/revisions", "POST").size() == 1;
    }));
    // The back button waits for the save.
    QTest::mouseClick(shown<QToolButton>(QStringLiteral("pushed-page-back")), Qt::LeftButton);
    // Gives the back button time to act, so that the editor still being there means something.
    settle();
    EXPECT_FALSE(answer);
    EXPECT_TRUE(shown<templates::TemplateDraftEditor>(QStringLiteral("TemplateDraftEditor")));
    server_->releaseAll();
    ASSERT_TRUE(test::processUntil([&] { return answer.has_value(); }));
    settle();
    EXPECT_FALSE(shown<templates::TemplateDraftEditor>(QStringLiteral("TemplateDraftEditor")));
    const auto posts = requestsTo("/api/v1/document-templates/types/t1/slots/1/revisions", "POST");
    // The press on back must not have sent the save a second time.
    ASSERT_EQ(posts.size(), 1u);
    // The 2 comes from the type's latest entry for slot 1, as the revision argument carries no
    // number.
    EXPECT_EQ(Json::parse(posts.front().body.toStdString()).at("expected_revision"), Json(2));
}

} // namespace
} // namespace rarade
