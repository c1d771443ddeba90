// The pages a user opens on the public demo office (--open-public-demo) at 1600 by 1000 with the
// desktop chrome's real web page, in Arabic and then in English: from the click to the first paint
// of what it opens and to its settled screen (the last paint before 600 ms without one), and the
// longest event-loop turn in between (and the widest single delivery of the slowest round), median
// and range of 5 rounds each: a sidebar switch between
// the required actions board and the templates (native pages in the chrome; the cases and clients
// lists are drawn by the chrome's page itself), a case page, a client's profile, and the way back from each
// (the pushed page's back button). Before them, from the start of this process: the window's first
// frame and the complete first screen (the chrome's cover gone and its home painted with the
// office's lists: the state the lists' reads brought is in the page, two animation frames on).
// With --first-screen it stops there and prints those two moments as one JSON line on the
// monotonic clock, for the start-up benchmark. Runs offscreen unless QT_QPA_PLATFORM says
// otherwise. Run by hand: navigation_benchmark.
// The chrome holds whole JSON values.
#include <nlohmann/json.hpp>

#include "app/core/app_host.h"
#include "app/registry/application_pages.h"
#include "app/registry/web_chrome/web_engine_process.h"
#include "app/shell/desktop_chrome/desktop_chrome.h"
#include "app/shell/main_shell.h"
#include "app/shell/program_entry.h"
#include "app/shell/rarade_app.h"
#include "bench/demo_program.h"
#include "bench/event_stall.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

namespace rarade {
namespace {

using bench::load;
using bench::spinFor;
using bench::spinUntil;

constexpr int kRounds = 5;
constexpr qint64 kQuietNs = 600'000'000;

qint64 monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

Task<> answered(Task<Json> task, std::optional<Json> *answer)
{
    Json value = co_await std::move(task);
    *answer = std::move(value);
}

// Runs a script in the chrome's page and spins until it answers.
Json ask(ChromeWebView &view, const QString &script)
{
    std::optional<Json> answer;
    Task<> task = answered(view.runScript(script), &answer);
    spinUntil([&answer] { return answer.has_value(); }, "the chrome page's answer");
    return *answer;
}

bool within(const QWidget &widget, const QWidget *root)
{
    return root && (&widget == root || root->isAncestorOf(&widget));
}

bool pushed(const QWidget &widget)
{
    for (const QWidget *at = &widget; at; at = at->parentWidget()) {
        if (at->objectName() == QLatin1String("pushed-page")) {
            return true;
        }
    }
    return false;
}

struct Step {
    double firstMs = -1;
    double settledMs = -1;
    double longestTurnMs = 0;
    // What the longest delivery was.
    QString longestWhat;
};

class Bench {
public:
    explicit Bench(QWidget &window)
        : window_(window)
    {
    }

    RaradeApp *root() const { return window_.findChild<RaradeApp *>(); }
    MainShell *shell() const
    {
        RaradeApp *app = root();
        return app ? app->findChild<MainShell *>() : nullptr;
    }

    struct FirstScreen {
        qint64 frame = -1;
        // The chrome's page painted with its font: its cover is gone.
        qint64 uncovered = -1;
        qint64 complete = -1;
    };

    // On the monotonic clock: the first frame, the chrome uncovered and the complete first screen.
    FirstScreen firstScreen()
    {
        qint64 frame = -1;
        paints_.watch([this](const QWidget &widget) { return within(widget, &window_); });
        spinUntil(
            [&] {
                if (frame < 0 && paints_.first >= 0) {
                    frame = monotonicNanoseconds() - (clock_.nsecsElapsed() - paints_.first);
                }
                MainShell *home = shell();
                return home && home->desktop() && home->desktop()->controller().painted()
                    && home->desktop()->view();
            },
            "the chrome's painted home");
        const qint64 uncovered = monotonicNanoseconds();
        paints_.watch({});
        ChromeWebView &view = *shell()->desktop()->view();
        // The office's name and the lists' totals come with the lists' reads.
        const QString listed = QStringLiteral(
            "(function(){return typeof state==='object'&&!!state.subscription&&!!state.totals"
            "&&Object.keys(state.totals).length>0;})()");
        spinUntil(
            [&] {
                const Json answer = ask(view, listed);
                return answer.is_boolean() && answer.get<bool>();
            },
            "the home's lists");
        const Json painted = ask(view,
            QStringLiteral("new Promise(function(done){requestAnimationFrame(function(){"
                           "requestAnimationFrame(function(){done(true);});});})"));
        (void)painted;
        const qint64 complete = monotonicNanoseconds();
        return { frame, uncovered, complete };
    }

    // Acts, then waits for the paints of the widgets accepted to stop.
    Step measure(const std::function<void()> &act, std::function<bool(const QWidget &)> accepts)
    {
        spinFor(300);
        paints_.watch(std::move(accepts));
        turns_.start();
        deliveries_.start();
        const qint64 start = clock_.nsecsElapsed();
        act();
        spinUntil(
            [&] {
                const qint64 now = clock_.nsecsElapsed();
                return paints_.last >= 0 && now - paints_.last >= kQuietNs;
            },
            "the opened page's paints", 60000);
        Step step;
        step.firstMs = double(paints_.first - start) / 1e6;
        step.settledMs = double(paints_.last - start) / 1e6;
        // The quiet stretch after the last paint is not the step's.
        step.longestTurnMs = turns_.longestMs();
        turns_.stop();
        deliveries_.stop();
        step.longestWhat = deliveries_.what();
        paints_.watch({});
        return step;
    }

    void choose(const QString &key)
    {
        shell()->choose(key);
        spinUntil([this, &key] { return shell()->selection().key == key; }, "the chosen page");
    }

