#include "app/ui/reading_direction_style.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QWidget>

namespace rarade {

namespace {

// Sets the painter's direction for one drawing and puts the earlier one back.
class DirectionScope {
public:
    DirectionScope(QPainter *painter, Qt::LayoutDirection direction)
        : painter_(painter)
        , before_(painter->layoutDirection())
    {
        painter_->setLayoutDirection(direction);
    }
    ~DirectionScope() { painter_->setLayoutDirection(before_); }
    DirectionScope(const DirectionScope &) = delete;
    DirectionScope &operator=(const DirectionScope &) = delete;

private:
    QPainter *painter_;
    Qt::LayoutDirection before_;
};

} // namespace

void ReadingDirectionStyle::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const DirectionScope scope(painter, option ? option->direction : painter->layoutDirection());
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ReadingDirectionStyle::drawItemText(QPainter *painter, const QRect &rect, int flags,
    const QPalette &palette, bool enabled, const QString &text, QPalette::ColorRole textRole) const
{
    // A style sheet draws a styled button's label here without the option; the painted widget knows.
    const auto *widget = dynamic_cast<const QWidget *>(painter->device());
    const DirectionScope scope(painter, widget ? widget->layoutDirection() : painter->layoutDirection());
    // A push button's label comes aligned against its icon, on the side where the icon stands; the
    // right-to-left painter would mirror that once more and push the label to the far edge.
    if (qobject_cast<const QPushButton *>(widget)) {
        flags |= Qt::AlignAbsolute;
    }
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
}

void installReadingDirectionStyle()
{
    if (!dynamic_cast<ReadingDirectionStyle *>(QApplication::style())) {
        QApplication::setStyle(new ReadingDirectionStyle);
    }
}

} // namespace rarade
