/*
 * Builds a modal form from a list of field descriptions and keeps it in step with an
 * EditDialogController. Input widgets report edits to the controller by field index, and its
 * changed signal runs refresh(), which writes texts, errors, visibility and enabled states back.
 * Saving is the controller's work: on its saved signal the dialog stores the submitted values and
 * accepts, while closing is refused as long as a save runs. editForm() wraps one showing of the
 * dialog in a coroutine, run through the update restart barrier, and returns the submitted values
 * or none.
 */
#include "app/ui/forms/edit_dialog.h"

#include "app/net/api/api_failure.h"
#include "app/offline/update_restart_barrier.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/office_lawyer_dropdown.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/date_choice.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade {
namespace {

// A field whose picker has this name gets the lawyer dropdown; other pickers get a read-only line
// that opens the record chooser.
const QString officeLawyers = QStringLiteral("office_lawyers");

// The text format is fixed to plain text because QLabel otherwise guesses, and a title or preview
// that contains markup would be rendered instead of shown literally.
QLabel *plain(const QString &text, QWidget *parent, const QString &name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    alignAtReadingStart(label);
    return label;
}

// Starts hidden, so an error takes up no space in the layout until showMessage() gives it a text.
QLabel *errorLabel(const Theme &theme, QWidget *parent, const QString &name)
{
    QLabel *label = plain(QString(), parent, name);
    tint(label, theme.scheme.error);
    label->hide();
    return label;
}

// Visibility follows whether there is a value, not whether the text is empty; nullopt both clears
// and hides the label.
void showMessage(QLabel *label, const std::optional<QString> &text)
{
    label->setText(text.value_or(QString()));
    label->setVisible(text.has_value());
}

} // namespace

