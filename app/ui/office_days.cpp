/*
 * Converts between timestamps and calendar days of the office, using a fixed offset from UTC, and
 * formats moments in the computer's own zone for the governance pages. officeDayLabel() gives the
 * day to show, and officeDayPayload() turns a day back into a timestamp to send.
 */
#include "app/ui/office_days.h"

#include "app/ui/form_labels.h"

#include <QDateTime>
#include <QRegularExpression>

namespace rarade::forms {

namespace {

constexpr int kOmanOffsetSeconds = 4 * 3600;

} // namespace

QString officeDayLabel(const QString &value)
{
    static const QRegularExpression bareDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (bareDate.match(value).hasMatch()) {
        return value;
    }
    const QDateTime instant = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!instant.isValid()) {
        return QString::fromUtf8("—");
    }
    return officeDay(instant).toString(Qt::ISODate);
}

QString officeDayLabel(const Json *value)
{
    return officeDayLabel(textForm(value));
}

QString officeDayPayload(const QString &key, const QString &day, const std::optional<QString> &initial)
{
    // Keeps the original time when the day was not changed. An initial "2024-05-01T22:00:00Z" is
    // 02:00 on 2 May in Oman, so with day "2024-05-02" it goes back as it came. A bare date has no
    // 'T' and gets a time and offset below.
    if (initial && initial->contains(QLatin1Char('T')) && officeDayLabel(*initial) == day) {
        return *initial;
    }
    const bool endOfDay = key == QLatin1String("due_at") || key == QLatin1String("expires_at")
        || key == QLatin1String("ends_at") || key.endsWith(QLatin1String("_until"))
        || key.endsWith(QLatin1String("_to"));
    return day + (endOfDay ? QStringLiteral("T23:59:59") : QStringLiteral("T00:00:00"))
        + QStringLiteral("+04:00");
}

// For example 21:30 UTC becomes 01:30 and so falls on the next day.
QDate officeDay(const QDateTime &instant)
{
    // Shift the UTC instant by the fixed offset and read its calendar day: independent of the
    // machine's own time zone.
    return instant.toUTC().addSecs(kOmanOffsetSeconds).date();
}

QDate officeWeekStart(const QDate &day)
{
    // dayOfWeek counts Monday 1 ... Sunday 7: a Sunday goes back 0 days, a Saturday 6.
    return day.addDays(-(day.dayOfWeek() % 7));
}

} // namespace rarade::forms

namespace rarade::governance_widgets {

QString displayLocalTimestamp(const QString &timestamp)
{
    const QDateTime instant = QDateTime::fromString(timestamp.trimmed(), Qt::ISODateWithMs);
    if (!instant.isValid()) {
        return QString::fromUtf8("—");
    }
    return instant.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace rarade::governance_widgets
