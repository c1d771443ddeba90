// Pictures of the library under the office copy's sync band in its three states, and of the
// official updates page, in both languages, for a person to look at.
#include "app/library/collected_library_page.h"
#include "app/library/library_sync_status.h"
#include "app/library/official_updates_controller.h"
#include "app/library/official_updates_page.h"
#include "app/net/demo/demo_library.h"
#include "tests/support/library_test_node.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

namespace rarade::test {
namespace {

class LibrarySyncScreenshots : public ScreenshotTest {
protected:
    void TearDown() override
    {
        window_ = nullptr;
        ScreenshotTest::TearDown();
    }
    QWidget *window_ = nullptr;
};

TEST_F(LibrarySyncScreenshots, TheBandInItsThreeStatesAndTheOfficialUpdates)
{
    FakeOfficeServer node;
    // The session owns the router once signed in. This plain pointer is kept so that the test can
    // change the status answer between pages, and it is set only when the sign-in calls the
    // function below.
    LibraryNodeRouter *router = nullptr;
    signInOverRouter(officeUser(Json::array({ "zeziv.read" })), [&](ManagedHttpClient &) {
        auto made = std::make_unique<LibraryNodeRouter>(node);
        router = made.get();
        return made;
    });
    // The list is empty, but the summary and one recent law give the front page something to show
    // beneath the band.
    server_->route("GET", "/api/v1/zeziv/collected-library",
        jsonReply(json::parse(R"({"items": [], "authorities": ["وزارة العدل والشؤون القانونية"], "total": 0,
            "summary": {"total": 1240}, "recent": [{"id": "r1", "title": "قانون العمل الصادر بالمرسوم السلطاني رقم 53/2023",
            "publishing_authority": "وزارة العمل", "kind": "law"}]})")));
    server_->route("GET", "/api/v1/zeziv/official-updates", jsonReply(demo::officialUpdates()));
    // The names only go into the picture files. The "preparing" picture comes from the state
    // "downloading", with 27 of 40 objects, and the ready record needs no counts at all.
    const struct {
        const char *name;
        Json status;
    } states[] = {
        { "indexing",
            Json { { "ready", false }, { "state", "indexing" }, { "verified_objects", 10 },
                { "total_objects", 40 } } },
        { "preparing",
            Json { { "ready", false }, { "state", "downloading" }, { "verified_objects", 27 },
                { "total_objects", 40 } } },
        { "ready", Json { { "ready", true } } },
    };
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        for (const auto &state : states) {
            // The answer is set before the page opens, so the band's first request already gets
            // it. Opening a new page for each state avoids waiting for the next poll.
            router->statusAnswer = state.status;
            auto &page = open<library::CollectedLibraryPage>();
            page.window()->resize(1280, 520);
            auto *band = page.findChild<LibrarySyncStatus *>();
            // The band and the page load separately: the band shows itself once its status has
            // arrived, while the page may still be fetching its list. Both must be done before the
            // picture.
            ASSERT_TRUE(processUntil([&] { return band->isVisible() && !page.controller().busy(); }));
            save(*page.window(),
                QStringLiteral("library_sync_%1_%2").arg(QLatin1String(state.name), QLatin1String(language)));
            closePage();
        }
        // The updates page does not depend on the band's state, so one picture for each language
        // is enough.
        auto &updates = open<OfficialUpdatesPage>();
        updates.window()->resize(1100, 800);
        ASSERT_TRUE(processUntil([&] { return !updates.controller().busy(); }));
        save(*updates.window(), QStringLiteral("official_updates_") + QLatin1String(language));
        closePage();
    }
}

} // namespace
} // namespace rarade::test
