/*
 * Reads one office day's work shifts a page at a time and turns each into three display texts.
 * load marks the read as running and read fills the row model; read on success and load's handler
 * on failure both clear loading_ and emit changed. A RequestGuard taken before the request ties
 * the answer to the session that asked, so a late one changes no rows. The calendar and the day
 * steps go through load too.
 */
#include "app/administration/work_attendance_history_controller.h"

#include "app/administration/employee_attendance.h"
#include "app/net/api/api.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/date_choice.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/retire_all.h"
#include "app/ui/office_days.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"
#include "app/ui/theme_arabic_dates.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QLocale>

namespace rarade {

namespace work_attendance {

QString fullDate(const QDate &day, bool arabic)
{
    return arabic
        ? WesternDigitArabicMaterial::formatDate(day, WesternDigitArabicMaterial::DateFormat::longDate)
        : QLocale(QLocale::English).toString(day, QStringLiteral("dddd, d MMMM yyyy"));
}

QString shortDate(const QDate &day, bool arabic)
{
    return arabic
        ? WesternDigitArabicMaterial::formatDate(day, WesternDigitArabicMaterial::DateFormat::shortDate)
        : QLocale(QLocale::English).toString(day, QStringLiteral("d MMM yyyy"));
}

QString timeOfDay(const QTime &time, bool arabic)
{
    // Qt's Arabic time text may carry Arabic-Indic digits, so it passes through westernDigits to
    // match the dates.
    return arabic ? WesternDigitArabicMaterial::westernDigits(
               QLocale(QLocale::Arabic, QLocale::Oman).toString(time, QLocale::ShortFormat))
                  : QLocale(QLocale::English).toString(time, QLocale::ShortFormat);
}

// Builds the field names from prefix, so "start" reads start_at and start_location. Oman is four
// hours ahead of UTC, 14,400 seconds, and adding them can move the date as well: 22:30 UTC on 3
// May shows as 02:30 on 4 May.
QString eventDetails(const Json &shift, std::string_view prefix, bool arabic)
{
    const std::string key(prefix);
    const std::optional<QString> at = json::text(shift, key + "_at");
    const QDateTime instant = at ? QDateTime::fromString(*at, Qt::ISODateWithMs) : QDateTime();
    const Json *place = json::find(shift, key + "_location");
    if (!instant.isValid() || !place || !place->is_object()) {
        return QStringLiteral("—");
    }
    // Oman's wall-clock time, whatever the computer's zone.
    const QDateTime oman = instant.toUTC().addSecs(14'400);
    // A coordinate that is missing or not a number becomes a dash by itself, leaving the rest of
    // the text; 23.588 reads "23.58800".
    const auto coordinate = [place](const char *name) {
        const Json *value = json::find(*place, name);
        return value && value->is_number() ? QString::number(value->get<double>(), 'f', 5)
                                           : QStringLiteral("—");
    };
    return json::fieldText(*place, "name") + QStringLiteral(" · ") + shortDate(oman.date(), arabic)
        + QLatin1Char(' ') + timeOfDay(oman.time(), arabic) + QLatin1Char('\n') + coordinate("latitude")
        + QStringLiteral(", ") + coordinate("longitude");
}

} // namespace work_attendance

WorkAttendanceHistoryController::WorkAttendanceHistoryController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
    , day_(officeToday())
{
    // The parameter has been moved into the base and hides the method of the same name, hence
    // this->. The formatters below keep this language for the model's life.
    const bool arabic = this->context().isArabic();
    std::vector<ColumnSpec> columns {
        { .key = "who",
            .format = [](const Json &shift) -> QVariant {
                return json::text(shift, "employee_name").value_or(json::textOr(shift, "lawyer_name"));
            } },
        { .key = "start",
            .format = [arabic](const Json &shift) -> QVariant {
                return work_attendance::eventDetails(shift, "start", arabic);
            } },
        { .key = "end",
            .format = [arabic](const Json &shift) -> QVariant {
                return work_attendance::eventDetails(shift, "end", arabic);
            } },
    };
    shifts_ = new RecordListModel(std::move(columns), this->context().strings(), this);
}

// Asked anew at each call, while day_ keeps the day it was given, so a page left open past
// midnight lets canNextDay turn true.
QDate WorkAttendanceHistoryController::officeToday() const
{
    return forms::officeDay(context().clock().nowUtc());
}

void WorkAttendanceHistoryController::load(int page, std::optional<QDate> day)
{
    // A second call is dropped, not queued, so two answers can't race for the rows and the page
    // number.
    if (loading_) {
        return;
    }
    const QDate shown = day.value_or(day_);
    loading_ = true;
    error_.reset();
    // From page 3 of 4 May, load(1, 5 May) empties the rows and sets page 1 before asking. For the
    // same day the rows and page_ stay until an answer arrives, so a failed read of page 3 leaves
    // page 2 standing and refresh reads page 2 again.
    if (shown != day_) {
        shifts_->clear();
        hasMore_ = false;
        page_ = 1;
        day_ = shown;
    }
    Q_EMIT changed();
    const RequestGuard account = context().api().requestGuard();
    run(read(page, day_.toString(Qt::ISODate), account), [this, account](const ApiFailure &failure) {
        // Cleared even when the guard no longer holds; left set, it would make load refuse all
        // later calls.
        loading_ = false;
        // An answer for the session before is nobody's now.
        if (account.holds()) {
            error_ = failure.status() == 404 ? context().strings()(QStringLiteral("workUnavailable"))
                                             : forms::failureText(context().strings(), failure);
        }
        Q_EMIT changed();
    });
}

Task<> WorkAttendanceHistoryController::read(int page, QString day, RequestGuard account)
{
    ApiClient::GetOptions options;
    options.query = url::QueryItems { { QStringLiteral("page"), QString::number(page) },
        { QStringLiteral("day"), std::move(day) } };
    options.abort = abortSignal();
    Json answer = co_await context().api().get(QStringLiteral("/work-attendance/shifts"), std::move(options));
    if (account.holds()) {
        // A list or a text is a server fault, not the day's shifts; an "items" that is not a list
        // api::records refuses itself.
        if (!answer.is_object()) {
            throw ApiFailure::invalidResponse();
        }
        // Parsed before a member changes: if records throws, the old rows, page_ and hasMore_ stay
        // and load's handler sets the error.
        std::vector<Json> shifts = api::records(answer);
        // Without a boolean has_more the page counts as the last.
        hasMore_ = json::boolean(answer, "has_more").value_or(false);
        page_ = page;
        shifts_->reset(std::move(shifts));
    }
    loading_ = false;
    Q_EMIT changed();
}

void WorkAttendanceHistoryController::chooseDay()
{
    if (!loading_) {
        run(chooseDayNow());
    }
}

Task<> WorkAttendanceHistoryController::chooseDayNow()
{
    const QString title = inlineText(context().isArabic(), "اختيار اليوم", "Choose a day");
    const forms::DateRange range { work_attendance::firstDay, officeToday() };
    std::optional<QDate> picked = co_await untilClosed(forms::chooseDate(host(), title, day_, range));
    // A cancelled calendar gives no day, and a page no longer shown starts no read.
    if (picked && shown()) {
        load(1, *picked);
    }
}

} // namespace rarade

#include "moc_work_attendance_history_controller.cpp"
