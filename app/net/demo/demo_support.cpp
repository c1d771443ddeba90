/*
 * Answers the support centre's and connection test's reads from fixed tables and literals, with
 * times computed back from the caller's now. supportAnswer is the one entry point: it compares the
 * path with the known ones and hands over to a builder for the answer. The request list and the
 * opened request share one table, one total and one numbering, so an id taken from a list page
 * opens the same request. Nothing is stored between calls, so the same now gives the same answer.
 */
#include "app/net/demo/demo_support.h"

#include <nlohmann/json.hpp>

#include <QStringList>
#include <QUrlQuery>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace rarade::demo {
namespace {

// The fields point to string literals, which live as long as the program, so the table owns
// nothing and needs no cleanup.
struct Ticket {
    const char *subject;
    const char *status;
    const char *priority;
    const char *category;
};

// Repeated with their numbers to fill two pages and a little more.
constexpr std::array<Ticket, 6> tickets { {
    { "تعذر رفع مذكرة الدفاع", "TRIAGED", "P1", "upload" },
    { "انقطاع الاتصال بخادم المكتب", "DIAGNOSING", "P0", "network" },
    { "اقتراح: تذكير قبل الجلسة بيومين", "NEW", "P3", "general" },
    { "Sync stopped after the update", "AWAITING_USER", "P2", "sync" },
    { "لا تظهر صلاحيات السكرتارية", "ESCALATED", "P1", "account" },
    { "Printer not found on the office device", "RESOLVED", "P2", "device" },
} };
// Bounds both the list and the ids that ticketDetail accepts, so the two cannot disagree. With
// pages of 20, it leaves 3 requests for the second page.
constexpr int ticketTotal = 23;

// The n-th request as the list shows it.
Json listed(int n, const QDateTime &now)
{
    // The six rows repeat: request 7 uses row 1. The cast relies on n not being negative, which
    // both callers ensure.
    const Ticket &ticket = tickets[size_t(n) % tickets.size()];
    Json record = Json::object();
    // ticketDetail subtracts the same 4100 to get back to n, so the two numbers have to change
    // together.
    record["id"] = 4100 + n;
    record["subject"] = ticket.subject;
    record["status"] = ticket.status;
    record["priority"] = ticket.priority;
    record["category"] = ticket.category;
    // Request 0 is one hour old and each following one an hour older, which puts the list in
    // newest-first order without sorting.
    record["created_at"] = now.addSecs(-3600 * (n + 1)).toString(Qt::ISODate).toStdString();
    return record;
}

Json ticketPage(const QUrl &url, const QDateTime &now)
{
    // A missing or non-numeric page parses to 0 and is raised to 1, as are negative values.
    const int page = std::max(1, QUrlQuery(url).queryItemValue(QStringLiteral("page")).toInt());
    Json items = Json::array();
    // Page 1 gives requests 0 to 19 and page 2 gives 20 to 22. Page 3 starts at 40, so its items
    // are empty while the total stays 23.
    for (int n = (page - 1) * 20; n < std::min(ticketTotal, page * 20); ++n) {
        items.push_back(listed(n, now));
    }
    Json body = Json::object();
    body["items"] = std::move(items);
    body["total"] = ticketTotal;
    return body;
}

Json article(
    int id, const char *title, const char *arabic, const char *english, const char *action, bool approved)
{
    Json record = Json::object();
    record["id"] = id;
    record["title"] = title;
    record["category"] = "GENERAL";
    record["response_ar"] = arabic;
    record["response_en"] = english;
    record["required_cause"] = "NETWORK_UNREACHABLE";
    record["action_code"] = action;
    record["approved"] = approved;
    return record;
}

// The answer is a bare array, without the items and total wrapper of the request list. The flag
// decides whether the unapproved article is included: the public path passes false, the
// administration path true.
Json knowledge(bool all)
{
    Json items = Json::array();
    items.push_back(
        article(11, "Uploads wait while offline", "تنتظر الملفات حتى يعود الاتصال ثم ترفع تلقائيًا.",
            "Files wait until the connection returns, then upload on their own.", "RETRY_AFTER_CONNECTION",
            true));
    items.push_back(article(12, "Session expired", "سجّل الدخول مرة أخرى لمتابعة العمل.",
        "Sign in again to continue working.", "RELOGIN", true));
    if (all) {
        items.push_back(
            article(13, "Pending uploads after a restart", "راجع قائمة الملفات المعلقة قبل إعادة الرفع.",
                "Review the pending uploads before sending them again.", "CHECK_PENDING_UPLOADS", false));
    }
    return items;
}

Json metrics()
{
    Json body = Json::object();
    body["new"] = 4;
    body["open"] = 11;
    body["resolved"] = 37;
    body["closed"] = 52;
    body["critical_sample"] = 1;
    body["overdue_sample"] = 2;
    body["average_response_seconds"] = 1843.5;
    // The null is deliberate data: the key is present but has no figure, so a reader of these
    // metrics has to handle it beside a real average.
    body["average_resolution_seconds"] = nullptr;
    Json counts = Json::object();
    counts["upload"] = 9;
    counts["network"] = 6;
    counts["sync"] = 3;
    body["category_counts"] = std::move(counts);
    return body;
}

// Shows the two forms a grant takes here: one with neither scope nor revocation, and one bound to
// an office and revoked three days ago. The user ids 27 and 31 are the ones that agents() lists,
// so a change there belongs here too.
Json grants(const QDateTime &now)
{
    Json admin = Json::object();
    admin["id"] = 301;
    admin["user_id"] = 27;
    admin["scope_tenant_id"] = nullptr;
    admin["support_role"] = "SUPPORT_ADMIN";
    admin["revoked_at"] = nullptr;
    Json agent = Json::object();
    agent["id"] = 302;
    agent["user_id"] = 31;
    agent["scope_tenant_id"] = "office-muscat-01";
    agent["support_role"] = "SUPPORT_AGENT";
    agent["revoked_at"] = now.addDays(-3).toString(Qt::ISODate).toStdString();
    return Json::array({ std::move(admin), std::move(agent) });
}

Json message(const char *body, bool internal, const QDateTime &at)
{
    Json record = Json::object();
    record["body"] = body;
    record["internal"] = internal;
    record["created_at"] = at.toString(Qt::ISODate).toStdString();
    return record;
}

Json step(const char *from, const char *to, const QDateTime &at)
{
    Json record = Json::object();
    // A request's first step has no earlier status and passes null. The test keeps a null pointer
    // from being turned into a string and writes a JSON null instead.
    record["from_status"] = from ? Json(from) : Json();
    record["to_status"] = to;
    record["created_at"] = at.toString(Qt::ISODate).toStdString();
    return record;
}

// One request of the list, opened: its talk with support, two attachments and its moves so far.
std::optional<Json> ticketDetail(const QString &id, const QDateTime &now)
{
    bool number = false;
    // "4107" gives n = 7, while "4123" gives 23, one past the last request, and is rejected. The
    // flag catches text that is not a number. A rejected id yields none, just like an unknown
    // path.
    const int n = id.toInt(&number) - 4100;
    if (!number || n < 0 || n >= ticketTotal) {
        return std::nullopt;
    }
    const Ticket &ticket = tickets[size_t(n) % tickets.size()];
    // Same formula as created_at in listed(), so the talk and history start at the moment the list
    // shows. The latest time derived from it is 1800 seconds later, which still lies in the past
    // for the newest request, opened 3600 seconds ago.
    const QDateTime opened = now.addSecs(-3600 * (n + 1));
    // Starting from the list's record keeps the subject, status and times identical in both views;
    // the rest below is the same for each request, apart from the times and the last transition.
    Json record = listed(n, now);
    record["description"] = "يظهر خطأ عند رفع مذكرة الدفاع بصيغة PDF بعد انقطاع الاتصال، وتبقى الصفحة في "
                            "حالة انتظار.";
    record["classification"] = "ROOT_CAUSE_PROBABLE";
    record["confidence"] = 0.72;
    record["can_process"] = true;
    // The second message is the one marked internal, so a view that separates staff notes from the
    // conversation has both kinds to show.
    record["messages"] = Json::array({ message("جربت الرفع مرتين من جهاز المكتب دون نجاح.", false, opened),
        message("Checked the storage log: the upload stopped at 60%. Asking the user for the file.", true,
            opened.addSecs(1200)),
        message("نرجو إرفاق نسخة من الملف لنعيد المحاولة من جهتنا.", false, opened.addSecs(1500)) });
    Json brief = Json::object();
    brief["id"] = 9101;
    brief["name"] = "مذكرة الدفاع.pdf";
    brief["media_type"] = "application/pdf";
    Json log = Json::object();
    log["id"] = 9102;
    log["name"] = "سجل الخطأ.docx";
    log["media_type"] = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
    record["attachments"] = Json::array({ std::move(brief), std::move(log) });
    // The last step ends on the row's own status, so the history closes with what the list shows.
    record["transitions"] = Json::array({ step(nullptr, "NEW", opened),
        step("NEW", "TRIAGED", opened.addSecs(900)), step("TRIAGED", ticket.status, opened.addSecs(1800)) });
    return record;
}

Json agents()
{
    Json items = Json::array();
    // std::pair deduces const char * for both names although the literals differ in length, which
    // gives the list the single element type it needs.
    for (const auto &[id, name] : { std::pair { 27, "سالم البلوشي" }, std::pair { 31, "Maryam Al Hinai" } }) {
        Json agent = Json::object();
        agent["id"] = id;
        agent["name"] = name;
        items.push_back(std::move(agent));
    }
    return items;
}

// Two stored reports of the connection test: a clean run last week and a slow one yesterday.
Json diagnosticReports(const QDateTime &now)
{
    // The lambda holds now by reference, which is fine because it is called only before this
    // function returns.
    const auto report = [&now](int daysAgo, const char *probable, double confidence, Json actions, double rtt,
                            double download) {
        Json diagnosis = Json::object();
        // The cause counts as probable above 0.5: the report at 0.62 does, the one at 0.35 is
        // marked unknown.
        diagnosis["root_cause"] = confidence > 0.5 ? "ROOT_CAUSE_PROBABLE" : "ROOT_CAUSE_UNKNOWN";
        diagnosis["probable_cause"] = probable;
        diagnosis["confidence"] = confidence;
        diagnosis["action_codes"] = std::move(actions);
        diagnosis["support_required"] = false;
        Json metrics = Json::object();
        metrics["device_class"] = "computer";
        // Three samples around the given time, matching the three attempted requests: 180.5
        // becomes 180.5, 184 and 179.25.
        metrics["server_rtt_ms"] = Json::array({ rtt, rtt + 3.5, rtt - 1.25 });
        metrics["attempted_requests"] = 3;
        metrics["failed_requests"] = 0;
        metrics["offline"] = false;
        // These measurements are present as nulls, so a reader has to tell "not measured" from
        // zero.
        for (const char *key : { "startup_ms", "long_tasks_count", "dns_ms", "tls_ms" }) {
            metrics[key] = nullptr;
        }
        metrics["ui_response_ms"] = 16.4;
        metrics["device_cpu_percent"] = 23.5;
        metrics["available_memory_bytes"] = 6442450944;
        metrics["storage_available_bytes"] = 128849018880;
        metrics["app_memory_bytes"] = 412090368;
        metrics["download_bytes"] = 262144;
        metrics["download_duration_ms"] = download;
        metrics["upload_bytes"] = 262144;
        // Upload moves the same number of bytes in half as much time again: 2400 ms down gives
        // 3600 ms up.
        metrics["upload_duration_ms"] = download * 1.5;
        Json record = Json::object();
        record["diagnosis"] = std::move(diagnosis);
        record["metrics"] = std::move(metrics);
        record["created_at"] = now.addDays(-daysAgo).toString(Qt::ISODate).toStdString();
        // Expiry falls 30 days after creation, the retention_days that the policy path answers.
        // The report from 7 days ago therefore has 23 days left.
        record["expires_at"] = now.addDays(30 - daysAgo).toString(Qt::ISODate).toStdString();
        return record;
    };
    return Json::array({ report(1, "NETWORK_PATH_SLOW", 0.62,
                             Json::array({ "CHECK_CONNECTION", "REPEAT_VISIBLE_TEST" }), 180.5, 2400),
        report(7, "NO_FAULT_REPRODUCED", 0.35, Json::array({ "ADD_REPRODUCTION_DETAILS" }), 24.75, 310) });
}

Json health()
{
    // Builds the one-key object that the parts of the answer share; application extends its copy
    // with figures.
    const auto status = [](const char *value) { return Json { { "status", value } }; };
    Json application = status("OK");
    application["api_latency_p95_ms"] = 84.2;
    application["errors"] = 2;
    application["upload_failures"] = 0;
    application["sync_failures"] = 1;
    Json body = Json::object();
    body["database"] = status("OK");
    body["storage"] = status("OK");
    body["application"] = std::move(application);
    body["queue_backlog"] = status("OK");
    body["synchronization_backlog"] = status("ERROR");
    return body;
}

} // namespace

