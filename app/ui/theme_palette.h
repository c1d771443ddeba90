#pragma once

#include <QPalette>

// The colours Qt's own widgets draw from (a window's ground, fields, the calendar's header, check
// boxes, scroll bars), from a theme's roles, so that nothing the style draws keeps its own greys.
namespace rarade {

struct Theme;

QPalette widgetPalette(const Theme &theme);

} // namespace rarade
