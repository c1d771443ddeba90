/*
 * Edits the drafts of a document type's templates, one card per slot, with
 * TemplateDraftEditorController holding the texts. User edits go to the controller; its changed
 * signal runs refresh, which writes the controller's values back into the fields. The syncing_
 * flag marks such writes so that the wording handlers don't take them for typing. Each card also
 * remembers whether the user has placed a caret, which decides where a field button inserts. The
 * cards must all be built before the first refresh, because it walks through every slot.
 */
#include "app/templates/template_draft_editor.h"

#include "app/templates/template_draft_editor_controller.h"
#include "app/templates/template_records.h"
#include "app/templates/template_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace rarade::templates {

namespace {

constexpr int fewestLines = 10;
constexpr int mostLines = 24;

// Slots count from 0 in the code and from 1 on screen, so slot 0 reads "Template 1".
QString slotHeading(bool arabic, int slot)
{
    return inlineText(arabic, "القالب", "Template") + u' ' + QString::number(slot + 1);
}

// A label over its field, the pair as one block.
void addLabelled(QVBoxLayout *column, const QString &label, QWidget *field)
{
    auto *block = new QVBoxLayout;
    block->setSpacing(4);
    block->addWidget(plainLabel(label, TextStyle { .size = 13, .weight = 600 }, field->parentWidget()));
    block->addWidget(field);
    column->addLayout(block);
}

} // namespace

TemplateDraftEditor::TemplateDraftEditor(const PageContext &context, std::optional<Json> type,
    std::optional<Json> revision, std::optional<qint64> slot, QWidget *parent)
    : QWidget(parent)
    , controller_(
          new TemplateDraftEditorController(context, std::move(type), std::move(revision), slot, this))
    , arabic_(context.isArabic())
{
    const TemplateDraftEditorController &state = *controller_;
    setObjectName(QStringLiteral("TemplateDraftEditor"));
    setWindowTitle(arabic_
            ? (state.existing() ? QStringLiteral("تحسين القوالب") : QStringLiteral("إنشاء قالب ذكي"))
            : QStringLiteral("Template drafts"));

    QVBoxLayout *column = scrollingColumn(this);
    QWidget *content = column->parentWidget();
    const Theme &theme = context.theme();

    name_ = new QLineEdit(state.name(), content);
    name_->setObjectName(QStringLiteral("template-type-name"));
    name_->setMaxLength(TemplateDraftEditorController::nameLimit);
    // The name of an existing type can be read and copied but not changed; only a new type is
    // named here.
    name_->setReadOnly(state.existing());
    addLabelled(column, inlineText(arabic_, "نوع المستند", "Document type"), name_);
    // textEdited fires for the user's typing only, so the setText in refresh doesn't come back to
    // the controller as an edit.
    connect(name_, &QLineEdit::textEdited, controller_, &TemplateDraftEditorController::setName);

    // selector_ stays null when the controller offers no choice of slot, and refresh checks for
    // that.
    if (state.choosesSlot()) {
        selector_ = new QComboBox(content);
        selector_->setObjectName(QStringLiteral("template-slot-selector"));
        for (int slot = 0; slot < TemplateDraftEditorController::slotCount; ++slot) {
            selector_->addItem(slotHeading(arabic_, slot));
        }
        auto *row = new QHBoxLayout;
        row->addWidget(selector_);
        row->addStretch();
        auto *holder = new QWidget(content);
        holder->setLayout(row);
        row->setContentsMargins(0, 0, 0, 0);
        addLabelled(column, inlineText(arabic_, "القالب", "Template"), holder);
        // activated fires when the user picks an entry, even the one already shown, and not when
        // refresh sets the index.
        connect(selector_, &QComboBox::activated, controller_, &TemplateDraftEditorController::loadSlot);
    }

    message_ = plainLabel(
        QString(), TextStyle { .size = 14, .weight = 600, .color = theme.actions.ignored }, content);
    message_->setObjectName(QStringLiteral("template-draft-message"));
    column->addWidget(message_);

    for (int slot = 0; slot < TemplateDraftEditorController::slotCount; ++slot) {
        column->addWidget(makeCard(slot, content));
    }

    auto *note = plainLabel(
        inlineText(arabic_, "تُحفظ مسودة جديدة بإصدار مستقل. لا يتغير أي إصدار معتمد أو مستند سابق.",
            "A new draft revision is saved. Approved revisions and previous documents remain "
            "unchanged."),
        TextStyle { .size = 13, .color = theme.scheme.onSurfaceVariant }, content);
    note->setObjectName(QStringLiteral("template-draft-note"));
    column->addWidget(note);

    save_ = new QPushButton(content);
    save_->setObjectName(QStringLiteral("save-template-drafts"));
    auto *saveRow = new QHBoxLayout;
    saveRow->addWidget(save_);
    saveRow->addStretch();
    column->addLayout(saveRow);
    column->addStretch();
    // A finished save closes the editor with a null result, so a caller learns that it ended but
    // gets no data from it.
    connect(
        save_, &QPushButton::clicked, controller_, [this] { controller_->save([this] { finish(Json()); }); });

    // The controller starts only after the signal is connected and the initial state drawn, so
    // whatever start changes is shown.
    connect(controller_, &PageController::changed, this, &TemplateDraftEditor::refresh);
    refresh();
    controller_->start();
}

