/*
 * Reads one month of an employee's attendance and turns the answer into rows for a day list and a
 * shift list. load voids any earlier read, empties the rows and starts read; a good answer goes to
 * applied, which keeps it in answer_ and fills both models. Picking a day of the same month or
 * switching between the monthly and daily view only filters that kept answer again, while another
 * month or employee calls load. Rows and state are set before changed is emitted here, so
 * listeners see both in step.
 */
#include "app/administration/employee_attendance_controller.h"

#include "app/net/api/api.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/retire_all.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/office_days.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace rarade {

namespace timesheet {

// Writes hours and two-digit minutes, dropping seconds: 3725 gives 3725 / 3600 = 1 and 125 / 60 =
// 2, so 1:02. A null pointer or a value that is not a number gives 0:00. Hours are not wrapped at
// 24, since a month's total goes through here too.
QString duration(const Json *seconds)
{
    qint64 total = 0;
    if (seconds && seconds->is_number_integer()) {
        total = json::asInteger(*seconds).value_or(0);
    } else if (seconds && seconds->is_number_float()) {
        const double value = seconds->get<double>();
        // Past this a count of seconds is no timesheet's; it reads as none rather than overflow.
        if (std::isfinite(value) && value < 1e15) {
            total = qint64(std::floor(value));
        }
    }
    total = std::max<qint64>(total, 0);
    return QStringLiteral("%1:%2").arg(total / 3600).arg(total % 3600 / 60, 2, 10, QLatin1Char('0'));
}

// The zero-padded year, month and day make text order equal date order, which overlapsDay and the
// sort in applied depend on.
QString dateKey(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

QString monthKey(const QDate &day)
{
    return dateKey(QDate(day.year(), day.month(), 1));
}

// Compares texts, with the day running from its midnight up to the next. For 2026-03-02, a shift
// from 2026-03-01T22:00:00 to 2026-03-02T06:00:00 passes both tests, and it belongs to the day
// before as well; one that ended at exactly 2026-03-02T00:00:00 does not reach the second. A shift
// without an end counts on its first day and each later one; without a start it counts on none.
bool overlapsDay(const Json &shift, const QDate &day)
{
    const std::optional<QString> started = json::text(shift, "started_local");
    if (!started || !(*started < dateKey(day.addDays(1)) + QStringLiteral("T00:00:00"))) {
        return false;
    }
    const std::optional<QString> ended = json::text(shift, "ended_local");
    return !ended || (ended->size() >= 19 && ended->left(19) > dateKey(day) + QStringLiteral("T00:00:00"));
}

// Moves from the first of the month, then takes the old day back, cut to the new month's length:
// 2026-01-31 plus one month gives 2026-02-28. A result after today becomes today. There is no
// lower limit here; canPreviousMonth supplies it through the button.
QDate changeMonth(const QDate &selected, int months, const QDate &officeToday)
{
    const QDate target = QDate(selected.year(), selected.month(), 1).addMonths(months);
    const QDate moved(target.year(), target.month(), std::min(selected.day(), target.daysInMonth()));
    return moved > officeToday ? officeToday : moved;
}

// Cuts the text to the minute without converting any time zone: 2026-03-02T08:15:30 becomes
// 2026-03-02 08:15. Missing or shorter text gives a dash.
QString shiftMoment(const Json &shift, std::string_view key)
{
    const std::optional<QString> value = json::text(shift, key);
    if (!value || value->size() < 16) {
        return QStringLiteral("—");
    }
    QString moment = value->left(16);
    if (const qsizetype t = moment.indexOf(QLatin1Char('T')); t >= 0) {
        moment[t] = QLatin1Char(' ');
    }
    return moment;
}

} // namespace timesheet

namespace {

const QString timesheetPath = QStringLiteral("/administration/attendance/timesheet");

QString placeNames(const Json &shift)
{
    QStringList names;
    for (const char *end : { "start_location", "end_location" }) {
        const Json *place = json::find(shift, end);
        if (std::optional<QString> name = place ? json::text(*place, "name") : std::nullopt) {
            names.append(*name);
        }
    }
    return names.join(QStringLiteral(" · "));
}

} // namespace

EmployeeAttendanceController::EmployeeAttendanceController(
    PageContext context, std::optional<QString> employeeId, QObject *parent)
    : PageController(std::move(context), parent)
    , employeeId_(std::move(employeeId))
    , selected_(officeToday())
{
    // The day column has no format, so openDay can read its value back as an ISO date.
    std::vector<ColumnSpec> dayColumns {
        { .key = "day" },
        { .key = "hours",
            .format
            = [](const Json &day) -> QVariant { return timesheet::duration(json::find(day, "seconds")); } },
    };
    // Written this->context() because the constructor's parameter hides the method and has already
    // been moved from.
    days_ = new RecordListModel(std::move(dayColumns), this->context().strings(), this);
    std::vector<ColumnSpec> shiftColumns {
        { .key = "started",
            .format
            = [](const Json &shift) -> QVariant { return timesheet::shiftMoment(shift, "started_local"); } },
        { .key = "ended",
            .format
            = [](const Json &shift) -> QVariant { return timesheet::shiftMoment(shift, "ended_local"); } },
        { .key = "places", .format = [](const Json &shift) -> QVariant { return placeNames(shift); } },
    };
    shifts_ = new RecordListModel(std::move(shiftColumns), this->context().strings(), this);
}

QDate EmployeeAttendanceController::officeToday() const
{
    return forms::officeDay(context().clock().nowUtc());
}

QString EmployeeAttendanceController::employeeName() const
{
    return answer_ ? json::text(*answer_, "employee_name").value_or(QString()) : QString();
}

QString EmployeeAttendanceController::hoursLine() const
{
    const bool arabic = context().isArabic();
    if (!answer_) {
        return {};
    }
    if (!daily_) {
        return inlineText(arabic, "إجمالي ساعات الشهر", "Monthly hours") + QStringLiteral(": ")
            + timesheet::duration(json::find(*answer_, "worked_seconds"));
    }
    const Json *byDay = json::find(*answer_, "worked_seconds_by_day");
    // A day absent from the map leaves this null, which duration writes as 0:00.
    const Json *seconds = byDay ? json::find(*byDay, json::toStd(timesheet::dateKey(selected_))) : nullptr;
    return inlineText(arabic, "ساعات اليوم", "Daily hours") + QStringLiteral(": ")
        + timesheet::duration(seconds);
}

QString EmployeeAttendanceController::noShiftsText() const
{
    // The daily text speaks of today whatever day is shown, as the office's English reads it.
    return daily_
        ? inlineText(context().isArabic(), "لا يوجد حضور مسجل لهذا اليوم.", "No attendance recorded today.")
        : inlineText(
            context().isArabic(), "لا يوجد حضور مسجل لهذا الشهر.", "No attendance recorded this month.");
}

bool EmployeeAttendanceController::canPreviousMonth() const
{
    return QDate(selected_.year(), selected_.month(), 1) > timesheet::firstDay;
}

bool EmployeeAttendanceController::canNextMonth() const
{
    const QDate today = officeToday();
    return QDate(selected_.year(), selected_.month(), 1) < QDate(today.year(), today.month(), 1);
}

bool EmployeeAttendanceController::canPreviousDay() const
{
    return selected_ > timesheet::firstDay;
}

bool EmployeeAttendanceController::canNextDay() const
{
    return selected_ < officeToday();
}

void EmployeeAttendanceController::load()
{
    // The number identifies this read; a later load raises the member and so turns this one's
    // answer or failure away. The month is fixed now, whereas the day is not: picking another day
    // of the same month while the read runs keeps the read, and applied filters by the day
    // selected then.
    const int generation = ++generation_;
    answer_.reset();
    days_->clear();
    shifts_->clear();
    setState({ Status::loading });
    Q_EMIT changed();
    const RequestGuard account = context().api().requestGuard();
    run(read(generation, timesheet::monthKey(selected_), account),
        [this, generation, account](const Error &) {
            // Another read has replaced this one, or the session is another one's now.
            if (generation == generation_ && account.holds()) {
                setState(State::failed(inlineText(context().isArabic(), "تعذر جلب سجل الحضور لهذا الموظف.",
                                           "Could not load this attendance record."),
                    true));
            }
        });
}

Task<> EmployeeAttendanceController::read(int generation, QString month, RequestGuard account)
{
    ApiClient::GetOptions options;
    options.query = url::QueryItems { { QStringLiteral("month"), std::move(month) } };
    if (employeeId_) {
        options.query->push_back({ QStringLiteral("employee_id"), *employeeId_ });
    }
    options.abort = abortSignal();
    Json answer = co_await context().api().get(timesheetPath, std::move(options));
    // The month, the employee or the session may have changed during the wait, so both tests come
    // before the answer touches any member.
    if (generation != generation_ || !account.holds()) {
        co_return;
    }
    // A list or a text is a server fault, not an empty month.
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    applied(std::move(answer));
}

void EmployeeAttendanceController::applied(Json answer)
{
    answer_ = std::move(answer);
    std::vector<Json> days;
    if (const Json *byDay = json::find(*answer_, "worked_seconds_by_day"); byDay && byDay->is_object()) {
        for (const auto &[key, seconds] : byDay->items()) {
            days.push_back(Json { { "day", key }, { "seconds", seconds } });
        }
    }
    std::sort(days.begin(), days.end(), [](const Json &a, const Json &b) {
        return a.find("day")->get_ref<const std::string &>() < b.find("day")->get_ref<const std::string &>();
    });
    days_->reset(std::move(days));
    fillShifts();
    setState({ Status::loaded });
    Q_EMIT changed();
}

// Rebuilds the rows from the kept answer, in the order it came. With no answer yet, the list is
// emptied.
void EmployeeAttendanceController::fillShifts()
{
    std::vector<Json> shown;
    if (const Json *shifts = answer_ ? json::find(*answer_, "shifts") : nullptr;
        shifts && shifts->is_array()) {
        for (const Json &shift : *shifts) {
            if (shift.is_object() && (!daily_ || timesheet::overlapsDay(shift, selected_))) {
                shown.push_back(shift);
            }
        }
    }
    shifts_->reset(std::move(shown));
}

void EmployeeAttendanceController::selectDay(const QDate &day)
{
    if (!day.isValid()) {
        return;
    }
    // Has to be worked out before selected_ is overwritten. From 2026-03-31 to 2026-04-01 the
    // month keys differ and a read follows; within March the kept answer is enough.
    const bool otherMonth = timesheet::monthKey(day) != timesheet::monthKey(selected_);
    selected_ = day;
    if (otherMonth) {
        load();
        return;
    }
    fillShifts();
    Q_EMIT changed();
}

void EmployeeAttendanceController::changeMonth(int months)
{
    selectDay(timesheet::changeMonth(selected_, months, officeToday()));
}

void EmployeeAttendanceController::setDaily(bool daily)
{
    daily_ = daily;
    fillShifts();
    Q_EMIT changed();
}

void EmployeeAttendanceController::setEmployeeId(std::optional<QString> employeeId)
{
    employeeId_ = std::move(employeeId);
    load();
}

void EmployeeAttendanceController::openDay(int row)
{
    const QDate day = QDate::fromString(days_->value(row, "day").toString(), Qt::ISODate);
    // A key that is no date, or a day still to come, is ignored, leaving the view as it was.
    if (day.isValid() && day <= officeToday()) {
        selectDay(day);
        setDaily(true);
    }
}

} // namespace rarade

#include "moc_employee_attendance_controller.cpp"
