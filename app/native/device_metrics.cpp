/*
 * Takes one sample of free memory, free storage, process memory and processor load as a JSON
 * object. Sources the caller left empty are filled with readers of this system, whose texts go
 * through small parsers that give nothing when the value is absent. The readings share one try
 * block, so an Error keeps the figures stored before it. Processor load needs two readings with a
 * wait between them and comes last, so the other figures do not depend on it.
 */
#include "app/native/device_metrics.h"

#include "app/core/errors.h"
#include "app/native/user_folders.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace rarade::native {

Q_LOGGING_CATEGORY(lcDeviceMetrics, "rarade.native.metrics", QtWarningMsg)

namespace {

QByteArray readSystemFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileSystemError("System figures unreadable", path, errno);
    }
    return file.readAll();
}

std::optional<qint64> statvfsAvailable(const QString &folder)
{
    // Before the folder is first made, the drive it will be made on.
    QFileInfo place(folder);
    // Climbs one parent at a time: for /home/u/a/b where only /home/u exists, it stops at /home/u.
    // The later tests end the loop at the root or at a path that is its own parent.
    while (!place.exists() && !place.isRoot() && place.absoluteFilePath() != place.absolutePath()) {
        place = QFileInfo(place.absolutePath());
    }
    struct statvfs figures { };
    if (::statvfs(QFile::encodeName(place.absoluteFilePath()).constData(), &figures) != 0) {
        return std::nullopt;
    }
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize. Both are
    // widened to 64 bits before multiplying.
    return qint64(figures.f_bavail) * qint64(figures.f_frsize);
}

void fillSystemSources(DeviceMetricsSources &sources)
{
    if (!sources.availableMemory) {
        sources.availableMemory
            = [] { return memAvailableBytes(readSystemFile(QStringLiteral("/proc/meminfo"))); };
    }
    if (!sources.applicationFolder) {
        sources.applicationFolder = [] { return applicationDataFolder(); };
    }
    if (!sources.freeSpace) {
        sources.freeSpace = statvfsAvailable;
    }
    if (!sources.residentMemory) {
        sources.residentMemory = [] {
            return residentBytes(readSystemFile(QStringLiteral("/proc/self/statm")), ::sysconf(_SC_PAGESIZE));
        };
    }
    if (!sources.processorTimes) {
        sources.processorTimes
            = [] { return processorTimesOf(readSystemFile(QStringLiteral("/proc/stat"))); };
    }
    if (!sources.timers) {
        sources.timers = &TimerSource::system();
    }
}

void store(Json &metrics, const char *key, const std::optional<qint64> &value)
{
    if (value) {
        metrics[key] = *value;
    }
}

} // namespace

std::optional<double> processorLoad(const ProcessorTimes &first, const ProcessorTimes &second)
{
    const double total = second.total - first.total;
    // Written as a negation so that a NaN difference is turned away too, along with zero and
    // negative ones; the division below then has a positive divisor.
    if (!(total > 0)) {
        return std::nullopt;
    }
    // If total goes from 1000 to 1200 and idle from 700 to 850, 150 of 200 units were idle and the
    // load is 25. An idle count that falls between readings would give more than 100, which the
    // clamp holds back.
    const double busy = (1 - (second.idle - first.idle) / total) * 100;
    return std::clamp(busy, 0.0, 100.0);
}

std::optional<qint64> memAvailableBytes(const QByteArray &meminfo)
{
    for (const QByteArray &line : meminfo.split('\n')) {
        if (!line.startsWith("MemAvailable:")) {
            continue;
        }
        // 13 is the length of "MemAvailable:". A line ending in "2048 kB" splits into 2048 and kB
        // and gives 2097152 bytes. value() returns an empty array past the end, so a short line
        // fails the tests below instead of reading out of range.
        const QList<QByteArray> fields = line.mid(13).simplified().split(' ');
        bool ok = false;
        const qint64 kib = fields.value(0).toLongLong(&ok);
        if (ok && kib >= 0 && fields.value(1) == "kB") {
            return kib * 1024;
        }
    }
    return std::nullopt;
}

std::optional<ProcessorTimes> processorTimesOf(const QByteArray &stat)
{
    for (const QByteArray &line : stat.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The exact match takes the line summed over all processors and passes over "cpu0", "cpu1"
        // and so on. Five fields are the least that include the idle column.
        if (fields.value(0) != "cpu" || fields.size() < 5) {
            continue;
        }
        // user nice system idle iowait irq softirq steal; guest and guest_nice are counted in user and
        // nice already.
        ProcessorTimes times;
        // Stops after column 8, or earlier on a shorter line. For "cpu 10 0 5 80 5" the total is
        // 100 and idle is 85, since columns 4 and 5 count as idle.
        for (int column = 1; column < std::min<qsizetype>(fields.size(), 9); ++column) {
            bool ok = false;
            const double value = fields[column].toDouble(&ok);
            if (!ok || value < 0) {
                return std::nullopt;
            }
            times.total += value;
            if (column == 4 || column == 5) {
                times.idle += value;
            }
        }
        return times;
    }
    return std::nullopt;
}

std::optional<qint64> residentBytes(const QByteArray &statm, qint64 pageSize)
{
    const QList<QByteArray> fields = statm.simplified().split(' ');
    bool ok = false;
    // The second field holds the resident pages: 500 pages of 4096 bytes give 2048000.
    const qint64 pages = fields.value(1).toLongLong(&ok);
    if (!ok || pages < 0 || pageSize <= 0) {
        return std::nullopt;
    }
    return pages * pageSize;
}

Task<Json> collectDeviceMetrics(DeviceMetricsSources sources)
{
    // The four keys exist before anything is measured.
    Json metrics = Json::object();
    metrics["device_cpu_percent"] = nullptr;
    metrics["available_memory_bytes"] = nullptr;
    metrics["storage_available_bytes"] = nullptr;
    metrics["app_memory_bytes"] = nullptr;
    fillSystemSources(sources);
    try {
        store(metrics, "available_memory_bytes", sources.availableMemory());
        store(metrics, "storage_available_bytes", sources.freeSpace(sources.applicationFolder()));
        store(metrics, "app_memory_bytes", sources.residentMemory());
        const std::optional<ProcessorTimes> first = sources.processorTimes();
        // The timer pointer is set by now, because fillSystemSources() replaced a null one.
        co_await sleepFor(processorSampleGap, *sources.timers);
        const std::optional<ProcessorTimes> second = sources.processorTimes();
        if (first && second) {
            if (const auto load = processorLoad(*first, *second)) {
                metrics["device_cpu_percent"] = *load;
            }
        }
    } catch (const Error &error) {
        qCDebug(lcDeviceMetrics, "device figures stopped: %s", error.what());
    }
    co_return metrics;
}

} // namespace rarade::native
