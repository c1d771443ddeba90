/*
 * Builds screens that are thrown away and laid out again on each redraw without losing the user's
 * place. A redraw notes the scroll position, retires the old content, calls a build function for
 * the new one, then puts focus and scroll position back. During that build, widgets taken by
 * identity move over from the old content instead of being made again. The rest supplies a
 * wrapping row and themed labels and fields to fill such screens.
 */
#include "app/calculators/pages/calculator_widgets.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <utility>

namespace rarade::calculator_widgets {

WrapRow::WrapRow(QWidget *parent, int spacing)
    : LayoutWidget(parent)
    , spacing_(spacing)
{
}

void WrapRow::add(QWidget *child)
{
    child->setParent(this);
    child->show();
    relayout();
}

// With apply false this only measures; either way it returns the height used, which is 0 when no
// child is shown.
int WrapRow::arrange(int width, bool apply) const
{
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (QObject *object : children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isHidden()) {
            continue;
        }
        const QSize size = child->sizeHint().boundedTo(QSize(std::max(width, 1), QWIDGETSIZE_MAX));
        // The gap after the last child does not count against the width. With width 200 and
        // spacing 8, two children 90 wide fill 0 to 188; a third would start at 196 and wraps. The
        // x > 0 test keeps an oversized first child from leaving an empty line.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + spacing_;
            lineHeight = 0;
        }
        if (apply) {
            // Mirrors x for right-to-left: at width 200, a child 90 wide at x 0 goes to 110 and
            // the next, at x 98, to 12.
            const int left = rightToLeft ? width - x - size.width() : x;
            child->setGeometry(left, y, size.width(), size.height());
        }
        x += size.width() + spacing_;
        lineHeight = std::max(lineHeight, size.height());
    }
    return y + lineHeight;
}

void KeptWidgets::begin()
{
    previous_ = std::move(current_);
    current_.clear();
    focused_ = nullptr;
    QWidget *focus = QApplication::focusWidget();
    for (const auto &[identity, widget] : previous_) {
        if (widget && focus && (widget == focus || widget->isAncestorOf(focus))) {
            focused_ = focus;
        }
    }
}

// Taking an entry removes it from previous_, so an identity must be taken once per redraw: a
// second take calls make() again and its widget replaces the first in current_.
QWidget *KeptWidgets::take(const QString &identity, const std::function<QWidget *()> &make)
{
    const auto it = previous_.find(identity);
    if (it != previous_.end() && it->second) {
        QWidget *widget = it->second;
        previous_.erase(it);
        current_[identity] = widget;
        return widget;
    }
    QWidget *widget = make();
    current_[identity] = widget;
    return widget;
}

void KeptWidgets::end()
{
    // Widgets not taken again still belong to the old screen, which deletes them.
    previous_.clear();
    // A new parent hides a widget; the kept ones show again in their new place.
    for (const auto &[identity, widget] : current_) {
        if (widget) {
            widget->show();
        }
    }
    // A focused widget that was not taken sits in old content that redraw() has hidden, so it
    // fails the visibility test.
    if (focused_ && focused_->isVisible()) {
        focused_->setFocus(Qt::OtherFocusReason);
    }
    focused_ = nullptr;
}

RedrawnColumn::RedrawnColumn(QWidget *parent)
    : QScrollArea(parent)
{
    auto *column = new QWidget;
    column_ = new QVBoxLayout(column);
    column_->setContentsMargins(24, 24, 24, 24);
    setWidget(column);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void RedrawnColumn::redraw(const std::function<QWidget *(QWidget *parent)> &build)
{
    const int scrolled = verticalScrollBar()->value();
    kept_.begin();
    if (QWidget *old = content_) {
        column_->removeWidget(old);
        old->hide();
        // Later, not now: the control whose edit started this redraw may still be in its signal.
        old->deleteLater();
    }
    content_ = build(widget());
    column_->addWidget(content_);
    content_->show();
    kept_.end();
    // A scroll bar clamps to its range, so the new content is laid out before the old position is
    // set.
    widget()->layout()->activate();
    verticalScrollBar()->setValue(scrolled);
}

QLabel *text(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    const Theme &theme = Theme::of(parent);
    label->setFont(theme.font(style));
    alignAtReadingStart(label);
    return label;
}

LabelledField labelledField(const QString &label, const QString &identity, const QString &value, bool numeric,
    QMargins margins, QWidget *theming)
{
    const Theme &theme = Theme::of(theming);
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(4);
    layout->addWidget(text(label, theme.text[TextRole::labelLarge], theming));
    auto *edit = new QLineEdit(value, box);
    edit->setObjectName(identity);
    // Left to right here also stops Qt from mirroring AlignLeft on a right-to-left page.
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (numeric) {
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    layout->addWidget(edit);
    return { box, edit, layout };
}

QLabel *paragraph(const QString &paragraphText, QMargins margins, QWidget *parent)
{
    const Theme &theme = Theme::of(parent);
    QLabel *label = text(paragraphText, theme.text[TextRole::bodyMedium], parent);
    label->setContentsMargins(margins);
    return label;
}

QLabel *hint(const QString &hintText, QWidget *parent)
{
    return paragraph(hintText, QMargins(0, 8, 0, 8), parent);
}

TextStyle bold(TextStyle style)
{
    style.weight = 700;
    return style;
}

} // namespace rarade::calculator_widgets

#include "moc_calculator_widgets.cpp"
