/*
 * Checks how network interfaces are turned into the facts reported about an office's network. A
 * name is first sorted into wired, wireless or neither, and the facts then combine these kinds
 * with whether each interface holds an address. A separate fallback stands for the case without
 * such a list, and it differs from the facts of an empty one.
 */
#include "app/office/office_network_facts.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace rarade {
namespace {

TEST(OfficeNetworkFacts, NamesAreWiredWirelessOrNeither)
{
    struct Row {
        const char *name;
        InterfaceKind kind;
    };
    // Case does not matter, as "WLO1" shows, and "Ethernet" counts inside a longer name. The short
    // form is stricter: "veth9f1c" contains "eth9", but not at its start.
    const std::vector<Row> rows = {
        { "Ethernet 2", InterfaceKind::wired },
        { "vEthernet (Default Switch)", InterfaceKind::wired },
        { "eth0", InterfaceKind::wired },
        { "enp3s0", InterfaceKind::wired },
        { "eno1", InterfaceKind::wired },
        { "Wi-Fi", InterfaceKind::wireless },
        { "wlp2s0", InterfaceKind::wireless },
        { "wlan0", InterfaceKind::wireless },
        { "WLO1", InterfaceKind::wireless },
        { "Wireless Network Connection", InterfaceKind::wireless },
        { "Bluetooth Network Connection", InterfaceKind::other },
        // Only a digit after "eth" at the start makes a wired name; "wl" alone is not wireless.
        { "ethos", InterfaceKind::other },
        { "wlx00c0ca", InterfaceKind::other },
        { "docker0", InterfaceKind::other },
        { "veth9f1c", InterfaceKind::other },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(officeInterfaceKind(QString::fromUtf8(row.name)), row.kind);
    }
}

TEST(OfficeNetworkFacts, TheFactsFollowTheInterfacesThatHoldAnAddress)
{
    struct Row {
        const char *name;
        QList<native::ListedInterface> interfaces;
        bool hasAddress, ethernet, wifi, uncertain;
    };
    // An interface without an address adds to interface_count and to nothing else. A lone "eth0"
    // without one gives a count of 1, no possible wire and an uncertain type, while an empty list
    // is not uncertain.
    const std::vector<Row> rows = {
        { "nothing listed", {}, false, false, false, false },
        { "one wired", { { u"Ethernet 2"_qs, true } }, true, true, false, false },
        { "one wireless", { { u"Wi-Fi"_qs, true } }, true, false, true, false },
        { "wired and wireless", { { u"eth0"_qs, true }, { u"wlp2s0"_qs, true } }, true, true, true, false },
        { "neither kind", { { u"Bluetooth Network Connection"_qs, true } }, true, false, false, true },
        { "wired beside one of neither kind",
            { { u"enp3s0"_qs, true }, { u"Bluetooth Network Connection"_qs, true } }, true, true, false,
            true },
        { "a wired name without an address counts for nothing", { { u"eth0"_qs, false } }, false, false,
            false, true },
        { "an address only on the unnamed kind", { { u"Wi-Fi"_qs, false }, { u"tun0"_qs, true } }, true,
            false, false, true },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The inventory must appear unchanged as the first fact, whatever the interfaces are.
        const Json inventory { { "devices", Json::array() }, { "available", true } };
        const Json facts = officeNetworkFacts(row.interfaces, inventory);
        // The last three facts are false in each row: they do not follow from the interfaces.
        const Json expected { { "device_inventory", inventory }, { "has_local_address", row.hasAddress },
            { "ethernet_possible", row.ethernet }, { "wifi_possible", row.wifi },
            { "interface_type_uncertain", row.uncertain }, { "interface_count", row.interfaces.size() },
            { "office_server_verified", false }, { "internet_tested", false },
            { "wifi_password_collected", false } };
        // dump() keeps the key order, which the comparison of ordered objects also checks.
        EXPECT_EQ(facts.dump(), expected.dump());
    }
}

TEST(OfficeNetworkFacts, TheFallbackHasEightFactsAndNoInventory)
{
    // Unlike the facts of an empty list, the fallback calls the interface type uncertain, and it
    // has no device_inventory key at all.
    EXPECT_EQ(fallbackOfficeNetworkFacts().dump(),
        Json({ { "has_local_address", false }, { "ethernet_possible", false }, { "wifi_possible", false },
                 { "interface_type_uncertain", true }, { "interface_count", 0 },
                 { "office_server_verified", false }, { "internet_tested", false },
                 { "wifi_password_collected", false } })
            .dump());
}

} // namespace
} // namespace rarade
