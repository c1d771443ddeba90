// Cold starts of the built program on the public demo office: from spawning the process to its
// first painted frame, which the program reports on the same monotonic clock. Then as many cold
// starts of the program's own start-up (the application library linked in, no launcher) to its
// first frame and to the complete first screen: the chrome's cover gone and its home painted with
// the office's lists (navigation_benchmark --first-screen reports both). Each start gets fresh HOME
// and XDG folders, so it draws a new installation identifier and finds no state.
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int starts = 5;

struct Start {
    double firstFrameMs = -1;
    double uncoveredMs = -1;
    double completeScreenMs = -1;
};

// Milliseconds from spawn to the moments the program reports; negative when the start failed.
Start coldStart(const QString &program, const QStringList &arguments)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char *name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" }) {
        environment.insert(
            QString::fromLatin1(name), home.path() + QLatin1Char('/') + QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("ZIRORE_VAVOZ_FIRST_FRAME_REPORT"), QStringLiteral("1"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    const auto spawned = std::chrono::steady_clock::now();
    process.start(program, arguments);
    if (!process.waitForFinished(120'000) || process.exitCode() != 0) {
        std::fprintf(stderr, "start failed: %s\n", process.readAllStandardError().constData());
        return {};
    }
    // The report is the last line; the web engine may write before it.
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    const QJsonObject report = QJsonDocument::fromJson(lines.back()).object();
    const qint64 spawn
        = std::chrono::duration_cast<std::chrono::nanoseconds>(spawned.time_since_epoch()).count();
    const auto since = [&report, spawn](const char *key) {
        const QString value = report.value(QLatin1String(key)).toString();
        return value.isEmpty() ? -1.0 : double(value.toLongLong() - spawn) / 1e6;
    };
    return { since("firstFrameNs"), since("uncoveredNs"), since("completeScreenNs") };
}

void median(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("median of %d cold starts %s: %.1f ms (%.1f-%.1f)\n", starts, what, times[times.size() / 2],
        times.front(), times.back());
}

QByteArray load()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("unknown");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QByteArray before = load();
    std::vector<double> times;
    for (int i = 0; i < starts; ++i) {
        const Start start
            = coldStart(QString::fromUtf8(RARADE_LAUNCHER_PATH), { QStringLiteral("--open-public-demo") });
        if (start.firstFrameMs < 0) {
            return 1;
        }
        std::printf("start %d: %.1f ms\n", i + 1, start.firstFrameMs);
        times.push_back(start.firstFrameMs);
    }
    median("to the first frame", times);
    std::vector<double> frames;
    std::vector<double> uncovered;
    std::vector<double> screens;
    for (int i = 0; i < starts; ++i) {
        const Start start
            = coldStart(QString::fromUtf8(RARADE_FIRST_SCREEN_PATH), { QStringLiteral("--first-screen") });
        if (start.firstFrameMs < 0 || start.completeScreenMs < 0) {
            return 1;
        }
        std::printf(
            "start %d without the launcher: first frame %.1f ms, chrome uncovered %.1f ms, complete first "
            "screen %.1f ms\n",
            i + 1, start.firstFrameMs, start.uncoveredMs, start.completeScreenMs);
        uncovered.push_back(start.uncoveredMs);
        frames.push_back(start.firstFrameMs);
        screens.push_back(start.completeScreenMs);
    }
    median("without the launcher to the first frame", frames);
    median("without the launcher to the chrome uncovered", uncovered);
    median("without the launcher to the complete first screen", screens);
    std::printf("load average before: %s, after: %s\n", before.constData(), load().constData());
    return 0;
}
