#pragma once

#include "tests/support/run_to_end.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Driving a dialog that a coroutine opens and awaits: the action runs once the dialog is shown.
namespace rarade::test {

template<class Dialog> void whenShown(std::function<void(Dialog &)> action)
{
    QTimer::singleShot(0, [action] {
        Dialog *shown = nullptr;
        processUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<Dialog *>(widget); dialog && dialog->isVisible()) {
                    shown = dialog;
                }
            }
            return shown != nullptr;
        });
        if (shown) {
            action(*shown);
        }
    });
}

} // namespace rarade::test
