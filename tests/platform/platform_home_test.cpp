// The platform owner's home: the two reads of a refresh and the minute between them, what the
// counters, storage cards, support work and recent offices show, navigation by the shell's visible
// keys, the usage agreement, the published design's own panels and the Arabic layout.
#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "app/dashboard/design/published_design_dashboard.h"
#include "app/dashboard/home/today_work_board.h"
#include "app/platform/owner/owner_dashboard_insights.h"
#include "app/platform/platform_home.h"
#include "app/platform/platform_home_widgets.h"
#include "app/ui/kit/collapsible.h"
#include "app/ui/kit/flow_grid.h"
#include "app/ui/kit/notice_card.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/theme.h"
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
using test::processUntil;
using test::settleWidgets;
using Kind = test::NavigationRequest::Kind;

constexpr char overviewPath[] = "/api/v1/platform/overview";
constexpr char requestsPath[] = "/api/v1/platform/office-enrollment/requests";

// Stands for the keys the shell shows. A test that needs fewer copies the list and removes some,
// leaving this one untouched.
const QStringList everyKey = { u"platformHome"_qs, u"owner"_qs, u"supportAdmin"_qs, u"platformServers"_qs,
    u"platformStorage"_qs, u"platformActivity"_qs, u"platformComms"_qs, u"platformWebsite"_qs,
    u"platformAds"_qs, u"platformLibrary"_qs, u"platformSources"_qs, u"platformChat"_qs, u"developer"_qs };

Json sampleOverview()
{
    return Json::parse(R"({"offices_total": 12,
      "growth_30_days": {"new_offices": 3, "previous_period_new_offices": 1, "change_vs_previous_period": 2},
      "recent_offices": [{"name": "Al Noor Advocates", "status": "ACTIVE"},
                         {"name": "Muscat Legal Partners", "status": "TRIAL"}]})");
}

// Pastes its arguments into JSON text, so each must be a complete JSON value; a fragment makes
// parse throw. With the default empty list there are no support counts, and so no work board.
Json metricsWith(const char *objectStorage, const char *supportCounts = "[]")
{
    return Json::parse(std::string(R"({"support_counts": )") + supportCounts
        + R"(, "storage": {"object_storage": )" + objectStorage + "}}");
}

// Yields exactly one incident and one warning: office A is disabled, office B is verified and
// raises nothing, and the text among the warnings is dropped for not being an object.
constexpr char disabledOfficeA[] = R"({"status": "healthy", "office_limits": [
    {"id": "a1", "name": "A", "health": "disabled", "missing": 3},
    {"id": "b2", "name": "B", "health": "verified", "missing": 0}],
  "usage_warnings": [{"title": "Backups growing", "message": "Backups grew 40% this week."}, "not an object"]})";

// Runs the real page against a scripted server, a hand-moved clock and a navigator that records
// requests. A test may change a reply at any point by setting its route again, which later
// requests then receive.
class PlatformHome : public test::PlatformTest {
protected:
    // The default routes are in place before a test opens the page, because opening it starts the
    // first refresh at once.
    void SetUp() override
    {
        PlatformTest::SetUp();
        server_->route("GET", requestsPath, jsonReply(Json { { "items", Json::array() } }));
        answerOverview(sampleOverview());
        answerMetrics(metricsWith(disabledOfficeA));
    }

    // With hold set the request is received but not answered until server_->release is called for
    // the path, which keeps a refresh in progress for as long as a test needs.
    void answerOverview(const Json &overview, bool hold = false, int status = 200)
    {
        test::FakeReply reply = jsonReply(overview, status);
        reply.holdUntilReleased = hold;
        server_->route("GET", overviewPath, std::move(reply));
    }

