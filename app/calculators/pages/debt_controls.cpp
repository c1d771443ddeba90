/*
 * Builds the inputs, texts and layout pieces of the calculator's tabs and carries finished widgets
 * over from one build to the next. A DebtForm starts with what the last build left: single inputs
 * by name and whole parts by key. While a tab is made, kept() takes an unchanged part back or has
 * it built, and records it for the build after; liveText() and live() register refreshers that
 * update the page after a keystroke without a build. keptColumn() comes last, because its refill()
 * drops the old widgets that the new parts did not take over.
 */
#include "app/calculators/pages/debt_controls.h"

#include "app/ui/fonts.h"
#include "app/ui/kit/office_box.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>

#include <set>

namespace rarade {

namespace {

QColor accentRed(const QWidget *widget)
{
    return Theme::of(widget).scheme.error;
}

} // namespace

QIcon debtOfficeIcon(const IconGlyph &glyph, double size, const QWidget *widget)
{
    const Theme &theme = Theme::of(widget);
    // A payments tab at its limits shows some fifty of them; each is drawn once. Qt's own cache goes
    // with the application, as pictures must.
    const QString key = QStringLiteral("debt-icon-%1-%2-%3")
                            .arg(glyph.name)
                            .arg(theme.scheme.onSurfaceVariant.rgba())
                            .arg(size);
    QPixmap picture;
    // The colour and the size are in the key, so a changed theme gets a picture of its own instead
    // of one cached in the earlier colour.
    if (!QPixmapCache::find(key, &picture)) {
        // Twice the pixels at a device pixel ratio of 2 keep the icon sharp on dense screens: a
        // size of 22 gives a picture of 44 by 44 pixels, still painted in coordinates from 0 to
        // 22.
        picture = QPixmap(QSize(int(size * 2), int(size * 2)));
        picture.setDevicePixelRatio(2);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        OfficeIconLook look;
        look.glyph = glyph;
        look.size = size;
        look.color = theme.scheme.onSurfaceVariant;
        OfficeIcon::paint(painter, QRectF(0, 0, size, size), look, theme);
        // The painter must let go of the picture before the cache takes its copy.
        painter.end();
        QPixmapCache::insert(key, picture);
    }
    return QIcon(picture);
}

namespace {

// The widgets one after another in direction (mirrored for right to left), null entries left
// out, the rest of the line empty.
QWidget *lineOf(QBoxLayout::Direction direction, int spacing, const std::vector<QWidget *> &widgets)
{
    auto *box = new QWidget;
    auto *layout = new QBoxLayout(direction, box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *widget : widgets) {
        if (widget) {
            // Adding a widget also makes box its parent, so the whole line is deleted with box.
            layout->addWidget(widget);
        }
    }
    // The stretch takes the spare width of a row, so its widgets stay together at the start; a
    // column gets none.
    if (direction == QBoxLayout::LeftToRight) {
        layout->addStretch(1);
    }
    return box;
}

} // namespace

DebtNote::DebtNote(const QString &text, QWidget *parent)
    : QWidget(parent)
    , label_(new QLabel(isolatedNumbers(text), this))
{
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setObjectName(QStringLiteral("debt-note-text"));
    auto *layout = new QVBoxLayout(this);
    // Room for the bar on the right, whichever way the text reads.
    layout->setContentsMargins(QMargins(12, 10, 15, 10));
    layout->addWidget(label_);
    // Maximum keeps the note from growing taller than its text needs when the page has height to
    // spare.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

// Gives the text as the label holds it, after isolatedNumbers, which need not equal the string the
// note was made with.
QString DebtNote::text() const
{
    return label_->text();
}

void DebtNote::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor red = accentRed(this);
    OfficeBox box;
    // 255 * 0.08 is 20.4, so the tint gets an alpha of 20.
    box.color = withAlpha(red, qRound(255 * 0.08));
    box.rim = false;
    box.paint(painter, QRectF(rect()), layoutDirection());
    // Painted after the box so that the bar lies over the tint. Its place is counted from width()
    // and not from the layout direction, which keeps it on the right in both; the right margin of
    // 15 is the left one of 12 plus these 3 units.
    painter.fillRect(QRectF(width() - 3, 0, 3, height()), red);
}

DebtFields::DebtFields(const std::vector<QWidget *> &controls, QWidget *parent)
    : LayoutWidget(parent)
    , controls_(controls)
{
    // Each entry must be a real widget: unlike row() and column(), this does not leave out nulls.
    for (QWidget *control : controls_) {
        control->setParent(this);
    }
}

// Measures and places with the same arithmetic, so the height reported with apply false is the
// height used with apply true. At width 600 there are two columns of (600 - 14) / 2 = 293,
// starting at 0 and 307; at exactly 580 there is still one.
int DebtFields::arrange(int width, bool apply) const
{
    const bool two = width > twoColumnsAbove;
    const int columnWidth = two ? (width - gap) / 2 : width;
    const auto heightOf = [columnWidth](QWidget *control) {
        return control->hasHeightForWidth() ? control->heightForWidth(columnWidth)
                                            : control->sizeHint().height();
    };
    int y = 0;
    for (std::size_t i = 0; i < controls_.size(); i += two ? 2 : 1) {
        int rowHeight = heightOf(controls_[i]);
        if (two && i + 1 < controls_.size()) {
            rowHeight = std::max(rowHeight, heightOf(controls_[i + 1]));
        }
        if (apply) {
            for (std::size_t c = 0; c < (two ? 2u : 1u) && i + c < controls_.size(); ++c) {
                const int start = int(c) * (columnWidth + gap);
                // Right to left, the first control of a pair goes to the right: at width 600 it
                // gets x = 600 - 0 - 293 = 307, and the second gets 600 - 307 - 293 = 0.
                const int x = isRightToLeft() ? width - start - columnWidth : start;
                // A control keeps its own height at the top of the row even when its neighbour is
                // taller.
                controls_[i + c]->setGeometry(x, y, columnWidth, heightOf(controls_[i + c]));
            }
        }
        y += rowHeight + gap;
    }
    // The loop adds a gap after each row, so the last one is taken off again; without controls
    // there is none to take.
    return controls_.empty() ? 0 : y - gap;
}

DebtExpandable::DebtExpandable(const QString &title, const QString &subtitle, bool open, QWidget *parent)
    : QWidget(parent)
    , header_(new QPushButton(this))
    , bodyWidget_(new QWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    header_->setCheckable(true);
    setButtonVariant(header_, "text");
    header_->setObjectName(QStringLiteral("debt-expandable-header"));
    header_->setText(isolatedNumbers(subtitle.isEmpty() ? title : title + u'\n' + subtitle));
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    header_->setStyleSheet(QStringLiteral("text-align: right; padding: 6px;"));
    layout->addWidget(header_);
    body_ = new QVBoxLayout(bodyWidget_);
    body_->setContentsMargins(24, 0, 12, 8);
    layout->addWidget(bodyWidget_);
    QObject::connect(header_, &QPushButton::toggled, this, [this](bool checked) {
        bodyWidget_->setVisible(checked);
        emit toggled(checked);
    });
    setOpen(open);
    // Needed for a closed start: the new button is already unchecked, so setOpen(false) emits no
    // toggled and the handler above would not hide the body.
    bodyWidget_->setVisible(open);
}

bool DebtExpandable::isOpen() const
{
    return header_->isChecked();
}

// Works through the header's checked state, so the body and the toggled signal follow as they do
// for a click; setting the state it already has emits nothing.
void DebtExpandable::setOpen(bool open)
{
    header_->setChecked(open);
}

namespace {

// The property holding an input's key, for a kept part to name it for a new revision.
const char *const inputKey = "debtInputKey";

} // namespace

DebtForm::DebtForm(DebtWorkspace &workspace, std::map<QString, QLineEdit *> retained, DebtKeptParts kept)
    : workspace_(workspace)
    , retained_(std::move(retained))
    , previous_(std::move(kept))
{
}

// Reuse needs the same key, the same signature and a widget that still exists, as the QPointer
// turns null once it is deleted. The signature must therefore cover everything the part shows, or
// a change would leave the old content on the page.
QWidget *DebtForm::kept(const QString &key, const QString &signature, const std::function<QWidget *()> &make)
{
    const auto found = previous_.find(key);
    if (found != previous_.end() && found->second.widget && found->second.signature == signature) {
        DebtKeptPart part = std::move(found->second);
        // Taken out of the last build's parts, so one widget cannot be handed out twice in a
        // build.
        previous_.erase(found);
        for (QWidget *input : part.widget->findChildren<QWidget *>()) {
            if (const QVariant name = input->property(inputKey); name.isValid()) {
                // The part may come from an earlier revision; without the new name its inputs
                // would not be found by inputName() in this one.
                input->setObjectName(workspace_.inputName(name.toString()));
            }
        }
        refreshers_.insert(refreshers_.end(), part.refreshers.begin(), part.refreshers.end());
        QWidget *widget = part.widget;
        current_[key] = std::move(part);
        return widget;
    }
    // Marks where the part's own refreshers begin. With 3 registered before and 2 added by make(),
    // the part records entries 3 and 4, and a later build that keeps it takes over just those.
    const std::size_t before = refreshers_.size();
    QWidget *widget = make();
    current_[key] = { widget, signature,
        std::vector<std::function<void()>>(
            refreshers_.begin() + static_cast<std::ptrdiff_t>(before), refreshers_.end()) };
    return widget;
}

QWidget *DebtForm::keptColumn(const QString &key, const std::vector<QWidget *> &parts)
{
    const auto found = previous_.find(key);
    if (found != previous_.end() && found->second.widget) {
        QWidget *column = found->second.widget;
        previous_.erase(found);
        // The cast holds because the column was made by column(), which gives it a QBoxLayout. The
        // signature stays empty, since the contents are compared widget by widget in refill().
        refill(static_cast<QBoxLayout *>(column->layout()), parts);
        current_[key] = { column, QString(), {} };
        return column;
    }
    QWidget *column = this->column(parts);
    current_[key] = { column, QString(), {} };
    return column;
}

void DebtForm::refill(QBoxLayout *layout, const std::vector<QWidget *> &parts)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        // Deletes the layout's entry and not the widget in it, which may be among the new parts.
        delete item;
    }
    QWidget *owner = layout->parentWidget();
    const std::set<QWidget *> shown(parts.begin(), parts.end());
    // Runs after the new parts are built: an input they reuse has by then moved to its new box, so
    // it does not go with the old one.
    for (QWidget *child : owner->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!shown.contains(child)) {
            // Later, not now: the control whose choice started this build may still be in its signal.
            child->hide();
            child->setParent(nullptr);
            child->deleteLater();
        }
    }
    for (QWidget *part : parts) {
        if (!part) {
            continue;
        }
        layout->addWidget(part);
        // A part joining a shown tab shows now, not when the loop next turns; one hidden on purpose
        // stays hidden.
        if (part->isHidden() && !part->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            part->show();
        }
    }
}

