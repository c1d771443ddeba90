#pragma once

#include "app/clients/pages/fee_claim_controller.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// A new fee claim against one of the office's cases: the agreed total, the part paid upfront and,
// for a balance paid in instalments, the instalment, its interval and the first date. The schedule
// is computed as the user types; the claim goes back to the caller as a map, nothing is sent here.
namespace rarade {

class FeeClaimEditor : public QDialog {
    Q_OBJECT
public:
    explicit FeeClaimEditor(const PageContext &context, QWidget *parent = nullptr);

    FeeClaimController &controller() const { return *controller_; }
    // The claim once "Review claim" passed.
    const std::optional<Json> &claim() const { return claim_; }

private:
    QLineEdit *moneyField(FeeClaimController::Field field, const QString &label, QVBoxLayout *column);
    QLabel *checkLabel(FeeClaimController::Field field, QVBoxLayout *column);
    void refresh();
    void fillSchedule();

    PageContext context_;
    FeeClaimController *controller_;
    std::optional<Json> claim_;
    QPushButton *case_;
    QCheckBox *instalments_;
    QWidget *instalmentRows_;
    QComboBox *frequency_;
    QPushButton *date_;
    QWidget *schedule_;
    QVBoxLayout *scheduleLines_;
    QLabel *error_;
    std::array<QLabel *, FeeClaimController::fieldCount> checks_ {};
    QLineEdit *description_ = nullptr;
    std::array<QLineEdit *, FeeClaimController::fieldCount> moneyEdits_ {};
    QPlainTextEdit *notes_ = nullptr;
};

// Shows the editor over parent; completes with the claim, or none when it was cancelled.
Task<std::optional<Json>> editFeeClaim(QWidget *parent, PageContext context);

} // namespace rarade