    PlatformHomePage &openHome(QStringList visible = everyKey, bool ownerReview = true)
    {
        PlatformHomeOptions options;
        // The list is captured by value because the page asks this long after openHome has
        // returned. It matches whole keys only, so "platformStorage/abc" would not be found in it.
        options.canOpen = [visible](const QString &key) { return visible.contains(key); };
        options.choose = [this](const QString &key) { navigator_.choose(key); };
        options.ownerReview = ownerReview;
        return open<PlatformHomePage>(std::move(options));
    }
    // The home once its refresh has ended and its redraw has settled.
    PlatformHomePage &openSettled(QStringList visible = everyKey, bool ownerReview = true)
    {
        PlatformHomePage &page = openHome(std::move(visible), ownerReview);
        settle(page);
        return page;
    }
    // Waits for the controller first and the widgets second, since the redraw follows the data.
    // The refresh must already have been started: a controller that is not loading satisfies the
    // wait at once.
    static void settle(PlatformHomePage &page)
    {
        EXPECT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        settleWidgets();
    }
    size_t overviewReads() const { return requestsTo(overviewPath, "GET").size(); }
    // Keeps only the choose requests, in the order they were made, so pushes by name do not
    // disturb the comparison.
    QStringList chosen() const
    {
        QStringList out;
        for (const test::NavigationRequest &request : navigator_.requests) {
            if (request.kind == Kind::choose) {
                out << request.target;
            }
        }
        return out;
    }

    // Visibility is asked relative to the window, so a widget inside a collapsed section or a
    // hidden parent is left out even though findChildren finds it. The template argument narrows
    // by type as well as by name.
    template<class W = QWidget> static QList<W *> shownAll(const QWidget *root, const char *name)
    {
        QList<W *> out;
        for (W *widget : root->findChildren<W *>(QString::fromLatin1(name))) {
            if (widget->isVisibleTo(root->window())) {
                out << widget;
            }
        }
        return out;
    }
    // Returns the first match or null, so it serves both to fetch a widget and as a yes-or-no
    // check.
    template<class W = QWidget> static W *shown(const QWidget *root, const char *name)
    {
        const QList<W *> all = shownAll<W>(root, name);
        return all.isEmpty() ? nullptr : all.front();
    }
    // An absent or hidden label gives an empty string, so a comparison fails with a readable
    // message instead of dereferencing null.
    static QString text(const QWidget *root, const char *name)
    {
        const QLabel *label = shown<QLabel>(root, name);
        return label ? label->text() : QString();
    }
    static QStringList texts(const QWidget *root, const char *name)
    {
        QStringList out;
        for (const QLabel *label : shownAll<QLabel>(root, name)) {
            out << label->text();
        }
        return out;
    }
    // The title and text of each notice card of this name.
    static QStringList cards(const QWidget *root, const char *name)
    {
        QStringList out;
        // Labels that are empty or hidden within the card are left out and the rest joined, giving
        // for example "Backups growing | Backups grew 40% this week."
        for (const QWidget *card : shownAll(root, name)) {
            QStringList lines;
            for (const QLabel *label : card->findChildren<QLabel *>()) {
                if (label->isVisibleTo(card) && !label->text().isEmpty()) {
                    lines << label->text();
                }
            }
            out << lines.join(u" | "_qs);
        }
        return out;
    }
    static void tap(QWidget *widget)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; it is there to
        // keep the click from dereferencing a null widget.
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
};

