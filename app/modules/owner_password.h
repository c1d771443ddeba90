#pragma once

#include "app/core/task.h"
#include "app/ui/page/page_context.h"

#include <QDialog>

#include <optional>

class QLineEdit;

// The owner's password asked again before a sensitive change, unless a recent authentication
// exists. The typed text lives only in the dialog and the one confirmation request.
namespace rarade {

// What a caller may change about the dialog; each left empty keeps the owner's own.
struct OwnerPasswordLook {
    // Empty: the title for the signed-in role's owner.
    std::optional<QString> title;
    // Empty: "Confirm".
    std::optional<QString> acceptText;
    // The title repeated inside above the field, for window managers that hide it.
    bool heading = false;
};

class OwnerPasswordDialog : public QDialog {
    Q_OBJECT
public:
    OwnerPasswordDialog(const PageContext &context, QWidget *parent = nullptr, OwnerPasswordLook look = {});
    QLineEdit *field() const { return field_; }
    // The text typed when the accepting button or Enter closed the dialog.
    const QString &typed() const { return typed_; }

private:
    QLineEdit *field_;
    QString typed_;
};

namespace owner_password {

// True: go ahead (a recent authentication, or the server accepted the password). False: cancelled,
// empty, the view gone, or the account changed while the dialog was open. The confirmation's
// ApiFailure reaches the caller. With fresh the password is asked even after a recent one.
Task<bool> confirmDesignPassword(QWidget *view, PageContext context, bool fresh = false);

} // namespace owner_password

} // namespace rarade
