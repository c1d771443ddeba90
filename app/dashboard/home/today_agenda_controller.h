#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <optional>

// The controller of "Today work": today's own appointments and notes beside today's office work,
// read again every minute.
namespace rarade {

class PersonalAgendaController : public PageController {
    Q_OBJECT
public:
    static constexpr Milliseconds kRefresh { 60000 };
    static constexpr int kPageSize = 100;
    // A server that keeps promising more is not read past this many pages.
    static constexpr int kMaxPages = 100;

    PersonalAgendaController(PageContext context, bool arabic, QObject *parent = nullptr);

    // The first load and the minute's timer.
    void start();
    // Skipped while a load runs.
    void load();
    // Today's private calendar over the page; the entries are read again when it closes.
    Task<> openToday();

    bool loading() const { return loading_; }
    const std::optional<QString> &errorText() const { return error_; }
    // Today's entries by their start, as the rows read them: the named values "title", "subtitle"
    // (an appointment's local time, else the office day), "work" (an item of the office agenda) and
    // "record_type".
    const RecordListModel &items() const { return *items_; }

private:
    Task<> fetch();
    void arm();
    void finish();

    bool arabic_;
    bool loading_ = false;
    std::optional<QString> error_;
    RecordListModel *items_;
    TimerHandle tick_;
};

} // namespace rarade