TEST_F(PlatformHome, BeforeTheOverviewTheCountersAreBlankAndTheMetricsWaitForIt)
{
    // Has to come before the page opens, or the first read would get the ready answer set in SetUp
    // and the waiting state would be gone.
    answerOverview(sampleOverview(), true);
    PlatformHomePage &page = openHome();
    // Waits until the server has seen the request, so the checks below describe a refresh under
    // way and not one yet to begin.
    ASSERT_TRUE(processUntil([this] { return overviewReads() == 1; }));
    settleWidgets();
    ASSERT_EQ(page.counters().size(), 2u);
    EXPECT_EQ(page.counters()[0]->value(), u"—"_qs);
    EXPECT_EQ(page.counters()[1]->value(), u"—"_qs) << "no metrics read yet";
    EXPECT_FALSE(shown(&page, "platform-home-updated"));
    // Uses findChild instead of shown, so the label must not exist at all, not even hidden: before
    // an answer the page cannot know that there are no offices.
    EXPECT_FALSE(page.findChild<QLabel *>(u"platform-home-no-offices"_qs));
    EXPECT_FALSE(shown(&page, "platform-home-board"));
    EXPECT_FALSE(shown(&page, "platform-home-support"));
    EXPECT_FALSE(page.refreshButton()->isEnabled());
    EXPECT_TRUE(shown(&page, "platform-home-loading"));
    EXPECT_EQ(metricsReads(), 0u) << "the metrics are read only once the overview has answered";

    // Lets the held answer through, after which the same refresh goes on to its metrics read. The
    // counts of one each show that no second refresh was needed.
    server_->release(overviewPath);
    settle(page);
    EXPECT_EQ(overviewReads(), 1u);
    EXPECT_EQ(metricsReads(), 1u);
    EXPECT_EQ(page.counters()[0]->value(), u"12"_qs);
    EXPECT_EQ(text(&page, "platform-home-updated"), u"Updated 12:00 PM"_qs) << "08:00 UTC is noon in Muscat";
    EXPECT_TRUE(page.refreshButton()->isEnabled());
    EXPECT_FALSE(shown(&page, "platform-home-loading"));
}

TEST_F(PlatformHome, SupportCountsFillTheCounterTheCardAndTheWorkBoard)
{
    // Five statuses to tell the rules apart: OPEN has 2 of a total of 8, two more have counts,
    // PENDING has zero and WAITING has no count field.
    answerMetrics(metricsWith(R"({"status": "healthy", "office_limits": []})",
        R"([{"status": "OPEN", "count": 2}, {"status": "CLOSED", "count": 5}, {"status": "RESOLVED", "count": 1},
            {"status": "PENDING", "count": 0}, {"status": "WAITING"}])"));
    PlatformHomePage &page = openSettled();
    // The counter shows the 2 open requests and not the sum of 8.
    EXPECT_EQ(page.counters()[1]->value(), u"2"_qs);
    EXPECT_EQ(text(&page, "platform-home-support-title"), u"Support needs attention"_qs);
    EXPECT_EQ(text(&page, "platform-home-support-subtitle"), u"2 open requests"_qs);

    auto *board = shown<TodayWorkBoard>(&page, "platform-home-board");
    // PENDING and WAITING make no entry, since neither has a count above zero.
    ASSERT_TRUE(board);
    EXPECT_EQ(texts(board, "today-work-entry-title"),
        QStringList({ u"Support tickets · OPEN (2)"_qs, u"Support tickets · CLOSED (5)"_qs,
            u"Support tickets · RESOLVED (1)"_qs }));
    // Searched within one lane, so it proves that CLOSED and RESOLVED stand together there and
    // that OPEN does not.
    const QWidget *completed = board->findChild<QWidget *>(u"today-work-lane-3"_qs);
    ASSERT_TRUE(completed);
    EXPECT_EQ(texts(completed, "today-work-entry-title"),
        QStringList({ u"Support tickets · CLOSED (5)"_qs, u"Support tickets · RESOLVED (1)"_qs }));
    EXPECT_TRUE(texts(&page, "today-work-entry-date").isEmpty());

    // Both ways in, the first board entry and the card, ask for the same page, hence the key
    // twice.
    tap(shown(board, "today-work-entry"));
    tap(shown(&page, "platform-home-support"));
    EXPECT_EQ(chosen(), QStringList({ u"supportAdmin"_qs, u"supportAdmin"_qs }));
}

