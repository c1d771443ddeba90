/*
 * Merges the dashboard's lists and the recent tasks panel into one run of work items, each with a
 * lane, a local date and a copy of its record. The sources are walked in a fixed order and share
 * one set of taken keys, so a record found in several lists comes from the first. Both the lane
 * and the today filter judge by calendar days in local time, measured from the caller's now.
 */
#include "app/modules/today_work.h"

#include "app/net/api/api.h"
#include "app/ui/form_labels.h"

#include <QSet>

namespace rarade {

namespace {

std::optional<QDateTime> localTime(const Json *value)
{
    // Text with an offset is converted, so 22:30Z on 1 May falls on 2 May for a user at UTC+3.
    const QDateTime at = QDateTime::fromString(forms::textForm(value), Qt::ISODateWithMs);
    if (!at.isValid()) {
        return std::nullopt;
    }
    return at.toLocalTime();
}

} // namespace

int today_work_board::workLane(const Json &record, const QDateTime &now)
{
    const QString status = json::fieldText(record, "status").toLower();
    const QString priority = json::fieldText(record, "priority").toLower();
    // Tested first, so a finished record stays in lane 3 even when it is urgent or past its due
    // date.
    if (QStringList { QStringLiteral("done"), QStringLiteral("completed"), QStringLiteral("closed"),
            QStringLiteral("resolved"), QStringLiteral("held") }
            .contains(status)) {
        return 3;
    }
    const auto due = localTime(json::find(record, "due_at"));
    // Compares days, not times: a task due at 09:00 today is not overdue at 17:00, only from
    // tomorrow. An overdue record already in progress also lands here, not in lane 2.
    if (priority == QLatin1String("high") || priority == QLatin1String("urgent")
        || priority == QLatin1String("critical") || (due && due->date() < now.toLocalTime().date())) {
        return 0;
    }
    if (QStringList { QStringLiteral("in_progress"), QStringLiteral("in progress"), QStringLiteral("ongoing"),
            QStringLiteral("started"), QStringLiteral("processing") }
            .contains(status)) {
        return 2;
    }
    return 1;
}

std::vector<TodayWorkItem> todayWorkItems(const Json &dashboard, const Json &panels,
    const std::function<bool(const QString &)> &can, const QDateTime &now)
{
    struct Source {
        const char *key;
        const char *module;
    };
    std::vector<TodayWorkItem> items;
    QSet<QString> taken;
    const QDate today = now.toLocalTime().date();
    for (const Source source : { Source { "today_tasks", "tasks" }, Source { "today_sessions", "sessions" },
             Source { "upcoming", "sessions" }, Source { "recent_tasks", "tasks" } }) {
        const QString module = QString::fromLatin1(source.module);
        if (!can(module + QStringLiteral(".read"))) {
            continue;
        }
        const bool recent = qstrcmp(source.key, "recent_tasks") == 0;
        const Json *list = json::find(recent ? panels : dashboard, source.key);
        if (!list) {
            continue;
        }
        for (const Json &record : api::records(*list)) {
            if (recent) {
                const auto due = localTime(json::find(record, "due_at"));
                if (!due || due->date() != today) {
                    continue;
                }
            }
            const Json *id = json::find(record, "id");
            if (!id || id->is_null()) {
                continue;
            }
            // The module is part of the key, so task 7 and session 7 are both kept.
            const QString key = module + QLatin1Char(':') + forms::textForm(id);
            if (taken.contains(key)) {
                continue;
            }
            taken.insert(key);
            TodayWorkItem item;
            item.date = localTime(json::find(record, "due_at"));
            // The scheduled time only fills the date shown; the lane looks at "due_at" alone.
            if (!item.date) {
                item.date = localTime(json::find(record, "scheduled_at"));
            }
            item.lane = today_work_board::workLane(record, now);
            item.module = module;
            item.title = forms::recordTitle(record);
            item.record = record;
            items.push_back(std::move(item));
        }
    }
    return items;
}

} // namespace rarade
