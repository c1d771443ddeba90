// A manager's employee affairs hub over the fake office server on loopback: 20 employees, 1,000
// credentials and 1,000 holidays. Each of 11 rounds opens a fresh hub, lets its first five reads
// answer, holds the holidays, then measures from releasing them to the hub painted (median, min,
// max). Runs offscreen unless QT_QPA_PLATFORM says otherwise.
// Run by hand: administration_hub_benchmark.
#include <nlohmann/json.hpp>

#include "app/administration/administration_page.h"
#include "app/administration/administration_page_controller.h"
#include "app/ui/page/record_list_model.h"
#include "bench/benchmark_office.h"
#include "tests/support/json_reply.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace rarade {
namespace {

// An odd count, so the sorted times have one middle value, the sixth.
constexpr int kRounds = 11;

// Numbers the records from 1 to n: listOf(3, record) calls record with 1, 2 and 3. An n of 0 gives
// an empty array.
Json listOf(int n, const std::function<Json(int)> &record)
{
    Json items = Json::array();
    for (int i = 1; i <= n; ++i) {
        items.push_back(record(i));
    }
    return items;
}

// Links run() with the holidays route, which reads it anew for each request. Being atomic, it may
// be read on another thread than the one that sets it.
std::atomic<bool> holdHolidays { true };

// Sets up the routes with fixed answers, so each round loads the same data.
struct Office : bench::BenchmarkOffice {
    Office()
        : BenchmarkOffice(Json::array({ "administration.self" }), [](test::FakeOfficeServer &server) {
            server.route("GET", "/api/v1/administration/me",
                test::jsonReply(Json { { "balance",
                                           Json { { "entitlement", "30.000" }, { "taken", "4.500" },
                                               { "remaining", "25.500" } } },
                    { "leaves", Json::array() } }));
            server.route("GET", "/api/v1/administration/achievements", test::jsonReply(R"({"items": []})"));
            server.route("GET", "/api/v1/administration/attendance/timesheet",
                test::jsonReply(R"({"worked_seconds": 0, "worked_seconds_by_day": {}, "shifts": []})"));
            server.route("GET", "/api/v1/administration/attendance/salary",
                test::jsonReply(R"({"basic_salary": "650.500", "gross": "875.500", "total": "865.500"})"));
            server.route("GET", "/api/v1/administration/policy", test::jsonReply(R"({"version": 1})"));
            // The list is built once, when the route is registered. Odd numbers are licenses and
            // even ones lawyer cards, 500 of each; every third record, 333 in all, has an
            // attachment.
            server.route("GET", "/api/v1/administration/credentials",
                test::jsonReply(Json { { "items", listOf(1000, [](int i) {
                                            return Json { { "id", "cred-" + std::to_string(i) },
                                                { "kind", i % 2 ? "license" : "lawyer_card" },
                                                { "title", "ترخيص رقم " + std::to_string(i) },
                                                { "expires_on", "2027-01-31" },
                                                { "has_attachment", i % 3 == 0 } };
                                        }) } }));
            server.route("GET", "/api/v1/hr/employees",
                test::jsonReply(Json { { "items",
                                           listOf(20,
                                               [](int i) {
                                                   return Json { { "id", "e" + std::to_string(i) },
                                                       { "name", "موظف رقم " + std::to_string(i) },
                                                       { "job_title", "محامٍ" }, { "annual_leave_days", 30 } };
                                               }) },
                    { "total", 20 } }));
            // One leave per employee: "l7" belongs to "e7", so the ids here must match those of
            // the employees route. Odd ones are pending and even ones approved, ten of each.
            server.route("GET", "/api/v1/hr/leaves",
                test::jsonReply(Json { { "items",
                                           listOf(20,
                                               [](int i) {
                                                   return Json { { "id", "l" + std::to_string(i) },
                                                       { "employee_id", "e" + std::to_string(i) },
                                                       { "start_date", "2026-03-01" },
                                                       { "end_date", "2026-03-03" }, { "days", 3 },
                                                       { "status", i % 2 ? "pending" : "approved" } };
                                               }) },
                    { "total", 20 } }));
            // A handler and not a ready reply, because the hold flag must be read when the request
            // arrives. All 1,000 holidays share one date and differ only by name.
            server.route("GET", "/api/v1/hr/holidays", [](const test::FakeRequest &) {
                test::FakeReply reply
                    = test::jsonReply(Json { { "items", listOf(1000, [](int i) {
                                                  return Json { { "name", "عطلة " + std::to_string(i) },
                                                      { "holiday_date", "2026-11-18" } };
                                              }) } });
                reply.holdUntilReleased = holdHolidays.load();
                return reply;
            });
        })
    {
    }
};

// Notes a paint of the hub or anything inside it once its load is over.
class HubPaints : public QObject {
public:
    // Keeps a reference, so the page must outlive this object; in run() the page is declared first
    // and therefore destroyed last.
    explicit HubPaints(const AdministrationPage &page)
        : page_(page)
    {
    }
    // Goes from false to true once and is never reset; each round makes a new object.
    bool painted = false;

protected:
    // Installed on the application, it sees the events of other objects too, before they are
    // delivered. It returns false throughout, so watching holds no event back.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Paints during loading do not count: the hub may draw itself many times while the
        // holidays are still held.
        if (event->type() == QEvent::Paint && !painted && !page_.controller().loading()) {
            auto *widget = qobject_cast<QWidget *>(watched);
            // The watched object may be no widget, and the cast then gives null. isAncestorOf is
            // false for the page itself, hence the separate comparison.
            painted = widget && (widget == &page_ || page_.isAncestorOf(widget));
        }
        return false;
    }

private:
    const AdministrationPage &page_;
};

