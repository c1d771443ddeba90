// The language and palette switches of the program's own root on the public demo office, as the
// owner sees it (--open-public-demo --demo-office-owner) at 1600 by 1000 with the desktop chrome's
// real web page: from the switch to the next complete frame (the shell built again, its native page
// painted, and the chrome's page two animation frames past every script sent before, so its
// new language or palette is on screen), the longest event-loop turn in between (and the widest
// single delivery of the slowest round), and, in rounds of
// their own (grabbing costs time), whether any frame grabbed every 30 ms between the switch and
// that frame is blank: a single colour over 97 % of the home's place, which is the canvas alone or
// the chrome's cover with its progress bar. Median and range of 5 rounds of
// each, on the owner's home (drawn by the chrome's page alone) and on the required actions board (a
// native page in the chrome). SWITCH_FRAMES=<folder>
// keeps the middle grab of each watched round as a PNG. Runs offscreen unless QT_QPA_PLATFORM says
// otherwise. Run by hand: switch_benchmark.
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

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace rarade {
namespace {

using bench::grabWindow;
using bench::load;
using bench::spinFor;
using bench::spinUntil;

constexpr int kRounds = 5;
constexpr int kGrabEvery = 30;

// A script's value is the page's; only its end counts here.
Task<> flagged(Task<Json> task, bool *done)
{
    co_await std::move(task);
    *done = true;
}

// The share of the home's place taken by its most common colour (the demo bar below it is left out).
double dominantShare(const QImage &frame, const QRect &home)
{
    const QImage image = frame.copy(home).convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    int total = 0;
    for (int y = 0; y < image.height(); y += 4) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 4) {
            ++counts[line[x]];
            ++total;
        }
    }
    int most = 0;
    for (int count : counts) {
        most = std::max(most, count);
    }
    return total ? double(most) / total : 1.0;
}

struct Round {
    double ms = 0;
    double longestTurnMs = 0;
    // The widest single delivery of the round.
    QString widest;
    int frames = 0;
    int blank = 0;
};

class Bench {
public:
    explicit Bench(QWidget &window)
        : window_(window)
    {
        clock_.start();
    }

    RaradeApp *root() const { return window_.findChild<RaradeApp *>(); }
    MainShell *shell() const
    {
        RaradeApp *app = root();
        return app ? app->findChild<MainShell *>() : nullptr;
    }

    void waitForHome()
    {
        spinUntil(
            [this] {
                MainShell *home = shell();
                return home && home->desktop() && home->desktop()->controller().painted();
            },
            "the demo office's home");
        // The home's reads and the chrome's pictures come after its first paint.
        spinFor(4000);
    }

    Round measure(const std::function<void()> &flip, bool watch, const QString &frameName)
    {
        Round round;
        bool built = false;
        QMetaObject::Connection onBuilt
            = QObject::connect(shell(), &MainShell::built, [&built] { built = true; });
        std::vector<QImage> frames;
        QTimer grabber;
        if (watch) {
            grabber.setInterval(kGrabEvery);
            QObject::connect(&grabber, &QTimer::timeout, [&] { frames.push_back(grabWindow(window_)); });
        }
        paints_.watch({});
        turns_.start();
        deliveries_.start();
        const qint64 start = clock_.nsecsElapsed();
        if (watch) {
            grabber.start();
        }
        flip();

        qint64 probeAnswer = -1;
        bool probing = false;
        QPointer<ChromeWebView> probed;
        QMetaObject::Connection onPosted;
        std::optional<Task<>> probe;
        bool probeRan = false;
        qint64 builtAt = -1;
        spinUntil(
            [&] {
                MainShell *home = shell();
                if (!home || !home->desktop()) {
                    return false;
                }
                if (built && builtAt < 0) {
                    builtAt = clock_.nsecsElapsed();
                    const QPointer<QWidget> slot = home->desktop()->nativeSlot();
                    paints_.watch([slot](const QWidget &widget) {
                        return slot && (&widget == slot || slot->isAncestorOf(&widget));
                    });
                }
                DesktopChrome *chrome = home->desktop();
                if (builtAt >= 0 && !probing && chrome->controller().painted() && chrome->view()) {
                    probing = true;
                    probed = chrome->view();
                    onPosted = QObject::connect(probed, &ChromeWebView::posted, [&](const QString &message) {
                        if (message.contains(QLatin1String("switchFrame"))) {
                            probeAnswer = clock_.nsecsElapsed();
                        }
                    });
                    // Behind every script sent so far, two frames on: they are on screen.
                    probe.emplace(
                        flagged(probed->runScript(QStringLiteral(
                                    "requestAnimationFrame(function(){requestAnimationFrame(function(){"
                                    "post({action:'switchFrame'});});});")),
                            &probeRan));
                }
                // The chrome draws some destinations itself, with no native page shown.
                const bool nativeDone = !chrome->controller().nativeVisible() || paints_.last >= builtAt;
                return probeAnswer >= 0 && nativeDone;
            },
            "the switched frame");
        const qint64 end = std::max(probeAnswer, paints_.last);
        round.ms = double(end - start) / 1e6;
        round.longestTurnMs = turns_.longestMs();
        turns_.stop();
        deliveries_.stop();
        round.widest = deliveries_.what();
        grabber.stop();
        QObject::disconnect(onBuilt);
        QObject::disconnect(onPosted);
        if (watch) {
            // The frame the switch ends on is the last of the round.
            frames.push_back(grabWindow(window_));
            round.frames = int(frames.size());
            QWidget *home = root()->home();
            const QRect place(home->mapTo(&window_, QPoint(0, 0)), home->size());
            for (const QImage &frame : frames) {
                if (dominantShare(frame, place) > 0.97) {
                    ++round.blank;
                }
            }
            const QString folder = qEnvironmentVariable("SWITCH_FRAMES");
            if (!folder.isEmpty() && !frames.empty()) {
                QDir().mkpath(folder);
                frames[frames.size() / 2].save(folder + u'/' + frameName + u"-middle.png"_qs);
                frames.back().save(folder + u'/' + frameName + u"-end.png"_qs);
            }
        }
        spinUntil([&probeRan] { return probeRan; }, "the probe's end");
        // What the switch started after its frame (reads, pictures) ends before the next round.
        spinFor(2500);
        return round;
    }

private:
    QWidget &window_;
    QElapsedTimer clock_;
    bench::StallWatch turns_ { 1 };
    bench::LongestDelivery deliveries_;
    bench::PaintWatch paints_ { clock_ };
};