// Builds the card of one slot and records its widgets in cards_, where refresh, wordingEdited and
// eventFilter find them by slot. Fields are left empty here; the first refresh fills them.
QWidget *TemplateDraftEditor::makeCard(int slot, QWidget *parent)
{
    Card &card = cards_[size_t(slot)];
    auto *box = new PlainCard(parent);
    box->setObjectName(QStringLiteral("template-draft-card-") + QString::number(slot + 1));
    card.card = box;
    auto *column = new QVBoxLayout(box);
    // Inside the box the card paints, which leaves room for its shadow below.
    column->setContentsMargins(18, 14, 18, 20);
    column->setSpacing(10);
    column->addWidget(plainLabel(slotHeading(arabic_, slot), TextStyle { .size = 16, .weight = 700 }, box));

    card.title = new QLineEdit(box);
    card.title->setObjectName(QStringLiteral("template-title"));
    card.title->setMaxLength(TemplateDraftEditorController::titleLimit);
    addLabelled(column, inlineText(arabic_, "عنوان القالب", "Template title"), card.title);
    connect(card.title, &QLineEdit::textEdited, controller_,
        [this, slot](const QString &text) { controller_->setTitle(slot, text); });

    card.wording = new QPlainTextEdit(box);
    card.wording->setObjectName(QStringLiteral("template-wording"));
    alignAtReadingStart(card.wording);
    const int line = card.wording->fontMetrics().lineSpacing();
    // The frame on both sides plus 12 pixels of allowance around the text. With a line spacing of
    // 20 and a frame width of 1 this gives 14, so the field is between 214 and 494 pixels high.
    const int frame = 2 * card.wording->frameWidth() + 12;
    card.wording->setMinimumHeight(line * fewestLines + frame);
    card.wording->setMaximumHeight(line * mostLines + frame);
    card.wording->installEventFilter(this);
    addLabelled(column, inlineText(arabic_, "النص القانوني والحقول", "Wording and fields"), card.wording);
    connect(card.wording, &QPlainTextEdit::textChanged, this, [this, slot] { wordingEdited(slot); });
    // Moving the caret counts as placing it, unless refresh or wordingEdited moved it while
    // replacing the text.
    connect(card.wording, &QPlainTextEdit::cursorPositionChanged, this, [this, slot] {
        if (!syncing_) {
            cards_[size_t(slot)].caretPlaced = true;
        }
    });

    auto *fields = new WrappingRow(6, box);
    for (const TemplateFieldKey &field : templateFieldKeys()) {
        auto *button = new QPushButton(arabic_ ? field.arabicLabel : field.key, fields);
        button->setObjectName(QStringLiteral("template-field-") + field.key);
        // The lambda keeps its own copy of the key, so a later press doesn't depend on the loop's
        // reference.
        const QString key = field.key;
        connect(button, &QPushButton::clicked, controller_, [this, slot, key] {
            Card &pressed = cards_[size_t(slot)];
            std::optional<int> anchor;
            if (pressed.caretPlaced) {
                // The anchor is the end where a selection was begun; without a selection it equals
                // the caret position. No anchor at all tells the controller that the user has
                // chosen no place.
                anchor = pressed.wording->textCursor().anchor();
            }
            // The next press without a new caret goes at the end.
            pressed.caretPlaced = false;
            controller_->insertField(slot, key, anchor);
        });
        fields->add(button);
        // Everything in card.buttons, the import button below included, is disabled by refresh
        // while the controller is busy. A button left out would stay clickable during a save.
        card.buttons.push_back(button);
    }
    column->addWidget(fields);

    auto *import = new QPushButton(inlineText(arabic_, "استخراج نص من ملفات Word", "Import Word text"), box);
    import->setObjectName(QStringLiteral("import-word-text"));
    connect(import, &QPushButton::clicked, controller_, [this, slot] { controller_->importWord(slot); });
    card.buttons.push_back(import);
    auto *importRow = new QHBoxLayout;
    importRow->addWidget(import);
    importRow->addStretch();
    column->addLayout(importRow);
    return box;
}

