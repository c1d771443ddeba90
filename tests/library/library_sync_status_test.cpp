// The office copy's sync band over a test node whose library status the test sets: what each
// status record draws, the poll every 15 s one request at a time, and the answers it drops.
#include "app/library/library_sync_status.h"
#include "app/net/api/api_client.h"
#include "tests/support/library_test_node.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

namespace rarade::test {
namespace {

const QString readyLine = QStringLiteral("المكتبة جاهزة عبر شبكة المكتب");
const QString indexingLine = QStringLiteral("اكتمل التنزيل، ويجري تجهيز البحث داخل المكتب…");
const QString preparingLine
    = QStringLiteral("يجري تجهيز مكتبة المكتب تلقائياً؛ يمكنك متابعة استخدام المكتبة المركزية.");

TEST(LibrarySyncView, EachStatusRecordDrawsItsLineAndBar)
{
    // Fields a row leaves out keep the view's defaults and are compared too. "ready" outranks the
    // state and the counts. Counts are cut to whole numbers before dividing: 20.99 of 40 is 20 /
    // 40 = 0.5, and a total of 40.9 is 40. The share is held between 0 and 1, so 50 of 40 gives 1
    // and -5 gives 0, while the text still shows the raw 50 and -5. A missing, zero or textual
    // total leaves no bar.
    const struct {
        const char *name, *status;
        LibrarySyncView view;
    } cases[] = {
        { "ready", R"({"ready": true, "state": "indexing", "verified_objects": 3, "total_objects": 40})",
            { .line = readyLine } },
        { "indexing runs without a value",
            R"({"ready": false, "state": "indexing", "verified_objects": 10, "total_objects": 40})",
            { .line = indexingLine,
                .bar = true,
                .indeterminate = true,
                .counts = u"تم تجهيز 10 من 40 ملف"_qs } },
        { "more prepared than total fills the bar",
            R"({"ready": false, "state": "downloading", "verified_objects": 50, "total_objects": 40})",
            { .line = preparingLine, .bar = true, .fraction = 1, .counts = u"تم تجهيز 50 من 40 ملف"_qs } },
        { "a share", R"({"ready": false, "verified_objects": 10, "total_objects": 40})",
            { .line = preparingLine, .bar = true, .fraction = 0.25, .counts = u"تم تجهيز 10 من 40 ملف"_qs } },
        { "no total", R"({"ready": false, "state": "downloading", "verified_objects": 4})",
            { .line = preparingLine } },
        { "a zero total", R"({"ready": false, "verified_objects": 4, "total_objects": 0})",
            { .line = preparingLine } },
        { "a total that is no number", R"({"ready": false, "verified_objects": 4, "total_objects": "40"})",
            { .line = preparingLine } },
        { "fractions by their whole part, text as 0",
            R"({"ready": false, "verified_objects": "9", "total_objects": 40.9})",
            { .line = preparingLine, .bar = true, .fraction = 0, .counts = u"تم تجهيز 0 من 40 ملف"_qs } },
        { "a fractional count", R"({"ready": false, "verified_objects": 20.99, "total_objects": 40})",
            { .line = preparingLine, .bar = true, .fraction = 0.5, .counts = u"تم تجهيز 20 من 40 ملف"_qs } },
        { "a negative count holds the bar empty",
            R"({"ready": false, "verified_objects": -5, "total_objects": 40})",
            { .line = preparingLine, .bar = true, .fraction = 0, .counts = u"تم تجهيز -5 من 40 ملف"_qs } },
    };
    for (const auto &row : cases) {
        // The checks below do not print the row, so its name is attached to any failure.
        SCOPED_TRACE(row.name);
        const LibrarySyncView view = librarySyncView(json::parse(row.status));
        EXPECT_EQ(view.line, row.view.line);
        EXPECT_EQ(view.bar, row.view.bar);
        EXPECT_EQ(view.indeterminate, row.view.indeterminate);
        EXPECT_DOUBLE_EQ(view.fraction, row.view.fraction);
        EXPECT_EQ(view.counts, row.view.counts);
    }
}

class LibrarySyncStatusTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        signInOverNode(Json::array({ "zeziv.read" }));
    }
    void TearDown() override
    {
        // A test may stop while the router still holds a status request. Holding is switched off
        // first so that no new request gets caught, then the held one is let go before the base
        // fixture takes the session down. The router is null if the sign-in never got that far.
        if (router_) {
            router_->holdStatus = false;
            router_->releaseStatus();
        }
        PageTest::TearDown();
    }
    // May be called again within a test to sign in with other permissions. It makes a new router
    // each time, so router_ then points to that one and its request count starts afresh.
    void signInOverNode(Json permissions)
    {
        signInOverRouter(officeUser(std::move(permissions)), [this](ManagedHttpClient &) {
            auto made = std::make_unique<LibraryNodeRouter>(node_);
            // Only a borrowed pointer: the router itself is handed over to the client.
            router_ = made.get();
            return made;
        });
    }
    // Takes effect with the next request, not on a band already drawn. nullopt stands for having
    // no verified node.
    void answer(std::optional<Json> status) { router_->statusAnswer = std::move(status); }
    LibrarySyncStatus &openBand()
    {
        LibrarySyncStatus &band = open<LibrarySyncStatus>();
        settle(band);
        return band;
    }
    // Waits for the running poll to finish, then lets the widgets catch up with its result. It
    // must not be called while the router holds a request, because that poll cannot end.
    void settle(LibrarySyncStatus &band)
    {
        ASSERT_TRUE(processUntil([&] { return !band.poll().running(); }));
        settleWidgets();
    }
    void tick(LibrarySyncStatus &band)
    {
        // Moves the test's clock and not real time, so a 15 second interval costs nothing.
        time_.advance(LibrarySyncPoll::interval);
        settle(band);
    }
    // A hidden band reads as an empty string, so comparing with a line also checks that the band
    // is visible.
    static QString line(const LibrarySyncStatus &band)
    {
        return band.isVisible() ? band.findChild<QLabel *>(u"library-sync-line"_qs)->text() : QString();
    }

