// The hardware serial: its normalisation, the one shared reading and its limits.
#include "app/native/hardware_serial.h"

#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThreadPool>

#include <QTemporaryDir>

#include <atomic>
#include <future>
#include <thread>

namespace rarade::native {
namespace {

using namespace std::chrono_literals;
using test::runToEnd;

TEST(HardwareSerial, NormalisesTheRawReading)
{
    struct Case {
        const char *name;
        QByteArray raw;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        { "trimmed", "  PF3ABC12\n", QStringLiteral("PF3ABC12") },
        { "empty", "", std::nullopt },
        { "only blanks", " \n\t", std::nullopt },
        { "128 characters", QByteArray(128, 'A') + '\n', QString(128, QLatin1Char('A')) },
        { "129 characters", QByteArray(129, 'A'), std::nullopt },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(normalisedHardwareSerial(c.raw), c.expected) << c.name;
    }
}

TEST(HardwareSerial, ReadsTheFileOrGivesNothing)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("product_serial")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SN-0042\n");
    file.close();
    EXPECT_EQ(readSerialFile(file.fileName()), QByteArray("SN-0042\n"));
    EXPECT_EQ(readSerialFile(dir.filePath(QStringLiteral("missing"))), std::nullopt);
}

TEST(HardwareSerial, OneReadingIsSharedByEveryCaller)
{
    auto reads = std::make_shared<std::atomic<int>>(0);
    HardwareSerial serial([reads] {
        ++*reads;
        std::this_thread::sleep_for(50ms);
        return std::optional<QByteArray>("SERIAL-1 ");
    });
    auto both = [](HardwareSerial *s) -> Task<std::pair<std::optional<QString>, std::optional<QString>>> {
        auto first = s->get();
        auto second = s->get();
        auto a = co_await std::move(first);
        auto b = co_await std::move(second);
        co_return std::pair { a, b };
    };
    const auto [a, b] = runToEnd(both(&serial));
    EXPECT_EQ(a, QStringLiteral("SERIAL-1"));
    EXPECT_EQ(b, QStringLiteral("SERIAL-1"));
    EXPECT_EQ(runToEnd(serial.get()), QStringLiteral("SERIAL-1"));
    EXPECT_EQ(reads->load(), 1);
}

TEST(HardwareSerial, ASlowOrFailingReadingGivesNothing)
{
    // The reading outlasts the limit for certain: it ends only once the limit has run out on the
    // hand-driven clock, however the machine's load delays the worker or the event loop.
    ManualTime time;
    std::promise<void> limitPassed;
    HardwareSerial slow(
        [passed = limitPassed.get_future().share()] {
            passed.wait();
            return std::optional<QByteArray>("LATE");
        },
        100ms, time);
    auto reading = slow.get();
    time.advance(100ms);
    limitPassed.set_value();
    EXPECT_EQ(runToEnd(std::move(reading)), std::nullopt);
    // Let the late reading end before the process does, so nothing of it is left behind.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();

    HardwareSerial failing([]() -> std::optional<QByteArray> { throw std::runtime_error("no access"); });
    EXPECT_EQ(runToEnd(failing.get()), std::nullopt);
}

TEST(HardwareSerial, TheMachineReadingNeverFailsAndIsStable)
{
    const auto first = runToEnd(officeHardwareSerial(), 10s);
    const auto second = runToEnd(officeHardwareSerial(), 1s);
    EXPECT_EQ(first, second);
    if (first) {
        EXPECT_LE(first->size(), 128);
        EXPECT_EQ(*first, first->trimmed());
    }
}

} // namespace
} // namespace rarade::native
