/*
 * Checks the calendar widget and the date picker dialog in Arabic and English: month and weekday
 * names, the weekend colour, the digits of the days and the layout direction. The calendar tests
 * build a DayCalendar directly and reach its inner parts by object name. The picker tests call
 * forms::chooseDate, find the open dialog under the page, finish it by choosing or rejecting, and
 * then collect the result with runToEnd. The last test saves pictures of both pickers and of a row
 * of Arabic buttons.
 */
#include "kit_test_support.h"

#include "app/ui/kit/date_choice.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/theme_arabic_dates.h"
#include "tests/support/run_to_end.h"
#include "tests/support/screenshot_test.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

using namespace rarade;
using rarade::forms::DayCalendar;

using DateChoiceTest = KitTest;

namespace {

// The name is the one QCalendarWidget gives its inner table view; the result is null when no child
// has it.
QTableView *grid(DayCalendar &calendar)
{
    return calendar.findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
}

// The grid's rows of days, without the row of weekday names.
QImage dayRows(DayCalendar &calendar)
{
    QTableView *view = grid(calendar);
    const QImage all = view->viewport()->grab().toImage();
    // Row 0 holds the weekday names, so the top of row 1 is where the days begin. The height is
    // cut by the same amount, since a copy reaching past the picture would gain blank rows.
    const int top = view->rowViewportPosition(1);
    return all.copy(0, top, all.width(), all.height() - top);
}

} // namespace

TEST_F(DateChoiceTest, TheCalendarIsTheOfficesInEitherLanguage)
{
    struct Case {
        bool arabic;
        Qt::LayoutDirection direction;
        const char *december;
        const char *january;
        const char *sunday;
        const char *friday;
        const char *saturday;
    };
    for (const Case &c :
        { Case { true, Qt::RightToLeft, "ديسمبر 2026", "يناير 2027", "الأحد", "الجمعة", "السبت" },
            Case { false, Qt::LeftToRight, "December 2026", "January 2027", "Sun", "Fri", "Sat" } }) {
        DayCalendar calendar(c.arabic);
        calendar.setSelectedDate(QDate(2026, 12, 27));
        EXPECT_EQ(calendar.layoutDirection(), c.direction) << c.arabic;
        EXPECT_EQ(calendar.monthTitle(), QString::fromUtf8(c.december)) << c.arabic;
        if (c.arabic) {
            EXPECT_EQ(calendar.monthTitle(),
                WesternDigitArabicMaterial::formatDate(
                    QDate(2026, 12, 1), WesternDigitArabicMaterial::DateFormat::yearMonth));
        }
        // Turning the page leaves 27 December 2026 selected, so the title has to follow the page
        // and not the selection. The step also crosses a year: both the month and the year must
        // change.
        calendar.setCurrentPage(2027, 1);
        EXPECT_EQ(calendar.monthTitle(), QString::fromUtf8(c.january)) << c.arabic;
        const QMenu *months
            = calendar.findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"))->menu();
        ASSERT_NE(months, nullptr);
        // Actions count from zero, so 11 is December. The section before the first space cuts
        // "December 2026" down to "December", as the menu names months without a year.
        EXPECT_EQ(months->actions().value(11)->text(), QString::fromUtf8(c.december).section(u' ', 0, 0))
            << c.arabic;

        // With Sunday first, columns 0, 5 and 6 are Sunday, Friday and Saturday.
        EXPECT_EQ(calendar.firstDayOfWeek(), Qt::Sunday) << c.arabic;
        EXPECT_EQ(calendar.columnTitle(0), QString::fromUtf8(c.sunday)) << c.arabic;
        EXPECT_EQ(calendar.columnTitle(5), QString::fromUtf8(c.friday)) << c.arabic;
        EXPECT_EQ(calendar.columnTitle(6), QString::fromUtf8(c.saturday)) << c.arabic;
        EXPECT_EQ(calendar.verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader) << c.arabic;
        // Oman's weekend, and only it.
        const QColor weekend = Theme::of(&calendar).scheme.error;
        // Qt numbers the days from Monday, 1, to Sunday, 7, so the loop covers the whole week, and
        // the five working days are checked for not being marked.
        for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
            const bool marked = day == Qt::Friday || day == Qt::Saturday;
            const QTextCharFormat format = calendar.weekdayTextFormat(Qt::DayOfWeek(day));
            // A format without a foreground still returns a colour from its brush, so the brush
            // style is checked before the colour is compared.
            EXPECT_EQ(
                format.foreground().style() != Qt::NoBrush && format.foreground().color() == weekend, marked)
                << c.arabic << " day " << day;
        }
        EXPECT_EQ(calendar.minimumDate(), QDate(1950, 1, 1));
        EXPECT_EQ(calendar.maximumDate(), QDate(2100, 1, 1));
    }
}

