#include "app/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace rarade {

bool useQtTranslations(bool arabic)
{
    // One translator for the process, owned by the application so that it goes before it; read from
    // disk once, installed and taken away as the language switches.
    static QTranslator *translator = nullptr;
    static bool active = false;
    if (!arabic) {
        if (active) {
            QCoreApplication::removeTranslator(translator);
            active = false;
        }
        return true;
    }
    if (active) {
        return true;
    }
    if (!translator) {
        auto *loaded = new QTranslator(QCoreApplication::instance());
        if (!loaded->load(QStringLiteral("qtbase_ar"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete loaded;
            return false;
        }
        translator = loaded;
    }
    active = QCoreApplication::installTranslator(translator);
    return active;
}

} // namespace rarade
