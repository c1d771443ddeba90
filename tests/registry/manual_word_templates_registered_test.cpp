// The manual Word templates as the program registers them, by the name the templates
// destination's "Word templates" tab and the case's add-document flow open.
#include "app/registry/application_pages.h"
#include "app/templates/manual_word_templates_controller.h"
#include "app/templates/manual_word_templates_page.h"
#include "tests/registry/registered_page.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

// Each row pairs a set of page arguments with the mode its controller must then report, and the
// one test body runs once per row. The page is built through the registry by name, so a missing
// registration fails as surely as a misread argument.
struct ArgsCase {
    // Becomes the suffix of the test's name, so it must be unique and free of spaces.
    const char *name;
    Json args;
    bool officeMode, hasCase;
};

class RegisteredManualTemplates : public test::PageTest, public ::testing::WithParamInterface<ArgsCase> { };

TEST_P(RegisteredManualTemplates, TheNameBuildsThePageInTheModeItsArgumentsSay)
{
    const ArgsCase &c = GetParam();
    ShellPages pages;
    registerApplicationPages(pages);
    auto &shown = open<test::Registered>(pages, "ManualWordTemplatesPage", c.args);
    auto *page = qobject_cast<templates::ManualWordTemplatesPage *>(shown.page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->controller().officeMode(), c.officeMode);
    EXPECT_EQ(page->controller().hasCase(), c.hasCase);
    // The request goes out through the event loop, so the count is polled rather than read once.
    EXPECT_TRUE(test::processUntil([&] { return requestsTo("/api/v1/manual-word-templates").size() == 1; }));
}

// A case id wins over a client id: "both" expects the same flags as "aCase". A client alone is
// neither office mode nor a case. Empty ids count as absent, so the last row expects what no
// arguments give.
INSTANTIATE_TEST_SUITE_P(Arguments, RegisteredManualTemplates,
    ::testing::Values(ArgsCase { "office", Json::object(), true, false },
        ArgsCase { "aCase", Json { { "case_id", "c-1" } }, false, true },
        ArgsCase { "aClient", Json { { "client_id", "k-1" } }, false, false },
        ArgsCase { "both", Json { { "case_id", "c-1" }, { "client_id", "k-1" } }, false, true },
        ArgsCase { "emptyIdsNameNothing", Json { { "case_id", "" }, { "client_id", "" } }, true, false }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace rarade
