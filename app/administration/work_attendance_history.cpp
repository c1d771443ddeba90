/*
 * Shows the work shifts of one day as cards under a day bar and hands every click to
 * WorkAttendanceHistoryController, which holds the day, the page and the rows. The widget keeps no
 * copy of that state: refreshState reads it again on each changed signal, and fillCards rebuilds
 * the cards on each rowsChanged. The constructor creates all the widgets before it first calls
 * refreshState, which touches nearly all of them, and asks for the first page last.
 */
#include "app/administration/work_attendance_history.h"

#include "app/administration/employee_attendance.h"

#include "app/net/api/api.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/date_choice.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/retire_all.h"
#include "app/ui/office_days.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"
#include "app/ui/theme_arabic_dates.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

WorkAttendanceHistory::WorkAttendanceHistory(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new WorkAttendanceHistoryController(context, this))
{
    const bool arabic = context.isArabic();
    const Strings &strings = context.strings();
    setObjectName(QStringLiteral("workAttendanceHistory"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    // The stretch takes the free width and pushes the refresh button to the trailing edge.
    header->addStretch(1);
    refresh_ = attendanceIconButton(this, "refreshShifts", "refresh", strings(QStringLiteral("refresh")));
    header->addWidget(refresh_);
    column->addLayout(header);

    auto *bar = new QWidget;
    auto *across = new QHBoxLayout(bar);
    across->setContentsMargins(0, 0, 0, 0);
    // Backward and forward in the reading: in Arabic the day before is on the right, pointing right.
    previousDay_ = attendanceIconButton(bar, "previousDay", arabic ? "chevron_right" : "chevron_left",
        strings(QStringLiteral("workPreviousDay")));
    // Created without text, as refreshState writes the date into it. The style below is what puts
    // that text under the icon.
    dayButton_ = attendanceIconButton(bar, "chooseDay", "calendar_month", QString());
    dayButton_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    nextDay_ = attendanceIconButton(
        bar, "nextDay", arabic ? "chevron_left" : "chevron_right", strings(QStringLiteral("workNextDay")));
    across->addWidget(previousDay_);
    // Equal stretches on both sides keep the date midway between the arrows.
    across->addStretch(1);
    across->addWidget(dayButton_);
    across->addStretch(1);
    across->addWidget(nextDay_);
    auto *card = new ReferenceCard(bar, false, false, {}, QMargins(12, 8, 12, 8), this);
    // With the centring below, this keeps the arrows near the date in a wide window.
    card->setMaximumWidth(420);
    dayBar_ = card;
    dayBar_->setObjectName(QStringLiteral("dayBar"));
    column->addWidget(dayBar_, 0, Qt::AlignHCenter);
    // The controller itself, not `this`: see EmployeeProfilePage::writeButton.
    connect(previousDay_, &QToolButton::clicked, controller_, [c = controller_] { c->stepDay(-1); });
    connect(nextDay_, &QToolButton::clicked, controller_, [c = controller_] { c->stepDay(+1); });
    connect(dayButton_, &QToolButton::clicked, controller_, [c = controller_] { c->chooseDay(); });
    connect(refresh_, &QToolButton::clicked, controller_, [c = controller_] { c->refresh(); });

    // The qualified name is needed: inside the class, plain busyBar finds the member getter of
    // that name and not the function that makes the bar.
    busy_ = rarade::busyBar(this, { .name = "shiftsLoading" });
    column->addWidget(busy_);
    error_ = errorLine(this, { .name = "shiftsError" });
    column->addWidget(error_);
    empty_ = plainLabel(strings(QStringLiteral("workNoRecords")), this, "noShifts");
    column->addWidget(empty_);
    cards_ = new QWidget(this);
    cardsColumn_ = new QVBoxLayout(cards_);
    cardsColumn_->setContentsMargins(0, 0, 0, 0);
    cardsColumn_->setSpacing(8);
    column->addWidget(cards_);
    pager_ = new Pager(strings(QStringLiteral("workPrevious")), strings(QStringLiteral("workNext")), this);
    pager_->setObjectName(QStringLiteral("shiftsPager"));
    // The page is read at the click, not when the connection is made. Nothing here checks the
    // range; refreshState allows the previous button only past page 1, and the next one only while
    // hasMore() holds.
    connect(pager_, &Pager::previousClicked, controller_, [c = controller_] { c->load(c->page() - 1); });
    connect(pager_, &Pager::nextClicked, controller_, [c = controller_] { c->load(c->page() + 1); });
    column->addWidget(pager_);
    column->addStretch(1);

    // Connected before the load below, so nothing it reports is missed.
    connect(controller_, &PageController::changed, this, &WorkAttendanceHistory::refreshState);
    connect(&controller_->shifts(), &RecordListModel::rowsChanged, this, &WorkAttendanceHistory::fillCards);
    // Gives the date, the buttons and the hidden lines their proper state before the first load is
    // asked for.
    refreshState();
    controller_->load(1);
}

int WorkAttendanceHistory::cardCount() const
{
    // Only fillCards adds to this layout, and it adds nothing but cards, so the items can be
    // counted directly.
    return cardsColumn_->count();
}

QStringList WorkAttendanceHistory::cardTexts(int card) const
{
    QStringList texts;
    // itemAt gives null for an index out of range, and the answer is then an empty list. The
    // labels come in the order fillCards creates them under the card's body: who, start, end.
    if (QLayoutItem *item = cardsColumn_->itemAt(card); item && item->widget()) {
        for (QLabel *label : item->widget()->findChildren<QLabel *>()) {
            texts.append(label->text());
        }
    }
    return texts;
}

void WorkAttendanceHistory::refreshState()
{
    const WorkAttendanceHistoryController &c = *controller_;
    const bool loading = c.loading();
    refresh_->setEnabled(!loading);
    previousDay_->setEnabled(c.canPreviousDay());
    nextDay_->setEnabled(c.canNextDay());
    dayButton_->setEnabled(!loading);
    dayButton_->setText(work_attendance::fullDate(c.day(), context_.isArabic()));
    busy_->setVisible(loading);
    error_->setVisible(c.error().has_value());
    // With no error the text is emptied as well as hidden, so an old message does not linger in
    // the label.
    error_->setText(c.error().value_or(QString()));
    // The line claims that the day has no records, so it waits until that is known: after a failed
    // load with 0 rows only the error shows, and during a load only the busy bar.
    empty_->setVisible(!loading && !c.error() && c.shifts().rowCount() == 0);
    pager_->setPage(c.page(), std::nullopt);
    // Both directions are blocked during a load, so a second click cannot ask for another page
    // from a number about to change.
    pager_->setAllowed(!loading && c.page() > 1, !loading && c.hasMore());
}

void WorkAttendanceHistory::fillCards()
{
    // The earlier cards go first, or the new rows would be stacked below those of the previous day
    // or page.
    retireAll(cardsColumn_);
    const bool arabic = context_.isArabic();
    const Strings &strings = context_.strings();
    const Theme &theme = Theme::of(this);
    const RecordListModel &shifts = controller_->shifts();
    for (int row = 0; row < shifts.rowCount(); ++row) {
        auto *body = new QWidget;
        auto *down = new QVBoxLayout(body);
        down->setContentsMargins(0, 0, 0, 0);
        down->setSpacing(6);
        down->addWidget(plainLabel(shifts.value(row, "who").toString(),
            theme.text[TextRole::titleSmall].merged(TextStyle { .weight = 700 }), body,
            { .name = "shiftWho" }));
        // Each pair joins the key of a heading with the row field printed under it, so
        // "workClockIn" heads the "start" text. std::pair deduces const char * for both literals
        // whatever their length, which gives the two entries the one type the list needs.
        for (const auto &[key, end] :
            { std::pair { "workClockIn", "start" }, std::pair { "workClockOut", "end" } }) {
            // Dates, times and coordinates keep their order inside an Arabic line.
            QLabel *label = plainLabel(strings(QString::fromLatin1(key)) + QLatin1Char('\n')
                    + writtenNumbers(shifts.value(row, end).toString(), arabic),
                body, "shiftEnd");
            // Lets the times and coordinates be selected and copied, by mouse or keyboard.
            label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            down->addWidget(label);
        }
        auto *card = new ReferenceCard(body, false, false, {}, QMargins(16, 12, 16, 12), cards_);
        card->setObjectName(QStringLiteral("shiftCard"));
        cardsColumn_->addWidget(card);
    }
    // The empty line depends on the row count, which may just have changed, so the state is read
    // again here without waiting for a changed signal.
    refreshState();
}

} // namespace rarade

#include "moc_work_attendance_history.cpp"
