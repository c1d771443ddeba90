/*
 * Reads the platform's overview and then its metrics, keeps the last good result of each, and
 * offers their lists as record models. A load runs from readOverview through afterOverview and
 * readMetrics to finish, and a failed read rejoins that path instead of ending it. loading_ is
 * held over the whole path and keeps a second load from starting. start begins the first load and
 * the timer that repeats it.
 */
#include "app/platform/platform_home_controller.h"

#include "app/dashboard/home/today_work_board.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/platform/platform_formats.h"
#include "app/platform/platform_metrics_page.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace rarade {

using platform_formats::plain;
using platform_page::leftToRight;

namespace {

// The object entries of a list member of record; none for anything else.
std::vector<Json> objectsOf(const Json *record, std::string_view key)
{
    // Entries are copied out of the record, so callers may move them on without changing the
    // source.
    std::vector<Json> out;
    const Json *list = record ? json::find(*record, key) : nullptr;
    if (list && list->is_array()) {
        for (const Json &entry : *list) {
            if (entry.is_object()) {
                out.push_back(entry);
            }
        }
    }
    return out;
}

// A member that is there and not null.
const Json *present(const Json &record, std::string_view key)
{
    const Json *value = json::find(record, key);
    return value && !value->is_null() ? value : nullptr;
}

// A missing or non-numeric count is 0, which keeps the entry off the work list and adds nothing to
// the open total.
double countOf(const Json &entry)
{
    const Json *count = json::find(entry, "count");
    return count && count->is_number() ? count->get<double>() : 0;
}

ColumnSpec textColumn(const char *key)
{
    // The lambda keeps the bare pointer, so key must outlive the model; the callers pass string
    // literals.
    return { key, {}, [key](const Json &record) { return QVariant(plain(json::find(record, key))); } };
}

} // namespace

PlatformHomeController::PlatformHomeController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
    // The parameter named context has been moved from and hides the accessor, hence
    // this->context() here.
    const bool arabic = this->context().isArabic();
    const Strings &strings = this->context().strings();
    incidents_ = new RecordListModel(
        {
            { "title", {},
                [arabic](const Json &entry) {
                    const Json *incident = present(entry, "incident");
                    const Json *health
                        = incident && incident->is_object() ? present(*incident, "health") : nullptr;
                    // The incident's own health wins over the entry's: "missing" inside the
                    // incident and "disabled" on the entry give the verification text.
                    const QString h = health ? plain(health) : plain(json::find(entry, "health"));
                    return QVariant(plain(json::find(entry, "name")) + QStringLiteral(" · ")
                        + (h == u"disabled"
                                ? inlineText(arabic, u"الرفع المباشر غير مفعّل", u"Direct upload disabled")
                                : inlineText(
                                    arabic, u"مستندات تحتاج التحقق", u"Documents need verification")));
                } },
            { "text", {},
                [this, arabic](const Json &entry) {
                    const Json *incident = present(entry, "incident");
                    const Json *missing
                        = incident && incident->is_object() ? present(*incident, "missing") : nullptr;
                    if (!missing) {
                        missing = present(entry, "missing");
                    }
                    QString text = inlineText(arabic, u"المستندات المفقودة أو المختلفة في الحجم",
                                       u"Missing or size-mismatched documents")
                        + QStringLiteral(": ") + leftToRight(plain(missing), arabic);
                    // Depends on storageReady_, not just on the entry, so that flag must be set
                    // before incidents_ is reset.
                    if (!storageReady_ || json::text(entry, "health") == QStringLiteral("unknown")) {
                        text += inlineText(arabic, u" · بانتظار فحص جديد", u" · awaiting verification");
                    }
                    return QVariant(text);
                } },
        },
        { { "id", [](const Json &entry) { return QVariant(plain(json::find(entry, "id"))); } } }, strings,
        this);
    warnings_ = new RecordListModel({ textColumn("title"), textColumn("message") }, strings, this);
    supportWork_
        = new RecordListModel({ { "title", {},
                                  [arabic](const Json &entry) {
                                      // A status of OPEN with a count of 3 reads "Support tickets
                                      // · OPEN (3)".
                                      return QVariant(inlineText(arabic, u"طلبات الدعم", u"Support tickets")
                                          + QStringLiteral(" · ") + plain(json::find(entry, "status"))
                                          + QStringLiteral(" (") + plain(json::find(entry, "count")) + u')');
                                  } } },
            { { "lane",
                [this](const Json &entry) {
                    return QVariant(today_work_board::workLane(entry, this->context().clock().nowUtc()));
                } } },
            strings, this);
    recentOffices_ = new RecordListModel({ textColumn("name"), textColumn("status") }, strings, this);
}

// Later calls do nothing, so there is one timer loop however often the page is shown.
void PlatformHomeController::start()
{
    if (started_) {
        return;
    }
    started_ = true;
    load();
    run(tick());
}

