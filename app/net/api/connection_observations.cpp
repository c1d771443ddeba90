/*
 * Turns the outcomes of requests into one noted outage and, at its end, a report of two posted
 * events. observeLoss stores the time and scope of the first failure; observeReturn takes both out
 * again, restarts pending uploads and launches submit when scope and interval allow. The object
 * and a running report share one State, so the report keeps its data even after the object is
 * destroyed.
 */
#include "app/net/api/connection_observations.h"

#include "app/net/api/api.h"
#include "app/net/api/api_failure.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

namespace rarade {

namespace {
Q_LOGGING_CATEGORY(lcConnection, "rarade.net.connection", QtWarningMsg)
} // namespace

struct ConnectionObservations::State {
    const Clock &clock;
    std::function<Scope()> current;
    Post post;
    std::function<void()> resumePendingUploads;

    // This and connectionLost are set together in observeLoss and emptied together in clear, so
    // testing this one is enough before reading both.
    std::optional<QDateTime> connectionLostAt;
    std::optional<QDateTime> lastConnectionReportAt;
    std::optional<Scope> connectionLost;
    bool reportingConnection = false;
};

namespace {

using State = ConnectionObservations::State;
using Scope = ConnectionObservations::Scope;

Json event(const char *code, const QString &correlationId, std::optional<qint64> durationMs)
{
    Json body = Json::object();
    body.emplace("event_code", code);
    body.emplace("correlation_id", json::toStd(correlationId));
    Json metrics = Json::object();
    if (durationMs) {
        metrics.emplace("duration_ms", *durationMs);
    }
    body.emplace("metrics", std::move(metrics));
    return body;
}

// Sends the two events of one report, each only while the client is still in the outage's scope.
Task<> submit(std::shared_ptr<State> state, QDateTime lost, QDateTime restored, Scope scope)
{
    state->reportingConnection = true;
    const QString correlationId = api::requestUuid();
    // A negative length (the clock was set back) or one above 600,000 ms leaves the duration out:
    // 45 s sends duration_ms 45000, 11 minutes an empty metrics object.
    const qint64 outageMs = lost.msecsTo(restored);
    std::optional<qint64> duration;
    if (outageMs >= 0 && outageMs <= ConnectionObservations::longestReportedOutageMs) {
        duration = outageMs;
    }
    try {
        if (state->current() == scope) {
            co_await state->post(event("CONNECTION_LOST", correlationId, std::nullopt));
            if (state->current() == scope) {
                co_await state->post(event("CONNECTION_RESTORED", correlationId, duration));
            }
        }
    } catch (const ApiFailure &failure) {
        // A report is never shown or retried; the next one may start 60 s after this one did.
        qCDebug(lcConnection, "connection report ended: %s", failure.what());
    } catch (...) {
        // Any other error goes on to the launcher, but the flag must fall first, or observes would
        // stay false for good.
        state->reportingConnection = false;
        throw;
    }
    state->reportingConnection = false;
}

} // namespace

ConnectionObservations::ConnectionObservations(
    const Clock &clock, std::function<Scope()> current, Post post, std::function<void()> resumePendingUploads)
    : state_(std::make_shared<State>(State {
        .clock = clock,
        .current = std::move(current),
        .post = std::move(post),
        .resumePendingUploads = std::move(resumePendingUploads),
    }))
{
}

ConnectionObservations::~ConnectionObservations() = default;

bool ConnectionObservations::observes(QStringView path) const
{
    if (!state_->current().token || state_->reportingConnection) {
        return false;
    }
    for (const auto prefix : { u"/auth/", u"/technical-logs/", u"/diagnostics/" }) {
        if (path.startsWith(QStringView(prefix))) {
            return false;
        }
    }
    return true;
}

void ConnectionObservations::observeLoss(QStringView path)
{
    // A later failure keeps the first time, so the outage is measured from its start.
    if (!observes(path) || state_->connectionLostAt) {
        return;
    }
    state_->connectionLostAt = state_->clock.nowUtc();
    state_->connectionLost = state_->current();
}

void ConnectionObservations::observeReturn(QStringView path)
{
    if (!observes(path) || !state_->connectionLostAt) {
        return;
    }
    // Runs before the scope and interval checks, so uploads resume even when no report follows.
    if (state_->resumePendingUploads) {
        state_->resumePendingUploads();
    }
    // Copied out because clear empties both; an outage that fails a check below is forgotten, not
    // kept for later.
    const QDateTime lost = *state_->connectionLostAt;
    const Scope scope = *state_->connectionLost;
    clear();
    if (!(state_->current() == scope)) {
        return;
    }
    const QDateTime now = state_->clock.nowUtc();
    // With a report started at 12:00:00, a return at 12:00:59 (59,000 ms) sends nothing, while one
    // at 12:01:00 may report.
    const auto &last = state_->lastConnectionReportAt;
    if (last && last->msecsTo(now) < reportInterval.count()) {
        return;
    }
    // Stamped before the sending, so a report that fails uses up the interval too.
    state_->lastConnectionReportAt = now;
    launch(nullptr, submit(state_, lost, now, scope), [](const ApiFailure &) {});
}

void ConnectionObservations::clear()
{
    state_->connectionLostAt.reset();
    state_->connectionLost.reset();
}

std::optional<QDateTime> ConnectionObservations::lostAt() const
{
    return state_->connectionLostAt;
}

bool ConnectionObservations::reporting() const
{
    return state_->reportingConnection;
}

} // namespace rarade
