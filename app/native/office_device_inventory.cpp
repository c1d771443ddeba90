/*
 * Builds the device inventory in one pass: adapters and neighbour cache become a bounded target
 * list, the targets are pinged in rounds, and those that replied or were cached get names and go
 * into the JSON. inspectOfficeDevices is the entry point; it puts one time limit over the whole
 * pass and turns an Error from any step into the failed inventory. That limit travels down as an
 * abort signal, and each stage checks it before its result is used. The backend does the system
 * calls, while the bounds are applied here.
 */
#include "app/native/office_device_inventory.h"

#include "app/core/errors.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>
#include <QSet>

#include <vector>

namespace rarade::native {

// At the default warning level the debug messages below stay silent until this category is
// enabled.
Q_LOGGING_CATEGORY(lcOfficeDevices, "rarade.native.officedevices", QtWarningMsg)

namespace {

using Bounds = OfficeInventoryBounds;

// Prefix 0 is handled apart because shifting a 32-bit value by 32 is undefined; 24 gives
// 0xFFFFFF00.
quint32 blockMask(int prefix)
{
    return prefix <= 0 ? 0 : ~quint32(0) << (32 - prefix);
}

// What to ask: the adapters' entries and the addresses worth an echo request.
struct Sweep {
    Json adapters = Json::array();
    QList<quint32> targets;
    QSet<quint32> knownNeighbours;
};

// Candidates keep their first-seen order without duplicates, and that order decides who survives
// the cut at maxTargets.
Sweep plannedSweep(const QList<AdapterAddress> &adapters, const QList<NeighbourEntry> &neighbours)
{
    Sweep sweep;
    QSet<quint32> local;
    QSet<quint32> gateways;
    QList<quint32> candidates;
    QSet<quint32> seen;
    const auto add = [&](quint32 address) {
        if (!seen.contains(address)) {
            seen.insert(address);
            candidates.append(address);
        }
    };
    for (const AdapterAddress &adapter : adapters) {
        if (!privateIpv4(adapter.address) || adapter.prefix < 0 || adapter.prefix > 32) {
            continue;
        }
        const quint32 network = adapter.address & blockMask(adapter.prefix);
        const quint32 last = network | ~blockMask(adapter.prefix);
        local.insert(adapter.address);
        for (const quint32 gateway : adapter.gateways) {
            gateways.insert(gateway);
        }
        sweep.adapters.push_back(Json { { "address", json::toStd(dottedIpv4(adapter.address)) },
            { "prefix", adapter.prefix }, { "name", json::toStd(adapter.name) } });
        // Cached neighbours are added before the sweep of the same block, so they come ahead of
        // its unknown addresses when the list is cut.
        for (const NeighbourEntry &neighbour : neighbours) {
            if (neighbour.interfaceName == adapter.name && neighbour.complete
                && privateIpv4(neighbour.address) && neighbour.address > network
                && neighbour.address < last) {
                sweep.knownNeighbours.insert(neighbour.address);
                add(neighbour.address);
            }
        }
        // A block of at most 256 addresses is swept whole; a larger one only where the cache knows.
        if (adapter.prefix >= 24 && adapter.prefix <= 30) {
            for (quint32 address = network + 1; address < last; ++address) {
                add(address);
            }
        }
    }
    // Filtering waits until all adapters are read, since one adapter's address or gateway may lie
    // in another's block. Excluded addresses do not count towards the limit.
    for (const quint32 address : candidates) {
        if (sweep.targets.size() == Bounds::maxTargets) {
            break;
        }
        if (!local.contains(address) && !gateways.contains(address)) {
            sweep.targets.append(address);
        }
    }
    return sweep;
}

// The targets that answered, asked in rounds of at most 16, each round ending after 500 ms.
Task<QSet<quint32>> answering(std::shared_ptr<OfficeDeviceBackend> backend, QList<quint32> targets,
    TimerSource *timers, AbortSignal abort)
{
    QSet<quint32> answered;
    // Declared outside the loop so that the probe outlives the echo tasks of every round.
    std::unique_ptr<OfficeEchoProbe> probe = backend->openEchoProbe();
    if (!probe) {
        co_return answered;
    }
    for (qsizetype first = 0; first < targets.size(); first += Bounds::echoesAtOnce) {
        abort.throwIfAborted();
        // A child signal lets the timer end this round alone, while an abort of the whole
        // inventory still ends the round too.
        const AbortSignal round = AbortSignal::childOf(abort);
        TimerHandle limit = timers->start(Bounds::echoLimit, [round] { round.abort(); });
        const qsizetype end = std::min<qsizetype>(first + Bounds::echoesAtOnce, targets.size());
        std::vector<Task<bool>> echoes;
        for (qsizetype i = first; i < end; ++i) {
            echoes.push_back(probe->echo(targets[i], round));
        }
        // The replies are awaited in order but share one limit, so a full 256 targets take 16
        // rounds, about 8 seconds at worst.
        for (qsizetype i = first; i < end; ++i) {
            const bool replied = co_await std::move(echoes[std::size_t(i - first)]);
            if (replied) {
                answered.insert(targets[i]);
            }
        }
    }
    // An abort during the last round makes its echoes return false, which must not pass for
    // silence.
    abort.throwIfAborted();
    co_return answered;
}

// The reverse name of one device, or "" when its lookup has not finished in its 100 ms.
Task<QString> nameWithin(Shared<QString> lookup, TimerSource *timers, AbortSignal abort)
{
    QString name;
    try {
        auto found = co_await withTimeout(
            lookup.get(), Bounds::nameWait, "Reverse lookup timed out", *timers, abort);
        name = std::move(found);
    } catch (const TimeoutError &) {
        // Only a hint: the device is listed without it.
    }
    co_return name;
}

Task<Json> inventoryOf(std::shared_ptr<OfficeDeviceBackend> backend, TimerSource *timers, AbortSignal abort)
{
    // A failure here is left to end the inventory, unlike one of the neighbour cache, because
    // without adapters there is no block to look in.
    const QList<AdapterAddress> adapters = backend->adapters();
    QList<NeighbourEntry> neighbours;
    try {
        neighbours = backend->neighbours();
    } catch (const Error &error) {
        // Without the cache the sweep alone decides.
        qCDebug(lcOfficeDevices, "neighbour cache unreadable: %s", error.what());
    }
    Sweep sweep = plannedSweep(adapters, neighbours);
    const QSet<quint32> replied = co_await answering(backend, sweep.targets, timers, abort);

    Json devices = Json::array();
    QList<quint32> deviceAddresses;
    for (const quint32 address : std::as_const(sweep.targets)) {
        const bool responding = replied.contains(address);
        // A silent address stays only if the cache knows it; otherwise nothing suggests a device
        // there.
        if (!responding && !sweep.knownNeighbours.contains(address)) {
            continue;
        }
        devices.push_back(Json { { "address", json::toStd(dottedIpv4(address)) }, { "name", "" },
            { "status", responding ? "responding" : "no_reply" },
            { "known_neighbour", sweep.knownNeighbours.contains(address) } });
        deviceAddresses.append(address);
    }
    // Counted before the cut: with 70 found, 64 are listed, detected_count is 70 and limited is
    // true.
    const qsizetype detected = deviceAddresses.size();
    const qsizetype listed = std::min<qsizetype>(detected, Bounds::maxDevices);
    // Every lookup starts at once; each is then waited for in turn.
    std::vector<Shared<QString>> lookups;
    for (qsizetype i = 0; i < listed; ++i) {
        lookups.emplace_back(backend->reverseName(deviceAddresses[i]));
    }
    Json kept = Json::array();
    // Waiting in turn gives later lookups more time, and bounds this loop to about 6.4 seconds for
    // 64 devices. Index i fits both lists because they were filled together.
    for (qsizetype i = 0; i < listed; ++i) {
        const QString name = co_await nameWithin(lookups[std::size_t(i)], timers, abort);
        Json device = devices.at(std::size_t(i));
        device["name"] = json::toStd(name);
        kept.push_back(std::move(device));
    }
    abort.throwIfAborted();

    Json inventory = Json::object();
    inventory["devices"] = std::move(kept);
    inventory["adapters"] = std::move(sweep.adapters);
    inventory["detected_count"] = detected;
    inventory["limited"] = detected > Bounds::maxDevices;
    // Stays false even on success, since a device that is neither cached nor answering goes
    // unseen; available is what tells success from failure.
    inventory["complete"] = false;
    inventory["local_name"] = json::toStd(backend->localName());
    inventory["available"] = true;
    co_return inventory;
}

} // namespace

bool privateIpv4(quint32 address)
{
    // The middle test compares the top 12 bits, so 172.16.x.x to 172.31.x.x match and 172.32.x.x
    // does not.
    return (address >> 24) == 10 || (address >> 20) == ((172u << 4) | 1u)
        || (address >> 16) == ((192u << 8) | 168u);
}

QString dottedIpv4(quint32 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

Json failedOfficeInventory()
{
    return Json { { "devices", Json::array() }, { "available", false }, { "complete", false } };
}

// timers is held by reference across suspensions, so it must outlive the returned task; the
// backend is kept alive by its shared pointer.
Task<Json> inspectOfficeDevices(std::shared_ptr<OfficeDeviceBackend> backend, TimerSource &timers)
{
    const AbortSignal limit;
    TimerHandle timer = timers.start(Bounds::inventoryLimit, [limit] { limit.abort(); });
    std::optional<Json> inventory;
    try {
        auto found = co_await inventoryOf(std::move(backend), &timers, limit);
        inventory = std::move(found);
    } catch (const Error &error) {
        qCDebug(lcOfficeDevices, "office device inventory failed: %s", error.what());
    }
    co_return inventory ? std::move(*inventory) : failedOfficeInventory();
}

} // namespace rarade::native
