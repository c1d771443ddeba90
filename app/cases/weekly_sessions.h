#pragma once

#include "app/cases/register_rows.h"
#include "app/core/clock.h"
#include "app/core/json.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

// The hearings of one Oman week, Sunday to Saturday: week navigation, the seven days with their
// counts and the work register of the chosen day or the week. Without a chosen week it follows
// the data: the week of the next upcoming hearing. It draws the rows of its model
// (work_rows::weekModel) and draws again whenever the owner loads other hearings into it.
namespace rarade {

class WorkRegister;

class WeeklySessions : public QWidget {
    Q_OBJECT
public:
    using OpenAction = std::function<void(const Json &record)>;

    // hearings: the view's model, which it takes as its child.
    WeeklySessions(std::unique_ptr<RecordListModel> hearings, bool arabic, OpenAction onOpen,
        const Clock &clock = Clock::system(), QWidget *parent = nullptr);

    // The Sunday that starts the week of a time's own calendar date, as a UTC midnight.
    static QDateTime week(const QDateTime &time);
    // A hearing's "scheduled_at" moved to Oman's wall clock (UTC + 4 hours), as a UTC value; none
    // when it does not read as a date-time.
    static std::optional<QDateTime> omanDate(const Json &hearing);

    RecordListModel &hearings() const { return *hearings_; }
    // The Sunday of the week shown.
    QDateTime shownWeek() const;
    // The rows of the hearings of the week shown, in the given order.
    std::vector<int> weekRows() const;
    const std::optional<int> &selectedDay() const { return selectedDay_; }
    bool allWeeks() const { return allWeeks_; }

    void previousWeek();
    void thisWeek();
    void nextWeek();
    void setAllWeeks(bool all);
    // Selects the day, or shows the whole week when it was already selected.
    void chooseDay(int day);

    QLabel *header() const { return header_; }
    QLabel *range() const { return range_; }
    WorkRegister *work() const { return work_; }

private:
    QDateTime today() const;
    void rebuild();

    RecordListModel *hearings_;
    bool arabic_;
    OpenAction onOpen_;
    const Clock &clock_;
    std::optional<QDateTime> chosenWeek_;
    std::optional<int> selectedDay_;
    bool allWeeks_ = false;
    QVBoxLayout *layout_;
    QLabel *header_;
    QLabel *range_;
    QWidget *controls_ = nullptr;
    QWidget *days_ = nullptr;
    WorkRegister *work_;
};

} // namespace rarade
