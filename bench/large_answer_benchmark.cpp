// Module pages given answers far larger than a page, from the fake office server on loopback: an
// answer of 100,000 records (a server that ignores the page size) and one record whose name and
// texts are 1 MB each. Each of three rounds opens a fresh page, holds its answers, then measures from
// releasing them to the page painted after the load (read, parse, rows built, first paint); the
// median is printed per page and answer. Finance reads its claims, three ledgers and court fees at
// once, each of that size; the dashboard its lists of today and its recent tasks. Runs offscreen
// unless QT_QPA_PLATFORM says otherwise.
// The client profile ("clientProfile") reads its overview and its two documents sections of that size.
// Run by hand: large_answer_benchmark [module key or clientProfile ...].
#include "app/clients/pages/client_documents_section.h"
#include "app/clients/pages/client_profile_page.h"
#include "app/modules/module_page.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"
#include "bench/benchmark_office.h"
#include "bench/widget_benchmark.h"
#include "tests/support/json_reply.h"
#include "tests/support/recording_navigator.h"
#include "tests/support/signed_in_session.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace rarade {
namespace {

constexpr int kRecords = 100000;
constexpr int kRounds = 3;

using Record = std::function<Json(int i, const std::string &text)>;

// One read of a page whose answer is far larger than a page: its path and its records; `wrap` makes
// the answer of the list when that is no bare list answer.
struct Read {
    const char *path;
    Record record;
    std::function<Json(Json list)> wrap = {};
};

struct Module {
    const char *key;
    std::vector<Read> reads;
    // Small answers the page also reads.
    std::vector<std::pair<const char *, const char *>> small = {};
};

std::string id(int i)
{
    return "r" + std::to_string(i);
}

Json taskRecord(int i, const std::string &text)
{
    return Json { { "id", id(i) }, { "title", text }, { "due_at", "2030-01-08T06:00:00Z" },
        { "status", "open" } };
}

const Module modules[] = {
    { "sessions",
        { { "/api/v1/sessions",
            [](int i, const std::string &text) {
                return Json { { "id", id(i) }, { "case_number", text }, { "client_name", text },
                    { "court", text }, { "scheduled_at", "2030-01-08T06:00:00Z" },
                    { "status", "scheduled" } };
            } } } },
    { "tasks", { { "/api/v1/tasks", taskRecord } } },
    { "cases",
        { { "/api/v1/cases",
            [](int i, const std::string &text) {
                return Json { { "id", id(i) }, { "title", text }, { "number", id(i) }, { "client", text },
                    { "court", text }, { "status", "open" } };
            } } } },
    { "clients",
        { { "/api/v1/clients",
            [](int i, const std::string &text) {
                return Json { { "id", id(i) }, { "name", text }, { "phone", text }, { "email", text } };
            } } } },
    { "notifications",
        { { "/api/v1/notifications",
            [](int i, const std::string &text) {
                return Json { { "id", id(i) }, { "title", text }, { "body", text },
                    { "created_at", "2026-12-28T06:00:00Z" } };
            } } } },
    // The claims, each of the three ledgers and the court fees of that size, read at once.
    { "finance",
        { { "/api/v1/finance/claims",
              [](int i, const std::string &text) {
                  return Json { { "id", id(i) }, { "title", text }, { "total_amount", "120.500" },
                      { "received", "20.000" }, { "outstanding", "100.500" }, { "status", "open" } };
              } },
            { "/api/v1/finance/ledger",
                [](int i, const std::string &text) {
                    return Json { { "id", id(i) }, { "title", text }, { "amount", "5.250" },
                        { "entry_date", "2026-12-01" }, { "state", "pending" }, { "author_id", 9 } };
                } },
            { "/api/v1/finance/court-fees",
                [](int i, const std::string &text) {
                    return Json { { "session_id", id(i) }, { "case_number", text }, { "client_name", text },
                        { "amount", "3.000" }, { "due_date", "2027-01-01" }, { "status", "outstanding" } };
                } } },
        { { "/api/v1/finance/summary", R"({"total_amount": "1.000"})" },
            { "/api/v1/reports/finance", R"({"received": "1.000"})" } } },
    // Today's tasks and the upcoming hearings of the dashboard, and its recent tasks.
    { "dashboard",
        { { "/api/v1/dashboard", taskRecord,
              [](Json list) {
                  return Json { { "today_tasks", list }, { "upcoming", list }, { "cases_total", 1 } };
              } },
            { "/api/v1/tasks", taskRecord } } },
};

// Notes a paint of any widget of the page once armed.
class PagePaints : public QObject {
public:
    explicit PagePaints(const QWidget *page)
        : page_(page)
    {
    }
    bool armed = false;
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (armed && !painted && event->type() == QEvent::Paint) {
            for (auto *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget()) {
                if (w == page_) {
                    painted = true;
                    break;
                }
            }
        }
        return false;
    }

private:
    const QWidget *page_;
};

