#pragma once

#include "app/core/task.h"
#include "app/core/url.h"
#include "app/ui/forms/edit_dialog_controller.h"
#include "app/ui/forms/form_field.h"
#include "app/ui/page/page_context.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

// The one dialog through which pages ask for input: fields checked before anything is sent, the
// password asked again for sensitive actions, one idempotency key for every attempt, and no save
// for an account other than the one it was opened for.
namespace rarade {

class OfficeLawyerDropdown;

class EditDialog : public QDialog {
    Q_OBJECT
public:
    EditDialog(const PageContext &context, const QString &title, std::vector<FieldSpec> fields,
        FormSubmit submit, EditFormOptions options = {}, QWidget *parent = nullptr);

    EditDialogController &controller() const { return *controller_; }
    // The values of the save that closed the dialog; none before or after a cancel.
    const std::optional<url::QueryItems> &submitted() const { return submitted_; }
    // The input of a field by key: a QLineEdit, QPlainTextEdit, QComboBox or OfficeLawyerDropdown.
    QWidget *input(const QString &key) const;
    QLineEdit *passwordField() const { return password_; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        QWidget *row = nullptr;
        QWidget *input = nullptr;
        QLabel *error = nullptr;
        // Field and side element, beside each other or one under the other.
        QBoxLayout *beside = nullptr;
    };
    void refresh();
    void openChooser(int field);
    Task<> pickRecordNow(int field);
    Task<> pickDayNow(int field);

    PageContext context_;
    EditDialogController *controller_;
    std::vector<Row> rows_;
    QWidget *passwordSection_;
    QLabel *passwordError_;
    QLineEdit *password_;
    QToolButton *showPassword_;
    bool passwordVisible_ = false;
    QLabel *error_;
    QPushButton *cancel_;
    QPushButton *submit_;
    QScrollArea *scroll_;
    std::optional<url::QueryItems> submitted_;
};

namespace forms {

// Shows the dialog over parent as an open editor of the update restart barrier and completes with
// the submitted values, or none when it was cancelled or, during a restart hand-over, not shown.
Task<std::optional<url::QueryItems>> editForm(QWidget *parent, PageContext context, QString title,
    std::vector<FieldSpec> fields, FormSubmit submit, EditFormOptions options = {});

} // namespace forms

} // namespace rarade