// The fields, the submit function and the options are moved into the controller, so the code below
// reads them back from there and not from the parameters. refresh() touches nearly every widget
// and therefore runs last.
EditDialog::EditDialog(const PageContext &context, const QString &title, std::vector<FieldSpec> fields,
    FormSubmit submit, EditFormOptions options, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    , controller_(
          new EditDialogController(context, std::move(fields), std::move(submit), std::move(options), this))
{
    const Strings &strings = context.strings();
    const EditFormOptions &opts = controller_->options();
    setObjectName(QStringLiteral("editDialog"));
    setModal(true);
    setWindowDirection(this, context);
    setWindowTitle(forms::formDisplayLabel(strings, title));
    setFixedWidth(opts.compactConfirmation ? 400 : 560);
    if (opts.compactConfirmation) {
        const CardLook card = officePanelCardTheme(context.theme());
        if (card.color) {
            QPalette palette = this->palette();
            palette.setColor(QPalette::Window, *card.color);
            setPalette(palette);
            setAutoFillBackground(true);
        }
    }

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(plain(forms::formDisplayLabel(strings, title), this, QStringLiteral("title")));
    const auto [scroll, content, column] = scrollingPart(this, { .margins = std::nullopt, .spacing = 8 });
    scroll_ = scroll;

    if (opts.previewText) {
        column->addWidget(
            plain(strings(QStringLiteral("preview")), content, QStringLiteral("previewHeading")));
        QLabel *preview = plain(*opts.previewText, content, QStringLiteral("previewText"));
        preview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        column->addWidget(preview);
        column->addWidget(
            plain(strings(QStringLiteral("reviewRequired")), content, QStringLiteral("reviewRequired")));
        auto *divider = new QFrame(content);
        divider->setFrameShape(QFrame::HLine);
        column->addWidget(divider);
    }

    const auto &specs = controller_->fields();
    // Rows are appended in the order of the controller's fields, one for each, so the same index
    // serves both lists. The lambdas below capture that index by value and rely on rows_ never
    // being reordered or shortened.
    for (int i = 0; i < int(specs.size()); ++i) {
        const FieldSpec &fieldSpec = specs[size_t(i)];
        Row row;
        row.row = new QWidget(content);
        row.row->setObjectName(QStringLiteral("row-") + fieldSpec.key);
        // Rows keep their height; the space left over stays under the last one.
        row.row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        auto *beside = new QHBoxLayout(row.row);
        beside->setContentsMargins(0, 0, 0, 0);
        beside->setSpacing(12);
        auto *fieldColumn = new QVBoxLayout();
        beside->addLayout(fieldColumn, 1);
        const QString label = forms::formDisplayLabel(strings, fieldSpec.label);
        const std::optional<QString> source = fieldSpec.effectivePicker();
        // A field without a picker holds nullopt, which compares unequal to the name and so falls
        // through to the ordinary inputs.
        if (source == officeLawyers) {
            auto *lawyers = new OfficeLawyerDropdown(
                context, label, fieldSpec.required, controller_->pickedId(i),
                [this, i](const QString &id, const QString &name) { controller_->pick(i, id, name); },
                row.row);
            lawyers->setObjectName(fieldSpec.key);
            // The callback above brings in a pick. A selection that has gone is noticed here, as a
            // change after which nothing is selected, and the controller's stored pick is then
            // dropped.
            connect(&lawyers->controller(), &PageController::changed, this, [this, lawyers, i] {
                if (!lawyers->controller().selected()) {
                    controller_->clearPick(i);
                }
            });
            row.input = lawyers;
            fieldColumn->addWidget(lawyers);
        } else {
            QLabel *caption = plain(label, row.row, QStringLiteral("label-") + fieldSpec.key);
            fieldColumn->addWidget(caption);
            if (fieldSpec.options) {
                auto *menu = new QComboBox(row.row);
                // The box does not grow to its longest option, which could push the content wider
                // than the dialog's fixed width.
                menu->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                for (const auto &[value, optionLabel] : *fieldSpec.options) {
                    menu->addItem(forms::formDisplayLabel(strings, optionLabel), value);
                }
                // activated is emitted for a choice made by the user, not for setCurrentIndex(),
                // so refresh() can set the index without it coming back as an edit. The stored
                // value is the item's data; the label is only for display.
                connect(menu, &QComboBox::activated, this,
                    [this, menu, i](int index) { controller_->choose(i, menu->itemData(index).toString()); });
                row.input = menu;
            } else if (fieldSpec.multiline) {
                auto *edit = new QPlainTextEdit(row.row);
                edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 4 + 12);
                alignAtReadingStart(edit);
                // textChanged fires for text set by code as well, which is why refresh() blocks
                // this widget's signals while it writes.
                connect(edit, &QPlainTextEdit::textChanged, this,
                    [this, edit, i] { controller_->setText(i, edit->toPlainText()); });
                row.input = edit;
            } else {
                auto *edit = new QLineEdit(row.row);
                // Record and day fields cannot be typed into. The line only displays the choice,
                // and the event filter turns a click or a key press on it into opening the
                // chooser.
                const bool chooser = source || fieldSpec.officeDay || fieldSpec.date;
                if (chooser) {
                    edit->setReadOnly(true);
                    edit->setCursor(Qt::PointingHandCursor);
                    edit->installEventFilter(this);
                    const char *sign = source ? "search" : "calendar_today";
                    edit->addAction(glyphIcon(filledIcon(sign), 20, context.theme().scheme.onSurfaceVariant),
                        QLineEdit::TrailingPosition);
                    alignAtReadingStart(edit);
                }
                if (fieldSpec.obscured) {
                    edit->setEchoMode(QLineEdit::Password);
                    edit->setInputMethodHints(
                        Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
                }
                if (fieldSpec.number) {
                    edit->setInputMethodHints(
                        fieldSpec.integer ? Qt::ImhDigitsOnly : Qt::ImhFormattedNumbersOnly);
                }
                // textEdited is emitted for typing but not for setText(), so refresh() needs no
                // signal blocker for line edits.
                connect(edit, &QLineEdit::textEdited, this,
                    [this, i](const QString &text) { controller_->setText(i, text); });
                row.input = edit;
            }
            row.input->setObjectName(fieldSpec.key);
            caption->setBuddy(row.input);
            fieldColumn->addWidget(row.input);
        }
        row.error = errorLabel(context.theme(), row.row, QStringLiteral("error-") + fieldSpec.key);
        fieldColumn->addWidget(row.error);
        if (fieldSpec.side) {
            // The field keeps to the top of a side element taller than itself.
            fieldColumn->addStretch();
            beside->addWidget(fieldSpec.side(row.row), 1);
            // Set only for rows with a side element; resizeEvent() skips the others, where the
            // pointer stays null.
            row.beside = beside;
        }
        column->addWidget(row.row);
        rows_.push_back(row);
    }
    // The lawyer dropdown validates itself, and the controller reaches it through this hook by
    // field index. For other inputs the hook returns nullopt and so adds no error of its own.
    controller_->externalValidation = [this](int field) -> std::optional<QString> {
        if (auto *lawyers = qobject_cast<OfficeLawyerDropdown *>(rows_[size_t(field)].input)) {
            return lawyers->validate();
        }
        return std::nullopt;
    };

    if (opts.extraContent) {
        column->addWidget(opts.extraContent(content));
    }

    // The section is always built, even if no password is needed at first; refresh() shows or
    // hides it as the controller's passwordShown() changes.
    passwordSection_ = new QWidget(content);
    passwordSection_->setObjectName(QStringLiteral("passwordSection"));
    auto *passwordColumn = new QVBoxLayout(passwordSection_);
    passwordColumn->setContentsMargins(0, 0, 0, 0);
    const QString hint = opts.compactConfirmation
        ? inlineText(context.isArabic(), u"أكّد كلمة مرور حسابك لتنفيذ هذا الإجراء.",
            u"Confirm your account password to continue.")
        : strings(QStringLiteral("reauthHint"));
    passwordColumn->addWidget(plain(hint, passwordSection_, QStringLiteral("reauthHint")));
    QLabel *passwordLabel
        = plain(strings(QStringLiteral("password")), passwordSection_, QStringLiteral("passwordLabel"));
    passwordColumn->addWidget(passwordLabel);
    auto *passwordLine = new QHBoxLayout();
    password_ = new QLineEdit(passwordSection_);
    password_->setObjectName(QStringLiteral("password"));
    // A password reads left to right in both languages.
    password_->setLayoutDirection(Qt::LeftToRight);
    password_->setEchoMode(QLineEdit::Password);
    password_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    passwordLabel->setBuddy(password_);
    // textChanged is used here and not textEdited, so that the clear() after a successful save
    // also empties the password held by the controller.
    connect(password_, &QLineEdit::textChanged, this,
        [this](const QString &text) { controller_->setPassword(text); });
    passwordLine->addWidget(password_, 1);
    showPassword_ = new QToolButton(passwordSection_);
    showPassword_->setObjectName(QStringLiteral("showPassword"));
    showPassword_->setAutoRaise(true);
    // The click only flips the flag. refresh() derives the echo mode, icon and tooltip from it, so
    // the three cannot disagree.
    connect(showPassword_, &QToolButton::clicked, this, [this] {
        passwordVisible_ = !passwordVisible_;
        refresh();
    });
    passwordLine->addWidget(showPassword_);
    passwordColumn->addLayout(passwordLine);
    passwordError_ = errorLabel(context.theme(), passwordSection_, QStringLiteral("passwordError"));
    passwordColumn->addWidget(passwordError_);
    column->addWidget(passwordSection_);

    error_ = errorLabel(context.theme(), content, QStringLiteral("error"));
    column->addWidget(error_);
    column->addStretch();
    outer->addWidget(scroll, 1);

    auto *actions = new QHBoxLayout();
    actions->addStretch();
    cancel_ = new QPushButton(strings(QStringLiteral("cancel")), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &EditDialog::reject);
    actions->addWidget(cancel_);
    submit_ = new QPushButton(this);
    submit_->setObjectName(QStringLiteral("submit"));
    // As the default button, it is pressed by Return in a single-line field. Cancel has
    // auto-default switched off, so it does not take over that role when it has the focus.
    submit_->setDefault(true);
    connect(submit_, &QPushButton::clicked, controller_, &EditDialogController::save);
    actions->addWidget(submit_);
    outer->addLayout(actions);

    connect(controller_, &PageController::changed, this, &EditDialog::refresh);
    // The values are stored before accept(), because accept() emits finished and the handler in
    // showEditDialog() reads submitted() right then.
    connect(controller_, &EditDialogController::saved, this, [this](const url::QueryItems &values) {
        password_->clear();
        submitted_ = values;
        QDialog::accept();
    });
    refresh();
}

// Finds the input by its field's key through the index shared by rows_ and the controller's
// fields. An unknown key gives null.
QWidget *EditDialog::input(const QString &key) const
{
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (controller_->fields()[i].key == key) {
            return rows_[i].input;
        }
    }
    return nullptr;
}

