#include "app/calculators/pages/calculator_widgets.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace rarade::calculator_widgets {

namespace {

// A small triangle: down while open, towards the reading end while closed.
QIcon drawArrow(bool open, Qt::LayoutDirection direction, const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    QPolygonF triangle;
    if (open) {
        triangle << QPointF(3, 5) << QPointF(13, 5) << QPointF(8, 11);
    } else if (direction == Qt::RightToLeft) {
        triangle << QPointF(11, 3) << QPointF(11, 13) << QPointF(5, 8);
    } else {
        triangle << QPointF(5, 3) << QPointF(5, 13) << QPointF(11, 8);
    }
    painter.drawPolygon(triangle);
    return QIcon(pixmap);
}

// Drawn once per look: a result of two thousand rows has two thousand closed sections.
QIcon arrowIcon(bool open, Qt::LayoutDirection direction, const QColor &color)
{
    static std::map<std::tuple<bool, int, QRgb>, QIcon> drawn;
    const auto key = std::make_tuple(open, int(direction), color.rgba());
    auto it = drawn.find(key);
    if (it == drawn.end()) {
        it = drawn.emplace(key, drawArrow(open, direction, color)).first;
    }
    return it->second;
}

} // namespace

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
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + spacing_;
            lineHeight = 0;
        }
        if (apply) {
            const int left = rightToLeft ? width - x - size.width() : x;
            child->setGeometry(left, y, size.width(), size.height());
        }
        x += size.width() + spacing_;
        lineHeight = std::max(lineHeight, size.height());
    }
    return y + lineHeight;
}

Collapsible::Collapsible(const QString &title, QWidget *parent)
    : QWidget(parent)
    , header_(new QPushButton(this))
    , body_(new QWidget(this))
    , content_(new QVBoxLayout(body_))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    header_->setText(title);
    header_->setCheckable(true);
    header_->setFlat(true);
    header_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    content_->setContentsMargins(12, 0, 12, 8);
    layout->addWidget(header_, 0, Qt::AlignLeading);
    layout->addWidget(body_);
    connect(header_, &QPushButton::toggled, this, [this](bool open) { setOpen(open); });
    setOpen(false);
}

void Collapsible::fillWhenOpened(std::function<void(QVBoxLayout *content)> fill)
{
    fill_ = std::move(fill);
    if (isOpen()) {
        setOpen(true);
    }
}

void Collapsible::setOpen(bool open)
{
    if (open && fill_) {
        std::exchange(fill_, nullptr)(content_);
    }
    header_->setChecked(open);
    header_->setIcon(arrowIcon(open, layoutDirection(), Theme::of(this).scheme.primary));
    body_->setVisible(open);
}

bool Collapsible::isOpen() const
{
    return header_->isChecked();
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