TEST_F(PlatformHome, WithoutSupportAdminVisibleTheCardStaysAwayButTheBoardShows)
{
    answerMetrics(
        metricsWith(R"({"status": "healthy", "office_limits": []})", R"([{"status": "OPEN", "count": 2}])"));
    // A copy is changed, so the shared list stays whole for the other tests.
    QStringList visible = everyKey;
    visible.removeAll(u"supportAdmin"_qs);
    PlatformHomePage &page = openSettled(visible);
    EXPECT_FALSE(shown(&page, "platform-home-support"));
    EXPECT_TRUE(shown(&page, "platform-home-board"));
    EXPECT_FALSE(page.counters()[1]->tappable());
    // The entry is still drawn and takes the click, but its key is refused on the way to the
    // navigator, so nothing is recorded.
    tap(shown(&page, "today-work-entry"));
    EXPECT_TRUE(chosen().isEmpty()) << "every navigation goes through the visible keys";
}

TEST_F(PlatformHome, StorageIncidentsAreReplacedOnlyByAHealthyMeasurement)
{
    const QString incidentA = u"A · Direct upload disabled | Missing or size-mismatched documents: 3"_qs;
    const QString warning = u"Backups growing | Backups grew 40% this week."_qs;
    // The steps run on one page and depend on their order, since each starts from the incidents
    // the last one left. A stale measurement with an empty office list does not clear A but marks
    // it; the failed read after it does not add the mark twice; a healthy one without trouble
    // clears it. In the last step C takes the count 7 from its incident object instead of its own
    // 1 and keeps the mark, while D, without a count, shows the dash.
    const struct {
        const char *name;
        test::FakeReply metrics;
        QStringList incidents;
        QStringList warnings;
    } steps[] = {
        { "healthy with a disabled office", jsonReply(metricsWith(disabledOfficeA)), { incidentA },
            { warning } },
        { "not healthy: kept, awaiting verification",
            jsonReply(metricsWith(R"({"status": "stale", "office_limits": [], "usage_warnings": []})")),
            { incidentA + u" · awaiting verification"_qs }, {} },
        { "a failed read reports nothing and marks them",
            jsonReply(Json::parse(R"({"detail": "down"})"), 503),
            { incidentA + u" · awaiting verification"_qs }, {} },
        { "healthy again: replaced by none", jsonReply(metricsWith(R"({"status": "healthy", "office_limits": [
              {"id": "b2", "name": "B", "health": "verified"}]})")),
            {}, {} },
        { "an incident object names its own health and count", jsonReply(metricsWith(R"({"status": "healthy",
              "office_limits": [{"id": "c3", "name": "C", "health": "unknown", "missing": 1,
                                 "incident": {"health": "missing", "missing": 7}},
                                {"id": "d4", "name": "D", "health": "missing"}]})")),
            { u"C · Documents need verification | Missing or size-mismatched documents: 7 · awaiting verification"_qs,
                u"D · Documents need verification | Missing or size-mismatched documents: —"_qs },
            {} },
    };
    PlatformHomePage *page = nullptr;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        // The reply is replaced before the refresh starts, so the step reads its own answer.
        server_->route("GET", test::metricsPath, step.metrics);
        // Opening the page already performs the first read, so only the later steps call load.
        // Opening anew each time would lose the incidents that are being carried over.
        if (!page) {
            page = &openSettled();
        } else {
            page->controller().load();
            settle(*page);
        }
        EXPECT_EQ(cards(page, "platform-home-incident"), step.incidents);
        EXPECT_EQ(cards(page, "platform-home-warning"), step.warnings);
        EXPECT_FALSE(shown(page, "platform-home-error")) << "a metrics failure shows nothing else";
    }
}

