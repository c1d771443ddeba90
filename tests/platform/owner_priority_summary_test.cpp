// The owner home's priority card: the customer base, the requests awaiting the owner, and the
// loads that may change it.
#include "app/platform/owner/owner_enrollment_panel.h"
#include "app/platform/owner/owner_priority_summary.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"
#include "tests/platform/platform_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::labelNamed;
using test::processUntil;
using test::shownTexts;

// Runs the priority card against a fake server. A test routes an answer for the requests address,
// opens the card, waits for its controller to load or fail, and reads the outcome from named child
// widgets. The route has to be set before the opening, because the opening itself sends a read.
// Later loads come from a new update time given to setOverview(), from the retry button, or from
// the close of the enrollment panel. Counting the reads that reached the server shows whether a
// step loaded at all.
constexpr char requestsPath[] = "/api/v1/platform/office-enrollment/requests";

class PrioritySummary : public test::PlatformTest {
protected:
    // Whole seconds, the unit of expires_at, so an offset of 0 in request() means expiring in this
    // very second.
    qint64 now() { return context().clock().nowUtc().toSecsSinceEpoch(); }
    // The defaults make a request that counts: awaiting review, with an hour left. The id also
    // forms the name, so "1" is listed as "Office 1".
    Json request(const char *id, qint64 expiresIn = 3600, const char *state = "awaiting_review")
    {
        return { { "office_id", id }, { "state", state }, { "expires_at", now() + expiresIn },
            { "contact", { { "office_name", std::string("Office ") + id } } } };
    }
    // With hold the read still reaches the server and is counted by reads(), but its answer waits
    // for releaseAll(). That lets a test change something while a load is under way.
    void answer(Json items, bool hold = false)
    {
        test::FakeReply reply = jsonReply(Json { { "items", std::move(items) } });
        reply.holdUntilReleased = hold;
        server_->route("GET", requestsPath, std::move(reply));
    }
    // Goes through the real reader, so a test can leave members out of the JSON and see how the
    // card copes.
    static PlatformOverview overview(const char *json) { return PlatformOverview::read(Json::parse(json)); }
    OwnerPrioritySummary &openSettled(std::optional<PlatformOverview> shown = std::nullopt)
    {
        // No update time is given here, so a later setOverview() with any time counts as a change
        // and loads, while one with nullopt does not.
        OwnerPrioritySummary &card = open<OwnerPrioritySummary>(std::move(shown), std::optional<QDateTime>());
        // Failure ends the wait too; otherwise the tests of a failing server would sit here until
        // the wait gave up.
        EXPECT_TRUE(processUntil([&] { return card.controller().loaded() || card.controller().failed(); }));
        return card;
    }
    size_t reads() const { return requestsTo(requestsPath, "GET").size(); }
    static QString count(const QWidget &card) { return labelNamed(&card, "priority-count")->text(); }
    // Titles come in child order, and hidden ones are included, so an empty list means the rows
    // are gone and not merely hidden.
    static QStringList titles(const QWidget &card)
    {
        QStringList out;
        for (const QLabel *title : card.findChildren<QLabel *>(u"priority-request-title"_qs)) {
            out << title->text();
        }
        return out;
    }
    static void tap(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
};

TEST_F(PrioritySummary, OnlyLiveRequestsAwaitingReviewCountAndThreeAreListed)
{
    Json noExpiry = request("none");
    // request() puts an expiry on everything it builds, so the member is taken out afterwards.
    noExpiry.erase("expires_at");
    // The count covers all live requests while the list stops at three: five pending give "5" and
    // three titles. An expiry must lie after the current second, so of the offsets 0, -1 and 1
    // just the last one counts.
    const struct {
        const char *name;
        Json items;
        const char *count;
        QStringList titles;
    } cases[] = {
        { "five pending",
            Json::array({ request("1"), request("2"), request("3"), request("4"), request("5") }), "5",
            { u"Office 1"_qs, u"Office 2"_qs, u"Office 3"_qs } },
        { "expiring this second or without expiry",
            Json::array({ request("now", 0), request("past", -1), noExpiry, request("next", 1) }), "1",
            { u"Office next"_qs } },
        { "other states", Json::array({ request("r", 3600, "revoked"), request("a", 3600, "approved") }), "0",
            {} },
    };
    for (const auto &row : cases) {
        answer(row.items);
        OwnerPrioritySummary &card = openSettled();
        EXPECT_EQ(count(card), u"Office approvals: "_qs + QString::fromLatin1(row.count)) << row.name;
        EXPECT_EQ(titles(card), row.titles) << row.name;
        EXPECT_EQ(labelNamed(&card, "priority-empty")->isVisible(), row.titles.isEmpty()) << row.name;
        EXPECT_FALSE(card.findChild<QProgressBar *>(u"priority-loading"_qs)->isVisible()) << row.name;
        closePage();
    }
    // The route still holds the last row's revoked and approved requests, so this new card is
    // empty as well.
    EXPECT_EQ(labelNamed(&openSettled(), "priority-empty")->text(),
        u"No office registration requests awaiting approval."_qs);
}

TEST_F(PrioritySummary, TheFactsShowTheOverviewAsItComes)
{
    answer(Json::array());
    OwnerPrioritySummary &card = openSettled(overview(
        R"({"offices_total": 42, "growth_30_days": {"new_offices": 3, "change_vs_previous_period": "+2"}})"));
    QStringList facts;
    for (const QLabel *fact : card.findChildren<QLabel *>(u"priority-fact"_qs)) {
        facts << fact->text();
    }
    EXPECT_EQ(facts,
        QStringList({ u"Customer offices: 42"_qs, u"New offices in 30 days: 3"_qs,
            u"Change vs previous 30 days: +2"_qs }));
    EXPECT_FALSE(labelNamed(&card, "priority-growth-unavailable")->isVisible());

    // Without growth_30_days the two growth facts turn into dashes, while the total stays at 42.
    // The update time is nullopt as at the opening, so the facts change without another read.
    card.setOverview(overview(R"({"offices_total": 42})"), std::nullopt);
    facts.clear();
    for (const QLabel *fact : card.findChildren<QLabel *>(u"priority-fact"_qs)) {
        // Skips labels that the update left hidden; isVisibleTo() asks about the label within the
        // card, whatever the state of the window.
        if (fact->isVisibleTo(&card)) {
            facts << fact->text();
        }
    }
    EXPECT_EQ(facts,
        QStringList({ u"Customer offices: 42"_qs, u"New offices in 30 days: —"_qs,
            u"Change vs previous 30 days: —"_qs }));
    EXPECT_TRUE(labelNamed(&card, "priority-growth-unavailable")->isVisible());
    EXPECT_EQ(labelNamed(&card, "priority-growth-unavailable")->text(),
        u"Growth statistics are unavailable from the current server."_qs);
    EXPECT_EQ(reads(), 1u) << "the same update time reads nothing";
}

TEST_F(PrioritySummary, AFailureOffersARetryThatLoadsAgain)
{
    server_->route("GET", requestsPath, jsonReply(R"({"error": {"code": "down"}})", 503));
    OwnerPrioritySummary &card = openSettled();
    EXPECT_TRUE(card.controller().failed());
    EXPECT_EQ(count(card), u"Office approvals: —"_qs);
    auto *retry = card.findChild<QPushButton *>(u"priority-retry"_qs);
    ASSERT_TRUE(retry->isVisible());
    EXPECT_EQ(retry->text(), u"Approvals unavailable — retry"_qs);
    EXPECT_FALSE(card.findChild<QProgressBar *>(u"priority-loading"_qs)->isVisible());

    // Replaces the failing route before the click, since the click sends the next read.
    answer(Json::array({ request("1") }));
    retry->click();
    ASSERT_TRUE(processUntil([&] { return card.controller().loaded(); }));
    // One read from the opening and one from the retry.
    EXPECT_EQ(reads(), 2u);
    EXPECT_FALSE(retry->isVisible());
    EXPECT_EQ(count(card), u"Office approvals: 1"_qs);

    // Valid JSON whose items are an object must end as a failure, not as an empty list.
    server_->route("GET", requestsPath, jsonReply(R"({"items": {}})"));
    card.setOverview(std::nullopt, QDateTime::fromSecsSinceEpoch(1));
    ASSERT_TRUE(processUntil([&] { return card.controller().failed(); })) << "items that are no list";
    // The row for Office 1 from the load before must not outlive the failure.
    EXPECT_TRUE(titles(card).isEmpty());
}

TEST_F(PrioritySummary, AnAnswerForAnotherSignInOrAnOlderLoadChangesNothing)
{
    answer(Json::array({ request("1") }));
    OwnerPrioritySummary &card = openSettled();
    ASSERT_EQ(count(card), u"Office approvals: 1"_qs);

    // Held, then released after the client signed in elsewhere.
    answer(Json::array({ request("1"), request("2") }), true);
    card.setOverview(std::nullopt, QDateTime::fromSecsSinceEpoch(1));
    // The read has to be on its way under the old token before the token changes, or the answer
    // would not belong to another sign-in.
    ASSERT_TRUE(processUntil([&] { return reads() == 2; }));
    session_->api().setToken(u"another-sign-in"_qs);
    server_->releaseAll();
    // Nothing is expected to change, so there is no condition to wait for; the event loop just
    // gets the chance to deliver the late answer.
    test::settleWidgets();
    EXPECT_EQ(count(card), u"Office approvals: 1"_qs);
    // A dropped answer is not an error: the count stays at 1 and no retry is called for.
    EXPECT_FALSE(card.controller().failed());
}

TEST_F(PrioritySummary, AnOlderLoadAnsweredAfterANewerOneIsDropped)
{
    answer(Json::array({ request("old") }), true);
    // Opened directly, because openSettled() would wait for a load that cannot end while its
    // answer is held.
    OwnerPrioritySummary &card = open<OwnerPrioritySummary>(std::nullopt, std::optional<QDateTime>());
    ASSERT_TRUE(processUntil([&] { return reads() == 1; }));
    answer(Json::array({ request("new"), request("newer") }));
    card.setOverview(std::nullopt, QDateTime::fromSecsSinceEpoch(1));
    ASSERT_TRUE(processUntil([&] { return card.controller().loaded(); }));
    EXPECT_EQ(reads(), 2u) << "a new update time sends one read";
    // Now the first answer arrives last. Taking answers in order of arrival would put "Office old"
    // back on the card.
    server_->releaseAll();
    test::settleWidgets();
    EXPECT_EQ(titles(card), QStringList({ u"Office new"_qs, u"Office newer"_qs }));
}

TEST_F(PrioritySummary, TheRequestsOpenInThePanelAndTheirCloseReloads)
{
    navigator_.holdPushes = true;
    answer(Json::array({ request("1") }));
    OwnerPrioritySummary &card = openSettled();
    // Two rows cover both ways to open the panel and both ways to close it.
    const struct {
        const char *name;
        bool row;
        bool byPanel;
    } cases[] = {
        { "the row, closed by the bar", true, false },
        { "the button, closed by the panel", false, true },
    };
    for (const auto &row : cases) {
        // Taken anew in each round, as one card serves both. The first round goes from 1 read to 2
        // with the panel and 3 after its close, the second from 3 to 5.
        const size_t before = reads();
        const size_t pushes = navigator_.pushedPages.size();
        if (row.row) {
            tap(card.findChild<ReferenceCard *>(u"priority-request"_qs));
        } else {
            card.findChild<QPushButton *>(u"priority-open"_qs)->click();
        }
        ASSERT_TRUE(processUntil([&] { return navigator_.pushedPages.size() == pushes + 1; })) << row.name;
        EXPECT_EQ(navigator_.requests.back().target, u"Decisions and approvals"_qs) << row.name;
        // A borrowed pointer: the navigator's list owns the page.
        auto *panel = dynamic_cast<OwnerEnrollmentPanel *>(navigator_.pushedPages.back().get());
        ASSERT_NE(panel, nullptr) << row.name;
        // The panel's own read must be over before the count, so that the read after the close can
        // be told apart from it.
        ASSERT_TRUE(processUntil([&] { return !panel->controller().loading(); })) << row.name;
        EXPECT_EQ(reads(), before + 1) << "the panel's own read, " << row.name;
        if (row.byPanel) {
            panel->findChild<QPushButton *>(u"enrollment-close"_qs)->click();
        } else {
            ASSERT_TRUE(navigator_.back(panel)) << row.name;
        }
        ASSERT_TRUE(processUntil([&] { return reads() == before + 2; })) << row.name;
        test::settleWidgets();
        // Checked again after settling, so that a second reload sent by the same close would show.
        EXPECT_EQ(reads(), before + 2) << row.name;
    }
}

TEST_F(PrioritySummary, InArabicTheCardAndThePanelItOpensReadRightToLeft)
{
    // Set before the opening, so that the card is built in Arabic.
    language_ = "ar";
    navigator_.holdPushes = true;
    answer(Json::array({ request("1") }));
    OwnerPrioritySummary &card = openSettled();
    EXPECT_TRUE(test::laidOutRightToLeft(&card));
    EXPECT_EQ(count(card), u"طلبات اعتماد المكاتب: 1"_qs);
    card.findChild<QPushButton *>(u"priority-open"_qs)->click();
    ASSERT_TRUE(processUntil([&] { return !navigator_.pushedPages.empty(); }));
    EXPECT_EQ(navigator_.requests.back().target, u"القرارات والاعتمادات"_qs);
}

} // namespace
} // namespace rarade
