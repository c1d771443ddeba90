// The desktop chrome's web view with the chrome's own page: from a new view to the page's "ready"
// and to its first script done (median of 5, beside the first start, which starts the engine too);
// a 1 MiB picture sent as the page's asset in pieces of 147,456 bytes, each script awaited (median
// of 5); and the memory of every process of the program once the page is up (the sum of the RSS of
// the process tree: the program, the render process and the engine's zygotes). Runs offscreen
// unless QT_QPA_PLATFORM says otherwise. Run by hand: chrome_benchmark.
#include "app/registry/web_chrome/web_engine_chrome_view.h"
#include "app/registry/web_chrome/web_engine_process.h"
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

constexpr int kRuns = 5;
constexpr qsizetype kPiece = 147456;
constexpr qsizetype kPicture = 1024 * 1024;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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

Task<> flagged(Task<> task, bool *done)
{
    co_await std::move(task);
    *done = true;
}

void runScript(ChromeWebView &view, const QString &script)
{
    bool done = false;
    Task<> running = flagged(view.runScript(script), &done);
    spinUntil([&done] { return done; }, "a script's end");
}

QString pageText()
{
    QFile file(QStringLiteral(":/assets/desktop/zirorevavoz-runtime.html"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "the chrome's page is not among the resources\n");
        std::exit(1);
    }
    return QString::fromUtf8(file.readAll());
}

// The resident memory of this process and of every process under it, in KiB, by pid.
std::map<pid_t, qint64> processTree()
{
    std::map<pid_t, pid_t> parents;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // pid (name) state ppid ...: the name may hold spaces, so read after its closing bracket.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1) {
            parents[pid] = pid_t(fields.at(1).toInt());
        }
    }
    std::map<pid_t, qint64> tree;
    for (const auto &[pid, parent] : parents) {
        pid_t up = pid;
        while (up > 1 && up != getpid()) {
            up = parents.count(up) ? parents[up] : 0;
        }
        if (up != getpid()) {
            continue;
        }
        QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
        if (statm.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> pages = statm.readAll().split(' ');
            tree[pid] = pages.size() > 1 ? pages.at(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
        }
    }
    return tree;
}

int run()
{
    const QString html = pageText();
    QByteArray picture(kPicture, Qt::Uninitialized);
    QRandomGenerator generator(38);
    generator.fillRange(reinterpret_cast<quint32 *>(picture.data()), picture.size() / 4);

    QWidget window;
    window.resize(1280, 800);
    window.show();
    std::vector<double> toReady;
    std::vector<double> toScript;
    std::vector<double> toPicture;
    double firstReady = 0;
    std::map<pid_t, qint64> memory;
    for (int i = 0; i <= kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto view = std::make_unique<WebEngineChromeView>(&window);
        view->widget()->resize(window.size());
        view->widget()->show();
        bool ready = false;
        QObject::connect(view.get(), &ChromeWebView::posted, &window, [&ready](const QString &message) {
            ready = ready || message.contains(QLatin1String("\"ready\""));
        });
        view->load(html);
        spinUntil([&ready] { return ready; }, "the page's ready");
        const double readyMs = double(timer.nsecsElapsed()) / 1e6;
        runScript(*view, QStringLiteral("state.page=\"dash\";render();"));
        const double scriptMs = double(timer.nsecsElapsed()) / 1e6;

        QElapsedTimer sending;
        sending.start();
        for (qsizetype at = 0; at < picture.size(); at += kPiece) {
            const bool last = at + kPiece >= picture.size();
            runScript(*view,
                QStringLiteral("raradeAsset(\"header\",\"image/jpeg\",\"%1\",%2);")
                    .arg(QString::fromLatin1(picture.mid(at, kPiece).toBase64()),
                        last ? QStringLiteral("true") : QStringLiteral("false")));
        }
        const double pictureMs = double(sending.nsecsElapsed()) / 1e6;
        if (i == 0) {
            firstReady = readyMs;
        } else { // the first start also starts the engine
            toReady.push_back(readyMs);
            toScript.push_back(scriptMs);
            toPicture.push_back(pictureMs);
        }
        if (i == kRuns) {
            memory = processTree();
        }
    }
    qint64 total = 0;
    for (const auto &[pid, kib] : memory) {
        total += kib;
    }
    std::printf("chrome page start: first %.0f ms to ready (engine start included); then median %.0f ms to "
                "ready, %.0f ms to the first script done (%d runs)\n",
        firstReady, median(toReady), median(toScript), kRuns);
    std::printf("1 MiB picture in %lld pieces of %lld bytes: median %.0f ms\n",
        (long long)((kPicture + kPiece - 1) / kPiece), (long long)kPiece, median(toPicture));
    std::printf("memory with the page up: %lld MiB in %zu processes (program %lld MiB)\n",
        (long long)(total / 1024), memory.size(), (long long)(memory[getpid()] / 1024));
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    rarade::prepareWebEngineProcess();
    return rarade::bench::runWidgetBenchmark(argc, argv, [] { return rarade::run(); });
}
