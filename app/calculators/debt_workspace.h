#pragma once

#include "app/calculators/debt_rule_controller.h"
#include "app/core/json.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The debt and instalment calculator's working state while the calculators hub is open: the
// portfolio being edited, the debt the first two tabs show, the open tab, the notice left by the
// last reconciliation and the form revision that names every input. Every edit of the four tabs
// passes through change(), so the reconciliation of allocation targets follows each one; the page
// rebuilds its widgets from this state after every change. Nothing here is stored or sent.
namespace rarade {

// A code and the label a drop-down shows for it, in the order offered.
using DebtChoices = std::vector<std::pair<QString, QString>>;

// The worked examples, in the picker's order: their key in the examples asset and their label.
const DebtChoices &debtExampleLabels();
const DebtChoices &debtScheduleModes();
const DebtChoices &debtPaymentModes();
const DebtChoices &debtSamePartiesChoices();

struct DebtChangeOptions {
    // A drop-down choice, an add or a remove: every input is built afresh from the portfolio.
    bool structural = false;
    // The set of debts changed: payments allocated across all debts are released too.
    bool scope = false;
};

// What the result tab may show for the current state, first rule that applies.
struct DebtResultState {
    enum class Kind { checking, rulesInvalid, blocked, failed, ready };
    Kind kind = Kind::ready;
    // The only text shown for every kind but ready.
    QString text;
    // calculateDebts of the portfolio, when it was run.
    Json outcome;
};

class DebtWorkspace : public QObject {
    Q_OBJECT

public:
    static constexpr int maxDebts = 6;
    static constexpr int maxInstalments = 36;
    static constexpr int maxPayments = 20;
    static constexpr int maxSplits = 30;

    // rules is the hub's and outlives the workspace. The workspace starts on an empty portfolio
    // until loadExamples.
    explicit DebtWorkspace(DebtRuleController &rules, QObject *parent = nullptr);

    // Throws FormatError unless examples is an object whose "multiple" is a portfolio with at least
    // one debt, the first of which has a text id.
    static void checkExamples(const Json &examples);
    // Installs the worked examples of the asset and starts on a copy of "multiple" at step 0.
    // Throws FormatError, changing nothing, for examples checkExamples refuses.
    void loadExamples(const Json &examples);
    bool loaded() const { return !examples_.empty(); }

    const Json &portfolio() const { return portfolio_; }
    // For edits made inside change() only.
    Json &portfolio() { return portfolio_; }
    const QString &selectedDebtId() const { return selectedDebtId_; }
    int step() const { return step_; }
    int formRevision() const { return formRevision_; }
    const QString &notice() const { return notice_; }
    const DebtRuleController &rules() const { return rules_; }
    DebtRuleController &rules() { return rules_; }

    // The debt steps 0 and 1 edit: the selected one, else the first; null without debts.
    const Json *debt() const;
    int debtCount() const;
    int instalmentCount() const;
    int paymentCount() const;
    int splitCount() const;

    // Whether the open step may be left forward.
    bool validStep() const;
    // The engine's message for the whole portfolio, or empty.
    QString error() const;
    // The identity of an input: the form revision, a hyphen and its key.
    QString inputName(const QString &key) const;
    // The rule status line of the header.
    QString rulesStatus() const;

    // Runs one edit: the edit, the reconciliation of allocation targets (which sets the notice
    // when it released any), then the form revision for a structural edit. Emits changed once.
    void change(const std::function<void()> &edit, DebtChangeOptions options = {});

    // The tab buttons.
    void back();
    void forward();
    void openStep(int step);

    // Step 0 and the debt picker.
    bool canAddDebt() const;
    bool canRemoveDebt() const;
    void selectDebt(const QString &id);
    void addDebt();
    void removeDebt();
    void setTitle(const QString &text);
    void setSource(const QString &code);
    void setPrincipal(const QString &text);
    void setScheduleMode(const QString &code);
    void setSameParties(const QString &code);

    // Step 1.
    bool canAddInstalment() const;
    void addInstalment();
    void removeInstalment(const QString &instId);
    void setInstalmentDue(const QString &instId, const QString &text);
    void setInstalmentAmount(const QString &instId, const QString &text);
    // The selected debt's schedule in baisa; an amount that does not read counts as 0.
    qint64 scheduleTotal() const;
    void matchPrincipalToSchedule();
    void setCount(const QString &text);
    void setFirstDue(const QString &text);
    void setAsOf(const QString &text);

    // Step 2.
    bool canAddPayment() const;
    bool canAddSplit() const;
    void addPayment();
    void removePayment(const QString &paymentId);
    void setPaymentDate(const QString &paymentId, const QString &text);
    void setPaymentAmount(const QString &paymentId, const QString &text);
    void setPaymentMode(const QString &paymentId, const QString &code);
    void setPaymentDebt(const QString &paymentId, const QString &debtId);
    void addSplit(const QString &paymentId);
    void removeSplit(const QString &paymentId, int line);
    void setSplitDebt(const QString &paymentId, int line, const QString &debtId);
    void setSplitTarget(const QString &paymentId, int line, const QString &instId);
    void setSplitAmount(const QString &paymentId, int line, const QString &text);
    // The payment's lines in baisa; an amount that does not read counts as 0.
    qint64 splitTotal(const QString &paymentId) const;

    // The debts as choices (id and title), after the placeholder "اختر الدين" when asked.
    DebtChoices debtChoices(bool withPlaceholder) const;
    // The targets a line may take: "?" first, then, when its debt exists, the whole debt and each
    // of its instalments.
    DebtChoices splitTargets(const QString &debtId) const;
    DebtChoices exampleChoices() const;
    // Loads a worked example as the portfolio and opens its result. A missing code, the
    // placeholder or an example without debts changes nothing.
    void chooseExample(const QString &code);

    // What the result tab shows now.
    DebtResultState resultState() const;
    // The portfolio's as-of date as typed.
    std::string asOf() const;

Q_SIGNALS:
    // After every change; structural when every input is to be built afresh.
    void changed(bool structural);

private:
    Json *mutableDebt();
    Json *payment(const QString &paymentId);
    Json *split(const QString &paymentId, int line);
    Json *instalment(const QString &instId);

    DebtRuleController &rules_;
    Json examples_;
    Json portfolio_;
    QString selectedDebtId_;
    int step_ = 0;
    int formRevision_ = 0;
    QString notice_;
};

} // namespace rarade
