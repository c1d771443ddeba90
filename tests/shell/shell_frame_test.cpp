// The drawer's sidebar as a user sees and works it (its marked row against the drawer, the keyboard,
// long labels) and the phone bar's labels at phone widths, under the program's own fonts and theme.
#include "app/shell/main_shell.h"
#include "app/shell/shell_frame.h"
#include "tests/shell/program_look.h"
#include "tests/shell/shell_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cmath>

namespace rarade::test {
namespace {

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted by how
// bright it looks. The weights add up to 1, so black gives 0 and white gives 1.
double luminance(const QColor &colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

// WCAG contrast ratio. The lighter colour is always put on top, so the order of the arguments
// doesn't matter. Equal colours give 1, and black with white gives (1 + 0.05) / (0 + 0.05) = 21.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Allows two steps of difference in each channel, which absorbs rounding when translucent colours
// are blended. A red of 100 matches 102 but not 103. Alpha is not compared.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
        && std::abs(a.blue() - b.blue()) <= 2;
}

class ShellFrame : public ShellTest {
protected:
    // Null when nothing has the focus or when something other than a sidebar row has it. Cells of
    // the phone bar don't count, as their names start with "phone-nav-".
    QWidget *focusedRow() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && focus->objectName().startsWith(u"nav-") ? focus : nullptr;
    }
    // Opens the drawer and tabs from the search field until a row of the sidebar has the focus.
    QWidget *tabToARow()
    {
        shell::openDrawer(shown<QWidget>(u"phone-frame"_qs));
        shown<QLineEdit>(u"global-search"_qs)->setFocus();
        // Each Tab goes to whichever widget has the focus at that moment. The limit of 40 keeps a
        // broken tab order from looping forever; the result is then null and the caller's
        // assertion fails.
        for (int i = 0; i < 40 && !focusedRow(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return focusedRow();
    }
};

TEST_F(ShellFrame, TheMarkedRowStandsOutOfTheDrawerAndItsWhiteTextReads)
{
    for (const bool olive : { true, false }) {
        SCOPED_TRACE(olive ? "olive" : "red");
        // Lives for one round. The window is dropped and opened again after it is set, so the
        // shell is built under this round's look, and dropped once more before the look goes out
        // of scope.
        const ProgramLook look(olive);
        window_.reset();
        openDemo(true);
        language_ = "ar";
        openShell(700);
        QTest::mouseClick(shown<QWidget>(u"shell-menu"_qs), Qt::LeftButton);
        settle();
        QWidget *drawer = shown<QWidget>(u"shell-drawer"_qs);
        QWidget *row = shown<QWidget>(u"nav-dashboard"_qs);
        ASSERT_TRUE(drawer && row);
        // The colours below are only worth measuring on a marked row, so the test stops if the
        // dashboard isn't the selected one.
        ASSERT_TRUE(row->property("marked").toBool());
        const QImage picture = drawer->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        const auto at = [&](QPoint point) {
            // Widget positions are in logical pixels and the grabbed picture is in device pixels.
            // At a ratio of 2, a point that maps to (100, 40) in the drawer is read from pixel
            // (200, 80).
            return picture.pixelColor((QPointF(row->mapTo(drawer, point)) * ratio).toPoint());
        };
        // Inside the row above its text, and in the gap just above the row.
        const QColor fill = at(QPoint(row->width() / 2, 4));
        // Two pixels above the row's top edge, which is outside the row but still in the drawer's
        // picture.
        const QColor background = at(QPoint(row->width() / 2, -2));
        const DesktopPalette palette { olive };
        EXPECT_TRUE(near(background, palette.deep())) << background.name().toStdString();
        EXPECT_GE(contrast(fill, background), 1.5) << fill.name().toStdString();
        // Read from the palette and not from the picture, where smoothed glyph edges mix the text
        // colour with the fill.
        const QColor text = row->findChild<QLabel *>(u"label"_qs)->palette().color(QPalette::WindowText);
        EXPECT_EQ(text, QColor(Qt::white));
        // 4.5 is the WCAG AA minimum for text of normal size.
        EXPECT_GE(contrast(text, fill), 4.5);
        // Olive takes the banner's start, opaque; the red brand's row is as it was.
        const QColor expected
            = olive ? palette.banner().first : over(withAlpha(palette.brand(), 140), palette.deep());
        // The picture holds the colour after blending, so the translucent red fill is laid over
        // the drawer's colour before it is compared.
        EXPECT_TRUE(near(fill, expected)) << fill.name().toStdString();
        window_.reset();
    }
}

TEST_F(ShellFrame, TabReachesTheRowsWhichShowTheFocusAndEnterOrSpaceChooses)
{
    const struct {
        Qt::Key key;
        const char *name;
    } keys[] = { { Qt::Key_Return, "Return" }, { Qt::Key_Enter, "Enter" }, { Qt::Key_Space, "Space" } };
    openDemo(true);
    MainShell &shell = openShell(700);
    window_->activateWindow();
    // Keyboard focus needs an active window; without one, focusWidget() is null and the Tab
    // presses have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    for (const auto &row : keys) {
        SCOPED_TRACE(row.name);
        // Choosing a row closes the drawer, so every round opens it again and tabs in from the
        // search field.
        QWidget *focused = tabToARow();
        ASSERT_TRUE(focused);
        // Moves on to an unmarked row, so that the choice changes the selection.
        while (focused->property("marked").toBool()) {
            QTest::keyClick(focused, Qt::Key_Tab);
            focused = focusedRow();
            ASSERT_TRUE(focused);
        }
        // The same row is grabbed with and without the focus, so any difference between the
        // pictures is the focus mark.
        const QImage withFocus = focused->grab().toImage();
        focused->clearFocus();
        EXPECT_NE(withFocus, focused->grab().toImage()) << "no focus mark";
        focused->setFocus();
        // Drops the four characters of "nav-", so "nav-faq" gives "faq". It is read before the key
        // press, so the later checks don't need the row.
        const QString key = focused->objectName().mid(4);
        QTest::keyClick(focused, row.key);
        settle();
        EXPECT_FALSE(shell::drawerOpen(shown<QWidget>(u"phone-frame"_qs)));
        settle();
        EXPECT_EQ(shell.selection().key, key);
    }
}

// Goes straight to one known row, so unlike the test above it doesn't depend on the tab order.
TEST_F(ShellFrame, TheDrawersRowsAreChosenFromTheKeyboardAndCloseIt)
{
    openDemo(true);
    MainShell &shell = openShell(700);
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::mouseClick(shown<QWidget>(u"shell-menu"_qs), Qt::LeftButton);
    QWidget *row = shown<QWidget>(u"nav-faq"_qs);
    ASSERT_TRUE(row);
    row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row, Qt::Key_Space);
    settle();
    EXPECT_EQ(shell.selection().key, u"faq"_qs);
    EXPECT_FALSE(shell::drawerOpen(shown<QWidget>(u"phone-frame"_qs)));
}

// Builds the frame from a hand-made model without the main shell, so the label's length and the
// number of rows are under the test's control.
TEST_F(ShellFrame, ALongLabelEndsInAnEllipsisShortOfTheScrollBar)
{
    const struct {
        bool arabic;
        QString label;
    } rows[] = {
        { false, u"Client, case and internal file registers of every branch of the office"_qs },
        { true, u"سجلات الموكلين والقضايا والملفات الداخلية لكل فروع المكتب"_qs },
    };
    for (const auto &[arabic, longLabel] : rows) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        shell::FrameModel model;
        model.arabic = arabic;
        model.sidebar = { { u"dashboard"_qs, u"Home"_qs, roundedIcon("home") },
            { u"cases"_qs, longLabel, roundedIcon("balance") } };
        // Enough rows to overflow the height of 500 and bring up the vertical scroll bar, which is
        // asserted below. Their shared key does no harm, since only the "cases" and "dashboard"
        // rows are looked up.
        for (int i = 0; i < 20; ++i) {
            model.sidebar.push_back({ u"faq"_qs, u"Help"_qs, roundedIcon("help") });
        }
        model.markedSidebarKey = u"cases"_qs;
        QWidget window;
        // Child widgets inherit the direction, so in the Arabic round the layout is mirrored.
        window.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        QWidget *frame = shell::buildFrame(model, new QWidget, {}, &window);
        frame->resize(1000, 500);
        window.resize(1000, 500);
        window.show();
        shell::openDrawer(frame);
        settle();
        auto *scroll = frame->findChild<QScrollArea *>(u"sidebar-scroll"_qs);
        ASSERT_TRUE(scroll);
        ASSERT_TRUE(scroll->verticalScrollBar()->isVisible());
        // A maximum of 0 means there is nothing to scroll sideways: the long label has not widened
        // the list.
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
        const auto *label = frame->findChild<QWidget *>(u"nav-cases"_qs)->findChild<QLabel *>(u"label"_qs);
        // The shortened string is the label's actual text, so the full wording has to survive in
        // the tooltip.
        EXPECT_TRUE(label->text().endsWith(u"…"_qs)) << label->text().toStdString();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
        EXPECT_EQ(label->toolTip(), longLabel);
        const auto *home = frame->findChild<QWidget *>(u"nav-dashboard"_qs)->findChild<QLabel *>(u"label"_qs);
        // The counter-case: a label that fits keeps its text and gets no tooltip.
        EXPECT_EQ(home->text(), u"Home"_qs);
        EXPECT_TRUE(home->toolTip().isEmpty());
    }
}