    FakeOfficeServer node_;
    LibraryNodeRouter *router_ = nullptr;
};

TEST_F(LibrarySyncStatusTest, WithoutAVerifiedNodeThereIsNoBand)
{
    answer(std::nullopt);
    LibrarySyncStatus &band = openBand();
    // The band did ask once; it stays hidden because of the answer and not because no request was
    // made.
    EXPECT_EQ(router_->statusAsked, 1);
    EXPECT_FALSE(band.isVisible());
}

TEST_F(LibrarySyncStatusTest, TheBandDrawsTheNodesStatusAndFollowsItEvery15Seconds)
{
    answer(Json {
        { "ready", false }, { "state", "indexing" }, { "verified_objects", 10 }, { "total_objects", 40 } });
    LibrarySyncStatus &band = openBand();
    EXPECT_EQ(band.objectName(), u"office-library-sync-status"_qs);
    ASSERT_TRUE(band.isVisible());
    EXPECT_EQ(line(band), indexingLine);
    auto *bar = band.findChild<QProgressBar *>(u"library-sync-bar"_qs);
    EXPECT_TRUE(bar->isVisible());
    // A maximum of 0 puts a QProgressBar into its busy mode, which is how indexing is shown even
    // though the counts are known.
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(band.findChild<QLabel *>(u"library-sync-counts"_qs)->text(), u"تم تجهيز 10 من 40 ملف"_qs);

    // A state other than "indexing" falls to the preparing line. The bar gets a real range again,
    // and 50 of 40 fills it without running over.
    answer(Json {
        { "ready", false }, { "state", "copying" }, { "verified_objects", 50 }, { "total_objects", 40 } });
    tick(band);
    EXPECT_EQ(line(band), preparingLine);
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // Without counts the bar and its text are hidden again, while the line stays.
    answer(Json { { "ready", false }, { "state", "copying" } });
    tick(band);
    EXPECT_EQ(line(band), preparingLine);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(band.findChild<QLabel *>(u"library-sync-counts"_qs)->isVisible());

    answer(Json { { "ready", true } });
    tick(band);
    EXPECT_EQ(line(band), readyLine);
    EXPECT_FALSE(bar->isVisible());
    // One request on opening and one for each of the three ticks.
    EXPECT_EQ(router_->statusAsked, 4);
}

