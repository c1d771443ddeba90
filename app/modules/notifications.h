#pragma once

#include "app/core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <span>
#include <vector>

// Which notifications deserve attention first, and where tapping one leads.
namespace rarade::notifications {

// At most two of the given records, most important first: unread, unresolved, unexpired, of a
// ranked kind or a high or urgent priority, one per kind and record. Points into `records`.
std::vector<const Json *> importantNotifications(std::span<const Json> records, const QDateTime &now);

struct NotificationDestination {
    // A module key ("cases", "clients", "tasks", "sessions", "documents") or "dailyBag".
    QString module;
    // The record's UUID; none for the daily bag.
    std::optional<QString> entityId;
    bool operator==(const NotificationDestination &) const = default;
};

std::optional<NotificationDestination> notificationDestination(const Json &record);

} // namespace rarade::notifications
