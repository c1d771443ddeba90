// The desktop chrome's web view with the chrome's own page: from a new view to the page's "ready",
// to its first script done and to the page painted with its font, which is when the chrome removes
// its cover (median of 5, beside the first start, which starts the engine too);
// a 1 MiB picture sent as the page's asset in pieces of 147,456 bytes, each script awaited (median
// of 5); and the memory of every process of the program once the page is up (the sum of the RSS of
// the process tree: the program, the render process and the engine's zygotes). Runs offscreen
// unless QT_QPA_PLATFORM says otherwise. Run by hand: chrome_benchmark.
// The state's inputs are whole JSON values.
#include <nlohmann/json.hpp>

#include "app/net/demo/demo_office_session.h"
#include "app/registry/web_chrome/web_engine_chrome_view.h"
#include "app/registry/web_chrome/web_engine_process.h"
#include "app/shell/desktop_chrome/desktop_chrome_state.h"
#include "app/shell/desktop_chrome/desktop_lists.h"
#include "bench/process_memory.h"
#include "bench/widget_benchmark.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace rarade {
namespace {

// An odd count, so the median is a measured run and not a mean of two. The loop in run() makes one
// view more than this, because it keeps the first start apart.
constexpr int kRuns = 5;
constexpr int kPaints = 21;
// A multiple of 3, so every full piece becomes base64 without padding: 147,456 bytes give 196,608
// characters. Only the last piece of an asset can end in padding.
constexpr qsizetype kPiece = 147456;
constexpr qsizetype kPicture = 1024 * 1024;

// Takes its own copy, so the caller's order of times stays as measured. The list must not be
// empty; for 5 values it returns the sorted element at index 2, and for an even count the upper of
// the middle two.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Turns the event loop on this thread until the condition holds, testing it before the first turn,
// so something already done costs nothing. Without pending events a turn returns at once rather
// than sleeping, which keeps wake-up delays out of the times. After 60 s the whole program ends
// with code 1, so callers need no failure path.
void spinUntil(const std::function<bool()> &done, const char *what)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (limit.elapsed() > 60000) {
            std::fprintf(stderr, "%s did not come within 60 s\n", what);
            std::exit(1);
        }
    }
}

// A script's value is the page's; only its end counts here.
Task<> flagged(Task<Json> task, bool *done)
{
    // The task is moved into this coroutine's own parameter, so it lives as long as the wait for
    // it. The flag is the caller's and must outlive the coroutine.
    co_await std::move(task);
    *done = true;
}

// Makes an awaited script look synchronous. Nothing awaits the outer task; it is only kept alive
// here while the event loop turns, and the function does not return before the flag is set, so the
// pointer to the local flag stays valid.
void runScript(ChromeWebView &view, const QString &script)
{
    bool done = false;
    Task<> running = flagged(view.runScript(script), &done);
    spinUntil([&done] { return done; }, "a script's end");
}

QByteArray resource(const QString &name)
{
    QFile file(name);
    // A missing resource ends the program here, since a page without its markup or font would
    // otherwise only show up as a 60 s wait further on.
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s is not among the resources\n", qPrintable(name));
        std::exit(1);
    }
    return file.readAll();
}

// An asset as the chrome sends it: pieces of kPiece bytes, each script awaited, the last marked.
void sendAsset(ChromeWebView &view, const char *name, const char *mime, const QByteArray &bytes)
{
    // Empty bytes send no script at all, so no piece would carry the last mark.
    for (qsizetype at = 0; at < bytes.size(); at += kPiece) {
        // Reaching the size exactly also counts as last: 294,912 bytes go as two pieces, the
        // second marked, with no empty third one.
        const bool last = at + kPiece >= bytes.size();
        // The texts are filled in by one arg call, so a percent sign inside one is not taken for a
        // place marker. Base64 holds no quotes or backslashes and fits the script's string as it
        // is; name and mime are not escaped and must be free of them too.
        runScript(view,
            QStringLiteral("raradeAsset(\"%1\",\"%2\",\"%3\",%4);")
                .arg(QLatin1String(name), QLatin1String(mime),
                    QString::fromLatin1(bytes.mid(at, kPiece).toBase64()),
                    last ? QStringLiteral("true") : QStringLiteral("false")));
    }
}

