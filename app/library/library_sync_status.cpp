#include "app/library/library_sync_status.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace rarade {

namespace {

qint64 countOf(const Json &status, std::string_view key)
{
    const Json *value = json::find(status, key);
    if (!value || !value->is_number()) {
        return 0;
    }
    if (value->is_number_integer()) {
        return value->is_number_unsigned() ? qint64(std::min<quint64>(value->get<quint64>(), INT64_MAX))
                                           : value->get<qint64>();
    }
    const double number = std::trunc(value->get<double>());
    return std::isfinite(number) ? qint64(std::clamp(number, -9e15, 9e15)) : 0;
}

constexpr int barSteps = 1000;

} // namespace

LibrarySyncView librarySyncView(const Json &status)
{
    LibrarySyncView view;
    const bool ready = json::boolean(status, "ready").value_or(false);
    const bool indexing = json::text(status, "state") == QStringLiteral("indexing");
    if (ready) {
        view.line = QStringLiteral("المكتبة جاهزة عبر شبكة المكتب");
    } else if (indexing) {
        view.line = QStringLiteral("اكتمل التنزيل، ويجري تجهيز البحث داخل المكتب…");
    } else {
        view.line = QStringLiteral("يجري تجهيز مكتبة المكتب تلقائياً؛ يمكنك متابعة استخدام المكتبة المركزية.");
    }
    const qint64 total = countOf(status, "total_objects");
    if (ready || total <= 0) {
        return view;
    }
    const qint64 prepared = countOf(status, "verified_objects");
    view.bar = true;
    view.indeterminate = indexing;
    view.fraction = indexing ? 0 : std::clamp(double(prepared) / double(total), 0.0, 1.0);
    view.counts = QStringLiteral("تم تجهيز ") + QString::number(prepared) + QStringLiteral(" من ")
        + QString::number(total) + QStringLiteral(" ملف");
    return view;
}

LibrarySyncPoll::LibrarySyncPoll(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
    arm();
    refresh();
}

void LibrarySyncPoll::arm()
{
    poll_ = context().timers().start(interval, [this] {
        arm();
        refresh();
    });
}

bool LibrarySyncPoll::sameAccount(const RequestContext &before) const
{
    const RequestContext now = context().api().requestGuard().context();
    return now.server == before.server && now.office == before.office && now.token == before.token;
}

void LibrarySyncPoll::refresh()
{
    if (running_ || !context().session().principal() || !context().can(QStringLiteral("zeziv.read"))) {
        return;
    }
    running_ = true;
    const RequestContext before = context().api().requestGuard().context();
    run(ask(before), [this, before](const ApiFailure &) {
        running_ = false;
        // A failure under another account says nothing of this one's office copy.
        if (sameAccount(before) && view_) {
            view_.reset();
            emit changed();
        }
    });
}

Task<> LibrarySyncPoll::ask(RequestContext before)
{
    const std::optional<Json> status = co_await untilClosed(context().api().localLibraryStatus());
    running_ = false;
    if (!sameAccount(before)) {
        co_return;
    }
    std::optional<LibrarySyncView> view;
    if (status) {
        view = librarySyncView(*status);
    }
    if (view != view_) {
        view_ = std::move(view);
        emit changed();
    }
}

LibrarySyncStatus::LibrarySyncStatus(const PageContext &context, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("office-library-sync-status"));
    // Its texts are Arabic whatever the language, and read from the right.
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    QPalette band = palette();
    band.setColor(QPalette::Window, Theme::of(parent).scheme.surfaceHigh);
    setPalette(band);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 10, 24, 10);
    column->setSpacing(6);
    line_ = plainLabel(QString(), this, PlainLabelOptions { .name = "library-sync-line" });
    QFont bold = line_->font();
    bold.setBold(true);
    line_->setFont(bold);
    column->addWidget(line_);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("library-sync-bar"));
    bar_->setTextVisible(false);
    bar_->setMaximumHeight(6);
    column->addWidget(bar_);
    counts_ = plainLabel(QString(), this, PlainLabelOptions { .name = "library-sync-counts" });
    column->addWidget(counts_);
    poll_ = new LibrarySyncPoll(context, this);
    connect(poll_, &PageController::changed, this, &LibrarySyncStatus::present);
    present();
}

void LibrarySyncStatus::present()
{
    const std::optional<LibrarySyncView> &view = poll_->view();
    setVisible(view.has_value());
    if (!view) {
        return;
    }
    line_->setText(view->line);
    bar_->setVisible(view->bar);
    counts_->setVisible(view->bar);
    counts_->setText(view->counts);
    if (view->indeterminate) {
        bar_->setRange(0, 0);
    } else {
        bar_->setRange(0, barSteps);
        bar_->setValue(int(std::lround(view->fraction * barSteps)));
    }
}

} // namespace rarade

#include "moc_library_sync_status.cpp"
