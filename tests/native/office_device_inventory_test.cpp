// The office LAN inventory over an in-memory LAN: which addresses are asked, the sweep's bounds,
// the cut to 64 devices, reverse names as hints, and the failed inventory.
#include "app/native/office_device_inventory.h"

#include "app/native/linux_office_devices.h"
#include "tests/support/fake_office_devices.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace rarade::native {
namespace {

using test::ipv4;

QList<quint32> addresses(std::initializer_list<const char *> texts)
{
    QList<quint32> list;
    for (const char *text : texts) {
        list.append(ipv4(text));
    }
    return list;
}

QStringList dotted(const QList<quint32> &list)
{
    QStringList texts;
    for (const quint32 address : list) {
        texts << dottedIpv4(address);
    }
    texts.sort();
    return texts;
}

// Keeps the order of the inventory, unlike dotted(), so a comparison with it also checks the order
// of the devices.
QStringList deviceAddresses(const Json &inventory)
{
    QStringList texts;
    for (const Json &device : inventory.at("devices")) {
        texts << json::textOr(device, "address");
    }
    return texts;
}

class OfficeDeviceInventory : public ::testing::Test {
protected:
    // Runs the inventory to its end on the hand-driven time, in steps of 100 ms.
    Json inventory()
    {
        return test::runAdvancing(inspectOfficeDevices(lan_, time_), time_, std::chrono::milliseconds(100));
    }