Task<> PlatformHomeController::tick()
{
    // Sleeps first, because start has already loaded. The loop has no exit of its own and relies
    // on the abort signal. A tick that falls within a running load is dropped, not queued.
    for (;;) {
        co_await sleepFor(refreshEvery, context().timers(), abortSignal());
        load();
    }
}

void PlatformHomeController::load()
{
    if (loading_) {
        return;
    }
    loading_ = true;
    Q_EMIT changed();
    // readOverview calls afterOverview itself on success and this handler does so on failure, so
    // the metrics are read either way.
    run(readOverview(), [this](const ApiFailure &) {
        // The last overview stays on screen under the failure.
        error_ = inlineText(
            context().isArabic(), u"تعذر تحديث ملخص المنصة", u"Could not refresh platform summary");
        afterOverview();
    });
}

Task<> PlatformHomeController::readOverview()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    Json answer = co_await context().api().get(QStringLiteral("/platform/overview"), std::move(options));
    // Read into a local first, so that an exception here leaves the previous overview in place.
    PlatformOverview overview = PlatformOverview::read(std::move(answer));
    overview_ = std::move(overview);
    error_.clear();
    updatedAt_ = context().clock().nowUtc().toLocalTime();
    recentOffices_->reset(objectsOf(&overview_->record, "recent_offices"));
    afterOverview();
}

void PlatformHomeController::afterOverview()
{
    Q_EMIT changed();
    // Only once the overview has ended, either way: the two reads never run together.
    run(readMetrics(), [this](const ApiFailure &) {
        storageReady_ = false;
        incidents_->reset(incidentRecords_);
        finish();
    });
}

Task<> PlatformHomeController::readMetrics()
{
    PlatformMetrics metrics = co_await platform_metrics::read(context(), abortSignal());
    apply(std::move(metrics));
    finish();
}

// Looks for storage.object_storage and, at the top level, support_counts. A level that is missing
// or of another type leaves the pointers null and the storage not ready.
void PlatformHomeController::apply(PlatformMetrics metrics)
{
    const Json *storage = json::find(metrics.record, "storage");
    const Json *objectStorage
        = storage && storage->is_object() ? json::find(*storage, "object_storage") : nullptr;
    const bool isObject = objectStorage && objectStorage->is_object();
    const Json *limits = isObject ? json::find(*objectStorage, "office_limits") : nullptr;
    const bool limitsListed = limits && limits->is_array();
    storageReady_
        = isObject && json::text(*objectStorage, "status") == QStringLiteral("healthy") && limitsListed;
    if (isObject) {
        warnings_->reset(objectsOf(objectStorage, "usage_warnings"));
    }
    // Storage not measured as healthy keeps the incidents already known.
    if (storageReady_ || (incidentRecords_.empty() && limitsListed)) {
        incidentRecords_.clear();
        for (Json &entry : objectsOf(objectStorage, "office_limits")) {
            const std::optional<QString> health = json::text(entry, "health");
            if (present(entry, "incident") || health == QStringLiteral("missing")
                || health == QStringLiteral("disabled")) {
                incidentRecords_.push_back(std::move(entry));
            }
        }
    }
    incidents_->reset(incidentRecords_);
    std::vector<Json> work;
    for (Json &entry : objectsOf(&metrics.record, "support_counts")) {
        if (countOf(entry) > 0) {
            work.push_back(std::move(entry));
        }
    }
    supportWork_->reset(std::move(work));
    // Moved last, because the pointers above lead into metrics.record.
    metrics_ = std::move(metrics);
}

// The one place that clears loading_. A path that missed it would make every later load return at
// once.
void PlatformHomeController::finish()
{
    loading_ = false;
    Q_EMIT changed();
}

// Counts everything not CLOSED or RESOLVED, including entries without a status: OPEN 3, CLOSED 5
// and no status 2 give 5. Fractions are cut off per entry.
std::optional<qint64> PlatformHomeController::openSupport() const
{
    if (!metrics_) {
        return std::nullopt;
    }
    qint64 open = 0;
    for (const Json &entry : objectsOf(&metrics_->record, "support_counts")) {
        const std::optional<QString> status = json::text(entry, "status");
        if (status != QStringLiteral("CLOSED") && status != QStringLiteral("RESOLVED")) {
            open += qint64(std::trunc(countOf(entry)));
        }
    }
    return open;
}

// Both the role and the permission are required; either alone is not enough.
bool PlatformHomeController::mayManage() const
{
    const AppSession &session = context().session();
    return session.role() == QStringLiteral("PLATFORM_OWNER")
        && session.can(QStringLiteral("platform.manage"));
}

void PlatformHomeController::openAgreement()
{
    run(agreement());
}

Task<> PlatformHomeController::agreement()
{
    Json args = Json::object();
    Task<Json> push = context().navigator().pushNamed(QStringLiteral("AgreementEditor"), std::move(args));
    // Waits until the editor closes and drops its answer; nothing is reloaded afterwards.
    Json answer = co_await untilClosed(std::move(push));
    Q_UNUSED(answer);
}

} // namespace rarade

#include "moc_platform_home_controller.cpp"
