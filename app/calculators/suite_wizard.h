#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The state behind one procedure or dues calculator page: its scenario, the step shown, the
// revision that makes the inputs show program-set values, the record counter and the notice. Every
// edit goes through change or mutate, which withdraw the facts confirmation and run the
// calculator's follow-ups, so the page only draws.
namespace rarade {

// The calculator's three worked examples, label to scenario, in picker order; built afresh on each
// call so a loaded example is never shared.
std::vector<std::pair<QString, Json>> suiteExamples(
    std::string_view code, const Clock &clock = Clock::system());

inline const QString suiteExampleNotice = QStringLiteral("مثال تجريبي؛ راجع بياناته وأكدها قبل الحساب.");

// The allocation choices of alimony payments: the key and the label, the empty key first.
using SuiteChoices = std::vector<std::pair<std::string, QString>>;

struct AlimonyReconcileOptions {
    bool resetSchedule = false;
};

class SuiteWizard {
public:
    static constexpr int firstRecordId = 100;

    SuiteWizard(std::string code, const Clock &clock = Clock::system());

    const std::string &code() const { return code_; }
    Json &scenario() { return s_; }
    const Json &scenario() const { return s_; }
    int step() const { return step_; }
    void setStep(int step);
    int revision() const { return revision_; }
    int nextId() const { return nextId_; }
    const QString &notice() const { return notice_; }
    bool confirmed() const;

    // One edit: stores value under key in record (a map inside the scenario) or in the scenario,
    // withdraws the confirmation unless key is the confirmation, and runs the follow-ups.
    void change(const std::string &key, Json value, Json *record = nullptr);
    // A list change: runs action, withdraws the confirmation and draws every input afresh.
    void mutate(const std::function<void(SuiteWizard &)> &action);
    // Replaces the scenario by a copy of the example and opens the amounts step. The record
    // counter goes on.
    void loadExample(const QString &label);
    // The id of a new record of a list: its letter and the counter, which rises.
    std::string takeId(char letter);

    // The alimony months a payment or an override can name, or only the unallocated choice when
    // the ledger cannot be built.
    SuiteChoices alimonyTargets() const;
    // Points every payment and override at a month that still exists: clears the payments' other
    // targets and drops the other overrides (all of them when the schedule was reset). Nothing
    // changes while the ledger cannot be built.
    void reconcileAlimony(AlimonyReconcileOptions options = {});

private:
    void followUps(const std::string &key, const Json &before, const Json *record);

    std::string code_;
    const Clock &clock_;
    Json s_;
    int step_ = 0;
    int revision_ = 0;
    int nextId_ = firstRecordId;
    QString notice_;
};

} // namespace rarade
