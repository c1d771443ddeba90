// The service status page: its minute's refresh, its cards and what it drops.
#include "app/platform/object_storage_panel.h"
#include "app/platform/owner/platform_servers_page.h"
#include "app/platform/platform_bars.h"
#include "app/ui/kit/flow_grid.h"
#include "tests/platform/platform_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <chrono>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using test::labelNamed;
using test::processUntil;
using test::shownTexts;

// Checks the service status page against the fake server and a clock that the tests move by hand.
// A test routes a metrics answer, opens the page and waits for loading to end, then reads cards,
// values and messages by object name. Advancing time_ triggers the page's refresh each minute, and
// metricsReads counts what reached the server, which shows when a tick or a press was ignored.
// Held answers keep a request open while the user changes or the page closes.
class ServersPage : public test::PlatformTest {
protected:
    // Waits for loading to end and not for a record, so it also fits answers that have no servers
    // in them.
    PlatformServersPage &openLoaded()
    {
        PlatformServersPage &page = open<PlatformServersPage>(false);
        EXPECT_TRUE(processUntil([&page] { return !page.controller().loading(); }));
        return page;
    }
    // Wraps one server in the smallest answer the page can draw a card from. Every other part is
    // absent, so what a test sees comes from the fields it passed.
    static Json withServer(Json server)
    {
        return { { "infrastructure", { { "servers", Json::array({ std::move(server) }) } } } };
    }
    static QString text(const QWidget &root, const char *name)
    {
        const QLabel *label = labelNamed(&root, name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Returns the first card found, or null when the page draws none; tests use the null to show
    // that the cards are gone.
    static QWidget *card(const PlatformServersPage &page)
    {
        return page.findChild<QWidget *>(QStringLiteral("server-card"));
    }
};

TEST_F(ServersPage, AHealthyServerShowsItsValuesBarAndServicesThenTheStoragePanel)
{
    answerMetrics(test::sampleMetrics());
    PlatformServersPage &page = openLoaded();
    QWidget *server = card(page);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(text(*server, "server-title"), u"Operational metrics");
    EXPECT_EQ(text(*server, "server-status"), u"Health check passed");
    QStringList values;
    for (const QLabel *value : server->findChildren<QLabel *>(QStringLiteral("server-datum-value"))) {
        values << value->text();
    }
    // Compared as a whole list, so the order of the values and their number are checked along with
    // their texts.
    EXPECT_EQ(values,
        QStringList(
            { u"100.0 GiB"_qs, u"50.0 GiB"_qs, u"4.0 GiB / 8.0 GiB"_qs, u"0.42 / 4"_qs, u"1.5 days"_qs }));
    EXPECT_EQ(server->findChild<QWidget *>(QStringLiteral("server-datum"))->width(), 220);
    auto *bar = server->findChild<ShareBar *>(QStringLiteral("server-disk-bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->height(), 10);
    EXPECT_EQ(text(*server, "server-last-check"), u"Last check: 2024-03-05T21:09:00Z");
    QStringList services;
    for (const QLabel *name : server->findChildren<QLabel *>(QStringLiteral("server-service-name"))) {
        services << name->text();
    }
    EXPECT_EQ(services, QStringList({ u"api"_qs, u"worker"_qs }));
    EXPECT_NE(page.findChild<ObjectStoragePanel *>(), nullptr);
    EXPECT_EQ(page.findChildren<QWidget *>(QStringLiteral("storage-office")).size(), 2)
        << "the panel is detailed";
    EXPECT_EQ(labelNamed(&page, "servers-unavailable"), nullptr);
}

TEST_F(ServersPage, ACardShowsWhatItsServersStateAllows)
{
    // A stale server shows no values and no bar even though its disk figures are present, but it
    // keeps its services and last check. The bar turns red below ten percent free: 9 of 100 is
    // red, 10 of 100 is already teal. A total of 0 leaves out the bar, as there is nothing to
    // divide by, while the five values stay. An empty colour belongs to the rows without a bar and
    // is not compared.
    const struct {
        const char *name;
        Json server;
        size_t values;
        bool bar;
        QColor colour;
        const char *service;
    } cases[] = {
        { "stale",
            { { "status", "stale" }, { "total_bytes", 100 }, { "free_bytes", 50 }, { "measured_at", "t" },
                { "services", Json::array({ Json::object(), "skipped" }) } },
            0, false, {}, "Service" },
        { "nine percent free", { { "status", "healthy" }, { "total_bytes", 100 }, { "free_bytes", 9 } }, 5,
            true, PlatformColours().red, nullptr },
        { "ten percent free", { { "status", "healthy" }, { "total_bytes", 100 }, { "free_bytes", 10 } }, 5,
            true, PlatformColours().teal, nullptr },
        { "no disk total", { { "status", "healthy" }, { "total_bytes", 0 }, { "free_bytes", 10 } }, 5, false,
            {}, nullptr },
    };
    for (const auto &row : cases) {
        answerMetrics(withServer(row.server));
        PlatformServersPage &page = openLoaded();
        QWidget *server = card(page);
        ASSERT_NE(server, nullptr) << row.name;
        EXPECT_EQ(size_t(server->findChildren<QWidget *>(QStringLiteral("server-datum")).size()), row.values)
            << row.name;
        auto *bar = server->findChild<ShareBar *>(QStringLiteral("server-disk-bar"));
        EXPECT_EQ(bar != nullptr, row.bar) << row.name;
        if (bar) {
            EXPECT_EQ(bar->colour(), row.colour) << row.name;
        }
        // Only the stale row lists services. The entry without a name falls back to "Service" and
        // the plain string is passed over, so one row remains. Its measured_at of "t" is not a
        // time and must be shown as it came.
        if (row.service) {
            EXPECT_EQ(text(*server, "server-service-name"), QString::fromUtf8(row.service)) << row.name;
            EXPECT_EQ(server->findChildren<QWidget *>(QStringLiteral("server-service")).size(), 1)
                << row.name;
            EXPECT_EQ(text(*server, "server-last-check"), u"Last check: t");
        }
    }
}

TEST_F(ServersPage, CardsStandTwoARowFromElevenHundredWide)
{
    Json metrics = test::sampleMetrics();
    // Takes each server back out of the wrapper and puts both into one list, so the rest of the
    // sample answer stays in place.
    Json servers = Json::array({ withServer({ { "status", "running" } })["infrastructure"]["servers"][0],
        withServer({ { "status", "stopped" } })["infrastructure"]["servers"][0] });
    metrics["infrastructure"]["servers"] = servers;
    answerMetrics(metrics);
    PlatformServersPage &page = openLoaded();
    auto *grid = page.findChild<FlowGrid *>(QStringLiteral("servers-grid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->pieces().size(), 2u);
    // The limit is tested from both sides: at 1099 the cards stack, at 1100 they share a row.
    for (const auto &[width, sideBySide] : { std::pair { 1099, false }, std::pair { 1100, true } }) {
        grid->resize(width, grid->height());
        // The fixed width keeps the surrounding layout from giving the grid another size while the
        // events settle.
        grid->setFixedWidth(width);
        test::settleWidgets();
        const QWidget *first = grid->pieces()[0];
        const QWidget *second = grid->pieces()[1];
        // Equal tops mean that the two cards stand in the same row.
        EXPECT_EQ(first->y() == second->y(), sideBySide) << width;
    }
}

TEST_F(ServersPage, AMinuteLaterItReadsAgainAndNeverTwiceAtOnce)
{
    answerMetrics(test::sampleMetrics());
    PlatformServersPage &page = openLoaded();
    EXPECT_EQ(metricsReads(), 1u);
    // 59 seconds must send nothing; the one second added below completes the minute and brings the
    // second read.
    time_.advance(59s);
    test::settleWidgets();
    EXPECT_EQ(metricsReads(), 1u);
    time_.advance(1s);
    ASSERT_TRUE(processUntil([this] { return metricsReads() == 2; }));
    // The second read has to be finished before the press below, because a press during a refresh
    // is ignored.
    ASSERT_TRUE(processUntil([&page] { return !page.controller().loading(); }));

    answerMetrics(test::sampleMetrics(), true);
    QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return metricsReads() == 3; }));
    EXPECT_TRUE(page.controller().loading());
    EXPECT_FALSE(page.refreshButton()->isEnabled());
    EXPECT_TRUE(page.findChild<QProgressBar *>(QStringLiteral("servers-loading"))->isVisibleTo(&page));
    // Calls the controller directly, since the disabled button would swallow a click and prove
    // nothing about the controller's own guard.
    page.controller().refresh();
    // A full minute passes with the answer still held, so a tick falls due during the refresh.
    time_.advance(60s);
    test::settleWidgets();
    EXPECT_EQ(metricsReads(), 3u) << "a tick or a press during a refresh sends nothing";
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&page] { return !page.controller().loading(); }));
    EXPECT_TRUE(page.refreshButton()->isEnabled());
}

