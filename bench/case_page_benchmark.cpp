// A case of 20 documents, 200 hearings and 200 tasks from the fake office server on loopback. Each
// of 11 rounds opens a fresh case page, lets the case and three of its reads answer, holds the
// documents, then measures from releasing them to the page painted; then one tick of the documents
// refresh that finds the first page unchanged, from the tick to its answer compared. Medians are
// printed. Then the same for a first documents page of 2,000 documents (a server that ignores the
// page size, or a list read far down): its painted page, and the refresh tick that finds it
// unchanged. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
// Run by hand: case_page_benchmark.
#include "app/case_page/case_page.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"
#include "bench/benchmark_office.h"
#include "tests/support/json_reply.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QUrlQuery>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace rarade {
namespace {

// Odd, so that the median is a round that was really measured: the sixth of the 11 sorted times.
constexpr int kRounds = 11;

// Ids count from 1 (d1, d2 and so on). fill runs after the id is set and may replace it, as
// documentsPage does.
Json records(const char *prefix, int n, const std::function<void(Json &, int)> &fill)
{
    Json items = Json::array();
    for (int i = 1; i <= n; ++i) {
        Json record { { "id", std::string(prefix) + std::to_string(i) } };
        fill(record, i);
        items.push_back(std::move(record));
    }
    return items;
}

Json bigCase()
{
    Json record { { "id", "c1" }, { "number", "2026/118" }, { "status", "open" },
        { "client", { { "name", "شركة المثال التجارية" }, { "phone", "+96890000000" } } },
        { "court", "المحكمة الابتدائية" }, { "case_stage", "first_instance" } };
    record["sessions"] = records("s", 200, [](Json &r, int i) {
        // The remainders keep the month within 1 to 9 and the day within 10 to 19, so the text
        // needs no padding: hearing 200 falls on 2026-03-10.
        r["scheduled_at"]
            = "2026-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) + "T06:00:00Z";
        r["status"] = i % 4 == 0 ? "held" : "scheduled";
        r["decision"] = i % 3 == 0 ? "تأجيل للاطلاع" : "";
    });
    record["sessions_total"] = 200;
    record["tasks"] = records("t", 200, [](Json &r, int i) {
        r["title"] = "مهمة رقم " + std::to_string(i);
        r["due_at"] = "2026-02-01T19:59:59Z";
        r["status"] = i % 2 == 0 ? "pending" : "completed";
    });
    record["tasks_total"] = 200;
    return record;
}

// Set by measure() and read by the documents route on each request, so one office can serve all
// three runs without new routes.
std::atomic<int> documentCount { 20 };
// The server answers the page asked for, 20 documents, rather than all of them at once.
std::atomic<bool> pagedDocuments { false };

// first is the number of the first document on the page: with first 21, the items are d21 to d40
// and their names and types follow the same numbers.
Json documentsPage(int count, int first = 1)
{
    Json items = records("d", count, [first](Json &r, int i) {
        r["id"] = "d" + std::to_string(first + i - 1);
        i += first - 1;
        r["name"] = "مستند " + std::to_string(i) + (i % 2 ? ".pdf" : ".docx");
        r["media_type"] = i % 2 ? "application/pdf"
                                : "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
        r["version"] = 1;
        r["document_type"] = "مذكرة";
    });
    // When paged, the total is that of the whole list, which tells the client that more can be
    // read; otherwise it is the size of this one answer.
    return Json { { "items", items }, { "total", pagedDocuments ? documentCount.load() : count } };
}

// Notes a paint of any widget inside the page's body.
class BodyPaints : public QObject {
public:
    explicit BodyPaints(const CasePage &page)
        : page_(page)
    {
    }
    // Stays true once set; measure() clears it before each further page that it reads.
    bool painted = false;

protected:
    // Installed on the application, so it sees the events of every widget. Paints before the case
    // has loaded do not count, since the body then cannot show the case yet. It returns false to
    // let every event through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted && page_.controller().caseRecord()) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && page_.body() && (widget == page_.body() || page_.body()->isAncestorOf(widget))) {
                painted = true;
            }
        }
        return false;
    }

