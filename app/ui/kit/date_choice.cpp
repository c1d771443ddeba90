#include "app/ui/kit/date_choice.h"

#include "app/ui/kit/office_icons.h"
#include "app/ui/reading_direction.h"
#include "app/ui/theme.h"
#include "app/ui/theme_arabic_dates.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace rarade::forms {

namespace {

// Qt's calendar names its parts; these are the ones whose texts it writes itself.
constexpr auto gridName = "qt_calendar_calendarview";
constexpr auto monthButtonName = "qt_calendar_monthbutton";
constexpr auto yearButtonName = "qt_calendar_yearbutton";

QLocale english()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// The grid writes its day numbers in the locale of the cell's option; the Arabic locale that names
// the weekdays would write them in Arabic-Indic digits. This hands every cell an English locale.
class WesternDigitCells : public QAbstractItemDelegate {
public:
    WesternDigitCells(QAbstractItemDelegate *cells, QObject *parent)
        : QAbstractItemDelegate(parent)
        , cells_(cells)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        cells_->paint(painter, western(option), index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return cells_->sizeHint(western(option), index);
    }

private:
    static QStyleOptionViewItem western(const QStyleOptionViewItem &option)
    {
        QStyleOptionViewItem out(option);
        out.locale = english();
        return out;
    }

    QAbstractItemDelegate *cells_;
};

} // namespace

DayCalendar::DayCalendar(bool arabic, QWidget *parent)
    : QCalendarWidget(parent)
    , arabic_(arabic)
{
    setLayoutDirection(readingDirection(arabic));
    // The month arrows in the header's text colour: the style's own pictures are green. Set after
    // the direction, whose change gives the calendar its own pictures again.
    const QColor onHeader = palette().color(QPalette::HighlightedText);
    const std::pair<const char *, bool> arrows[]
        = { { "qt_calendar_prevmonth", true }, { "qt_calendar_nextmonth", false } };
    for (const auto &[name, back] : arrows) {
        if (auto *button = findChild<QToolButton *>(QLatin1String(name))) {
            button->setIcon(
                glyphIcon(filledIcon(back != arabic ? "chevron_left" : "chevron_right"), 24, onHeader));
        }
    }
    // English numbers everywhere (the year, its spin box, the days); in Arabic only the weekday
    // names come from the Arabic locale, and the month names are set below.
    setLocale(english());
    if (arabic) {
        auto *grid = findChild<QTableView *>(QLatin1String(gridName));
        grid->setLocale(QLocale(QLocale::Arabic));
        grid->setItemDelegate(new WesternDigitCells(grid->itemDelegate(), this));
    }
    // After the locale: a change of locale sets the first day of the week again.
    setFirstDayOfWeek(Qt::Sunday);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    QTextCharFormat weekend;
    weekend.setForeground(Theme::of(parent).scheme.error);
    for (const Qt::DayOfWeek day : { Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Sunday }) {
        setWeekdayTextFormat(day, QTextCharFormat());
    }
    setWeekdayTextFormat(Qt::Friday, weekend);
    setWeekdayTextFormat(Qt::Saturday, weekend);
    setDateRange(firstChoosableDate, lastChoosableDate);
    // The calendar writes the month's name again whenever its page changes.
    connect(this, &QCalendarWidget::currentPageChanged, this, &DayCalendar::nameMonths);
    nameMonths();
}

void DayCalendar::nameMonths()
{
    if (!arabic_) {
        return;
    }
    if (auto *button = findChild<QToolButton *>(QLatin1String(monthButtonName))) {
        button->setText(WesternDigitArabicMaterial::monthName(monthShown()));
        if (QMenu *menu = button->menu()) {
            const auto actions = menu->actions();
            for (int i = 0; i < actions.size() && i < 12; ++i) {
                actions[i]->setText(WesternDigitArabicMaterial::monthName(i + 1));
            }
        }
    }
}

QString DayCalendar::monthTitle() const
{
    const auto *month = findChild<QToolButton *>(QLatin1String(monthButtonName));
    const auto *year = findChild<QToolButton *>(QLatin1String(yearButtonName));
    return (month ? month->text() : QString()) + QLatin1Char(' ') + (year ? year->text() : QString());
}

void DayCalendar::resizeEvent(QResizeEvent *event)
{
    QCalendarWidget::resizeEvent(event);
    fitDayNames();
}

void DayCalendar::fitDayNames()
{
    const auto *grid = findChild<QTableView *>(QLatin1String(gridName));
    if (!grid) {
        return;
    }
    const QFontMetrics metrics(grid->font());
    // The room a column gives a name, less the cell's margins. The calendar's own width: its grid is
    // laid out to it only after this.
    const int room = width() / 7 - 2 * metrics.averageCharWidth();
    int widest = 0;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        widest
            = std::max(widest, metrics.horizontalAdvance(grid->locale().dayName(day, QLocale::ShortFormat)));
    }
    const auto format
        = widest <= room ? QCalendarWidget::ShortDayNames : QCalendarWidget::SingleLetterDayNames;
    if (horizontalHeaderFormat() != format) {
        setHorizontalHeaderFormat(format);
    }
}

QString DayCalendar::columnTitle(int column) const
{
    // The grid's first row holds the names.
    const auto *grid = findChild<QTableView *>(QLatin1String(gridName));
    return grid ? grid->model()->index(0, column).data().toString() : QString();
}

Task<std::optional<QDate>> chooseDate(
    QWidget *parent, QString title, QDate shown, std::optional<DateRange> range)
{
    const bool arabic
        = (parent ? parent->layoutDirection() : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    auto *picker = new QDialog(parent);
    picker->setObjectName(QStringLiteral("datePicker"));
    picker->setWindowTitle(title);
    picker->setLayoutDirection(readingDirection(arabic));
    auto *layout = new QVBoxLayout(picker);
    auto *calendar = new DayCalendar(arabic, picker);
    calendar->setObjectName(QStringLiteral("calendar"));
    if (range) {
        calendar->setDateRange(range->first, range->last);
    }
    calendar->setSelectedDate(shown);
    layout->addWidget(calendar);
    QObject::connect(calendar, &QCalendarWidget::clicked, picker, &QDialog::accept);
    QObject::connect(calendar, &QCalendarWidget::activated, picker, &QDialog::accept);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // Taken while the picker closes: it is gone by the time the wait ends.
    auto chosen = std::make_shared<std::optional<QDate>>();
    QObject::connect(picker, &QDialog::accepted, picker, [calendar, chosen] {
        if (calendar->selectedDate().isValid()) {
            *chosen = calendar->selectedDate();
        }
    });
    picker->open();
    co_await awaitDialog(picker);
    co_return std::optional<QDate>(*chosen);
}

} // namespace rarade::forms

#include "moc_date_choice.cpp"
