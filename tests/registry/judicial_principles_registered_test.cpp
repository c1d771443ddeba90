// The judicial principles page as the program registers it: pushed by name, and a principle read
// in the library's text dialog, opened by its name with the principle as its arguments.
#include "app/library/judicial_principles_page.h"
#include "app/registry/application_pages.h"
#include "tests/registry/registered_page.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Opens the registered judicial principles page over a fake server that enables principles and
// lists one, presses its read button and looks at what the page asks of the navigator. The
// navigator records requests, so the test checks the dialog's name and arguments and not the
// dialog itself.
class RegisteredPrinciples : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        registerApplicationPages(pages_);
    }
    ShellPages pages_;
};

TEST_F(RegisteredPrinciples, APrincipleIsReadInTheLibrarysTextDialogByName)
{
    // The same object is the server's answer and the expected arguments.
    Json principle = Json { { "id", "jp-1" }, { "title", "مبدأ" }, { "kind", "judicial_principle" } };
    server_->route("GET", "/api/v1/zeziv/collected-library/access-settings",
        jsonReply(Json { { "principles_enabled", true } }));
    server_->route("GET", "/api/v1/zeziv/collected-library",
        jsonReply(Json { { "items", Json::array({ principle }) } }));
    auto &registered = open<test::Registered>(pages_, "JudicialPrinciplesPage", Json::object());
    auto *page = qobject_cast<JudicialPrinciplesPage *>(registered.page);
    // The cast gives null when another class is registered under this name, which stops the test
    // before the page is used.
    ASSERT_TRUE(page);
    QPushButton *read = nullptr;
    ASSERT_TRUE(processUntil([&] {
        read = page->findChild<QPushButton *>(QStringLiteral("principle-read"));
        return read != nullptr;
    }));
    QTest::mouseClick(read, Qt::LeftButton);
    // Must stop the test when nothing was asked for: back() on an empty container is undefined.
    ASSERT_FALSE(navigator_.requests.empty());
    EXPECT_EQ(navigator_.requests.back().kind, test::NavigationRequest::Kind::open);
    EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("CollectedTextDialog"));
    // Compares the whole object, so a field dropped or renamed on the way to the dialog fails
    // here.
    EXPECT_EQ(navigator_.requests.back().args, principle);
}

} // namespace
} // namespace rarade
