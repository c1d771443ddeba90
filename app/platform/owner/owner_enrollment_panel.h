#pragma once

#include "app/core/json.h"
#include "app/core/url.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/page_result.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The platform owner's list of office enrollment requests and the capacity review of one. The
// panel belongs to the owner's session it was opened in: once the user, server, office, token or
// branch access changes, it drops its rows and shows only a notice.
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

// The request records of an answer: an object gives its "items" (absent: none), which must be a
// list of objects; any other shape fails with "invalid_response".
std::vector<Json> rows(const Json &answer);

// A request's title: its office's name, else its "office_id".
QString title(const Json &request);
// Whether the request has lapsed at nowMs: its "expires_at" (seconds; absent counts 0) is not
// later.
bool expired(const Json &request, qint64 nowMs);

// The approve body of the form's values: three whole numbers within their bounds, users and
// computers per user no more than devices; else fails with "validateInput" 422, a local check.
Json capacity(const url::QueryItems &values);

} // namespace owner_enrollment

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

class OwnerEnrollmentPanel : public QWidget, public PageResult {
    Q_OBJECT
public:
    explicit OwnerEnrollmentPanel(const PageContext &context, QWidget *parent = nullptr);

    OwnerEnrollmentController &controller() const { return *controller_; }

private:
    void redraw();

    PageContext context_;
    OwnerEnrollmentController *controller_;
    QWidget *body_;
    QLabel *notice_;
    QPushButton *refresh_;
    QPushButton *close_;
    QProgressBar *loadingBar_;
    QLabel *error_;
    QLabel *empty_;
    QVBoxLayout *list_;
    QWidget *listContent_;
    std::vector<QWidget *> cards_;
};

} // namespace rarade
