#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The machine's hardware serial number, as the office's device records name it. On this system it
// is the DMI product serial (/sys/class/dmi/id/product_serial; in place of the BIOS serial the
// original asks Windows for), which only a privileged user can usually read: then there is none.
// The reading is made once per process and shared; it never fails.
namespace rarade::native {

inline constexpr char dmiProductSerialPath[] = "/sys/class/dmi/id/product_serial";

// The serial from raw bytes: trimmed; nothing when empty or longer than 128 characters.
std::optional<QString> normalisedHardwareSerial(const QByteArray &raw);

// One reading shared by every caller: the first get() starts it on a worker, later calls share its
// result. A reading that throws, gives nothing or takes longer than limit gives nothing.
class HardwareSerial {
public:
    using Reader = std::function<std::optional<QByteArray>()>;
    static constexpr Milliseconds defaultLimit = std::chrono::seconds(5);

    explicit HardwareSerial(
        Reader reader, Milliseconds limit = defaultLimit, TimerSource &timers = TimerSource::system());
    Task<std::optional<QString>> get();

private:
    struct State;
    std::shared_ptr<State> state_;
};

// Reads the file at path whole, nothing when it cannot be read.
std::optional<QByteArray> readSerialFile(const QString &path);

// The process's one reading of the DMI product serial.
Task<std::optional<QString>> officeHardwareSerial();

} // namespace rarade::native