// Each label of the bottom bar shows whole inside its cell as the label draws it, wrapped where
// it wraps.
TEST_F(ShellFrame, ThePhoneBarsLabelsShowWholeAtPhoneWidths)
{
    // Declared outside the loops, so it outlives each window opened in them.
    const ProgramLook look;
    for (const char *language : { "ar", "en" }) {
        for (const int width : { 400, 420 }) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(width));
            window_.reset();
            openDemo(true);
            language_ = language;
            openShell(width);
            const QStringList keys = shownNames(u"phone-nav-"_qs);
            // Also keeps the loop below from passing without having checked a single label.
            ASSERT_EQ(keys.size(), 4);
            for (const QString &key : keys) {
                SCOPED_TRACE(key.toStdString());
                auto *cell = shown<QPushButton>(u"phone-nav-"_qs + key);
                auto *label = cell->findChild<QLabel *>(u"label"_qs);
                // A label's geometry is in its parent's coordinates, so this holds only while the
                // label sits directly in the cell.
                EXPECT_TRUE(cell->rect().contains(label->geometry()));
                EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
                const QRect room = label->contentsRect();
                // Measures the way the label draws. Without the wrap flag, a label that wraps onto
                // two lines would be measured as one long line and fail on width.
                const int flags = Qt::AlignHCenter | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
                // The result can be larger than the room passed in, which is how text that doesn't
                // fit shows up in the two checks below.
                const QRect needed = label->fontMetrics().boundingRect(room, flags, label->text());
                EXPECT_LE(needed.width(), room.width()) << label->text().toStdString();
                EXPECT_LE(needed.height(), room.height()) << label->text().toStdString();
            }
            window_.reset();
        }
    }
}

} // namespace
} // namespace rarade::test
