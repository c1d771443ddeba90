// The required-actions board's count refresh over 5,000 open actions in 50 pages of 100 from the
// fake office server on loopback, beside the same 50 reads through the client alone. Five rounds of
// each; the medians are printed with their ratio. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
// Run by hand: required_actions_benchmark.

// The headers below hold records by value.
#include <nlohmann/json.hpp>

#include "app/case_page/required_actions_board.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"
#include "bench/benchmark_office.h"
#include "tests/support/json_reply.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rarade {
namespace {

constexpr int kActions = 5000;
constexpr int kPageSize = 100;
// kActions must be a multiple of kPageSize: the division drops a remainder, and the actions in it
// would never be served.
constexpr int kPages = kActions / kPageSize;
constexpr int kRounds = 5;
// actionPage() picks from these with i % 4, so the list's length and that divisor must change
// together. Each kind gets 1,250 of the 5,000 actions.
constexpr const char *kinds[] = { "appeal", "urgent", "task", "cassation" };

// Pages count from 1: page 3 holds actions 200 to 299. has_more is true for pages 1 to 49 and
// false for page 50, which tells a reader that follows it where to stop.
QByteArray actionPage(int page)
{
    Json items = Json::array();
    for (int i = (page - 1) * kPageSize; i < page * kPageSize; ++i) {
        items.push_back(Json { { "id", "action-" + std::to_string(i) }, { "kind", kinds[i % 4] },
            { "status", "open" }, { "case_status", "open" }, { "case_id", "case-" + std::to_string(i % 700) },
            { "case_number", "2026/" + std::to_string(i % 700) }, { "title", "تقديم مذكرة الاستئناف" },
            { "due_date", "2026-03-10" }, { "days_remaining", i % 30 }, { "assignee_id", nullptr } });
    }
    return json::compact(Json { { "items", items }, { "has_more", page < kPages } });
}

struct Office : bench::BenchmarkOffice {
    Office()
        : BenchmarkOffice(Json::array({ "cases.read" }), [](test::FakeOfficeServer &server) {
            // All fifty bodies are made before the first request, so both measurements get ready
            // bytes and neither pays for building JSON on the server's side.
            std::vector<QByteArray> pages;
            for (int page = 1; page <= kPages; ++page) {
                pages.push_back(actionPage(page));
            }
            server.route("GET", "/api/v1/case-deadlines", [pages](const test::FakeRequest &request) {
                const int page = QUrlQuery(QString::fromLatin1(request.query))
                                     .queryItemValue(QStringLiteral("page"))
                                     .toInt();
                // A missing or unreadable page number becomes 0 and is clamped to page 1; a number
                // past the end gets page 50. The index therefore stays within the vector.
                return test::jsonReply(pages[size_t(std::clamp(page, 1, kPages) - 1)]);
            });
        })
    {
    }
};

// Asks for one page at a time, the next only after the last has answered. api and done are plain
// pointers used across the suspensions, so both must outlive the task; measure() sees to that by
// waiting for done before its round ends.
Task<> readAlone(ApiClient *api, bool *done)
{
    for (int page = 1; page <= kPages; ++page) {
        ApiClient::GetOptions options;
        options.query = url::QueryItems { { QStringLiteral("active"), QStringLiteral("true") },
            { QStringLiteral("assignment_view"), QStringLiteral("true") },
            { QStringLiteral("page"), QString::number(page) },
            { QStringLiteral("page_size"), QString::number(kPageSize) } };
        // The records are taken out of the answer and dropped, so the lone reads include that step
        // and not just the transfer.
        const Json answer = co_await api->get(QStringLiteral("/case-deadlines"), std::move(options));
        (void)api::records(answer);
    }
    *done = true;
}

using bench::median;

int measure()
{
    Office office;
    std::vector<double> counts, reads;
    for (int round = 0; round < kRounds; ++round) {
        // A new board each round starts without counts, which is what makes has_value() below a
        // sign that this round's refresh has finished.
        RequiredActionsBoardController board(office.context(), {});
        // The server's count also holds the lone reads of earlier rounds, so only the difference
        // belongs to this refresh.
        const int before = office.server.requestCount("/api/v1/case-deadlines");
        QElapsedTimer timer;
        timer.start();
        board.refreshCounts();
        bench::processUntil([&] { return board.counts().has_value(); });
        counts.push_back(double(timer.nsecsElapsed()) / 1e6);
        // A refresh that read too few or too many pages, or counted wrongly, would give a time not
        // comparable with the fifty reads, so the run stops with an error and prints no median.
        if (office.server.requestCount("/api/v1/case-deadlines") - before != kPages
            || board.counts()->at(QStringLiteral("zeziv")) != 350) {
            std::fprintf(stderr, "the count read %d pages, zeziv %d\n",
                office.server.requestCount("/api/v1/case-deadlines") - before,
                board.counts()->at(QStringLiteral("zeziv")));
            return 1;
        }

        bool done = false;
        // Starts the same timer afresh, so the check above and the board's refresh are not in the
        // second figure.
        timer.start();
        launch(&board, readAlone(&office.context().api(), &done), [](const ApiFailure &) {});
        bench::processUntil([&] { return done; });
        reads.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // The ratio shows what the board adds to its reads: 60 ms against 50 ms would print 1.20.
    const double board = median(counts), alone = median(reads);
    std::printf(
        "required-actions count refresh, %d actions in %d pages: median %.1f ms; the same reads alone "
        "%.1f ms (ratio %.2f, %d rounds)\n",
        kActions, kPages, board, alone, board / alone, kRounds);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [] { return rarade::measure(); });
}
