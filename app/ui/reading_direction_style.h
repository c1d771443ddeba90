#pragma once

#include <QProxyStyle>

// Qt's styles draw a push button's label as a left-to-right paragraph whatever the button's
// direction, and a style sheet draws it the same way; a mixed label such as "حفظ صورة PNG" then reads
// in the wrong order on a right-to-left page. This style draws every item text in the direction of
// the widget it is drawn on, or of the option that describes the control, and keeps a push button's
// label beside its icon.
namespace rarade {

class ReadingDirectionStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
        const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

// Makes it the application's style, once; widgets with a style sheet draw over it too.
void installReadingDirectionStyle();

} // namespace rarade
