// Module pages given answers far larger than a page, from the fake office server on loopback: an
// answer of 100,000 records (a server that ignores the page size) and one record whose name and
// texts are 1 MB each. Each of three rounds opens a fresh page, holds its answers, then measures from
// releasing them to the page painted after the load (read, parse, rows built, first paint); the
// median is printed per page and answer. Finance reads its claims, three ledgers and court fees at
// once, each of that size; the dashboard its lists of today and its recent tasks. Runs offscreen
// unless QT_QPA_PLATFORM says otherwise.
// The daily bag is measured the same way: its shared folders, bag activities, tasks and hearings
// each answered with 100,000 records of this week, then with one record whose texts are 1 MB each.
// The case page (its case and documents), and the urgent deadline panel reading every page, are
// measured the same way under the keys "case" and "deadlines"; the client profile ("clientProfile")
// reads its overview and its two documents sections of that size.
// Run by hand: large_answer_benchmark [module key, "dailyBag", "case", "deadlines" or "clientProfile"
// ...] ["fields"], "fields" measuring the answers of 1 MB fields alone.

// The headers below hold records by value.
#include <nlohmann/json.hpp>

#include "app/case_page/case_deadline_panel.h"
#include "app/case_page/case_page.h"
#include "app/cases/daily_bag_page.h"
#include "app/clients/pages/client_documents_section.h"
#include "app/clients/pages/client_profile_page.h"
#include "app/modules/module_page.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"
#include "bench/benchmark_office.h"
#include "bench/widget_benchmark.h"
#include "tests/support/json_reply.h"
#include "tests/support/large_answers.h"
#include "tests/support/recording_navigator.h"
#include "tests/support/signed_in_session.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace rarade {
namespace {

constexpr int kRecords = 100000;
constexpr int kRounds = 3;

// The first shape of answers to measure: "fields" on the command line measures only the answers of
// 1 MB fields.
int firstShape()
{
    return QCoreApplication::arguments().contains(QStringLiteral("fields")) ? 1 : 0;
}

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

// Shows the page as it is measured, until its held reads have gone out and it has settled around
// them.
void showHeld(QWidget &page, const std::function<bool()> &asked)
{
    page.setLayoutDirection(Qt::RightToLeft);
    page.resize(1200, 900);
    page.show();
    processUntil(asked);
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

// Once the page has asked: from releasing its held answers to its first paint after loading() ends,
// and the longest turn of the event loop meanwhile.
Timing timeToPaint(Office &office, const QWidget *page, const std::function<bool()> &loading)
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
    PagePaints paints(page);
    qApp->installEventFilter(&paints);
    QElapsedTimer timer;
    timer.start();
    office.server.releaseAll();
    const double longest = processUntil([&] {
        paints.armed = paints.armed || !loading();
        return paints.painted;
    });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    qApp->removeEventFilter(&paints);
    return { ms, longest };
}

// kRounds of one page given one shape of answers, printed as the median and spread.
void report(const char *key, const char *shape, const Answers &answers, const std::function<Timing()> &round)
{
    std::vector<double> times;
    double longestTurn = 0;
    for (int r = 0; r < kRounds; ++r) {
        const Timing timing = round();
        times.push_back(timing.total);
        longestTurn = std::max(longestTurn, timing.longestTurn);
    }
    std::sort(times.begin(), times.end());
    double size = 0;
    for (const QByteArray &answer : answers) {
        size += double(answer.size()) / 1e6;
    }
    std::printf("%-13s %-15s (%6.1f MB answers): median %7.1f ms from the answer to the painted page "
                "(min %.1f, max %.1f, %d rounds), longest turn %.1f ms\n",
        key, shape, size, times[times.size() / 2], times.front(), times.back(), kRounds, longestTurn);
    std::fflush(stdout);
}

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
    showHeld(*page, allAsked);
    return timeToPaint(office, page.get(), [&] { return page->state().loading(); });
}

// The daily bag's four reads, each with its records of this week (Sunday 2025-12-28 to Saturday
// 2026-01-03 on the office's manual clock).
const std::pair<const char *, Record> bagReads[] = {
    { "/api/v1/shared-case-folders/daily-bag",
        [](int i, const std::string &text) {
            return Json { { "entry_id", "e" + std::to_string(i) }, { "id", id(i) }, { "number", text },
                { "title", text }, { "court", text }, { "office", { { "name", text } } },
                { "status", "open" }, { "date", "2026-01-01T08:00:00Z" } };
        } },
    { "/api/v1/daily-bag/activities",
        [](int i, const std::string &text) {
            return Json { { "kind", "task" }, { "id", "a" + std::to_string(i) }, { "title", text },
                { "number", text }, { "due_at", "2026-01-01" }, { "court", text } };
        } },
    { "/api/v1/tasks",
        [](int i, const std::string &text) {
            return Json { { "id", "t" + std::to_string(i) }, { "title", text }, { "assignee_id", "7" },
                { "status", "open" }, { "due_at", "2026-01-02" } };
        } },
    { "/api/v1/sessions",
        [](int i, const std::string &text) {
            return Json { { "id", "h" + std::to_string(i) }, { "case_id", "c1" }, { "case_number", text },
                { "court", text }, { "lawyer_id", "7" }, { "status", "scheduled" },
                { "scheduled_at", "2026-01-03T05:00:00Z" } };
        } },
};

