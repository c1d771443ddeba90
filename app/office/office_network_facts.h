#pragma once

#include "app/core/json.h"
#include "app/native/office_device_backend.h"

#include <QList>
#include <QString>

// What this computer's interfaces suggest about its office connection. The facts only hint: the
// names say which kind of link an interface might be, not whether it reaches the office server,
// and nothing here ever tests the internet or asks for a Wi-Fi password (those keys stay false).
namespace rarade {

enum class InterfaceKind { wired, wireless, other };

// By the lower-cased name: wired for "(ethernet|^eth[0-9]|^eno|^enp)", else wireless for
// "(wifi|wi-fi|wlan|wireless|^wl[0-9]|^wlp|^wlo)", else other.
InterfaceKind officeInterfaceKind(const QString &name);

// {"device_inventory", "has_local_address", "ethernet_possible", "wifi_possible",
// "interface_type_uncertain", "interface_count", "office_server_verified", "internet_tested",
// "wifi_password_collected"}, in that order, of the listed interfaces and the inventory.
Json officeNetworkFacts(const QList<native::ListedInterface> &interfaces, Json inventory);

// The facts when the interfaces cannot be listed: no inventory, the type uncertain, the rest false
// or 0.
Json fallbackOfficeNetworkFacts();

} // namespace rarade
