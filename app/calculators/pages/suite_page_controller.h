#pragma once

#include "app/calculators/pages/calculator_report.h"
#include "app/calculators/pages/suite_values.h"
#include "app/calculators/suite_rule_store.h"
#include "app/calculators/suite_wizard.h"
#include "app/core/json.h"
#include "app/native/public_link.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A suite calculator's state behind its page: the wizard over the scenario, the shared rule store,
// and the actions of its controls. The page draws what this holds; every value a control shows is
// read here.
namespace rarade {

// A record inside the scenario: the list's key and the position in it. None for the scenario.
struct SuiteRecord {
    std::string list;
    int index = -1;
    bool none() const { return index < 0; }
};

class SuitePageController : public PageController {
    Q_OBJECT

public:
    // store belongs to the hub and outlives the controller; openLink is the desktop's when empty.
    SuitePageController(PageContext context, const QString &code, SuiteRuleStore &store, LinkOpener openLink,
        QObject *parent = nullptr);

    const QString &code() const { return code_; }
    SuiteWizard &wizard() { return wizard_; }
    const SuiteWizard &wizard() const { return wizard_; }
    SuiteRuleStore &store() { return store_; }

    // The values the controls of the scenario or of one of its records show.
    QString text(const std::string &key, const SuiteRecord &record = {}) const;
    // The member when it is a text: a select's choice.
    std::optional<std::string> choice(const std::string &key, const SuiteRecord &record = {}) const;
    bool ticked(const std::string &key, const SuiteRecord &record = {}) const;
    // The entries of a list of the scenario.
    int count(const std::string &list) const;
    // What tells a record's controls apart: its id, a text field's target, or its place.
    QString owner(const SuiteRecord &record, bool textField) const;

    // One edit of a control. Typing that leaves the step's shape as it was emits typed(); anything
    // else changed().
    void edit(const std::string &key, Json value, const SuiteRecord &record, bool typing);
    void mutate(const std::function<void(SuiteWizard &)> &action);
    void removeRecord(const std::string &list, int index);
    void loadExample(const QString &label);
    // A step chip: the result is reached only through forward().
    void chooseStep(int step);
    void back();
    void forward();
    void editAnswers();

    void refreshRules();
    // Opens a cited source; referenceFailed() when it is refused or cannot be opened.
    void openReference(const QString &url);

    // The restriction that stops the result, or an empty text while no rules are there; none when
    // the result may be computed.
    std::optional<QString> resultStop() const;
    // The result of the scenario under the rules in force; resultStop() must be none.
    SuiteOutcome outcome() const;
    std::vector<SuiteReference> references() const;
    CalculatorReport report(const SuiteOutcome &outcome) const;

Q_SIGNALS:
    void typed();
    void referenceFailed();

private:
    Json *resolve(const SuiteRecord &record);
    const Json *resolve(const SuiteRecord &record) const;
    const Json &bound(const std::string &key, const SuiteRecord &record) const;
    // What must match for typing to leave the inputs as they are.
    std::vector<qsizetype> shape() const;

    QString code_;
    SuiteRuleStore &store_;
    LinkOpener openLink_;
    SuiteWizard wizard_;
};

} // namespace rarade