// Writes the controller's whole state into the widgets and may run at any time, including in the
// middle of typing. Each write is therefore arranged so that it neither comes back to the
// controller as an edit nor disturbs the cursor. While a save runs, the inputs and both buttons
// are disabled.
void EditDialog::refresh()
{
    const bool saving = controller_->saving();
    const Strings &strings = context_.strings();
    for (int i = 0; i < int(rows_.size()); ++i) {
        const Row &row = rows_[size_t(i)];
        row.row->setVisible(controller_->visible(i));
        showMessage(row.error, controller_->fieldError(i));
        const QString &text = controller_->text(i);
        if (auto *lawyers = qobject_cast<OfficeLawyerDropdown *>(row.input)) {
            lawyers->setFieldEnabled(!saving);
            // The dropdown names its own failure.
            row.error->hide();
        } else if (auto *menu = qobject_cast<QComboBox *>(row.input)) {
            const QSignalBlocker blocker(menu);
            // Empty text means no choice yet and clears the box. findData() also returns -1 for a
            // value that is not among the options, so such a value shows as no choice too.
            menu->setCurrentIndex(text.isEmpty() ? -1 : menu->findData(text));
            menu->setEnabled(!saving);
        } else if (auto *edit = qobject_cast<QLineEdit *>(row.input)) {
            // setText() moves the cursor to the end, so the text is written only if it differs.
            // Otherwise each letter typed in the middle of a word would make the cursor jump.
            if (edit->text() != text) {
                edit->setText(text);
            }
            edit->setEnabled(!saving);
        } else if (auto *area = qobject_cast<QPlainTextEdit *>(row.input)) {
            // The same comparison protects the cursor and undo history here. The blocker is needed
            // in addition, because setPlainText() emits textChanged.
            if (area->toPlainText() != text) {
                const QSignalBlocker blocker(area);
                area->setPlainText(text);
            }
            area->setEnabled(!saving);
        }
    }
    passwordSection_->setVisible(controller_->passwordShown());
    password_->setEnabled(!saving);
    password_->setEchoMode(passwordVisible_ ? QLineEdit::Normal : QLineEdit::Password);
    showPassword_->setIcon(glyphIcon(filledIcon(passwordVisible_ ? "visibility_off" : "visibility"), 20,
        context_.theme().scheme.onSurfaceVariant));
    showPassword_->setEnabled(!saving);
    const bool arabic = context_.isArabic();
    showPassword_->setToolTip(passwordVisible_ ? inlineText(arabic, u"إخفاء كلمة المرور", u"Hide password")
                                               : inlineText(arabic, u"إظهار كلمة المرور", u"Show password"));
    showMessage(passwordError_, controller_->passwordError());
    showMessage(error_, controller_->error());
    cancel_->setEnabled(!saving);
    submit_->setEnabled(!saving);
    const EditFormOptions &opts = controller_->options();
    // The running save takes priority over a label supplied by the caller, which in turn replaces
    // the standard confirm or save text.
    if (saving) {
        submit_->setText(strings(QStringLiteral("loading")));
    } else if (opts.submitLabel) {
        submit_->setText(forms::formDisplayLabel(strings, *opts.submitLabel));
    } else {
        submit_->setText(
            strings(opts.compactConfirmation ? QStringLiteral("confirm") : QStringLiteral("save")));
    }
    // Messages and fields that appear make room before the content has to scroll.
    fitDialogToContent(this, scroll_, 640);
}

