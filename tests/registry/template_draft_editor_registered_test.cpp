// The draft editor as the program registers it, by the name the library's edit pushes with the
// arguments it gives.
#include "app/registry/application_pages.h"
#include "app/templates/template_draft_editor.h"
#include "app/templates/template_draft_editor_controller.h"
#include "tests/registry/registered_page.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

class RegisteredTemplateDraftEditorTest : public test::PageTest { };

TEST_F(RegisteredTemplateDraftEditorTest, TheNameReadsTypeRevisionAndSlot)
{
    ShellPages pages;
    registerApplicationPages(pages);
    const Json type = Json::parse(R"({"id": "t1", "name": "Notice", "slots": [
        {"slot": 1, "latest": {"id": "r1", "revision": 2}}, {"slot": 2, "latest": null}, {"slot": 3, "latest": null}]})");
    server_->route("GET", "/api/v1/document-templates/revisions/r1",
        test::jsonReply(R"({"id": "r1", "title": "Notice one", "body": "Body one"})"));

    auto &fresh = open<test::Registered>(pages, "TemplateDraftEditor", Json::object());
    auto *created = qobject_cast<templates::TemplateDraftEditor *>(fresh.page);
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(created->controller().existing());

    auto &existing = open<test::Registered>(pages, "TemplateDraftEditor", Json { { "type", type } });
    auto *improved = qobject_cast<templates::TemplateDraftEditor *>(existing.page);
    ASSERT_NE(improved, nullptr);
    EXPECT_TRUE(
        test::processUntil([&] { return improved->controller().wording(0) == QStringLiteral("Body one"); }));

    const Json revision = Json { { "id", "r9" }, { "title", "Three" }, { "body", "Body three" } };
    auto &started = open<test::Registered>(
        pages, "TemplateDraftEditor", Json { { "type", type }, { "revision", revision }, { "slot", 3 } });
    auto *fromRevision = qobject_cast<templates::TemplateDraftEditor *>(started.page);
    ASSERT_NE(fromRevision, nullptr);
    EXPECT_EQ(fromRevision->controller().current(), 2);
    EXPECT_EQ(fromRevision->controller().wording(2), QStringLiteral("Body three"));
    EXPECT_EQ(requestsTo("/api/v1/document-templates/revisions/r1").size(), 1u);
}

} // namespace
} // namespace rarade
