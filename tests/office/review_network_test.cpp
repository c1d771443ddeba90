// The review page's section of the devices on the office network: a scan per opening, dropped
// when the owner hides the section first.
#include "tests/office/registration_review_support.h"

#include "app/native/office_device_backend.h"
#include "app/net/session/app_session.h"
#include "app/office/office_devices_summary.h"
#include "tests/support/fake_office_devices.h"

#include <QProgressBar>

#include <stdexcept>

namespace rarade {
namespace {

// One office LAN with one known neighbour whose reverse name answers when the test lets it, or,
// failing, breaks the scan.
class HeldLan final : public native::OfficeDeviceBackend {
public:
    // Completes the gate on the way out, so a lookup still waiting on it can run to its end.
    ~HeldLan() override { gate.complete(QString()); }
    QList<native::ListedInterface> interfaces() override
    {
        if (brokenListing) {
            throw std::runtime_error("interfaces broke");
        }
        return { { QStringLiteral("eth0"), true } };
    }
    QList<native::AdapterAddress> adapters() override
    {
        return { { QStringLiteral("eth0"), test::ipv4("192.168.1.10"), 30, {} } };
    }
    QList<native::NeighbourEntry> neighbours() override
    {
        return { { QStringLiteral("eth0"), test::ipv4("192.168.1.9"), true } };
    }
    std::unique_ptr<native::OfficeEchoProbe> openEchoProbe() override { return nullptr; }
    Task<QString> reverseName(quint32) override { return held(gate, failing); }
    QString localName() override { return QStringLiteral("office-pc"); }

    Completion<QString> gate;
    bool failing = false;
    bool brokenListing = false;

private:
    // Static, with the gate and the flag taken by value, so the coroutine does not reach back into
    // the backend after it resumes. The flag is therefore read when the lookup starts, and setting
    // it later does not affect that lookup.
    static Task<QString> held(Completion<QString> gate, bool failing)
    {
        QString name = co_await gate;
        if (failing) {
            // Thrown only after the gate opens, which lets a test hide the section first and have
            // the failure arrive afterwards. brokenListing, by contrast, fails before any lookup.
            throw std::runtime_error("lookup broke");
        }
        co_return name;
    }
};

using test::processUntil;

// Puts the review page over a session whose office network is the held LAN, so the test decides
// when a scan ends and how.
class ReviewNetworkTest : public test::RegistrationReviewTest {
protected:
    // The base signs in first; its session is then replaced by one built with lan_ and restored to
    // the end before a page opens. A test that swaps lan_ has to call this again, since the
    // session keeps the backend it was given.
    void SetUp() override
    {
        RegistrationReviewTest::SetUp();
        AppSession::Options options;
        options.driveInventory = []() -> Task<std::optional<Json>> { co_return std::nullopt; };
        options.timers = &sessionTimers_;
        options.officeNetwork.devices = lan_;
        session_ = std::make_unique<AppSession>(
            std::make_unique<ApiClient>(test::startedVault(*server_)), std::move(options));
        test::runToEnd(session_->restore());
    }
    void toggle() { child<QPushButton>("toggle-network-devices")->click(); }
    bool scanningShown() const { return visible("scanning"); }

    ManualTime sessionTimers_;
    std::shared_ptr<HeldLan> lan_ = std::make_shared<HeldLan>();
};

// Follows one scan from button to inventory. The closed gate keeps the scan running while the
// scanning state is checked, and hiding the section afterwards drops the inventory as well as the
// view.
TEST_F(ReviewNetworkTest, AScanShowsItsInventoryAndHidingForgetsIt)
{
    show();
    EXPECT_EQ(child<QPushButton>("toggle-network-devices")->text(), QStringLiteral("Show network devices"));
    toggle();
    EXPECT_TRUE(scanningShown());
    EXPECT_EQ(child<QPushButton>("toggle-network-devices")->text(), QStringLiteral("Hide network devices"));
    lan_->gate.complete(QStringLiteral("printer.office"));
    ASSERT_TRUE(processUntil([&] { return !controller().scanning(); }));
    EXPECT_FALSE(scanningShown());
    ASSERT_TRUE(controller().deviceInventory());
    EXPECT_EQ(json::textOr(controller().deviceInventory()->at("devices").at(0), "address"),
        QStringLiteral("192.168.1.9"));
    // The section is waited for separately, as the controller can hold the inventory before the
    // page shows it.
    ASSERT_TRUE(processUntil([&] { return visible("networkDevices"); }));
    EXPECT_NE(child("networkDevices")->findChild<OfficeDevicesSummary *>(), nullptr);
    toggle();
    EXPECT_FALSE(controller().deviceInventory());
    EXPECT_FALSE(visible("networkDevices"));
}

// Hides the section while the lookup is still held, then lets it end once with a name and once
// with an exception. Neither may bring back the section, an inventory or a message.
TEST_F(ReviewNetworkTest, HidingDuringAScanDropsItsResultOrFailure)
{
    for (const bool failing : { false, true }) {
        SCOPED_TRACE(failing ? "failure" : "result");
        // A gate completed in the first round would no longer hold the second scan, so each round
        // gets a fresh LAN.
        lan_ = std::make_shared<HeldLan>();
        lan_->failing = failing;
        SetUp();
        show();
        toggle();
        ASSERT_TRUE(scanningShown());
        toggle();
        // At once, without waiting for the scan.
        EXPECT_FALSE(scanningShown());
        EXPECT_FALSE(controller().scanning());
        lan_->gate.complete(QStringLiteral("printer.office"));
        processUntil([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_FALSE(controller().deviceInventory());
        EXPECT_FALSE(visible("networkDevices"));
        EXPECT_EQ(message(), QString());
        EXPECT_FALSE(controller().scanning());
        closePage();
    }
}

TEST_F(ReviewNetworkTest, AFailingScanSaysTheNetworkScanIsUnavailable)
{
    // Works after SetUp because the session and the test share this one object. No gate is needed:
    // the scan breaks while listing interfaces.
    lan_->brokenListing = true;
    show();
    toggle();
    ASSERT_TRUE(processUntil([&] { return !controller().scanning(); }));
    EXPECT_EQ(message(), QStringLiteral("Network scan unavailable. Retry when needed."));
    EXPECT_FALSE(controller().deviceInventory());
}

} // namespace
} // namespace rarade
