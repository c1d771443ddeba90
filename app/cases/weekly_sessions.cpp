/*
 * Keeps a week view in step with one model of hearings and three pieces of state: the chosen week,
 * the chosen day and the all-weeks flag. The navigation methods change that state and then call
 * rebuild(); a change of the model's rows calls it too and leaves the state alone. rebuild()
 * replaces the navigation row and the day cards but keeps the same register, handing it the
 * records to list. Times are Oman wall-clock values stored as UTC, so their date() is already the
 * Oman day.
 */
#include "app/cases/weekly_sessions.h"

#include "app/cases/register_rows.h"
#include "app/cases/work_register.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/work_strips.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/office_days.h"
#include "app/ui/page/record_list_model.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade {

namespace {

// Oman keeps no daylight saving time, so one fixed offset holds all year.
constexpr qint64 omanOffsetSeconds = 4 * 3600;

QString shortDate(const QDate &day)
{
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

} // namespace

// The clock is held by reference and must outlive the widget.
WeeklySessions::WeeklySessions(std::unique_ptr<RecordListModel> hearings, bool arabic, OpenAction onOpen,
    const Clock &clock, QWidget *parent)
    : QWidget(parent)
    , hearings_(hearings.release())
    , arabic_(arabic)
    , onOpen_(std::move(onOpen))
    , clock_(clock)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(12);
    header_ = new UserText(QString(), TextStyle { .size = 18, .weight = 700 }, this);
    header_->setObjectName(QStringLiteral("weeklyHeader"));
    range_ = new UserText(QString(), std::nullopt, this);
    range_->setObjectName(QStringLiteral("weeklyRange"));
    alignAtReadingStart(header_);
    alignAtReadingStart(range_);
    layout_->addWidget(header_);
    layout_->addWidget(range_);
    // Starts empty, and must exist before the first rebuild(), which moves it in the layout and
    // fills its model.
    work_ = new WorkRegister(work_rows::model({}, true, arabic_), arabic_, true, onOpen_, clock_, this);
    hearings_->setParent(this);
    connect(hearings_, &RecordListModel::rowsChanged, this, [this] { rebuild(); });
    rebuild();
}

QDateTime WeeklySessions::week(const QDateTime &time)
{
    // The date is read as it stands, with no zone change: Wednesday the 15th gives Sunday the 12th
    // at 00:00.
    return QDateTime(forms::officeWeekStart(time.date()), QTime(0, 0), Qt::UTC);
}

std::optional<QDateTime> WeeklySessions::omanDate(const Json &hearing)
{
    return work_rows::omanDate(hearing);
}

QDateTime WeeklySessions::today() const
{
    // At 21:30 UTC on Saturday it is 01:30 on Sunday in Oman, so the day, and with it the week, is
    // already the next one.
    const QDateTime oman = clock_.nowUtc().toUTC().addSecs(omanOffsetSeconds);
    return QDateTime(oman.date(), QTime(0, 0), Qt::UTC);
}

QDateTime WeeklySessions::shownWeek() const
{
    if (chosenWeek_) {
        return *chosenWeek_;
    }
    // The lower bound is midnight, so a hearing at 09:00 today still counts in the afternoon if
    // its row is marked upcoming. The rows need no order, as the earliest match is kept; without a
    // match the current week shows.
    const QDateTime now = today();
    std::optional<QDateTime> first;
    for (int row = 0; row < hearings_->rowCount(); ++row) {
        const QDateTime at = hearings_->value(row, "omanDate").toDateTime();
        if (at.isValid() && hearings_->value(row, "upcoming").toBool() && at >= now
            && (!first || at < *first)) {
            first = at;
        }
    }
    return week(first.value_or(now));
}

std::vector<int> WeeklySessions::weekRows() const
{
    const QDateTime start = shownWeek();
    std::vector<int> out;
    for (int row = 0; row < hearings_->rowCount(); ++row) {
        const QDateTime at = hearings_->value(row, "omanDate").toDateTime();
        // Both sides are UTC midnights of a week's first day, so equality is enough.
        if (at.isValid() && week(at) == start) {
            out.push_back(row);
        }
    }
    return out;
}

void WeeklySessions::previousWeek()
{
    // Steps from the week on view, even one found from the data, and pins the result so that later
    // loads no longer move it.
    chosenWeek_ = shownWeek().addDays(-7);
    selectedDay_.reset();
    allWeeks_ = false;
    rebuild();
}

