/*
 * Lists the interfaces first and goes on to the device inventory only if that worked, then joins
 * both into one JSON answer.
 */
#include "app/office/local_office_network.h"

#include "app/native/office_device_inventory.h"
#include "app/net/session/app_session.h"
#include "app/office/office_network_facts.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

#include <optional>

namespace rarade {

Q_LOGGING_CATEGORY(lcOfficeNetwork, "rarade.office.network", QtWarningMsg)

namespace {

Task<Json> factsOf(std::shared_ptr<native::OfficeDeviceBackend> devices, TimerSource *timers)
{
    std::optional<QList<native::ListedInterface>> interfaces;
    try {
        interfaces = devices->interfaces();
    } catch (const Error &error) {
        qCDebug(lcOfficeNetwork, "interfaces not listed: %s", error.what());
    }
    if (!interfaces) {
        co_return fallbackOfficeNetworkFacts();
    }
    auto inventory = co_await native::inspectOfficeDevices(std::move(devices), *timers);
    co_return officeNetworkFacts(*interfaces, std::move(inventory));
}

} // namespace

Task<Json> inspectLocalOfficeNetwork(const OfficeNetwork &network, TimerSource &timers)
{
    // The task gets its own share of the backend, so network may go once this returns; timers is
    // passed by address and must live until the task ends.
    return factsOf(network.devices, &timers);
}

} // namespace rarade
