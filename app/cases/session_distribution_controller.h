#pragma once

#include "app/cases/task_distribution_controller.h"

#include <QDate>

#include <optional>
#include <vector>

// The hearings of a day or week to hand to one lawyer, without widgets: the period's scheduled
// hearings as a model, the weekday cards' counts and the chosen card.
namespace rarade {

class SessionDistributionController : public DistributionController {
    Q_OBJECT
public:
    // startDay: the day whose week (or day) it opens on; none: today in Oman.
    SessionDistributionController(
        PageContext context, std::optional<QDate> startDay, bool arabic, QObject *parent = nullptr);

    // The chosen weekday card, 0 Sunday to 6 Saturday.
    const std::optional<int> &dayFilter() const { return dayFilter_; }
    // The period's scheduled hearings as their cards read them: the named values "id", "title" (the
    // case and the court), "date" (the Oman day), "holder" and "weekday" (invalid without a time).
    const RecordListModel &hearings() const { return *hearings_; }
    bool canAssign() const override;
    // The rows of the hearings listed: the chosen weekday's in weekly mode, else all, in the
    // server's order.
    std::vector<int> visibleRows() const;
    // The hearings of each weekday, Sunday first, over all of the period's hearings.
    std::vector<int> weekdayCounts() const;
    // Chooses a card, or clears the choice when it was the chosen one; clears the ticks.
    void chooseDay(int index);
    // Daily mode opens the chosen card's day, or the week's Sunday.
    void setWeekly(bool weekly) override;
    QString name(const Json &hearing) const;

    // A hearing's weekday in Oman, 0 Sunday to 6 Saturday; none without a readable time.
    static std::optional<int> weekdayOf(const Json &hearing);

protected:
    Task<> load() override;
    Task<> send(Json body) override;
    const char *assignedKey() const override { return "session_id"; }
    QString loadFailureText() const override;
    QString saveFailureText() const override;
    QString savedText() const override;
    void beforeLoad() override;
    void periodChanged() override { dayFilter_.reset(); }

private:
    std::optional<int> dayFilter_;
    RecordListModel *hearings_;
};

} // namespace rarade
