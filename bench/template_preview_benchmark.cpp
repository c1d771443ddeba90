// The independent template preview: from the call in the first process to the first painted frame
// of the preview process's window, which the built program reports on the same monotonic clock,
// beside a cold start of the program on the demo office (spawn to first frame). Each run gets fresh
// HOME and XDG folders.
#include <nlohmann/json.hpp>

#include "app/core/task.h"
#include "app/templates/template_preview_handover.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

constexpr int runs = 5;

qint64 monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Fresh folders for the program, in the environment its children inherit.
void useFreshHome(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toUtf8());
    for (const char *name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" }) {
        qputenv(name, (home.path() + u'/' + QString::fromLatin1(name)).toUtf8());
    }
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
}

qint64 reportedFrame(const QByteArray &output)
{
    for (const QByteArray &line : output.split('\n')) {
        const QJsonObject report = QJsonDocument::fromJson(line.trimmed()).object();
        if (report.contains(u"firstFrameNs")) {
            return report.value(u"firstFrameNs").toString().toLongLong();
        }
    }
    return -1;
}

rarade::Task<> preview(bool *done)
{
    rarade::templates::IndependentPreviewOptions options;
    options.executable = QString::fromUtf8(RARADE_LAUNCHER_PATH);
    rarade::Json record = rarade::Json::object();
    record["title"] = "مذكرة دفاع مدنية";
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "الموكل: {{client_name}} · الملف: {{case_number}} · نص تدريبي ببيانات وهمية.\n";
    }
    record["text"] = text;
    record["arabic"] = true;
    // The report closes the preview's window at its first frame: the call then ends as back.
    const bool approved
        = co_await rarade::templates::openIndependentTemplatePreview(std::move(record), options);
    Q_UNUSED(approved);
    *done = true;
}

// Milliseconds from the call to the preview's first frame, or a negative value on failure.
double previewStart()
{
    QTemporaryDir home;
    useFreshHome(home);
    // The preview process's output goes where this process's does: into a file for the while.
    QTemporaryFile output;
    if (!output.open()) {
        return -1;
    }
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(output.handle(), STDOUT_FILENO);
    bool done = false;
    QEventLoop loop;
    const qint64 called = monotonicNanoseconds();
    rarade::launch(qApp, preview(&done),
        [](const rarade::Error &error) { std::fprintf(stderr, "preview failed: %s\n", error.what()); });
    while (!done) {
        loop.processEvents(QEventLoop::WaitForMoreEvents, 100);
        if (monotonicNanoseconds() - called > 120'000'000'000LL) {
            break;
        }
    }
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    QFile written(output.fileName());
    const qint64 frame = written.open(QIODevice::ReadOnly) ? reportedFrame(written.readAll()) : -1;
    return done && frame > 0 ? double(frame - called) / 1e6 : -1;
}

// Milliseconds from spawning the program on the demo office to its first frame.
double demoStart()
{
    QTemporaryDir home;
    useFreshHome(home);
    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    const qint64 spawned = monotonicNanoseconds();
    process.start(QString::fromUtf8(RARADE_LAUNCHER_PATH), { QStringLiteral("--open-public-demo") });
    if (!process.waitForFinished(120'000) || process.exitCode() != 0) {
        return -1;
    }
    const qint64 frame = reportedFrame(process.readAllStandardOutput());
    return frame > 0 ? double(frame - spawned) / 1e6 : -1;
}

QByteArray load()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("unknown");
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("ZIRORE_VAVOZ_FIRST_FRAME_REPORT", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const QByteArray before = load();
    std::vector<double> previews;
    std::vector<double> demos;
    for (int i = 0; i < runs; ++i) {
        const double shown = previewStart();
        const double demo = demoStart();
        if (shown < 0 || demo < 0) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
        std::printf("run %d: preview %.1f ms, demo cold start %.1f ms\n", i + 1, shown, demo);
        previews.push_back(shown);
        demos.push_back(demo);
    }
    const double preview = median(previews);
    const double demo = median(demos);
    std::printf(
        "median of %d: call to the preview's first frame %.1f ms, demo cold start %.1f ms, ratio %.2f\n",
        runs, preview, demo, preview / demo);
    std::printf("load average before: %s, after: %s\n", before.constData(), load().constData());
    return 0;
}