// False while the controller is busy, the same state in which refresh locks the fields.
bool TemplateDraftEditor::canLeave()
{
    return !controller_->busy();
}

// Focus entering a wording makes its slot the current one and counts as placing the caret, even if
// the caret doesn't move. The event is only observed: it goes on to the base class and then to the
// field.
bool TemplateDraftEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
        for (int slot = 0; slot < TemplateDraftEditorController::slotCount; ++slot) {
            if (watched == cards_[size_t(slot)].wording) {
                cards_[size_t(slot)].caretPlaced = true;
                controller_->setCurrent(slot);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Passes typed wording to the controller, or puts the held wording back when the edit would
// lengthen a text beyond the limit. The early return skips changes made by refresh, and the one
// caused by setPlainText below.
void TemplateDraftEditor::wordingEdited(int slot)
{
    if (syncing_) {
        return;
    }
    QPlainTextEdit *wording = cards_[size_t(slot)].wording;
    const QString text = wording->toPlainText();
    const QString &held = controller_->wording(slot);
    // Typing stops at the field's limit; a longer wording an import made stays as it is.
    if (text.size() > TemplateDraftEditorController::wordingLimit && text.size() > held.size()) {
        // Read before setPlainText, which moves the caret to the start.
        const int position = wording->textCursor().position();
        const bool wasSyncing = std::exchange(syncing_, true);
        wording->setPlainText(held);
        QTextCursor cursor = wording->textCursor();
        // Takes the caret back by the length that was added. Pasting 3 characters at position 20
        // leaves it at 23, and 23 - 3 returns it to 20; the minimum keeps it inside the restored
        // text.
        cursor.setPosition(std::min(int(held.size()), position - int(text.size() - held.size())));
        wording->setTextCursor(cursor);
        syncing_ = wasSyncing;
        return;
    }
    controller_->setWording(slot, text);
}

void TemplateDraftEditor::refresh()
{
    const TemplateDraftEditorController &state = *controller_;
    const bool busy = state.busy();
    // The former value is kept and put back at the end, so a refresh that runs inside another one
    // doesn't clear the flag too early.
    const bool wasSyncing = std::exchange(syncing_, true);
    if (name_->text() != state.name()) {
        name_->setText(state.name());
    }
    name_->setEnabled(!busy);
    if (selector_) {
        // Putting the index back must not look like a choice of slot, so the selector's signals
        // are held until the end of this block.
        const QSignalBlocker quiet(selector_);
        selector_->setCurrentIndex(state.current());
        selector_->setEnabled(!busy);
    }
    message_->setText(state.message().value_or(QString()));
    message_->setVisible(state.message().has_value());
    for (int slot = 0; slot < TemplateDraftEditorController::slotCount; ++slot) {
        Card &card = cards_[size_t(slot)];
        // An existing type shows the card of the current slot alone; a new type shows all of them,
        // to be filled in together.
        card.card->setVisible(!state.existing() || slot == state.current());
        if (card.title->text() != state.title(slot)) {
            card.title->setText(state.title(slot));
        }
        // Written only when it differs, because setPlainText drops the caret position and the undo
        // history. While the user types, both texts normally match and the field is left alone.
        if (card.wording->toPlainText() != state.wording(slot)) {
            card.wording->setPlainText(state.wording(slot));
            // Typing goes on after what was loaded, imported or inserted, not before it.
            card.wording->moveCursor(QTextCursor::End);
        }
        card.title->setEnabled(!busy);
        card.wording->setEnabled(!busy);
        for (QPushButton *button : card.buttons) {
            button->setEnabled(!busy);
        }
    }
    save_->setText(busy ? inlineText(arabic_, "جارٍ الحفظ…", "Saving…")
                        : inlineText(arabic_, "حفظ المسودات للمراجعة", "Save drafts for review"));
    save_->setEnabled(!busy);
    // Restored only after the last field has been written; earlier, the remaining writes would
    // reach wordingEdited as typing and mark carets as placed by the user.
    syncing_ = wasSyncing;
}

} // namespace rarade::templates

#include "moc_template_draft_editor.cpp"