TEST_F(PlatformHome, StorageCardsLeadToTheStoragePageAndShowOnlyToAManagingOwner)
{
    PlatformHomePage &page = openSettled();
    auto *incident = shown<RaradeNoticeCard>(&page, "platform-home-incident");
    ASSERT_TRUE(incident);
    // The incident belongs to the office with id a1 and opens the storage page at that office; the
    // warning names no office and opens the page itself.
    tap(incident);
    tap(shown(&page, "platform-home-warning"));
    EXPECT_EQ(chosen(), QStringList({ u"platformStorage/a1"_qs, u"platformStorage"_qs }));
    closePage();

    // The same role without platform.manage, with the routes unchanged: the cards and the
    // agreement button depend on the permission and not on what the server answers.
    signIn(test::userPrincipal(8, "PLATFORM_OWNER", Json::array()));
    PlatformHomePage &plain = openSettled();
    EXPECT_FALSE(shown(&plain, "platform-home-incident"));
    EXPECT_FALSE(shown(&plain, "platform-home-warning"));
    EXPECT_FALSE(shown(&plain, "platform-home-agreement"));
}

TEST_F(PlatformHome, AFailedOverviewShowsInRedAndKeepsTheLastOne)
{
    PlatformHomePage &page = openSettled();
    // The office names are read through a visibility check, so the section must be open for them
    // to be found.
    page.recentOffices()->setOpen(true);
    answerOverview(Json::parse(R"({"detail": "down"})"), false, 500);
    page.controller().load();
    settle(page);
    QLabel *error = shown<QLabel>(&page, "platform-home-error");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), u"Could not refresh platform summary"_qs);
    // Compared with the error colour of the page's own theme, so the check holds whichever theme
    // is in use.
    EXPECT_EQ(error->palette().color(error->foregroundRole()), Theme::of(&page).scheme.error);
    EXPECT_EQ(page.counters()[0]->value(), u"12"_qs);
    EXPECT_EQ(texts(&page, "platform-home-recent-name"),
        QStringList({ u"Al Noor Advocates"_qs, u"Muscat Legal Partners"_qs }));
    // One read from opening and one from the refresh that failed.
    EXPECT_EQ(metricsReads(), 2u) << "the metrics follow a failed overview too";

    // The status is 200 this time, but a list is not an overview, so the read fails just as the
    // 500 did. The next good answer removes the message.
    answerOverview(Json::array({ 1 }));
    page.controller().load();
    settle(page);
    EXPECT_TRUE(shown(&page, "platform-home-error")) << "a list is no overview";
    answerOverview(sampleOverview());
    page.controller().load();
    settle(page);
    EXPECT_FALSE(shown(&page, "platform-home-error"));
}

TEST_F(PlatformHome, EveryMinuteANewPairUnlessARefreshRunsAndNoneAfterTheClose)
{
    PlatformHomePage &page = openSettled();
    page.recentOffices()->setOpen(true);
    auto *board = shown<TodayWorkBoard>(&page, "platform-home-board");
    EXPECT_FALSE(board) << "no support counts, no board";
    // Support counts are needed from here on, because the test follows the board's chosen mode
    // through a refresh and there is no board without them.
    answerMetrics(metricsWith(disabledOfficeA, R"([{"status": "OPEN", "count": 1}])"));
    page.controller().load();
    settle(page);
    board = shown<TodayWorkBoard>(&page, "platform-home-board");
    ASSERT_TRUE(board);
    board->selectMode(today_work_board::listMode);
    // Two by now, one from opening and one from the load above; the later counts are measured from
    // it.
    const size_t overviews = overviewReads();

    time_.advance(std::chrono::seconds(59));
    settleWidgets();
    EXPECT_EQ(overviewReads(), overviews);
    // Held, so that the refresh started by the next tick stays under way while the test tries to
    // start another. The 59 seconds before it prove that the tick does not come early.
    answerOverview(sampleOverview(), true);
    time_.advance(std::chrono::seconds(1));
    ASSERT_TRUE(processUntil([&] { return overviewReads() == overviews + 1; }));
    settleWidgets();
    EXPECT_TRUE(page.controller().loading());
    EXPECT_FALSE(page.refreshButton()->isEnabled());
    // A full interval passes and load is called by hand, both during the held refresh. The count
    // must still be one more than before.
    time_.advance(PlatformHomeController::refreshEvery);
    page.controller().load();
    settleWidgets();
    EXPECT_EQ(overviewReads(), overviews + 1) << "neither the tick nor a call starts a second refresh";

    server_->release(overviewPath);
    settle(page);
    // Each refresh reads the pair once, so after three overviews there are three metrics reads.
    EXPECT_EQ(metricsReads(), overviews + 1);
    EXPECT_TRUE(page.recentOffices()->isOpen());
    // Looked up again, so the check holds whether the redraw keeps the board or builds a new one.
    // What must survive is the user's choice of list mode and the open section.
    board = shown<TodayWorkBoard>(&page, "platform-home-board");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->mode(), today_work_board::listMode);

    // Not held this time, so nothing is left waiting at the server when the page closes.
    answerOverview(sampleOverview());
    closePage();
    time_.advance(std::chrono::minutes(3));
    settleWidgets();
    EXPECT_EQ(overviewReads(), overviews + 1);
    // Closing must also cancel the minute timer; a timer left behind could call into a page that
    // is gone.
    EXPECT_EQ(time_.pendingTimers(), 0);
}

