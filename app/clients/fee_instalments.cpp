/*
 * Splits the balance of a fee into dated amounts, refusing bad terms before it builds an entry.
 */
#include "app/clients/fee_instalments.h"

#include "app/core/baisa_amounts.h"
#include "app/core/errors.h"

#include <nlohmann/json.hpp>

namespace rarade {

std::vector<Json> feeInstalments(QDate first, int months, qint64 instalment, qint64 total, qint64 upfront)
{
    if (total < 1 || upfront < 0 || upfront >= total || instalment < 1 || months < 1 || months > 12) {
        throw FormatError("invalid_schedule");
    }
    qint64 remaining = total - upfront;
    // Rounds up, so a remainder gets its own entry: a balance of 1000 at 300 gives (1000 + 299) /
    // 300 = 4 entries of 300, 300, 300 and 100.
    const qint64 count = (remaining + instalment - 1) / instalment;
    // Tested before the reserve and the loop. It also keeps months * i small enough for int: at
    // most 12 * 119 = 1428.
    if (count > maxFeeInstalments) {
        throw FormatError("too_many_instalments");
    }
    std::vector<Json> entries;
    entries.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        // QDate::addMonths clamps the day to the target month, from the first date each time.
        const QDate due = first.addMonths(int(months * i));
        const qint64 amount = std::min(remaining, instalment);
        remaining -= amount;
        entries.push_back(Json {
            { "amount", json::toStd(salaryAmount(amount)) }, { "due_date", json::toStd(feeDueDate(due)) } });
    }
    return entries;
}

QString feeDueDate(QDate day)
{
    return QStringLiteral("%1-%2-%3")
        .arg(day.year())
        .arg(day.month(), 2, 10, QChar(u'0'))
        .arg(day.day(), 2, 10, QChar(u'0'));
}

} // namespace rarade
