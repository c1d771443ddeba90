/*
 * Maps a theme's colour scheme onto a QPalette in two passes. The first gives each listed role one
 * colour for every widget state, the second replaces the text and highlight colours of disabled
 * widgets. The result is a plain value, so a later change of theme needs a new call.
 */
#include "app/ui/theme_palette.h"

#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <utility>

namespace rarade {

QPalette widgetPalette(const Theme &theme)
{
    // A default-constructed QColor is invalid, so a theme that sets no canvas gets the surface as
    // its window ground.
    const QColor ground = theme.canvas.isValid() ? theme.canvas : theme.scheme.surface;
    // Alpha 97 of 255 is about 38 percent.
    const QColor faint = over(withAlpha(theme.scheme.onSurface, 97), theme.scheme.surface);
    QPalette out;
    // Tooltips invert the pair: onSurface is their ground and surface their text.
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        { QPalette::Window, ground },
        { QPalette::WindowText, theme.scheme.onSurface },
        { QPalette::Base, theme.scheme.surface },
        { QPalette::AlternateBase, theme.scheme.surfaceLow },
        { QPalette::Text, theme.scheme.onSurface },
        { QPalette::Button, theme.scheme.surface },
        { QPalette::ButtonText, theme.scheme.onSurface },
        { QPalette::BrightText, theme.scheme.onPrimary },
        { QPalette::PlaceholderText, theme.scheme.onSurfaceVariant },
        { QPalette::Highlight, theme.scheme.primary },
        { QPalette::HighlightedText, theme.scheme.onPrimary },
        { QPalette::Link, theme.scheme.primary },
        { QPalette::LinkVisited, theme.scheme.primary },
        { QPalette::ToolTipBase, theme.scheme.onSurface },
        { QPalette::ToolTipText, theme.scheme.surface },
        // The style's bevels and frames: the outline's shades over the surface.
        { QPalette::Light, theme.scheme.surface },
        { QPalette::Midlight, theme.scheme.surfaceLow },
        { QPalette::Mid, over(theme.scheme.outlineVariant, theme.scheme.surface) },
        { QPalette::Dark, over(theme.scheme.outline, theme.scheme.surface) },
        { QPalette::Shadow, over(withAlpha(theme.scheme.onSurface, 140), theme.scheme.surface) },
    };
    // setColor without a group writes the active, inactive and disabled groups alike, so the
    // disabled colours must follow this loop or it would overwrite them.
    for (const auto &[role, colour] : roles) {
        out.setColor(role, colour);
    }
    for (const QPalette::ColorRole role :
        { QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText }) {
        out.setColor(QPalette::Disabled, role, faint);
    }
    out.setColor(QPalette::Disabled, QPalette::Highlight,
        over(withAlpha(theme.scheme.primary, 90), theme.scheme.surface));
    return out;
}

} // namespace rarade
