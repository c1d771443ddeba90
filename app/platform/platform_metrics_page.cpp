/*
 * Reads the platform's measurements and draws them as a storage, system disk or activity view. The
 * controller holds the last good record and the error; the page keeps no copy and rebuilds its
 * whole body from them whenever the controller signals a change or the reader switches view. The
 * first show starts the first read, and the refresh button starts later ones. Every read is
 * numbered so that a late answer or failure cannot replace a newer one.
 */
#include "app/platform/platform_metrics_page.h"

#include "app/net/api/api_client.h"
#include "app/net/demo/developer_sandbox_client.h"
#include "app/net/session/app_session.h"
#include "app/platform/object_storage_panel.h"
#include "app/platform/platform_bars.h"
#include "app/platform/platform_formats.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/growing_column.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace rarade {

using platform_page::leftToRight;
using platform_page::line;

namespace platform_metrics {

// The coroutine keeps context as a reference, so the caller's context must live until the request
// has been made; the abort signal is taken by value and moved into the options.
Task<PlatformMetrics> read(const PageContext &context, AbortSignal abort)
{
    ApiClient::GetOptions options;
    options.abort = std::move(abort);
    Json answer = co_await context.api().get(QStringLiteral("/platform/control/metrics"), std::move(options));
    co_return PlatformMetrics::read(std::move(answer));
}

bool previewSession(const PageContext &context)
{
    return context.api().server() == previewOrigin();
}

} // namespace platform_metrics

PlatformMetricsController::PlatformMetricsController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

void PlatformMetricsController::start()
{
    if (!started_) {
        // Set before the answer is known, so a failed first read is not repeated when the page is
        // shown again; reload() is then the way to retry.
        started_ = true;
        reload();
    }
}

void PlatformMetricsController::reload()
{
    // The number goes to both the load and its failure handler. If the button is pressed twice,
    // the reads are 1 and 2 and generation_ is 2, so whatever comes of read 1 is ignored, even
    // when it arrives last.
    const int generation = ++generation_;
    run(load(generation), [this, generation](const ApiFailure &) {
        if (generation != generation_) {
            return;
        }
        // record_ is left alone, so the page goes on showing the last good measurements below this
        // text.
        error_ = inlineText(context().isArabic(), u"تعذر تحميل القياسات", u"Could not load measurements");
        Q_EMIT changed();
    });
}

Task<> PlatformMetricsController::load(int generation)
{
    PlatformMetrics metrics = co_await platform_metrics::read(context(), abortSignal());
    // Checked after the await, since another reload() may have run meanwhile. Returning here also
    // skips changed(), so the page is not rebuilt for an outdated answer.
    if (generation != generation_) {
        co_return;
    }
    record_ = std::move(metrics);
    error_.clear();
    Q_EMIT changed();
}

PlatformMetricsPage::PlatformMetricsPage(
    const PageContext &context, PlatformMetricsOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , options_(std::move(options))
    , controller_(new PlatformMetricsController(context, this))
{
    setObjectName(QStringLiteral("platform-metrics-page"));
    const bool arabic = context.isArabic();
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(24, 20, 24, 0);
    layout_->setSpacing(10);
    const platform_page::PageTop top = platform_page::pageTop(this, layout_,
        options_.storage ? inlineText(arabic, u"التخزين والاستهلاك", u"Storage and consumption")
                         : inlineText(arabic, u"النشاط الشهري للمستخدمين", u"Monthly user activity"),
        QStringLiteral("metrics"), arabic);
    refresh_ = top.refresh;
    busy_ = top.busy;
    error_ = errorLine(this, { .name = "metrics-error" });
    layout_->addWidget(error_);
    connect(refresh_, &QPushButton::clicked, controller_, &PlatformMetricsController::reload);
    connect(controller_, &PageController::changed, this, &PlatformMetricsPage::rebuild);
    // Draws the page in its waiting state before any read. It has to come after busy_, error_ and
    // layout_ are set, as rebuild() uses all three.
    rebuild();
}

void PlatformMetricsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again each time the page returns to view; start() lets only the first one
    // read.
    controller_->start();
}

// Switches the view from the record already held, without a new read. The chip that calls this
// sits inside the body that rebuild() retires, so any change to how the old body goes must keep
// that chip alive until its click has returned.
void PlatformMetricsPage::showSystemDisk(bool systemDisk)
{
    systemDisk_ = systemDisk;
    rebuild();
}

