/*
 * Turns window widths, the role, a permission check and the parsed dashboard answer into plain
 * values that widgets can place. Readers of the answer share small helpers: dates go through
 * calendarDay, shown numbers through metricText and nested objects through objectAt. Nothing is
 * remembered between calls. A missing member or one of the wrong type gives an empty result, a
 * zero or no value, so a partial answer still yields a dashboard.
 */
#include "app/dashboard/home/dashboard_rules.h"

#include "app/net/api/api.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

#include <cmath>

namespace rarade::dashboard {

namespace {

// Both limits are inclusive and the wide one is tested first, so wideFrom must be the larger.
int stepped(int width, int wideFrom, int wide, int middleFrom, int middle, int narrow)
{
    return width >= wideFrom ? wide : width >= middleFrom ? middle : narrow;
}

// The pointer leads into the given value and is good only as long as that value lives unchanged.
const Json *objectAt(const Json &value, std::string_view key)
{
    const Json *found = json::find(value, key);
    return found && found->is_object() ? found : nullptr;
}

} // namespace

// For example, 800 gives 3 columns, 799 gives 2 and 539 gives 1.
int boardColumns(int width)
{
    return stepped(width, 800, 3, 540, 2, 1);
}

int boardActionColumns(int width)
{
    return stepped(width, 1100, 4, 600, 2, 1);
}

int metricColumns(int width)
{
    return stepped(width, 700, 5, 540, 3, 2);
}

// Rounds down so that a row never overflows: 1000 wide with 3 pieces and a gap of 12 gives 976 / 3
// = 325, leaving one pixel over. A perRow below 1 counts as 1, which avoids dividing by zero.
int cellWidth(int width, int perRow, int gap)
{
    const int n = std::max(1, perRow);
    return std::max(0, (width - gap * (n - 1)) / n);
}

// With digits 20 high the base is 3 * 30 = 90. From a width of 295 that is raised to 120; below it
// the box is 90 + 130 = 220.
int intercomBoxHeight(int width, int digitHeight)
{
    const int box = 3 * (digitHeight + 10);
    return width < 295 ? box + 130 : std::max(box, 120);
}

std::vector<int> boardOrder(int count, bool arabic)
{
    std::vector<int> order;
    for (int i = 0; i < count; ++i) {
        order.push_back(i);
    }
    // Five panels come out as 2, 1, 0, 3, 4. With fewer than three there is no third entry to
    // swap, so the order stays.
    if (arabic && count >= 3) {
        std::swap(order[0], order[2]);
    }
    return order;
}

std::optional<QDate> calendarDay(const Json *value)
{
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    const QString text
        = value->is_string() ? json::fromStd(value->get<std::string>()) : json::fromStd(value->dump());
    const QString trimmed = text.trimmed();
    // The length test matters because Qt can read a date from the front of a longer timestamp.
    // Without it, 2025-03-09T23:30:00-02:00 would give the 9th, while its UTC day is the 10th.
    if (const QDate day = QDate::fromString(trimmed, Qt::ISODate); day.isValid() && trimmed.size() == 10) {
        return day;
    }
    const QDateTime instant = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!instant.isValid()) {
        return std::nullopt;
    }
    // A zone designator: the day in UTC; none: the day as written.
    return instant.timeSpec() == Qt::LocalTime ? instant.date() : instant.toUTC().date();
}

int monthOffset(const QDate &first, bool arabic)
{
    // Qt numbers Monday 1 to Sunday 7. A month starting on Wednesday, 3, gets 4 empty cells in a
    // Saturday-first week and 3 in a Sunday-first one.
    const int weekday = first.dayOfWeek();
    return arabic ? (weekday + 1) % 7 : weekday % 7;
}

int calendarCells(int offset, int daysInMonth)
{
    // Adding 6 before the whole division rounds up to full weeks: offset 6 with 31 days gives 43 /
    // 7 = 6 weeks, 42 cells.
    return (offset + daysInMonth + 6) / 7 * 7;
}

QSet<int> markedDays(const Json &dashboard, const QDate &month)
{
    QSet<int> days;
    for (const char *list : { "today_sessions", "upcoming" }) {
        const Json *records = json::find(dashboard, list);
        if (!records) {
            continue;
        }
        for (const Json &record : api::records(*records)) {
            const std::optional<QDate> day = calendarDay(json::find(record, "scheduled_at"));
            // The year is compared too, so the same month of another year leaves no mark. A day
            // found in both lists is held once.
            if (day && day->year() == month.year() && day->month() == month.month()) {
                days.insert(day->day());
            }
        }
    }
    return days;
}

std::array<qint64, 3> caseStatusCounts(const Json *counts)
{
    std::array<qint64, 3> out { 0, 0, 0 };
    if (!counts || !counts->is_object()) {
        return out;
    }
    const char *keys[] = { "open", "on_hold", "closed" };
    for (int i = 0; i < 3; ++i) {
        const Json *value = json::find(*counts, keys[i]);
        if (value && value->is_number() && value->get<double>() > 0) {
            // Fractions are cut off, so 2.7 counts 2. The cap keeps a huge float within qint64,
            // where the conversion would otherwise be undefined.
            out[i] = value->is_number_float() ? qint64(std::trunc(std::min(value->get<double>(), 9.0e18)))
                                              : value->get<qint64>();
        }
    }
    return out;
}

