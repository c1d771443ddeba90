#pragma once

#include "app/calculators/calculator_rule_policy.h"
#include "app/core/json.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

// Readers of the debt portfolio and its outcome for the screens and the report; none inserts.
namespace rarade {

QString debtText(const Json &object, std::string_view key);
// The member as a text input shows it: a text as typed, a number as written.
QString debtShownValue(const Json &object, std::string_view key);
// An amount of baisa as rial text; 0 when it is missing.
QString debtAmountOf(const Json &object, std::string_view key);
// An integer member (baisa, a number, an index); 0 when it is missing.
qint64 debtInteger(const Json &object, std::string_view key);
bool debtFlag(const Json &object, std::string_view key);
// The member as a list; an empty one when it is missing or not a list.
const Json &debtListOf(const Json &object, std::string_view key);
// Whether the rules in force on date are other than active ones: the report is then marked for
// review.
bool debtRulesUnderReview(const CalculatorRulePolicy &policy, const std::string &date);

// The outcome of a calculation as the result tab and the report show it, read out of its record
// once. Amounts are baisa.
struct DebtOutcome {
    struct Debt {
        QString id;
        QString title;
        qint64 principal = 0;
        qint64 applied = 0;
        qint64 remaining = 0;
    };
    // One instalment of a debt.
    struct Row {
        QString debtId;
        QString title;
        qint64 number = 0;
        QString due;
        qint64 amount = 0;
        qint64 paid = 0;
        qint64 remaining = 0;
    };
    struct Allocation {
        QString title;
        qint64 number = 0;
        qint64 amount = 0;
    };
    // One payment and where it went.
    struct Log {
        // Dated after the as-of date: left out of the allocation.
        bool future = false;
        qint64 index = 0;
        QString date;
        qint64 amount = 0;
        qint64 pending = 0;
        qint64 unapplied = 0;
        std::vector<Allocation> allocations;
    };

    qint64 principal = 0;
    qint64 applied = 0;
    qint64 remaining = 0;
    qint64 received = 0;
    qint64 pending = 0;
    qint64 unapplied = 0;
    qint64 overdue = 0;
    qint64 dueToday = 0;
    qint64 future = 0;
    qint64 futureReceipts = 0;
    std::vector<Debt> debts;
    std::vector<Row> rows;
    std::vector<Log> logs;

    static DebtOutcome of(const Json &outcome);
};

} // namespace rarade