void PlatformMetricsPage::rebuild()
{
    const std::optional<PlatformMetrics> &record = controller_->record();
    // The bar shows only while there is neither a record nor an error, that is, while the first
    // answer is awaited. A refresh over existing measurements leaves them in view without it.
    busy_->setVisible(!record && controller_->error().isEmpty());
    error_->setText(controller_->error());
    error_->setVisible(!controller_->error().isEmpty());
    // Null only on the first call, from the constructor; later calls replace the body whole
    // instead of updating its widgets.
    if (body_) {
        retire(body_);
    }
    ScrollingPart part = platform_page::body(this, "metrics-body");
    body_ = part.scroll;
    layout_->addWidget(body_, 1);
    if (options_.storage) {
        storageView(part.column);
    } else {
        activityView(part.scroll, part.column);
    }
    // Added after either view, so the time of measuring closes the page whichever is shown; a
    // record without a time gets the placeholder for a missing value.
    if (record) {
        part.column->addWidget(line(inlineText(context_.isArabic(), u"وقت القياس", u"Measured at")
                + QStringLiteral(": ")
                + leftToRight(record->measuredAt.value_or(platform_formats::missing()), context_.isArabic()),
            part.content, "metrics-measured-at", TextRole::bodySmall));
    }
    // Takes up the spare height, so a short view stays at the top.
    part.column->addStretch();
}

void PlatformMetricsPage::storageView(QVBoxLayout *column)
{
    QWidget *body = column->parentWidget();
    const bool arabic = context_.isArabic();
    auto *chips = new WrappingRow(8, body);
    chips->setObjectName(QStringLiteral("metrics-views"));
    // The handlers ignore the chip's checked state, because each chip stands for one fixed view.
    // Clicking the selected chip just rebuilds the same view, and the selection is drawn from
    // systemDisk_.
    chips->add(shortcut_filter::shortcutFilter(
        inlineText(arabic, u"تخزين المكاتب", u"Office storage"), [this](bool) { showSystemDisk(false); },
        !systemDisk_, { .key = QStringLiteral("office-storage") }, chips));
    chips->add(shortcut_filter::shortcutFilter(
        inlineText(arabic, u"استهلاك قرص التشغيل", u"System disk usage"),
        [this](bool) { showSystemDisk(true); }, systemDisk_, { .key = QStringLiteral("system-disk") },
        chips));
    column->addWidget(chips);
    if (systemDisk_) {
        diskView(column);
        return;
    }
    const std::optional<PlatformMetrics> &record = controller_->record();
    // Null stands both for no record yet and for a record without cloud storage figures. Otherwise
    // it points into the controller's own record, which the next successful load() overwrites, so
    // what it points to holds only until then.
    const ObjectStorage *storage = record && record->objectStorage ? &*record->objectStorage : nullptr;
    ObjectStoragePanelOptions panel;
    panel.officeId = options_.focus;
    panel.detailed = true;
    panel.preview = platform_metrics::previewSession(context_);
    panel.alertsExpanded = options_.alertsExpanded;
    column->addWidget(new ObjectStoragePanel(storage, context_, std::move(panel), body));
}

void PlatformMetricsPage::diskView(QVBoxLayout *column)
{
    QWidget *body = column->parentWidget();
    const bool arabic = context_.isArabic();
    const std::optional<PlatformMetrics> &record = controller_->record();
    auto *card = new QWidget;
    auto *inside = new QVBoxLayout(card);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(10);
    inside->addWidget(line(inlineText(arabic, u"استهلاك قرص التشغيل", u"System disk usage"), card,
        "disk-title", TextRole::titleLarge));
    // The disk and the forecast are tested separately, as a record may carry one without the
    // other. The unavailable text below also serves while no record has arrived.
    if (record && record->disk) {
        const DiskUse &disk = *record->disk;
        auto *bar = new ShareBar(disk.fill, Theme::of(this).platform.indigo, 18, card);
        bar->setObjectName(QStringLiteral("disk-bar"));
        inside->addWidget(bar);
        const QString gap = QStringLiteral("   •   ");
        inside->addWidget(line(inlineText(arabic, u"مستخدم", u"Used") + u' ' + leftToRight(disk.used, arabic)
                + gap + inlineText(arabic, u"متاح للتطبيق", u"Available") + u' '
                + leftToRight(disk.free, arabic),
            card, "disk-use"));
        inside->addWidget(line(inlineText(arabic, u"محجوز لنظام الملفات", u"Filesystem reserve") + u' '
                + leftToRight(disk.reserve, arabic) + gap + inlineText(arabic, u"سعة القرص", u"Disk capacity")
                + u' ' + leftToRight(disk.total, arabic),
            card, "disk-reserve"));
    } else {
        inside->addWidget(line(
            inlineText(arabic, u"القياس غير متاح", u"Measurement unavailable"), card, "disk-unavailable"));
    }
    column->addWidget(new ReferenceCard(card, false, true, {}, QMargins(16, 16, 16, 16), body));
    // The forecast is text placed before the phrase: "42" reads "42 estimated days until full,
    // based on measurement history". Without a record or a forecast the longer sentence stands in
    // its place.
    const QString forecast = record && record->forecast
        ? *record->forecast + u' '
            + inlineText(arabic, u"يومًا تقديريًا حتى امتلاء القرص، وفق سجل القياس",
                u"estimated days until full, based on measurement history")
        : inlineText(arabic, u"تقدير موعد نفاد القرص يحتاج سجل قياسات ممتدًا؛ لا يتوفر تقدير موثوق بعد.",
            u"A reliable depletion forecast needs measurement history; no forecast is available yet.");
    column->addWidget(line(writtenNumbers(forecast, arabic), body, "disk-forecast"));
}