// A retained input comes back as it is, with its text, cursor and first callback; value and onText
// are then unused. What onText captures must therefore stay valid as long as the input lives, not
// just for one build.
QLineEdit *DebtForm::lineEdit(
    const QString &key, const QString &value, std::function<void(const QString &)> onText)
{
    const QString name = workspace_.inputName(key);
    if (const auto kept = retained_.find(name); kept != retained_.end()) {
        QLineEdit *edit = kept->second;
        retained_.erase(kept);
        return edit;
    }
    auto *edit = new QLineEdit(value);
    edit->setObjectName(name);
    edit->setProperty(inputKey, key);
    // textEdited reports what the user types, not text set by code, so filling an input does not
    // count as an edit.
    QObject::connect(edit, &QLineEdit::textEdited, edit,
        [onText = std::move(onText)](const QString &text) { onText(text); });
    return edit;
}

QWidget *DebtForm::labelled(const QString &label, QWidget *control)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *caption = new QLabel(label);
    caption->setTextFormat(Qt::PlainText);
    caption->setBuddy(control);
    layout->addWidget(caption);
    layout->addWidget(control);
    return box;
}

QWidget *DebtForm::field(const QString &key, const QString &label, const QString &value,
    std::function<void(const QString &)> onText, bool text)
{
    QLineEdit *edit = lineEdit(key, value, std::move(onText));
    if (!text) {
        edit->setLayoutDirection(Qt::LeftToRight);
        // AlignAbsolute keeps left meaning left, which Qt would otherwise mirror in a
        // right-to-left layout.
        edit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    return labelled(label, edit);
}

QWidget *DebtForm::dateField(const QString &key, const QString &label, const QString &value,
    std::function<void(const QString &)> onText)
{
    // The format is only named in the label; the typed text goes to onText unchecked.
    return field(key, label + QStringLiteral(" · YYYY-MM-DD"), value, std::move(onText));
}

QWidget *DebtForm::select(const QString &key, const QString &label, const QString &value,
    const DebtChoices &options, std::function<void(const QString &)> onChoice)
{
    auto *combo = new QComboBox;
    combo->setObjectName(workspace_.inputName(key));
    combo->setProperty(inputKey, key);
    int shown = 0;
    for (const auto &[code, text] : options) {
        if (code == value) {
            shown = combo->count();
        }
        combo->addItem(isolatedNumbers(text), code);
    }
    combo->setCurrentIndex(shown);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Sized by a minimum of 8 characters instead of the longest option, so a long text does not
    // widen the column.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    QObject::connect(
        combo, &QComboBox::activated, combo, [combo, value, onChoice = std::move(onChoice)](int index) {
            const QString code = combo->itemData(index).toString();
            // value is the one this drop-down was built with. onChoice may start a build that
            // replaces the drop-down during its own signal, which is why refill() puts off the
            // deletion.
            if (code != value) {
                onChoice(code);
            }
        });
    return labelled(label, combo);
}

