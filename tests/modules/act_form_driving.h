#pragma once

#include "app/ui/forms/edit_dialog.h"
#include "tests/support/run_to_end.h"

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

// Driving the windows a module act opens: finding the one shown, and filling and saving its form.
namespace rarade::test {

// The visible top-level window of this type (and object name, unless null), once one is shown.
template<class W> W *shownWindow(const char *name = nullptr)
{
    W *shown = nullptr;
    processUntil([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<W *>(widget);
                window && window->isVisible() && (!name || widget->objectName() == QLatin1String(name))) {
                shown = window;
            }
        }
        return shown != nullptr;
    });
    return shown;
}

// Types the texts into the fields by key and saves; true when the dialog closed, false when it
// stayed open with its reason.
inline bool saveForm(EditDialog *edit, std::vector<std::pair<QString, QString>> typed)
{
    EditDialogController &controller = edit->controller();
    for (const auto &[key, text] : typed) {
        for (size_t i = 0; i < controller.fields().size(); ++i) {
            if (controller.fields()[i].key == key) {
                controller.setText(int(i), text);
            }
        }
    }
    if (controller.options().sensitive) {
        // The recent sign-in spares the password once the dialog has heard of it.
        processUntil([&] { return !controller.passwordShown(); });
    }
    QPointer<EditDialog> watched = edit;
    controller.save();
    processUntil([&] {
        return !watched || !watched->isVisible()
            || (!watched->controller().saving() && watched->controller().error());
    });
    return !watched || !watched->isVisible();
}

} // namespace rarade::test
