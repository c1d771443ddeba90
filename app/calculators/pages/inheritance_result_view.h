#pragma once

#include "app/calculators/pages/inheritance_division.h"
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

QWidget *inheritanceResultView(
    const InheritanceDivision &division, const InheritanceResultActions &actions, QWidget *parent);
// The same over the flow's calculation and the case it was computed from.
QWidget *inheritanceResultView(
    const Json &result, const Json &answers, const InheritanceResultActions &actions, QWidget *parent);

} // namespace rarade
