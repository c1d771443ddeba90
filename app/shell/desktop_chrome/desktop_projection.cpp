/*
 * Builds the page's rows out of the raw server records, one row for each record and in the same
 * order. The general projection gives the lists one common row shape, while execution files get
 * their own shape, joined with a cached case summary. Both take their status words from small
 * tables that answer with an empty string for an unknown status, and the caller then picks the
 * fallback. Nothing is kept between calls, so a row depends on the arguments alone.
 */
#include "app/shell/desktop_chrome/desktop_projection.h"

#include "app/shell/desktop_chrome/desktop_chrome_state.h"
#include "app/ui/form_labels.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace rarade {

namespace {

using desktop_text::copied;
using desktop_text::text;

// A missing key and an explicit null count the same; zero, false or an empty string still counts
// as present.
bool present(const Json &record, const char *key)
{
    const Json *value = json::find(record, key);
    return value != nullptr && !value->is_null();
}

// A linear search where the first match wins. Callers test the result with isEmpty(), so a table
// must not map a status to an empty word.
QString label(
    const std::initializer_list<std::pair<const char *, const char *>> &labels, const QString &status)
{
    for (const auto &[key, word] : labels) {
        if (status == QLatin1String(key)) {
            return QString::fromUtf8(word);
        }
    }
    return {};
}

// The first of two fields that holds a value, as `as` gives it.
QString dayOfFirst(const Json &record, const char *first, const char *second, QString (*as)(const Json *))
{
    // When neither field holds a value the second is still looked up, so `as` must cope with a
    // null pointer and with a JSON null. With due_at null and created_at set, created_at is used.
    return as(json::find(record, present(record, first) ? first : second));
}

// The list key changes two things only: the title's fallback for sessions and the extra deadline
// field for cases. Other fields are filled for every list, with a fallback where the record lacks
// them.
Json row(const QString &listKey, const Json &record, const QString &userId, const QString &today)
{
    const bool sessions = listKey == u"sessions";
    const QString status = json::textOr(record, "status");
    const QString statusWord = desktopStatusLabel(status);
    const QString lawyer = forms::textForm(json::find(record, "lawyer_id"));
    const Json *progress = json::find(record, "progress");

    Json out = Json::object();
    out["id"] = copied(record, "id");
    out["kind"] = copied(record, "kind");
    out["body"] = json::toStd(text(record, { "body", "message" }, QString()));
    out["mention"]
        = json::textOr(record, "kind") == u"case_mention" || json::textOr(record, "type") == u"case_mention";
    // The hearing's own day in Oman, as its "time" shows it: 21:30 UTC is already tomorrow there.
    out["todayAssigned"] = present(record, "lawyer_id") && lawyer == userId
        && desktop_text::officeDay(json::find(record, "scheduled_at")) == today;
    out["name"] = json::toStd(text(record, { "name", "title", "number" }));
    // A session without a title, name or number is named by its case number; records of other
    // lists get a dash.
    out["title"] = json::toStd(text(record, { "title", "name", "number" },
        sessions ? u"جلسة القضية "_qs + text(record, { "case_number" }) : QString::fromUtf8("—")));
    out["no"] = json::toStd(text(record, { "number", "file_number" }));
    out["client"] = json::toStd(desktop_text::related(record, "client", "name", { "client_name" }));
    for (const char *field : { "court", "branch", "phone", "email" }) {
        out[field] = json::toStd(text(record, { field }));
    }
    // A status without a word is shown as received: "stayed" is not in the list table, so the row
    // carries "stayed" itself.
    out["state"] = json::toStd(statusWord.isEmpty() ? text(record, { "status", "state" }) : statusWord);
    // Anything but a number, such as the text "50", becomes 0, so the page can count on a number
    // here.
    out["progress"] = progress != nullptr && progress->is_number() ? *progress : Json(0);
    if (listKey == u"cases") {
        out["zezivDeadline"] = copied(record, "next_zeziv_deadline");
    }
    out["next"] = json::toStd(dayOfFirst(record, "next_session_at", "next_hearing_at", desktop_text::day));
    out["time"] = json::toStd(desktop_text::officeDay(json::find(record, "scheduled_at")));
    out["when"] = json::toStd(dayOfFirst(record, "due_at", "created_at", desktop_text::officeDay));
    out["case"] = json::toStd(desktop_text::related(record, "case", "number", { "case_number" }));
    out["place"] = json::toStd(text(record, { "court", "location" }));
    out["who"]
        = json::toStd(desktop_text::related(record, "assignee", "name", { "assignee_name", "lawyer_name" }));
    out["lawyer"]
        = json::toStd(desktop_text::related(record, "assigned_lawyer", "name", { "assigned_lawyer_name" }));
    // Either sign is enough: a record whose status is "open" but which has a completed_at is done,
    // although its state word stays that of "open".
    out["done"] = present(record, "completed_at") || status == u"completed" || status == u"done"
        || status == u"closed";
    const QString priority = json::textOr(record, "priority");
    out["urgent"] = priority == u"urgent" || priority == u"high";
    // A read_at value settles it even when is_read is false; with neither field the record is
    // unread.
    out["read"] = present(record, "read_at") || json::boolean(record, "is_read").value_or(false);
    out["file"] = "—";
    return out;
}

} // namespace

