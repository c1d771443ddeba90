/*
 * Loads a period's hearings for the dialog, narrows them to a chosen weekday and posts the ticked
 * ones for one lawyer. The base class drives the order: it marks itself busy, calls beforeLoad,
 * then load, which fills the lawyers and the hearings model; a confirmed choice goes out through
 * send and is followed by a fresh load. The weekday choice is a filter over rows already loaded,
 * so it costs no request. Days are Oman calendar days carried in UTC date-times, as in the base
 * class.
 */
#include "app/cases/session_distribution_controller.h"

#include "app/cases/weekly_sessions.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// The result is an Oman wall-clock time labelled as UTC, so its date() can be read without any
// zone conversion. Oman is four hours ahead of UTC all year: at 21:30 UTC on 4 March the sum reads
// 01:30 on 5 March, which is the day people there see. A present but invalid date falls back to
// today as well.
QDateTime startingDay(const PageContext &context, const std::optional<QDate> &startDay)
{
    if (startDay && startDay->isValid()) {
        return QDateTime(*startDay, QTime(0, 0), Qt::UTC);
    }
    return context.clock().nowUtc().addSecs(4 * 3600);
}

} // namespace

// The context is copied into the base because the models' strings are still read from it
// afterwards. The holder column calls back into this object, and the model is parented to it.
SessionDistributionController::SessionDistributionController(
    PageContext context, std::optional<QDate> startDay, bool arabic, QObject *parent)
    : DistributionController(context, arabic, startingDay(context, startDay), parent)
    , hearings_(new RecordListModel({},
          { { "id", [](const Json &hearing) -> QVariant { return task_distribution::idOf(hearing, "id"); } },
              { "title",
                  [](const Json &hearing) -> QVariant {
                      // A case without a number, or with a null one, is titled by its id. A
                      // missing court leaves the title ending in the dash.
                      const Json *number = json::find(hearing, "case_number");
                      const QString caseText = number && !number->is_null()
                          ? task_distribution::idOf(hearing, "case_number")
                          : task_distribution::idOf(hearing, "case_id");
                      return caseText + QStringLiteral(" — ") + task_distribution::idOf(hearing, "court");
                  } },
              { "date",
                  [](const Json &hearing) -> QVariant {
                      const std::optional<QDateTime> day = WeeklySessions::omanDate(hearing);
                      return day ? task_distribution::dayLabel(*day) : QString();
                  } },
              // Read as the hearings load, after the lawyers they may name.
              { "holder", [this](const Json &hearing) -> QVariant { return name(hearing); } },
              { "weekday",
                  [](const Json &hearing) -> QVariant {
                      const std::optional<int> day = weekdayOf(hearing);
                      // An invalid value, not 0, stands for no day, since 0 means Sunday to the
                      // filter and the counts.
                      return day ? QVariant(*day) : QVariant();
                  } } },
          context.strings(), this))
{
}

// This also decides whether lawyers are fetched at all and whether the dialog offers ticks and a
// Confirm button.
bool SessionDistributionController::canAssign() const
{
    return context().can(QStringLiteral("sessions.distribute"));
}

std::optional<int> SessionDistributionController::weekdayOf(const Json &hearing)
{
    const std::optional<QDateTime> day = WeeklySessions::omanDate(hearing);
    if (!day) {
        return std::nullopt;
    }
    // Qt numbers Monday 1 to Sunday 7; the remainder moves Sunday to 0 and leaves the others, so
    // Wednesday stays 3.
    return day->date().dayOfWeek() % 7;
}

// The numbers are row indexes into hearings(), not positions in the narrowed list. A hearing
// without a readable day shows only while no weekday filter applies.
std::vector<int> SessionDistributionController::visibleRows() const
{
    std::vector<int> rows;
    const bool all = !weekly() || !dayFilter_;
    for (int row = 0; row < hearings_->rowCount(); ++row) {
        const QVariant day = hearings_->value(row, "weekday");
        if (all || (day.isValid() && day.toInt() == *dayFilter_)) {
            rows.push_back(row);
        }
    }
    return rows;
}

// The chosen card plays no part, so the counts stay the same while the list narrows. Hearings
// without a readable day are in no count, and the seven may add up to less than the row count.
std::vector<int> SessionDistributionController::weekdayCounts() const
{
    std::vector<int> counts(7, 0);
    for (int row = 0; row < hearings_->rowCount(); ++row) {
        if (const QVariant day = hearings_->value(row, "weekday"); day.isValid()) {
            ++counts[size_t(day.toInt())];
        }
    }
    return counts;
}

