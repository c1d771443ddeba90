// The panel of an office LAN inventory: its lines, its rows and the names it cleans.
#include "app/office/office_devices_summary.h"

#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <memory>
#include <vector>

namespace rarade {
namespace {

// Builds LAN inventories as JSON, turns them into a view with officeDevicesView and reads the
// resulting panel through its object names. The fixture's show makes a new panel for each
// inventory, and shown and titles look at the panel made last. The final test needs no panel: it
// checks how the hints and the inventory are read out of a check's facts.
Json inventoryOf(Json devices, bool available = true)
{
    return Json { { "devices", std::move(devices) },
        { "adapters",
            Json::array({ { { "address", "192.168.1.10" }, { "prefix", 24 }, { "name", "eth0" } } }) },
        { "available", available } };
}

// The name is empty and there is no user_name, so a device is unnamed until a test adds one of
// them.
Json device(const char *address, const char *status = "responding")
{
    return Json { { "address", address }, { "name", "" }, { "status", status },
        { "known_neighbour", false } };
}

class OfficeDevicesSummaryTest : public ::testing::Test {
protected:
    // Replaces the panel before, so widgets found in that one must not be used after a further
    // call. No inventory at all is passed as an empty optional. The panel has no parent to take a
    // direction from, so the direction is set here along with the language.
    OfficeDevicesSummary &show(const std::optional<Json> &inventory, bool arabic = false)
    {
        summary_ = std::make_unique<OfficeDevicesSummary>(officeDevicesView(inventory, arabic), arabic);
        summary_->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        summary_->resize(480, 600);
        summary_->show();
        return *summary_;
    }
    bool shown(const char *name) const
    {
        auto *widget = summary_->findChild<QWidget *>(QString::fromLatin1(name));
        return widget && widget->isVisibleTo(summary_.get());
    }
    // Without a name it collects the device rows, whose object names end in their address and so
    // can only be matched by prefix. With a name it takes the rows called exactly that. A matching
    // row must hold a label named "title".
    QStringList titles(const char *rowName = nullptr) const
    {
        QStringList out;
        for (QWidget *row : summary_->findChildren<QWidget *>()) {
            const bool wanted = rowName ? row->objectName() == QLatin1String(rowName)
                                        : row->objectName().startsWith(u"network-peer-"_qs);
            if (wanted) {
                out << row->findChild<QLabel *>(u"title"_qs)->text();
            }
        }
        return out;
    }

