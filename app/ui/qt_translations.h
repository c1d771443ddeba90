#pragma once

// Qt's own texts (its file chooser, its standard buttons and menus) in the program's language, from
// the Qt translations the system installs.
namespace rarade {

// Installs Qt's Arabic translation for arabic, or takes it away for English (Qt's own texts are
// English). Returns whether Qt's texts are in the language asked for: false when arabic and no
// Arabic translation is installed, which leaves them English.
bool useQtTranslations(bool arabic);

} // namespace rarade
