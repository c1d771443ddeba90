#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <optional>

class QWidget;

// The office owner's invitations of an existing user's new device: the open ones as the server
// lists them, a new one (its link shown once, for 30 minutes), and revoking one. The client keeps
// nothing of them beyond the list it shows.
namespace rarade {

class OfficeInviteOwnerController : public PageController {
    Q_OBJECT

public:
    // The columns of the invitation list.
    enum Column { Email, Expires };

    explicit OfficeInviteOwnerController(PageContext context, QObject *parent = nullptr);

    const RecordListModel &model() const { return model_; }
    bool busy() const { return busy_; }
    // The one red line of the page, empty when none.
    const QString &error() const { return error_; }

    // The list again, in the server's order; a failure keeps the rows shown and says so.
    Task<> load();
    // Asks over the page for the employee's e-mail, creates the invitation, shows its link, then loads.
    Task<> invite();
    // Ends the invitation of this row, then loads.
    Task<> revoke(int row);

private:
    void setBusy(bool busy);
    void setError(QString error);

    RecordListModel model_;
    bool busy_ = false;
    QString error_;
    // Each load's number: an answer overtaken by a newer load is dropped.
    int loads_ = 0;
};

} // namespace rarade
