#pragma once

#include "app/core/json.h"

#include <QString>

// What the chrome's page is drawn in that the rest of the program holds: the colours of both
// palettes by the page's variable names, its texts in one language from the catalog, the page key
// of every destination and the key of the header's role. The page keeps none of them itself.
namespace rarade {

struct DesktopPalette;

// The page's colours under palette: each CSS variable's name (without "--") to its CSS colour.
Json desktopChromeColours(const DesktopPalette &palette);
// {"olive": colours, "red": colours}: the page switches between them without a new state.
Json desktopChromePalettes();
// The page's texts in one language: "chrome", "roles", "views" and "actions" by the page's names,
// and "statusWords", the office's Arabic status words to the English ones (none in Arabic).
Json desktopChromeTexts(bool arabic);
// The page key of every destination of the navigation table, by destination key.
Json desktopChromePageKeys();
// The key of the header's role text among the "roles" texts.
QString desktopRoleKey(const QString &role);

} // namespace rarade
