#pragma once

#include "app/calculators/pages/calculator_report.h"
#include "app/core/json.h"

#include <QString>

#include <functional>

class QWidget;

// The division as the inheritance page shows it once the review step is passed: one card per
// person with the share, the amount to the baisa and the reason, the calculation details with the
// cited sources, and the way back to the questionnaire. A result with a message shows the message
// alone.
namespace rarade {

struct InheritanceResultActions {
    std::function<void(const QString &link)> openLink;
    std::function<void()> editAnswers;
    // The row of export buttons under the estate line; none: no buttons.
    std::function<QWidget *(QWidget *parent)> reportActions;
};

// result is the flow's calculation; answers the case it was computed from (for the estate line).
QWidget *inheritanceResultView(
    const Json &result, const Json &answers, const InheritanceResultActions &actions, QWidget *parent);

// The printable report of a division (a result without a message).
CalculatorReport inheritanceReport(const Json &result, const Json &answers);

// Baisa as rials with three decimals: 72000000 is 72000.000, 1005 is 1.005.
QString inheritanceMoney(qint64 baisa);
// The net estate in baisa of the answers, or 0 when the amount is not acceptable.
qint64 inheritanceEstateBaisa(const Json &answers);
// A share {"n", "d"} as "n / d".
QString inheritanceShare(const Json *share);

} // namespace rarade
