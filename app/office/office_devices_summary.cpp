#include "app/office/office_devices_summary.h"

#include "app/core/display_text.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace rarade {

namespace {

QVariant textOf(const Json &record, const char *key)
{
    return json::textOr(record, key);
}

std::unique_ptr<RecordListModel> rowsOf(
    std::vector<Json> records, std::vector<const char *> keys, bool arabic)
{
    std::vector<RowValueSpec> values;
    for (const char *key : keys) {
        values.push_back({ key, [key](const Json &record) { return textOf(record, key); } });
    }
    auto model = std::make_unique<RecordListModel>(
        std::vector<ColumnSpec> { { .key = "rowId" } }, std::move(values), Strings::forLanguage(arabic));
    model->reset(std::move(records));
    return model;
}

// The records of the panel's rows: what each shows, worked out once from the inventory.
std::vector<Json> deviceRecords(const Json &inventory, bool arabic)
{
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
        const bool responding = json::textOr(device, "status") == QLatin1String("responding");
        QString title = cleanDisplayName(json::textOr(device, "user_name"), officeDeviceNameLimit);
        if (title.isEmpty()) {
            title = inlineText(arabic, "جهاز مرشح للتثبيت ", "Installation candidate ")
                + QString::number(rows.size() + 1);
        }
        const QString name = cleanDisplayName(json::textOr(device, "name"));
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

UserText *line(const QString &text, TextRole role, QWidget *parent)
{
    const Theme &theme = Theme::of(parent);
    auto *label = new UserText(text, theme.text[role], parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    alignAtReadingStart(label);
    return label;
}

// An address or address/prefix as one left-to-right run at the line's reading start.
UserText *addressLine(const QString &text, QWidget *parent)
{
    UserText *label = line(isolatedLeftToRight(text), TextRole::bodySmall, parent);
    label->setObjectName(QStringLiteral("address"));
    return label;
}

QWidget *row(const QString &title, QWidget *subtitle, QWidget *leading, QWidget *trailing, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(10);
    if (leading) {
        leading->setParent(row);
        layout->addWidget(leading, 0, Qt::AlignTop);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    UserText *heading = line(title, TextRole::bodyLarge, row);
    heading->setObjectName(QStringLiteral("title"));
    texts->addWidget(heading);
    subtitle->setParent(row);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    if (trailing) {
        trailing->setParent(row);
        layout->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    return row;
}

} // namespace

OfficeDevicesView officeDevicesView(const std::optional<Json> &inventory, bool arabic)
{
    const Json none = Json::object();
    const Json &shown = inventory ? *inventory : none;
    OfficeDevicesView view;
    view.available = json::boolean(shown, "available") == true;
    view.devices = rowsOf(deviceRecords(shown, arabic),
        { "title", "subtitle", "responding", "address", "detailTitle" }, arabic);
    view.adapters = rowsOf(adapterRecords(shown), { "title", "subtitle" }, arabic);
    return view;
}

OfficeDevicesSummary::OfficeDevicesSummary(OfficeDevicesView view, bool arabic, QWidget *parent)
    : QWidget(parent)
    , view_(std::move(view))
{
    setObjectName(QStringLiteral("officeDevicesSummary"));
    const Theme &theme = Theme::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto both = [arabic](const char *ar, const char *en) { return inlineText(arabic, ar, en); };

    UserText *heading
        = line(both("أجهزة شبكة المكتب", "Office network devices"), TextRole::titleMedium, this);
    heading->setObjectName(QStringLiteral("devicesHeading"));
    column->addWidget(heading);
    column->addWidget(
        line(both("هذه أجهزة مرشحة لتثبيت RARADE. بعد التثبيت وتسجيل المحامي بالمكتب، يتصل التطبيق "
                  "تلقائياً ويظهر طلب باسمه للمالك لاعتماده مرة واحدة.",
                 "Devices are discovered automatically. Access requires a device request and owner "
                 "approval."),
            TextRole::bodyMedium, this));
    const RecordListModel &devices = *view_.devices;
    if (!view_.available) {
        UserText *unavailable = line(both("تعذر إكمال فحص الأجهزة على هذا النظام. يمكنك إعادة البحث.",
                                         "Device inventory is unavailable. Try refreshing."),
            TextRole::bodyMedium, this);
        unavailable->setObjectName(QStringLiteral("inventoryUnavailable"));
        column->addWidget(unavailable);
    } else if (devices.rowCount() == 0) {
        UserText *none
            = line(both("لم تظهر أجهزة أخرى في الفحص الحالي.", "No other devices responded in this check."),
                TextRole::bodyMedium, this);
        none->setObjectName(QStringLiteral("noDevices"));
        column->addWidget(none);
    }
    for (int i = 0; i < devices.rowCount(); ++i) {
        const bool responding = !devices.value(i, "responding").toString().isEmpty();
        auto *icon = new GlyphIcon(
            filledIcon("devices"), 24, responding ? theme.scheme.secondary : theme.scheme.onSurfaceVariant);
        icon->setObjectName(responding ? QStringLiteral("respondingIcon") : QStringLiteral("silentIcon"));
        auto *info = new GlyphIcon(outlinedIcon("info"), 20, theme.scheme.onSurfaceVariant);
        info->setObjectName(QStringLiteral("addressInfo"));
        info->setToolTip(devices.value(i, "address").toString());
        QWidget *device = row(devices.value(i, "title").toString(),
            line(devices.value(i, "subtitle").toString(), TextRole::bodySmall, nullptr), icon, info, this);
        device->setObjectName(devices.value(i, "rowId").toString());
        column->addWidget(device);
    }

    const QString detailsTitle = both("تفاصيل الاتصال", "Connection details");
    detailsToggle_ = new QPushButton(detailsTitle + QStringLiteral(" \u25BE"), this);
    detailsToggle_->setObjectName(QStringLiteral("connectionDetails"));
    setButtonVariant(detailsToggle_, "text");
    detailsToggle_->setCheckable(true);
    column->addWidget(detailsToggle_, 0, Qt::AlignLeading);
    details_ = new QWidget(this);
    details_->setObjectName(QStringLiteral("connectionDetailsSection"));
    auto *detailColumn = new QVBoxLayout(details_);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    const RecordListModel &adapters = *view_.adapters;
    for (int i = 0; i < adapters.rowCount(); ++i) {
        QWidget *adapter = row(adapters.value(i, "title").toString(),
            addressLine(adapters.value(i, "subtitle").toString(), nullptr), nullptr, nullptr, details_);
        adapter->setObjectName(QStringLiteral("adapterRow"));
        detailColumn->addWidget(adapter);
    }
    for (int i = 0; i < devices.rowCount(); ++i) {
        QWidget *detail = row(devices.value(i, "detailTitle").toString(),
            addressLine(devices.value(i, "address").toString(), nullptr), nullptr, nullptr, details_);
        detail->setObjectName(QStringLiteral("deviceDetailRow"));
        detailColumn->addWidget(detail);
    }
    details_->setVisible(false);
    column->addWidget(details_);
    connect(detailsToggle_, &QPushButton::toggled, this, [this, detailsTitle](bool open) {
        details_->setVisible(open);
        detailsToggle_->setText(
            detailsTitle + (open ? QStringLiteral(" \u25B4") : QStringLiteral(" \u25BE")));
    });

    UserText *caveat
        = line(both("بعض الأجهزة تخفي وجودها أو تمنع الرد؛ القائمة ليست ضماناً لحصر كل الأجهزة، ولا يعني "
                    "عدم الرد أن الجهاز مفصول.",
                   "Some devices hide themselves or block replies; absence does not prove disconnection."),
            TextRole::bodySmall, this);
    caveat->setObjectName(QStringLiteral("devicesCaveat"));
    column->addWidget(caveat);
}

} // namespace rarade

#include "moc_office_devices_summary.cpp"
