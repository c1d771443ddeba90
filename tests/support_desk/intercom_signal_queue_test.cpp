/*
 * Three actions go through one queue, each held at a gate the test opens, so the log shows whose
 * body has started. The middle one throws, which must neither block the one behind it nor reach
 * another caller.
 */
#include "app/support_desk/intercom_signal_queue.h"

#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace rarade::test {
namespace {

Task<int> step(QStringList *log, QString name, Completion<> gate, bool fails)
{
    *log << name + QStringLiteral(" starts");
    co_await gate;
    if (fails) {
        throw StateError("refused");
    }
    co_return int(log->size());
}

TEST(IntercomSignalQueue, RunsOneActionAtATimeAndAFailureReachesOnlyItsCaller)
{
    IntercomSignalQueue queue;
    QStringList log;
    Completion<> first;
    Completion<> second;
    Completion<> third;
    // Open from the start, so c waits for its turn and nothing else.
    third.complete();
    std::function<Task<int>()> a = [&] { return step(&log, u"a"_qs, first, false); };
    std::function<Task<int>()> b = [&] { return step(&log, u"b"_qs, second, true); };
    std::function<Task<int>()> c = [&] { return step(&log, u"c"_qs, third, false); };
    Task<int> ta = queue.run(std::move(a));
    Task<int> tb = queue.run(std::move(b));
    Task<int> tc = queue.run(std::move(c));
    EXPECT_EQ(log, QStringList { u"a starts"_qs });
    first.complete();
    EXPECT_EQ(log, (QStringList { u"a starts"_qs, u"b starts"_qs }));
    second.complete();
    EXPECT_EQ(log, (QStringList { u"a starts"_qs, u"b starts"_qs, u"c starts"_qs }));
    // a counted the log when it held one line, so 1 shows it finished before b logged.
    EXPECT_EQ(runToEnd(std::move(ta)), 1);
    EXPECT_THROW(runToEnd(std::move(tb)), StateError);
    EXPECT_EQ(runToEnd(std::move(tc)), 3);
}

} // namespace
} // namespace rarade::test