void WeeklySessions::thisWeek()
{
    // Pins the current week; it does not go back to following the next hearing.
    chosenWeek_ = week(today());
    selectedDay_.reset();
    allWeeks_ = false;
    rebuild();
}

void WeeklySessions::nextWeek()
{
    chosenWeek_ = shownWeek().addDays(7);
    selectedDay_.reset();
    allWeeks_ = false;
    rebuild();
}

void WeeklySessions::setAllWeeks(bool all)
{
    allWeeks_ = all;
    // No day stays selected while all weeks are listed, so the first card pressed after that
    // selects its day.
    selectedDay_.reset();
    rebuild();
}

void WeeklySessions::chooseDay(int day)
{
    allWeeks_ = false;
    if (selectedDay_ == day) {
        selectedDay_.reset();
    } else {
        selectedDay_ = day;
    }
    rebuild();
}

void WeeklySessions::rebuild()
{
    const QDateTime start = shownWeek();
    const std::vector<int> inWeek = weekRows();
    // Qt counts Monday as 1 and Sunday as 7; the remainder makes Sunday 0 and Saturday 6, matching
    // the positions in dates and counts below.
    const auto dayOf
        = [this](int row) { return hearings_->value(row, "omanDate").toDateTime().date().dayOfWeek() % 7; };
    header_->setText(inlineText(arabic_, "جدول الجلسات الأسبوعي", "Weekly hearings") + QStringLiteral(" · ")
        + QString::number(inWeek.size()));
    range_->setText(shortDate(start.date()) + QStringLiteral(" — ") + shortDate(start.date().addDays(6)));

    if (controls_) {
        retire(controls_);
    }
    auto *controls = new WrappingRow(8, this);
    controls_ = controls;
    const auto button = [controls](const QString &text, const char *name, auto action) {
        auto *b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        // With the row as context object, the connection ends when the row is deleted.
        QObject::connect(b, &QPushButton::clicked, controls, action);
        controls->add(b);
    };
    button(
        inlineText(arabic_, "الأسبوع السابق", "Previous week"), "previousWeek", [this] { previousWeek(); });
    button(inlineText(arabic_, "هذا الأسبوع", "This week"), "thisWeek", [this] { thisWeek(); });
    button(inlineText(arabic_, "الأسبوع التالي", "Next week"), "nextWeek", [this] { nextWeek(); });
    shortcut_filter::ChipOptions options;
    options.artwork = QStringLiteral("calendar");
    options.multiple = true;
    options.key = QStringLiteral("allWeeks");
    auto *all = shortcut_filter::shortcutFilter(
        inlineText(arabic_, "كل الأسابيع", "All weeks"), [this](bool on) { setAllWeeks(on); }, allWeeks_,
        options);
    all->setObjectName(QStringLiteral("allWeeks"));
    controls->add(all);
    layout_->insertWidget(2, controls);

    if (days_) {
        retire(days_);
    }
    std::vector<QDate> dates;
    std::vector<int> counts(7, 0);
    for (int i = 0; i < 7; ++i) {
        dates.push_back(start.date().addDays(i));
    }
    for (const int row : inWeek) {
        counts[size_t(dayOf(row))]++;
    }
    std::optional<int> chosen = allWeeks_ ? std::nullopt : selectedDay_;
    days_ = new WorkdayCards(
        dates, counts, arabic_, chosen, [this](int day) { chooseDay(day); }, this);
    days_->setObjectName(QStringLiteral("weekDays"));
    layout_->insertWidget(3, days_);

    // The register shows the chosen rows' records in its own model.
    std::vector<Json> listed;
    if (allWeeks_) {
        // Rows without a valid date belong to no week, so they are listed only here.
        for (int row = 0; row < hearings_->rowCount(); ++row) {
            listed.push_back(hearings_->record(row));
        }
    } else {
        for (const int row : inWeek) {
            if (!selectedDay_ || dayOf(row) == *selectedDay_) {
                listed.push_back(hearings_->record(row));
            }
        }
    }
    // Taken out and added again so that it stays below the row and cards just inserted. Keeping
    // the widget also keeps its status filter.
    layout_->removeWidget(work_);
    layout_->addWidget(work_);
    work_->records().reset(std::move(listed));
}

} // namespace rarade

#include "moc_weekly_sessions.cpp"
