/*
 * Answers the demo office's maintenance reads by matching the path and composing the JSON for it
 * on the spot. maintenanceAnswer is the entry point and hands over to one of three builders: the
 * request list, a request's history or a session's section. Nothing is stored between calls; times
 * are offsets in minutes from the now passed in, so the samples look recent whenever they are
 * read. The active request and the history share the offsets -95, -12 and 18, which must change
 * together for the two to tell the same story.
 */
#include "app/net/demo/demo_maintenance.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace rarade::demo {

namespace {

// Minutes may be negative for the past. The result is UTC with a "Z": for a now of 12:00 at
// +04:00, -20 gives 07:40Z. The factor is widened first so that the seconds are computed in 64
// bits.
std::string at(const QDateTime &now, int minutes)
{
    return now.addSecs(qint64(minutes) * 60).toUTC().toString(Qt::ISODate).toStdString();
}

// Fills the fields that all requests share. The caller adds the times and consent ids, because
// which of them exist depends on the state.
Json request(const char *id, const char *state, const char *reason, Json scopes)
{
    Json record = Json::object();
    record["id"] = id;
    record["staff_identifier"] = "support.khalid@zirorevavoz.om";
    record["reason_code"] = "APPLICATION_SLOW";
    record["reason"] = reason;
    record["target_device_id"] = "DEMO-DESKTOP-01";
    record["scopes"] = std::move(scopes);
    record["lifecycle_state"] = state;
    return record;
}

// The keys differ by state: the waiting request has an expiry but no start, the active and closed
// ones have both, and the approved and rejected ones have only a creation time. A reader must not
// expect the others.
Json requests(const QDateTime &now)
{
    const Json performance = Json::array({ "technical_performance", "connection" });
    Json waiting = request("5f1c2a90-0d3e-4b7a-9c21-000000000001", "WAITING_APPROVAL",
        "بطء فتح ملفات القضايا صباحًا", performance);
    waiting["consent_id"] = "demo-consent-1";
    waiting["created_at"] = at(now, -20);
    waiting["expires_at"] = at(now, 40);
    Json active = request("5f1c2a90-0d3e-4b7a-9c21-000000000002", "ACTIVE",
        "فشل مزامنة المستندات مع خادم المكتب", Json::array({ "sync", "redacted_logs" }));
    active["screen_consent_id"] = "demo-screen-consent-2";
    active["created_at"] = at(now, -95);
    active["started_at"] = at(now, -12);
    active["expires_at"] = at(now, 18);
    Json approved = request("5f1c2a90-0d3e-4b7a-9c21-000000000003", "APPROVED",
        "انقطاع الاتصال بالطابعة الشبكية", Json::array({ "connection" }));
    approved["scope_hash"] = "8f04da1f2c5ac20dc5cad3083db92b9d360d8f64415fb65d9bb8ef845cccdd4c";
    approved["created_at"] = at(now, -180);
    Json closed = request("5f1c2a90-0d3e-4b7a-9c21-000000000004", "CLOSED", "استعادة الخدمة بعد تحديث النظام",
        Json::array({ "technical_performance", "approved_diagnostics" }));
    // Three days are 4,320 minutes, so this request was created at -4320, started at -4290 and
    // expired at -4260.
    closed["created_at"] = at(now, -3 * 24 * 60);
    closed["started_at"] = at(now, -3 * 24 * 60 + 30);
    closed["expires_at"] = at(now, -3 * 24 * 60 + 60);
    Json rejected = request("5f1c2a90-0d3e-4b7a-9c21-000000000005", "REJECTED",
        "Upload of scanned pages fails", Json::array({ "connection" }));
    rejected["created_at"] = at(now, -6 * 24 * 60);
    Json body = Json::object();
    body["items"] = Json::array({ waiting, active, approved, closed, rejected });
    return body;
}

// The same events and session are returned whichever request was asked about; they fit the active
// one.
Json history(const QDateTime &now)
{
    Json items = Json::array();
    int minutes = -95;
    for (const char *action : { "maintenance.request", "maintenance.start", "maintenance.action",
             "maintenance.view.request", "maintenance.action", "maintenance.view.cancel" }) {
        Json event = Json::object();
        event["action"] = action;
        event["created_at"] = at(now, minutes);
        items.push_back(std::move(event));
        // Takes the six events through -95, -12, -9, -6, -3 and 0. The first jump lands on the
        // active request's start, and the steps of three minutes follow from there.
        minutes = minutes < -12 ? -12 : minutes + 3;
    }
    Json session = Json::object();
    session["staff_identifier"] = "support.khalid@zirorevavoz.om";
    session["started_at"] = at(now, -12);
    session["expires_at"] = at(now, 18);
    session["last_activity_at"] = at(now, -2);
    Json body = Json::object();
    body["items"] = std::move(items);
    body["sessions"] = Json::array({ std::move(session) });
    return body;
}

// The name picks which blocks are added. A name that matches none of them still gets a body, with
// the status alone.
Json section(const QString &name, const QDateTime &now)
{
    Json body = Json::object();
    body["status"] = "AVAILABLE";
    if (name == u"performance") {
        Json resources = Json::object();
        resources["cpu_percent"] = { { "status", "AVAILABLE" }, { "value", 23.5 } };
        resources["memory_available_bytes"] = { { "status", "AVAILABLE" }, { "value", 6442450944 } };
        resources["app_memory_bytes"] = { { "status", "AVAILABLE" }, { "value", 412090368 } };
        // An unsupported reading carries no "value" key, so the status has to be read first.
        resources["disk_pressure"] = { { "status", "UNSUPPORTED" } };
        resources["storage_used_percent"] = { { "status", "AVAILABLE" }, { "value", 61 } };
        body["host_resources"] = std::move(resources);
    }
    // "performance" passes both this test and the one above, so it carries host and server
    // readings together; "connection" has the server part only.
    if (name == u"connection" || name == u"performance") {
        Json components = Json::object();
        components["database"] = { { "status", "AVAILABLE" }, { "latency_ms", 4 } };
        components["storage"] = { { "status", "AVAILABLE" }, { "latency_ms", 11 } };
        components["application"] = { { "status", "AVAILABLE" } };
        body["server_measurements"] = std::move(components);
    }
    if (name == u"logs" || name == u"sync") {
        Json items = Json::array();
        // Gives events at -10, -7 and -4 minutes, oldest first, with the middle one as the retry
        // and warning. "logs" and "sync" receive identical items.
        for (int i = 0; i < 3; ++i) {
            items.push_back({ { "event_code", i == 1 ? "SYNC_RETRY" : "SYNC_OK" },
                { "created_at", at(now, -10 + i * 3) }, { "correlation_id", "c-" + std::to_string(7310 + i) },
                { "status", i == 1 ? "WARN" : "OK" }, { "count", i + 1 } });
        }
        body["items"] = std::move(items);
    }
    return body;
}

} // namespace

std::optional<Json> maintenanceAnswer(const QString &path, const QDateTime &now)
{
    if (path == u"/maintenance/requests") {
        return requests(now);
    }
    // The leading slash yields an empty first part, so "/maintenance/requests/x/history" splits
    // into five, with the id at index 3 and the last word at index 4. The size test comes first
    // because at(4) needs five parts.
    const QStringList parts = path.split(u'/');
    if (parts.size() == 5 && path.startsWith(u"/maintenance/requests/") && parts.at(4) == u"history") {
        return history(now);
    }
    // The session id is not looked up, so any id gets the section, and an unknown section name is
    // passed on as well.
    if (parts.size() == 5 && path.startsWith(u"/maintenance/sessions/")) {
        return section(parts.at(4), now);
    }
    return std::nullopt;
}

} // namespace rarade::demo
