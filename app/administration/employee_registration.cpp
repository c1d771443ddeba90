/*
 * Builds the form for a new employee and keeps what it shows in step with an
 * EmployeeRegistrationController, which holds the values, the checks and the payload. Edits go
 * straight to the controller; it answers with typed(), which redraws the two salary figures, or
 * with changed(), which redraws the buttons, refusals and figures. Submitting asks the controller
 * for a payload, and the dialog accepts only when there is one. askEmployeeRegistration wraps the
 * dialog in a coroutine that hands the payload to its caller; nothing is posted from here.
 */
#include "app/administration/employee_registration.h"

#include "app/core/baisa_amounts.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/date_choice.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/view_flow.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace rarade {
EmployeeRegistrationDialog::EmployeeRegistrationDialog(const PageContext &context, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    , controller_(new EmployeeRegistrationController(context, this))
{
    using Field = EmployeeRegistrationController::Field;
    const bool arabic = context.isArabic();
    const Theme &theme = Theme::of(this);
    setObjectName(QStringLiteral("employeeRegistration"));
    setModal(true);
    setWindowDirection(this, context);
    setWindowTitle(inlineText(arabic, "إضافة موظف", "Add employee"));

    auto *outer = new QVBoxLayout(this);
    auto *title = new UserText(windowTitle(), theme.text[TextRole::titleLarge], this);
    alignAtReadingStart(title);
    outer->addWidget(title);
    const auto [scroll, body, column]
        = scrollingPart(this, { .sideways = false, .margins = QMargins(), .spacing = 6 });
    scroll->setMinimumWidth(600);
    const TextStyle heading = theme.text[TextRole::titleSmall].merged(TextStyle { .weight = 700 });
    const auto headingLine = [&](const char *ar, const char *en) {
        column->addWidget(plainLabel(inlineText(arabic, ar, en), heading, body));
    };

    headingLine("البيانات الشخصية والوظيفية", "Personal and employment details");
    textField(Field::name, inlineText(arabic, "اسم الموظف", "Employee name"), false, column);
    textField(Field::jobTitle, inlineText(arabic, "المسمى الوظيفي", "Job title"), false, column);
    const auto dateButton = [&](bool birth, const char *name) {
        auto *button = new QPushButton(
            glyphIcon(filledIcon("calendar_month"), 20, theme.scheme.primary), QString(), body);
        button->setObjectName(QLatin1String(name));
        // A QPushButton in a QDialog is auto-default unless told otherwise, so Enter in a text
        // field could open the date picker.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, birth] { controller_->chooseDate(birth, this); });
        column->addWidget(button, 0, Qt::AlignLeading);
        return button;
    };
    birth_ = dateButton(true, "birthDate");
    start_ = dateButton(false, "startDate");
    textField(Field::phone, inlineText(arabic, "رقم الهاتف (اختياري)", "Phone (optional)"), false, column);
    textField(
        Field::email, inlineText(arabic, "البريد الإلكتروني (اختياري)", "Email (optional)"), false, column);
    textField(
        Field::nationality, inlineText(arabic, "الجنسية (اختياري)", "Nationality (optional)"), false, column);
    user_ = new QPushButton(glyphIcon(filledIcon("person"), 20, theme.scheme.primary), QString(), body);
    user_->setObjectName(QStringLiteral("linkUser"));
    user_->setAutoDefault(false);
    connect(user_, &QPushButton::clicked, this, [this] { controller_->chooseUser(this); });
    column->addWidget(user_, 0, Qt::AlignLeading);
    textField(Field::leaveDays, inlineText(arabic, "رصيد الإجازة السنوية بالأيام", "Annual leave days"), true,
        column);

    headingLine("تفصيل الراتب الشهري", "Monthly salary breakdown");
    textField(Field::basic, inlineText(arabic, "الراتب الأساسي (OMR)", "Basic salary (OMR)"), true, column);
    // The cards show the allowances and the controller holds them; the two are matched by the
    // entry's id, not by position, so removing one leaves the links of the others intact.
    cards_
        = new AllowanceCards({ .name = inlineText(arabic, "اسم / نوع العلاوة (سكن، نقل، أخرى)",
                                   "Allowance name / type (housing, transport, other)"),
                                 .amount = inlineText(arabic, "مبلغ العلاوة (OMR)", "Allowance amount (OMR)"),
                                 .remove = inlineText(arabic, "إزالة العلاوة", "Remove allowance"),
                                 .checks = true },
            arabic, body);
    column->addWidget(cards_);
    connect(
        cards_, &AllowanceCards::nameEdited, controller_, &EmployeeRegistrationController::setAllowanceName);
    connect(cards_, &AllowanceCards::amountEdited, controller_,
        &EmployeeRegistrationController::setAllowanceAmount);
    connect(cards_, &AllowanceCards::removeClicked, this, [this](int id) {
        // The card goes first, because removeAllowance() emits changed() and the refresh() that
        // follows walks the cards still there.
        cards_->drop(id);
        controller_->removeAllowance(id);
    });
    add_ = new QPushButton(inlineText(arabic, "إضافة علاوة", "Add allowance"), body);
    add_->setObjectName(QStringLiteral("addAllowance"));
    add_->setAutoDefault(false);
    connect(add_, &QPushButton::clicked, this, [this] {
        // addAllowance() gives none when the list is full, and then no card is made. Its changed()
        // has already run refresh() before the card exists, which loses nothing, as a new entry
        // has no refusals yet.
        if (controller_->addAllowance()) {
            cards_->add(controller_->allowances().back());
        }
    });
    column->addWidget(add_, 0, Qt::AlignLeading);
    gross_ = plainLabel(QString(), theme.text[TextRole::titleMedium].merged(TextStyle { .weight = 700 }),
        body, { .name = "gross" });
    column->addWidget(gross_);
    textField(Field::percent,
        inlineText(arabic, "نسبة الزيادة السنوية لهذا الموظف (%)", "This employee’s annual increase (%)"),
        true, column);
    increase_ = plainLabel(QString(), body, "increase");
    column->addWidget(increase_);
    column->addStretch();
    outer->addWidget(scroll, 1);
    // Under the scrolled form, so that a refusal is read wherever the form is scrolled to.
    error_ = plainLabel(QString(), TextStyle { .color = theme.scheme.error }, this, { .name = "error" });
    outer->addWidget(error_);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel
        = buttons->addButton(context.strings()(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    // The button box's accepted() signal is left unconnected, so the accept role does not close
    // the dialog by itself; only the click handler below does, once the controller has passed the
    // form.
    submit_ = buttons->addButton(
        inlineText(arabic, "مراجعة وحفظ الموظف", "Review and save employee"), QDialogButtonBox::AcceptRole);
    submit_->setObjectName(QStringLiteral("submit"));
    submit_->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(submit_, &QPushButton::clicked, this, [this] {
        if (auto payload = controller_->submit()) {
            // Stored before accept(), which emits accepted() at once: the handler in
            // askEmployeeRegistration reads payload() during that signal.
            payload_ = std::move(payload);
            accept();
        }
    });
    outer->addWidget(buttons);
    resize(680, 760);

    // A keystroke redraws only the two figures. A red line stays as the last submit left it while
    // its field is being corrected.
    connect(controller_, &EmployeeRegistrationController::typed, this,
        &EmployeeRegistrationDialog::refreshFigures);
    connect(controller_, &PageController::changed, this, &EmployeeRegistrationDialog::refresh);
    refresh();
}

// Makes the red line for a refusal, hidden at first so that it takes no room in the layout until
// refresh() gives it text.
QLabel *EmployeeRegistrationDialog::checkLine(QWidget *parent, QVBoxLayout *column)
{
    auto *check = plainLabel(QString(), TextStyle { .color = Theme::of(this).scheme.error }, parent);
    check->hide();
    column->addWidget(check);
    return check;
}

// Adds label, edit and refusal line to the column and files the edit and the line under field for
// later lookup. The money flag picks amountEdit(); it is set for leave days and the percentage
// too, which the controller reads with the same parser as the salary.
QLineEdit *EmployeeRegistrationDialog::textField(
    EmployeeRegistrationController::Field field, const QString &label, bool money, QVBoxLayout *column)
{
    // Indexed by Field, so the order must match the enum: phone is 2 and names[2] is "phone",
    // which gives the object names phone and phoneCheck.
    static const char *const names[]
        = { "name", "jobTitle", "phone", "email", "nationality", "leaveDays", "basic", "percent" };
    QWidget *parent = column->parentWidget();
    column->addWidget(plainLabel(label, parent));
    QLineEdit *edit = money ? amountEdit(controller_->text(field), context_.isArabic(), parent)
                            : new QLineEdit(controller_->text(field), parent);
    edit->setObjectName(QLatin1String(names[field]));
    // textEdited fires for the user's typing but not for setText(), so filling the field from code
    // would not reach the controller.
    connect(edit, &QLineEdit::textEdited, controller_,
        [this, field](const QString &text) { controller_->setText(field, text); });
    column->addWidget(edit);
    edits_[field] = edit;
    QLabel *check = checkLine(parent, column);
    check->setObjectName(QLatin1String(names[field]) + QStringLiteral("Check"));
    checks_[field] = check;
    return edit;
}

std::vector<std::pair<QLineEdit *, QLineEdit *>> EmployeeRegistrationDialog::allowanceFields() const
{
    return cards_->fields(controller_->allowances());
}

void EmployeeRegistrationDialog::refreshFigures()
{
    gross_->setText(controller_->grossLine());
    increase_->setText(controller_->increaseLine());
}

// Redraws everything but the text edits, whose contents and cursor are left to the user. It runs
// on changed(), so a call in here that emitted changed() would recurse.
void EmployeeRegistrationDialog::refresh()
{
    birth_->setText(controller_->dateLine(true));
    start_->setText(controller_->dateLine(false));
    user_->setText(controller_->userLine());
    add_->setEnabled(controller_->canAdd());
    const auto show = [](QLabel *label, const QString &text) {
        label->setText(text);
        label->setVisible(!text.isEmpty());
    };
    for (int i = 0; i < EmployeeRegistrationController::fieldCount; ++i) {
        show(checks_[i], controller_->shownChecks()[i]);
    }
    // A card whose entry was added since the last submit has no stored refusals; shownChecks(id)
    // then gives two empty strings and both its lines stay hidden.
    for (const auto &[id, card] : cards_->cards()) {
        const auto [name, amount] = controller_->shownChecks(id);
        show(card.nameCheck, name);
        show(card.amountCheck, amount);
    }
    show(error_, controller_->errorText().value_or(QString()));
    refreshFigures();
}

Task<std::optional<Json>> askEmployeeRegistration(QWidget *parent, PageContext context)
{
    auto *dialog = new EmployeeRegistrationDialog(context, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Taken as the dialog closes: it is gone by the time the wait ends.
    auto payload = std::make_shared<std::optional<Json>>();
    // The optional is shared between this handler and the coroutine, so it stays valid whichever
    // ends first. Cancelling emits no accepted(), which leaves it empty.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, payload] { *payload = dialog->payload(); });
    // open() returns at once instead of running a nested event loop as exec() does; the waiting is
    // done by awaitDialog().
    dialog->open();
    co_await awaitDialog(dialog);
    co_return std::optional<Json>(*payload);
}

} // namespace rarade

#include "moc_employee_registration.cpp"
