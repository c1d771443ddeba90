#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <map>

// What the finance module shows beside its claims list: the month of the collected fees, the page
// of each ledger and the page of the court fees. Every change reloads all finance reads.
namespace rarade {

struct FinanceView {
    // The first day of the shown month.
    QDate month;
    // By ledger category; a missing category is on page 1.
    std::map<QString, int> ledgerPages;
    int courtFeesPage = 1;

    int ledgerPage(const QString &category) const
    {
        const auto found = ledgerPages.find(category);
        return found == ledgerPages.end() ? 1 : found->second;
    }
};

// The first day of the month it is in Oman (UTC+4) at this instant.
inline QDate financeMonthAt(const QDateTime &now)
{
    const QDate day = now.toUTC().addSecs(4 * 3600).date();
    return QDate(day.year(), day.month(), 1);
}

} // namespace rarade
