#pragma once

#include "app/ui/theme.h"

#include <QColor>
#include <QList>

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

namespace rarade {

// The assistant page's own light look over the desktop palette: its accent and workspace, its cards
// and badges, and the green and amber of its status pills.
struct WhatsAppAssistantColours {
    QColor accent, workspace;
    // Light card: gradient, border and shadow.
    QColor cardTop = QColor::fromRgba(0xFFFFFFFF);
    QColor cardBottom, cardBorder, cardShadow;
    // Dark card: its gradient (top-right to bottom-left) and border.
    QList<QColor> darkCard;
    QColor darkBorder = QColor(255, 255, 255, 61);
    // Badges: strong (red gradient, white icon) and plain (white to grey, icon in the brand).
    QColor strongTop = QColor::fromRgba(0xFFEF3145);
    QColor strongBottom = QColor::fromRgba(0xFFA10D23);
    QColor plainTop = QColor::fromRgba(0xFFFFFFFF);
    QColor plainBottom = QColor::fromRgba(0xFFF1F1F4);
    QColor plainIcon;
    QColor badgeShadow = QColor(0, 0, 0, 18);
    QColor onDark = QColor::fromRgba(0xFFFFFFFF);
    QColor muted = QColor::fromRgba(0xFF62626D);
    QColor good = QColor::fromRgba(0xFF15803D);
    QColor goodGround = QColor::fromRgba(0xFFDCFCE7);
    QColor amber = QColor::fromRgba(0xFFA16207);
    QColor amberGround = QColor::fromRgba(0xFFFEF3C7);
    QColor waiting = QColor::fromRgba(0xFFF59E0B);
    QColor scheduleDate = QColor::fromRgba(0xFF8B1E2D);
    QColor error = QColor::fromRgba(0xFFB91C1C);
};

inline WhatsAppAssistantColours whatsAppAssistantColours(const Theme &theme)
{
    WhatsAppAssistantColours colours;
    const bool olive = theme.paletteOrDefault().olive;
    colours.accent = QColor::fromRgba(olive ? 0xFFE0701A : 0xFFD10C35);
    colours.workspace = QColor::fromRgba(olive ? 0xFFF6F1E8 : 0xFFF3F3F5);
    colours.cardBottom = QColor::fromRgba(olive ? 0xFFF7F5EE : 0xFFFBFBFD);
    colours.cardBorder = QColor::fromRgba(olive ? 0xFFECE4D6 : 0xFFE8E8EE);
    colours.cardShadow = QColor::fromRgba(olive ? 0xFF3A4629 : 0xFF17171B);
    colours.plainIcon = QColor::fromRgba(olive ? 0xFF3A4629 : 0xFFD10C35);
    if (olive) {
        colours.darkCard
            = { QColor::fromRgba(0xFF4A6B35), QColor::fromRgba(0xFF2F4A22), QColor::fromRgba(0xFF1F3018) };
    } else {
        const auto banner = theme.paletteOrDefault().banner();
        colours.darkCard = { banner.first, banner.second };
    }
    return colours;
}

} // namespace rarade
