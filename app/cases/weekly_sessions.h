#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

// The hearings of one Oman week, Sunday to Saturday: week navigation, the seven days with their
// counts and the work register of the chosen day or the week. Without a chosen week it follows
// the data: the week of the next upcoming hearing.
namespace rarade {

class WorkRegister;

class WeeklySessions : public QWidget {
    Q_OBJECT
public:
    using OpenAction = std::function<void(const Json &record)>;

    WeeklySessions(std::vector<Json> hearings, bool arabic, OpenAction onOpen,
        const Clock &clock = Clock::system(), QWidget *parent = nullptr);

    // The Sunday that starts the week of a time's own calendar date, as a UTC midnight.
    static QDateTime week(const QDateTime &time);
    // A hearing's "scheduled_at" moved to Oman's wall clock (UTC + 4 hours), as a UTC value; none
    // when it does not read as a date-time.
    static std::optional<QDateTime> omanDate(const Json &hearing);

    void setHearings(std::vector<Json> hearings);
    // The Sunday of the week shown.
    QDateTime shownWeek() const;
    // The hearings of the week shown, in the given order.
    std::vector<Json> weekHearings() const;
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

    std::vector<Json> hearings_;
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
