#pragma once

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "tests/support/fake_office_devices.h"
#include "tests/support/page_test.h"

#include <chrono>
#include <memory>
#include <optional>

// The page fixture on an office LAN of the test's: the session's office network is the in-memory
// LAN and a discovery that answers what the test sets (or waits until the test lets it go), and its
// upload stopwatch moves by a set step at each reading, so each upload sample takes that long.
namespace rarade::test {

template<class Base> class OfficeLan : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (!this->IsSkipped()) {
            signInOnLan(PageTest::officeUser());
        }
    }

    void signInOnLan(const Json &principal)
    {
        this->server_->route("GET", "/api/v1/auth/me", jsonReply(principal));
        AppSession::Options options;
        options.driveInventory = []() -> Task<std::optional<Json>> { co_return std::nullopt; };
        options.timers = &lanTime_;
        options.officeNetwork = { .devices = lan_, .discover = [this](QString mode) {
                                     discoveryModes_ << mode;
                                     return discovered(found_, heldDiscovery_);
                                 } };
        options.stopwatch = [this] { return stopwatch_ += stopwatchStep_; };
        this->session_ = std::make_unique<AppSession>(
            std::make_unique<ApiClient>(startedVault(*this->server_)), std::move(options));
        runToEnd(this->session_->restore());
    }

    // The next discoveries wait until releaseDiscovery.
    void holdDiscovery() { heldDiscovery_ = Completion<QStringList>(); }
    void releaseDiscovery(QStringList found)
    {
        if (auto held = std::exchange(heldDiscovery_, std::nullopt)) {
            held->complete(std::move(found));
        }
    }

    std::shared_ptr<FakeOfficeDevices> lan_ = std::make_shared<FakeOfficeDevices>();
    QStringList found_;
    QStringList discoveryModes_;
    // 2,097,152 bits in 262,144 µs: 8.0 Mbps.
    std::chrono::microseconds stopwatchStep_ { 262144 };

private:
    static Task<QStringList> discovered(QStringList found, std::optional<Completion<QStringList>> held)
    {
        if (held) {
            co_return co_await *held;
        }
        co_return found;
    }

    ManualTime lanTime_;
    std::optional<Completion<QStringList>> heldDiscovery_;
    std::chrono::microseconds stopwatch_ { 0 };
};

using OfficeLanPageTest = OfficeLan<PageTest>;

} // namespace rarade::test
