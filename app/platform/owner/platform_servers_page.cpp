/*
 * Reads the platform's metrics at regular intervals and draws them as server cards above a storage
 * panel. The controller keeps the last record, an error text and a loading flag, and emits changed
 * whenever a read starts or ends. The page answers that signal by rebuilding its whole body from
 * those three values, so it holds no figures of its own. Reading starts when the page is first
 * shown, then goes on by timer or by the refresh button, both through the same refresh.
 */
#include "app/platform/owner/platform_servers_page.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/platform/object_storage_panel.h"
#include "app/platform/platform_bars.h"
#include "app/platform/platform_metrics_page.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/flow_grid.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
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

#include <chrono>

namespace rarade {

using platform_page::leftToRight;
using platform_page::line;

namespace service_status {

// A status not matched here, the empty one included, reads as unavailable, so a new state from the
// server needs its own branch to be told apart.
QString text(const QString &status, bool arabic)
{
    if (status == u"healthy") {
        return inlineText(arabic, u"يستجيب للفحص", u"Health check passed");
    }
    if (status == u"running") {
        return inlineText(
            arabic, u"قيد التشغيل — لا يوجد فحص صحة مخصص", u"Running — no dedicated health check");
    }
    if (status == u"stale") {
        return inlineText(
            arabic, u"قياس قديم — الحالة الحالية غير مؤكدة", u"Stale measurement — current status unknown");
    }
    if (status == u"stopped") {
        return inlineText(arabic, u"متوقف", u"Stopped");
    }
    if (status == u"unhealthy") {
        return inlineText(arabic, u"فشل فحص الصحة", u"Health check failed");
    }
    if (status == u"starting") {
        return inlineText(arabic, u"جارٍ بدء التشغيل", u"Starting");
    }
    return inlineText(arabic, u"غير متاح", u"Unavailable");
}

// Teal is kept for a passed check and blue grey for running without one. Everything else, from
// starting to stopped to an unknown word, shares orange, so the words beside it carry the
// difference.
QColor colour(const QString &status, const PlatformColours &colours)
{
    if (status == u"healthy") {
        return colours.teal;
    }
    if (status == u"running") {
        return colours.blueGrey;
    }
    return colours.orange;
}

int columns(int width)
{
    return width >= 1100 ? 2 : 1;
}

} // namespace service_status

namespace {

constexpr std::chrono::seconds refreshEvery { 60 };
// Shared by the fixed width and the size hint below; the two must agree, or the height would be
// worked out for another width than the one drawn.
constexpr int datumWidth = 220;

// One labelled value of a server card: a row that wraps its values asks each for its size hint,
// which a fixed width alone leaves at the width of its longest line.
class Datum : public QWidget {
public:
    using QWidget::QWidget;
    // QWidget takes heightForWidth from its layout, so a label that wraps onto a second line at
    // 220 makes the hint taller.
    QSize sizeHint() const override { return { datumWidth, heightForWidth(datumWidth) }; }
    // With the minimum equal to the hint, a layout that respects it does not squeeze the value and
    // cut off its lines.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

PlatformServersController::PlatformServersController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

// Returns copies, so a snapshot taken before a read stays as it was when the user, office or token
// changes, and can be compared with a fresh one afterwards.
PlatformServersController::Asker PlatformServersController::asker() const
{
    const ApiClient &api = context().api();
    return { context().session().userId(), api.server(), api.office(), api.token() };
}

void PlatformServersController::start()
{
    // The page calls this at every show. Without the flag, hiding and showing it again would add a
    // second endless timer loop.
    if (started_) {
        return;
    }
    started_ = true;
    // The first read is made here because the loop sleeps before it refreshes; otherwise the page
    // would stay empty for a minute.
    refresh();
    run(tick());
}

// The loop has no exit of its own and relies on the abort signal given to the sleep. It does not
// wait for the read: refresh starts it and returns, so the next sleep begins at once.
Task<> PlatformServersController::tick()
{
    for (;;) {
        co_await sleepFor(refreshEvery, context().timers(), abortSignal());
        refresh();
    }
}

void PlatformServersController::refresh()
{
    // A call during a read is dropped, not queued. If a read lasts 70 seconds, the timer's call at
    // 60 does nothing and the next comes at about 120.
    if (loading_) {
        return;
    }
    loading_ = true;
    // Tells the page at once, so that its button is disabled and its busy bar shown while the read
    // runs.
    Q_EMIT changed();
    Asker asked = asker();
    run(load(asked), [this, asked](const ApiFailure &) {
        // Cleared before the session is compared: if an outdated failure left it set, the guard
        // above would block every later refresh.
        loading_ = false;
        // A read of another session is not this page's failure.
        if (asked == asker()) {
            // The last figures go with the failure, so that old values do not stand beside the
            // error as if current.
            record_.reset();
            error_ = context().text(
                u"تعذر تحديث حالة التشغيل. أعد المحاولة.", u"Could not refresh service status. Try again.");
        }
        Q_EMIT changed();
    });
}

// The snapshot is taken by value because the coroutine outlives the call in refresh that passes
// it; a reference would dangle after the first suspension.
Task<> PlatformServersController::load(Asker asked)
{
    // A failed read throws here and skips the lines below, which is why the failure handler in
    // refresh resets the flag itself.
    PlatformMetrics metrics = co_await platform_metrics::read(context(), abortSignal());
    loading_ = false;
    // An answer for another session leaves record and error untouched, but the flag is already
    // cleared and the page is still told.
    if (asked == asker()) {
        record_ = std::move(metrics);
        error_.clear();
    }
    Q_EMIT changed();
}

PlatformServersPage::PlatformServersPage(const PageContext &context, bool alertsExpanded, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , alertsExpanded_(alertsExpanded)
    , controller_(new PlatformServersController(context, this))
{
    setObjectName(QStringLiteral("platform-servers-page"));
    const bool arabic = context.isArabic();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 0);
    layout->setSpacing(10);
    const platform_page::PageTop top = platform_page::pageTop(
        this, layout, context.text(u"حالة التشغيل", u"Service status"), QStringLiteral("servers"), arabic);
    refresh_ = top.refresh;
    busy_ = top.busy;
    error_ = plainLabel(QString(), this, "servers-error");
    tint(error_, Theme::of(this).platform.orange);
    layout->addWidget(error_);
    connect(refresh_, &QPushButton::clicked, controller_, &PlatformServersController::refresh);
    connect(controller_, &PageController::changed, this, &PlatformServersPage::rebuild);
    // Comes last because it uses the button, busy bar, error label and layout set up above.
    rebuild();
}

void PlatformServersPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Tying the start to the first show means that a page built but not opened sends no request.
    controller_->start();
}

// Runs at the start and at the end of each read. The record is replaced only when a read ends, so
// the previous cards are drawn again while a new one is under way.
void PlatformServersPage::rebuild()
{
    const bool loading = controller_->loading();
    refresh_->setEnabled(!loading);
    busy_->setVisible(loading);
    error_->setText(controller_->error());
    error_->setVisible(!controller_->error().isEmpty());
    if (body_) {
        retire(body_);
    }
    ScrollingPart part = platform_page::body(this, "servers-body");
    body_ = part.scroll;
    // The cast relies on the constructor having installed a QVBoxLayout. The stretch gives the
    // body the height left below the top and the error.
    static_cast<QVBoxLayout *>(layout())->addWidget(body_, 1);
    const std::optional<PlatformMetrics> &record = controller_->record();
    const bool noServers = !record || record->servers.empty();
    // During a read without earlier servers neither this note nor a card appears, as it is not yet
    // known whether there are figures.
    if (!loading && noServers) {
        auto *note = line(context_.text(u"مؤشرات التشغيل غير متاحة حاليًا.",
                              u"Operational metrics are currently unavailable."),
            nullptr, "servers-unavailable");
        part.column->addWidget(
            new ReferenceCard(note, false, true, {}, QMargins(16, 16, 16, 16), part.content));
    }
    if (record && !record->servers.empty()) {
        FlowGrid::Options grid;
        grid.columns = service_status::columns;
        grid.gap = 16;
        auto *cards = new FlowGrid(std::move(grid), part.content);
        cards->setObjectName(QStringLiteral("servers-grid"));
        for (const ServerState &server : record->servers) {
            cards->add(host(server, cards));
        }
        part.column->addWidget(cards);
    }
    // Points into the controller's record without copying it; null when there is no record or it
    // has no storage part. The panel is added in both cases.
    const ObjectStorage *storage = record && record->objectStorage ? &*record->objectStorage : nullptr;
    ObjectStoragePanelOptions panel;
    panel.detailed = true;
    panel.preview = platform_metrics::previewSession(context_);
    panel.alertsExpanded = alertsExpanded_;
    part.column->addWidget(new ObjectStoragePanel(storage, context_, std::move(panel), part.content));
    part.column->addStretch();
}

QWidget *PlatformServersPage::datum(const QString &value, const QString &label, QWidget *parent) const
{
    auto *box = new Datum(parent);
    box->setObjectName(QStringLiteral("server-datum"));
    box->setFixedWidth(datumWidth);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(
        line(leftToRight(value, context_.isArabic()), box, "server-datum-value", TextRole::titleLarge));
    column->addWidget(line(label, box, "server-datum-label", TextRole::bodySmall));
    return box;
}

QWidget *PlatformServersPage::host(const ServerState &server, QWidget *parent) const
{
    const bool arabic = context_.isArabic();
    const PlatformColours &colours = Theme::of(this).platform;
    auto *card = new QWidget;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(line(context_.text(u"مؤشرات التشغيل", u"Operational metrics"), card, "server-title",
        TextRole::titleLarge));
    QLabel *status = line(service_status::text(server.status, arabic), card, "server-status");
    tint(status, service_status::colour(server.status, colours));
    column->addWidget(status);
    // Figures are drawn for a healthy server alone. Any other state, a stale one included, goes
    // straight to the last check and the services, so old numbers are not shown as current.
    if (server.status == u"healthy") {
        auto *values = new WrappingRow(12, card);
        values->setObjectName(QStringLiteral("server-values"));
        // One decimal place: 12.34 becomes "12.3 days", and an absent uptime becomes a dash.
        const QString uptime = server.uptimeDays
            ? QString::number(*server.uptimeDays, 'f', 1) + u' ' + context_.text(u"يوم", u"days")
            : QStringLiteral("—");
        values->add(
            datum(server.diskTotal, context_.text(u"سعة قرص التشغيل", u"System disk capacity"), values));
        values->add(datum(server.diskFree, context_.text(u"المتاح على القرص", u"Disk available"), values));
        values->add(datum(
            server.memory, context_.text(u"الذاكرة المتاحة / الكلية", u"Available / total memory"), values));
        values->add(datum(server.load,
            context_.text(u"متوسط الحمل لدقيقة / عدد الأنوية", u"1 minute load / CPU cores"), values));
        values->add(datum(uptime, context_.text(u"مدة التشغيل", u"Uptime"), values));
        column->addWidget(values);
        if (server.freeShare) {
            // The bar gets the used share, the colour depends on the free one. With 0.08 free it
            // is given 0.92 in red; at exactly 0.1 it is still teal.
            auto *bar = new ShareBar(
                1 - *server.freeShare, *server.freeShare < 0.1 ? colours.red : colours.teal, 10, card);
            bar->setObjectName(QStringLiteral("server-disk-bar"));
            column->addWidget(bar);
        }
    }
    // Outside the healthy branch, so that a stale or failed server still tells when it was last
    // measured.
    if (server.measuredAt) {
        column->addWidget(line(context_.text(u"آخر فحص", u"Last check") + QStringLiteral(": ")
                + leftToRight(*server.measuredAt, arabic),
            card, "server-last-check", TextRole::bodySmall));
    }
    // Services are listed whatever the server's own state, each with its own words and colour; one
    // without a name gets a general word, so its status does not stand alone.
    for (const ServiceState &service : server.services) {
        auto *row = new QWidget(card);
        row->setObjectName(QStringLiteral("server-service"));
        auto *texts = new QVBoxLayout(row);
        texts->setContentsMargins(0, 4, 0, 4);
        texts->setSpacing(0);
        texts->addWidget(line(service.name.isEmpty() ? context_.text(u"خدمة", u"Service") : service.name, row,
            "server-service-name", TextRole::titleSmall));
        QLabel *state = line(service_status::text(service.status, arabic), row, "server-service-status");
        tint(state, service_status::colour(service.status, colours));
        texts->addWidget(state);
        column->addWidget(row);
    }
    auto *framed = new ReferenceCard(card, false, true, {}, QMargins(16, 16, 16, 16), parent);
    framed->setObjectName(QStringLiteral("server-card"));
    return framed;
}

} // namespace rarade

#include "moc_platform_servers_page.cpp"