TEST_F(LibrarySyncStatusTest, APollWhileTheNodeHoldsTheLastOneIsSkipped)
{
    answer(Json { { "ready", true } });
    router_->holdStatus = true;
    // Opened directly, because openBand would wait for a poll that the router is holding.
    LibrarySyncStatus &band = open<LibrarySyncStatus>();
    ASSERT_TRUE(processUntil([&] { return router_->statusAsked == 1; }));
    time_.advance(LibrarySyncPoll::interval);
    time_.advance(LibrarySyncPoll::interval);
    // The condition is never true; the call gives a wrongly started second poll the chance to
    // reach the router before the count is read.
    settlesWithoutWaiting([] { return false; });
    EXPECT_EQ(router_->statusAsked, 1);
    EXPECT_TRUE(band.poll().running());
    router_->holdStatus = false;
    router_->releaseStatus();
    settle(band);
    EXPECT_EQ(line(band), readyLine);
    // The two skipped polls are not made up for. After the release, only the next interval asks
    // again, which makes 2 in all.
    tick(band);
    EXPECT_EQ(router_->statusAsked, 2);
}

TEST_F(LibrarySyncStatusTest, AFailedRequestClearsTheBandUntilALaterPollSucceeds)
{
    answer(Json { { "ready", true } });
    LibrarySyncStatus &band = openBand();
    ASSERT_EQ(line(band), readyLine);
    // The ready answer stays in place, so turning the failure off is all the later poll needs to
    // bring the line back.
    router_->failStatus = true;
    tick(band);
    EXPECT_FALSE(band.isVisible());
    router_->failStatus = false;
    tick(band);
    EXPECT_EQ(line(band), readyLine);
}

TEST_F(LibrarySyncStatusTest, AnAnswerAfterATokenChangeIsDropped)
{
    answer(Json { { "ready", true } });
    LibrarySyncStatus &band = openBand();
    ASSERT_EQ(line(band), readyLine);
    // The new answer differs from the one on show, so the line would change to the indexing one if
    // it were accepted.
    answer(Json { { "ready", false }, { "state", "indexing" } });
    router_->holdStatus = true;
    time_.advance(LibrarySyncPoll::interval);
    // The request must be on its way before the token changes. Otherwise it would go out under the
    // new token and there would be no stale answer to drop.
    ASSERT_TRUE(processUntil([&] { return router_->statusAsked == 2; }));
    session_->api().setToken(u"another-token"_qs);
    router_->releaseStatus();
    settle(band);
    // Neither the stale answer nor the failure it became under the new token changes the band.
    EXPECT_EQ(line(band), readyLine);
}

TEST_F(LibrarySyncStatusTest, WithoutTheLibrarysPermissionItAsksNothingAndShowsNothing)
{
    // Replaces the sign-in from SetUp with a user who lacks zeziv.read. The count below belongs to
    // the new router, and it must stay 0 after a full interval as well as on opening.
    signInOverNode(Json::array({ "cases.read" }));
    LibrarySyncStatus &band = openBand();
    time_.advance(LibrarySyncPoll::interval);
    settle(band);
    EXPECT_EQ(router_->statusAsked, 0);
    EXPECT_FALSE(band.isVisible());
}

TEST_F(LibrarySyncStatusTest, InEnglishTheBandStillReadsArabicFromTheRight)
{
    // A record with no state at all also gets the preparing line.
    answer(Json { { "ready", false }, { "verified_objects", 1 }, { "total_objects", 4 } });
    LibrarySyncStatus &band = openBand();
    EXPECT_EQ(line(band), preparingLine);
    // The text is Arabic whatever the app's language, so the band must set its own direction and
    // not inherit the page's.
    EXPECT_TRUE(laidOutRightToLeft(&band));
}

} // namespace
} // namespace rarade::test