Task<> stay()
{
    co_return;
}

// Records as full as the office's own: every field a row reads, in Arabic.
std::vector<Json> listRecords(const char *key, int count)
{
    std::vector<Json> records;
    // Counts from 1, so the ids run from key-1 to key-count and no two records of a list share
    // one.
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        Json record = Json::object();
        record["id"] = std::string(key) + "-" + n;
        record["kind"] = "session";
        record["number"] = n + "/2025";
        record["title"] = "دعوى مطالبة مالية رقم " + n;
        record["name"] = "سالم بن خلفان الحارثي " + n;
        record["client"] = { { "name", "شركة الوفاء للتجارة " + n } };
        record["court"] = "المحكمة الابتدائية بمسقط";
        record["branch"] = "الفرع الرئيسي";
        record["phone"] = "+96899000" + n;
        record["email"] = "client" + n + "@example.om";
        record["status"] = i % 2 ? "open" : "in_progress";
        record["progress"] = i * 3;
        // The remainder keeps the day at two digits, from 10 to 19: record 7 falls on the 17th and
        // record 20 on the 10th. The hour in the next field stays within 00 to 09 in the same way.
        record["next_session_at"] = "2025-01-1" + std::to_string(i % 10) + "T08:30:00Z";
        record["scheduled_at"] = "2025-01-06T0" + std::to_string(i % 10) + ":00:00Z";
        record["due_at"] = "2025-01-08T20:00:00Z";
        record["case_number"] = n + "/2025";
        record["assignee"] = { { "name", "أمل البلوشية" } };
        record["lawyer_id"] = 7;
        record["priority"] = i % 3 ? "normal" : "urgent";
        record["message"] = "طلب موافقة على مستند القضية " + n;
        records.push_back(std::move(record));
    }
    return records;
}

// The state object's inputs with every list full and each execution file's case summarised.
DesktopChromeStateInputs fullInputs(const AppSession &session)
{
    DesktopChromeStateInputs inputs;
    // Only the address is kept, so the session must outlive the inputs.
    inputs.session = &session;
    inputs.officeToday = QDate(2025, 1, 6);
    inputs.officeName = QString::fromUtf8("مكتب الوفاء للمحاماة والاستشارات القانونية");
    inputs.counts = { { "cases_total", 240 }, { "active_cases", 180 }, { "clients_total", 95 } };
    for (int i = 0; i < 12; ++i) {
        inputs.news.push_back(QString::fromUtf8("تعديل على قانون الإجراءات المدنية والتجارية %1").arg(i));
    }
    for (const DesktopList &list : desktopLists()) {
        inputs.records[QLatin1String(list.key)] = listRecords(list.key, DesktopLists::pageSize);
        inputs.totals.emplace_back(QLatin1String(list.key), 240);
    }
    Json cache = Json::object();
    for (int i = 0; i < 20; ++i) {
        const std::string id = std::to_string(i);
        // A reference into the list filled above, changed in place. The loop relies on
        // desktopLists() having the key executionFiles with at least 20 records, because the
        // subscript does not check the range.
        Json &file = inputs.records[QStringLiteral("executionFiles")][std::size_t(i)];
        file["case_id"] = id;
        file["status"] = "stayed";
        file["last_action"] = { { "description", "إعلان المنفذ ضده" }, { "actor_name", "أمل" },
            { "created_at", "2025-01-02T10:00:00Z" } };
        // Keyed by the same text as the file's case_id, so file 3 with case_id "3" finds the
        // summary numbered "3/2025".
        cache[id] = { { "number", id + "/2025" }, { "client_name", "شركة الوفاء" }, { "court", "التنفيذ" },
            { "branch", "مسقط" }, { "title", "دعوى" } };
    }
    inputs.caseCache = std::move(cache);
    for (int i = 0; i < 100; ++i) {
        inputs.urgentDeadlines.push_back(
            { { "id", i }, { "case_id", std::to_string(i) }, { "case_number", std::to_string(i) + "/2025" },
                { "title", "ميعاد الاستئناف" }, { "due_date", "2025-01-09" }, { "days_remaining", i % 5 } });
    }
    return inputs;
}