TEST_F(ServersPage, AFailureClearsTheRecordAndSaysSo)
{
    answerMetrics(test::sampleMetrics());
    PlatformServersPage &page = openLoaded();
    ASSERT_NE(card(page), nullptr);
    server_->route("GET", test::metricsPath, test::jsonReply(R"({"error": "down"})", 503));
    QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&page] { return !page.controller().error().isEmpty(); }));
    // The error and the end of loading are awaited separately, so the checks do not depend on
    // which of them comes first.
    ASSERT_TRUE(processUntil([&page] { return !page.controller().loading(); }));
    EXPECT_EQ(text(page, "servers-error"), u"Could not refresh service status. Try again.");
    EXPECT_EQ(labelNamed(&page, "servers-error")->palette().color(QPalette::WindowText),
        Theme::of(&page).platform.orange);
    EXPECT_EQ(text(page, "servers-unavailable"), u"Operational metrics are currently unavailable.");
    // The card from the good first answer is removed, so old values cannot be taken for the
    // present state.
    EXPECT_EQ(card(page), nullptr);
    EXPECT_EQ(text(page, "storage-audit-pending"), u"Office audit pending")
        << "the panel stands without data";
}

TEST_F(ServersPage, AnAnswerWithoutServersIsUnavailable)
{
    // Three answers that are valid JSON but hold no list of servers: an empty object, a string in
    // the list's place, and an object with unrelated keys.
    for (const Json &answer : { Json::object(), Json { { "infrastructure", { { "servers", "none" } } } },
             Json { { "items", Json::array() }, { "total", 0 } } }) {
        answerMetrics(answer);
        PlatformServersPage &page = openLoaded();
        EXPECT_EQ(text(page, "servers-unavailable"), u"Operational metrics are currently unavailable.")
            << answer.dump();
        EXPECT_EQ(text(page, "servers-error"), QString()) << answer.dump();
    }
}

