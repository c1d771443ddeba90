#pragma once

#include "app/cases/legal_periods_classification.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/ui/forms/form_field.h"
#include "app/ui/strings.h"

#include <optional>
#include <vector>

namespace rarade {

class ModulePageState;
struct ModuleFormOptions;

// The create forms of a module page: the shared edit form and the records a module creates from
// its bar (cases, clients, tasks, hearings, users, messages, leaves, broadcasts, templates,
// backups), and the pages opened to create (task distribution, a new employee). After a save, and
// only while the page is still shown, a notice and a reload.
class ModuleForms {
public:
    explicit ModuleForms(ModulePageState &state)
        : state_(state)
    {
    }

    // The shared edit form; its default save POSTs fixed and the fields to path. After a save,
    // while shown, "Saved successfully" and an awaited load. True when it saved.
    Task<bool> form(QString title, std::vector<FieldSpec> fields, QString path, ModuleFormOptions options);
    Task<bool> form(QString title, std::vector<FieldSpec> fields, QString path);
    Task<> newCase(std::optional<Json> client = std::nullopt);
    Task<> newTask(bool followup = false);
    Task<> newClient();
    Task<> newSession();
    Task<> newTemplate();
    Task<> messageCreate();
    Task<> userCreate();
    Task<> leaveRequest();
    Task<> broadcast();
    Task<> createBackup();
    Task<> openTaskDistribution();
    Task<> newEmployee();

private:
    ModulePageState &state_;
};

} // namespace rarade