// From releasing the bag's held answers to the page painted after its load, as measure() does for
// a module page.
Timing measureBag(Office &office, const Answers &answers)
{
    for (std::size_t r = 0; r < std::size(bagReads); ++r) {
        test::FakeReply reply = test::jsonReply(answers[r]);
        reply.holdUntilReleased = true;
        office.server.route("GET", bagReads[r].first, std::move(reply));
    }
    std::vector<int> before;
    for (const auto &read : bagReads) {
        before.push_back(office.server.requestCount(read.first));
    }
    DailyBagPageOptions options;
    options.lifecycle = [](QObject *, std::function<void(Qt::ApplicationState)>) {};
    auto page = std::make_unique<DailyBagPage>(office.context(), std::move(options));
    page->setLayoutDirection(Qt::RightToLeft);
    page->resize(1280, 900);
    page->show();
    const auto asked
        = [&](std::size_t r) { return office.server.requestCount(bagReads[r].first) > before[r]; };
    // The shared folders are read first, then the three lists together: each is waited for, since
    // a list asked for after the release would be held until the client gives up on it (25 s), and
    // the round would time a failure.
    processUntil([&] { return asked(0); });
    office.server.release(bagReads[0].first);
    processUntil([&] { return asked(1) && asked(2) && asked(3); });
    return timeToPaint(office, page.get(), [&] { return page->controller().loading(); });
}

void runDailyBag(Office &office)
{
    const auto answers = [](const std::function<Json(const Record &)> &items) {
        Answers out;
        for (const auto &[path, record] : bagReads) {
            Json list = items(record);
            const int total = int(list.size());
            Json answer { { "items", std::move(list) }, { "total", total } };
            if (QByteArray(path).endsWith("/activities")) {
                answer["day"] = "2026-01-01";
            }
            out.push_back(json::compact(answer));
        }
        return out;
    };
    // The kinds, states and days that put a record in this week's bag stay as they are.
    const auto kept = [](const std::string &key) {
        return key == "kind" || key == "status" || key == "date" || key == "due_at" || key == "scheduled_at"
            || key == "id" || key == "entry_id" || key == "case_id" || key == "assignee_id"
            || key == "lawyer_id";
    };
    const Answers shapes[] = {
        answers([](const Record &record) {
            Json many = Json::array();
            for (int i = 0; i < kRecords; ++i) {
                many.push_back(record(i, "Name " + std::to_string(i)));
            }
            return many;
        }),
        answers(
            [&](const Record &record) { return Json::array({ test::inMegabytes(record(0, "x"), kept) }); }),
    };
    const char *names[] = { "100,000 records", "1 MB fields" };
    for (int a = firstShape(); a < 2; ++a) {
        report("dailyBag", names[a], shapes[a], [&] { return measureBag(office, shapes[a]); });
    }
}

// A page of the case work whose reads are all held: each path with its answer, the page made on
// the office, and the test that its load ended.
struct HeldPage {
    std::vector<std::pair<const char *, QByteArray>> reads;
    std::function<std::unique_ptr<QWidget>(bench::BenchmarkOffice &office)> make;
    std::function<bool(QWidget *page)> loaded;
};

Timing measureHeld(bench::BenchmarkOffice &office, const HeldPage &held)
{
    std::vector<int> before;
    for (const auto &[path, answer] : held.reads) {
        test::FakeReply reply = test::jsonReply(answer);
        reply.holdUntilReleased = true;
        office.server.route("GET", path, std::move(reply));
        before.push_back(office.server.requestCount(path));
    }
    std::unique_ptr<QWidget> page = held.make(office);
    // The case's own read comes first; the others follow once it has answered.
    const auto asked
        = [&](std::size_t r) { return office.server.requestCount(held.reads[r].first) > before[r]; };
    showHeld(*page, [&] { return asked(0); });
    PagePaints paints(page.get());
    qApp->installEventFilter(&paints);
    QElapsedTimer timer;
    timer.start();
    double longest = 0;
    for (std::size_t r = 0; r < held.reads.size(); ++r) {
        longest = std::max(longest, processUntil([&] { return asked(r); }));
        office.server.release(held.reads[r].first);
    }
    longest = std::max(longest, processUntil([&] {
        paints.armed = paints.armed || held.loaded(page.get());
        return paints.painted;
    }));
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    qApp->removeEventFilter(&paints);
    return { ms, longest };
}

// A record of the members `rest` gives, and each of `texts` set to text.
Json shaped(const std::string &text, std::initializer_list<const char *> texts, Json rest)
{
    for (const char *key : texts) {
        rest[key] = text;
    }
    return rest;
}