TEST_F(PlatformHome, NavigationFollowsTheShellsVisibleKeys)
{
    QStringList visible = everyKey;
    visible.removeAll(u"owner"_qs);
    visible.removeAll(u"platformServers"_qs);
    PlatformHomePage &page = openSettled(visible);
    // The offices counter and the office rows lead to owner, which is hidden here, so they stay on
    // show but do not invite a tap. The support counter keeps its target.
    EXPECT_FALSE(page.counters()[0]->tappable());
    EXPECT_TRUE(page.counters()[1]->tappable());
    page.recentOffices()->setOpen(true);
    settleWidgets();
    const QList<ReferenceCard *> rows = shownAll<ReferenceCard>(&page, "platform-home-recent-office");
    ASSERT_EQ(rows.size(), 2);
    for (const ReferenceCard *row : rows) {
        EXPECT_FALSE(row->tappable());
    }
    page.shortcuts()->setOpen(true);
    settleWidgets();
    // A shortcut to a hidden page is not built at all, unlike the counter and rows, which stay and
    // merely lose their tap.
    EXPECT_FALSE(page.findChild<QWidget *>(u"platform-home-shortcut-platformServers"_qs));
    EXPECT_FALSE(page.findChild<QWidget *>(u"platform-home-shortcut-owner"_qs));

    // The visible-key check compares whole keys, so the page has to judge a target by the part
    // before the slash: platformStorage/abc passes for platformStorage, and owner/abc fails with
    // owner.
    page.navigate(u"platformServers"_qs);
    page.navigate(u"platformStorage/abc"_qs);
    page.navigate(u"owner/abc"_qs);
    EXPECT_EQ(chosen(), QStringList({ u"platformStorage/abc"_qs }));
}

TEST_F(PlatformHome, ShortcutsInTableOrderEachChoosingItsKey)
{
    PlatformHomePage &page = openSettled();
    page.shortcuts()->setOpen(true);
    settleWidgets();
    QStringList labels;
    QStringList keys;
    // findChildren returns children in the order they were added, so the collected keys also test
    // the order of the table.
    for (QPushButton *button : page.shortcuts()->findChildren<QPushButton *>()) {
        const QString name = button->objectName();
        if (name.startsWith(u"platform-home-shortcut-"_qs) && button->isVisibleTo(&page)) {
            // The prefix is 23 characters long, so platform-home-shortcut-owner leaves owner.
            keys << name.mid(23);
            const QLabel *label = button->findChild<QLabel *>(u"platform-home-shortcut-label"_qs);
            labels << label->text();
            EXPECT_GE(label->width(), label->sizeHint().width()) << "the label shows whole on its line";
            button->click();
        }
    }
    // Eleven of the thirteen keys: platformHome, the page itself, and platformActivity have no
    // shortcut here. The clicks in the loop must choose the same keys in the same order.
    const QStringList table = { u"owner"_qs, u"platformServers"_qs, u"platformStorage"_qs, u"supportAdmin"_qs,
        u"platformComms"_qs, u"platformWebsite"_qs, u"platformAds"_qs, u"platformLibrary"_qs,
        u"platformSources"_qs, u"platformChat"_qs, u"developer"_qs };
    EXPECT_EQ(keys, table);
    EXPECT_EQ(labels.front(), u"Offices"_qs);
    EXPECT_EQ(labels.back(), u"Developer mode"_qs);
    EXPECT_EQ(chosen(), table);
}