void report(const char *what, std::vector<Round> rounds, bool watched)
{
    std::vector<double> ms;
    std::vector<double> turns;
    int frames = 0;
    int blank = 0;
    for (const Round &round : rounds) {
        ms.push_back(round.ms);
        turns.push_back(round.longestTurnMs);
        frames += round.frames;
        blank += round.blank;
    }
    std::sort(ms.begin(), ms.end());
    std::sort(turns.begin(), turns.end());
    if (watched) {
        std::printf("%s, grabbed every %d ms: %d frames, %d blank\n", what, kGrabEvery, frames, blank);
        return;
    }
    const auto slowest = std::max_element(rounds.begin(), rounds.end(),
        [](const Round &a, const Round &b) { return a.longestTurnMs < b.longestTurnMs; });
    std::printf(
        "%s to the complete frame: median %.1f ms (%.1f-%.1f); longest turn median %.1f ms (%.1f-%.1f); "
        "widest delivery of the slowest round: %s\n",
        what, ms[ms.size() / 2], ms.front(), ms.back(), turns[turns.size() / 2], turns.front(), turns.back(),
        qPrintable(slowest->widest));
}

// Rounds of each switch in turn, then as many again with the frames grabbed.
void rounds(Bench &bench, const char *where)
{
    RaradeApp *root = bench.root();
    const auto language = [root] { root->switchLanguage(); };
    const auto palette = [root] { root->togglePalette(); };
    std::vector<Round> languages;
    std::vector<Round> palettes;
    for (int i = 0; i < kRounds; ++i) {
        languages.push_back(bench.measure(language, false, {}));
        palettes.push_back(bench.measure(palette, false, {}));
    }
    std::vector<Round> watchedLanguages;
    std::vector<Round> watchedPalettes;
    for (int i = 0; i < kRounds; ++i) {
        const QString name = QLatin1String(where) + u'-' + QString::number(i);
        watchedLanguages.push_back(bench.measure(language, true, u"language-"_qs + name));
        watchedPalettes.push_back(bench.measure(palette, true, u"palette-"_qs + name));
    }
    std::printf("%s:\n", where);
    report("  language switch", languages, false);
    report("  palette switch", palettes, false);
    report("  language switch", watchedLanguages, true);
    report("  palette switch", watchedPalettes, true);
}

int run(QWidget &window)
{
    Bench bench(window);
    bench.waitForHome();
    const QByteArray before = load();
    // The owner's home is drawn by the chrome's page alone.
    rounds(bench, "home");
    // The required actions board is a native page in the chrome's place.
    bench.shell()->choose(u"actionRequired"_qs);
    spinUntil(
        [&bench] {
            DesktopChrome *chrome = bench.shell()->desktop();
            return chrome && chrome->controller().nativeVisible() && chrome->nativeSlot()->isVisible();
        },
        "the required actions board");
    spinFor(3000);
    rounds(bench, "actionRequired");
    std::printf("load average before: %s, after: %s\n", before.constData(), load().constData());
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    rarade::prepareWebEngineProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1600, 1000);
    rarade::AppHost host;
    host.window = &window;
    host.arguments = { QStringLiteral("--open-public-demo"), QStringLiteral("--demo-office-owner") };
    host.firstPageShown = [&window] { window.show(); };
    host.startupFailed = [](const QString &text) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(text));
        std::exit(1);
    };
    rarade::startProgram(host, rarade::applicationPages());
    return rarade::run(window);
}
