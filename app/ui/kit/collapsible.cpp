/*
 * Shows a section whose body appears and disappears under a clickable header. The header button's
 * checked state is the open state itself: clicks arrive through its toggled signal, calls from
 * code through setOpen, and both end in the same function, which fills the content if that is
 * still due, turns the arrow and shows or hides the body.
 */
#include "app/ui/kit/collapsible.h"

#include "app/ui/theme.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>
#include <tuple>
#include <utility>

namespace rarade {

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
    // The map lives as long as the program, so its key holds everything that changes the picture:
    // state, direction and colour.
    static std::map<std::tuple<bool, int, QRgb>, QIcon> drawn;
    const auto key = std::make_tuple(open, int(direction), color.rgba());
    auto it = drawn.find(key);
    if (it == drawn.end()) {
        it = drawn.emplace(key, drawArrow(open, direction, color)).first;
    }
    return it->second;
}

} // namespace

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
    // The button starts unchecked, so this emits no signal; it is needed to draw the first arrow
    // and hide the body.
    setOpen(false);
}

void Collapsible::fillWhenOpened(std::function<void(QVBoxLayout *content)> fill)
{
    fill_ = std::move(fill);
    // A section that is already open gets no further toggle, so it is filled at once.
    if (isOpen()) {
        setOpen(true);
    }
}

void Collapsible::setOpen(bool open)
{
    if (open && fill_) {
        // The exchange empties fill_ before the filler runs. setChecked below may emit toggled and
        // enter setOpen again, and that second pass must not fill the content twice.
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

} // namespace rarade

#include "moc_collapsible.cpp"