TEST_F(ServersPage, AHeldAnswerChangesNothingAfterAUserSwitchOrTheClose)
{
    answerMetrics(test::sampleMetrics(), true);
    PlatformServersPage &page = open<PlatformServersPage>(false);
    // The request must be under way before the user changes, so that its answer belongs to the
    // earlier session.
    ASSERT_TRUE(processUntil([this] { return metricsReads() == 1; }));
    // Another owner's principal under the same token comes in meanwhile.
    server_->route("GET", "/api/v1/auth/me", test::jsonReply(platformOwner(8)));
    // Restoring the session asks the server who the user is and gets owner 8, while the metrics
    // answer is still held.
    test::runToEnd(session_->restore());
    ASSERT_EQ(session_->userId(), QStringLiteral("8"));
    server_->releaseAll();
    // Loading has to end even though the answer is dropped; otherwise the page would stay busy and
    // ignore later refreshes.
    ASSERT_TRUE(processUntil([&page] { return !page.controller().loading(); }));
    EXPECT_FALSE(page.controller().record());
    EXPECT_EQ(page.controller().error(), QString()) << "another session's answer is dropped without a word";

    closePage();
    answerMetrics(test::sampleMetrics(), true);
    PlatformServersPage &second = open<PlatformServersPage>(false);
    ASSERT_TRUE(processUntil([this] { return metricsReads() == 2; }));
    (void)second;
    // Closes the page with its request still open; the answer released next arrives when nobody is
    // there to show it.
    closePage();
    server_->releaseAll();
    test::settleWidgets();
    // Three minutes would be enough for three ticks if the timer had outlived the page.
    time_.advance(180s);
    test::settleWidgets();
    EXPECT_EQ(metricsReads(), 2u) << "no tick follows the close";
    EXPECT_EQ(time_.pendingTimers(), 0);
}

TEST_F(ServersPage, InArabicTheCardsReadFromTheRight)
{
    language_ = "ar";
    answerMetrics(test::sampleMetrics());
    PlatformServersPage &page = openLoaded();
    // The cards' rows place their values once laid out.
    test::settleWidgets();
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
    EXPECT_EQ(text(page, "servers-title"), u"حالة التشغيل");
    const QList<QWidget *> values = card(page)->findChildren<QWidget *>(QStringLiteral("server-datum"));
    // Stops the test before the two values are taken by index from a list that might be shorter.
    ASSERT_GE(values.size(), 2);
    EXPECT_TRUE(test::firstColumnOnTheRight(values[0], values[1]));
}

} // namespace
} // namespace rarade
