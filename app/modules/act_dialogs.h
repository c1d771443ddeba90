#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/modules/finance_forms.h"
#include "app/ui/kit/office_icons.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The module page's acts that do more than fill one form: the office device policy, a case
// document made from a template, the authority matrix, marking every notification read and the
// platform owner's new office; and the action bar's buttons for them and for the finance module.
namespace rarade {

class ModulePageState;

namespace acts {

// Shows a generated document and completes when its preview closes.
using DocumentPreview = std::function<Task<>(QWidget *over, Json document)>;
// The new office registration as a full page: true when an office was registered.
using NewOfficePage = std::function<Task<bool>(QWidget *over)>;

// The pages of other parts an act opens; a missing one is opened by name through the navigator.
struct ActPages {
    finance::FeeClaimEditor feeClaimEditor;
    DocumentPreview previewDocument;
    NewOfficePage newOfficePage;
};

Task<> devicePolicy(ModulePageState &state);
Task<> generateDocument(ModulePageState &state, DocumentPreview preview);
Task<> research(ModulePageState &state);
Task<> markAllNotificationsRead(ModulePageState &state);
Task<> newOffice(ModulePageState &state, NewOfficePage page);

// One button of the action bar.
struct ModuleAct {
    QString text;
    IconGlyph icon;
    // False: shown without a handler.
    bool enabled = true;
    std::function<Task<>()> run;
};

// The bar's button of this row (13, 14, 20, 22, 25, 27 or 28) when the page's module and the
// session call for it; none otherwise.
std::optional<ModuleAct> moduleAct(ModulePageState &state, int row, ActPages pages = {});

// Runs the bar's act of this name ("newClaim", "financeReport", "markAllNotificationsRead",
// "research", "newOffice", "generateDocument", "devicePolicy") over the state's page; an act the
// module or the session does not offer, or one shown disabled, does nothing.
Task<> runModuleAct(ModulePageState &state, QString name, ActPages pages = {});

} // namespace acts
} // namespace rarade
