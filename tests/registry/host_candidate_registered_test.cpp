// The host candidate notice as the program registers it: above the office owner's settings, gone
// with them.
#include "app/office/host_candidate_notice.h"
#include "app/registry/application_pages.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "tests/registry/registered_page.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using test::jsonReply;
using test::processUntil;

// Follows the host candidate notice inside the owner's settings workspace, opened from the
// registered pages over a fake server and a test clock. The first test moves from an answer
// without a candidate to one with it by advancing the clock one refresh, and checks that the
// content below gives way. It then closes the page and checks that the reads stop. The second
// saves pictures of the same page in English and Arabic.
constexpr const char *path = "/api/v1/continuity/host-candidate";

class HostCandidateRegisteredTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        registerApplicationPages(pages_);
    }
    int reads() const { return int(requestsTo(path).size()); }

    ShellPages pages_;
};

TEST_F(HostCandidateRegisteredTest, AnOwnersSettingsShowTheNoticeAboveTheirContentUntilTheyGo)
{
    server_->route("GET", path, jsonReply(R"({"candidate": null})"));
    auto &host = open<test::Registered>(pages_, "OfficeSettingsWorkspace", Json::object());
    ASSERT_NE(host.page, nullptr);
    auto *notice = host.page->findChild<HostCandidateNotice *>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->parentWidget(), host.page);
    // The workspace's own places: the pieces of its tabs may still name parts this build lacks.
    EXPECT_EQ(host.page->findChild<NotInThisBuildPage *>(QString(), Qt::FindDirectChildrenOnly), nullptr);
    QWidget *content = host.page->findChild<QWidget *>(QStringLiteral("tab-general"));
    ASSERT_NE(content, nullptr);
    // The count alone would hold while the answer is still on its way, so the controller must be
    // idle too before the empty layout is measured.
    ASSERT_TRUE(processUntil([&] { return reads() == 1 && !notice->controller().busy(); }));
    test::settleWidgets();
    EXPECT_EQ(content->y(), 0) << "no candidate, no room";

    // The route is changed before the clock moves, so that the refresh it brings on gets the
    // candidate.
    server_->route("GET", path,
        jsonReply(
            R"({"candidate": {"name": "OFFICE-PC", "best_drive": "D:\\", "available_bytes": 1260000000}})"));
    time_.advance(HostCandidateController::refreshEvery);
    ASSERT_TRUE(processUntil([&] { return notice->controller().candidate().has_value(); }));
    test::settleWidgets();
    EXPECT_TRUE(notice->row()->isVisible());
    EXPECT_GT(content->y(), 0);
    // QRect::bottom() is the last row inside the rectangle: a notice at 0 and 40 high ends at 39,
    // and content starting at 40 passes.
    EXPECT_LE(notice->geometry().bottom(), content->y());

    // Taken before the page closes, so a read made by the closing itself would count as a failure
    // too.
    const int before = reads();
    closePage();
    time_.advance(HostCandidateController::refreshEvery * 5);
    // The condition never holds, so events run for the whole 100 ms and a late read has time to
    // arrive; the result is meant to be dropped.
    processUntil([] { return false; }, 100ms);
    EXPECT_EQ(reads(), before) << "no read after the settings went";
}

// The notice over the owner's settings, for a person to look at.
class HostCandidateScreenshots : public test::ScreenshotTest { };

TEST_F(HostCandidateScreenshots, TheNoticeOverTheSettingsInBothLanguages)
{
    // The line break inside the raw string falls between two members, where JSON allows white
    // space.
    server_->route("GET", path,
        jsonReply(R"({"candidate": {"name": "OFFICE-PC", "user_name": "سالم الحارثي", "best_drive": "D:\\",
            "available_bytes": 1260000000}})"));
    for (const char *language : { "en", "ar" }) {
        // Set before the page is opened, so that its texts are made in this round's language.
        language_ = language;
        ShellPages pages;
        registerApplicationPages(pages);
        auto &host = open<test::Registered>(pages, "OfficeSettingsWorkspace", Json::object());
        host.window()->resize(1100, 700);
        auto *notice = host.page->findChild<HostCandidateNotice *>();
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(processUntil([&] { return notice->controller().candidate().has_value(); }));
        save(*host.window(), QStringLiteral("host-candidate-settings-") + QLatin1String(language));
    }
}

} // namespace
} // namespace rarade