// A document or a deadline of the lists, its texts text.
Json listRecord(int i, const std::string &text)
{
    return shaped(text, { "name", "title", "case_number", "assignee_name", "document_type" },
        Json { { "id", id(i) }, { "status", "open" }, { "media_type", "application/pdf" }, { "version", 1 },
            { "case_id", "c1" }, { "case_status", "open" }, { "kind", "urgent" },
            { "due_date", "2030-01-08" }, { "days_remaining", 3 } });
}

// The case page's reads and the urgent deadline panel's, with `records` records of `text`; each
// answer within the 32 MiB the client reads of one.
std::vector<HeldPage> caseWorkPages(int records, const std::string &text)
{
    const auto list = [&](int n) {
        Json items = Json::array();
        for (int i = 0; i < n; ++i) {
            items.push_back(listRecord(i, text));
        }
        return items;
    };
    const auto answer = [](Json items) {
        const auto total = qint64(items.size());
        return json::compact(Json { { "items", std::move(items) }, { "total", total } });
    };
    // The case's own lists stay short: the documents are what a case holds by the thousand.
    Json theCase = shaped(text, { "number", "court", "branch", "file_number", "assigned_lawyer_name" },
        Json { { "id", "c1" }, { "status", "open" } });
    theCase["client"] = shaped(text, { "name", "phone" }, Json::object());
    theCase["sessions"] = Json::array({ shaped(text, { "decision" },
        Json { { "id", "s1" }, { "scheduled_at", "2030-01-08T06:00:00Z" }, { "status", "scheduled" } }) });
    theCase["tasks"] = Json::array({ shaped(text, { "title" },
        Json { { "id", "t1" }, { "due_at", "2030-01-08T06:00:00Z" }, { "status", "open" } }) });
    theCase["timeline"] = Json::array(
        { shaped(text, { "title" }, Json { { "id", "e1" }, { "created_at", "2026-12-28T06:00:00Z" } }) });
    const Json activity { { "appearances",
        Json::array({ shaped(text, { "lawyer_name", "note", "recorded_by_name" },
            Json { { "session_id", "s1" }, { "presence", "attended" } }) }) } };
    const Json links = Json::array({ shaped(text, { "description" },
        Json { { "other_case", shaped(text, { "number", "court" }, Json { { "id", "c2" } }) } }) });
    const Json aliases
        = Json::array({ shaped(text, { "docket_number", "office_name" }, Json { { "id", "a1" } }) });
    const Json deadlines { { "items", list(records) }, { "has_more", false } };
    return {
        { { { "/api/v1/cases/c1", json::compact(theCase) }, { "/api/v1/documents", answer(list(records)) },
              { "/api/v1/cases/c1/activity", json::compact(activity) },
              { "/api/v1/cases/c1/links", answer(links) },
              { "/api/v1/cases/c1/docket-aliases", answer(aliases) },
              { "/api/v1/case-deadlines", json::compact(Json { { "items", list(1) } }) } },
            [](bench::BenchmarkOffice &office) -> std::unique_ptr<QWidget> {
                CasePageOptions options;
                options.controller.applicationActive = [] { return true; };
                options.controller.topmost = [] { return true; };
                return std::make_unique<CasePage>(office.context(), QStringLiteral("c1"), std::move(options));
            },
            [](QWidget *page) { return !static_cast<CasePage *>(page)->controller().loading(); } },
        { { { "/api/v1/case-deadlines", json::compact(deadlines) } },
            [](bench::BenchmarkOffice &office) -> std::unique_ptr<QWidget> {
                CaseDeadlinePanelOptions options;
                options.urgent = true;
                options.loadAll = true;
                options.onOpenCase = [](const QString &) {};
                return std::make_unique<CaseDeadlinePanel>(office.context(), std::move(options));
            },
            [](QWidget *page) {
                const auto &state = static_cast<CaseDeadlinePanel *>(page)->controller();
                return state.loaded() && !state.busy();
            } },
    };
}

void runCaseWork(const QStringList &only, const std::string &megabyte)
{
    bench::BenchmarkOffice office(Json::array({ "cases.read", "documents.read" }));
    const char *keys[] = { "case", "deadlines" };
    const char *names[] = { "100,000 records", "1 MB fields" };
    for (int a = firstShape(); a < 2; ++a) {
        const std::vector<HeldPage> pages
            = a == 0 ? caseWorkPages(kRecords, "Name") : caseWorkPages(1, megabyte);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            if (!only.isEmpty() && !only.contains(QString::fromLatin1(keys[p]))) {
                continue;
            }
            Answers answers;
            for (const auto &read : pages[p].reads) {
                answers.push_back(read.second);
            }
            report(keys[p], names[a], answers, [&] { return measureHeld(office, pages[p]); });
        }
    }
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
    for (int a = firstShape(); a < 2; ++a) {
        report("clientProfile", names[a], Answers { shapes[a].first, shapes[a].second },
            [&] { return measureProfile(office, shapes[a].first, shapes[a].second); });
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
        for (int a = firstShape(); a < 2; ++a) {
            report(module.key, names[a], shapes[a], [&] { return measure(office, module, shapes[a]); });
        }
    }
    if (only.isEmpty() || only.contains(QStringLiteral("dailyBag"))) {
        runDailyBag(office);
    }
    runCaseWork(only, megabyte);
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
