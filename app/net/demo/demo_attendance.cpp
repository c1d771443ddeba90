/*
 * Computes attendance from arithmetic on the person's index and the day of the month, with no
 * stored shifts. stretches is the single source: timesheet walks one person through a month and
 * dayShifts walks all staff through one day, so both reads agree about the same shift. Times
 * inside are Oman wall-clock values labelled as UTC. timesheet prints them as they are, while
 * dayShifts takes the offset off again to give real instants. The salary reply is fixed and uses
 * neither the query nor the time.
 */
#include "app/net/demo/demo_attendance.h"

#include "app/net/demo/demo_payroll.h"

#include <nlohmann/json.hpp>

#include <QUrlQuery>

#include <algorithm>

namespace rarade::demo {
namespace {

// Oman is UTC+4 all year.
constexpr qint64 omanOffset = 4 * 3600;
// The office server's own page of shifts, whatever a client asks.
constexpr int shiftsPageSize = 10;

struct Place {
    const char *name;
    double latitude;
    double longitude;
};

// Stretch refers to these rows by index, so their order matters: 0 is where ordinary days start
// and 3 is where some of them end.
constexpr Place places[] = {
    { "المقر الرئيسي — الخوير", 23.588, 58.3829 },
    { "محكمة مسقط الابتدائية", 23.5957, 58.4059 },
    { "محكمة الاستئناف بمسقط", 23.6139, 58.5922 },
    { "مكتب موكل — روي", 23.5986, 58.5445 },
};

// One stretch of work of a day, in Oman's wall-clock time.
struct Stretch {
    QDateTime start; // Oman wall clock, as UTC
    // A null QDateTime means the stretch is still running; the readers below test it with isValid.
    QDateTime end;
    int startPlace;
    int endPlace;
};

// The result reads like a clock in Oman but is not the true instant. Compare it only with other
// wall-clock values such as those of Stretch.
QDateTime omanNow(const QDateTime &now)
{
    return now.toUTC().addSecs(omanOffset);
}

// Sunday to Thursday: Friday and Saturday are the weekend.
bool workDay(const QDate &day)
{
    // Qt numbers the days from Monday as 1, so 5 is Friday and 6 is Saturday.
    return day.dayOfWeek() != 5 && day.dayOfWeek() != 6;
}

// The stretches employee `person` worked on day, as of Oman's now: none on a weekend or a day not
// come yet, an open one while it runs. Every few days a morning at a court follows the office.
std::vector<Stretch> stretches(int person, const QDate &day, const QDateTime &oman)
{
    // The last test gives each person a few days without work: index 0 is away on the 11th and
    // 22nd, index 20 on the 2nd, 13th and 24th.
    if (!workDay(day) || day > oman.date() || (person + day.day()) % 11 == 0) {
        return {};
    }
    // The seed depends on nothing but person and day of the month, so repeated reads give the same
    // hours. Index 0 on the 3rd has seed 9, which gives 07:30 to 15:40.
    const int seed = person * 7 + day.day() * 3;
    // Starts fall between 07:20 and 07:50 and ends between 15:00 and 15:40, in steps of ten
    // minutes, so a start always precedes its end.
    const QDateTime start(day, QTime(7, 20 + seed % 4 * 10), Qt::UTC);
    const QDateTime end(day, QTime(15, seed % 5 * 10), Qt::UTC);
    std::vector<Stretch> out;
    if (seed % 6 == 0) {
        const int court = 1 + seed % 3;
        out.push_back({ start, QDateTime(day, QTime(10, 40), Qt::UTC), 0, 0 });
        out.push_back({ QDateTime(day, QTime(11, 15), Qt::UTC), end, court, court });
    } else {
        // Seed 9 takes this branch, as 9 % 6 is 3, and ends the day at place 3 because it divides
        // by 9.
        out.push_back({ start, end, 0, seed % 9 == 0 ? 3 : 0 });
    }
    std::vector<Stretch> shown;
    for (Stretch stretch : out) {
        // Stretches are in time order, so once one has not begun the rest have not either. At
        // 09:00 a split day shows only its first stretch, still open; at 11:00 that one is closed
        // and the 11:15 one is still hidden.
        if (stretch.start > oman) {
            break;
        }
        if (stretch.end > oman) {
            stretch.end = QDateTime();
        }
        shown.push_back(stretch);
    }
    return shown;
}

std::string localText(const QDateTime &wallClock)
{
    // The format is spelled out because Qt::ISODate would add a Z to these values, marking local
    // time as UTC.
    return wallClock.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
}

Json placeOf(int index)
{
    // The index is not checked here and must be a valid position in places.
    const Place &place = places[index];
    return Json { { "name", place.name }, { "latitude", place.latitude }, { "longitude", place.longitude } };
}

int personOf(const QString &employeeId)
{
    for (int i = 0; i < staffCount(); ++i) {
        if (staffId(i) == employeeId) {
            return i;
        }
    }
    return -1;
}

Json timesheet(const QUrl &url, const QDateTime &now)
{
    const QUrlQuery query(url);
    // The value must be a full ISO date, and counting starts on that very day, so the first of the
    // month is needed to cover all of it.
    const QDate month = QDate::fromString(query.queryItemValue(QStringLiteral("month")), Qt::ISODate);
    const int found = personOf(query.queryItemValue(QStringLiteral("employee_id")));
    // The owner's own record, without an employee id, works like the office manager.
    const int person = found >= 0 ? found : 20;
    const QDateTime oman = omanNow(now);
    Json byDay = Json::object();
    Json shifts = Json::array();
    qint64 total = 0;
    // The isValid test is what ends the loop for a bad month: an invalid date has month 0 and
    // stays invalid after addDays, so the month comparison alone would hold forever. Days after
    // today add nothing, since stretches returns none for them.
    for (QDate day = month; month.isValid() && day.month() == month.month(); day = day.addDays(1)) {
        qint64 seconds = 0;
        for (const Stretch &stretch : stretches(person, day, oman)) {
            Json shift { { "started_local", localText(stretch.start) },
                { "start_location", placeOf(stretch.startPlace) } };
            if (stretch.end.isValid()) {
                shift["ended_local"] = localText(stretch.end);
                shift["end_location"] = placeOf(stretch.endPlace);
            }
            // An open stretch counts up to now: begun at 07:30 and read at 09:00, it adds 5400
            // seconds.
            seconds += stretch.start.secsTo(stretch.end.isValid() ? stretch.end : oman);
            shifts.push_back(std::move(shift));
        }
        // Days without worked time get no key in the map, rather than a zero.
        if (seconds > 0) {
            byDay[day.toString(Qt::ISODate).toStdString()] = seconds;
            total += seconds;
        }
    }
    Json answer { { "worked_seconds", total }, { "worked_seconds_by_day", std::move(byDay) },
        { "shifts", std::move(shifts) } };
    // Tests found and not person, because the fallback index 20 only lends its hours, not its
    // name.
    answer["employee_name"] = found >= 0 ? staffName(found).toStdString() : "مالك المكتب التجريبي 00000";
    return answer;
}

Json dayShifts(const QUrl &url, const QDateTime &now)
{
    const QUrlQuery query(url);
    const QDate day = QDate::fromString(query.queryItemValue(QStringLiteral("day")), Qt::ISODate);
    const int page = std::max(1, query.queryItemValue(QStringLiteral("page")).toInt());
    const QDateTime oman = omanNow(now);
    Json all = Json::array();
    // All shifts of the day are gathered before paging, since has_more needs their full number. An
    // invalid day skips the loop and gives an empty list.
    for (int person = 0; day.isValid() && person < staffCount(); ++person) {
        for (const Stretch &stretch : stretches(person, day, oman)) {
            // The server's instants are UTC: the wall clock less Oman's four hours.
            Json shift { { "id",
                             QStringLiteral("shift-%1-%2-%3")
                                 .arg(day.toString(Qt::ISODate))
                                 .arg(person + 1)
                                 .arg(all.size() + 1)
                                 .toStdString() },
                { "employee_name", staffName(person).toStdString() },
                { "start_at", stretch.start.addSecs(-omanOffset).toString(Qt::ISODate).toStdString() },
                { "start_location", placeOf(stretch.startPlace) } };
            // A running shift has neither end key; they are left out, not set to null.
            if (stretch.end.isValid()) {
                shift["end_at"] = stretch.end.addSecs(-omanOffset).toString(Qt::ISODate).toStdString();
                shift["end_location"] = placeOf(stretch.endPlace);
            }
            all.push_back(std::move(shift));
        }
    }
    // With 23 shifts, page 3 starts at 20 and holds the last three, and has_more is false as 30 is
    // not below 23. A page past the end is empty.
    const size_t first = size_t(page - 1) * shiftsPageSize;
    Json items = Json::array();
    for (size_t i = first; i < std::min(all.size(), first + shiftsPageSize); ++i) {
        items.push_back(all[i]);
    }
    return Json { { "items", std::move(items) }, { "has_more", first + shiftsPageSize < all.size() } };
}

} // namespace

std::optional<Json> attendanceAnswer(const QString &path, const QUrl &url, const QDateTime &now)
{
    if (path == u"/administration/attendance/timesheet") {
        return timesheet(url, now);
    }
    if (path == u"/work-attendance/shifts") {
        return dayShifts(url, now);
    }
    if (path == u"/administration/attendance/salary") {
        Json allowances = Json::array({ Json { { "name", "سكن" }, { "amount", "450.000" } },
            Json { { "name", "نقل" }, { "amount", "150.000" } },
            Json { { "name", "هاتف" }, { "amount", "25.500" } } });
        // The sums hold: 1850.000 + 450.000 + 150.000 + 25.500 is 2475.500 gross, and less 37.000
        // it is 2438.500. Change one figure and the others must follow.
        return Json { { "basic_salary", "1850.000" }, { "allowances", std::move(allowances) },
            { "gross", "2475.500" }, { "deduction", "37.000" }, { "total", "2438.500" } };
    }
    return std::nullopt;
}

} // namespace rarade::demo
