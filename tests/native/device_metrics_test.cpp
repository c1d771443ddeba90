// This computer's resource figures for support: the load of two processor readings, the null rule,
// the order in which a failing source stops the rest, and the readers of the system's texts.
#include "app/native/device_metrics.h"

#include "app/core/errors.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace rarade::native {
namespace {

TEST(DeviceMetrics, TheProcessorLoadOfTwoReadings)
{
    struct Row {
        const char *name;
        ProcessorTimes first, second;
        std::optional<double> load;
    };
    const std::vector<Row> rows = {
        { "idle 100 to 150 over total 200 to 300", { 100, 200 }, { 150, 300 }, 50.0 },
        { "equal totals", { 100, 200 }, { 100, 200 }, std::nullopt },
        { "a smaller second total", { 100, 300 }, { 100, 200 }, std::nullopt },
        { "an idle difference above the total's", { 100, 200 }, { 250, 300 }, 0.0 },
        { "a negative idle difference", { 150, 200 }, { 100, 300 }, 100.0 },
        { "never idle", { 100, 200 }, { 100, 300 }, 100.0 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(processorLoad(row.first, row.second), row.load);
    }
}

class DeviceMetricsCollection : public ::testing::Test {
protected:
    // Sources that answer the given figures; the processor readings in turn.
    DeviceMetricsSources sources()
    {
        DeviceMetricsSources given;
        given.availableMemory = [this] { return memory; };
        given.applicationFolder = [] { return u"/data/rarade"_qs; };
        given.freeSpace = [this](const QString &folder) {
            folders << folder;
            return storage;
        };
        given.residentMemory = [this] { return resident; };
        given.processorTimes = [this]() -> std::optional<ProcessorTimes> {
            ++readings;
            if (readings == 1) {
                return ProcessorTimes { 100, 200 };
            }
            return ProcessorTimes { 150, 300 };
        };
        given.timers = &time;
        return given;
    }
    Json collect(DeviceMetricsSources given)
    {
        Shared<Json> running(collectDeviceMetrics(std::move(given)));
        if (!running.isDone()) {
            time.advance(std::chrono::milliseconds(399));
            EXPECT_FALSE(running.isDone()) << "the second reading waits 400 ms";
            time.advance(std::chrono::milliseconds(1));
        }
        return test::runToEnd(running.get());
    }

    ManualTime time;
    std::optional<qint64> memory = 8'000'000'000;
    std::optional<qint64> storage = 120'000'000'000;
    std::optional<qint64> resident = 150'000'000;
    QStringList folders;
    int readings = 0;
};

TEST_F(DeviceMetricsCollection, FourKeysInTheirOrder)
{
    EXPECT_EQ(collect(sources()).dump(),
        R"({"device_cpu_percent":50.0,"available_memory_bytes":8000000000,)"
        R"("storage_available_bytes":120000000000,"app_memory_bytes":150000000})");
    EXPECT_EQ(folders, QStringList { u"/data/rarade"_qs });
    EXPECT_EQ(readings, 2);
}

TEST_F(DeviceMetricsCollection, AValueMissingFromItsSourceIsNullAlone)
{
    memory.reset();
    storage.reset();
    const Json metrics = collect(sources());
    EXPECT_TRUE(metrics.at("available_memory_bytes").is_null());
    EXPECT_TRUE(metrics.at("storage_available_bytes").is_null());
    EXPECT_EQ(json::integer(metrics, "app_memory_bytes"), 150'000'000);
    EXPECT_EQ(metrics.at("device_cpu_percent").get<double>(), 50.0);
}

TEST_F(DeviceMetricsCollection, AnUnreadableSourceEndsTheCollectionThere)
{
    struct Row {
        const char *name;
        std::function<void(DeviceMetricsSources &)> fail;
        const char *expected;
    };
    const auto unreadable = [] { return FileSystemError("System figures unreadable", u"/proc/x"_qs, 2); };
    const std::vector<Row> rows = {
        { "application memory: memory and storage stay",
            [unreadable](DeviceMetricsSources &s) {
                s.residentMemory = [unreadable]() -> std::optional<qint64> { throw unreadable(); };
            },
            R"({"device_cpu_percent":null,"available_memory_bytes":8000000000,)"
            R"("storage_available_bytes":120000000000,"app_memory_bytes":null})" },
        { "the folder lookup: only memory stays",
            [unreadable](DeviceMetricsSources &s) {
                s.applicationFolder = [unreadable]() -> QString { throw unreadable(); };
            },
            R"({"device_cpu_percent":null,"available_memory_bytes":8000000000,)"
            R"("storage_available_bytes":null,"app_memory_bytes":null})" },
        { "every source: four nulls",
            [unreadable](DeviceMetricsSources &s) {
                s.availableMemory = [unreadable]() -> std::optional<qint64> { throw unreadable(); };
                s.applicationFolder = [unreadable]() -> QString { throw unreadable(); };
                s.residentMemory = [unreadable]() -> std::optional<qint64> { throw unreadable(); };
                s.processorTimes = [unreadable]() -> std::optional<ProcessorTimes> { throw unreadable(); };
            },
            R"({"device_cpu_percent":null,"available_memory_bytes":null,)"
            R"("storage_available_bytes":null,"app_memory_bytes":null})" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        readings = 0;
        DeviceMetricsSources given = sources();
        row.fail(given);
        EXPECT_EQ(collect(std::move(given)).dump(), row.expected);
        EXPECT_EQ(readings, 0) << "the processor is read last";
    }
}

TEST(DeviceMetrics, OnThisMachineAllFourAreNumbers)
{
    const Json metrics = test::runToEnd(collectDeviceMetrics());
    ASSERT_EQ(metrics.size(), 4u);
    for (const auto &[key, value] : metrics.items()) {
        EXPECT_TRUE(value.is_number()) << key;
    }
    const double load = metrics.at("device_cpu_percent").get<double>();
    EXPECT_GE(load, 0.0);
    EXPECT_LE(load, 100.0);
    EXPECT_GT(json::integer(metrics, "app_memory_bytes").value_or(0), 0);
}

TEST(DeviceMetrics, TheSystemsTextsAreRead)
{
    EXPECT_EQ(memAvailableBytes("MemTotal:       16318788 kB\nMemFree:  1 kB\nMemAvailable:    9876543 kB\n"),
        qint64(9876543) * 1024);
    EXPECT_EQ(memAvailableBytes("MemTotal:       16318788 kB\n"), std::nullopt);
    const auto times = processorTimesOf("cpu  10 20 30 400 50 6 7 8 90 100\ncpu0 1 2 3 4 5 6 7 8 9 10\n");
    ASSERT_TRUE(times);
    EXPECT_EQ(times->idle, 450);
    EXPECT_EQ(times->total, 531);
    EXPECT_EQ(processorTimesOf("intr 1 2 3\n"), std::nullopt);
    EXPECT_EQ(residentBytes("12345 678 90 1 0 2 0\n", 4096), qint64(678) * 4096);
    EXPECT_EQ(residentBytes("", 4096), std::nullopt);
}

} // namespace
} // namespace rarade::native
