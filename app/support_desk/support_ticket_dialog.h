#pragma once

#include "app/support_desk/support_ticket_controller.h"
#include "app/ui/page/page_context.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// One support request in a modal dialog over the support centre: its description, cause status,
// messages, attachments and history, the actions the user may take on it, and the user's files still
// waiting on the device. A click outside does nothing; Escape, the close button and the window's
// close are refused while something runs.
namespace rarade {

class SupportTicketDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 720;

    SupportTicketDialog(const PageContext &context, QString ticketId, SupportTicketOptions options = {},
        QWidget *parent = nullptr);

    SupportTicketController &controller() const { return *controller_; }
    QPushButton *closeButton() const { return close_; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void rebuildTicket();

    PageContext context_;
    SupportTicketController *controller_;
    QProgressBar *busy_;
    QLabel *error_;
    QLabel *queueNotice_;
    QVBoxLayout *ticketColumn_;
    QPushButton *close_;
};

// The dialog modally over parent; completes when it has closed.
Task<> openSupportTicket(
    QWidget *parent, PageContext context, QString ticketId, SupportTicketOptions options = {});

} // namespace rarade
