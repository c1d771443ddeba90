#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <optional>
#include <vector>

// The office's legal procedure periods without widgets: the rules as a model of their shown values,
// their pages, and the owner's new rules and changes of status.
namespace rarade {

namespace legal_periods {

struct Suggestion {
    const char *caseType;
    const char *stage;
    int days;
    // Counted from the day of the judgment itself, not the day after.
    bool inclusive;
};

// The built-in suggestions, in the order the choice offers them.
const std::vector<Suggestion> &suggestions();
// The label of a trigger kind in the given language.
QString triggerLabel(const QString &kind, bool arabic);
// The choice's line for a suggestion: the case type's Arabic label, the stage and the days.
QString suggestionLabel(const Suggestion &suggestion, bool arabic);

} // namespace legal_periods

class LegalPeriodsController : public PageController {
    Q_OBJECT
public:
    explicit LegalPeriodsController(PageContext context, QObject *parent = nullptr);

    // The rules as the cards read them: the named values "name", "period" (the days, field and
    // stage), "source" (title and article), "exceptions" and "active".
    const RecordListModel &model() const { return *model_; }
    // The page of rules shown, from 1; a load keeps it while the rules still reach it.
    int page() const { return page_; }
    void step(int pages);
    bool loading() const { return loading_; }
    const std::optional<QString> &error() const { return error_; }
    bool owner() const;

    void reload();
    Task<> load();
    // The suggestion choice, then the new-rule form; nothing for anyone but the office owner.
    Task<> addRule();
    // The new-rule form preset from a suggestion, or for manual entry.
    Task<> ruleForm(std::optional<legal_periods::Suggestion> suggestion);
    // Activates or suspends a rule, with a reason and the password.
    Task<> change(Json rule);

    static bool active(const Json &rule);

private:
    Task<> loadNow();

    RecordListModel *model_;
    int page_ = 1;
    bool loading_ = true;
    std::optional<QString> error_;
};

} // namespace rarade
