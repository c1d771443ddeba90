#include "app/net/demo/demo_support.h"

#include <nlohmann/json.hpp>

#include <QUrlQuery>

#include <algorithm>
#include <array>
#include <string>

namespace rarade::demo {
namespace {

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
constexpr int ticketTotal = 23;

Json ticketPage(const QUrl &url, const QDateTime &now)
{
    const int page = std::max(1, QUrlQuery(url).queryItemValue(QStringLiteral("page")).toInt());
    Json items = Json::array();
    for (int n = (page - 1) * 20; n < std::min(ticketTotal, page * 20); ++n) {
        const Ticket &ticket = tickets[size_t(n) % tickets.size()];
        Json record = Json::object();
        record["id"] = 4100 + n;
        record["subject"] = ticket.subject;
        record["status"] = ticket.status;
        record["priority"] = ticket.priority;
        record["category"] = ticket.category;
        record["created_at"] = now.addSecs(-3600 * (n + 1)).toString(Qt::ISODate).toStdString();
        items.push_back(std::move(record));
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
    body["average_resolution_seconds"] = nullptr;
    Json counts = Json::object();
    counts["upload"] = 9;
    counts["network"] = 6;
    counts["sync"] = 3;
    body["category_counts"] = std::move(counts);
    return body;
}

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
        return Json::array();
    }
    return std::nullopt;
}

} // namespace rarade::demo
