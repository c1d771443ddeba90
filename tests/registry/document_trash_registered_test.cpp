// The document trash as the program registers it, by the name the shell's "documentTrash"
// destination asks for.
#include "app/documents/trash/document_trash.h"
#include "app/registry/application_pages.h"
#include "tests/registry/registered_page.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

class RegisteredDocumentTrash : public test::PageTest { };

TEST_F(RegisteredDocumentTrash, TheNameBuildsTheTrashWhichLoadsItsFirstPage)
{
    server_->route("GET", "/api/v1/office/document-trash", test::jsonReply(R"({"items":[],"total":0})"));
    ShellPages pages;
    registerApplicationPages(pages);
    auto &shown = open<test::Registered>(pages, "DocumentTrash", Json::object());
    ASSERT_NE(qobject_cast<documents::DocumentTrash *>(shown.page), nullptr);
    ASSERT_TRUE(test::processUntil([&] { return requestsTo("/api/v1/office/document-trash").size() == 1; }));
    EXPECT_EQ(requestsTo("/api/v1/office/document-trash").front().query, "page=1&page_size=20");
}

} // namespace
} // namespace rarade
