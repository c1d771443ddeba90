#pragma once

#include "app/support_desk/connected_channels_controller.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The office's connected mailbox: its messages and a new message, or in settings mode the account's
// connection and the server's OAuth client. The settings workspace's mail tab and the shell's mail
// row show it in mailbox mode.
namespace rarade {

class ConnectedChannelsPage : public QWidget {
    Q_OBJECT
public:
    ConnectedChannelsPage(const PageContext &context, bool arabic, bool settingsMode,
        ConnectedChannelsOptions options = {}, QWidget *parent = nullptr);

    ConnectedChannelsController &controller() const { return *controller_; }
    // Null where the screen has no such control.
    QPushButton *button(const char *name) const;

private:
    void buildMailbox(QVBoxLayout *column);
    void buildSettings(QVBoxLayout *column);
    QPushButton *addButton(
        QLayout *row, const char *name, const QString &text, void (ConnectedChannelsController::*action)());
    void redraw();
    void redrawMessages();

    ConnectedChannelsController *controller_;
    QToolButton *refresh_ = nullptr;
    QPushButton *compose_ = nullptr;
    QPushButton *connect_ = nullptr;
    QPushButton *remove_ = nullptr;
    QPushButton *client_ = nullptr;
    QLabel *mailbox_ = nullptr;
    QProgressBar *busy_;
    QLabel *error_;
    QLabel *info_;
    QLabel *empty_ = nullptr;
    QWidget *list_ = nullptr;
    QVBoxLayout *listColumn_ = nullptr;
};

} // namespace rarade
