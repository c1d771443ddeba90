/*
 * Lays out the salary form and keeps its widgets in step with a controller that holds the amounts,
 * the allowances and the state of the save. Typing goes straight to the controller, which answers
 * with typed to refresh the totals and the error, or with changed to refresh what is enabled as
 * well. Allowance cards and the controller's allowances are matched by id and have to be added and
 * removed together. The dialog closes itself when the controller reports saved, and while a save
 * runs it refuses to close by hand. editSalary wraps all this into one awaitable yes or no.
 */
#include "app/administration/salary_editor.h"

#include "app/core/baisa_amounts.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace rarade {
// The controller is created first, as the title and the fields take their texts from it. The state
// is refreshed last, because that touches nearly every widget built here.
SalaryEditor::SalaryEditor(const PageContext &context, Json record, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    , controller_(new SalaryEditorController(context, std::move(record), this))
{
    const bool arabic = context.isArabic();
    const Theme &theme = Theme::of(this);
    setObjectName(QStringLiteral("salaryEditor"));
    setModal(true);
    setWindowDirection(this, context);
    setWindowTitle(
        inlineText(arabic, "راتب", "Salary") + QStringLiteral(" · ") + controller_->employeeName());

    auto *outer = new QVBoxLayout(this);
    auto *title = new UserText(windowTitle(), theme.text[TextRole::titleLarge], this);
    // The title contains the employee's name, which has to appear as written even if it looks like
    // markup.
    title->setTextFormat(Qt::PlainText);
    alignAtReadingStart(title);
    outer->addWidget(title);
    const auto [scroll, body, column]
        = scrollingPart(this, { .sideways = false, .margins = QMargins(), .spacing = 8 });
    scroll->setMinimumWidth(450);

    basic_ = amountField(
        inlineText(arabic, "الراتب الأساسي (OMR)", "Basic salary (OMR)"), controller_->basic(), body, column);
    basic_->setObjectName(QStringLiteral("basic"));
    // textEdited reports only what the user types, not texts set by code, so filling the field
    // does not count as an edit.
    connect(basic_, &QLineEdit::textEdited, controller_, &SalaryEditorController::setBasic);

    cards_
        = new AllowanceCards({ .name = inlineText(arabic, "اسم العلاوة", "Allowance name"),
                                 .amount = inlineText(arabic, "مبلغ العلاوة (OMR)", "Allowance amount (OMR)"),
                                 .remove = inlineText(arabic, "حذف العلاوة", "Remove allowance"),
                                 .nameLength = 80 },
            arabic, body);
    column->addWidget(cards_);
    // The cards for the record's own allowances are added before the edit signals are connected,
    // so building them cannot write back to the controller.
    for (const SalaryAllowance &allowance : controller_->allowances()) {
        cards_->add(allowance);
    }
    connect(cards_, &AllowanceCards::nameEdited, controller_, &SalaryEditorController::setAllowanceName);
    connect(cards_, &AllowanceCards::amountEdited, controller_, &SalaryEditorController::setAllowanceAmount);
    // The card and the controller's allowance go together under the same id; dropping only one
    // would leave a card without data or an amount without a card. Nothing is removed while
    // editing is off.
    connect(cards_, &AllowanceCards::removeClicked, this, [this](int id) {
        if (controller_->editable()) {
            cards_->drop(id);
            controller_->removeAllowance(id);
        }
    });
    add_ = new QPushButton(inlineText(arabic, "إضافة علاوة", "Add allowance"), body);
    add_->setObjectName(QStringLiteral("addAllowance"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in an amount
    // field could then add an allowance.
    add_->setAutoDefault(false);
    // A refused addition returns false and leaves the cards as they are. After an accepted one the
    // new allowance is the last in the list, and the state is refreshed so that the new card and
    // the add button match what is now permitted.
    connect(add_, &QPushButton::clicked, this, [this] {
        if (controller_->addAllowance()) {
            cards_->add(controller_->allowances().back());
            refreshState();
        }
    });
    column->addWidget(add_, 0, Qt::AlignLeading);

    gross_ = plainLabel(QString(), body, "gross");
    column->addWidget(gross_);
    deduction_ = amountField(inlineText(arabic, "الخصم (OMR) · اختياري", "Deduction (OMR) · optional"),
        controller_->deduction(), body, column);
    deduction_->setObjectName(QStringLiteral("deduction"));
    connect(deduction_, &QLineEdit::textEdited, controller_, &SalaryEditorController::setDeduction);
    net_ = plainLabel(QString(), theme.text[TextRole::titleMedium], body, { .name = "net" });
    column->addWidget(net_);
    column->addStretch();
    outer->addWidget(scroll, 1);
    // Under the scrolled form, so that a refusal is read wherever the form is scrolled to.
    error_ = plainLabel(QString(), TextStyle { .color = theme.scheme.error }, this, { .name = "error" });
    outer->addWidget(error_);

    auto *buttons = new QDialogButtonBox(this);
    close_ = buttons->addButton(context.strings()(QStringLiteral("close")), QDialogButtonBox::RejectRole);
    close_->setObjectName(QStringLiteral("close"));
    close_->setAutoDefault(false);
    save_ = buttons->addButton(context.strings()(QStringLiteral("save")), QDialogButtonBox::AcceptRole);
    save_->setObjectName(QStringLiteral("save"));
    save_->setAutoDefault(false);
    connect(close_, &QPushButton::clicked, this, &SalaryEditor::reject);
    connect(save_, &QPushButton::clicked, controller_, &SalaryEditorController::save);
    outer->addWidget(buttons);
    resize(520, 760);

    // typed needs only the totals and the error refreshed; changed also updates which widgets are
    // enabled. A finished save calls done() directly and so does not pass through the checks in
    // reject().
    connect(controller_, &SalaryEditorController::typed, this, &SalaryEditor::refreshFigures);
    connect(controller_, &PageController::changed, this, &SalaryEditor::refreshState);
    connect(controller_, &SalaryEditorController::saved, this, [this] { done(QDialog::Accepted); });
    refreshState();
}

// Puts the label above its field at the end of the column, so the order of the calls is the order
// on screen.
QLineEdit *SalaryEditor::amountField(
    const QString &label, const QString &text, QWidget *parent, QVBoxLayout *column)
{
    column->addWidget(plainLabel(label, parent));
    QLineEdit *edit = amountEdit(text, context_.isArabic(), parent);
    column->addWidget(edit);
    return edit;
}

// The pairs follow the order of the controller's allowances, which is passed in for that purpose.
std::vector<std::pair<QLineEdit *, QLineEdit *>> SalaryEditor::allowanceFields() const
{
    return cards_->fields(controller_->allowances());
}

void SalaryEditor::refreshFigures()
{
    gross_->setText(controller_->grossLine());
    net_->setText(controller_->netLine());
    const std::optional<QString> &error = controller_->error();
    // The label is touched only when its text or visibility would change, so typing under an
    // unchanged error leaves it alone. isVisibleTo is asked because isVisible is false for every
    // child until the dialog is on screen, which would make a set error look hidden.
    if (error_->isVisibleTo(this) != error.has_value() || error_->text() != error.value_or(QString())) {
        error_->setText(error.value_or(QString()));
        error_->setVisible(error.has_value());
    }
}

// Brings all widgets in line with the controller, including cards added since the last call.
// Adding has its own condition, canAdd(), apart from editable(). Close depends on saving alone, so
// it remains usable when the fields are disabled for another reason.
void SalaryEditor::refreshState()
{
    const bool editable = controller_->editable();
    basic_->setEnabled(editable);
    deduction_->setEnabled(editable);
    for (const auto &[id, card] : cards_->cards()) {
        card.name->setEnabled(editable);
        card.amount->setEnabled(editable);
        card.remove->setEnabled(editable);
    }
    add_->setEnabled(controller_->canAdd());
    save_->setEnabled(editable);
    close_->setEnabled(!controller_->saving());
    refreshFigures();
}

// The Close button and Escape both arrive here, so the check on saving covers both.
void SalaryEditor::reject()
{
    if (controller_->saving()) {
        return;
    }
    // Accepted does not have to mean that a save succeeded: closing on a locked record gives it
    // too, and editSalary then returns true to its caller.
    done(controller_->locked() ? QDialog::Accepted : QDialog::Rejected);
}

// While a save runs the event is ignored, which leaves the window open. Otherwise QDialog's own
// handling calls reject(), so closing the window gives the same result as the Close button.
void SalaryEditor::closeEvent(QCloseEvent *event)
{
    if (controller_->saving()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The context and the record are taken by value because the coroutine is still waiting after the
// caller's statement has ended. The editor deletes itself on closing, so only the result code is
// used after the wait.
Task<bool> editSalary(QWidget *parent, PageContext context, Json record)
{
    auto *editor = new SalaryEditor(context, std::move(record), parent);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->open();
    const int result = co_await awaitDialog(editor);
    co_return result == QDialog::Accepted;
}

} // namespace rarade

#include "moc_salary_editor.cpp"