// On a phone's width the Arabic names would be cut to "الخمي…": each column takes its one-letter
// name there, and the short names again once there is room.
TEST_F(DateChoiceTest, WeekdayNamesFitTheirColumns)
{
    struct Case {
        bool arabic;
        int width;
        const char *sunday;
        const char *thursday;
    };
    // 300 pixels over seven columns leave at most about 42 for each, and 700 leave about 100. The
    // English names are expected unchanged at both widths.
    for (const Case &c : { Case { true, 300, "ح", "خ" }, Case { true, 700, "الأحد", "الخميس" },
             Case { false, 300, "Sun", "Thu" }, Case { false, 700, "Sun", "Thu" } }) {
        DayCalendar calendar(c.arabic);
        calendar.resize(c.width, 260);
        calendar.show();
        // Lets the show and resize events be handled, so that the columns have their final widths
        // before titles and widths are read.
        QApplication::processEvents();
        EXPECT_EQ(calendar.columnTitle(0), QString::fromUtf8(c.sunday)) << c.arabic << " " << c.width;
        EXPECT_EQ(calendar.columnTitle(4), QString::fromUtf8(c.thursday)) << c.arabic << " " << c.width;
        QTableView *view = grid(calendar);
        // Measured in the view's own font; a name exactly as wide as its column still passes.
        const QFontMetrics metrics(view->font());
        for (int column = 0; column < 7; ++column) {
            EXPECT_LE(metrics.horizontalAdvance(calendar.columnTitle(column)), view->columnWidth(column))
                << c.arabic << " " << c.width << " column " << column;
        }
    }
}

TEST_F(DateChoiceTest, ArabicDaysAreWrittenInTheDigitsZeroToNine)
{
    // Beside an English calendar laid out right to left, only the names over the days differ.
    DayCalendar arabic(true);
    DayCalendar english(false);
    // Without this the English columns would run the other way and the days would stand in
    // mirrored places.
    english.setLayoutDirection(Qt::RightToLeft);
    for (DayCalendar *calendar : { &arabic, &english }) {
        calendar->setSelectedDate(QDate(2026, 12, 27));
        // Not shown: neither is the active window, so their selections look alike.
        calendar->resize(420, 280);
        // Grabbing a hidden widget brings its layout up to date, so the viewport sizes compared
        // below are the final ones.
        calendar->grab();
    }
    // Pictures of different sizes are never equal, so a difference in layout is reported here and
    // not as a difference in digits.
    ASSERT_EQ(grid(arabic)->viewport()->size(), grid(english)->viewport()->size());
    EXPECT_EQ(dayRows(arabic), dayRows(english));
}

TEST_F(DateChoiceTest, ThePickerSpeaksThePagesLanguage)
{
    for (const Qt::LayoutDirection direction : { Qt::RightToLeft, Qt::LeftToRight }) {
        QWidget page;
        page.setLayoutDirection(direction);
        auto choice = forms::chooseDate(&page, QStringLiteral("Day"), QDate(2026, 12, 27));
        // The dialog is looked up before anything waits on the choice: it must be there as soon as
        // chooseDate returns.
        auto *picker = page.findChild<QDialog *>(QStringLiteral("datePicker"));
        ASSERT_NE(picker, nullptr);
        auto *calendar = picker->findChild<DayCalendar *>(QStringLiteral("calendar"));
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->arabic(), direction == Qt::RightToLeft);
        EXPECT_EQ(picker->layoutDirection(), direction);
        calendar->setSelectedDate(QDate(2027, 1, 2));
        // Stands in for the user's double click or Enter on a day. The selection was moved to the
        // same date first, as it would be by hand.
        emit calendar->activated(QDate(2027, 1, 2));
        EXPECT_EQ(test::runToEnd(std::move(choice)), std::optional<QDate>(QDate(2027, 1, 2)));
    }
}

namespace {

class DateChoiceScreenshots : public test::ScreenshotTest { };

TEST_F(DateChoiceScreenshots, PickersAndAnArabicRowOfIconButtons)
{
    for (const bool arabic : { true, false }) {
        QWidget page;
        page.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        auto choice = forms::chooseDate(&page, QStringLiteral("Day"), QDate(2026, 12, 27));
        auto *picker = page.findChild<QDialog *>(QStringLiteral("datePicker"));
        ASSERT_NE(picker, nullptr);
        save(*picker, arabic ? QStringLiteral("date_picker_ar") : QStringLiteral("date_picker_en"));
        // Closing without a date must end the choice as nullopt, not as the date it was opened
        // with.
        picker->reject();
        EXPECT_EQ(test::runToEnd(std::move(choice)), std::nullopt);
    }
    QWidget row;
    row.setLayoutDirection(Qt::RightToLeft);
    auto *buttons = new QHBoxLayout(&row);
    const QColor primary = Theme::of(&row).scheme.primary;
    for (const auto &[label, icon] :
        { std::pair { "فتح ملف القضية", "folder_open" }, std::pair { "انتقل إلى تاريخ", "calendar_month" },
            std::pair { "حفظ صورة PNG", "description" } }) {
        auto *button
            = new QPushButton(glyphIcon(filledIcon(icon), 18, primary), QString::fromUtf8(label), &row);
        button->setMinimumWidth(220);
        buttons->addWidget(button);
    }
    row.show();
    save(row, QStringLiteral("icon_buttons_ar"));
}

} // namespace
