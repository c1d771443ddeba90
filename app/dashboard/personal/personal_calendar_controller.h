#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The user's own appointments and notes of one day, kept private by the office server: the reads
// and the day's controller.
namespace rarade {

namespace personal_calendar {
inline constexpr const char *kPath = "/office/personal/calendar";
// An instant as the server takes it: UTC with milliseconds and "Z".
QString utcText(const QDateTime &at);
// The "start" and "end" of a local day's entries: its midnight and the next, in UTC.
url::QueryItems dayPeriod(QDate day);
// "2026/1/5": the day without leading zeros.
QString dayTitle(QDate day);
} // namespace personal_calendar

class PersonalCalendarController : public PageController {
    Q_OBJECT
public:
    // The entries of a day the dialog takes.
    static constexpr int maxEntries = 20;

    PersonalCalendarController(PageContext context, QDate day, QObject *parent = nullptr);

    QDate day() const { return day_; }
    bool loading() const { return loading_; }
    const std::optional<QString> &errorText() const { return error_; }
    // The day's entries as their rows read them: the named values "note" (a note, not an
    // appointment), "title" and "subtitle" (the local start and the first three lines of the notes).
    const RecordListModel &entries() const { return *entries_; }

    void load();
    // The entry's editor (a new one for none) at `at` over the page; the day is read again after a
    // save.
    Task<> edit(QDateTime at, std::optional<Json> entry);

private:
    Task<> fetch();
    void setLoading(bool loading);

    QDate day_;
    bool loading_ = false;
    std::optional<QString> error_;
    RecordListModel *entries_;
};

} // namespace rarade
