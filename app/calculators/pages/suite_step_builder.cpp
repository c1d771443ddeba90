/*
 * Builds the controls of a question step and reuses those of the last draw wherever their id still
 * matches. A control is either taken by kept(), which moves its entry from the page's kept_ to
 * drawn_, or made and registered with keep(). add() then queues it in placed_, and finish() brings
 * the layout in line with that queue. User input reaches the controller through edit, mutate or
 * removeRecord, and the sync closures carry the controller's values back into the inputs.
 */
#include "app/calculators/pages/suite_step_builder.h"

#include "app/calculators/pages/suite_widgets.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/registers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Keys whose inputs run left to right although they are not numeric. They are compared with a
// std::string, so the match is by content and case-sensitive.
const char *const dateKeys[]
    = { "start", "end", "issued", "served", "event", "asOf", "firstDue", "contractDate", "date", "holidays" };

} // namespace

// --- the controls of a step ---

SuiteStepBuilder::SuiteStepBuilder(ZezivSuitePage &page, QVBoxLayout *layout, QWidget *parent)
    : page_(page)
    , layout_(layout)
    , parent_(parent)
{
}

std::string SuiteStepBuilder::value(const std::string &key) const
{
    return controller().choice(key).value_or(std::string());
}

int SuiteStepBuilder::count(const std::string &list) const
{
    return controller().count(list);
}

// Dereferenced unchecked, so the page needs its controller before a builder is used. The callbacks
// below keep its raw address and end with their context, the page or a card.
SuitePageController &SuiteStepBuilder::controller() const
{
    return *page_.controller_;
}

// Moves the entry from kept_ to drawn_, so a kept control can be taken once per draw. Null means
// the caller has to make the control and register it with keep().
ZezivSuitePage::KeptControl *SuiteStepBuilder::kept(const QString &id)
{
    const auto found = page_.kept_.find(id);
    if (found == page_.kept_.end()) {
        return nullptr;
    }
    // Copied before the erase, which destroys the entry that found refers to.
    const ZezivSuitePage::KeptControl control = *found;
    page_.kept_.erase(found);
    page_.keys_.insert(control.widget, id);
    return &*page_.drawn_.insert(id, control);
}

void SuiteStepBuilder::keep(const QString &id, ZezivSuitePage::KeptControl control)
{
    page_.keys_.insert(control.widget, id);
    page_.drawn_.insert(id, std::move(control));
}

// List "payments" with index 1 gives payments#1. The closures of a control capture that same list
// and index, so reusing it for a record at another index would read and write the wrong one.
QString SuiteStepBuilder::recordTag(const SuiteRecord &record) const
{
    return QStringLiteral("%1#%2").arg(json::fromStd(record.list)).arg(record.index);
}

