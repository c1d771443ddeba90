/*
 * Picks at most two notifications to put forward and works out which module one of them opens.
 * Selection filters the records, sorts what is left by rank and age, then drops repeats, so a
 * repeat never takes one of the two places. The destination is worked out separately, from a
 * single record, and keeps no state between calls.
 */
#include "app/modules/notifications.h"

#include "app/ui/form_labels.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <utility>

namespace rarade::notifications {

namespace {

// One past the highest rank in the table below, so a kind admitted only for its priority sorts
// last. A new rank of 7 or more has to raise it.
constexpr int unrankedKind = 7;

constexpr std::array<std::pair<const char *, int>, 11> importance { {
    { "case_mention", 0 },
    { "missing_session_decision", 1 },
    { "daily_bag_ready", 1 },
    { "task_due", 2 },
    { "whatsapp_reminder", 2 },
    { "session_approaching", 3 },
    { "new_device", 3 },
    { "document_pending", 4 },
    { "fee_due", 5 },
    { "task_assigned", 6 },
    { "session_assignment", 6 },
} };

std::optional<int> rankOf(const QString &kind)
{
    for (const auto &[name, rank] : importance) {
        if (kind == QLatin1String(name)) {
            return rank;
        }
    }
    return std::nullopt;
}

bool isTrue(const Json &record, std::string_view key)
{
    return json::boolean(record, key) == true;
}

} // namespace

// The result points into `records`, so the caller must keep those alive and unmoved while using
// it.
std::vector<const Json *> importantNotifications(std::span<const Json> records, const QDateTime &now)
{
    struct Kept {
        const Json *record;
        int rank;
        QString created;
    };
    std::vector<Kept> kept;
    for (const Json &record : records) {
        if (isTrue(record, "read") || isTrue(record, "resolved")) {
            continue;
        }
        const QDateTime expires
            = QDateTime::fromString(json::fieldText(record, "expires_at"), Qt::ISODateWithMs);
        // A missing or unreadable expiry never expires; one equal to `now` already has.
        if (expires.isValid() && expires <= now) {
            continue;
        }
        const auto rank = rankOf(json::fieldText(record, "kind"));
        const auto priority = json::text(record, "priority");
        // A ranked kind passes whatever its priority; an unranked one needs high or urgent.
        if (!rank && priority != QStringLiteral("high") && priority != QStringLiteral("urgent")) {
            continue;
        }
        kept.push_back({ &record, rank.value_or(unrankedKind), json::fieldText(record, "created_at") });
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Kept &a, const Kept &b) {
        if (a.rank != b.rank) {
            return a.rank < b.rank;
        }
        // Newest first, compared as text, which follows time only while the stamps share one
        // format and offset.
        return a.created > b.created;
    });
    std::vector<const Json *> out;
    QSet<QString> seen;
    for (const Kept &k : kept) {
        const Json *entity = json::find(*k.record, "entity_id");
        // Without an entity the record's own id stands in. Two `task_due` records about entity 5
        // share the key `task_due:5`, and the sort has put the newer first, so that one stays.
        const QString about = forms::textForm(entity ? entity : json::find(*k.record, "id"));
        const QString key = json::fieldText(*k.record, "kind") + QLatin1Char(':') + about;
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        out.push_back(k.record);
        if (out.size() == 2) {
            break;
        }
    }
    return out;
}

std::optional<NotificationDestination> notificationDestination(const Json &record)
{
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    static const std::array<std::pair<const char *, const char *>, 5> modules { {
        { "case", "cases" },
        { "client", "clients" },
        { "task", "tasks" },
        { "session", "sessions" },
        { "document", "documents" },
    } };
    const auto type = json::text(record, "entity_type");
    const auto id = json::text(record, "entity_id");
    // A failed match here does not end the search: the kind is still tried below.
    if (type && id && uuid.match(*id).hasMatch()) {
        for (const auto &[entity, module] : modules) {
            if (*type == QLatin1String(entity)) {
                return NotificationDestination { QString::fromLatin1(module), *id };
            }
        }
    }
    if (json::text(record, "kind") == QStringLiteral("daily_bag_ready")) {
        return NotificationDestination { QStringLiteral("dailyBag"), std::nullopt };
    }
    return std::nullopt;
}

} // namespace rarade::notifications