struct Office : bench::BenchmarkOffice {
    Office()
        : BenchmarkOffice(Json::array({ "finance.read", "finance.write", "tasks.read", "sessions.read" }))
    {
    }
};

using bench::processUntil;

struct Timing {
    double total = 0;
    double longestTurn = 0;
};

// The answers of a page's reads, in the order of its reads.
using Answers = std::vector<QByteArray>;

Timing measure(Office &office, const Module &module, const Answers &answers)
{
    for (std::size_t r = 0; r < module.reads.size(); ++r) {
        test::FakeReply reply = test::jsonReply(answers[r]);
        reply.holdUntilReleased = true;
        office.server.route("GET", module.reads[r].path, std::move(reply));
    }
    for (const auto &[path, answer] : module.small) {
        office.server.route("GET", path, test::jsonReply(QByteArray(answer)));
    }
    std::vector<int> before;
    for (const Read &read : module.reads) {
        before.push_back(office.server.requestCount(read.path));
    }
    const auto allAsked = [&] {
        for (std::size_t r = 0; r < module.reads.size(); ++r) {
            if (office.server.requestCount(module.reads[r].path) == before[r]) {
                return false;
            }
        }
        return true;
    };
    auto page = std::make_unique<ModulePage>(office.context(), QString::fromLatin1(module.key));
    page->setLayoutDirection(Qt::RightToLeft);
    page->resize(1200, 900);
    page->show();
    processUntil(allAsked);
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
    PagePaints paints(page.get());
    qApp->installEventFilter(&paints);
    QElapsedTimer timer;
    timer.start();
    office.server.releaseAll();
    const double longest = processUntil([&] {
        paints.armed = paints.armed || !page->state().loading();
        return paints.painted;
    });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    qApp->removeEventFilter(&paints);
    return { ms, longest };
}

// The client profile: its overview with a page of 100,000 cases (or one case and a client whose
// texts are 1 MB each), and the documents of its two sections of that size too; from releasing the
// held answers to the page painted once the profile and both sections have loaded.
Timing measureProfile(bench::BenchmarkOffice &office, const QByteArray &overview, const QByteArray &documents)
{
    const QByteArray overviewPath = "/api/v1/clients/k7/overview";
    const QByteArray documentsPath = "/api/v1/documents";
    test::FakeReply overviewReply = test::jsonReply(overview);
    overviewReply.holdUntilReleased = true;
    office.server.route("GET", overviewPath, std::move(overviewReply));
    test::FakeReply documentsReply = test::jsonReply(documents);
    documentsReply.holdUntilReleased = true;
    office.server.route("GET", documentsPath, std::move(documentsReply));
    const int overviewBefore = office.server.requestCount(overviewPath);
    auto page = std::make_unique<ClientProfilePage>(office.context(), QStringLiteral("k7"));
    page->setLayoutDirection(Qt::RightToLeft);
    page->resize(1200, 900);
    page->show();
    processUntil([&] { return office.server.requestCount(overviewPath) > overviewBefore; });
    PagePaints paints(page.get());
    qApp->installEventFilter(&paints);
    QElapsedTimer timer;
    timer.start();
    // The sections read their documents once the overview has drawn them: each read is let go as
    // it comes.
    const auto loaded = [&] {
        office.server.releaseAll();
        const auto sections = page->findChildren<detail::ClientDocumentsSection *>();
        if (page->controller().loading() || sections.size() != 2) {
            return false;
        }
        return std::none_of(sections.begin(), sections.end(),
            [](const detail::ClientDocumentsSection *section) { return section->controller().loading(); });
    };
    const double longest = processUntil([&] {
        if (!paints.armed && loaded()) {
            paints.armed = true;
            paints.painted = false;
        }
        return paints.painted;
    });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    qApp->removeEventFilter(&paints);
    return { ms, longest };
}