QWidget *SuiteStepBuilder::field(const std::string &key, const QString &label, SuiteFieldOptions options)
{
    // The wizard's revision is part of the name and so of the id: after a new revision the inputs
    // are made anew. select() does the same.
    const QString name = QStringLiteral("suite-%1-%2-%3-%4")
                             .arg(page_.code())
                             .arg(controller().wizard().revision())
                             .arg(controller().owner(options.record, true), json::fromStd(key));
    // Lines and numeric belong to the id because the kind of input, its height, length limit and
    // direction are set only when it is made.
    const QString id = QStringLiteral("field|%1|%2|%3|%4|%5")
                           .arg(name, label, recordTag(options.record))
                           .arg(options.lines)
                           .arg(options.numeric);
    if (ZezivSuitePage::KeptControl *control = kept(id)) {
        control->sync();
        add(control->widget);
        return control->widget;
    }
    auto *box = new QWidget(parent_);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(suitePlainLabel(label, box));
    const QString text = controller().text(key, options.record);
    const bool leftToRight
        = options.numeric || std::find(std::begin(dateKeys), std::end(dateKeys), key) != std::end(dateKeys);
    QWidget *input = nullptr;
    std::function<void()> sync;
    ZezivSuitePage *page = &page_;
    SuitePageController *c = &controller();
    const SuiteRecord record = options.record;
    if (options.lines == 1) {
        auto *line = new QLineEdit(text, box);
        line->setMaxLength(options.numeric ? suiteNumericLimit : suiteLineLimit);
        if (options.numeric) {
            line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        }
        // textEdited reports the user's typing but not setText, so sync can write to the line
        // without sending the value back to the controller.
        QObject::connect(line, &QLineEdit::textEdited, page,
            [c, key, record](const QString &typed) { c->edit(key, Json(json::toStd(typed)), record, true); });
        // A choice's follow-ups may set the value: a kept input shows it.
        sync = [c, line, key, record] {
            const QString now = c->text(key, record);
            // Setting an equal text would still move the cursor to the end, in the middle of the
            // user's typing.
            if (line->text() != now) {
                line->setText(now);
            }
        };
        input = line;
    } else {
        auto *area = new QPlainTextEdit(text, box);
        area->setTabChangesFocus(true);
        alignAtReadingStart(area);
        // With a line spacing of 18 pixels, three lines give 18 * 3 + 16 = 70 pixels.
        area->setFixedHeight(area->fontMetrics().lineSpacing() * options.lines + 16);
        // Unlike textEdited, textChanged also fires for setPlainText. The area's signals are
        // therefore blocked around each such call, or the truncation would re-enter this handler.
        QObject::connect(area, &QPlainTextEdit::textChanged, page, [c, area, key, record] {
            QString typed = area->toPlainText();
            if (typed.size() > suiteMultiLineLimit) {
                // The one limit a multi-line input has no setting for: what passes it is not taken.
                const QSignalBlocker blocker(area);
                // setPlainText puts the cursor back at the start, so its position is read first
                // and then limited to the shortened text. With a limit of 10 and the cursor at 12
                // after a paste, it ends at 10.
                const int at = area->textCursor().position();
                typed.truncate(suiteMultiLineLimit);
                area->setPlainText(typed);
                QTextCursor cursor = area->textCursor();
                cursor.setPosition(std::min(at, static_cast<int>(typed.size())));
                area->setTextCursor(cursor);
            }
            c->edit(key, Json(json::toStd(typed)), record, true);
        });
        sync = [c, area, key, record] {
            const QString now = c->text(key, record);
            if (area->toPlainText() != now) {
                const QSignalBlocker blocker(area);
                area->setPlainText(now);
            }
        };
        input = area;
    }
    input->setObjectName(name);
    input->setAccessibleName(label);
    if (leftToRight) {
        input->setLayoutDirection(Qt::LeftToRight);
    }
    column->addWidget(input);
    keep(id, { .widget = box, .input = input, .sync = std::move(sync), .typed = true });
    add(box);
    return box;
}

QWidget *SuiteStepBuilder::select(const std::string &key, const QString &label, const SuiteOptions &options,
    SuiteRecord record, QAbstractItemModel *model)
{
    const QString name = QStringLiteral("suite-select-%1-%2-%3-%4")
                             .arg(page_.code())
                             .arg(controller().wizard().revision())
                             .arg(controller().owner(record, false), json::fromStd(key));
    const QString id = QStringLiteral("select|%1|%2|%3|%4")
                           .arg(name, label, recordTag(record), model ? QStringLiteral("shared") : QString());
    const auto fill = [](QComboBox *combo, const SuiteOptions &options) {
        for (const auto &[optionKey, optionLabel] : options) {
            combo->addItem(optionLabel, json::fromStd(optionKey));
        }
    };
    if (ZezivSuitePage::KeptControl *control = kept(id)) {
        // A choice elsewhere may narrow or widen the options.
        if (!model && control->options != options) {
            auto *combo = static_cast<QComboBox *>(control->input);
            const QSignalBlocker blocker(combo);
            combo->clear();
            fill(combo, options);
            control->options = options;
        }
        control->sync();
        page_.syncers_.push_back(control->sync);
        add(control->widget);
        return control->widget;
    }
    auto *box = new QWidget(parent_);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(suitePlainLabel(label, box));
    auto *combo = new QComboBox(box);
    combo->setObjectName(name);
    combo->setAccessibleName(label);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    combo->setItemDelegate(new SuiteChoiceDelegate(combo));
    if (model) {
        // Long shared lists: the popup measures one entry for all instead of each of them.
        if (auto *list = qobject_cast<QListView *>(combo->view())) {
            list->setUniformItemSizes(true);
        }
        combo->setModel(model);
    } else {
        fill(combo, options);
    }
    ZezivSuitePage *page = &page_;
    SuitePageController *c = &controller();
    const auto sync = [c, combo, key, record] {
        const std::optional<std::string> value = c->choice(key, record);
        // No choice, or one that is not among the items, gives -1 and a blank combo; the
        // controller's value stays as it is.
        const int at = value ? combo->findData(json::fromStd(*value)) : -1;
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(at);
    };
    sync();
    page_.syncers_.push_back(sync);
    // activated comes only from the user picking an entry, so neither sync() nor the refill
    // reaches edit().
    QObject::connect(combo, &QComboBox::activated, page, [c, combo, key, record](int index) {
        c->edit(key, Json(json::toStd(combo->itemData(index).toString())), record, false);
    });
    column->addWidget(combo);
    keep(id, { .widget = box, .input = combo, .sync = sync, .options = model ? SuiteOptions() : options });
    add(box);
    return box;
}

