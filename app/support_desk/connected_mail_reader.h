#pragma once

#include "app/support_desk/connected_mail_reader_controller.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

class QStackedWidget;
class QPushButton;
class QVBoxLayout;

// The page of one message of the connected mailbox, pushed from the mailbox's list. Attachments are
// listed by name and size, not opened.
namespace rarade {

class ConnectedMailReader : public QWidget {
    Q_OBJECT
public:
    ConnectedMailReader(
        const PageContext &context, QString messageId, bool arabic, QWidget *parent = nullptr);

    ConnectedMailReaderController &controller() const { return *controller_; }
    // The error text, which loads again when pressed.
    QPushButton *errorButton() const { return error_; }

private:
    void redraw();
    QWidget *messageView(const ConnectedMailReaderController::Message &message);

    ConnectedMailReaderController *controller_;
    QStackedWidget *stack_;
    QPushButton *error_;
    QWidget *message_ = nullptr;
};

} // namespace rarade
