#pragma once

#include <QColor>

#include <array>

// The legal library's own colours, beside the theme: the warning of a comparative reference and the
// grey of the other notices, the two feature cards of its section grid, the very light grey of the
// gazette card, and the painted shelf (its spines' palette of ten in order, its bands and base).
namespace rarade {

struct Theme;

struct LibraryColours {
    QColor warning, muted;
    // Card 0's radial gradient, from the corner outwards, and card 1's diagonal one.
    QColor wine, nearBlack, slateBlue, brightRed, darkRed;
    QColor lightGrey, onFeature;
    std::array<QColor, 10> spines;
    QColor shelfBand, shelfBase;
};

// The library's colours under theme: the notices lighter on a dark surface.
LibraryColours libraryColours(const Theme &theme);

// Names of the shelf palette's entries, by index, for the tests and the benchmark to read.
enum class ShelfColour {
    slateBlue,
    crimson,
    paleGrey,
    charcoal,
    darkRed,
    white,
    nearBlack,
    brightRed,
    silverGrey
};

} // namespace rarade
