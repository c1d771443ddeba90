// The task distribution over an office of 5,000 tasks read whole in 50 pages of 100 from the fake
// office server on loopback, one in twenty due this week: from opening the dialog to its painted
// list, five rounds, the median printed with the peak memory growth. Runs offscreen unless
// QT_QPA_PLATFORM says otherwise. Run by hand: task_distribution_benchmark.

// The headers below hold records by value.
#include <nlohmann/json.hpp>

#include "app/cases/task_distribution.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "bench/benchmark_office.h"
#include "tests/support/json_reply.h"

#include <QElapsedTimer>
#include <QUrlQuery>

#include <cstdio>
#include <vector>

namespace rarade {
namespace {

// The other counts follow from this one and the page size: 5000 / 100 gives 50 pages, and 5000 /
// 20 gives the 250 tasks the dialog has to list.
constexpr int kTasks = 5000;
constexpr int kPageSize = 100;
constexpr int kPages = kTasks / kPageSize;
constexpr int kRounds = 5;
constexpr int kDueThisWeek = kTasks / 20;

// Pages count from 1, so page 2 holds tasks 100 to 199. With every twentieth task due early, each
// page carries five of them, and 50 pages make up kDueThisWeek. The total is that of the whole
// list, not of the page.
QByteArray taskPage(int page)
{
    Json items = Json::array();
    for (int i = (page - 1) * kPageSize; i < page * kPageSize; ++i) {
        // The manual clock starts on Thursday 1 January 2026; its week runs from Sunday 28 December.
        const char *due = i % 20 == 0 ? "2026-01-01T06:00:00Z" : "2026-02-10T06:00:00Z";
        items.push_back(Json { { "id", "task-" + std::to_string(i) }, { "title", "مراجعة ملف القضية" },
            { "status", i % 2 ? "pending" : "in_progress" }, { "due_at", due },
            { "case_id", "case-" + std::to_string(i % 700) }, { "assignee_id", i % 7 },
            { "assignee_name", nullptr } });
    }
    return json::compact(Json { { "items", items }, { "total", kTasks } });
}

struct Office : bench::BenchmarkOffice {
    Office()
        : BenchmarkOffice(Json::array({ "tasks.read", "tasks.write" }), [](test::FakeOfficeServer &server) {
            // The pages are serialised once, before any timing, so a request costs the server a
            // lookup and not the building of 100 records. The handler keeps its own copy because
            // it outlives this function.
            std::vector<QByteArray> pages;
            for (int page = 1; page <= kPages; ++page) {
                pages.push_back(taskPage(page));
            }
            server.route("GET", "/api/v1/tasks", [pages](const test::FakeRequest &request) {
                // A missing or unreadable number becomes 0, and the clamp keeps the index inside
                // the vector: 0 is answered with page 1, and 51 with page 50.
                const int page = QUrlQuery(QString::fromLatin1(request.query))
                                     .queryItemValue(QStringLiteral("page"))
                                     .toInt();
                return test::jsonReply(pages[size_t(std::clamp(page, 1, kPages) - 1)]);
            });
            // The ids 0 to 6 match the assignee_id of the tasks, which is i % 7.
            Json lawyers = Json::array();
            for (int i = 0; i < 7; ++i) {
                lawyers.push_back(Json { { "id", i }, { "name", "محامي " + std::to_string(i) },
                    { "role", "LAWYER" }, { "is_active", true } });
            }
            server.route(
                "GET", "/api/v1/users", test::jsonReply(Json { { "items", lawyers }, { "total", 7 } }));
        })
    {
    }
};

// The same 50 pages without the dialog, each asked for after the one before has been answered, as
// a yardstick for the dialog's time.
Task<> readAlone(ApiClient *api, bool *done)
{
    for (int page = 1; page <= kPages; ++page) {
        ApiClient::GetOptions options;
        options.query = url::QueryItems { { QStringLiteral("page"), QString::number(page) },
            { QStringLiteral("page_size"), QString::number(kPageSize) } };
        const Json answer = co_await api->get(QStringLiteral("/tasks"), std::move(options));
        (void)api::records(answer);
    }
    *done = true;
}

int measure()
{
    Office office;
    std::vector<double> times, alone;
    long before = 0, peak = 0;
    for (int round = 0; round < kRounds; ++round) {
        if (round == 1) {
            // The first round warms the connections and the fonts.
            bench::resetPeakToResident();
            before = bench::residentKiB();
        }
        // The server's count runs on over the rounds and includes the reads of readAlone, so each
        // round counts from where it starts.
        const int reads = office.server.requestCount("/api/v1/tasks");
        QElapsedTimer timer;
        timer.start();
        auto *dialog = new TaskDistribution(office.context(), true);
        dialog->show();
        // A request is counted on the server before its answer has been handled here, so the wait
        // also needs the dialog to be idle.
        bench::processUntil([&] {
            return office.server.requestCount("/api/v1/tasks") - reads >= kPages && !dialog->state().busy();
        });
        // grab() draws the dialog before it returns, which puts the painting inside the measured
        // time.
        dialog->grab();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        const size_t listed = size_t(static_cast<TaskDistribution *>(dialog)->tasks().tasks().rowCount());
        // A list of the wrong length or an error ends the run before any median is printed.
        if (listed != size_t(kDueThisWeek) || dialog->state().error()) {
            std::fprintf(stderr, "listed %zu tasks, error %s\n", listed,
                dialog->state().error().value_or(QString()).toUtf8().constData());
            return 1;
        }
        peak = std::max(peak, bench::peakKiB());
        bool done = false;
        timer.start();
        launch(dialog, readAlone(&office.context().api(), &done), [](const ApiFailure &) {});
        // The coroutine writes to this round's local done, so the round must not end before it is
        // set.
        bench::processUntil([&] { return done; });
        alone.push_back(double(timer.nsecsElapsed()) / 1e6);
        delete dialog;
        bench::processUntil([] { return true; });
    }
    std::printf("task distribution over %d tasks in %d pages, %d listed: median %.1f ms from opening to the "
                "painted list, the same reads alone %.1f ms (%d rounds); peak memory growth %ld KiB\n",
        kTasks, kPages, kDueThisWeek, bench::median(times), bench::median(alone), kRounds, peak - before);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [] { return rarade::measure(); });
}