    // The inventory waits on this clock and inventory() moves it, so timeouts pass without real
    // waiting.
    ManualTime time_;
    std::shared_ptr<test::FakeOfficeDevices> lan_ = std::make_shared<test::FakeOfficeDevices>();
};

TEST_F(OfficeDeviceInventory, TheAddressesAskedFollowTheBlocksAndTheNeighbourCache)
{
    struct Row {
        const char *name;
        QList<AdapterAddress> adapters;
        QList<NeighbourEntry> cache;
        QStringList asked;
        QStringList adapterAddresses;
    };
    const auto eth = u"eth0"_qs;
    const std::vector<Row> rows = {
        { "a public-looking 172.32.0.5/24: no adapter, nothing asked",
            { { eth, ipv4("172.32.0.5"), 24, {} } }, { { eth, ipv4("172.32.0.9"), true } }, {}, {} },
        { "a /16: only the complete cache entries inside the block",
            { { eth, ipv4("10.1.2.3"), 16, addresses({ "10.1.0.1" }) } },
            { { eth, ipv4("10.1.5.5"), true }, { eth, ipv4("10.1.6.6"), false },
                { eth, ipv4("10.1.0.1"), true }, { eth, ipv4("10.2.0.7"), true },
                { u"wlan0"_qs, ipv4("10.1.8.8"), true }, { eth, ipv4("10.1.255.255"), true } },
            { u"10.1.5.5"_qs }, { u"10.1.2.3"_qs } },
        { "a /30 with its gateway: both host addresses taken",
            { { eth, ipv4("192.168.1.1"), 30, addresses({ "192.168.1.2" }) } }, {}, {},
            { u"192.168.1.1"_qs } },
        { "a /30 without a gateway: the other host address", { { eth, ipv4("192.168.1.5"), 30, {} } }, {},
            { u"192.168.1.6"_qs }, { u"192.168.1.5"_qs } },
        { "an entry not marked complete is asked only as part of the sweep",
            { { eth, ipv4("192.168.7.1"), 29, {} }, { u"wlan0"_qs, ipv4("10.9.0.2"), 16, {} } },
            { { eth, ipv4("192.168.7.4"), false }, { u"wlan0"_qs, ipv4("10.9.3.3"), false } },
            { u"192.168.7.2"_qs, u"192.168.7.3"_qs, u"192.168.7.4"_qs, u"192.168.7.5"_qs, u"192.168.7.6"_qs },
            { u"192.168.7.1"_qs, u"10.9.0.2"_qs } },
        { "another adapter's gateway is left out of every block",
            { { eth, ipv4("192.168.3.1"), 30, {} },
                { u"eth1"_qs, ipv4("10.4.0.1"), 29, addresses({ "192.168.3.2" }) } },
            {}, { u"10.4.0.2"_qs, u"10.4.0.3"_qs, u"10.4.0.4"_qs, u"10.4.0.5"_qs, u"10.4.0.6"_qs },
            { u"192.168.3.1"_qs, u"10.4.0.1"_qs } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The fake collects the addresses it was asked for, so each row needs a new one or it
        // would also see those of the rows before.
        lan_ = std::make_shared<test::FakeOfficeDevices>();
        lan_->adapterList = row.adapters;
        lan_->cache = row.cache;
        const Json result = inventory();
        EXPECT_EQ(dotted(lan_->echoed), row.asked);
        QStringList adapters;
        for (const Json &adapter : result.at("adapters")) {
            adapters << json::textOr(adapter, "address");
        }
        EXPECT_EQ(adapters, row.adapterAddresses);
        // Finding no usable adapter is still a successful inventory: the first row has empty lists
        // and stays available.
        EXPECT_EQ(json::boolean(result, "available"), true);
    }
}

TEST_F(OfficeDeviceInventory, AnswersAndKnownNeighboursBecomeDevicesInTheirOrder)
{
    const auto eth = u"enp3s0"_qs;
    lan_->adapterList = { { eth, ipv4("192.168.1.10"), 24, addresses({ "192.168.1.1" }) } };
    // The entry for .50 is not complete and the host does not answer, so it must not appear among
    // the devices.
    lan_->cache = { { eth, ipv4("192.168.1.40"), true }, { eth, ipv4("192.168.1.50"), false } };
    // The gateway .1 would answer as well, but it is left out of the devices, which keeps
    // detected_count at 2.
    lan_->answering = { ipv4("192.168.1.20"), ipv4("192.168.1.40"), ipv4("192.168.1.1") };
    lan_->names = { { ipv4("192.168.1.20"), u"printer.office.lan"_qs } };
    // The name lookup for .40 is slow. The device is listed all the same, with an empty name.
    lan_->slowNames = { ipv4("192.168.1.40") };
    const Json result = inventory();
    // The known neighbour .40 comes before .20, which was found by its answer alone, although .20
    // is the lower address.
    const Json expected = {
        { "devices",
            Json::array({ { { "address", "192.168.1.40" }, { "name", "" }, { "status", "responding" },
                              { "known_neighbour", true } },
                { { "address", "192.168.1.20" }, { "name", "printer.office.lan" }, { "status", "responding" },
                    { "known_neighbour", false } } }) },
        { "adapters",
            Json::array({ { { "address", "192.168.1.10" }, { "prefix", 24 }, { "name", "enp3s0" } } }) },
        { "detected_count", 2 },
        { "limited", false },
        { "complete", false },
        { "local_name", "office-pc" },
        { "available", true },
    };
    // Comparing the dumped text also fixes the order of the keys, because Json writes them in the
    // order they were inserted.
    EXPECT_EQ(result.dump(), expected.dump());
}

TEST_F(OfficeDeviceInventory, SeventyAnsweringHostsListSixtyFour)
{
    lan_->adapterList = { { u"eth0"_qs, ipv4("10.0.0.1"), 24, {} } };
    // Hosts .2 to .71 answer, which is 70. The whole /24 has 253 addresses to ask, so the sweep
    // reaches all of them, and only the cut of the list brings the number down to 64.
    for (int host = 2; host < 72; ++host) {
        lan_->answering.insert(ipv4("10.0.0.0") + quint32(host));
    }
    const Json result = inventory();
    EXPECT_EQ(result.at("devices").size(), 64u);
    // The count is taken before the cut, so together with "limited" it tells the reader that 6
    // devices are not shown.
    EXPECT_EQ(json::integer(result, "detected_count"), 70);
    EXPECT_EQ(json::boolean(result, "limited"), true);
}

TEST_F(OfficeDeviceInventory, WithoutEchoSocketsOnlyTheCacheIsListedAsNoReply)
{
    lan_->echoRefused = true;
    lan_->adapterList = { { u"wlp2s0"_qs, ipv4("192.168.8.3"), 24, {} } };
    lan_->cache = { { u"wlp2s0"_qs, ipv4("192.168.8.9"), true } };
    // Both hosts would answer, but no echo can be sent. The cached .9 is therefore listed as
    // no_reply, and .10, which only an answer could reveal, is not listed.
    lan_->answering = { ipv4("192.168.8.9"), ipv4("192.168.8.10") };
    const Json result = inventory();
    EXPECT_TRUE(lan_->echoed.isEmpty());
    EXPECT_EQ(deviceAddresses(result), QStringList { u"192.168.8.9"_qs });
    EXPECT_EQ(json::textOr(result.at("devices").at(0), "status"), u"no_reply"_qs);
}

TEST_F(OfficeDeviceInventory, AFailureGivesExactlyTheFailedInventory)
{
    lan_->adaptersFail = true;
    // The text has exactly these three keys: a failed inventory carries no adapters, no counts and
    // no local name.
    EXPECT_EQ(inventory().dump(), R"({"devices":[],"available":false,"complete":false})");
}

TEST_F(OfficeDeviceInventory, SilentTargetsAreAskedSixteenAtOnceForHalfASecondARound)
{
    // Two /24 blocks give 506 addresses: the first 256 are asked, in 16 rounds.
    lan_->adapterList
        = { { u"eth0"_qs, ipv4("192.168.1.1"), 24, {} }, { u"eth1"_qs, ipv4("192.168.2.1"), 24, {} } };
    // Held as a shared result so that the test can ask whether it is done between steps and still
    // read the value at the end.
    Shared<Json> running(inspectOfficeDevices(lan_, time_));
    for (int round = 1; round < 16; ++round) {
        time_.advance(std::chrono::milliseconds(500));
        ASSERT_FALSE(running.isDone()) << "round " << round;
        // The first 16 requests go out before the clock moves, and each half second ends one group
        // and starts the next. After step 1 there are 32, after step 15 all 256, and the 16th step
        // only lets the last group run out, 8 seconds in all.
        EXPECT_EQ(lan_->echoed.size(), 16 * (round + 1));
    }
    time_.advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(running.isDone());
    EXPECT_EQ(lan_->echoed.size(), 256);
    EXPECT_EQ(lan_->mostEchoesAtOnce, 16);
    EXPECT_TRUE(test::runToEnd(running.get()).at("devices").empty());
}

TEST(OfficeDeviceTables, DefaultGatewaysAndNeighboursAreReadFromTheKernelsTables)
{
    // The kernel prints these addresses as hex with the bytes reversed: 0100A8C0 is read from the
    // end as C0 A8 00 01, or 192.168.0.1. Of the three rows only the first is a default gateway:
    // the second has a real destination, and the third is a default route without a gateway.
    const QByteArray route
        = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
          "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
          "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
          "wg0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n";
    const auto gateways = parseDefaultGateways(route);
    ASSERT_EQ(gateways.size(), 1);
    EXPECT_EQ(gateways[0].first, u"eth0"_qs);
    EXPECT_EQ(dottedIpv4(gateways[0].second), u"192.168.0.1"_qs);

    const QByteArray arp = "IP address       HW type     Flags       HW address            Mask     Device\n"
                           "192.168.0.1      0x1         0x2         aa:bb:cc:dd:ee:01     *        eth0\n"
                           "192.168.0.7      0x1         0x0         00:00:00:00:00:00     *        eth0\n"
                           "192.168.0.9      0x1         0x6         aa:bb:cc:dd:ee:09     *        eth0\n";
    const auto entries = parseArpTable(arp);
    // The header line gives no entry, but the incomplete neighbour does. The parser only marks it,
    // and the inventory decides what to do with it.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(dottedIpv4(entries[0].address), u"192.168.0.1"_qs);
    EXPECT_EQ(entries[0].interfaceName, u"eth0"_qs);
    // Bit 0x2 of the flags means complete. 0x6 also has the permanent bit 0x4 set and must still
    // count as complete, so the flags have to be tested by bit and not compared with 0x2.
    EXPECT_TRUE(entries[0].complete);
    EXPECT_FALSE(entries[1].complete);
    EXPECT_TRUE(entries[2].complete) << "permanent";
}

TEST(OfficeDeviceTables, OnlyThePrivateBlocksArePrivate)
{
    for (const char *text : { "10.0.0.0", "10.255.255.255", "172.16.0.1", "172.31.255.255", "192.168.0.1" }) {
        EXPECT_TRUE(privateIpv4(ipv4(text))) << text;
    }
    for (const char *text : { "9.255.255.255", "11.0.0.1", "172.15.255.255", "172.32.0.5", "192.169.0.1",
             "169.254.1.1", "127.0.0.1" }) {
        EXPECT_FALSE(privateIpv4(ipv4(text))) << text;
    }
}

} // namespace
} // namespace rarade::native
