// The library page with its HTML catalogue on a fake web view: when it shows the catalogue, and
// how the catalogue hands the page over to the native index for the page's life.
#include "app/library/collected_library_page.h"
#include "app/library/library_html_panel_place.h"
#include "tests/support/fake_chrome_view.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

namespace rarade::test {
namespace {

constexpr char cataloguePath[] = "/api/v1/zeziv/collected-library";

class LibraryCatalogueModeTest : public PageTest {
protected:
    void SetUp() override
    {
        language_ = "ar";
        signIn(officeUser(Json::array({ "zeziv.read", "cases.read" })));
        views_.answer = [](const QString &script) {
            return script.startsWith(u"window.libraryStart(") ? Json(6) : Json();
        };
        server_->route("GET", cataloguePath,
            jsonReply(Json { { "items", Json::array() }, { "authorities", Json::array() }, { "total", 0 } }));
        server_->route("GET", "/api/v1/zeziv/collected-library/access-settings",
            jsonReply(Json { { "principles_enabled", false } }));
    }

    // The index's loads: the catalogue's own reads send no "limit".
    size_t indexLoads() const
    {
        size_t loads = 0;
        for (const FakeRequest &request : requestsTo(cataloguePath)) {
            loads
                += QUrlQuery(QString::fromUtf8(request.query)).hasQueryItem(QStringLiteral("limit")) ? 1 : 0;
        }
        return loads;
    }

    library::CollectedLibraryPage &openLibrary(bool withMaker, bool withTools)
    {
        library::CollectedLibraryOptions options;
        if (withMaker) {
            options.catalogue = libraryCatalogue(views_.maker());
        }
        if (withTools) {
            options.tools = [this](PageContext) -> Task<> {
                ++toolsOpened_;
                co_return;
            };
        }
        return open<library::CollectedLibraryPage>(std::move(options));
    }

    FakeChromeViews views_;
    int toolsOpened_ = 0;
};

TEST_F(LibraryCatalogueModeTest, WithoutAWebViewMakerThePageShowsItsIndex)
{
    library::CollectedLibraryPage &page = openLibrary(false, true);
    EXPECT_FALSE(page.showWebLibrary());
    EXPECT_TRUE(page.index());
    EXPECT_FALSE(page.findChild<LibraryHtmlPanel *>());
    ASSERT_TRUE(processUntil([this] { return indexLoads() == 1; }));
    EXPECT_EQ(views_.made(), 0);
}

TEST_F(LibraryCatalogueModeTest, GivingUpShowsTheIndexOnceForThePagesLife)
{
    library::CollectedLibraryPage &page = openLibrary(true, true);
    ASSERT_TRUE(page.showWebLibrary());
    auto *panel = page.findChild<LibraryHtmlPanel *>();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(page.index());
    // The catalogue sends its own reads; the page none.
    ASSERT_TRUE(processUntil([this] { return requestsTo(cataloguePath).size() == 1; }));
    EXPECT_EQ(indexLoads(), 0u);

    time_.advance(LibraryHtmlPanelController::startLimit);
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("library-fallback")), Qt::LeftButton);
    EXPECT_FALSE(page.showWebLibrary());
    EXPECT_TRUE(page.index());
    ASSERT_TRUE(processUntil([this] { return indexLoads() == 1; }));
    page.fallBack();
    settlesWithoutWaiting([] { return false; });
    EXPECT_EQ(indexLoads(), 1u);
    EXPECT_TRUE(processUntil([&] { return !page.findChild<LibraryHtmlPanel *>(); }));
}

TEST_F(LibraryCatalogueModeTest, ToolsOnAPageWithoutAToolsOpenerSwitchToTheIndex)
{
    for (const bool withTools : { true, false }) {
        SCOPED_TRACE(withTools);
        toolsOpened_ = 0;
        library::CollectedLibraryPage &page = openLibrary(true, withTools);
        ASSERT_TRUE(page.showWebLibrary());
        views_.last()->post(Json { { "action", "ready" } });
        ASSERT_TRUE(
            processUntil([&] { return page.findChild<LibraryHtmlPanel *>()->controller().rendered(); }));
        views_.last()->post(Json { { "action", "tools" } });
        settlesWithoutWaiting([] { return false; });
        EXPECT_EQ(page.showWebLibrary(), withTools);
        EXPECT_EQ(toolsOpened_, withTools ? 1 : 0);
        closePage();
    }
}

} // namespace
} // namespace rarade::test