QString desktopStatusLabel(const QString &status)
{
    // "open" and "active" share a word, as do "completed" and "done", so a word cannot be turned
    // back into its status.
    return label(
        { { "open", "نشطة" }, { "active", "نشطة" }, { "pending", "مفتوحة" }, { "scheduled", "مجدولة" },
            { "completed", "منجزة" }, { "done", "منجزة" }, { "closed", "مغلقة" }, { "archived", "مؤرشفة" },
            { "cancelled", "ملغاة" }, { "in_progress", "قيد التنفيذ" } },
        status);
}

QString desktopExecutionStatusLabel(const QString &status)
{
    // Kept apart from the list words because "closed" and "in_progress" read differently for an
    // execution file.
    return label({ { "registered", "مسجل" }, { "in_progress", "جارٍ التنفيذ" }, { "stayed", "موقوف" },
                     { "closed", "منتهٍ" } },
        status);
}

Json desktopProject(
    const QString &listKey, const std::vector<Json> &records, const QString &userId, const QDate &officeToday)
{
    // Turned into text once for all rows; it is compared as a string with what officeDay gives, so
    // the two formats must agree.
    const QString today = officeToday.toString(Qt::ISODate);
    Json rows = Json::array();
    for (const Json &record : records) {
        rows.push_back(row(listKey, record, userId, today));
    }
    return rows;
}

Json desktopProjectExecutions(const std::vector<Json> &records, const Json &caseCache)
{
    // A named object lets the summary below stay a reference; a temporary in its place would make
    // the conditional copy the cached summary for each row.
    static const Json none = Json::object();
    Json rows = Json::array();
    for (const Json &record : records) {
        // The cache is a JSON object with string keys, so the id is brought to its text form
        // before the lookup.
        const Json *cached
            = json::find(caseCache, json::toStd(forms::textForm(json::find(record, "case_id"))));
        // A cache entry that is not an object counts as no summary, and the row is still made,
        // with the text fallbacks.
        const Json &summary = cached != nullptr && cached->is_object() ? *cached : none;
        const Json *last = json::find(record, "last_action");
        const bool acted = last != nullptr && last->is_object();
        const QString state = desktopExecutionStatusLabel(json::textOr(record, "status"));

        Json out = Json::object();
        out["id"] = copied(record, "id");
        out["number"] = json::toStd(text(record, { "number" }));
        out["state"] = json::toStd(state.isEmpty() ? QString::fromUtf8("—") : state);
        out["case"] = json::toStd(text(summary, { "number" }));
        out["client"] = json::toStd(text(summary, { "client_name" }));
        out["court"] = json::toStd(text(summary, { "court" }));
        out["branch"] = json::toStd(text(summary, { "branch" }));
        // Without a last action the description and the actor are empty, while the day shows a
        // dash.
        out["lastAction"] = json::toStd(acted ? text(*last, { "description" }, QString()) : QString());
        out["lastActor"] = json::toStd(acted ? text(*last, { "actor_name" }, QString()) : QString());
        out["lastDay"] = json::toStd(
            acted ? desktop_text::day(json::find(*last, "created_at")) : QString::fromUtf8("—"));
        rows.push_back(std::move(out));
    }
    return rows;
}

} // namespace rarade
