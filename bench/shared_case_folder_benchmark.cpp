// The shared-folder connection on the fake office server: a refresh of 50 accepted folders whose
// entry reads the server holds for 20 ms each, beside one such read alone (the reads overlap up to
// the transport's six connections per host, so about nine read times, not fifty), and the office's
// own cases read whole, 5,000 in pages of 50: time and the peak memory the read adds; and the
// shared cases page over a folder of 2,000 entries, Arabic, 1280 wide: the median from a keystroke
// in its search to the painted list. Run by hand: shared_case_folder_benchmark.

// The headers below hold records by value.
#include <nlohmann/json.hpp>

#include "app/branches/shared_case_folder_connection.h"
#include "app/branches/shared_cases_page.h"
#include "bench/benchmark_office.h"
#include "tests/support/json_reply.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QUrlQuery>

#include <QVBoxLayout>

#include <cstdio>
#include <optional>
#include <vector>

namespace rarade {
namespace {

// The routes in measure() build one folder and one held entry read for each of these.
constexpr int kFolders = 50;
// Keep this a multiple of 50: the cases route fills each page with 50 rows, so 5000 makes exactly
// 100 pages.
constexpr int kCases = 5000;
constexpr int kRuns = 5;
constexpr int kEntries = 2000;
// An odd count, so the median can be one measured time rather than lie between two.
constexpr int kKeystrokes = 21;

// Fills a review model in memory, shows the page over it and times each search change up to the
// paint the watch sees. No route is added for this folder; the office only supplies the page's
// context.
void measureSearch(bench::BenchmarkOffice &office)
{
    SharedCaseFolderReviewModel model = SharedCaseFolderReviewModel::connected();
    auto folder = std::make_shared<SharedFolderReviewLink>(QStringLiteral("00002"), QStringLiteral("00003"));
    folder->status = ReviewInviteStatus::accepted;
    model.replaceFolders({ folder });
    std::vector<SharedFolderReviewEntry> entries;
    for (int i = 0; i < kEntries; ++i) {
        SharedFolderReviewCase shared;
        shared.id = QString::number(i);
        shared.number = QStringLiteral("%1/2026").arg(i);
        shared.title = QStringLiteral("مطالبة بمستحقات تعاقدية رقم %1").arg(i);
        shared.court = QStringLiteral("المحكمة الابتدائية بمسقط");
        // Dates run through 2026 and wrap: entry 364 falls on 31 December, entry 365 on 1 January
        // again.
        shared.date = QDateTime(QDate(2026, 1, 1).addDays(i % 365), QTime(0, 0));
        // Odd entries belong to office 00002 and even ones to 00003, so both sides of the folder
        // have 1,000.
        entries.push_back(
            { QString::number(i), i % 2 ? QStringLiteral("00002") : QStringLiteral("00003"), shared });
    }
    model.replaceEntries(folder, std::move(entries));

    // Declared after the model, so the window and its child page are destroyed first, while the
    // model the page points to still exists.
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(&window);
    auto *page = new SharedCaseFolderReviewPage(office.context(), { &model }, &window);
    layout->addWidget(page);
    window.resize(1280, 900);
    window.show();
    page->controller().choose(folder);
    // The search field may not exist until the chosen folder is displayed, and the loop below uses
    // it without a null check.
    bench::processUntil([&] { return page->searchField() != nullptr; });
    QCoreApplication::processEvents();
    bench::NamedPaintWatch watch(QLatin1String("caseRows"));
    // Installed on the application, the filter sees events for widgets created later too, so no
    // pointer to the list is needed.
    qApp->installEventFilter(&watch);
    std::vector<double> times;
    // Each keystroke narrows or widens the list: "1", "12", "1" and so on.
    for (int i = 0; i < kKeystrokes; ++i) {
        // Cleared before the text changes; otherwise the previous round's paint would end the wait
        // at once.
        watch.painted = false;
        QElapsedTimer clock;
        clock.start();
        page->searchField()->setText(i % 2 ? QStringLiteral("12") : QStringLiteral("1"));
        bench::processUntil([&] { return watch.painted; });
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    qApp->removeEventFilter(&watch);
    std::printf("search over a folder of %d entries, keystroke to painted list: %.1f ms (median of %d)\n",
        kEntries, bench::median(times), kKeystrokes);
}

Json office(const char *serial)
{
    return Json { { "serial", serial }, { "name", "Office" } };
}

// Drives a task from ordinary code by turning the event loop until it ends, and returns the
// elapsed milliseconds. A result goes to `out` when given and is dropped otherwise; an exception
// from the task is thrown again here, so a failed run yields no time.
template<class T> double timed(Task<T> task, std::optional<T> *out = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    std::exception_ptr failure;
    // Everything comes in as parameters, which a coroutine keeps in its own frame. The pointers
    // refer to locals of timed(), which stay valid because it waits for `done`.
    auto run = [](Task<T> task, bool *done, std::exception_ptr *failure, std::optional<T> *out) -> Task<> {
        try {
            // A void task has no value to store, so this branch never touches `out`.
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
            } else {
                T value = co_await std::move(task);
                if (out) {
                    out->emplace(std::move(value));
                }
            }
        } catch (...) {
            *failure = std::current_exception();
        }
        *done = true;
    };
    Task<> running = run(std::move(task), &done, &failure, out);
    bench::processUntil([&] { return done; });
    if (failure) {
        std::rethrow_exception(failure);
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

int measure()
{
    // The trailing underscore matters: a variable named `office` would already be in scope inside
    // its own initializer and hide the function office() that the lambda calls.
    bench::BenchmarkOffice office_(Json::array(), [](test::FakeOfficeServer &server) {
        Json folders = Json::array();
        for (int i = 0; i < kFolders; ++i) {
            const std::string id = "f" + std::to_string(i);
            folders.push_back({ { "id", id }, { "from", office("00002") }, { "to", office("00003") },
                { "status", "accepted" } });
            test::FakeReply held = test::jsonReply(Json::array({ Json { { "entry_id", "e" },
                { "office", office("00003") }, { "id", "c" }, { "date", "2026-11-24" } } }));
            // Only the entry reads are delayed; the folder list and the case pages are answered
            // without a set delay.
            held.delayBeforeHeaders = std::chrono::milliseconds(20);
            server.route("GET", QByteArray("/api/v1/shared-case-folders/") + id.c_str() + "/cases", held);
        }
        server.route("GET", "/api/v1/shared-case-folders",
            test::jsonReply(Json { { "office", office("00002") }, { "items", folders } }));
        server.route("GET", "/api/v1/cases", [](const test::FakeRequest &request) {
            const int page = QUrlQuery(QString::fromLatin1(request.query))
                                 .queryItemValue(QStringLiteral("page"))
                                 .toInt();
            Json rows = Json::array();
            for (int i = 0; i < 50; ++i) {
                // Pages count from 1: page 1 gives cases 0 to 49, page 100 gives 4950 to 4999.
                const int n = (page - 1) * 50 + i;
                rows.push_back({ { "id", "c" + std::to_string(n) }, { "number", std::to_string(n) + "/2026" },
                    { "title", "Case title of a moderate length " + std::to_string(n) },
                    { "court", "Primary Court of Muscat" }, { "date", "2026-11-24T08:30:00+04:00" },
                    { "client", { { "name", "Client Co" } } }, { "branch", "Muscat" },
                    { "status", "open" } });
            }
            // Rows never run short, even past page 100, so the total is the reply's only sign of
            // where the list ends.
            return test::jsonReply(Json { { "items", rows }, { "total", kCases } });
        });
    });
    SharedCaseFolderConnection connection(office_.session->api());

    // One read alone first (the connection is then warm), then the whole refresh, several times.
    std::vector<double> single, whole;
    for (int run = 0; run < kRuns; ++run) {
        timed(connection.refresh());
        // The untimed refresh above fills the model first, because front() needs at least one
        // folder. The folder is fetched anew each round instead of being kept across refreshes.
        auto folder = connection.model().folders().front();
        single.push_back(timed(connection.refreshCases(folder)));
        whole.push_back(timed(connection.refresh()));
    }
    // The ratio printed below divides these medians: 198 ms for the whole and 22 ms for one read
    // would give 9.0.
    const double read = bench::median(single), refresh = bench::median(whole);
    std::printf(
        "refresh of %d accepted folders, entry reads held 20 ms: %.1f ms (median of %d); one read alone "
        "%.1f ms; %.1f read times\n",
        kFolders, refresh, kRuns, read, refresh / read);

    // Reset after the refreshes, so their peak is not charged to the case read. The list stays
    // alive in `cases` while the peak is read, so its own memory counts.
    bench::resetPeakToResident();
    const long before = bench::peakKiB();
    std::optional<std::vector<SharedFolderReviewCase>> cases;
    const double listed = timed(connection.availableCases(), &cases);
    std::printf("availableCases of %zu cases in pages of 50: %.1f ms, peak memory +%ld KiB\n", cases->size(),
        listed, bench::peakKiB() - before);
    // Runs last, after the peak has been printed, so its 2,000 entries do not enter that figure.
    measureSearch(office_);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [] { return rarade::measure(); });
}
