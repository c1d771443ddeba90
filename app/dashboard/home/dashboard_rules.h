#pragma once

#include "app/core/json.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The arithmetic and choices of the office home and its plain board, apart from any widget: how
// many pieces stand in a row, the calendar's month, the counts and texts read from the dashboard
// answer. The widgets only place what these give.
namespace rarade::dashboard {

// Pieces per row for the width available.
int boardColumns(int width);
int boardActionColumns(int width);
int metricColumns(int width);
// The width of each of n pieces in a row with this gap between them.
int cellWidth(int width, int perRow, int gap);

// The intercom's box for the width available and the laid-out height of a digit.
int intercomBoxHeight(int width, int digitHeight);

// The order the plain board shows its panels in: in Arabic the first three are turned around, so
// that today's hearings sit at the reading start's far end beside the calendar.
std::vector<int> boardOrder(int count, bool arabic);

// A date or timestamp as its calendar day: a zoned timestamp by its UTC date, one without a zone
// as it reads.
std::optional<QDate> calendarDay(const Json *value);
// The empty cells before the first of the month: weeks start on Saturday in Arabic, else Sunday.
int monthOffset(const QDate &first, bool arabic);
// The cells of the day grid: whole weeks holding the offset and the month's days.
int calendarCells(int offset, int daysInMonth);
// The days of the month shown that hold a hearing of "today_sessions" or "upcoming".
QSet<int> markedDays(const Json &dashboard, const QDate &month);

// "open", "on_hold", "closed" as whole positive counts; anything else counts 0.
std::array<qint64, 3> caseStatusCounts(const Json *counts);

// A metric's value as shown: only a JSON number, with its decimals when it has them.
std::optional<QString> metricText(const Json *value);

struct Metric {
    const char *label;
    const char *key;
    const char *permission;
    const char *icon;
};
// The metrics the user may see, in their order.
std::vector<Metric> metrics(const std::function<bool(const QString &)> &can);

struct QuickTile {
    const char *key;
    const char *arabic;
    const char *english;
};
// The quick-access tiles of this role and these permissions, in their order.
std::vector<QuickTile> quickTiles(const QString &role, const std::function<bool(const QString &)> &can);

QString welcomeLine(bool arabic, const QString &role, const QString &name);

// "pending_devices" of "security_attention", when it is a positive number.
std::optional<qint64> pendingDevices(const Json &dashboard);

// The records of a member of the answer; none when it is missing or holds no list.
std::vector<Json> listOf(const Json &object, std::string_view key);
// The answer's "date" as its calendar day, when it reads as one.
std::optional<QDate> answerDay(const Json &dashboard);
// The metrics the user may see that the answer holds a number for, with their shown values.
std::vector<std::pair<Metric, QString>> shownMetrics(
    const Json &dashboard, const std::function<bool(const QString &)> &can);
// The counts of "cases_by_status", when the answer holds them as an object.
std::optional<std::array<qint64, 3>> caseStatus(const Json &dashboard);
// A count of the answer (of its member `object`, when given) as shown, 0 when absent or no number.
QString countText(const Json &dashboard, std::string_view object, std::string_view key);
// Whether the signed-in device is a phone.
bool onPhone(const std::optional<Json> &principal);

} // namespace rarade::dashboard
