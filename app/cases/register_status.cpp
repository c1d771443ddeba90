/*
 * Derives one status for a hearing or a task from its stored status, its day and its decision
 * flag, then maps that status to a key, a label, a colour and an icon. The overload for a record
 * extracts the values and passes them to the overload that holds the rules, so records and model
 * rows are judged alike. Nothing is stored between calls, and the caller supplies today's date.
 */
#include "app/cases/register_status.h"

#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/office_days.h"

namespace rarade::register_status {

// Hearings are dated by "scheduled_at" and tasks by "due_at". A decision flag that is not a
// definite true counts as false.
RegisterStatus of(const Json &record, bool hearings, const QString &today)
{
    return of(json::fieldText(record, "status"),
        forms::officeDayLabel(json::find(record, hearings ? "scheduled_at" : "due_at")),
        json::boolean(record, "needs_decision") == true, hearings, today);
}

// The first matching rule wins. With today "2024-05-10", an open task of "2024-05-10" is pending
// and one of "2024-05-09" is late; a hearing of the 9th is late too, unless it needs a decision.
RegisterStatus of(
    const QString &status, const QString &day, bool needsDecision, bool hearings, const QString &today)
{
    if (status == QLatin1String("cancelled")) {
        return RegisterStatus::cancelled;
    }
    // Finished states are settled before the date is looked at; otherwise a completed record with
    // a past day would turn late.
    if (status == QLatin1String("completed") || status == QLatin1String("closed")
        || status == QLatin1String("done") || status == QLatin1String("held")) {
        return RegisterStatus::done;
    }
    // Both are YYYY-MM-DD, which compare as texts in calendar order.
    if (day == QStringLiteral("—") || day >= today) {
        // Today itself still counts as pending, and so does a record without a date.
        return RegisterStatus::pending;
    }
    // Tasks leave here, so needsDecision has no effect on them even when it is set.
    if (!hearings) {
        return RegisterStatus::late;
    }
    return needsDecision ? RegisterStatus::decision : RegisterStatus::late;
}

// These keys do not depend on the language, unlike the result of label().
QString name(RegisterStatus status)
{
    switch (status) {
    case RegisterStatus::done:
        return QStringLiteral("done");
    case RegisterStatus::pending:
        return QStringLiteral("pending");
    case RegisterStatus::late:
        return QStringLiteral("late");
    case RegisterStatus::decision:
        return QStringLiteral("decision");
    case RegisterStatus::cancelled:
        return QStringLiteral("cancelled");
    }
    // Reached only with a value outside the enumerators; the result is then a null string.
    return {};
}

QString label(RegisterStatus status, bool arabic)
{
    switch (status) {
    case RegisterStatus::done:
        return inlineText(arabic, "المنجز", "Completed");
    case RegisterStatus::pending:
        return inlineText(arabic, "المعلّق", "Pending");
    case RegisterStatus::late:
        return inlineText(arabic, "المتأخر", "Overdue");
    case RegisterStatus::decision:
        return inlineText(arabic, "بانتظار القرار", "Awaiting decision");
    case RegisterStatus::cancelled:
        return inlineText(arabic, "ملغاة", "Cancelled");
    }
    return {};
}

// The values are written as alpha, red, green, blue. 0xFF187849 is fully opaque with red 0x18,
// green 0x78 and blue 0x49.
QColor colour(RegisterStatus status)
{
    switch (status) {
    case RegisterStatus::done:
        return QColor::fromRgba(0xFF187849);
    case RegisterStatus::pending:
        return QColor::fromRgba(0xFF365875);
    case RegisterStatus::late:
        return QColor::fromRgba(0xFFB51C36);
    case RegisterStatus::decision:
        return QColor::fromRgba(0xFF994600);
    case RegisterStatus::cancelled:
        return QColor::fromRgba(0xFF595961);
    }
    return {};
}

// bagDone, bagAlert and bagOther have the same values as done, late and pending in colour(), but
// are written out separately, so changing one side does not change the other.
QColor fixedColour(FixedColour colour)
{
    switch (colour) {
    case FixedColour::bagCases:
        return QColor::fromRgba(0xFF454453);
    case FixedColour::bagDone:
        return QColor::fromRgba(0xFF187849);
    case FixedColour::bagAlert:
        return QColor::fromRgba(0xFFB51C36);
    case FixedColour::bagToday:
        return QColor::fromRgba(0xFF964E09);
    case FixedColour::bagOther:
        return QColor::fromRgba(0xFF365875);
    case FixedColour::hearingsTile:
        return QColor::fromRgba(0xFFB81D35);
    case FixedColour::noteMark:
        return QColor::fromRgba(0xFFBA202B);
    }
    return {};
}

// Each status has a different icon, so it can be told apart without relying on its colour.
IconGlyph mark(RegisterStatus status)
{
    switch (status) {
    case RegisterStatus::done:
        return filledIcon("done_all");
    case RegisterStatus::pending:
        return filledIcon("pending_actions");
    case RegisterStatus::late:
        return filledIcon("error_outline");
    case RegisterStatus::decision:
        return filledIcon("gavel");
    case RegisterStatus::cancelled:
        return filledIcon("event_busy");
    }
    return {};
}

} // namespace rarade::register_status
