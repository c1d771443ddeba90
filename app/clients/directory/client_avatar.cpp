/*
 * Paints a client's initial in bold, centred on a rounded square whose corners and letter scale
 * with the widget's fixed size.
 */
#include "app/clients/directory/client_avatar.h"

#include "app/clients/directory/client_directory_figures.h"
#include "app/ui/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace rarade {

ClientAvatar::ClientAvatar(const QString &name, int size, QWidget *parent)
    : QWidget(parent)
    , initial_(client_directory::initial(name))
    , size_(size)
{
    setFixedSize(size, size);
}

void ClientAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme &theme = Theme::of(this);
    QPainterPath square;
    // The radius follows the size: 38 pixels give 12.16.
    square.addRoundedRect(QRectF(rect()), 0.32 * size_, 0.32 * size_);
    painter.fillPath(square, theme.scheme.primary);
    // Without an initial the plain square remains.
    if (initial_.isEmpty()) {
        return;
    }
    QFont font = this->font();
    // setPixelSize() needs a value above zero, hence the floor of 1; a size of 38 gives 15.
    font.setPixelSize(std::max(1, int(0.4 * size_)));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(theme.scheme.onPrimary);
    painter.drawText(rect(), Qt::AlignCenter, initial_);
}

} // namespace rarade

#include "moc_client_avatar.cpp"
