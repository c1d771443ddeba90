/*
 * Builds the dialog for a new fee claim and keeps it in step with the controller that holds its
 * state. A widget's signal calls a setter of the controller, and the controller's changed signal
 * runs refresh(), which writes the state back into the widgets and has fillSchedule() rebuild the
 * list of instalments. The review button asks the controller for a claim and accepts the dialog
 * only when it gets one. editFeeClaim() wraps all this for a coroutine: it opens the dialog,
 * copies the claim out on acceptance and returns it once the dialog has closed.
 */
#include "app/clients/pages/fee_claim_editor.h"

#include "app/clients/directory/client_labels.h"
#include "app/core/baisa_amounts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/reading_direction.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

// The controller is a child of the dialog, so the two go together. The case and date buttons, the
// checks and the error are made without text here; the refresh() at the end gives them their first
// state.
FeeClaimEditor::FeeClaimEditor(const PageContext &context, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    , controller_(new FeeClaimController(context, this))
{
    using Field = FeeClaimController::Field;
    const bool arabic = context.isArabic();
    const Theme &theme = Theme::of(this);
    setObjectName(QStringLiteral("feeClaimEditor"));
    setModal(true);
    setWindowTitle(inlineText(arabic, "مطالبة أتعاب جديدة", "New fee claim"));
    // Set on the dialog so that its children inherit it: in Arabic the horizontal rows are
    // mirrored without code of their own.
    setLayoutDirection(readingDirection(arabic));
    resize(560, 720);

    auto *outer = new QVBoxLayout(this);
    auto *title = new UserText(windowTitle(), theme.text[TextRole::titleLarge], this);
    alignAtReadingStart(title);
    outer->addWidget(title);
    const auto [scroll, body, column] = scrollingPart(this, { .margins = std::nullopt, .spacing = 8 });

    case_ = new QPushButton(glyphIcon(filledIcon("search"), 20, theme.scheme.primary), QString(), body);
    case_->setObjectName(QStringLiteral("case"));
    connect(case_, &QPushButton::clicked, this, [this] { controller_->chooseCase(this); });
    column->addWidget(case_);

    const auto label = [&](const QString &text) {
        auto *shown = new QLabel(text, body);
        alignAtReadingStart(shown);
        column->addWidget(shown);
    };
    label(inlineText(arabic, "وصف الأتعاب", "Fee description"));
    auto *description = description_ = new QLineEdit(body);
    description->setObjectName(QStringLiteral("description"));
    // textEdited fires for the user's typing only, not for setText(), so refresh() can write the
    // field without calling the controller again.
    connect(description, &QLineEdit::textEdited, this,
        [this](const QString &text) { controller_->setText(Field::description, text); });
    column->addWidget(description);
    checkLabel(Field::description, column);

    moneyField(Field::total, inlineText(arabic, "إجمالي الأتعاب المتفق عليها", "Agreed total fees"), column);
    moneyField(Field::upfront, inlineText(arabic, "الدفعة المقدمة", "Upfront payment"), column);

    instalments_
        = new QCheckBox(inlineText(arabic, "تقسيط المبلغ المتبقي", "Pay the balance in instalments"), body);
    instalments_->setObjectName(QStringLiteral("instalments"));
    // toggled also fires when code changes the box, but only on a real change, so the setChecked()
    // in refresh() does not loop.
    connect(instalments_, &QCheckBox::toggled, controller_, &FeeClaimController::setInstalments);
    column->addWidget(instalments_);

    // The instalment amount, its check and the frequency share this parent, so refresh() hides or
    // shows them all with one call.
    instalmentRows_ = new QWidget(body);
    auto *rows = new QVBoxLayout(instalmentRows_);
    rows->setContentsMargins(0, 0, 0, 0);
    moneyField(Field::instalment, inlineText(arabic, "قيمة القسط", "Instalment amount"), rows);
    auto *frequencyLabel
        = new QLabel(inlineText(arabic, "دورية الدفع", "Payment frequency"), instalmentRows_);
    alignAtReadingStart(frequencyLabel);
    rows->addWidget(frequencyLabel);
    frequency_ = new QComboBox(instalmentRows_);
    frequency_->setObjectName(QStringLiteral("frequency"));
    const std::pair<const char *, const char *> names[]
        = { { "كل شهر", "Every month" }, { "كل شهرين", "Every 2 months" }, { "كل 3 أشهر", "Every 3 months" },
              { "كل 6 أشهر", "Every 6 months" }, { "كل سنة", "Every year" } };
    // The names run parallel to FeeClaimController::intervals, and the interval is kept as the
    // item's data: index 3 is "Every 6 months" and carries 6. A name added here without its
    // interval would read past the end of that array.
    for (size_t i = 0; i < std::size(names); ++i) {
        frequency_->addItem(
            inlineText(arabic, names[i].first, names[i].second), FeeClaimController::intervals[i]);
    }
    // activated reports the user's choice only. Nothing here sets the index: the box starts at its
    // first item, interval 1, which agrees with the controller's initial months.
    connect(frequency_, &QComboBox::activated, this,
        [this](int index) { controller_->setMonths(frequency_->itemData(index).toInt()); });
    rows->addWidget(frequency_);
    column->addWidget(instalmentRows_);

    date_
        = new QPushButton(glyphIcon(filledIcon("calendar_month"), 20, theme.scheme.primary), QString(), body);
    date_->setObjectName(QStringLiteral("date"));
    connect(date_, &QPushButton::clicked, this, [this] { controller_->chooseDate(this); });
    column->addWidget(date_);

    schedule_ = new QWidget(body);
    schedule_->setObjectName(QStringLiteral("schedule"));
    scheduleLines_ = new QVBoxLayout(schedule_);
    scheduleLines_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(schedule_);

    label(inlineText(arabic, "ملاحظات الاتفاق / سبب المطالبة", "Agreement notes / reason"));
    auto *notes = notes_ = new QPlainTextEdit(body);
    notes->setObjectName(QStringLiteral("notes"));
    // Room for two lines of text plus 16 pixels for the frame and margins: a line spacing of 18
    // gives 52.
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 2 + 16);
    alignAtReadingStart(notes);
    // QPlainTextEdit has no signal for typing alone, so this one also fires when refresh() sets
    // the text; the comparison made there stops the repetition.
    connect(notes, &QPlainTextEdit::textChanged, this,
        [this, notes] { controller_->setText(Field::notes, notes->toPlainText()); });
    column->addWidget(notes);
    checkLabel(Field::notes, column);

    error_ = new UserText(QString(), TextStyle { .color = theme.scheme.error }, body);
    error_->setObjectName(QStringLiteral("errorText"));
    error_->setWordWrap(true);
    alignAtReadingStart(error_);
    column->addWidget(error_);
    column->addStretch();
    outer->addWidget(scroll, 1);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel
        = buttons->addButton(context.strings()(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    QPushButton *review = buttons->addButton(
        inlineText(arabic, "مراجعة المطالبة", "Review claim"), QDialogButtonBox::AcceptRole);
    review->setObjectName(QStringLiteral("review"));
    review->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // claim_ is set before accept(), because the accepted signal is emitted inside that call and
    // editFeeClaim() reads the claim in its slot. A refused review leaves the dialog open, with
    // the reasons shown through refresh().
    connect(review, &QPushButton::clicked, this, [this] {
        if (auto claim = controller_->review()) {
            claim_ = std::move(claim);
            accept();
        }
    });
    outer->addWidget(buttons);

    // Connected last: refresh() uses the buttons, the check labels and the schedule without
    // testing them for null, so all of them must exist before it can run.
    connect(controller_, &PageController::changed, this, &FeeClaimEditor::refresh);
    refresh();
}

QLineEdit *FeeClaimEditor::moneyField(
    FeeClaimController::Field field, const QString &label, QVBoxLayout *column)
{
    // The column's own widget becomes the parent, which puts the instalment field inside
    // instalmentRows_ and the other amounts in the scrolled body.
    QWidget *parent = column->parentWidget();
    auto *caption = new QLabel(label, parent);
    alignAtReadingStart(caption);
    column->addWidget(caption);
    auto *row = new QHBoxLayout;
    auto *edit = new QLineEdit(parent);
    // Indexed by Field, so the order must follow the enum: Field::upfront is 2 and gives
    // "upfront".
    static const char *const names[] = { "description", "total", "upfront", "instalment", "notes" };
    edit->setObjectName(QString::fromLatin1(names[field]));
    // Only a hint for on-screen keyboards. Other characters can still be typed and reach the
    // controller, whose checks judge the amount.
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(edit, &QLineEdit::textEdited, this,
        [this, field](const QString &text) { controller_->setText(field, text); });
    row->addWidget(edit, 1);
    row->addWidget(new QLabel(QStringLiteral("OMR"), parent));
    moneyEdits_[field] = edit;
    column->addLayout(row);
    checkLabel(field, column);
    return edit;
}

QLabel *FeeClaimEditor::checkLabel(FeeClaimController::Field field, QVBoxLayout *column)
{
    auto *check = new UserText(
        QString(), TextStyle { .color = Theme::of(this).scheme.error }, column->parentWidget());
    // In the order of the Field enum as well. Each field needs its label made once, since
    // refresh() goes through the whole checks_ array.
    static const char *const names[]
        = { "descriptionCheck", "totalCheck", "upfrontCheck", "instalmentCheck", "notesCheck" };
    check->setObjectName(QString::fromLatin1(names[field]));
    alignAtReadingStart(check);
    check->hide();
    column->addWidget(check);
    checks_[field] = check;
    return check;
}

void FeeClaimEditor::refresh()
{
    // The controller holds the texts; a field shows them unless it already does (typing).
    using Field = FeeClaimController::Field;
    // setText() moves the cursor to the end, so writing an equal text back on each keystroke would
    // disturb typing in the middle of a field.
    const auto show = [this](QLineEdit *edit, Field field) {
        if (edit && edit->text() != controller_->text(field)) {
            edit->setText(controller_->text(field));
        }
    };
    show(description_, Field::description);
    // moneyEdits_ is as long as the enum, but only these three entries are filled; description and
    // notes have members of their own.
    for (const Field field : { Field::total, Field::upfront, Field::instalment }) {
        show(moneyEdits_[field], field);
    }
    // setPlainText() resets the cursor and the undo history and fires textChanged, which calls the
    // controller again. By then the texts agree, so a further refresh() leaves the notes alone.
    if (notes_ && notes_->toPlainText() != controller_->text(Field::notes)) {
        notes_->setPlainText(controller_->text(Field::notes));
    }
    case_->setText(controller_->caseLabel());
    instalments_->setChecked(controller_->instalments());
    instalmentRows_->setVisible(controller_->instalments());
    date_->setText(controller_->dateLabel());
    // A check without text is hidden, so that a field that passes leaves no gap below it.
    for (int i = 0; i < FeeClaimController::fieldCount; ++i) {
        const QString &check = controller_->shownChecks()[i];
        checks_[i]->setText(check);
        checks_[i]->setVisible(!check.isEmpty());
    }
    const auto &error = controller_->errorText();
    error_->setText(error.value_or(QString()));
    // Whether there is an error decides this, not its text, which may be empty.
    error_->setVisible(error.has_value());
    fillSchedule();
}

void FeeClaimEditor::fillSchedule()
{
    // Hidden while refilled, so that showing it again shows the new lines.
    schedule_->hide();
    // takeAt() hands the item over, so it must be deleted here. The heading and the note are
    // widgets, while each instalment is a nested layout of two labels and a stretch. The labels
    // belong to schedule_, not to their layout, so deleting the layout alone would leave them
    // behind; the stretch has no widget and only its item goes.
    while (QLayoutItem *item = scheduleLines_->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            retire(widget);
        } else if (QLayout *layout = item->layout()) {
            while (QLayoutItem *inner = layout->takeAt(0)) {
                if (inner->widget()) {
                    retire(inner->widget());
                }
                delete inner;
            }
        }
        delete item;
    }
    // With no schedule to show, the return below leaves the emptied part hidden.
    const auto entries = controller_->scheduleShown() ? controller_->schedule() : std::nullopt;
    if (!entries) {
        return;
    }
    const bool arabic = context_.isArabic();
    const Theme &theme = Theme::of(this);
    // The heading carries the number of instalments: four entries give "Payment schedule · 4".
    auto *heading = new UserText(inlineText(arabic, "جدول الأقساط", "Payment schedule")
            + QStringLiteral(" · ") + QString::number(entries->size()),
        theme.text[TextRole::titleSmall].merged(TextStyle { .weight = 700 }), schedule_);
    heading->setObjectName(QStringLiteral("scheduleTitle"));
    alignAtReadingStart(heading);
    scheduleLines_->addWidget(heading);
    for (size_t i = 0; i < entries->size(); ++i) {
        const FeeScheduleLine &entry = (*entries)[i];
        auto *line = new QHBoxLayout;
        auto *amount = new QLabel(
            client_labels::leftToRight(displayAmount(entry.amount) + QStringLiteral(" OMR"), arabic),
            schedule_);
        // Numbered from 0, so the third instalment has "scheduleAmount-2" and "scheduleDate-2".
        amount->setObjectName(QStringLiteral("scheduleAmount-%1").arg(i));
        auto *due = new QLabel(client_labels::leftToRight(entry.dueDate, arabic), schedule_);
        due->setObjectName(QStringLiteral("scheduleDate-%1").arg(i));
        line->addWidget(amount);
        // The stretch pushes the amount to the reading start and the due day to the far end of the
        // row.
        line->addStretch();
        line->addWidget(due);
        scheduleLines_->addLayout(line);
    }
    auto *note = new QLabel(inlineText(arabic, "يُضبط القسط الأخير ليطابق المبلغ المتبقي تماماً.",
                                "The final instalment is adjusted to match the remaining balance exactly."),
        schedule_);
    note->setWordWrap(true);
    alignAtReadingStart(note);
    scheduleLines_->addWidget(note);
    schedule_->show();
}

Task<std::optional<Json>> editFeeClaim(QWidget *parent, PageContext context)
{
    // No owner is needed here: the dialog deletes itself on closing, so the pointer must not be
    // used after the wait.
    auto *editor = new FeeClaimEditor(context, parent);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // Taken as the editor closes: it is gone by the time the wait ends.
    auto claim = std::make_shared<std::optional<Json>>();
    // The slot and the coroutine share the holder, so the claim outlives the editor. After a
    // cancel accepted is never emitted and the holder stays empty, which the caller gets as none.
    QObject::connect(editor, &QDialog::accepted, editor, [editor, claim] { *claim = editor->claim(); });
    editor->open();
    co_await awaitDialog(editor);
    co_return std::optional<Json>(*claim);
}

} // namespace rarade

#include "moc_fee_claim_editor.cpp"