// The id carries no revision here, so a box can outlast a revision change; sync() then brings its
// tick up to date.
QWidget *SuiteStepBuilder::check(const std::string &key, const QString &label, SuiteRecord record)
{
    const QString name = QStringLiteral("suite-check-%1-%2-%3")
                             .arg(page_.code(), controller().owner(record, false), json::fromStd(key));
    const QString id = QStringLiteral("check|%1|%2|%3").arg(name, label, recordTag(record));
    if (ZezivSuitePage::KeptControl *control = kept(id)) {
        control->sync();
        page_.syncers_.push_back(control->sync);
        add(control->widget);
        return control->widget;
    }
    // A check box draws its label from the left; the embedding keeps the sentence right to left.
    auto *box = new QCheckBox(QChar(0x202B) + label + QChar(0x202C), parent_);
    box->setAccessibleName(label);
    box->setObjectName(name);
    SuitePageController *c = &controller();
    const auto sync = [c, box, key, record] {
        const QSignalBlocker blocker(box);
        box->setChecked(c->ticked(key, record));
    };
    sync();
    page_.syncers_.push_back(sync);
    // clicked is not emitted by setChecked, so syncing does not write back.
    QObject::connect(box, &QCheckBox::clicked, &page_,
        [c, key, record](bool ticked) { c->edit(key, Json(ticked), record, true); });
    keep(id, { .widget = box, .input = box, .sync = sync });
    add(box);
    return box;
}

// The text is its own id, so a changed text makes a new label. Capturing it by reference works
// because place() runs the function before it returns.
QWidget *SuiteStepBuilder::note(const QString &text)
{
    return place(QStringLiteral("note|") + text, [this, &text] {
        QLabel *label = suitePlainLabel(text, parent_);
        label->setForegroundRole(QPalette::PlaceholderText);
        return label;
    });
}

// Wraps controls this builder has already placed: each leaves placed_ and the card is queued at
// its end, so call it right after making the controls.
QWidget *SuiteStepBuilder::itemCard(
    const QString &title, const std::vector<QWidget *> &controls, std::function<void()> remove)
{
    // The card of the same controls in the same order: its remover is the same one too.
    QStringList parts = { QStringLiteral("card"), title };
    for (QWidget *control : controls) {
        parts << page_.keys_.value(control);
    }
    const QString id = parts.join(QLatin1Char('|'));
    const auto unplace = [this](QWidget *control) {
        placed_.erase(std::remove(placed_.begin(), placed_.end(), control), placed_.end());
    };
    if (ZezivSuitePage::KeptControl *control = kept(id)) {
        QWidget *card = control->widget;
        // Equal keys do not prove equal widgets: a control made anew under its old id is not a
        // child of this card, and then a new card is built.
        if (std::all_of(controls.begin(), controls.end(),
                [card](const QWidget *inside) { return inside->parentWidget() == card; })) {
            std::for_each(controls.begin(), controls.end(), unplace);
            add(card);
            return card;
        }
    }
    auto *card = new PlainCard(parent_);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    column->addWidget(suiteBoldLabel(title, 11, card));
    for (QWidget *control : controls) {
        unplace(control);
        control->setParent(card);
        column->addWidget(control);
    }
    QPushButton *button = suiteIconButton(QStringLiteral("حذف"), filledIcon("delete_outline"), card);
    QObject::connect(button, &QPushButton::clicked, card, [remove = std::move(remove)] { remove(); });
    column->addWidget(button, 0, Qt::AlignLeading);
    keep(id, { .widget = card });
    add(card);
    return card;
}