void PlatformMetricsPage::activityView(QScrollArea *scroll, QVBoxLayout *column)
{
    QWidget *body = column->parentWidget();
    const bool arabic = context_.isArabic();
    column->addWidget(
        line(inlineText(arabic, u"النشاط محسوب من العمليات المسجلة في سجل التدقيق، وليس مدة استخدام الشاشة.",
                 u"Activity counts recorded audit events, not time spent on screen."),
            body, "activity-note"));
    const std::optional<PlatformMetrics> &record = controller_->record();
    // Before the first answer, the note above is all this view has.
    if (!record) {
        return;
    }
    // Months and users lay out as the reader scrolls towards them: this month's users run to
    // thousands.
    auto *entries = new QWidget(body);
    // The entries get a widget and layout of their own because rows may be added to them later.
    // The measuring time and the stretch that rebuild() appends to the outer column then stay
    // below rows that arrive afterwards.
    entries->setObjectName(QStringLiteral("activity-entries"));
    auto *list = new QVBoxLayout(entries);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    column->addWidget(entries);
    // Holds one function per row, months first and then users: 3 months and 500 users make 503
    // functions, with the first user at index 3. No row widget exists until its function is
    // called.
    std::vector<GrowingColumn::Make> makes;
    makes.reserve(record->months.size() + record->users.size());
    const QColor barColour = Theme::of(this).platform.indigo;
    const auto activeUsers = inlineText(arabic, u"مستخدم نشط", u"active users");
    const auto events = inlineText(arabic, u"عملية", u"events");
    for (const MonthActivity &month : record->months) {
        // Everything is captured by value, the month included, since the function may run after
        // this method has returned and after a refresh has replaced the record. Only entries is a
        // bare pointer, so these functions must not be called once that widget is gone.
        makes.push_back([month, entries, barColour, activeUsers, events, arabic] {
            auto *card = new QWidget;
            auto *inside = new QVBoxLayout(card);
            inside->setContentsMargins(0, 0, 0, 0);
            inside->addWidget(
                line(writtenNumbers(month.month + QStringLiteral(" — ") + month.activeUsers + u' '
                             + activeUsers + QStringLiteral(" — ") + month.events + u' ' + events,
                         arabic),
                    card, "activity-month"));
            auto *bar = new ShareBar(month.fill, barColour, 12, card);
            bar->setObjectName(QStringLiteral("activity-month-bar"));
            inside->addWidget(bar);
            auto *framed = new ReferenceCard(card, false, false, {}, QMargins(12, 10, 12, 10), entries);
            framed->setObjectName(QStringLiteral("activity-month-card"));
            return static_cast<QWidget *>(framed);
        });
    }
    const auto thisMonth = inlineText(arabic, u"عملية هذا الشهر", u"events this month");
    const QColor iconColour = Theme::of(this).scheme.primary;
    for (const ActiveUser &user : record->users) {
        makes.push_back([user, entries, thisMonth, iconColour, arabic] {
            auto *row = new QWidget(entries);
            row->setObjectName(QStringLiteral("activity-user"));
            auto *layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 4, 0, 4);
            auto *icon = new QLabel(row);
            icon->setPixmap(glyphIcon(filledIcon("person"), 22, iconColour).pixmap(22, 22));
            layout->addWidget(icon);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(line(user.name, row, "activity-user-name", TextRole::titleSmall));
            texts->addWidget(line(user.office, row, "activity-user-office", TextRole::bodySmall));
            // The stretch gives name and office the spare width, which moves the count of events
            // to the far end of the row.
            layout->addLayout(texts, 1);
            layout->addWidget(
                line(writtenNumbers(user.events + u' ' + thisMonth, arabic), row, "activity-user-events"));
            return row;
        });
    }
    // Rows go into the inner list, not the outer column, and scroll is the area whose movement
    // calls for more of them.
    GrowingColumn::fill(scroll, list, std::move(makes), 40);
}

} // namespace rarade

#include "moc_platform_metrics_page.cpp"
