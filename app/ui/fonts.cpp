#include "app/ui/fonts.h"

#include "app/ui/typography.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace rarade {

namespace {

Q_LOGGING_CATEGORY(lcFonts, "rarade.ui.fonts", QtWarningMsg)

IconFontFamilies families;

QString add(const char *file)
{
    QFile in(QStringLiteral(":/assets/fonts/") + QString::fromLatin1(file));
    if (!in.open(QIODevice::ReadOnly)) {
        qCWarning(lcFonts) << "font resource missing" << file;
        return {};
    }
    const int id = QFontDatabase::addApplicationFontFromData(in.readAll());
    const QStringList names = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || names.isEmpty()) {
        qCWarning(lcFonts) << "font not registered" << file;
        return {};
    }
    return names.first();
}

} // namespace

bool registerApplicationFonts()
{
    static const bool done = [] {
        bool ok = true;
        for (const char *file : { "Cairo-SemiBold.ttf", "Cairo-Bold.ttf", "Cairo-ExtraBold.ttf",
                 "Cairo-Black.ttf", "NotoSansArabic.ttf", "NotoSansArabic-Bold.ttf", "DejaVuSans.ttf" }) {
            ok = !add(file).isEmpty() && ok;
        }
        families.filled = add("MaterialIcons-Regular.ttf");
        families.outlined = add("MaterialIconsOutlined-Regular.woff");
        families.rounded = add("MaterialIconsRound-Regular.woff");
        // Font lists name Noto Sans Arabic without spaces.
        QFont::insertSubstitution(QStringLiteral("NotoSansArabic"), QStringLiteral("Noto Sans Arabic"));
        return ok && !families.filled.isEmpty() && !families.outlined.isEmpty()
            && !families.rounded.isEmpty();
    }();
    return done;
}

void installApplicationFont()
{
    registerApplicationFonts();
    QFont font;
    font.setFamilies({ QString::fromLatin1(cairoFamily), QString::fromLatin1(notoArabicFamily) });
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
}

const IconFontFamilies &iconFontFamilies()
{
    return families;
}

QFont scaledFont(QFont font, double factor)
{
    if (font.pixelSize() > 0) {
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * factor))));
    } else if (font.pointSizeF() > 0) {
        font.setPointSizeF(std::max(0.1, font.pointSizeF() * factor));
    }
    return font;
}

} // namespace rarade