private:
    // The page must outlive this watch. In measure() the watch is declared after the page and is
    // therefore destroyed first.
    const CasePage &page_;
};

// True while a page opens, so that its documents answer waits for releaseAll; false for the reads
// after that.
std::atomic<bool> holdDocuments { true };

// The routes go through the base constructor because they must be in place before the owner signs
// in there.
struct Office : bench::BenchmarkOffice {
    Office()
        : BenchmarkOffice(Json::array({ "cases.read", "documents.read", "documents.write", "tasks.write" }),
            [](test::FakeOfficeServer &server) {
                server.route("GET", "/api/v1/cases/c1", test::jsonReply(bigCase()));
                server.route("GET", "/api/v1/documents", [](const test::FakeRequest &request) {
                    const int page = QUrlQuery(QString::fromLatin1(request.query))
                                         .queryItemValue(QStringLiteral("page"))
                                         .toInt();
                    // A request without a page number reads as 0 and is raised to 1. Page 3 starts
                    // at document 41, and the last page of 2,000, page 100, at 1981.
                    const int first = (std::max(page, 1) - 1) * 20 + 1;
                    test::FakeReply reply = test::jsonReply(pagedDocuments
                            ? documentsPage(std::min(20, documentCount.load() - first + 1), first)
                            : documentsPage(documentCount.load()));
                    reply.holdUntilReleased = holdDocuments.load();
                    return reply;
                });
                server.route("GET", "/api/v1/cases/c1/activity",
                    test::jsonReply(Json { { "appearances", Json::array() } }));
                server.route(
                    "GET", "/api/v1/cases/c1/links", test::jsonReply(Json { { "items", Json::array() } }));
                server.route("GET", "/api/v1/cases/c1/docket-aliases",
                    test::jsonReply(Json { { "items", Json::array() } }));
            })
    {
    }
};

using bench::median;

// One entry per round, in milliseconds. painted and built start from the same moment, so painted
// includes built; rebuiltTicks counts rounds.
struct Figures {
    std::vector<double> painted;
    std::vector<double> ticks;
    std::vector<double> built;
    int rebuiltTicks = 0;
};

// Runs the rounds on one office, with a new page in each. The globals are set first because the
// page's requests are answered from them.
Figures measure(Office &office, int documents, int rounds, bool paged = false)
{
    documentCount = documents;
    pagedDocuments = paged;
    Figures figures;
    for (int round = 0; round < rounds; ++round) {
        holdDocuments = true;
        // The server's counts go on growing over the rounds, so each round waits for them to pass
        // the values read before its page opens.
        const int before = office.server.requestCount("/api/v1/documents");
        const int asked = office.server.requestCount("/api/v1/cases/c1/docket-aliases");
        CasePageOptions options;
        options.controller.applicationActive = [] { return true; };
        options.controller.topmost = [] { return true; };
        auto page = std::make_unique<CasePage>(office.context(), QStringLiteral("c1"), std::move(options));
        page->resize(1280, 900);
        page->show();
        bench::processUntil([&] {
            return office.server.requestCount("/api/v1/documents") > before
                && office.server.requestCount("/api/v1/cases/c1/docket-aliases") > asked;
        });
        // The page must still be loading here. If not, the documents were answered early and the
        // timer would miss the work it is meant to measure.
        if (!page->controller().loading()) {
            std::fprintf(stderr, "the documents were not held\n");
            std::exit(1);
        }
        // Installed after the wait, so paints of the page while it was loading are not taken for
        // the finished one.
        BodyPaints paints(*page);
        qApp->installEventFilter(&paints);
        // Cleared before the release, so that the further pages and the refresh tick below are
        // answered at once.
        holdDocuments = false;
        QElapsedTimer timer;
        timer.start();
        office.server.releaseAll();
        bench::processUntil([&] { return !page->controller().loading(); });
        figures.built.push_back(double(timer.nsecsElapsed()) / 1e6);
        bench::processUntil([&] { return paints.painted; });
        // Paged: "Show more" until all are held; the figures are then the last page's.
        while (paged && qint64(page->controller().documentsModel().rowCount()) < documents) {
            // With 1,980 of 2,000 held, this read is the last. The timer restarts for each page,
            // so after the loop it measures the last one alone, and the built figure of the first
            // page is replaced to match.
            const bool last = page->controller().documentsModel().rowCount() + 20 >= documents;
            paints.painted = false;
            timer.restart();
            page->run(page->controller().moreDocuments());
            bench::processUntil([&] { return !page->controller().loadingMore(); });
            if (last) {
                figures.built.back() = double(timer.nsecsElapsed()) / 1e6;
            }
            bench::processUntil([&] { return paints.painted; });
        }
        figures.painted.push_back(double(timer.nsecsElapsed()) / 1e6);
        qApp->removeEventFilter(&paints);

        const int rebuilds = page->rebuilds();
        timer.restart();
        // Moves the manual clock to the next refresh without waiting. The refresh must have begun
        // when advance returns: processUntil tests its condition before the first pass, and would
        // otherwise end at once with a time near zero.
        office.time.advance(CasePageController::refreshInterval);
        bench::processUntil([&] { return !page->controller().refreshingDocuments(); });
        figures.ticks.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Adds 0 or 1, however many times the page was rebuilt during the tick.
        figures.rebuiltTicks += page->rebuilds() != rebuilds;
    }
    return figures;
}

