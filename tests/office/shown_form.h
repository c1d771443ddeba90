#pragma once

#include "app/ui/forms/edit_dialog.h"
#include "tests/support/run_to_end.h"

#include <QApplication>
#include <QPointer>

// The edit form a page opened, as the office tests find it and save it.
namespace rarade::test {

// The edit dialog shown now, waited for; null when none opens.
inline EditDialog *shownForm()
{
    EditDialog *found = nullptr;
    processUntil([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<EditDialog *>(widget); dialog && dialog->isVisible()) {
                found = dialog;
            }
        }
        return found != nullptr;
    });
    return found;
}

// Saves the form and waits until the save has ended (the form may be gone then); a sensitive one
// first waits for its password question to go.
inline void saveForm(EditDialog &form)
{
    QPointer<EditDialog> held = &form;
    if (form.controller().options().sensitive) {
        processUntil([&] { return !held || !held->controller().passwordShown(); });
    }
    held->controller().save();
    processUntil([&] { return !held || !held->controller().saving(); });
}

} // namespace rarade::test
