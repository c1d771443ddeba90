/*
 * Paints the badge of a share destination by hand: a full disc with a symbol, and for the two
 * WhatsApp destinations a small rounded square on top of it. The colours come from the theme at
 * each paint, so a repaint picks up a changed theme.
 */
#include "app/clients/sharing/share_destination_icon.h"

#include "app/ui/kit/office_icons.h"
#include "app/ui/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace rarade {

ShareDestinationIcon::ShareDestinationIcon(ShareDestination destination, QWidget *parent)
    : QWidget(parent)
    , destination_(destination)
{
    setFixedSize(36, 36);
}

void ShareDestinationIcon::paintEvent(QPaintEvent *)
{
    const ShareColours &colours = Theme::of(this).share;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the shapes are pure fills; the default pen would draw an outline around them.
    painter.setPen(Qt::NoPen);
    const QRectF disc(0, 0, 36, 36);
    // Starting at 22 with a side of 14, the square ends at 36, flush with the bottom right edge of
    // the widget.
    const QRectF corner(22, 22, 14, 14);
    // Must be called after the disc and its glyph are drawn, since it paints over their corner.
    const auto badge = [&](const QColor &fill, const char *glyph, const QColor &mark) {
        painter.setBrush(fill);
        painter.drawRoundedRect(corner, 5, 5);
        paintGlyph(painter, corner, filledIcon(glyph), 14, mark);
    };
    switch (destination_) {
    case ShareDestination::email:
        painter.setBrush(colours.mailDisc);
        painter.drawEllipse(disc);
        paintGlyph(painter, disc, filledIcon("mail_outline"), 20, colours.mail);
        break;
    case ShareDestination::officeWhatsApp:
        painter.setBrush(colours.officeDisc);
        painter.drawEllipse(disc);
        paintGlyph(painter, disc, filledIcon("chat_bubble_outline"), 20, colours.mark);
        badge(colours.officeCorner, "business", colours.mark);
        break;
    case ShareDestination::lawyerWhatsApp:
        painter.setBrush(colours.whatsApp);
        painter.drawEllipse(disc);
        paintGlyph(painter, disc, filledIcon("chat_bubble_outline"), 20, colours.mark);
        // The lawyer's corner swaps the colours of its own disc: the mark colour fills it and the
        // WhatsApp colour draws the glyph.
        badge(colours.mark, "person", colours.whatsApp);
        break;
    }
}

} // namespace rarade
