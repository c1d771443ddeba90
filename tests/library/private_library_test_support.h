#pragma once

#include "app/library/private_library_controller.h"
#include "app/ui/forms/admin_form.h"
#include "tests/support/page_test.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

// Driving the private library's flows in page tests: the password check and the file picker as a
// test scripts them, and the dialogs the flows open found and answered as a user would.
namespace rarade::test {

struct PrivateScript {
    // The password check's answer, and how often it was asked.
    bool confirm = true;
    int passwordAsked = 0;
    // The picker's files, and how often it opened.
    std::vector<PickedFile> files;
    int pickerOpened = 0;
    // The links handed to the desktop.
    std::vector<QUrl> opened;
};

inline Task<bool> scriptedPassword(std::shared_ptr<PrivateScript> script)
{
    ++script->passwordAsked;
    co_return script->confirm;
}

inline Task<std::vector<PickedFile>> scriptedPicker(std::shared_ptr<PrivateScript> script)
{
    ++script->pickerOpened;
    // A copy: the task's result is moved out of what it returns.
    std::vector<PickedFile> files = script->files;
    co_return files;
}

inline PrivateLibraryOptions scriptedOptions(const std::shared_ptr<PrivateScript> &script)
{
    PrivateLibraryOptions options;
    options.confirmPassword = [script](QWidget *, PageContext) { return scriptedPassword(script); };
    options.pickBook = [script](QWidget *) { return scriptedPicker(script); };
    options.openLink = [script](const QUrl &url) {
        script->opened.push_back(url);
        return true;
    };
    return options;
}

// The visible top-level dialog of this type (and object name when given), waited for.
template<class Dialog = QDialog> Dialog *shownDialog(const char *name = nullptr)
{
    Dialog *found = nullptr;
    processUntil([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<Dialog *>(widget);
            if (dialog && dialog->isVisible() && (!name || dialog->objectName() == QLatin1String(name))) {
                found = dialog;
            }
        }
        return found != nullptr;
    });
    return found;
}

inline void click(QWidget *dialog, const char *button)
{
    auto *found = dialog ? dialog->findChild<QPushButton *>(QLatin1String(button)) : nullptr;
    ASSERT_TRUE(found) << button;
    QTest::mouseClick(found, Qt::LeftButton);
}

// Answers the open admin form: each given field typed in place of its text, then Continue (or
// Cancel).
inline void answerForm(const std::vector<std::pair<QString, QString>> &typed = {}, bool proceed = true)
{
    AdminFormDialog *form = shownDialog<AdminFormDialog>();
    ASSERT_TRUE(form);
    for (const auto &[key, text] : typed) {
        QWidget *editor = form->editor(key);
        ASSERT_TRUE(editor) << key.toStdString();
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setText(text);
        } else {
            static_cast<QPlainTextEdit *>(editor)->setPlainText(text);
        }
    }
    click(form, proceed ? "continue" : "cancel");
}

// The open form's field text.
inline QString formValue(const QString &key)
{
    AdminFormDialog *form = shownDialog<AdminFormDialog>();
    if (!form) {
        return QStringLiteral("<no form>");
    }
    const url::QueryItems values = form->values();
    for (const auto &[name, value] : values) {
        if (name == key) {
            return value;
        }
    }
    return QStringLiteral("<no field>");
}

} // namespace rarade::test
