/*
 * Switches Qt's own translations between Arabic and English and reads one QFileDialog text after
 * each switch.
 */
#include "app/ui/qt_translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>

namespace rarade {
namespace {

// Qt's file chooser and standard buttons follow the program's language, in and out again.
TEST(QtTranslations, QtsOwnTextsFollowTheLanguage)
{
    const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
    const auto arabicLetters = [](const QString &text) {
        return std::any_of(
            text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; });
    };
    // Arabic comes twice in a row, so asking again for the current language must succeed and keep
    // the text.
    const struct {
        bool arabic;
        bool arabicText;
    } steps[] = { { false, false }, { true, true }, { true, true }, { false, false }, { true, true } };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.arabic ? "Arabic" : "English");
        ASSERT_TRUE(useQtTranslations(step.arabic));
        EXPECT_EQ(arabicLetters(lookIn()), step.arabicText) << lookIn().toStdString();
    }
    // The steps end in Arabic, and translations apply to the whole application, so later tests
    // would inherit them without this.
    useQtTranslations(false);
    EXPECT_EQ(lookIn(), QStringLiteral("Look in:"));
}

} // namespace
} // namespace rarade