// Whole paints of a full state while the cases list is shown: from building the state object to
// the page's next "paintReady".
void paintRoundTrips(QWidget &window, const QString &html, const QByteArray &font)
{
    // A clock set by hand to the same day as officeToday in the inputs. It serves as clock and
    // timers, and is declared before the session because the session holds its address.
    ManualTime time(QDateTime(QDate(2025, 1, 6), QTime(9, 0), Qt::UTC));
    PublicDemoOfficeSession session(stay, { .ownerPreview = true, .clock = &time, .timers = &time });
    const DesktopChromeStateInputs inputs = fullInputs(session);
    WebEngineChromeView view(&window);
    view.widget()->resize(window.size());
    view.widget()->show();
    int readyPosts = 0;
    int paints = 0;
    QObject::connect(&view, &ChromeWebView::posted, &window, [&](const QString &message) {
        // The quotes are part of the search, so "paintReady" is not counted as "ready".
        readyPosts += message.contains(QLatin1String("\"ready\"")) ? 1 : 0;
        // Paints reported before the font is in use are not counted. The match is on the exact
        // text, so it needs the message written without a space after the colon.
        paints += message.contains(QLatin1String("\"paintReady\""))
                && message.contains(QLatin1String("\"font\":true"))
            ? 1
            : 0;
    });
    // Loaded only after the connection is made, so the first message cannot be missed.
    view.load(html);
    spinUntil([&readyPosts] { return readyPosts > 0; }, "the page's ready");
    runScript(view, QStringLiteral("state.page=\"cases\";render();"));
    sendAsset(view, "font", "font/ttf", font);
    // Waits out the first paint with the font, so the timed paints below start from a page that
    // has settled on the cases list.
    spinUntil([&paints] { return paints > 0; }, "the page painted with its font");

    std::vector<double> times;
    qsizetype bytes = 0;
    for (int i = 0; i < kPaints; ++i) {
        // Read before the state is sent, because the page may post its paintReady while runScript
        // is still turning the event loop. Read afterwards, that paint would be missed and the
        // wait would go on to another one.
        const int before = paints;
        QElapsedTimer timer;
        timer.start();
        // Building and serialising the state belong to the measured time. The inputs never change,
        // so each round sends the same amount of work.
        const QByteArray state = json::compact(desktopChromeState(inputs));
        bytes = state.size();
        // The compact JSON is placed in the call as an object literal, not as a quoted string, so
        // it needs no escaping.
        runScript(view, QStringLiteral("raradeReceive(") + QString::fromUtf8(state) + QStringLiteral(");"));
        spinUntil([&] { return paints > before; }, "the page's paintReady after a paint");
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("whole paint (7 lists of 20, 20 execution files, 100 deadlines; the cases list shown) to the "
                "page's next paintReady: median %.1f ms, fastest %.1f, slowest %.1f (%d paints); the state "
                "object %lld bytes\n",
        median(times), *std::min_element(times.begin(), times.end()),
        *std::max_element(times.begin(), times.end()), kPaints, (long long)bytes);
}

int run()
{
    const QString html
        = QString::fromUtf8(resource(QStringLiteral(":/assets/desktop/zirorevavoz-runtime.html")));
    const QByteArray font = resource(QStringLiteral(":/assets/desktop/Cairo.ttf"));
    QByteArray picture(kPicture, Qt::Uninitialized);
    QRandomGenerator generator(38);
    // Fills the uninitialised bytes as 32-bit numbers, which covers all of them because 1 MiB is a
    // multiple of 4. The fixed seed gives the same bytes in every run; they are noise under a JPEG
    // type, so only the sending is timed, not a picture shown.
    generator.fillRange(reinterpret_cast<quint32 *>(picture.data()), picture.size() / 4);

    QWidget window;
    window.resize(1280, 800);
    window.show();
    std::vector<double> toReady;
    std::vector<double> toScript;
    std::vector<double> toCover;
    std::vector<double> toPicture;
    double firstReady = 0;
    std::map<pid_t, qint64> memory;
    // Six passes for five counted runs. Each makes a fresh view in the same window and destroys it
    // at the end of the pass.
    for (int i = 0; i <= kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto view = std::make_unique<WebEngineChromeView>(&window);
        view->widget()->resize(window.size());
        view->widget()->show();
        bool ready = false;
        bool painted = false;
        QObject::connect(
            view.get(), &ChromeWebView::posted, &window, [&ready, &painted](const QString &message) {
                // Both flags latch: once set, a later message of another kind does not clear them.
                ready = ready || message.contains(QLatin1String("\"ready\""));
                painted = painted
                    || (message.contains(QLatin1String("\"paintReady\""))
                        && message.contains(QLatin1String("\"font\":true")));
            });
        view->load(html);
        spinUntil([&ready] { return ready; }, "the page's ready");
        // The ready, script and cover times are read from one running timer, so each includes the
        // ones before it; they are not to be added up.
        const double readyMs = double(timer.nsecsElapsed()) / 1e6;
        runScript(*view, QStringLiteral("state.page=\"dash\";render();"));
        const double scriptMs = double(timer.nsecsElapsed()) / 1e6;
        runScript(*view,
            QStringLiteral(
                "raradeReceive({\"arabic\":true,\"name\":\"\",\"role\":\"\",\"navigation\":[]});"));
        sendAsset(*view, "font", "font/ttf", font);
        spinUntil([&painted] { return painted; }, "the page painted with its font");
        const double coverMs = double(timer.nsecsElapsed()) / 1e6;

        // A timer of its own, so the picture's time holds nothing of the page's start.
        QElapsedTimer sending;
        sending.start();
        sendAsset(*view, "header", "image/jpeg", picture);
        const double pictureMs = double(sending.nsecsElapsed()) / 1e6;
        if (i == 0) {
            firstReady = readyMs;
        } else { // the first start also starts the engine
            toReady.push_back(readyMs);
            toScript.push_back(scriptMs);
            toCover.push_back(coverMs);
            toPicture.push_back(pictureMs);
        }
        // Taken inside the last pass while its view still exists; after the pass the view is gone
        // and its render process may be too.
        if (i == kRuns) {
            memory = bench::processTree();
        }
    }
    qint64 total = 0;
    // Memory shared between processes is counted once for each of them, so the sum can exceed what
    // the program really occupies.
    for (const auto &[pid, kib] : memory) {
        total += kib;
    }
    std::printf("chrome page start: first %.0f ms to ready (engine start included); then median %.0f ms to "
                "ready, %.0f ms to the first script done, %.0f ms to the page painted with its font (the "
                "cover's removal) (%d runs)\n",
        firstReady, median(toReady), median(toScript), median(toCover), kRuns);
    // Rounds up: 1,048,576 bytes make 7 full pieces and one of 16,384, so 8 are printed.
    std::printf("1 MiB picture in %lld pieces of %lld bytes: median %.0f ms\n",
        (long long)((kPicture + kPiece - 1) / kPiece), (long long)kPiece, median(toPicture));
    std::printf("memory with the page up: %lld MiB in %zu processes (program %lld MiB)\n",
        (long long)(total / 1024), memory.size(), (long long)(memory[getpid()] / 1024));
    // Comes after the memory was read, so its extra view and full state do not enter that figure.
    paintRoundTrips(window, html, font);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    // Has to come before runWidgetBenchmark: Qt WebEngine needs its process-wide setup in place
    // before the application object exists.
    rarade::prepareWebEngineProcess();
    return rarade::bench::runWidgetBenchmark(argc, argv, [] { return rarade::run(); });
}
