// The system's office device backend on a real link: two network namespaces of the test's own,
// joined by a veth pair, echo sockets allowed in the asking one only. Nothing leaves the pair; the
// reverse lookups are the test's.
#include "app/native/linux_office_devices.h"
#include "app/native/office_device_inventory.h"

#include "tests/support/fake_office_devices.h"
#include "tests/support/netns_thread.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade::native {
namespace {

using namespace std::chrono_literals;
using test::ipv4;

Task<QString> testName(quint32 address)
{
    co_return address == ipv4("10.78.0.2") ? u"peer.office.lan"_qs : QString();
}

class LinuxOfficeDevicesNamespace : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        asking_ = test::NetnsThread::create(&why);
        if (asking_) {
            peer_ = test::NetnsThread::create(&why);
        }
        if (!peer_) {
            GTEST_SKIP() << "No network namespace for the test: " << why;
        }
        const std::string peerTid = std::to_string(peer_->tid());
        if (!asking_->command("ip link add oq0 type veth peer name op0 netns " + peerTid)
            || !asking_->command("ip addr add 10.78.0.1/29 dev oq0")
            || !asking_->command("ip link set oq0 up") || !peer_->command("ip addr add 10.78.0.2/29 dev op0")
            || !peer_->command("ip link set op0 up")) {
            GTEST_SKIP() << "No veth pair could be made (iproute2's ip missing or not allowed)";
        }
        // The gateway is no target; the permanent neighbour answers nothing.
        if (!asking_->command("ip route add default via 10.78.0.6 dev oq0")
            || !asking_->command("ip neigh add 10.78.0.5 lladdr 02:00:00:00:00:05 dev oq0 nud permanent")
            || !asking_->command("sysctl -q -w net.ipv4.ping_group_range='0 2147483647'")) {
            GTEST_SKIP() << "The namespace's route, neighbour or echo settings could not be made";
        }
        ASSERT_TRUE(asking_->waitUntilLinkUp("oq0"));
        ASSERT_TRUE(peer_->waitUntilLinkUp("op0"));
    }
    void TearDown() override
    {
        peer_.reset();
        asking_.reset();
    }

    std::unique_ptr<test::NetnsThread> asking_;
    std::unique_ptr<test::NetnsThread> peer_;
};

TEST_F(LinuxOfficeDevicesNamespace, ThePeerRespondsAndTheSilentPermanentNeighbourHasNoReply)
{
    auto *side = asking_.get();
    auto backend = linuxOfficeDevices({
        .onNetworkThread = [side](const std::function<void()> &step) { side->run(step); },
        .reverseName = testName,
    });
    const auto listed = backend->interfaces();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].name, u"oq0"_qs);

    const Json inventory = test::runToEnd(inspectOfficeDevices(backend, TimerSource::system()), 20s);
    EXPECT_EQ(inventory.at("adapters").dump(), R"([{"address":"10.78.0.1","prefix":29,"name":"oq0"}])");
    EXPECT_EQ(inventory.at("devices").dump(),
        R"([{"address":"10.78.0.5","name":"","status":"no_reply","known_neighbour":true},)"
        R"({"address":"10.78.0.2","name":"peer.office.lan","status":"responding","known_neighbour":false}])");
    EXPECT_EQ(json::boolean(inventory, "available"), true);
}

} // namespace
} // namespace rarade::native
