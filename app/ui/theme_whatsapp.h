#pragma once

#include "app/ui/theme.h"

#include <QColor>

// The manual WhatsApp message cards' colours: a task of the signed-in user's own stands out in the
// accent red, every other one keeps a light grey rim.
namespace rarade {

struct WhatsAppColours {
    QColor mineBorder = QColor::fromRgba(0xFFD7192D);
    QColor otherBorder = QColor::fromRgba(0xFFE8E8EE);
    bool operator==(const WhatsAppColours &) const = default;
};

// The same in every palette.
inline WhatsAppColours whatsAppColours(const Theme &)
{
    return {};
}

} // namespace rarade