QPushButton *DebtForm::button(
    const QString &label, std::function<void()> onClick, bool primary, const QString &key)
{
    auto *button = new QPushButton(label);
    setButtonVariant(button, primary ? "filled" : "outlined");
    if (!key.isEmpty()) {
        button->setObjectName(key);
    }
    button->setEnabled(static_cast<bool>(onClick));
    if (onClick) {
        QObject::connect(
            button, &QPushButton::clicked, button, [onClick = std::move(onClick)] { onClick(); });
    }
    return button;
}

QPushButton *DebtForm::iconButton(
    const IconGlyph &glyph, const QString &tooltip, std::function<void()> onClick)
{
    auto *button = new QPushButton;
    setButtonVariant(button, "text");
    button->setToolTip(tooltip);
    // The button has no text, so the tooltip also serves screen readers as its name.
    button->setAccessibleName(tooltip);
    button->setIcon(debtOfficeIcon(glyph, 22, button));
    button->setIconSize(QSize(22, 22));
    QObject::connect(button, &QPushButton::clicked, button, [onClick = std::move(onClick)] { onClick(); });
    return button;
}

QWidget *DebtForm::fields(const std::vector<QWidget *> &controls)
{
    return new DebtFields(controls);
}

QLabel *DebtForm::liveText(std::function<QString()> text, bool small)
{
    QLabel *label = this->text(text(), small);
    // The refresher holds a plain pointer to the label and must not outlive it; kept() stores a
    // part's widget and refreshers together for this reason.
    onTyped([label, text = std::move(text)] { label->setText(isolatedNumbers(text())); });
    return label;
}

