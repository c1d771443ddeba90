#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QWidget;

// The state of a new fee claim: the texts typed, the chosen case and date, the schedule computed
// from them and the checks of "Review claim", which makes the claim.
namespace rarade {

// One instalment of the schedule as the editor lists it: its amount in rials and its due day, as
// the claim sends them.
struct FeeScheduleLine {
    QString amount;
    QString dueDate;
};

class FeeClaimController : public PageController {
    Q_OBJECT
public:
    enum Field { description, total, upfront, instalment, notes, fieldCount };
    static constexpr int intervals[] = { 1, 2, 3, 6, 12 };
    // The days the date picker offers.
    static inline const QDate firstDay { 2000, 1, 1 };
    static inline const QDate lastDay { 2200, 1, 1 };

    explicit FeeClaimController(PageContext context, QObject *parent = nullptr);

    const QString &text(Field field) const { return texts_[field]; }
    void setText(Field field, QString text);
    bool instalments() const { return instalments_; }
    void setInstalments(bool on);
    int months() const { return months_; }
    void setMonths(int months);
    const std::optional<Json> &chosenCase() const { return case_; }
    void setCase(Json record);
    const std::optional<QDate> &date() const { return date_; }
    void setDate(QDate day);

    // The picker over `over`; a choice applies only while the editor is open.
    void chooseCase(QWidget *over);
    void chooseDate(QWidget *over);

    // The schedule of the amounts as typed (an invalid amount counts as 0) from the chosen date, or
    // today while none is chosen; none when the amounts make no schedule.
    std::optional<std::vector<FeeScheduleLine>> schedule() const;
    // Whether the schedule is shown: instalments on, a schedule, a date chosen.
    bool scheduleShown() const;
    // The refusal of a field as typed now, empty when it passes.
    QString check(Field field) const;
    // The refusals of the last "Review claim", field by field; empty before the first.
    const std::array<QString, fieldCount> &shownChecks() const { return checks_; }
    // Set by a refused review and kept until the editor closes.
    const std::optional<QString> &errorText() const { return error_; }

    // Checks the fields and the choices; the claim when they pass, else none (the reason shown).
    std::optional<Json> review();
    // The case row's text and the date button's.
    QString caseLabel() const;
    QString dateLabel() const;
    QDate today() const;

private:
    // The schedule's entries as the claim sends them.
    std::optional<std::vector<Json>> entries() const;
    Task<> chooseCaseNow(QWidget *over);
    Task<> chooseDateNow(QWidget *over);

    std::array<QString, fieldCount> texts_ { {} };
    std::array<QString, fieldCount> checks_ { {} };
    bool instalments_ = false;
    int months_ = 1;
    std::optional<Json> case_;
    std::optional<QDate> date_;
    std::optional<QString> error_;
};

} // namespace rarade
