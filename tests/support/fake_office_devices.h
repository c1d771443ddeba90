#pragma once

#include "app/core/clock.h"
#include "app/core/errors.h"
#include "app/core/task.h"
#include "app/native/office_device_backend.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QSet>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

// An office LAN in memory for the device inventory: the interfaces, adapters and neighbour cache a
// test sets, echo requests that answer at once for the hosts marked answering and otherwise wait
// for their round to end, and reverse names that answer at once, or never for the slow ones. It
// counts the echo requests, how many were waiting at once, and every address asked.
namespace rarade::test {

inline quint32 ipv4(const char *text)
{
    return QHostAddress(QString::fromLatin1(text)).toIPv4Address();
}

// The result of task, advancing time by step until it is done (at most steps times): the
// inventory's rounds and waits run on hand-driven time.
template<class T> T runAdvancing(Task<T> task, ManualTime &time, Milliseconds step, int steps = 400)
{
    Shared<T> running(std::move(task));
    for (int i = 0; i < steps && !running.isDone(); ++i) {
        time.advance(step);
    }
    EXPECT_TRUE(running.isDone());
    return runToEnd(running.get());
}

class FakeOfficeDevices final : public native::OfficeDeviceBackend {
public:
    ~FakeOfficeDevices() override
    {
        for (const Completion<QString> &lookup : slowLookups_) {
            lookup.complete(QString());
        }
    }

    QList<native::ListedInterface> listed;
    bool listingFails = false;
    QList<native::AdapterAddress> adapterList;
    bool adaptersFail = false;
    QList<native::NeighbourEntry> cache;
    // Nothing is pinged, as where the system refuses echo sockets.
    bool echoRefused = false;
    QSet<quint32> answering;
    std::map<quint32, QString> names;
    QSet<quint32> slowNames;
    QString local = QStringLiteral("office-pc");

    // What the inventory asked.
    QList<quint32> echoed;
    int echoesWaiting = 0;
    int mostEchoesAtOnce = 0;

    QList<native::ListedInterface> interfaces() override
    {
        if (listingFails) {
            throw StateError("listing refused");
        }
        return listed;
    }
    QList<native::AdapterAddress> adapters() override
    {
        if (adaptersFail) {
            throw StateError("adapters refused");
        }
        return adapterList;
    }
    QList<native::NeighbourEntry> neighbours() override { return cache; }
    std::unique_ptr<native::OfficeEchoProbe> openEchoProbe() override
    {
        if (echoRefused) {
            return nullptr;
        }
        return std::make_unique<Probe>(*this);
    }
    Task<QString> reverseName(quint32 address) override
    {
        if (slowNames.contains(address)) {
            Completion<QString> lookup;
            slowLookups_.push_back(lookup);
            return awaitLookup(lookup);
        }
        const auto at = names.find(address);
        return ready(at == names.end() ? QString() : at->second);
    }
    QString localName() override { return local; }

private:
    class Probe final : public native::OfficeEchoProbe {
    public:
        explicit Probe(FakeOfficeDevices &lan)
            : lan_(lan)
        {
        }
        Task<bool> echo(quint32 target, AbortSignal abort) override { return lan_.echo(target, abort); }

    private:
        FakeOfficeDevices &lan_;
    };

    static Task<QString> ready(QString name) { co_return name; }
    static Task<QString> awaitLookup(Completion<QString> lookup) { co_return co_await lookup; }

    Task<bool> echo(quint32 target, AbortSignal abort)
    {
        echoed.append(target);
        if (answering.contains(target)) {
            co_return true;
        }
        ++echoesWaiting;
        mostEchoesAtOnce = std::max(mostEchoesAtOnce, echoesWaiting);
        Completion<bool> ended;
        const AbortSignal::Subscription stop = abort.onAbort([ended] { ended.complete(false); });
        const bool replied = co_await ended;
        --echoesWaiting;
        co_return replied;
    }

    std::vector<Completion<QString>> slowLookups_;
};

} // namespace rarade::test