std::optional<QString> metricText(const Json *value)
{
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    if (value->is_number_float()) {
        // Fifteen significant digits print 12.5 as written and 3.0 as 3, without binary rounding
        // noise.
        return QString::number(value->get<double>(), 'g', 15);
    }
    // Unsigned values are read as such, since those above the qint64 range would come out wrong in
    // the signed branch.
    if (value->is_number_unsigned()) {
        return QString::number(value->get<quint64>());
    }
    return QString::number(value->get<qint64>());
}

std::vector<Metric> metrics(const std::function<bool(const QString &)> &can)
{
    static const Metric all[] = {
        { "cases", "cases_total", "cases.read", "balance" },
        { "clients", "clients_total", "clients.read", "groups" },
        { "sessionsThisWeek", "sessions_week_total", "sessions.read", "calendar_month" },
        { "pendingTasks", "pending_tasks", "tasks.read", "task_alt" },
    };
    std::vector<Metric> out;
    for (const Metric &metric : all) {
        if (can(QString::fromLatin1(metric.permission))) {
            out.push_back(metric);
        }
    }
    return out;
}

std::vector<QuickTile> quickTiles(const QString &role, const std::function<bool(const QString &)> &can)
{
    const auto has = [&can](const char *permission) { return can(QString::fromLatin1(permission)); };
    const bool owner = role == QLatin1String("OFFICE_OWNER");
    struct Rule {
        QuickTile tile;
        bool shown;
    };
    // The table's order is the display order. The register and directory tiles require that the
    // matching write permission is absent, so a user who may write clients or cases gets the add
    // tile in their place.
    const Rule rules[] = {
        { { "tasks", "توزيع المهام", "Assign tasks" },
            owner && has("tasks.read") && has("tasks.write") && has("users.read") },
        { { "devices", "اعتماد الأجهزة", "Approve devices" }, owner && has("devices.manage") },
        { { "cases", "سجل القضايا", "Case register" }, has("cases.read") && !has("cases.write") },
        { { "clients", "دليل الموكلين", "Clients" }, has("clients.read") && !has("clients.write") },
        { { "sessions", "جدول الجلسات", "Hearings" }, has("sessions.read") && !has("sessions.write") },
        { { "addClient", "إضافة موكل", "Add client" }, has("clients.write") },
        { { "today", "أعمال اليوم", "Today’s work" }, has("tasks.read") },
        { { "addCase", "قضية جديدة", "New case" }, has("cases.write") },
        { { "newTask", "مهمة جديدة", "New task" }, has("tasks.write") },
    };
    std::vector<QuickTile> out;
    for (const Rule &rule : rules) {
        if (rule.shown) {
            out.push_back(rule.tile);
        }
    }
    return out;
}

QString welcomeLine(bool arabic, const QString &role, const QString &name)
{
    if (!arabic) {
        return QStringLiteral("Welcome, ") + name;
    }
    return QStringLiteral("مرحبًا بك ")
        + (role == QLatin1String("LAWYER") ? QStringLiteral("المحامي ") : QString()) + name;
}

std::optional<qint64> pendingDevices(const Json &dashboard)
{
    const Json *security = objectAt(dashboard, "security_attention");
    const Json *count = security ? json::find(*security, "pending_devices") : nullptr;
    if (!count || !count->is_number() || !(count->get<double>() > 0)) {
        return std::nullopt;
    }
    return count->is_number_float() ? qint64(count->get<double>()) : count->get<qint64>();
}

std::vector<Json> listOf(const Json &object, std::string_view key)
{
    const Json *found = json::find(object, key);
    return found ? api::records(*found) : std::vector<Json>();
}

std::optional<QDate> answerDay(const Json &dashboard)
{
    return calendarDay(json::find(dashboard, "date"));
}

std::vector<std::pair<Metric, QString>> shownMetrics(
    const Json &dashboard, const std::function<bool(const QString &)> &can)
{
    std::vector<std::pair<Metric, QString>> shown;
    for (const Metric &metric : metrics(can)) {
        // A permitted metric without a number is left out, not shown as 0; countText makes the
        // opposite choice.
        if (const auto value = metricText(json::find(dashboard, metric.key))) {
            shown.emplace_back(metric, *value);
        }
    }
    return shown;
}

// No value means the answer has no such object, while three zeros mean it is there without
// positive counts. Callers can tell the two apart.
std::optional<std::array<qint64, 3>> caseStatus(const Json &dashboard)
{
    const Json *counts = objectAt(dashboard, "cases_by_status");
    if (!counts) {
        return std::nullopt;
    }
    return caseStatusCounts(counts);
}

QString countText(const Json &dashboard, std::string_view object, std::string_view key)
{
    // An empty object name reads the key from the answer's top level.
    const Json *holder = object.empty() ? &dashboard : objectAt(dashboard, object);
    return metricText(holder ? json::find(*holder, key) : nullptr).value_or(QStringLiteral("0"));
}

// Without a principal or a device entry the answer is false.
bool onPhone(const std::optional<Json> &principal)
{
    const Json *device = principal ? json::find(*principal, "device") : nullptr;
    return device && json::text(*device, "device_type") == QLatin1String("phone");
}

} // namespace rarade::dashboard
