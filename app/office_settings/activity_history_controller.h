#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"

#include <QDateTime>
#include <QObject>
#include <QString>

namespace rarade {

namespace activity {

// The acting user's name; "System" when the action has no user, "Name unavailable" when it names
// a user without a name.
QString actorTitle(const Strings &strings, const Json &item);
// The Arabic label of a known action code; the code itself in English and for unknown codes.
QString actionLabel(const Strings &strings, const QString &code);
// An ISO 8601 date-time in local time as "<weekday, month day> · <hours:minutes>" with Western
// digits; "—" when the text is not a date-time.
QString timeText(const Strings &strings, const QString &value);

} // namespace activity

// Loading and paging of the activity history of one panel: one page of 15 recorded actions at a
// time, in the server's order, the rows going while a page loads. Nothing is requested unless the
// user holds "audit.read". Only the latest load counts, and only while the session it was started
// for is unchanged.
class ActivityHistoryController : public PageController {
    Q_OBJECT

public:
    static constexpr int kPageSize = 15;
    static inline const QString kPermission = QStringLiteral("audit.read");
    // The model's columns.
    enum Column { Title, Action, Time };

    ActivityHistoryController(PageContext context, QString panel, QObject *parent = nullptr);

    const QString &panel() const { return panel_; }
    RecordListModel &model() { return model_; }
    PagedListController &list() { return *list_; }

    // Loads the first page, once the permission is granted; without it nothing happens.
    void open();

private:
    QString panel_;
    RecordListModel model_;
    PagedListController *list_;
};

} // namespace rarade
