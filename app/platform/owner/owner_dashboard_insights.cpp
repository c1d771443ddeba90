/*
 * Draws the owner's dashboard cards from the platform's overview and metrics: offices, growth,
 * monthly activity, recorded operations, disk and object storage. The cards keep no data of their
 * own. New records or another span of months change the members, and redraw() then builds the
 * whole tree afresh and retires the old one. The card methods make their content and pass it to
 * panel() for the heading, the optional details button and the frame, while bar() draws the rows
 * that compare figures.
 */
#include "app/platform/owner/owner_dashboard_insights.h"

#include "app/platform/object_storage_panel.h"
#include "app/platform/platform_bars.h"
#include "app/platform/platform_formats.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/flow_grid.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade {

using owner_insights::Disk;
using owner_insights::Figure;
using owner_insights::ShownMonths;
using platform_page::leftToRight;
using platform_page::line;

namespace {

// The column of a panel's content, its pieces 8 apart.
QVBoxLayout *stack(QWidget *content)
{
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    return column;
}

} // namespace

namespace owner_insights {

// Given to the FlowGrid as its column rule. The limits belong to the wider layout: 1050 gives
// three columns, 1049 and 650 give two, 649 gives one.
int columns(int width)
{
    return width >= 1050 ? 3 : width >= 650 ? 2 : 1;
}

} // namespace owner_insights

// Only the ring's share is held to 0 to 1. The text is shown as given, so a share of 1.2 paints a
// full ring beside whatever text the caller made of it.
DiskRingGauge::DiskRingGauge(double fraction, QColor colour, QString text, QWidget *parent)
    : QWidget(parent)
    , fraction_(std::clamp(fraction, 0.0, 1.0))
    , colour_(std::move(colour))
    , text_(std::move(text))
{
    setObjectName(QStringLiteral("insights-disk-gauge"));
    setFixedSize(sizeHint());
}

void DiskRingGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double thickness = 10;
    // A pen is painted half on each side of its path. With a thickness of 10 the ring is drawn 5
    // inside the edge, or its outer half would be cut off by the widget.
    const QRectF ring = QRectF(rect()).adjusted(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2);
    QPen pen(Theme::of(this).scheme.surfaceHigh, thickness, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.drawEllipse(ring);
    // An empty share draws no arc at all, since round caps could leave a dot. QPainter counts
    // angles in sixteenths of a degree from three o'clock, counterclockwise when positive: 90 * 16
    // starts at the top, and a share of 0.25 spans -1440, a quarter turn clockwise.
    if (fraction_ > 0) {
        pen.setColor(colour_);
        painter.setPen(pen);
        // From the top, clockwise in either direction of reading: a gauge is not text.
        painter.drawArc(ring, 90 * 16, -int(fraction_ * 360 * 16));
    }
    // The ring's pen still carries its colour and width, so the text needs a pen of its own.
    painter.setPen(Theme::of(this).scheme.onSurface);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(18);
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

OwnerDashboardInsights::OwnerDashboardInsights(
    const PageContext &context, OwnerInsightsOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , options_(std::move(options))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("owner-dashboard-insights"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(16);
    // The cards stand from the start, before any records have come.
    redraw();
}

// Either pointer may be null; without metrics there is no storage record either. The cards are
// built from these members and do not follow them later, so every change has to end in redraw().
void OwnerDashboardInsights::setRecords(const PlatformOverview *overview, const PlatformMetrics *metrics)
{
    figures_ = owner_insights::read(overview, metrics);
    storage_ = metrics ? metrics->objectStorage : std::nullopt;
    redraw();
}

// The span is kept in a member, so it outlives the cards and still holds when new records arrive.
void OwnerDashboardInsights::setMonths(int months)
{
    months_ = months;
    redraw();
}

void OwnerDashboardInsights::redraw()
{
    // The call may come from a month chip inside this very tree, whose click is still being
    // handled. The old tree is therefore retired and not deleted on the spot.
    if (shown_) {
        retire(shown_);
    }
    shown_ = new QWidget(this);
    auto *column = new QVBoxLayout(shown_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Worked out once and passed to both monthly cards, so that activity and operations cover the
    // same months.
    const ShownMonths shown = owner_insights::latest(figures_.months, months_);
    // Built before its place is known: a disk that needs attention goes above the grid at full
    // width, otherwise the card takes its turn inside the grid after the operations.
    QWidget *diskCard = disk(shown_);
    if (figures_.disk.attention) {
        column->addWidget(diskCard);
    }
    grid_ = new FlowGrid({ .columns = owner_insights::columns, .gap = 16 }, shown_);
    grid_->setObjectName(QStringLiteral("insights-grid"));
    grid_->add(offices(grid_));
    grid_->add(growth(grid_));
    grid_->add(activity(shown, grid_));
    grid_->add(operations(shown, grid_));
    if (!figures_.disk.attention) {
        // The card was made for shown_, so it moves under the grid before it is added there.
        diskCard->setParent(grid_);
        grid_->add(diskCard);
    }
    ObjectStoragePanelOptions storage;
    storage.preview = options_.preview;
    // The panel is made in either case and gets a null pointer when there is no storage record.
    // Otherwise the pointer leads into storage_, which is replaced only in setRecords(), just
    // before the cards are rebuilt.
    grid_->add(new ObjectStoragePanel(storage_ ? &*storage_ : nullptr, context_, storage, grid_));
    column->addWidget(grid_);
    layout_->addWidget(shown_);
}

// Takes over the content: whatever parent it was built under, it ends inside the card and goes
// with it. The name becomes the card's object name, and a null target means a heading without a
// details button.
QWidget *OwnerDashboardInsights::panel(
    const QString &title, QWidget *content, const char *name, const char *target)
{
    auto *inside = new QWidget;
    auto *column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->addWidget(line(title, inside, "insights-panel-title", TextRole::titleLarge), 1);
    if (target) {
        auto *details = new QPushButton(inlineText(context_.isArabic(), u"التفاصيل", u"Details"), inside);
        details->setObjectName(QStringLiteral("insights-details"));
        details->setFlat(true);
        // Copied into a QString so that the click handler holds its own key and not the caller's
        // pointer.
        const QString key = QString::fromLatin1(target);
        connect(details, &QPushButton::clicked, this, [this, key] {
            // The callback is optional; without one the button is shown and a click does nothing.
            if (options_.navigate) {
                options_.navigate(key);
            }
        });
        heading->addWidget(details);
    }
    column->addLayout(heading);
    content->setParent(inside);
    column->addWidget(content);
    // Takes up the spare height when the card is taller than its content, which keeps heading and
    // content together at the top.
    column->addStretch();
    auto *card = new ReferenceCard(inside, false, true, {}, QMargins(16, 16, 16, 16));
    card->setObjectName(QLatin1String(name));
    return card;
}

// One row with a label, the figure's text and a bar for its share of the maximum. A figure without
// a number keeps its text but gets no bar, so that an unknown value does not look like a measured
// zero.
QWidget *OwnerDashboardInsights::bar(
    const QString &label, const Figure &value, double maximum, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("insights-bar"));
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *texts = new QHBoxLayout;
    texts->addWidget(line(leftToRight(label, context_.isArabic()), row, "insights-bar-label"), 1);
    QLabel *shown = line(leftToRight(value.text, context_.isArabic()), row, "insights-bar-value");
    QFont bold = shown->font();
    bold.setBold(true);
    shown->setFont(bold);
    texts->addWidget(shown);
    column->addLayout(texts);
    if (value.value) {
        // With a maximum of 120 a value of 30 fills 0.25 of the bar. A maximum of 0, as when every
        // figure is zero, gives an empty bar instead of a division by zero.
        const double fill = maximum > 0 ? *value.value / maximum : 0;
        auto *filled = new ShareBar(fill, Theme::of(parent).platform.teal, 12, row);
        filled->setObjectName(QStringLiteral("insights-bar-fill"));
        // The bar is only painted, so a screen reader gets the label and the figure from this
        // name.
        filled->setAccessibleName(label + QStringLiteral(": ") + value.text);
        column->addWidget(filled);
    }
    return row;
}

QWidget *OwnerDashboardInsights::offices(QWidget *parent)
{
    const bool arabic = context_.isArabic();
    auto *content = new QWidget(parent);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(line(leftToRight(figures_.officesTotal, arabic), content, "insights-offices-total",
        TextRole::displaySmall));
    column->addWidget(
        line(inlineText(arabic, u"إجمالي المكاتب المشتركة", u"Total customer offices"), content));
    return panel(
        inlineText(arabic, u"المكاتب المشتركة", u"Customer offices"), content, "insights-offices", "owner");
}

// Without growth figures the card stays in its place and says so, which keeps the grid's order the
// same. Both periods are drawn against one maximum, so the lengths of their bars can be compared
// directly.
QWidget *OwnerDashboardInsights::growth(QWidget *parent)
{
    const bool arabic = context_.isArabic();
    auto *content = new QWidget(parent);
    QVBoxLayout *column = stack(content);
    if (!figures_.growth) {
        column->addWidget(line(inlineText(arabic, u"إحصاءات النمو غير متاحة حاليًا",
                                   u"Growth measurements currently unavailable"),
            content, "insights-growth-unavailable"));
    } else {
        const owner_insights::Growth &growth = *figures_.growth;
        column->addWidget(line(
            leftToRight(growth.change, arabic), content, "insights-growth-change", TextRole::displaySmall));
        column->addWidget(line(inlineText(arabic, u"التغير العددي مقارنة بالفترة السابقة",
                                   u"Change in office count vs previous period"),
            content));
        column->addWidget(bar(
            inlineText(arabic, u"آخر 30 يومًا", u"Last 30 days"), growth.newOffices, growth.maximum, content));
        column->addWidget(bar(inlineText(arabic, u"الـ30 يومًا السابقة", u"Previous 30 days"),
            growth.previousNewOffices, growth.maximum, content));
    }
    return panel(inlineText(arabic, u"نمو المكاتب خلال 30 يومًا", u"Office growth over 30 days"), content,
        "insights-growth", nullptr);
}

// The chips stand above the figures and are drawn even when there are no months, as is the note
// that explains what is counted.
QWidget *OwnerDashboardInsights::activity(const ShownMonths &shown, QWidget *parent)
{
    const bool arabic = context_.isArabic();
    auto *content = new QWidget(parent);
    QVBoxLayout *column = stack(content);
    auto *chips = new WrappingRow(8, content);
    chips->setObjectName(QStringLiteral("insights-months"));
    for (const int count : { 3, 6 }) {
        const QString label = QString::number(count) + u' ' + inlineText(arabic, u"أشهر", u"months");
        shortcut_filter::ChipOptions options;
        options.key = QString::number(count);
        // The chip's new state is ignored: a click on the span already chosen sets it again and
        // does not switch it off. Which chip looks chosen follows months_ alone, when the cards
        // are rebuilt.
        chips->add(shortcut_filter::shortcutFilter(
            label, [this, count](bool) { setMonths(count); }, months_ == count, options, chips));
    }
    column->addWidget(chips);
    if (shown.months.empty()) {
        column->addWidget(
            line(inlineText(arabic, u"لا تتوفر قياسات للنشاط بعد", u"No activity measurements available"),
                content, "insights-activity-empty"));
    }
    // All rows share usersMaximum, so a longer bar means more users than in the other months
    // shown.
    for (const owner_insights::Month &month : shown.months) {
        column->addWidget(bar(month.label, month.activeUsers, shown.usersMaximum, content));
    }
    column->addWidget(
        line(inlineText(arabic, u"عدد المستخدمين الذين سجلوا عمليات فعلية كل شهر، وليس مدة استخدام التطبيق.",
                 u"Users with recorded operations per month; not time spent in the app."),
            content, "insights-activity-note", TextRole::bodySmall));
    return panel(inlineText(arabic, u"نشاط المنصة", u"Platform activity"), content, "insights-activity",
        "platformActivity");
}

// Has no chips of its own: the span chosen on the activity card governs these rows too. They are
// measured against eventsMaximum, so bar lengths here do not compare with those of the activity
// card.
QWidget *OwnerDashboardInsights::operations(const ShownMonths &shown, QWidget *parent)
{
    const bool arabic = context_.isArabic();
    auto *content = new QWidget(parent);
    QVBoxLayout *column = stack(content);
    if (shown.months.empty()) {
        column->addWidget(line(inlineText(arabic, u"لا توجد قياسات بعد", u"No measurements yet"), content,
            "insights-operations-empty"));
    }
    for (const owner_insights::Month &month : shown.months) {
        column->addWidget(bar(month.label, month.events, shown.eventsMaximum, content));
    }
    return panel(inlineText(arabic, u"العمليات المسجّلة شهريًا", u"Monthly recorded operations"), content,
        "insights-operations", "platformActivity");
}

// The state, the share and the time of measurement are shown independently, so a card without a
// share can still say how the disk stands and when it was last measured.
QWidget *OwnerDashboardInsights::disk(QWidget *parent)
{
    const bool arabic = context_.isArabic();
    const Disk &disk = figures_.disk;
    const PlatformColours &colours = Theme::of(this).platform;
    auto *content = new QWidget(parent);
    QVBoxLayout *column = stack(content);
    auto *state = new QHBoxLayout;
    // Only the healthy state gets the green mark. A stale measurement and an unavailable one share
    // the orange mark, and the text beside it tells them apart.
    const bool healthy = disk.state == Disk::State::healthy;
    auto *mark = new QLabel(content);
    mark->setObjectName(QStringLiteral("insights-disk-mark"));
    const QColor markColour = healthy ? colours.green : colours.orange;
    mark->setPixmap(
        glyphIcon(filledIcon(healthy ? "cloud_done" : "cloud_off"), 22, markColour).pixmap(22, 22));
    state->addWidget(mark);
    const QString stateText = healthy ? inlineText(arabic, u"متصل ويستجيب", u"Connected and responding")
        : disk.state == Disk::State::stale
        ? inlineText(arabic, u"القياس قديم — تحقق من الاتصال", u"Stale measurement — check connection")
        : inlineText(arabic, u"الحالة غير متاحة", u"Status unavailable");
    state->addWidget(line(stateText, content, "insights-disk-state"), 1);
    column->addLayout(state);
    // Free space and capacity stand beside the ring and go with it: without a share none of the
    // three is shown.
    if (disk.fraction) {
        auto *gauge = new QHBoxLayout;
        gauge->setSpacing(16);
        const QString percent = owner_insights::percentage(*disk.fraction);
        // The limit itself still counts as normal: 0.9 is teal, 0.91 is red. This colour is chosen
        // apart from the attention flag that moves the card above the grid.
        auto *ring = new DiskRingGauge(
            *disk.fraction, *disk.fraction > 0.9 ? colours.red : colours.teal, percent, content);
        // The gauge paints its percentage itself, so name and description repeat it for assistive
        // tools.
        ring->setAccessibleName(inlineText(arabic, u"استهلاك القرص", u"Disk consumption"));
        ring->setAccessibleDescription(percent);
        gauge->addWidget(ring);
        auto *facts = new QVBoxLayout;
        facts->addWidget(
            line(inlineText(arabic, u"متاح", u"Free") + QStringLiteral(": ") + leftToRight(disk.free, arabic),
                content, "insights-disk-free"));
        facts->addWidget(line(inlineText(arabic, u"سعة القرص", u"Disk capacity") + QStringLiteral(": ")
                + leftToRight(disk.total, arabic),
            content, "insights-disk-total"));
        facts->addWidget(line(
            inlineText(arabic, u"المستندات في تخزين سحابي منفصل", u"Documents use separate cloud storage"),
            content, nullptr, TextRole::bodySmall));
        gauge->addLayout(facts, 1);
        column->addLayout(gauge);
    }
    // Kept outside the gauge's block, so that an old measurement shows its time even when no share
    // came with it.
    if (disk.measuredAt) {
        column->addWidget(line(inlineText(arabic, u"آخر قياس", u"Measured") + QStringLiteral(": ")
                + leftToRight(*disk.measuredAt, arabic),
            content, "insights-disk-measured", TextRole::bodySmall));
    }
    return panel(inlineText(arabic, u"استهلاك قرص التشغيل", u"System disk usage"), content, "insights-disk",
        "platformServers");
}

} // namespace rarade

#include "moc_owner_dashboard_insights.cpp"
