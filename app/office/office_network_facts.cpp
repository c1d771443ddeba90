/*
 * Turns a list of network interfaces into a JSON object of hints about the office connection. Each
 * interface that has an address is sorted by its name, and the flags gathered on the way become
 * the facts. The fallback builds a similar object without a list, and both end with the same three
 * fixed keys.
 */
#include "app/office/office_network_facts.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

namespace rarade {

namespace {

// The facts that no check here can establish.
void appendNeverChecked(Json &facts)
{
    facts["office_server_verified"] = false;
    facts["internet_tested"] = false;
    facts["wifi_password_collected"] = false;
}

} // namespace

InterfaceKind officeInterfaceKind(const QString &name)
{
    // Compiled once and reused. The wired pattern is tried first, so a name holding both
    // "ethernet" and "wifi" counts as wired. "eth0" is wired, "wlan0" wireless and "tun0" other.
    static const QRegularExpression wired(QStringLiteral("(ethernet|^eth[0-9]|^eno|^enp)"));
    static const QRegularExpression wireless(QStringLiteral("(wifi|wi-fi|wlan|wireless|^wl[0-9]|^wlp|^wlo)"));
    const QString lower = name.toLower();
    if (wired.match(lower).hasMatch()) {
        return InterfaceKind::wired;
    }
    if (wireless.match(lower).hasMatch()) {
        return InterfaceKind::wireless;
    }
    return InterfaceKind::other;
}

Json officeNetworkFacts(const QList<native::ListedInterface> &interfaces, Json inventory)
{
    bool hasAddress = false;
    bool wired = false;
    bool wireless = false;
    bool other = false;
    for (const native::ListedInterface &listed : interfaces) {
        // An interface without an address sets no flag, though it still counts in interface_count.
        if (!listed.hasAddress) {
            continue;
        }
        hasAddress = true;
        switch (officeInterfaceKind(listed.name)) {
        case InterfaceKind::wired:
            wired = true;
            break;
        case InterfaceKind::wireless:
            wireless = true;
            break;
        case InterfaceKind::other:
            other = true;
            break;
        }
    }
    Json facts = Json::object();
    facts["device_inventory"] = std::move(inventory);
    facts["has_local_address"] = hasAddress;
    facts["ethernet_possible"] = wired;
    facts["wifi_possible"] = wireless;
    // Uncertain when an addressed interface has an unknown kind, or when interfaces exist but no
    // addressed one is wired or wireless. Two interfaces without addresses give true; an empty
    // list gives false.
    facts["interface_type_uncertain"] = other || (!interfaces.isEmpty() && !wired && !wireless);
    facts["interface_count"] = interfaces.size();
    appendNeverChecked(facts);
    return facts;
}

Json fallbackOfficeNetworkFacts()
{
    Json facts = Json::object();
    facts["has_local_address"] = false;
    facts["ethernet_possible"] = false;
    facts["wifi_possible"] = false;
    // Unlike an empty list, which officeNetworkFacts reports as not uncertain.
    facts["interface_type_uncertain"] = true;
    facts["interface_count"] = 0;
    appendNeverChecked(facts);
    return facts;
}

} // namespace rarade
