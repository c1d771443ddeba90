/*
 * Reads one request's history a page at a time into two row lists, events and sessions. Each load
 * clears both lists, awaits the answer through readAnswer and, unless a newer load has begun,
 * fills the lists and the paging and error state before announcing changed(). previous() and
 * next() shift offset_ by one page and load again. loading_ starts true, so neither of them acts
 * until a first load() has ended.
 */
#include "app/office/maintenance_history_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/office/maintenance_reads.h"
#include "app/office/maintenance_requests.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace rarade {

namespace {

// The audit actions shown, each with its catalog label; any other action is not shown.
constexpr std::array<std::pair<const char *, const char *>, 10> eventLabels { {
    { "maintenance.request", "maintenanceEventRequested" },
    { "maintenance.start", "maintenanceEventStarted" },
    { "maintenance.action", "maintenanceEventAction" },
    { "maintenance.view.request", "maintenanceEventViewRequested" },
    { "maintenance.view.cancel", "maintenanceEventViewCancelled" },
    { "maintenance.cancel", "maintenanceEventCancelled" },
    { "maintenance.reject", "maintenanceEventRejected" },
    { "maintenance.close", "maintenanceEventClosed" },
    { "maintenance.expire", "maintenanceEventExpired" },
    { "maintenance.authorization.revoked", "maintenanceEventRevoked" },
} };

// Null means the kind is not shown, and a missing action matches no entry, so it is null too.
// load() drops such events before they reach events_, which is why the "label" row value can use
// the result without a check.
const char *eventLabel(const Json &event)
{
    const std::optional<QString> action = json::text(event, "action");
    for (const auto &[kind, label] : eventLabels) {
        if (action == QLatin1String(kind)) {
            return label;
        }
    }
    return nullptr;
}

} // namespace

// The context parameter has been moved into the base by the time the lists are built, so they read
// it through this->context(). The label function keeps its own copy of the strings.
MaintenanceHistoryController::MaintenanceHistoryController(
    PageContext context, QString requestId, QObject *parent)
    : PageController(std::move(context), parent)
    , requestId_(std::move(requestId))
    , events_({},
          { { "label",
                [strings = this->context().strings()](
                    const Json &event) { return QVariant(strings(QLatin1String(eventLabel(event)))); } },
              { "time", maintenance::localTimeOf("created_at") } },
          this->context().strings())
    , sessions_({},
          { { "staff", maintenance::shownMember("staff_identifier") },
              { "started", maintenance::localTimeOf("started_at") },
              { "expires", maintenance::localTimeOf("expires_at") },
              { "revoked", maintenance::localTimeOf("revoked_at") },
              { "lastActivity", maintenance::localTimeOf("last_activity_at") } },
          this->context().strings())
{
}

Task<> MaintenanceHistoryController::load()
{
    const quint64 generation = ++loadGeneration_;
    loading_ = true;
    error_.reset();
    // Sessions first: the page redraws both lists when the events change.
    sessions_.clear();
    events_.clear();
    Q_EMIT changed();
    Task<Json> request = read();
    auto loaded = co_await maintenance::readAnswer(context().strings(), std::move(request));
    // If a second load starts while the first waits, the counter is 2 and the first still holds 1:
    // it leaves here without touching the lists, and loading_ stays true for the second to clear.
    if (generation != loadGeneration_) {
        co_return;
    }
    if (loaded.answer) {
        const Json *items = json::find(*loaded.answer, "items");
        const std::vector<Json> raw = items ? api::records(*items) : std::vector<Json>();
        std::vector<Json> events;
        for (const Json &event : raw) {
            if (eventLabel(event)) {
                events.push_back(event);
            }
        }
        const Json *sessions = json::find(*loaded.answer, "sessions");
        sessions_.reset(sessions ? api::records(*sessions) : std::vector<Json>());
        events_.reset(std::move(events));
        // Counted before the filter: 50 raw entries with 3 known kinds still offer a next page,
        // while 49 do not.
        hasMore_ = raw.size() == size_t(pageSize);
    }
    // Empty after a good answer, so this line serves both outcomes.
    error_ = std::move(loaded.failure);
    loading_ = false;
    Q_EMIT changed();
}

Task<Json> MaintenanceHistoryController::read()
{
    // One segment: an id the path cannot hold fails here, before anything is sent.
    const QString path = api::path({ "maintenance", "requests", api::Id { requestId_ }, "history" });
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    options.query = url::QueryItems { { QStringLiteral("offset"), QString::number(offset_) },
        { QStringLiteral("limit"), QString::number(pageSize) } };
    co_return co_await context().api().get(path, std::move(options));
}

Task<> MaintenanceHistoryController::previous()
{
    if (loading_ || offset_ == 0) {
        co_return;
    }
    // offset_ starts at 0 and moves only in whole pages, so a nonzero one is at least 50 and this
    // cannot go below 0.
    offset_ -= pageSize;
    co_await load();
}

Task<> MaintenanceHistoryController::next()
{
    if (loading_ || !hasMore_) {
        co_return;
    }
    offset_ += pageSize;
    co_await load();
}

} // namespace rarade
