// Cold starts of the built program on the public demo office: from spawning the process to its
// first painted frame, which the program reports on the same monotonic clock. Each start gets
// fresh HOME and XDG folders, so it draws a new installation identifier and finds no state.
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

// Milliseconds from spawn to first frame, or a negative value when the start failed.
double coldStart()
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
    process.start(QString::fromUtf8(RARADE_LAUNCHER_PATH), { QStringLiteral("--open-public-demo") });
    if (!process.waitForFinished(120'000) || process.exitCode() != 0) {
        std::fprintf(stderr, "start failed: %s\n", process.readAllStandardError().constData());
        return -1;
    }
    const QJsonObject report = QJsonDocument::fromJson(process.readAllStandardOutput().trimmed()).object();
    const qint64 frame = report.value(QStringLiteral("firstFrameNs")).toString().toLongLong();
    const qint64 spawn
        = std::chrono::duration_cast<std::chrono::nanoseconds>(spawned.time_since_epoch()).count();
    return double(frame - spawn) / 1e6;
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
        const double ms = coldStart();
        if (ms < 0) {
            return 1;
        }
        std::printf("start %d: %.1f ms\n", i + 1, ms);
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("median of %d cold starts to the first frame: %.1f ms\n", starts, times[starts / 2]);
    std::printf("load average before: %s, after: %s\n", before.constData(), load().constData());
    return 0;
}
