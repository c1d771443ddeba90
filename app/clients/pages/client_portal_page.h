#pragma once

#include "app/clients/pages/client_portal_controller.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The full page on which an office user manages one client's portal: the client's civil ID, which
// case documents the portal shows, the client's credentials and links, and the portal's recent
// activity. Every change asks for the account's password first.
namespace rarade {

class ClientPortalPage : public QWidget {
    Q_OBJECT
public:
    ClientPortalPage(const PageContext &context, QString clientId, QWidget *parent = nullptr);

    ClientPortalController &controller() const { return *controller_; }

private:
    void refresh();
    void fillLists();

    PageContext context_;
    ClientPortalController *controller_;
    QProgressBar *progress_;
    QLabel *error_;
    QPushButton *identity_;
    QPushButton *revoke_;
    QPushButton *reset_;
    QVBoxLayout *documents_;
    QPushButton *previous_;
    QLabel *pageNumber_;
    QPushButton *next_;
    QVBoxLayout *events_;
};

// The page of args' "client_id".
QWidget *makeClientPortalPage(const PageContext &context, const PageArgs &args, QWidget *parent);

} // namespace rarade