void EditDialog::reject()
{
    // Escape, the window's close and Cancel do nothing while a save runs.
    if (controller_->saving()) {
        return;
    }
    // Leaves no values behind, so whoever reads submitted() after a cancel gets nullopt.
    submitted_.reset();
    QDialog::reject();
}

void EditDialog::closeEvent(QCloseEvent *event)
{
    // The event has to be ignored explicitly, otherwise the window could still go away under a
    // running save. When nothing is being saved, QDialog's own handler leads to reject().
    if (controller_->saving()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void EditDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A side element shares the width only where there is room for both.
    const auto direction = width() >= 420 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // With the widths set in the constructor, an ordinary form of 560 puts the side element next
    // to its field, while a compact confirmation of 400 is below 420 and stacks it underneath.
    // LeftToRight is mirrored by Qt in a right-to-left layout, so the field still comes first in
    // reading order.
    for (const Row &row : rows_) {
        if (row.beside) {
            row.beside->setDirection(direction);
        }
    }
}

void EditDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Paired with hideEvent(): the controller is told about each show and hide, after the base
    // class has handled the event.
    controller_->setShown(true);
}

void EditDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    controller_->setShown(false);
}

// The filter is installed only on the read-only chooser lines. Returning true consumes the event,
// so a Return that opens a chooser does not go on to press the default submit button. Other
// events, and these ones during a save, take the normal route.
bool EditDialog::eventFilter(QObject *watched, QEvent *event)
{
    const bool tapped = event->type() == QEvent::MouseButtonRelease;
    const bool keyed = event->type() == QEvent::KeyPress
        && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space
            || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return);
    if (tapped || keyed) {
        for (int i = 0; i < int(rows_.size()); ++i) {
            if (rows_[size_t(i)].input == watched && !controller_->saving()) {
                openChooser(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EditDialog::openChooser(int field)
{
    // A picker takes precedence over a day if a field has both. The failure handler is empty, so
    // this dialog adds no message when a chooser fails.
    if (controller_->fields()[size_t(field)].effectivePicker()) {
        controller_->run(pickRecordNow(field), [](const ApiFailure &) {});
    } else {
        controller_->run(pickDayNow(field), [](const ApiFailure &) {});
    }
}

Task<> EditDialog::pickRecordNow(int field)
{
    const FieldSpec &fieldSpec = controller_->fields()[size_t(field)];
    forms::PickRecordOptions options;
    options.filters = fieldSpec.filters;
    auto record = co_await controller_->untilClosed(
        forms::pickRecord(this, context_, *fieldSpec.effectivePicker(), options));
    // No record means the chooser was left without a choice, and the field keeps its value. The
    // dialog may also have been hidden during the wait, in which case the late answer is dropped.
    if (record && isVisible()) {
        controller_->pick(field, json::fieldText(*record, "id"), forms::recordTitle(*record));
    }
}

Task<> EditDialog::pickDayNow(int field)
{
    const std::optional<QDate> shown = controller_->shownDate(field);
    // Today is the user's local day, not the UTC one: at 22:30 UTC in a zone three hours ahead it
    // is already 01:30 on the next day. It is used only if the field shows no date yet.
    const QDate today = context_.clock().nowUtc().toLocalTime().date();
    const QString title
        = forms::formDisplayLabel(context_.strings(), controller_->fields()[size_t(field)].label);
    const auto chosen
        = co_await controller_->untilClosed(forms::chooseDate(this, title, shown.value_or(today)));
    if (chosen) {
        // The day is handed over in ISO form, yyyy-MM-dd, whatever the language of the dialog.
        // Leaving the calendar without a choice changes nothing.
        controller_->pickDay(field, chosen->toString(Qt::ISODate));
        refresh();
    }
}

namespace forms {
namespace {

// Carries the result out of the barrier's action, which is a Task without a value. It stays
// nullopt unless a save has completed.
struct Shown {
    std::optional<url::QueryItems> values;
};

// The parameters are taken by value because this is a coroutine: references could dangle once it
// suspends for as long as the dialog is open.
Task<> showEditDialog(QWidget *parent, PageContext context, QString title, std::vector<FieldSpec> fields,
    FormSubmit submit, EditFormOptions options, std::shared_ptr<Shown> shown)
{
    auto *dialog
        = new EditDialog(context, title, std::move(fields), std::move(submit), std::move(options), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Taken while the dialog closes: it is gone by the time the wait ends.
    QObject::connect(
        dialog, &QDialog::finished, dialog, [dialog, shown] { shown->values = dialog->submitted(); });
    dialog->open();
    co_await awaitDialog(dialog);
}

} // namespace

Task<std::optional<url::QueryItems>> editForm(QWidget *parent, PageContext context, QString title,
    std::vector<FieldSpec> fields, FormSubmit submit, EditFormOptions options)
{
    auto shown = std::make_shared<Shown>();
    // std::function needs a copyable callable, so the lambda captures copies and passes copies on.
    // The task it returns ends only when the dialog has closed, so withEditor() spans the entire
    // edit and not just its opening.
    std::function<Task<>()> action = [parent, context, title, fields, submit, options, shown] {
        return showEditDialog(parent, context, title, fields, submit, options, shown);
    };
    co_await offline::UpdateRestartBarrier::officeUpdateRestart().withEditor(std::move(action));
    // Read after the barrier's wait, when the finished handler has filled the holder. A cancelled
    // form returns nullopt.
    co_return shown->values;
}

} // namespace forms

} // namespace rarade

#include "moc_edit_dialog.cpp"
