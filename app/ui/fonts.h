#pragma once

#include <QFont>
#include <QString>

// Registers the bundled fonts with the application from the resources (":/assets/fonts/"), once.
// Cairo 600-900, Noto Sans Arabic, DejaVu Sans and the three Material Icons families.
namespace rarade {

struct IconFontFamilies {
    QString filled, outlined, rounded;
};

// Returns false when a font could not be read or registered.
bool registerApplicationFonts();
// The default font of the application: "Cairo", then "NotoSansArabic", at 14 pixels. Registers
// the bundled fonts and makes it the font of every widget that sets none of its own.
void installApplicationFont();

// The font at factor times its size, in the unit it carries: the theme's fonts are set in pixels,
// whose point size reads -1. Never smaller than one pixel or a tenth of a point.
QFont scaledFont(QFont font, double factor);

// The family names the icon fonts registered under (empty before registration).
const IconFontFamilies &iconFontFamilies();

} // namespace rarade
