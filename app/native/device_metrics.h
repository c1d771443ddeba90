#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// One quick sample of this computer's resources for the support centre's consented diagnostics:
// {"device_cpu_percent", "available_memory_bytes", "storage_available_bytes", "app_memory_bytes"},
// always those four keys in that order, each a number or null. The original asks Windows; here:
// - processor load: two "/proc/stat" readings 400 ms apart, the share of time not idle (idle plus
//   iowait against the sum of the time columns, user to steal; guest time is already in user);
// - memory: "MemAvailable" of "/proc/meminfo";
// - storage: statvfs (f_bavail × f_frsize) of the application-support folder, or of its nearest
//   existing parent before it is first made;
// - application memory: the resident pages of "/proc/self/statm" times the page size.
// Memory, storage, application memory, then processor: a source that cannot be read at all ends the
// collection there, leaving the rest null; a reading without the value leaves that one key null.
namespace rarade::native {

// The processor's idle time and total time so far, in the same units.
struct ProcessorTimes {
    double idle = 0;
    double total = 0;
};

struct DeviceMetricsSources {
    // Each throws when its source cannot be read; nothing means it has no such value.
    std::function<std::optional<qint64>()> availableMemory;
    std::function<QString()> applicationFolder;
    std::function<std::optional<qint64>(const QString &folder)> freeSpace;
    std::function<std::optional<qint64>()> residentMemory;
    std::function<std::optional<ProcessorTimes>()> processorTimes;
    // The 400 ms between the processor readings. Null: the system's.
    TimerSource *timers = nullptr;
};

inline constexpr std::chrono::milliseconds processorSampleGap { 400 };

// Never fails. Null sources: this system's.
Task<Json> collectDeviceMetrics(DeviceMetricsSources sources = {});

// (1 − idle difference ÷ total difference) × 100, held to 0..100; none unless the total grew.
std::optional<double> processorLoad(const ProcessorTimes &first, const ProcessorTimes &second);

// The readers of this system's texts, for tests.
std::optional<qint64> memAvailableBytes(const QByteArray &meminfo);
std::optional<ProcessorTimes> processorTimesOf(const QByteArray &stat);
std::optional<qint64> residentBytes(const QByteArray &statm, qint64 pageSize);

} // namespace rarade::native
