#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/ui/forms/form_field.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

// The state and the saving of the shared edit dialog, without widgets.
namespace rarade {

class AppSession;

using FormSubmit = std::function<Task<>(url::QueryItems values, QString key)>;

struct EditFormOptions {
    bool sensitive = false;
    bool compactConfirmation = false;
    std::optional<QString> previewText;
    std::optional<QString> submitLabel;
    // Made when the dialog is built, shown under the fields.
    std::function<QWidget *(QWidget *parent)> extraContent;
};

class EditDialogController : public PageController {
    Q_OBJECT
public:
    EditDialogController(PageContext context, std::vector<FieldSpec> fields, FormSubmit submit,
        EditFormOptions options, QObject *parent = nullptr);

    // The dialog is shown (answers are applied) or not. The first showing loads the picker titles
    // and, for a sensitive dialog, asks whether the password was confirmed recently.
    void setShown(bool shown);

    const std::vector<FieldSpec> &fields() const { return fields_; }
    const EditFormOptions &options() const { return options_; }
    const QString &text(int field) const { return texts_[size_t(field)]; }
    // Typing: no rebuild. Choosing in a drop-down: changed() so that dependent fields follow.
    void setText(int field, const QString &text);
    void choose(int field, const QString &value);
    // A record or lawyer chosen for a picker field: its id and the text shown.
    void pick(int field, const QString &id, const QString &title);
    std::optional<QString> pickedId(int field) const;
    // The choice is gone (a lawyer who is no longer offered): nothing is submitted for the field.
    void clearPick(int field);
    // A day chosen in the calendar, YYYY-MM-DD.
    void pickDay(int field, const QString &day) { setText(field, day); }
    bool visible(int field) const;
    // The message under a field after the last save attempt.
    const std::optional<QString> &fieldError(int field) const { return fieldErrors_[size_t(field)]; }

    const QString &password() const { return password_; }
    void setPassword(const QString &password) { password_ = password; }
    bool passwordShown() const { return options_.sensitive && !recentAuthentication_; }
    const std::optional<QString> &passwordError() const { return passwordError_; }

    // Validation the dialog cannot do itself (the lawyer field's own).
    std::function<std::optional<QString>(int field)> externalValidation;

    const QString &idempotencyKey() const { return key_; }
    bool saving() const { return saving_; }
    const std::optional<QString> &error() const { return error_; }
    // The date a calendar opens on for this field: its text as a date or date-time, else none.
    std::optional<QDate> shownDate(int field) const;

    // Validates the shown fields and, when all pass, saves; nothing while a save runs.
    void save();
    // The values a save submits, in field order.
    url::QueryItems values() const;

Q_SIGNALS:
    // The save completed: the dialog closes with the values.
    void saved(const url::QueryItems &values);

private:
    bool validate();
    std::optional<QString> validateField(int field) const;
    bool accountUnchanged() const;
    void checkAccount() const;
    Task<> loadTitle(int field, QString path, QString id);
    Task<> askRecent();
    Task<> saveNow(url::QueryItems values);
    void saveFailed(const Error &error);

    std::vector<FieldSpec> fields_;
    FormSubmit submit_;
    EditFormOptions options_;
    std::vector<QString> texts_;
    std::map<QString, QString> picked_;
    std::vector<std::optional<QString>> fieldErrors_;
    QString password_;
    std::optional<QString> passwordError_;
    const QString key_;
    AppSession *originalSession_;
    std::tuple<QString, QString, std::optional<QString>> originalContext_;
    bool shown_ = false;
    bool started_ = false;
    bool saving_ = false;
    bool recentAuthentication_ = false;
    std::optional<QString> error_;
};

} // namespace rarade