    std::unique_ptr<OfficeDevicesSummary> summary_;
};

TEST_F(OfficeDevicesSummaryTest, AnUnavailableInventoryAsksForARefreshAndNotForMoreDevices)
{
    // A missing inventory and one marked unavailable have to look the same, even though the second
    // has a valid, empty device list.
    for (const std::optional<Json> &inventory :
        { std::optional<Json>(), std::optional<Json>(inventoryOf(Json::array(), false)) }) {
        show(inventory);
        EXPECT_TRUE(shown("inventoryUnavailable"));
        EXPECT_EQ(summary_->findChild<QLabel *>(u"inventoryUnavailable"_qs)->text(),
            u"Device inventory is unavailable. Try refreshing."_qs);
        EXPECT_FALSE(shown("noDevices"));
    }
    // The same empty list, now available, is a real result: the check ran and found nobody else.
    show(inventoryOf(Json::array()));
    EXPECT_FALSE(shown("inventoryUnavailable"));
    EXPECT_EQ(summary_->findChild<QLabel *>(u"noDevices"_qs)->text(),
        u"No other devices responded in this check."_qs);
}

TEST_F(OfficeDevicesSummaryTest, RowTitlesAreCleanedNamesOrTheirPosition)
{
    struct Row {
        const char *name;
        QString userName;
        QString title;
    };
    const QString hundred = QString(100, u'n');
    // The second row has nothing left after cleaning, so its title falls back to the device's
    // position, 2. In the third only the override character goes and the space after it stays.
    const std::vector<Row> rows = {
        { "100 characters show their first 80", hundred, QString(80, u'n') },
        { "only control characters", u"\u0001\u0002\n\u001F"_qs, u"Installation candidate 2"_qs },
        { "a bidirectional override is removed", u"Salma\u202E laptop"_qs, u"Salma laptop"_qs },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Json second = device("192.168.1.21");
        second["user_name"] = json::toStd(row.userName);
        // The first device has no user name and did not reply, yet it takes number 1, so the
        // device under test is counted as the second.
        show(inventoryOf(Json::array({ device("192.168.1.20", "no_reply"), second })));
        EXPECT_EQ(titles(), (QStringList { u"Installation candidate 1"_qs, row.title }));
    }
}

TEST_F(OfficeDevicesSummaryTest, EachDeviceIsNamedByItsAddressAndShowsWhetherItResponded)
{
    Json named = device("192.168.1.30", "no_reply");
    named["name"] = "nas\u202E.office.lan";
    // The third entry is a text and not an object. It has to be skipped without spoiling the
    // others, and the list of detail rows below holds just two names.
    show(inventoryOf(Json::array({ device("192.168.1.20"), named, "not a device" })));
    ASSERT_TRUE(shown("network-peer-192.168.1.20"));
    ASSERT_TRUE(shown("network-peer-192.168.1.30"));
    // Collects the texts of all the labels in a row, so the checks do not depend on which label
    // carries the status.
    auto subtitle = [this](const char *row) {
        QStringList texts;
        for (QLabel *label :
            summary_->findChild<QWidget *>(QString::fromLatin1(row))->findChildren<QLabel *>()) {
            texts << label->text();
        }
        return texts;
    };
    EXPECT_TRUE(subtitle("network-peer-192.168.1.20").contains(u"Responding"_qs));
    EXPECT_TRUE(subtitle("network-peer-192.168.1.30").contains(u"Known neighbour — no reply now"_qs));
    EXPECT_TRUE(summary_->findChild<QWidget *>(u"network-peer-192.168.1.20"_qs)
                    ->findChild<QWidget *>(u"respondingIcon"_qs));
    EXPECT_TRUE(summary_->findChild<QWidget *>(u"network-peer-192.168.1.30"_qs)
                    ->findChild<QWidget *>(u"silentIcon"_qs));
    // The address is looked up in the tooltip of the row's info widget.
    EXPECT_EQ(summary_->findChild<QWidget *>(u"network-peer-192.168.1.30"_qs)
                  ->findChild<QWidget *>(u"addressInfo"_qs)
                  ->toolTip(),
        u"192.168.1.30"_qs);

    // The details: the adapter, then each device under its reverse name, cleaned, or "Unnamed device".
    EXPECT_FALSE(shown("connectionDetailsSection"));
    // The section starts closed, and the click on its toggle has to open it.
    summary_->detailsToggle()->click();
    EXPECT_TRUE(shown("connectionDetailsSection"));
    EXPECT_EQ(titles("adapterRow"), QStringList { u"eth0"_qs });
    // The first device has an empty name and gets the substitute; the second loses its override
    // character and keeps the rest.
    EXPECT_EQ(titles("deviceDetailRow"), (QStringList { u"Unnamed device"_qs, u"nas.office.lan"_qs }));
    const QString adapterAddress
        = summary_->findChild<QWidget *>(u"adapterRow"_qs)->findChild<QLabel *>(u"address"_qs)->text();
    // Address and prefix are joined by a slash and wrapped in direction marks, so that the figures
    // keep their order within right-to-left text.
    EXPECT_EQ(adapterAddress, QChar(0x2066) + u"192.168.1.10/24"_qs + QChar(0x2069));
}

TEST_F(OfficeDevicesSummaryTest, InArabicTheRowsReadRightToLeft)
{
    show(inventoryOf(Json::array({ device("192.168.1.20") })), true);
    EXPECT_EQ(titles(), QStringList { QString::fromUtf8("جهاز مرشح للتثبيت 1") });
    EXPECT_TRUE(test::laidOutRightToLeft(summary_.get()));
    QWidget *heading = summary_->findChild<QWidget *>(u"devicesHeading"_qs);
    EXPECT_EQ(static_cast<QLabel *>(heading)->text(), QString::fromUtf8("أجهزة شبكة المكتب"));
    // At a width of 480 the heading's right edge must lie beyond 240, so the heading really stands
    // on the right.
    EXPECT_GT(heading->mapTo(summary_.get(), QPoint(heading->width(), 0)).x(), summary_->width() / 2);
}

// The pages draw a check's hints and inventory from what their controllers read of the facts: only
// a true boolean counts, and only an object is an inventory.
TEST(OfficeNetworkHintsTest, ReadsOnlyWhatTheFactsSayTrueAndAnObjectInventory)
{
    struct Case {
        const char *name;
        Json facts;
        OfficeNetworkHints hints;
        bool inventory;
    };
    // The text "true", the number 1 and null all read as false, as does a key that is absent. An
    // inventory without devices still counts as one, while an array or a text in its place does
    // not.
    const std::vector<Case> cases {
        { "all true with an inventory",
            Json { { "device_inventory", inventoryOf(Json::array()) }, { "has_local_address", true },
                { "ethernet_possible", true }, { "wifi_possible", true } },
            { true, true, true }, true },
        { "only Wi-Fi", Json { { "has_local_address", false }, { "wifi_possible", true } },
            { false, false, true }, false },
        { "texts and numbers are not true",
            Json { { "device_inventory", Json::array() }, { "has_local_address", "true" },
                { "ethernet_possible", 1 }, { "wifi_possible", nullptr } },
            { false, false, false }, false },
        { "an inventory that is a text", Json { { "device_inventory", "none" } }, { false, false, false },
            false },
        { "no object at all", Json::array(), { false, false, false }, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // In the last case the facts are an array, so reading them must yield plain false values
        // and not throw.
        const OfficeNetworkHints hints = OfficeNetworkHints::of(c.facts);
        EXPECT_EQ(hints.localAddress, c.hints.localAddress);
        EXPECT_EQ(hints.ethernetPossible, c.hints.ethernetPossible);
        EXPECT_EQ(hints.wifiPossible, c.hints.wifiPossible);
        // Only the presence of an inventory is compared, not its content.
        EXPECT_EQ(officeInventory(c.facts).has_value(), c.inventory);
    }
}

} // namespace
} // namespace rarade