QWidget *DebtForm::live(std::function<QWidget *()> build)
{
    auto *slot = new QWidget;
    auto *layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto fill = [slot, layout, build = std::move(build)] {
        while (QLayoutItem *item = layout->takeAt(0)) {
            // Deleted on the spot, unlike in refill(), so a slot must not hold the input whose
            // typing runs the refresh.
            delete item->widget();
            delete item;
        }
        QWidget *widget = build();
        if (widget) {
            layout->addWidget(widget);
        }
        // With nothing to show, the slot is hidden explicitly, which refill() respects when it
        // shows newly joined parts.
        slot->setVisible(widget != nullptr);
    };
    fill();
    onTyped(fill);
    return slot;
}

void DebtForm::onTyped(std::function<void()> refresh)
{
    // Appended at the end, since kept() tells a part's refreshers by their position.
    refreshers_.push_back(std::move(refresh));
}

QWidget *DebtForm::column(const std::vector<QWidget *> &widgets)
{
    return lineOf(QBoxLayout::TopToBottom, 12, widgets);
}

QWidget *DebtForm::note(const QString &text)
{
    return new DebtNote(text);
}

QLabel *DebtForm::heading(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(true);
    font = scaledFont(font, 1.15);
    label->setFont(font);
    return label;
}

QLabel *DebtForm::text(const QString &text, bool small)
{
    auto *label = new QLabel(isolatedNumbers(text));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (small) {
        QFont font = label->font();
        font = scaledFont(font, 0.9);
        label->setFont(font);
    }
    return label;
}

QWidget *DebtForm::divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

QWidget *DebtForm::row(const std::vector<QWidget *> &widgets)
{
    return lineOf(QBoxLayout::LeftToRight, 8, widgets);
}

} // namespace rarade

#include "moc_debt_controls.cpp"