TEST_F(PlatformHome, CountersTakeFourARowFrom760AndThePlainHeaderHasNone)
{
    PlatformHomePage &page = openSettled();
    auto *grid = page.findChild<FlowGrid *>(u"platform-home-counters"_qs);
    ASSERT_TRUE(grid);
    // The pair pins the step: one pixel under 760 still gives two columns.
    EXPECT_EQ(grid->columnsFor(759), 2);
    EXPECT_EQ(grid->columnsFor(760), 4);
    const int width = grid->width();
    const int perRow = grid->columnsFor(width);
    // The gaps of 12 between the columns come off before the division. A grid 1000 wide with four
    // columns gives (1000 - 36) / 4 = 241; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(page.counters()[0]->width(), (width - 12 * (perRow - 1)) / perRow, 1);
    EXPECT_TRUE(shown(&page, "platform-home-banner"));
    EXPECT_FALSE(shown(&page, "platform-home-title"));
    closePage();

    // The second argument is ownerReview, which selects the plain title in place of the banner and
    // counters. The counter list is then empty and must not be indexed.
    PlatformHomePage &plain = openSettled(everyKey, false);
    EXPECT_EQ(text(&plain, "platform-home-title"), u"Platform overview"_qs);
    EXPECT_FALSE(plain.findChild<QWidget *>(u"platform-home-banner"_qs));
    EXPECT_FALSE(plain.findChild<QWidget *>(u"platform-home-counters"_qs));
    EXPECT_TRUE(plain.counters().empty());
}

TEST_F(PlatformHome, TheUsageAgreementOpensByNameWithoutATitle)
{
    PlatformHomePage &page = openSettled();
    auto *agreement = shown<QPushButton>(&page, "platform-home-agreement");
    ASSERT_TRUE(agreement);
    agreement->click();
    settleWidgets();
    ASSERT_FALSE(navigator_.requests.empty());
    // The whole request is compared, so the empty argument object proves that no title is passed
    // along.
    EXPECT_EQ(navigator_.requests.back(),
        (test::NavigationRequest { Kind::pushNamed, u"AgreementEditor"_qs, Json::object() }));
}

TEST_F(PlatformHome, OnlyAPublishedDesignsOwnPanelsShowAndANewerOneReplacesThem)
{
    // Builds a design whose panels differ only by id. It stays unpublished unless setPublished is
    // called, which is the one difference that the second design below tests.
    auto design = [](std::initializer_list<const char *> ids, bool published) {
        Json panels = Json::array();
        for (const char *id : ids) {
            panels.push_back(Json { { "id", id }, { "title", std::string("Title ") + id }, { "width", 3 },
                { "height", 190 }, { "visible", true }, { "content", "text" } });
        }
        auto made = std::make_unique<DeveloperDesign>(Json { { "panels", std::move(panels) } });
        if (published) {
            made->setPublished();
        }
        return made;
    };
    // "attention" is not one of the design's own panels, so of these two only custom-1 may appear.
    const std::unique_ptr<DeveloperDesign> first = design({ "attention", "custom-1" }, true);
    const std::unique_ptr<DeveloperDesign> unpublished = design({ "custom-1" }, false);
    const std::unique_ptr<DeveloperDesign> newer = design({ "custom-2", "custom-3" }, true);
    PlatformHomeOptions options;
    options.canOpen = [](const QString &) { return true; };
    // Built by hand instead of through open, because the page has to sit inside a DesignScope from
    // which it takes its design.
    auto *page = new PlatformHomePage(context(), std::move(options));
    // The scope is given plain pointers, so the designs are declared before it and therefore
    // outlive it.
    DesignScope scope(first.get(), page);
    scope.resize(1280, 720);
    scope.show();
    settle(*page);
    // Asks afresh at each call and gives an empty list when the panels are not shown, so it can be
    // used after each change of design.
    auto boxes = [page] {
        QStringList names;
        if (auto *panels = shown<PublishedDesignDashboard>(page, "platform-home-custom-panels")) {
            for (const QWidget *box : panels->boxes()) {
                names << box->objectName();
            }
        }
        return names;
    };
    EXPECT_EQ(boxes(), QStringList { u"published-custom-1"_qs });
    // This design has a panel of its own but is not published, so the panels of the first one must
    // go and none take their place.
    scope.setDesign(unpublished.get());
    settleWidgets();
    EXPECT_TRUE(boxes().isEmpty());
    scope.setDesign(newer.get());
    settleWidgets();
    EXPECT_EQ(boxes(), QStringList({ u"published-custom-2"_qs, u"published-custom-3"_qs }));
}

