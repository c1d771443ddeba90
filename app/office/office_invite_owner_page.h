#pragma once

#include "app/ui/page/page_context.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace rarade {

class OfficeInviteOwnerController;

// The office owner's page of device invitations for existing users: what the employee does with a
// link, the open invitations as cards with their expiry and a revoke button, and the floating
// "Invite user" button at the bottom end.
class OfficeInviteOwnerPage : public QWidget {
    Q_OBJECT

public:
    explicit OfficeInviteOwnerPage(const PageContext &context, QWidget *parent = nullptr);

    OfficeInviteOwnerController &controller() const { return *controller_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void rebuildCards();
    void placeInviteButton();

    OfficeInviteOwnerController *controller_;
    QLabel *error_;
    QVBoxLayout *cards_;
    QPushButton *invite_;
};

} // namespace rarade
