#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/forms/edit_dialog_controller.h"

#include <QString>

#include <vector>

class QWidget;

// The module page's form: the shared edit dialog over the page, which on a save says so and reloads
// the module; a cancel changes nothing, and a failure stays in the dialog.
namespace rarade {

class ModulePageState;

namespace acts {

Task<> savedForm(ModulePageState &state, QString title, std::vector<FieldSpec> fields, FormSubmit submit,
    EditFormOptions options = {});

// The fixed values with the form's values over them, every value a text.
Json bodyOf(Json fixed, const url::QueryItems &values);

// Awaits the dialog until it is gone.
Task<> untilDestroyed(QWidget *dialog);

} // namespace acts
} // namespace rarade
