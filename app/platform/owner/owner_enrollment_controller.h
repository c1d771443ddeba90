#pragma once

#include "app/core/json.h"
#include "app/core/url.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace rarade {

class AppSession;
class RecordListModel;

namespace owner_enrollment {

// Who the panel belongs to: two are the same session when all five parts are equal.
struct Scope {
    QString userId;
    QString server;
    QString office;
    std::optional<QString> token;
    qint64 branchAccess = 0;
    bool operator==(const Scope &) const = default;
};
Scope scopeOf(AppSession &session);

// A request's title: its office's name, else its "office_id".
QString title(const Json &request);
// Whether the request has lapsed at nowMs: its "expires_at" (seconds; absent counts 0) is not
// later.
bool expired(const Json &request, qint64 nowMs);

// The approve body of the form's values: three whole numbers within their bounds, users and
// computers per user no more than devices; else fails with "validateInput" 422, a local check.
Json capacity(const url::QueryItems &values);

} // namespace owner_enrollment

// The enrollment requests of the session the panel was opened in, and the capacity review that
// approves one.
class OwnerEnrollmentController : public PageController {
    Q_OBJECT
public:
    OwnerEnrollmentController(PageContext context, QWidget *panel);

    // The panel is shown, its session is a managing owner's and still the one it was opened in.
    bool current();
    void load();
    void review(int row);
    // The session's listener: a session that is no longer the panel's empties the rows.
    void sessionChanged();

    RecordListModel &requests() const { return *requests_; }
    bool loading() const { return loading_; }
    bool busy() const { return busy_; }
    const QString &error() const { return error_; }

private:
    Task<> loadNow();
    Task<> reviewNow(Json request);
    static Task<> approveNow(
        OwnerEnrollmentController *panel, QString officeId, url::QueryItems values, QString key);

    RecordListModel *requests_;
    std::optional<owner_enrollment::Scope> scope_;
    bool loading_ = true;
    bool busy_ = false;
    QString error_;
};

} // namespace rarade
