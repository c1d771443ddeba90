/*
 * Draws one employee's timesheet and passes clicks on to the controller, which holds the
 * selection, the answer and the two row models. The constructor builds the widgets, connects the
 * controller's signals and then starts the first read. After that, changed leads to refreshState,
 * which rewrites labels, visibility and enabled states, while rowsChanged from a model leads to
 * fillDays or fillShifts, which rebuild that list and end in refreshState. The panel keeps no
 * selection of its own, so a widget's text is a result and not a source of state.
 */
#include "app/administration/employee_attendance.h"

#include "app/net/api/api.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/retire_all.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/office_days.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace rarade {

QToolButton *attendanceIconButton(QWidget *parent, const char *name, const char *glyph, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(glyphIcon(filledIcon(glyph), 22, Theme::of(parent).scheme.primary));
    button->setProperty("glyph", QString::fromLatin1(glyph));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

// Building a panel starts a network read for the current office month, through the load at the
// end. The controller is the panel's child, so it is destroyed with it.
EmployeeAttendancePanel::EmployeeAttendancePanel(
    const PageContext &context, std::optional<QString> employeeId, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new EmployeeAttendanceController(context, std::move(employeeId), this))
{
    const bool arabic = context.isArabic();
    setObjectName(QStringLiteral("employeeAttendance"));
    const auto textButton = [](const char *name, QString text, QWidget *parent) {
        auto *button = new QPushButton(std::move(text), parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setFlat(true);
        return button;
    };

    auto *titleLine = new QWidget(this);
    auto *across = new QHBoxLayout(titleLine);
    across->setContentsMargins(0, 0, 0, 0);
    // Backward and forward in the reading: in Arabic the month before is on the right, pointing right.
    previousMonth_ = attendanceIconButton(titleLine, "previousMonth",
        arabic ? "chevron_right" : "chevron_left", inlineText(arabic, "الشهر السابق", "Previous month"));
    month_ = plainLabel(QString(), titleLine, { .name = "attendanceMonth", .wrap = false });
    nextMonth_ = attendanceIconButton(titleLine, "nextMonth", arabic ? "chevron_left" : "chevron_right",
        inlineText(arabic, "الشهر التالي", "Next month"));
    refresh_ = attendanceIconButton(
        titleLine, "refreshAttendance", "refresh", inlineText(arabic, "تحديث", "Refresh"));
    for (QWidget *piece : { static_cast<QWidget *>(previousMonth_), static_cast<QWidget *>(month_),
             static_cast<QWidget *>(nextMonth_), static_cast<QWidget *>(refresh_) }) {
        across->addWidget(piece);
    }
    // The controller itself, not `this`: see EmployeeProfilePage::writeButton.
    connect(previousMonth_, &QToolButton::clicked, controller_, [c = controller_] { c->changeMonth(-1); });
    connect(nextMonth_, &QToolButton::clicked, controller_, [c = controller_] { c->changeMonth(+1); });
    connect(refresh_, &QToolButton::clicked, controller_, [c = controller_] { c->load(); });

    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    choices_ = new QWidget(body);
    auto *choiceRow = new QHBoxLayout(choices_);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    choiceRow->setSpacing(8);
    column->addWidget(choices_);

    dayBar_ = new QWidget(body);
    auto *dayRow = new QHBoxLayout(dayBar_);
    dayRow->setContentsMargins(0, 0, 0, 0);
    previousDay_ = textButton("previousDay", inlineText(arabic, "اليوم السابق", "Previous day"), dayBar_);
    day_ = plainLabel(QString(), dayBar_, { .name = "attendanceDay", .wrap = false });
    nextDay_ = textButton("nextDay", inlineText(arabic, "اليوم التالي", "Next day"), dayBar_);
    dayRow->addWidget(previousDay_);
    dayRow->addWidget(day_);
    dayRow->addWidget(nextDay_);
    dayRow->addStretch(1);
    // selectDay checks only that a date is valid, so the bounds of day stepping lie in the enabled
    // state that refreshState gives these two buttons.
    connect(previousDay_, &QPushButton::clicked, controller_,
        [c = controller_] { c->selectDay(c->selected().addDays(-1)); });
    connect(nextDay_, &QPushButton::clicked, controller_,
        [c = controller_] { c->selectDay(c->selected().addDays(1)); });
    column->addWidget(dayBar_);

    busy_ = rarade::busyBar(body, { .name = "attendanceLoading", .thin = true });
    column->addWidget(busy_);
    failure_ = tintedLabel(QString(), Tint::error, body, { .name = "attendanceFailure" });
    column->addWidget(failure_);

    // One parent for everything taken from an answer, so a single setVisible hides it all while
    // loading or after a failure.
    result_ = new QWidget(body);
    auto *resultColumn = new QVBoxLayout(result_);
    resultColumn->setContentsMargins(0, 0, 0, 0);
    resultColumn->setSpacing(6);
    const Theme &theme = Theme::of(this);
    name_ = plainLabel(QString(), theme.text[TextRole::titleSmall].merged(TextStyle { .weight = 700 }),
        result_, { .name = "attendanceEmployee" });
    resultColumn->addWidget(name_);
    hours_ = plainLabel(QString(), result_, "attendanceHours");
    resultColumn->addWidget(hours_);
    // The day lines have a widget of their own so the daily view can hide them without emptying
    // them.
    days_ = new QWidget(result_);
    daysColumn_ = new QVBoxLayout(days_);
    daysColumn_->setContentsMargins(0, 0, 0, 0);
    daysColumn_->setSpacing(2);
    resultColumn->addWidget(days_);
    noShifts_ = plainLabel(QString(), result_, "noAttendance");
    resultColumn->addWidget(noShifts_);
    shifts_ = new QWidget(result_);
    shiftsColumn_ = new QVBoxLayout(shifts_);
    shiftsColumn_->setContentsMargins(0, 0, 0, 0);
    shiftsColumn_->setSpacing(6);
    resultColumn->addWidget(shifts_);
    column->addWidget(result_);

    auto *section = new ReferenceSection(inlineText(arabic, "دوام الموظفين", "Employee attendance"),
        filledIcon("schedule"), body, std::nullopt, titleLine, false, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(section);

    // Connected before load is called below, because load emits changed before it returns and the
    // panel would otherwise miss the loading state.
    connect(controller_, &PageController::changed, this, &EmployeeAttendancePanel::refreshState);
    connect(&controller_->days(), &RecordListModel::rowsChanged, this, &EmployeeAttendancePanel::fillDays);
    connect(
        &controller_->shifts(), &RecordListModel::rowsChanged, this, &EmployeeAttendancePanel::fillShifts);
    refreshState();
    controller_->load();
}

// Looked up by name each time: refreshState replaces the chips, so a pointer obtained here is good
// only until the next refresh.
QWidget *EmployeeAttendancePanel::monthlyChoice() const
{
    return choices_->findChild<QWidget *>(QStringLiteral("monthlyReport"));
}

QWidget *EmployeeAttendancePanel::dailyChoice() const
{
    return choices_->findChild<QWidget *>(QStringLiteral("dailyView"));
}

QStringList EmployeeAttendancePanel::dayLines() const
{
    QStringList lines;
    for (QWidget *line : dayLineWidgets()) {
        QStringList texts;
        for (QLabel *label : line->findChildren<QLabel *>()) {
            texts.append(label->text());
        }
        lines.append(texts.join(QLatin1Char(' ')));
    }
    return lines;
}

// Position i here is row i of the days model, since fillDays adds one widget per row in model
// order and nothing else to this column. Layout items that hold no widget are passed over.
std::vector<QWidget *> EmployeeAttendancePanel::dayLineWidgets() const
{
    std::vector<QWidget *> lines;
    for (int i = 0; i < daysColumn_->count(); ++i) {
        if (QWidget *line = daysColumn_->itemAt(i)->widget()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Gives one entry per label, not per shift: two shifts of which only the first names its places
// come out as three lines. An index into this list is therefore not a row of the shifts model.
QStringList EmployeeAttendancePanel::shiftLines() const
{
    QStringList lines;
    for (int i = 0; i < shiftsColumn_->count(); ++i) {
        if (QWidget *line = shiftsColumn_->itemAt(i)->widget()) {
            for (QLabel *label : line->findChildren<QLabel *>()) {
                lines.append(label->text());
            }
        }
    }
    return lines;
}

// Rewrites everything but the day and shift rows from the controller's present state. It changes
// nothing in the controller, so running it again for the same state gives the same panel.
void EmployeeAttendancePanel::refreshState()
{
    using Status = PageController::Status;
    const bool arabic = context_.isArabic();
    const EmployeeAttendanceController &c = *controller_;
    const Status status = c.state().status;
    const bool loaded = status == Status::loaded;
    // monthKey gives the month's first day, such as 2026-03-01; its first seven characters leave
    // 2026-03.
    month_->setText(writtenNumbers(timesheet::monthKey(c.selected()).left(7), arabic));
    previousMonth_->setEnabled(c.canPreviousMonth());
    nextMonth_->setEnabled(c.canNextMonth());
    fillChoices();
    dayBar_->setVisible(c.daily());
    day_->setText(writtenNumbers(timesheet::dateKey(c.selected()), arabic));
    previousDay_->setEnabled(c.canPreviousDay());
    nextDay_->setEnabled(c.canNextDay());
    // Idle counts as loading, so the bar also shows before the first read has begun. With the
    // tests below, at most one of the bar, the failure text and the result is shown for a given
    // status.
    busy_->setVisible(status == Status::loading || status == Status::idle);
    failure_->setVisible(status == Status::failed);
    failure_->setText(c.state().failure);
    result_->setVisible(loaded);
    const QString name = c.employeeName();
    name_->setText(name);
    name_->setVisible(!name.isEmpty());
    hours_->setText(writtenNumbers(c.hoursLine(), arabic));
    // The lines stay filled for the whole month while hidden, so returning to the monthly view
    // needs no read.
    days_->setVisible(!c.daily());
    noShifts_->setText(c.noShiftsText());
    // In the daily view the model holds that day's shifts alone, so this can show although the
    // month has some.
    noShifts_->setVisible(c.shifts().rowCount() == 0);
}

void EmployeeAttendancePanel::fillChoices()
{
    const bool arabic = context_.isArabic();
    auto *row = static_cast<QHBoxLayout *>(choices_->layout());
    // Emptied first, or each refresh would add another pair of chips. A click on a chip leads back
    // here through setDaily and changed while the chip's own callback is still running, so the
    // chip has to outlive that call.
    retireAll(row);
    const bool daily = controller_->daily();
    const auto choice = [&](const char *name, QString label, const char *icon, bool on) {
        // A chip is marked when its own value equals the current one: with daily false, the
        // monthly chip compares false with false and is the chosen one. The callback ignores its
        // argument and sets the chip's fixed value, so pressing the chosen chip again keeps the
        // view.
        auto *chip = new ReferenceChoice(
            std::move(label), filledIcon(icon), daily == on, [c = controller_, on](bool) { c->setDaily(on); },
            choices_);
        chip->setObjectName(QString::fromLatin1(name));
        row->addWidget(chip);
    };
    choice("monthlyReport", inlineText(arabic, "الكشف الشهري", "Monthly report"), "calendar_month", false);
    choice("dailyView", inlineText(arabic, "المراقبة اليومية", "Daily view"), "today", true);
    row->addStretch(1);
}

void EmployeeAttendancePanel::fillDays()
{
    retireAll(daysColumn_);
    const bool arabic = context_.isArabic();
    const RecordListModel &days = controller_->days();
    for (int row = 0; row < days.rowCount(); ++row) {
        // The row number is captured instead of the date. It stays right because the lines are
        // rebuilt whenever the model reports changed rows.
        auto *line = new Tappable<QWidget>([c = controller_, row] { c->openDay(row); }, days_);
        line->setObjectName(QStringLiteral("attendanceDayLine"));
        auto *across = new QHBoxLayout(line);
        across->setContentsMargins(0, 2, 0, 2);
        across->addWidget(plainLabel(writtenNumbers(days.value(row, "day").toString(), arabic), line,
                              { .name = "dayKey", .wrap = false }),
            1);
        across->addWidget(plainLabel(writtenNumbers(days.value(row, "hours").toString(), arabic), line,
            { .name = "dayHours", .wrap = false }));
        daysColumn_->addWidget(line);
    }
    refreshState();
}

void EmployeeAttendancePanel::fillShifts()
{
    retireAll(shiftsColumn_);
    const bool arabic = context_.isArabic();
    const RecordListModel &shifts = controller_->shifts();
    for (int row = 0; row < shifts.rowCount(); ++row) {
        auto *line = new QWidget(shifts_);
        line->setObjectName(QStringLiteral("attendanceShift"));
        auto *down = new QVBoxLayout(line);
        down->setContentsMargins(0, 4, 0, 4);
        down->setSpacing(2);
        // Each moment one left-to-right run: in Arabic its date and time would otherwise swap places.
        const auto moment = [&](const char *key) {
            const QString text = shifts.value(row, key).toString();
            return arabic ? isolatedLeftToRight(text) : text;
        };
        down->addWidget(plainLabel(moment("started") + QStringLiteral(" ← ") + moment("ended"), line,
            { .name = "shiftMoments", .wrap = false }));
        const QString places = shifts.value(row, "places").toString();
        if (!places.isEmpty()) {
            down->addWidget(tintedLabel(places, Tint::muted, line, { .name = "shiftPlaces" }));
        }
        shiftsColumn_->addWidget(line);
    }
    // The rows have just changed, and whether the empty text shows depends on their number.
    refreshState();
}

} // namespace rarade

#include "moc_employee_attendance.cpp"
