#pragma once

#include "app/calculators/pages/calculator_report.h"
#include "app/core/json.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The division a calculation gave, read out of its record once, as the result view and the report
// show it: texts and amounts, nothing left to look up.
namespace rarade {

struct InheritanceDivisionRow {
    struct Component {
        QString label;
        QString share;
        QString reason;
    };

    QString name;
    QString kind;
    // "n / d"; empty when the row has none.
    QString share;
    qint64 baisa = 0;
    QString reason;
    QString ref;
    std::vector<Component> components;

    bool blocked() const;
};

struct InheritanceDivision {
    // A result that is only a message shows the message alone.
    std::optional<QString> message;
    QString mode;
    qint64 estateBaisa = 0;
    std::vector<InheritanceDivisionRow> rows;
    QStringList notes;
    // The base of the shares, "n / d".
    QString initial;

    // result is the flow's calculation; answers the case it was computed from (for the estate).
    static InheritanceDivision of(const Json &result, const Json &answers);
};

// The printable report of a division (a result without a message).
CalculatorReport inheritanceReport(const InheritanceDivision &division);
CalculatorReport inheritanceReport(const Json &result, const Json &answers);

// Baisa as rials with three decimals: 72000000 is 72000.000, 1005 is 1.005.
QString inheritanceMoney(qint64 baisa);
// The net estate in baisa of the answers, or 0 when the amount is not acceptable.
qint64 inheritanceEstateBaisa(const Json &answers);
// A share {"n", "d"} as "n / d".
QString inheritanceShare(const Json *share);

} // namespace rarade
