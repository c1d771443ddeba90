/*
 * Checks how today's agenda is gathered from two sources, the personal calendar and the paged
 * office agenda, and how it is kept fresh. The fixture answers both addresses from a fake server,
 * opens the agenda and waits until its controller has finished loading. Tests then compare the
 * merged list with the log of requests, which shows which pages were read. Later refreshes happen
 * only when a test advances the fake time. Failures and overlong answers must end in an error text
 * without damaging the list.
 */
#include "app/dashboard/home/today_agenda.h"
#include "tests/support/device_zone.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <atomic>

namespace rarade {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::processUntil;

const QByteArray kCalendar = QByteArrayLiteral("/api/v1/office/personal/calendar");
const QByteArray kAgenda = QByteArrayLiteral("/api/v1/office/agenda");

// A request without a page number gives 0, which none of the expected page lists contains, so a
// missing parameter fails the comparison.
int pageOf(const FakeRequest &request)
{
    return QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(u"page"_qs).toInt();
}

// An agenda record as the server sends it, with its time under due_at. The type is a task unless
// the test asks for another one.
Json work(const char *title, const char *due, const char *type = "tasks")
{
    return Json { { "record_type", type }, { "title", title }, { "due_at", due } };
}

class AgendaTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // An empty calendar by default, so that a test which sets only the agenda sees nothing but
        // its own items.
        server_->route("GET", kCalendar, jsonReply(R"({"items": []})"));
    }

    // Every page of the agenda answers these items and this total (none when absent).
    void agendaPages(Json items, std::optional<qint64> total)
    {
        // Items and total are captured by value, because the route is called long after this
        // function has returned.
        server_->route("GET", kAgenda, [items, total](const FakeRequest &) {
            Json answer { { "items", items } };
            if (total) {
                answer["total"] = *total;
            }
            return jsonReply(answer);
        });
    }
    // Opens the agenda and returns once the first load is over, whether it succeeded or failed.
    // Routes must therefore be set before the call.
    PersonalTodayAgenda &openAgenda()
    {
        agenda_ = &open<PersonalTodayAgenda>(false, [this](const Json &item, const QString &type) {
            opened_.push_back({ item, type });
        });
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(processUntil([this] { return !agenda_->controller().loading(); }));
        return *agenda_;
    }
    // The pages asked for after the first `after` requests of the agenda.
    std::vector<int> pagesRead(size_t after = 0) const
    {
        std::vector<int> pages;
        const auto requests = requestsTo(kAgenda, "GET");
        for (size_t i = after; i < requests.size(); ++i) {
            pages.push_back(pageOf(requests[i]));
        }
        return pages;
    }
    QStringList titles() const
    {
        QStringList all;
        const RecordListModel &items = agenda_->controller().items();
        for (int row = 0; row < items.rowCount(); ++row) {
            all << items.value(row, "title").toString();
        }
        return all;
    }

    // Set by openAgenda(), which has to run before titles() is called.
    PersonalTodayAgenda *agenda_ = nullptr;
    std::vector<std::pair<Json, QString>> opened_;
    // The device sits in Oman, as the office's devices do.
    test::DeviceZone zone_ { "Asia/Muscat" };
};

TEST_F(AgendaTest, PagesAreReadUntilTheTotalIsReached)
{
    struct Case {
        std::optional<qint64> total;
        std::vector<int> pages;
    };
    // A page stands for 100 entries, so a total of 250 needs three pages and a total of 100
    // exactly one. Each page here holds a single item, which shows that the total decides and not
    // the number of items received. Without a total, reading stops after the first page.
    const Case cases[] = { { 250, { 1, 2, 3 } }, { std::nullopt, { 1 } }, { 100, { 1 } } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.total.value_or(-1));
        // The request log runs on over all the cases, so each one looks only at what was added
        // after this count.
        const size_t before = requestsTo(kAgenda, "GET").size();
        agendaPages(Json::array({ work("Brief", "2026-01-01T10:00:00Z") }), c.total);
        openAgenda();
        EXPECT_EQ(pagesRead(before), c.pages);
        closePage();
    }
}

