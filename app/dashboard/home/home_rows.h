#pragma once

#include "app/ui/page/record_list_model.h"

#include <QObject>

#include <array>
#include <memory>

// The short lists of the office home and its plain board as models held on the module page's
// state, the page's controller: each row's texts are read once, when the lists are filled from the
// state's answers, and the record stays for the tap that opens it.
namespace rarade {

class Clock;
class ModulePageState;

namespace dashboard {

// A short list and where its records are. Rows of the mini lists (hearings, todaySessions,
// upcoming, todayTasks, needsAttention, notifications, recentCases, recentDocuments): "title" (the
// record's title), "date" (the office day of a hearing or task when dated, else the day it was
// made); only the first four records. Rows of decisions (the priority court decisions, all of
// them): "urgent" (its priority is "urgent"), "case_number", "decision" (each in its text form,
// empty when missing). Rows of recentCaseCards (the first four recent cases): "title" (number and
// title, the ones there, joined by " · "), "client", "court" (as the record tables show them),
// "status" (its text form).
enum class HomeList {
    decisions,
    // Today's hearings, then the upcoming ones.
    hearings,
    todaySessions,
    upcoming,
    todayTasks,
    needsAttention,
    notifications,
    recentCases,
    recentCaseCards,
    recentDocuments,
};
inline constexpr int homeListCount = int(HomeList::recentDocuments) + 1;

} // namespace dashboard

class HomeLists : public QObject {
    Q_OBJECT
public:
    HomeLists(const Strings &strings, const Clock &clock, QObject *parent = nullptr);
    ~HomeLists() override;

    // The lists of the state, made on first use as its child, filled again from its answers (the
    // dashboard answer and the further reads beside it): a home takes them once as it is drawn.
    static HomeLists &of(ModulePageState &state);

    // Every list again from the dashboard answer and the answer of the further reads.
    void fill(const Json &answer, const Json &extra);
    RecordListModel &rows(dashboard::HomeList list) const;
    // The notifications list again as the module's record table draws it.
    const RecordListModel &notificationTable() const { return *notificationTable_; }

private:
    std::array<std::unique_ptr<RecordListModel>, dashboard::homeListCount> lists_;
    std::unique_ptr<RecordListModel> notificationTable_;
};

} // namespace rarade
