#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page_controller.h"
#include "app/ui/strings.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <vector>

namespace rarade {

// One recorded action as the dialog shows it, converted when the page loads.
struct ActivityRow {
    QString title; // who acted
    QString action; // what was done
    QString time; // when, in the computer's local time
};

namespace activity {

// The acting user's name; "System" when the action has no user, "Name unavailable" when it names
// a user without a name.
QString actorTitle(const Strings &strings, const Json &item);
// The Arabic label of a known action code; the code itself in English and for unknown codes.
QString actionLabel(const Strings &strings, const QString &code);
// An ISO 8601 date-time in local time as "<weekday, month day> · <hours:minutes>" with Western
// digits; "—" when the text is not a date-time.
QString timeText(const Strings &strings, const QString &value);
ActivityRow row(const Strings &strings, const Json &item);

} // namespace activity

// Loading and paging of the activity history of one panel: one page of 15 recorded actions at a
// time, in the server's order. Nothing is requested unless the user holds "audit.read". Only the
// latest load counts, and only while the session it was started for is unchanged.
class ActivityHistoryController : public PageController {
    Q_OBJECT

public:
    static constexpr int kPageSize = 15;
    static inline const QString kPermission = QStringLiteral("audit.read");

    ActivityHistoryController(PageContext context, QString panel, QObject *parent = nullptr);

    const QString &panel() const { return panel_; }
    int page() const { return page_; }
    qint64 total() const { return total_; }
    const std::vector<ActivityRow> &rows() const { return rows_; }
    bool canGoBack() const { return loaded() && page_ > 1; }
    bool canGoForward() const { return loaded() && qint64(page_) * kPageSize < total_; }

    // Loads the first page, once the permission is granted; without it nothing happens.
    void open();
    void previousPage();
    void nextPage();

private:
    struct Scope {
        QString server;
        QString office;
        std::optional<QString> token;
        qint64 generation = 0;
        bool operator==(const Scope &) const = default;
    };
    Scope scope() const;
    void load();
    Task<> loadPage(quint64 number, Scope scope, QString panel, int page);
    void failed(quint64 number, const Scope &started, const Error &error);
    bool loaded() const { return state().status == Status::loaded; }

    QString panel_;
    int page_ = 1;
    qint64 total_ = 0;
    std::vector<ActivityRow> rows_;
    quint64 loads_ = 0;
};

} // namespace rarade
