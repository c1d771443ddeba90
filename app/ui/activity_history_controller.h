#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/strings.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace rarade {

class ApiClient;

// Whether the signed-in user holds a permission, such as "audit.read".
using PermissionCheck = std::function<bool(const QString &permission)>;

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
class ActivityHistoryController : public QObject {
    Q_OBJECT

public:
    static constexpr int kPageSize = 15;
    static inline const QString kPermission = QStringLiteral("audit.read");

    enum class State { Idle, Loading, Failed, Loaded };

    ActivityHistoryController(
        ApiClient &api, Strings strings, QString panel, PermissionCheck can, QObject *parent = nullptr);

    const QString &panel() const { return panel_; }
    State state() const { return state_; }
    int page() const { return page_; }
    qint64 total() const { return total_; }
    const std::vector<ActivityRow> &rows() const { return rows_; }
    // The failure text while the state is Failed.
    const QString &message() const { return message_; }
    bool canGoBack() const { return state_ == State::Loaded && page_ > 1; }
    bool canGoForward() const { return state_ == State::Loaded && qint64(page_) * kPageSize < total_; }

    // Loads the first page, once the permission is granted; without it nothing happens.
    void open();
    void previousPage();
    void nextPage();

signals:
    void changed();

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
    void fail(quint64 number, const QString &text);

    ApiClient &api_;
    Strings strings_;
    QString panel_;
    PermissionCheck can_;
    State state_ = State::Idle;
    int page_ = 1;
    qint64 total_ = 0;
    std::vector<ActivityRow> rows_;
    QString message_;
    quint64 loads_ = 0;
};

} // namespace rarade