std::optional<Json> supportAnswer(const QString &path, const QUrl &url, const QDateTime &now)
{
    if (path == u"/support/access") {
        Json body = Json::object();
        body["can_manage"] = true;
        body["can_knowledge_manage"] = true;
        body["can_delegate"] = true;
        return body;
    }
    if (path == u"/support/tickets") {
        return ticketPage(url, now);
    }
    if (path == u"/support/knowledge") {
        return knowledge(false);
    }
    if (path == u"/support/admin/knowledge") {
        return knowledge(true);
    }
    if (path == u"/support/admin/metrics") {
        return metrics();
    }
    if (path == u"/support/admin/grants") {
        return grants(now);
    }
    if (path == u"/diagnostics/reports") {
        return diagnosticReports(now);
    }
    // The connection test's reads; its upload and report meet the demo's refusal of writes, so a run
    // here ends in a local result.
    if (path == u"/diagnostics/policy") {
        return Json { { "retention_days", 30 } };
    }
    if (path == u"/diagnostics/probe" || path == u"/diagnostics/download") {
        return Json { { "status", "ok" } };
    }
    if (path == u"/diagnostics/health") {
        return health();
    }
    if (path == u"/support/admin/agents") {
        return agents();
    }
    // Checked after the exact paths. Four parts are "", support, tickets and the id, so a deeper
    // path under a request gets none.
    const QStringList parts = path.split(u'/');
    if (parts.size() == 4 && path.startsWith(u"/support/tickets/")) {
        // Decoding comes after the split, so an encoded slash stays inside the id, where it fails
        // the number check instead of adding a segment.
        return ticketDetail(QUrl::fromPercentEncoding(parts.at(3).toUtf8()), now);
    }
    return std::nullopt;
}

} // namespace rarade::demo
