#pragma once

#include "app/dashboard/workbench/phone_upload.h"

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace rarade {

class UserText;

// "Upload from phone": what to do on the phone, how long the request holds, a running bar while
// the phone has not answered. Closes with completed when the upload arrived, with later when the
// user goes on without it or cancels the request, and rejected when dismissed.
class PhoneWaitDialog : public QDialog {
    Q_OBJECT
public:
    enum Outcome { completed = 1, later = 2 };

    PhoneWaitDialog(const PageContext &context, Json request, QWidget *parent = nullptr);

    PhoneWaitController &state() const { return *state_; }

private:
    void refresh();

    PageContext context_;
    PhoneWaitController *state_;
    QProgressBar *bar_;
    UserText *status_;
    QPushButton *later_;
    QPushButton *cancel_;
};

} // namespace rarade
