#pragma once

#include "app/core/json.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Days of the office's calendar: days in Oman, UTC+4 all year, written YYYY-MM-DD and sent to the
// server as timestamps with "+04:00".
namespace rarade::forms {

// A bare YYYY-MM-DD unchanged; an ISO date-time as its Oman day (without an offset it is read in
// the computer's local time); anything else "—".
QString officeDayLabel(const QString &value);
QString officeDayLabel(const Json *value);

// The timestamp to submit for `day` in the field `key`: the initial value unchanged when it is a
// timestamp on that same office day; else the day at 23:59:59 for end-of-day keys ("due_at",
// "expires_at", "ends_at", "..._until", "..._to") or 00:00:00, with "+04:00".
QString officeDayPayload(const QString &key, const QString &day, const std::optional<QString> &initial);

// The office day of an instant: its calendar day in Oman.
QDate officeDay(const QDateTime &instant);
// The Sunday that starts the office week holding `day`: office weeks run Sunday to Saturday.
QDate officeWeekStart(const QDate &day);

} // namespace rarade::forms

// Moments shown to the reader in the computer's own time zone, as the governance pages show them.
namespace rarade::governance_widgets {

// A timestamp as local "YYYY-MM-DD HH:mm"; "—" when it is empty or not a timestamp.
QString displayLocalTimestamp(const QString &timestamp);

} // namespace rarade::governance_widgets
