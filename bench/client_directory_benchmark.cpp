// The client register of one page of 20 clients with 2,000 cases and 5,000 hearings, then ten times
// as many cases and hearings: the median time from new inputs handed to the register (as the module
// page's refresh hands them) to the register laid out and painted, over 11 runs, and the ratio of
// the two sizes, beside the same page without cases. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
// Run by hand: client_directory_benchmark.
#include "app/clients/directory/client_directory.h"
#include "app/core/clock.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"
#include "bench/widget_benchmark.h"

#include <nlohmann/json.hpp>

#include <QElapsedTimer>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rarade {
namespace {

constexpr int kRuns = 11;
constexpr int kClients = 20;

ClientDirectoryInputs inputs(int cases, int hearings, const Clock &clock)
{
    ClientDirectoryInputs out;
    for (int i = 0; i < kClients; ++i) {
        out.records.push_back(Json { { "id", "k" + std::to_string(i) },
            { "name", "Client " + std::to_string(i) }, { "phone", i % 3 ? "+968 9000 0000" : "" },
            { "email", "c@example.om" }, { "branch", "Muscat" } });
    }
    out.total = 57;
    std::vector<Json> caseList;
    caseList.reserve(size_t(cases));
    for (int i = 0; i < cases; ++i) {
        caseList.push_back(
            Json { { "id", "c" + std::to_string(i) }, { "client_id", "k" + std::to_string(i % kClients) },
                { "status", i % 2 ? "open" : "closed" }, { "number", std::to_string(i) + "/2026" },
                { "title", "Case " + std::to_string(i) }, { "court", "Primary Court" } });
    }
    std::vector<Json> hearingList;
    hearingList.reserve(size_t(hearings));
    for (int i = 0; i < hearings; ++i) {
        const int day = 1 + i % 28;
        hearingList.push_back(Json { { "case_id", "c" + std::to_string(i % cases) },
            { "scheduled_at",
                "2026-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T09:00:00+04:00" },
            { "status", i % 5 ? "scheduled" : "held" } });
    }
    out.cases = std::move(caseList);
    out.sessions = std::move(hearingList);
    out.summaries = Json::object();
    out.clock = &clock;
    return out;
}

double median(int cases, int hearings, ClientDirectory &directory, const Clock &clock)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        ClientDirectoryInputs next = inputs(cases, hearings, clock);
        QElapsedTimer timer;
        timer.start();
        directory.setInputs(std::move(next));
        directory.layout()->activate();
        const QPixmap painted = directory.grab();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (painted.isNull()) {
            std::printf("the register did not paint\n");
            return -1;
        }
    }
    std::sort(times.begin(), times.end());
    return times[kRuns / 2];
}

int run()
{
    registerApplicationFonts();
    Theme::setApplication(withOfficeDepth(Theme::plain(DesktopPalette {})));
    ManualTime clock(QDateTime(QDate(2026, 3, 5), QTime(6, 0), Qt::UTC));
    ClientDirectoryInputs first = inputs(10, 10, clock);
    first.search = new QLineEdit;
    ClientDirectory directory(std::move(first));
    directory.setLayoutDirection(Qt::RightToLeft);
    directory.resize(1280, 2400);
    directory.show();
    // The same page without cases or hearings: what the widgets alone take.
    const double none = median(0, 0, directory, clock);
    const double small = median(2000, 5000, directory, clock);
    const double large = median(20000, 50000, directory, clock);
    if (none < 0 || small < 0 || large < 0) {
        return 1;
    }
    std::printf(
        "client register of %d clients, new inputs to painted (median of %d): 2,000 cases and 5,000 "
        "hearings %.1f ms; 20,000 cases and 50,000 hearings %.1f ms; ratio %.1f; without cases %.1f ms\n",
        kClients, kRuns, small, large, large / small, none);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runWidgetBenchmark(argc, argv, [] { return rarade::run(); });
}