void SessionDistributionController::chooseDay(int index)
{
    if (busy()) {
        return;
    }
    if (dayFilter_ == index) {
        dayFilter_.reset();
    } else {
        dayFilter_ = index;
    }
    // Ticks on rows the new choice hides would otherwise still be sent. They go before the signal,
    // because the dialog rebuilds from the state on it.
    clearTicks();
    emit changed();
}

// The busy test is repeated here because the day moves before the base method gets to make its
// own.
void SessionDistributionController::setWeekly(bool weekly)
{
    if (busy()) {
        return;
    }
    if (!weekly) {
        // This must run before the base call, which switches firstDay() to daily mode and clears
        // the chosen card through periodChanged. With the week of Sunday 3 March and card 2
        // chosen, the day becomes Tuesday 5 March; with no card it is the 3rd.
        setDay(firstDay().addDays(dayFilter_.value_or(0)));
    }
    DistributionController::setWeekly(weekly);
}

// The name sent with the hearing wins; next comes the loaded lawyers' list, looked up by id. An id
// that is empty or not in that list gives the unassigned text.
QString SessionDistributionController::name(const Json &hearing) const
{
    if (const std::optional<QString> lawyer = json::text(hearing, "lawyer_name")) {
        return *lawyer;
    }
    return listedLawyer(task_distribution::idOf(hearing, "lawyer_id"))
        .value_or(inlineText(arabic(), "غير مسندة", "Unassigned"));
}

void SessionDistributionController::beforeLoad()
{
    // A failed load leaves nothing stale to tick.
    hearings_->clear();
}

// Both reads finish before either list is replaced, so an error in the second never pairs new
// lawyers with old hearings.
Task<> SessionDistributionController::load()
{
    std::vector<Json> lawyers = co_await readLawyers();
    const std::vector<Json> listed = co_await all(QStringLiteral("/sessions"), periodQuery());
    const bool lawyer = context().session().role() == QLatin1String("LAWYER");
    const QString userId = context().session().userId();
    std::vector<Json> hearings;
    for (const Json &hearing : listed) {
        // A hearing with no status compares unequal to the text and is left out too.
        if (json::text(hearing, "status") != QStringLiteral("scheduled")) {
            continue;
        }
        const Json *holder = json::find(hearing, "lawyer_id");
        // A lawyer sees their own hearings and those nobody holds yet, but not a colleague's. Ids
        // are compared as text, so a numeric 17 matches a user id of "17".
        if (lawyer && holder && !holder->is_null()
            && task_distribution::idOf(hearing, "lawyer_id") != userId) {
            continue;
        }
        hearings.push_back(hearing);
    }
    // The lawyers go in first: resetting the hearings computes each holder, which may look a name
    // up in that list.
    setLawyers(std::move(lawyers));
    hearings_->reset(std::move(hearings));
}

Task<> SessionDistributionController::send(Json body)
{
    // No key of its own: the road lends a pending identical write's key, or makes one.
    ApiClientWriteOptions options { .abort = abortSignal() };
    co_await context().api().post(
        QStringLiteral("/sessions/distribution"), std::move(body), std::move(options));
}

QString SessionDistributionController::loadFailureText() const
{
    return inlineText(arabic(), "تعذر تحميل المحامين والجلسات. أعد المحاولة.",
        "Could not load lawyers and sessions. Retry.");
}

// Every error from the save ends in this text, including one raised after the request went out.
// That is why it asks for a refresh before a retry and does not say that nothing was assigned.
QString SessionDistributionController::saveFailureText() const
{
    return inlineText(arabic(),
        "تعذر تأكيد التوزيع. حدّث القائمة للتحقق قبل إعادة المحاولة؛ يجب أن يكون المحامي والجلسات في الفرع "
        "نفسه.",
        "Assignment not confirmed. Refresh before retrying; lawyer and sessions must share a branch.");
}

QString SessionDistributionController::savedText() const
{
    return inlineText(
        arabic(), "تم توزيع الجلسات. اختر المحامي التالي.", "Assigned. Choose the next lawyer.");
}

} // namespace rarade

#include "moc_session_distribution_controller.cpp"
