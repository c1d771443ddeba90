/*
 * Converts the JSON of a network check into what the pages draw: row models for devices and
 * adapters, and three hints. Records are first built as flat objects of display text, then rowsOf
 * wraps them in a RecordListModel that reads them by key. Input of the wrong shape gives empty
 * lists or false hints, not an error.
 */
#include "app/office/office_network_view.h"

#include "app/core/display_text.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace rarade {

namespace {

// Builds a model with "rowId" as its single column and one row value for each key, read from the
// record as text.
std::unique_ptr<RecordListModel> rowsOf(
    std::vector<Json> records, std::vector<const char *> keys, bool arabic)
{
    std::vector<RowValueSpec> values;
    for (const char *key : keys) {
        // The lambda keeps the pointer, not a copy of the key, so keys must outlive the model; the
        // string literals passed below do.
        values.push_back({ key, [key](const Json &record) { return QVariant(json::textOr(record, key)); } });
    }
    auto model = std::make_unique<RecordListModel>(
        std::vector<ColumnSpec> { { .key = "rowId" } }, std::move(values), Strings::forLanguage(arabic));
    model->reset(std::move(records));
    return model;
}

// The records of the panel's rows: what each shows, worked out once from the inventory.
std::vector<Json> deviceRecords(const Json &inventory, bool arabic)
{
    // A missing or malformed "devices" gives no rows, and entries that are not objects are
    // skipped.
    std::vector<Json> rows;
    const Json *devices = json::find(inventory, "devices");
    if (!devices || !devices->is_array()) {
        return rows;
    }
    for (const Json &device : *devices) {
        if (!device.is_object()) {
            continue;
        }
        const QString address = json::textOr(device, "address");
        // Only this exact status counts as responding; another value or none makes the device a
        // known neighbour.
        const bool responding = json::textOr(device, "status") == QLatin1String("responding");
        QString title = cleanDisplayName(json::textOr(device, "user_name"), officeDeviceNameLimit);
        // The number is the row's place among those kept, so skipped entries leave no gap: after
        // one named device, an unnamed one becomes candidate 2.
        if (title.isEmpty()) {
            title = inlineText(arabic, "جهاز مرشح للتثبيت ", "Installation candidate ")
                + QString::number(rows.size() + 1);
        }
        const QString name = cleanDisplayName(json::textOr(device, "name"));
        // The row's identity uses the address as received, while the address shown is the cleaned
        // one. "responding" is text, "1" or empty, because rowsOf reads its values as text.
        rows.push_back(Json {
            { "rowId", json::toStd(u"network-peer-"_qs + address) },
            { "title", json::toStd(title) },
            { "subtitle",
                json::toStd(responding ? inlineText(arabic, "يرد على الفحص", "Responding")
                                       : inlineText(arabic, "معروف للشبكة — لم يرد الآن",
                                           "Known neighbour — no reply now")) },
            { "responding", responding ? "1" : "" },
            { "address", json::toStd(cleanDisplayName(address)) },
            { "detailTitle",
                json::toStd(name.isEmpty() ? inlineText(arabic, "جهاز غير مسمى", "Unnamed device") : name) },
        });
    }
    return rows;
}

std::vector<Json> adapterRecords(const Json &inventory)
{
    std::vector<Json> rows;
    const Json *adapters = json::find(inventory, "adapters");
    if (!adapters || !adapters->is_array()) {
        return rows;
    }
    for (const Json &adapter : *adapters) {
        if (!adapter.is_object()) {
            continue;
        }
        const Json *prefix = json::find(adapter, "prefix");
        // Only an integer prefix is turned into text, so 24 shows as "/24" after the address.
        const QString prefixText
            = prefix && prefix->is_number_integer() ? QString::number(prefix->get<qint64>()) : QString();
        rows.push_back(Json {
            { "rowId", json::toStd(json::textOr(adapter, "address")) },
            { "title", json::toStd(cleanDisplayName(json::textOr(adapter, "name"))) },
            { "subtitle",
                json::toStd(cleanDisplayName(json::textOr(adapter, "address")) + u'/' + prefixText) },
        });
    }
    return rows;
}

} // namespace

OfficeDevicesView officeDevicesView(const std::optional<Json> &inventory, bool arabic)
{
    // Stands in for a missing inventory, and has to outlive the reference taken to it on the next
    // line.
    const Json none = Json::object();
    const Json &shown = inventory ? *inventory : none;
    OfficeDevicesView view;
    // Comparing with true makes a missing value count as not available.
    view.available = json::boolean(shown, "available") == true;
    view.devices = rowsOf(deviceRecords(shown, arabic),
        { "title", "subtitle", "responding", "address", "detailTitle" }, arabic);
    view.adapters = rowsOf(adapterRecords(shown), { "title", "subtitle" }, arabic);
    return view;
}

OfficeNetworkHints OfficeNetworkHints::of(const Json &facts)
{
    // The values fill the struct by position, so their order must follow its fields: local
    // address, Ethernet, Wi-Fi.
    return { json::boolean(facts, "has_local_address") == true,
        json::boolean(facts, "ethernet_possible") == true, json::boolean(facts, "wifi_possible") == true };
}

// Returns a copy, so the caller may keep the inventory after the facts are gone.
std::optional<Json> officeInventory(const Json &facts)
{
    const Json *inventory = json::find(facts, "device_inventory");
    return inventory && inventory->is_object() ? std::optional<Json>(*inventory) : std::nullopt;
}

} // namespace rarade
