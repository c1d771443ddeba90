/*
 * Builds the whole device panel once, in the constructor, from the two list models the view points
 * to. The labels come from line(), and row() sets them beside optional icons, first for the
 * visible device list and then for the collapsed section, which lists the adapters and goes
 * through the devices a second time. Afterwards only that section changes: its button shows or
 * hides it and turns the arrow. Nothing here follows later changes in the models, so a new scan
 * result needs a new widget.
 */
#include "app/office/office_devices_summary.h"

#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The text is shown literally and wraps. Titles and subtitles from the models pass through here,
// and a label left to detect its format could take a device named "<b>PC</b>" for markup and drop
// the tags.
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

// Takes over the widgets handed to it by making the new row their parent, which is why callers
// create them without one. The leading and trailing widgets may be null and then take no space;
// the subtitle is used unchecked and must exist. The leading icon stays level with the title when
// the text wraps, while the trailing one is centred on the row's height.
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
    // The stretch of 1 gives the texts all the spare width, which pushes a trailing icon to the
    // far end of the row.
    layout->addLayout(texts, 1);
    if (trailing) {
        trailing->setParent(row);
        layout->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    return row;
}

} // namespace

OfficeDevicesSummary::OfficeDevicesSummary(const OfficeDevicesView &view, bool arabic, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("officeDevicesSummary"));
    const Theme &theme = Theme::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    UserText *heading = line(
        inlineText(arabic, "أجهزة شبكة المكتب", "Office network devices"), TextRole::titleMedium, this);
    heading->setObjectName(QStringLiteral("devicesHeading"));
    column->addWidget(heading);
    column->addWidget(
        line(inlineText(arabic,
                 "هذه أجهزة مرشحة لتثبيت RARADE. بعد التثبيت وتسجيل المحامي بالمكتب، يتصل التطبيق "
                 "تلقائياً ويظهر طلب باسمه للمالك لاعتماده مرة واحدة.",
                 "Devices are discovered automatically. Access requires a device request and owner "
                 "approval."),
            TextRole::bodyMedium, this));
    // Both models are dereferenced without a check, so the view must carry them even when it is
    // marked unavailable. They are read only while the constructor runs.
    const RecordListModel &devices = *view.devices;
    // A scan that could not be completed and one that found nobody get different messages, and the
    // first wins when both hold. The loop below runs in either case, so an unavailable view that
    // still has rows shows the notice with those rows under it.
    if (!view.available) {
        UserText *unavailable
            = line(inlineText(arabic, "تعذر إكمال فحص الأجهزة على هذا النظام. يمكنك إعادة البحث.",
                       "Device inventory is unavailable. Try refreshing."),
                TextRole::bodyMedium, this);
        unavailable->setObjectName(QStringLiteral("inventoryUnavailable"));
        column->addWidget(unavailable);
    } else if (devices.rowCount() == 0) {
        UserText *none = line(inlineText(arabic, "لم تظهر أجهزة أخرى في الفحص الحالي.",
                                  "No other devices responded in this check."),
            TextRole::bodyMedium, this);
        none->setObjectName(QStringLiteral("noDevices"));
        column->addWidget(none);
    }
    for (int i = 0; i < devices.rowCount(); ++i) {
        // The model gives this flag as text: empty means silent, and anything else counts as
        // responding, even the word "false".
        const bool responding = !devices.value(i, "responding").toString().isEmpty();
        auto *icon = new GlyphIcon(
            filledIcon("devices"), 24, responding ? theme.scheme.secondary : theme.scheme.onSurfaceVariant);
        icon->setObjectName(responding ? QStringLiteral("respondingIcon") : QStringLiteral("silentIcon"));
        auto *info = new GlyphIcon(outlinedIcon("info"), 20, theme.scheme.onSurfaceVariant);
        info->setObjectName(QStringLiteral("addressInfo"));
        info->setToolTip(devices.value(i, "address").toString());
        QWidget *device = row(devices.value(i, "title").toString(),
            line(devices.value(i, "subtitle").toString(), TextRole::bodySmall, nullptr), icon, info, this);
        // Each device row is named by its own id from the model, so a single device can be looked
        // up; the detail rows further down share one name.
        device->setObjectName(devices.value(i, "rowId").toString());
        column->addWidget(device);
    }

    const QString detailsTitle = inlineText(arabic, "تفاصيل الاتصال", "Connection details");
    detailsToggle_ = new QPushButton(detailsTitle + QStringLiteral(" \u25BE"), this);
    detailsToggle_->setObjectName(QStringLiteral("connectionDetails"));
    setButtonVariant(detailsToggle_, "text");
    detailsToggle_->setCheckable(true);
    // The alignment keeps the button at its natural width at the reading start; without it the
    // column would stretch it across the panel.
    column->addWidget(detailsToggle_, 0, Qt::AlignLeading);
    details_ = new QWidget(this);
    details_->setObjectName(QStringLiteral("connectionDetailsSection"));
    auto *detailColumn = new QVBoxLayout(details_);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    const RecordListModel &adapters = *view.adapters;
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
    // Hidden to match the button, which starts unchecked. The section is already filled, so
    // opening it reads nothing from the models.
    details_->setVisible(false);
    column->addWidget(details_);
    // The label is rebuilt from the captured title each time instead of editing the current text,
    // so the arrows never pile up: closed, open and closed again ends with the one downward arrow
    // it began with.
    connect(detailsToggle_, &QPushButton::toggled, this, [this, detailsTitle](bool open) {
        details_->setVisible(open);
        detailsToggle_->setText(
            detailsTitle + (open ? QStringLiteral(" \u25B4") : QStringLiteral(" \u25BE")));
    });

    UserText *caveat
        = line(inlineText(arabic,
                   "بعض الأجهزة تخفي وجودها أو تمنع الرد؛ القائمة ليست ضماناً لحصر كل الأجهزة، ولا يعني "
                   "عدم الرد أن الجهاز مفصول.",
                   "Some devices hide themselves or block replies; absence does not prove disconnection."),
            TextRole::bodySmall, this);
    caveat->setObjectName(QStringLiteral("devicesCaveat"));
    column->addWidget(caveat);
}

} // namespace rarade

#include "moc_office_devices_summary.cpp"
