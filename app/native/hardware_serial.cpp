/*
 * Reads a serial through a supplied function, tidies it and shares one outcome among callers. The
 * first get() starts the reading under a time limit and stores it in the state; later calls wait
 * on that same reading, even if it ended with nothing, so there is no second attempt.
 */
#include "app/native/hardware_serial.h"

#include <QFile>

namespace rarade::native {

std::optional<QString> normalisedHardwareSerial(const QByteArray &raw)
{
    const QString text = QString::fromUtf8(raw).trimmed();
    if (text.isEmpty() || text.size() > 128) {
        return std::nullopt;
    }
    return text;
}

std::optional<QByteArray> readSerialFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // A serial is short; a file that goes on is not one.
    QByteArray bytes = file.read(4096);
    // An empty file without a read error is passed on as empty bytes, which
    // normalisedHardwareSerial() turns into nothing.
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes;
}

struct HardwareSerial::State {
    Reader reader;
    Milliseconds limit;
    TimerSource *timers;
    std::optional<Shared<std::optional<QString>>> reading;
};

namespace {

Task<std::optional<QString>> readOnce(HardwareSerial::Reader reader, Milliseconds limit, TimerSource *timers)
{
    try {
        auto raw = co_await withTimeout(
            runOnWorker(std::move(reader)), limit, "Hardware serial timed out", *timers);
        if (!raw) {
            co_return std::nullopt;
        }
        co_return normalisedHardwareSerial(*raw);
    } catch (const std::exception &) {
        // Never fails: a slow or failing reading means the machine has no serial to offer.
        co_return std::nullopt;
    }
}

} // namespace

HardwareSerial::HardwareSerial(Reader reader, Milliseconds limit, TimerSource &timers)
    : state_(std::make_shared<State>(State { std::move(reader), limit, &timers, std::nullopt }))
{
}

Task<std::optional<QString>> HardwareSerial::get()
{
    if (!state_->reading) {
        // readOnce() takes its parameters by value, so the running coroutine holds its own copy of
        // the reader and does not reach back into the state.
        state_->reading.emplace(readOnce(state_->reader, state_->limit, state_->timers));
    }
    return state_->reading->get();
}

Task<std::optional<QString>> officeHardwareSerial()
{
    // The local static is built on the first call and kept until the process exits, which makes
    // the reading shared process-wide.
    static HardwareSerial serial([] { return readSerialFile(QString::fromLatin1(dmiProductSerialPath)); });
    return serial.get();
}

} // namespace rarade::native