void runProfile(const std::string &megabyte)
{
    bench::BenchmarkOffice office(Json::array({ "documents.read", "clients.read", "clients.write" }));
    const auto answers = [](const std::string &text, int count) {
        Json cases = Json::array();
        Json documents = Json::array();
        for (int i = 0; i < count; ++i) {
            const std::string each = count == 1 ? text : "Name " + std::to_string(i);
            cases.push_back(Json { { "id", id(i) }, { "number", each }, { "court", each }, { "title", each },
                { "assigned_lawyer_name", each }, { "branch", each }, { "status", "open" } });
            documents.push_back(
                Json { { "id", id(i) }, { "name", each }, { "document_type", each }, { "version", 1 },
                    { "title", each }, { "notes", each }, { "media_type", "application/pdf" } });
        }
        const Json client { { "name", text }, { "phone", text }, { "branch", text }, { "email", text },
            { "nationality", text }, { "address", text }, { "notes", text }, { "preferred_language", "ar" } };
        const Json overview { { "client", client },
            { "case_counts", { { "total", count }, { "open", count }, { "closed", 0 } } },
            { "finance", { { "total_fees", text }, { "received", text }, { "outstanding", text } } },
            { "cases", { { "items", std::move(cases) }, { "total", count } } } };
        return std::pair { json::compact(overview),
            json::compact(Json { { "items", std::move(documents) }, { "total", count } }) };
    };
    const std::pair<QByteArray, QByteArray> shapes[] = { answers("Client", kRecords), answers(megabyte, 1) };
    const char *names[] = { "100,000 records", "1 MB fields" };
    for (int a = 0; a < 2; ++a) {
        std::vector<double> times;
        double longestTurn = 0;
        for (int round = 0; round < kRounds; ++round) {
            const Timing timing = measureProfile(office, shapes[a].first, shapes[a].second);
            times.push_back(timing.total);
            longestTurn = std::max(longestTurn, timing.longestTurn);
        }
        std::sort(times.begin(), times.end());
        const double size = double(shapes[a].first.size() + shapes[a].second.size()) / 1e6;
        std::printf("%-13s %-15s (%6.1f MB answers): median %7.1f ms from the answer to the painted page "
                    "(min %.1f, max %.1f, %d rounds), longest turn %.1f ms\n",
            "clientProfile", names[a], size, times[times.size() / 2], times.front(), times.back(), kRounds,
            longestTurn);
        std::fflush(stdout);
    }
}

int run()
{
    Office office;
    std::string megabyte;
    while (megabyte.size() < (1u << 20)) {
        megabyte += "موكل باسم طويل جدا ";
    }
    // Module keys on the command line measure those pages alone.
    const QStringList only = QCoreApplication::arguments().mid(1);
    for (const Module &module : modules) {
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(module.key))) {
            continue;
        }
        const auto answers = [&](const std::function<Json(const Read &)> &items) {
            Answers out;
            for (const Read &read : module.reads) {
                Json list = items(read);
                const int total = int(list.size());
                Json answer { { "items", std::move(list) }, { "total", total } };
                out.push_back(json::compact(read.wrap ? read.wrap(std::move(answer)) : answer));
            }
            return out;
        };
        const Answers shapes[] = {
            answers([](const Read &read) {
                Json many = Json::array();
                for (int i = 0; i < kRecords; ++i) {
                    many.push_back(read.record(i, "Name " + std::to_string(i)));
                }
                return many;
            }),
            answers([&](const Read &read) { return Json::array({ read.record(0, megabyte) }); }),
        };
        const char *names[] = { "100,000 records", "1 MB fields" };
        for (int a = 0; a < 2; ++a) {
            std::vector<double> times;
            double longestTurn = 0;
            for (int round = 0; round < kRounds; ++round) {
                const Timing timing = measure(office, module, shapes[a]);
                times.push_back(timing.total);
                longestTurn = std::max(longestTurn, timing.longestTurn);
            }
            std::sort(times.begin(), times.end());
            double size = 0;
            for (const QByteArray &answer : shapes[a]) {
                size += double(answer.size()) / 1e6;
            }
            std::printf("%-13s %-15s (%6.1f MB answers): median %7.1f ms from the answer to the painted page "
                        "(min %.1f, max %.1f, %d rounds), longest turn %.1f ms\n",
                module.key, names[a], size, times[times.size() / 2], times.front(), times.back(), kRounds,
                longestTurn);
            std::fflush(stdout);
        }
    }
    if (only.isEmpty() || only.contains(QStringLiteral("clientProfile"))) {
        runProfile(megabyte);
    }
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runWidgetBenchmark(argc, argv, [] {
        rarade::registerApplicationFonts();
        rarade::Theme::setApplication(
            rarade::withOfficeDepth(rarade::Theme::plain(rarade::DesktopPalette {})));
        return rarade::run();
    });
}