    QWidget &window_;

private:
    QElapsedTimer clock_ = [] {
        QElapsedTimer clock;
        clock.start();
        return clock;
    }();
    bench::StallWatch turns_ { 1 };
    bench::LongestDelivery deliveries_;
    bench::PaintWatch paints_ { clock_ };
};

void report(const char *what, const std::vector<Step> &steps)
{
    std::vector<double> first;
    std::vector<double> settled;
    std::vector<double> turns;
    for (const Step &step : steps) {
        first.push_back(step.firstMs);
        settled.push_back(step.settledMs);
        turns.push_back(step.longestTurnMs);
    }
    const bench::Spread f = bench::spread(first);
    const bench::Spread s = bench::spread(settled);
    const bench::Spread t = bench::spread(turns);
    std::printf("  %-26s first paint %6.1f ms (%.1f-%.1f), settled %6.1f ms (%.1f-%.1f), longest turn %5.1f "
                "ms (%.1f-%.1f)\n",
        what, f.median, f.low, f.high, s.median, s.low, s.high, t.median, t.low, t.high);
    // The longest round's longest delivery names where its turn went.
    const auto longest = std::max_element(steps.begin(), steps.end(),
        [](const Step &a, const Step &b) { return a.longestTurnMs < b.longestTurnMs; });
    if (longest != steps.end() && !longest->longestWhat.isEmpty()) {
        std::printf("    longest delivery: %s\n", qPrintable(longest->longestWhat));
    }
}

void back(Bench &bench)
{
    const QList<QAbstractButton *> buttons
        = bench.shell()->findChildren<QAbstractButton *>(QStringLiteral("pushed-page-back"));
    if (buttons.isEmpty()) {
        std::fprintf(stderr, "no pushed page to go back from\n");
        std::exit(1);
    }
    buttons.back()->click();
}

void rounds(Bench &bench, const char *language)
{
    std::vector<Step> toBoard;
    std::vector<Step> toTemplates;
    std::vector<Step> casePage;
    std::vector<Step> caseBack;
    std::vector<Step> profile;
    std::vector<Step> profileBack;
    const auto page = [&bench](const QWidget &widget) { return within(widget, bench.shell()->page()); };
    // The page the switch leaves may paint once more as it goes; only the new one counts.
    const auto newPage = [&bench](const QString &key) {
        return [&bench, key](const QWidget &widget) {
            return bench.shell()->selection().key == key && within(widget, bench.shell()->page());
        };
    };
    const auto opening = [&bench](QString name, const char *idKey, QString id) {
        return [&bench, name, idKey, id] {
            Json args = Json::object();
            args[idKey] = json::toStd(id);
            bench.shell()->open(name, args);
        };
    };
    bench.choose(u"templates"_qs);
    for (int i = 0; i < kRounds; ++i) {
        const QString caseId = u"demo-case-"_qs + QString::number(i);
        const QString clientId = u"demo-client-"_qs + QString::number(i);
        toBoard.push_back(bench.measure(
            [&bench] { bench.shell()->choose(u"actionRequired"_qs); }, newPage(u"actionRequired"_qs)));
        toTemplates.push_back(
            bench.measure([&bench] { bench.shell()->choose(u"templates"_qs); }, newPage(u"templates"_qs)));
        casePage.push_back(bench.measure(opening(u"CasePage"_qs, "case_id", caseId), pushed));
        caseBack.push_back(bench.measure([&bench] { back(bench); }, page));
        profile.push_back(bench.measure(opening(u"ClientProfilePage"_qs, "client_id", clientId), pushed));
        profileBack.push_back(bench.measure([&bench] { back(bench); }, page));
    }
    std::printf("%s:\n", language);
    report("sidebar, to the board", toBoard);
    report("sidebar, to the templates", toTemplates);
    report("case page", casePage);
    report("back from the case page", caseBack);
    report("client's profile", profile);
    report("back from the profile", profileBack);
}

int run(QWidget &window, bool firstScreenOnly, qint64 launched)
{
    Bench bench(window);
    const auto [frame, uncovered, complete] = bench.firstScreen();
    if (firstScreenOnly) {
        std::printf("{\"firstFrameNs\":\"%lld\",\"uncoveredNs\":\"%lld\",\"completeScreenNs\":\"%lld\"}\n",
            (long long)frame, (long long)uncovered, (long long)complete);
        std::fflush(stdout);
        return 0;
    }
    std::printf(
        "from the process's start: first frame %.1f ms, chrome uncovered %.1f ms, complete first screen "
        "%.1f ms\n",
        double(frame - launched) / 1e6, double(uncovered - launched) / 1e6,
        double(complete - launched) / 1e6);
    // The home's pictures and refreshes come after its lists.
    spinFor(4000);
    const QByteArray before = load();
    rounds(bench, bench.shell()->context().isArabic() ? "Arabic" : "English");
    bench.root()->switchLanguage();
    spinFor(3000);
    rounds(bench, bench.shell()->context().isArabic() ? "Arabic" : "English");
    std::printf("load average before: %s, after: %s\n", before.constData(), load().constData());
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    const qint64 launched = rarade::monotonicNanoseconds();
    const bool firstScreenOnly = argc > 1 && qstrcmp(argv[1], "--first-screen") == 0;
    rarade::prepareWebEngineProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QWidget window;
    window.resize(1600, 1000);
    rarade::AppHost host;
    host.window = &window;
    host.arguments = { QStringLiteral("--open-public-demo") };
    host.firstPageShown = [&window] { window.show(); };
    host.startupFailed = [](const QString &text) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(text));
        std::exit(1);
    };
    rarade::startProgram(host, rarade::applicationPages());
    return rarade::run(window, firstScreenOnly, launched);
}
