#pragma once

#include "app/branches/shared_case_folder_model.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>

// The work of the shared folder's two dialogs that ask the server: the check of a typed office
// serial, and the folder's deletion under the password. Each ends with its dialog.
namespace rarade {

class SharedCasesController;

// A serial typed and checked against the model or the server; an answer for a serial no longer typed
// is dropped.
class SharedFolderInviteController : public PageController {
    Q_OBJECT
public:
    SharedFolderInviteController(SharedCasesController &page, QObject *parent);

    // The field's text as it is now: the office found and the failure are forgotten.
    void edit(const QString &text);
    void check();

    const QString &typed() const { return typed_; }
    bool checking() const { return checking_; }
    const std::optional<SharedFolderReviewOffice> &office() const { return office_; }
    // The last check's failure; empty while none is shown.
    const QString &error() const { return error_; }

private:
    Task<> checkNow();

    SharedCasesController &page_;
    QString typed_;
    bool checking_ = false;
    std::optional<SharedFolderReviewOffice> office_;
    QString error_;
};

// The folder's deletion under a password; a refusal is told in the dialog, which stays open.
class SharedFolderCloseController : public PageController {
    Q_OBJECT
public:
    SharedFolderCloseController(SharedCasesController &page, SharedFolder folder, QObject *parent);

    void deleteFolder(const QString &password);
    // The password was edited: a refusal shown is put away.
    void edited();

    bool busy() const { return busy_; }
    // The last refusal's text; empty while none is shown.
    const QString &error() const { return error_; }

Q_SIGNALS:
    // The folder is deleted.
    void closed();

private:
    Task<> deleteNow(QString password);

    SharedCasesController &page_;
    SharedFolder folder_;
    bool busy_ = false;
    QString error_;
};

} // namespace rarade
