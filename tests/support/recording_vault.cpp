/*
 * Each operation is logged before it may suspend, so the log keeps the order in which the
 * operations began even when yielding lets their effects on the inner vault interleave.
 */
#include "tests/support/recording_vault.h"

#include "app/core/clock.h"

namespace rarade::test {

namespace {

Task<> giveTurn(bool yield)
{
    if (yield) {
        co_await sleepFor(Milliseconds(1));
    }
}

} // namespace

Task<std::optional<QString>> RecordingVault::read(QString key)
{
    log << QStringLiteral("read ") + key;
    co_await giveTurn(yield);
    co_return co_await inner.read(key);
}

Task<> RecordingVault::write(QString key, QString value)
{
    log << QStringLiteral("write ") + key;
    co_await giveTurn(yield);
    co_await inner.write(key, value);
}

Task<> RecordingVault::delete_(QString key)
{
    log << QStringLiteral("delete ") + key;
    co_await giveTurn(yield);
    co_await inner.delete_(key);
}

std::optional<QString> RecordingVault::entry(const QString &key) const
{
    // Looks straight into the inner vault's map, so a test's own check neither adds to the log nor
    // gives other coroutines a turn.
    const auto it = inner.entries().find(key);
    return it == inner.entries().end() ? std::nullopt : std::optional<QString>(it->second);
}

QStringList RecordingVault::writes() const
{
    QStringList out;
    for (const QString &line : log) {
        if (!line.startsWith(u"read ")) {
            out << line;
        }
    }
    return out;
}

} // namespace rarade::test
