// The template library as the program registers it, by the name the templates destination's
// "Existing templates" tab opens.
#include "app/registry/application_pages.h"
#include "app/templates/document_templates_page.h"
#include "tests/registry/registered_page.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

class RegisteredTemplateLibraryTest : public test::PageTest { };

TEST_F(RegisteredTemplateLibraryTest, TheNameBuildsTheLibraryWhichLoads)
{
    ShellPages pages;
    registerApplicationPages(pages);
    auto &library = open<test::Registered>(pages, "DocumentTemplatesPage", Json::object());
    EXPECT_NE(qobject_cast<templates::DocumentTemplatesPage *>(library.page), nullptr);
    EXPECT_TRUE(test::processUntil([&] { return requestsTo("/api/v1/document-templates").size() == 1; }));
}

} // namespace
} // namespace rarade
