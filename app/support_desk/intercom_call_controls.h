#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace rarade {

class OfficeIntercomController;

// The state of the current call with its buttons: answer or decline while it rings, then mute and
// end. Drawn from the controller at each of its changes; it keeps no state of its own.
class OfficeIntercomCallControls : public QWidget {
    Q_OBJECT

public:
    OfficeIntercomCallControls(OfficeIntercomController &controller, bool arabic, QWidget *parent = nullptr);

private:
    void refresh();

    OfficeIntercomController &controller_;
    bool arabic_;
    QLabel *title_;
    QLabel *icon_;
    QLabel *peer_;
    QLabel *listenOnly_;
    QLabel *status_;
    QPushButton *answer_;
    QPushButton *mute_;
    QPushButton *hangup_;
};

} // namespace rarade
