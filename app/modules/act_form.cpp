/*
 * Supports the module page's forms: savedForm waits for the edit dialog, then confirms and
 * reloads, bodyOf builds request bodies from form values, and untilDestroyed turns a Qt signal
 * into an await.
 */
#include "app/modules/act_form.h"

#include "app/modules/module_page_state.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"

#include <QWidget>

namespace rarade::acts {

namespace {

Task<> untilDone(Completion<> done)
{
    co_await done;
}

} // namespace

Json bodyOf(Json fixed, const url::QueryItems &values)
{
    for (const auto &[name, value] : values) {
        fixed[json::toStd(name)] = json::toStd(value);
    }
    return fixed;
}

Task<> savedForm(ModulePageState &state, QString title, std::vector<FieldSpec> fields, FormSubmit submit,
    EditFormOptions options)
{
    auto values = co_await state.untilClosed(forms::editForm(state.host(), state.context(), std::move(title),
        std::move(fields), std::move(submit), std::move(options)));
    if (!values) {
        co_return;
    }
    state.context().notice(state.host(), state.s()(QStringLiteral("saved")));
    co_await state.load();
}

Task<> untilDestroyed(QWidget *dialog)
{
    Completion<> closed;
    // The signal comes while the dialog is being torn down, so the handler touches only its
    // captured completion, not the dialog.
    QObject::connect(dialog, &QObject::destroyed, [closed] { closed.complete(); });
    co_await untilDone(closed);
}

} // namespace rarade::acts
