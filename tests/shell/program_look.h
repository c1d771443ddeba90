#pragma once

#include "app/shell/rarade_app.h"
#include "app/ui/fonts.h"
#include "app/ui/reading_direction_style.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <QFont>

// The look the program gives every page while it stands: its bundled fonts, its style and the
// root's theme with the readable text scale, so that widths measured in a test are the widths a
// user sees. The application's font and theme return to what they were when it goes.
namespace rarade::test {

class ProgramLook {
public:
    explicit ProgramLook(bool olive = true)
        : font_(QApplication::font())
        , theme_(Theme::application())
    {
        installApplicationFont();
        installReadingDirectionStyle();
        Theme::setApplication(RaradeApp::rootTheme(olive, nullptr));
    }
    ~ProgramLook()
    {
        Theme::setApplication(theme_);
        QApplication::setFont(font_);
    }
    ProgramLook(const ProgramLook &) = delete;
    ProgramLook &operator=(const ProgramLook &) = delete;

private:
    QFont font_;
    Theme theme_;
};

} // namespace rarade::test
