/*
 * Fills the legal library's colours; just the two notice colours depend on the theme's dark flag.
 */
#include "app/ui/theme_library.h"

#include "app/ui/theme.h"

namespace rarade {

LibraryColours libraryColours(const Theme &theme)
{
    const auto rgb = [](QRgb value) { return QColor::fromRgba(value); };
    LibraryColours colours;
    colours.warning = theme.dark ? rgb(0xFFE0A95C) : rgb(0xFF8A5A14);
    colours.muted = theme.dark ? rgb(0xFFA1A8B3) : rgb(0xFF6B7280);
    colours.wine = rgb(0xFF7A1F35);
    colours.nearBlack = rgb(0xFF16181D);
    colours.slateBlue = rgb(0xFF3E5573);
    colours.brightRed = rgb(0xFFD2193A);
    colours.darkRed = rgb(0xFF7C0D1E);
    colours.lightGrey = rgb(0xFFF4F5F7);
    colours.onFeature = rgb(0xFFFFFFFF);
    const QColor paleGrey = rgb(0xFFD9DCE1);
    // The order must match ShelfColour, from 0 slateBlue to 8 silverGrey; the tenth spine repeats
    // the first and has no name there. Colours are copied here, so the fields used must already be
    // set.
    colours.spines = { colours.slateBlue, rgb(0xFFA31D3B), paleGrey, rgb(0xFF36393F), colours.darkRed,
        colours.onFeature, colours.nearBlack, colours.brightRed, rgb(0xFFB4B9C2), colours.slateBlue };
    colours.shelfBand = rgb(0xFFE5E7EB);
    colours.shelfBase = paleGrey;
    return colours;
}

} // namespace rarade