TEST_F(AgendaTest, HearingsAreLeftOutAndTheRestSortByTheirStartText)
{
    server_->route("GET", kCalendar,
        jsonReply(Json { { "items",
            Json::array({ Json { { "title", "Lunch" }, { "kind", "appointment" },
                { "starts_at", "2026-01-01T09:00:00.000Z" } } }) } }));
    // The hearing at 05:00 would come first if it were kept. The others sort to 06:00, 09:00 and
    // 12:00, with the calendar's lunch between the two tasks. The total of 3 still includes the
    // hearing.
    agendaPages(Json::array({ work("Hearing", "2026-01-01T05:00:00Z", "sessions"),
                    work("Late task", "2026-01-01T12:00:00Z"), work("Early task", "2026-01-01T06:00:00Z") }),
        3);
    PersonalTodayAgenda &agenda = openAgenda();
    EXPECT_EQ(titles(), QStringList({ u"Early task"_qs, u"Lunch"_qs, u"Late task"_qs }));
    const Json &first = agenda.controller().items().record(0);
    // Agenda records are marked with _work and get their due_at as starts_at, which gives them the
    // same sort key as calendar entries.
    EXPECT_EQ(first["_work"], true);
    EXPECT_EQ(first["starts_at"], "2026-01-01T06:00:00Z");
    // Today's own calendar is asked for the device's day.
    const auto own = requestsTo(kCalendar, "GET").front();
    // Oman is four hours ahead of UTC, so 1 January begins there at 20:00 on 31 December. The
    // value is fully decoded because the colons may be escaped in the query.
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(own.query)).queryItemValue(u"start"_qs, QUrl::FullyDecoded),
        u"2025-12-31T20:00:00.000Z"_qs);

    QTest::mouseClick(agenda.findChild<QPushButton *>(u"agenda-row-0"_qs), Qt::LeftButton);
    ASSERT_EQ(opened_.size(), 1u);
    // The second argument of the callback is the item's record type.
    EXPECT_EQ(opened_.front().second, u"tasks"_qs);
}

TEST_F(AgendaTest, AFailingPageKeepsTheLastList)
{
    agendaPages(Json::array({ work("Brief", "2026-01-01T10:00:00Z") }), 1);
    PersonalTodayAgenda &agenda = openAgenda();
    ASSERT_EQ(titles(), QStringList({ u"Brief"_qs }));
    // Changed only after the first load has succeeded, so there is a list to keep when the refresh
    // fails.
    server_->route("GET", kAgenda, jsonReply(R"({"message": "down"})", 500));
    time_.advance(PersonalAgendaController::kRefresh);
    // Both conditions are needed: loading is already false before the refresh begins, and the
    // error text shows that it really took place.
    ASSERT_TRUE(processUntil(
        [&] { return agenda.controller().errorText().has_value() && !agenda.controller().loading(); }));
    EXPECT_EQ(*agenda.controller().errorText(), u"Personal calendar unavailable"_qs);
    EXPECT_EQ(
        agenda.findChild<QPushButton *>(u"agenda-error"_qs)->text(), u"Personal calendar unavailable"_qs);
    EXPECT_EQ(titles(), QStringList({ u"Brief"_qs }));
}

TEST_F(AgendaTest, AServerThatNeverReachesItsTotalIsReadAHundredPagesAtMost)
{
    Json full = Json::array();
    for (int i = 0; i < 100; ++i) {
        full.push_back(work("Item", "2026-01-01T10:00:00Z"));
    }
    // At 100 items a page, a total of a thousand million would take ten million pages.
    agendaPages(full, 1000000000);
    PersonalTodayAgenda &agenda = openAgenda();
    EXPECT_EQ(requestsTo(kAgenda, "GET").size(), 100u);
    EXPECT_EQ(agenda.controller().errorText(), std::optional<QString>(u"Personal calendar unavailable"_qs));
    // The items of the hundred pages already read are thrown away: a load that does not finish
    // shows an error and no partial list.
    EXPECT_EQ(agenda.controller().items().rowCount(), 0);
}

TEST_F(AgendaTest, ATickDuringAHeldLoadSendsNothing)
{
    agendaPages(Json::array(), std::nullopt);
    openAgenda();
    FakeReply held = jsonReply(R"({"items": []})");
    // The reply stays open until releaseAll(), which keeps the controller loading while the next
    // tick arrives.
    held.holdUntilReleased = true;
    server_->route("GET", kCalendar, held);
    time_.advance(PersonalAgendaController::kRefresh);
    // The first calendar request came from opening the agenda, so the second one proves that the
    // held load has started.
    ASSERT_TRUE(processUntil([&] { return requestsTo(kCalendar, "GET").size() == 2; }));
    time_.advance(PersonalAgendaController::kRefresh);
    // The condition never holds, so this just runs the event loop for 50 ms, giving a wrongly sent
    // request time to show up. The result is ignored on purpose.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(requestsTo(kCalendar, "GET").size(), 2u);
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return !agenda_->controller().loading(); }));
    // The skipped tick must not stop the timer: once the held load is over, the next tick sends a
    // third request.
    time_.advance(PersonalAgendaController::kRefresh);
    ASSERT_TRUE(processUntil([&] { return requestsTo(kCalendar, "GET").size() == 3; }));
}

} // namespace
} // namespace rarade