// Like most() and median(), needs at least one time.
double least(const std::vector<double> &times)
{
    return *std::min_element(times.begin(), times.end());
}

double most(const std::vector<double> &times)
{
    return *std::max_element(times.begin(), times.end());
}

// Only the run of 20 documents fails on a rebuild during an unchanged refresh; the two long runs
// print how many ticks rebuilt the page.
int run()
{
    Office office;
    const Figures small = measure(office, 20, kRounds);
    if (small.rebuiltTicks != 0) {
        std::fprintf(stderr, "an unchanged refresh rebuilt the page\n");
        return 1;
    }
    std::printf(
        "case page, 20 documents, 200 hearings, 200 tasks: median %.1f ms from the last answer to the "
        "painted page (min %.1f, max %.1f); median %.1f ms for an unchanged refresh tick (min %.1f, "
        "max %.1f); %d rounds; of the first figure, %.1f ms to the page built\n",
        median(small.painted), least(small.painted), most(small.painted), median(small.ticks),
        least(small.ticks), most(small.ticks), kRounds, median(small.built));
    // Shows the first figures before the longer runs, even when the output goes to a pipe.
    std::fflush(stdout);
    constexpr int longRounds = 5;
    const Figures many = measure(office, 2000, longRounds);
    std::printf("case page, 2,000 documents on the first page: median %.1f ms from the last answer to the "
                "painted page (min %.1f, max %.1f); median %.1f ms for an unchanged refresh tick (min %.1f, "
                "max %.1f), %d of %d ticks rebuilt the page\n",
        median(many.painted), least(many.painted), most(many.painted), median(many.ticks), least(many.ticks),
        most(many.ticks), many.rebuiltTicks, longRounds);
    std::fflush(stdout);
    // Each round reads 99 further pages after the first, hence few rounds. The 3 is also written
    // in the text printed below, so both must change together.
    const Figures paged = measure(office, 2000, 3, true);
    std::printf("case page, 2,000 documents read 20 at a time: median %.1f ms from the last page's answer to "
                "the painted page (min %.1f, max %.1f), %.1f ms of it to the page built; median %.1f ms for "
                "an unchanged refresh tick, %d of 3 ticks rebuilt the page\n",
        median(paged.painted), least(paged.painted), most(paged.painted), median(paged.built),
        median(paged.ticks), paged.rebuiltTicks);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [] { return rarade::run(); });
}