TEST_F(PlatformHome, InArabicTheHomeReadsRightToLeftWithItsFiguresLeftToRight)
{
    // Set before the page opens, since text and direction are fixed as it is built.
    language_ = "ar";
    PlatformHomePage &page = openSettled();
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
    // U+2066 opens a left-to-right isolate and U+2069 closes it, which keeps the digits from being
    // reordered by the Arabic around them. The marks are part of the text, so comparisons must
    // include them.
    EXPECT_EQ(page.counters()[0]->value(), u"\u206612\u2069"_qs);
    const QString updated = text(&page, "platform-home-updated");
    EXPECT_TRUE(updated.startsWith(u"آخر تحديث \u2066"_qs)) << updated.toStdString();
    EXPECT_TRUE(updated.contains(u"12:00"_qs)) << "Western digits";
    EXPECT_EQ(text(&page, "platform-home-banner-title"), u"نظرة شاملة على المنصة"_qs);
    EXPECT_EQ(cards(&page, "platform-home-incident"),
        QStringList {
            u"A · الرفع المباشر غير مفعّل | المستندات المفقودة أو المختلفة في الحجم: \u20663\u2069"_qs });
}

TEST(PlatformHomePieces, ACounterLabelKeepsToTwoLinesAndTheBannerToItsHeight)
{
    const QString longLabel = u"Customer offices registered on the platform across every region of Oman"_qs;
    // The same long text at two widths shows that the cut depends on the room and not on the
    // length: 120 pixels need the ellipsis, 1200 do not.
    const struct {
        const char *name;
        QString text;
        int width;
        bool cut;
    } rows[] = {
        { "short", u"Customer offices"_qs, 200, false },
        { "long and narrow", longLabel, 120, true },
        { "long and wide", longLabel, 1200, false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TwoLineLabel label(row.text);
        label.resize(row.width, 200);
        // Shown and settled first, so the label has been laid out at the width under test before
        // its text is read.
        label.show();
        settleWidgets();
        // One line break at most means two lines at most.
        EXPECT_LE(label.text().count(u'\n'), 1);
        EXPECT_EQ(label.text().endsWith(u'…'), row.cut);
        // The full text moves to the tooltip only when the label is cut, so nothing is lost to the
        // reader and an uncut label has no needless tooltip.
        EXPECT_EQ(label.toolTip(), row.cut ? row.text : QString());
        EXPECT_LE(label.heightForWidth(row.width), 2 * label.fontMetrics().lineSpacing());
    }
    PlatformHomeBanner banner(false);
    banner.show();
    settleWidgets();
    // A lower bound only: the banner may grow beyond 170 but not shrink below it. The next check
    // fails if its picture could not be loaded.
    EXPECT_GE(banner.height(), 170);
    EXPECT_TRUE(banner.pictureLoaded());
}

} // namespace
} // namespace rarade
