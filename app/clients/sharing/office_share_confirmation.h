#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace rarade {

// The last step of an office share, opened over `over`: the client, a note and the exact message
// the server will send, with Cancel and Send; it deletes itself when it closes, accepted to send.
QDialog *officeShareConfirmation(QWidget *over, bool arabic, const QString &clientName, const QString &body);

} // namespace rarade
