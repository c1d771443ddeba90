#pragma once

#include <QColor>

#include <array>
#include <utility>

class QWidget;

// The palette in force, olive or red brand, with the colour roles every visual piece colours itself
// by. A theme carries at most one; a theme without one reads as the red brand.
namespace rarade {

struct DesktopPalette {
    bool olive = false;

    // The palette of the theme in force at widget (its own, an ancestor's or the application's).
    static DesktopPalette of(const QWidget *widget);

    QColor brand() const { return olive ? QColor::fromRgba(0xFF3A4629) : QColor::fromRgba(0xFFD10C35); }
    QColor nativePrimary() const
    {
        return olive ? QColor::fromRgba(0xFF3A4629) : QColor::fromRgba(0xFFC8102E);
    }
    // What is drawn on the brand colour and on the deep and banner colours: text and icons at full
    // strength, the light overlays, rims and sheens of glass pieces at a lower alpha (0-255).
    QColor onBrand(int alpha = 255) const { return QColor(255, 255, 255, alpha); }
    // The shade laid over a page below an open drawer.
    QColor scrim() const { return QColor(0, 0, 0, 90); }
    // Darkening, the same under both palettes: shadows, a pressed piece's shade, the dimmed outside
    // of a crop and the shade mixed into a colour, at alpha (0-255).
    QColor shade(int alpha = 255) const { return QColor(0, 0, 0, alpha); }
    // The blue-grey of a glass piece's lower rim and the chrome's rim, at alpha.
    QColor rimShade(int alpha = 255) const { return QColor(0x28, 0x38, 0x50, alpha); }
    // The ground of the legal news band on the home.
    QColor newsBand() const { return QColor::fromRgba(0xFF7A1F2B); }
    // The grey of calendar days that offer no choice.
    QColor idleDay() const { return QColor::fromRgba(0xFF9E9E9E); }
    // The white of paper-like cards and printed sheets, the same under both palettes.
    QColor sheet() const { return QColor(255, 255, 255); }
    QColor ink() const { return olive ? QColor::fromRgba(0xFF252A1A) : QColor::fromRgba(0xFF17171B); }
    QColor muted() const { return olive ? QColor::fromRgba(0xFF6F6A58) : QColor::fromRgba(0xFF6B7280); }
    QColor surface() const { return olive ? QColor::fromRgba(0xFFFBF8F2) : QColor::fromRgba(0xFFFFFFFF); }
    QColor page() const { return olive ? QColor::fromRgba(0xFFF4EFE6) : QColor::fromRgba(0xFFF3F3F5); }
    QColor deep() const { return olive ? QColor::fromRgba(0xFF3A4629) : QColor::fromRgba(0xFF17171B); }
    QColor accent() const { return olive ? QColor::fromRgba(0xFFFF8F3A) : QColor::fromRgba(0xFFD10C35); }
    // Start first.
    std::pair<QColor, QColor> banner() const
    {
        return olive ? std::pair { QColor::fromRgba(0xFF526C35), QColor::fromRgba(0xFF3A4629) }
                     : std::pair { QColor::fromRgba(0xFF303542), QColor::fromRgba(0xFF17171B) };
    }
    // The fill of the marked row of the drawer's sidebar, which stands on the deep colour. The olive
    // brand is the deep colour itself, so the olive row takes the lighter banner start, opaque.
    QColor sidebarMarked() const { return olive ? banner().first : QColor::fromRgba(0x8CD10C35); }
    std::array<QColor, 3> highlight() const
    {
        if (olive) {
            return { QColor::fromRgba(0xFFFFC08C), QColor::fromRgba(0xFFFF8F3A),
                QColor::fromRgba(0xFFE0701F) };
        }
        return { QColor::fromRgba(0xFFF0505F), QColor::fromRgba(0xFFC8102E), QColor::fromRgba(0xFFA50C25) };
    }

    bool operator==(const DesktopPalette &) const = default;
};

// colour with its alpha set to alpha (of 255).
QColor withAlpha(QColor colour, int alpha);
// top blended over the opaque colour below by top's alpha.
QColor over(const QColor &top, const QColor &below);
// colour mixed amount (0..1) towards target.
QColor mixed(const QColor &colour, const QColor &target, double amount);

} // namespace rarade