// Returns 0 after printing the times, or 1 at the first round whose lists are incomplete, without
// printing any time.
int run()
{
    Office office;
    std::vector<double> painted;
    for (int round = 0; round < kRounds; ++round) {
        // Set back before the page is made, since the round before cleared it; otherwise this
        // round's holidays would be answered at once, before the timer starts.
        holdHolidays = true;
        // The count runs on over all rounds, so the wait below is for an increase and not for a
        // fixed number.
        const int before = office.server.requestCount("/api/v1/hr/holidays");
        auto page = std::make_unique<AdministrationPage>(office.context());
        page->resize(1280, 1000);
        page->show();
        bench::processUntil([&] { return office.server.requestCount("/api/v1/hr/holidays") > before; });
        // Installed after the holidays were requested, yet before they are released, so the paint
        // that ends the measurement cannot be missed.
        HubPaints paints(*page);
        qApp->installEventFilter(&paints);
        // Cleared before the release, so a further holidays request in this round would be
        // answered without a hold.
        holdHolidays = false;
        QElapsedTimer timer;
        // Building and first showing the page stay outside the measured time.
        timer.start();
        office.server.releaseAll();
        bench::processUntil([&] { return paints.painted; });
        // Nanoseconds to milliseconds: 12,500,000 becomes 12.5.
        painted.push_back(double(timer.nsecsElapsed()) / 1e6);
        qApp->removeEventFilter(&paints);
        // A time counts only if the hub really holds both full lists; a quick paint of a partly
        // filled hub would otherwise pass as a good result.
        if (page->controller().holidays().rowCount() != 1000
            || page->controller().credentials().rowCount() != 1000) {
            std::fprintf(stderr, "the hub did not hold the lists\n");
            return 1;
        }
    }
    // Needed for the output below, where front() is taken as the minimum and back() as the
    // maximum.
    std::sort(painted.begin(), painted.end());
    std::printf(
        "employee affairs hub, 20 employees, 1,000 credentials, 1,000 holidays: median %.1f ms from the "
        "last answer to the painted hub (min %.1f, max %.1f; %d rounds)\n",
        bench::median(painted), painted.front(), painted.back(), kRounds);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    // run() is passed as a callback because it needs qApp and creates widgets, so the application
    // object must exist before it is called.
    return rarade::bench::runOfficeBenchmark(argc, argv, [] { return rarade::run(); });
}