// Places a row but returns the button in it. A reused button keeps the append function it was
// first connected with, so append must not depend on anything that changes between draws.
QWidget *SuiteStepBuilder::addButton(const char *objectName, const QString &label, const char *glyph,
    std::function<void(SuiteWizard &)> append)
{
    const QString id = QStringLiteral("add|%1|%2").arg(QLatin1String(objectName), label);
    if (ZezivSuitePage::KeptControl *control = kept(id)) {
        add(control->widget);
        return control->input;
    }
    QPushButton *button = suiteIconButton(label, outlinedIcon(glyph), parent_);
    button->setObjectName(QLatin1String(objectName));
    SuitePageController *c = &controller();
    QObject::connect(
        button, &QPushButton::clicked, &page_, [c, append = std::move(append)] { c->mutate(append); });
    auto *row = new QWidget(parent_);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    button->setParent(row);
    layout->addWidget(button);
    layout->addStretch();
    keep(id, { .widget = row, .input = button });
    add(row);
    return button;
}

// The inner builder has its own placed_ but shares the page's kept_, drawn_ and keys_, so controls
// inside a section are reused like those outside.
QWidget *SuiteStepBuilder::section(
    const QString &key, const QString &title, const std::function<void(SuiteStepBuilder &)> &fill)
{
    const auto inside = [this, &fill](QVBoxLayout *layout) {
        SuiteStepBuilder inner(page_, layout, layout->parentWidget());
        fill(inner);
        inner.finish();
    };
    const QString id = QStringLiteral("section|%1|%2").arg(key, title);
    if (ZezivSuitePage::KeptControl *control = kept(id)) {
        // Read out before fill runs, because the controls inside register themselves in drawn_
        // too. The cast relies on page_.panel having made a SuitePanel under this id.
        QWidget *panel = control->widget;
        inside(static_cast<SuitePanel *>(panel)->bodyLayout());
        add(panel);
        return panel;
    }
    QWidget *panel = page_.panel(key, title, inside, parent_);
    keep(id, { .widget = panel });
    add(panel);
    return panel;
}

// On reuse make is not run, so whatever it would draw differently has to show in the id. Ids of
// all kinds share one map, hence prefixes such as note and card.
QWidget *SuiteStepBuilder::place(const QString &id, const std::function<QWidget *()> &make)
{
    if (ZezivSuitePage::KeptControl *control = kept(id)) {
        add(control->widget);
        return control->widget;
    }
    QWidget *made = make();
    keep(id, { .widget = made });
    add(made);
    return made;
}

void SuiteStepBuilder::add(QWidget *control)
{
    placed_.push_back(control);
}

void SuiteStepBuilder::finish()
{
    // Kept in the same order, the layout stays as it is.
    bool same = layout_->count() == static_cast<int>(placed_.size());
    // The counts are compared first, which keeps the index within placed_.
    for (int i = 0; same && i < layout_->count(); ++i) {
        same = layout_->itemAt(i)->widget() == placed_[static_cast<std::size_t>(i)];
    }
    if (!same) {
        // Deleting the items frees only the places in the layout; the widgets live on and can be
        // added again below.
        while (QLayoutItem *item = layout_->takeAt(0)) {
            delete item;
        }
        for (QWidget *control : placed_) {
            layout_->addWidget(control);
        }
    }
    // A control made while its step is on screen shows now, not when the loop next turns.
    for (QWidget *control : placed_) {
        if (control->isHidden()) {
            control->show();
        }
    }
    placed_.clear();
}

std::function<void()> SuiteStepBuilder::remover(const std::string &list, int index)
{
    SuitePageController *c = &controller();
    return [c, list, index] { c->removeRecord(list, index); };
}

QAbstractItemModel *SuiteStepBuilder::allTargets() const
{
    return page_.allTargets_;
}

QAbstractItemModel *SuiteStepBuilder::monthTargets() const
{
    return page_.monthTargets_;
}

} // namespace rarade
