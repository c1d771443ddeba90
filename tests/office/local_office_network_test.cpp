// The office network facts of a computer, over an in-memory LAN.
#include "app/office/local_office_network.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/net/session/token_vault.h"
#include "tests/support/fake_office_devices.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace rarade {
namespace {

using test::ipv4;

// Runs inspectLocalOfficeNetwork against a fake LAN and checks the JSON facts it returns. A test
// first shapes lan_ (listed interfaces, adapters, answering addresses, a failing listing) or
// replaces network_, then calls facts(), which runs the inspection to its end on the fixture's
// ManualTime. Since network_ shares lan_, changes made after construction still reach the next
// inspection.
class LocalOfficeNetwork : public ::testing::Test {
protected:
    Json facts()
    {
        return test::runAdvancing(
            inspectLocalOfficeNetwork(network_, time_), time_, std::chrono::milliseconds(500));
    }

    ManualTime time_;
    std::shared_ptr<test::FakeOfficeDevices> lan_ = std::make_shared<test::FakeOfficeDevices>();
    // Initialised from lan_, so it must stay declared after it: members are built in declaration
    // order.
    OfficeNetwork network_ { .devices = lan_, .discover = nullptr };
};

TEST_F(LocalOfficeNetwork, EachInterfaceNameCountsAsWiredWirelessOrNeither)
{
    struct Row {
        const char *name;
        bool ethernet, wifi, uncertain;
    };
    // Each name sets exactly one of the three flags; a name that fits neither kind, such as the
    // Bluetooth one, is reported as uncertain.
    const std::vector<Row> rows = {
        { "Ethernet 2", true, false, false },
        { "vEthernet (Default Switch)", true, false, false },
        { "eth0", true, false, false },
        { "enp3s0", true, false, false },
        { "Wi-Fi", false, true, false },
        { "wlp2s0", false, true, false },
        { "Bluetooth Network Connection", false, false, true },
    };
    // The adapter stays eth0 for all rows while the listed name changes. The Wi-Fi row still
    // expects no ethernet, so the type must come from the listing.
    lan_->adapterList = { { u"eth0"_qs, ipv4("192.168.1.2"), 30, {} } };
    lan_->answering = { ipv4("192.168.1.1") };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        lan_->listed = { { QString::fromUtf8(row.name), true } };
        const Json result = facts();
        EXPECT_EQ(json::boolean(result, "has_local_address"), true);
        EXPECT_EQ(json::boolean(result, "ethernet_possible"), row.ethernet);
        EXPECT_EQ(json::boolean(result, "wifi_possible"), row.wifi);
        EXPECT_EQ(json::boolean(result, "interface_type_uncertain"), row.uncertain);
        EXPECT_EQ(json::integer(result, "interface_count"), 1);
        // The inventory comes first, whole.
        ASSERT_EQ(result.begin().key(), "device_inventory");
        EXPECT_EQ(
            json::textOr(result.at("device_inventory").at("devices").at(0), "address"), u"192.168.1.1"_qs);
    }
}

TEST_F(LocalOfficeNetwork, AListingThatFailsGivesTheEightFallbackFacts)
{
    lan_->listingFails = true;
    // Comparing the dumped text also pins the key order and shows that device_inventory is absent.
    EXPECT_EQ(facts().dump(),
        R"({"has_local_address":false,"ethernet_possible":false,"wifi_possible":false,)"
        R"("interface_type_uncertain":true,"interface_count":0,"office_server_verified":false,)"
        R"("internet_tested":false,"wifi_password_collected":false})");
    EXPECT_TRUE(lan_->echoed.isEmpty());
}

TEST_F(LocalOfficeNetwork, TheSilentNetworkListsNothingAndItsInventoryFailed)
{
    AppSession session(std::make_unique<ApiClient>(std::make_shared<MemoryVault>()));
    network_ = session.officeNetwork();
    const Json result = facts();
    session.dispose();
    // Unlike the failed listing, this result still carries an inventory, empty and marked neither
    // available nor complete.
    EXPECT_EQ(result.at("device_inventory").dump(), R"({"devices":[],"available":false,"complete":false})");
    EXPECT_EQ(json::boolean(result, "has_local_address"), false);
    EXPECT_EQ(json::integer(result, "interface_count"), 0);
}

} // namespace
} // namespace rarade
