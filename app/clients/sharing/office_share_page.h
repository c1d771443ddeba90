#pragma once

#include "app/clients/sharing/office_share_controller.h"
#include "app/core/json.h"

#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// Sharing a document from the office's WhatsApp account: the server sends the client a secure
// portal link by an approved template after showing the exact message. No bytes leave the device.
namespace rarade {

class OfficeSharePage : public QWidget {
    Q_OBJECT
public:
    OfficeSharePage(PageContext context, bool arabic, QString name, Json document, QString text,
        SharePasswordCheck confirmPassword, QWidget *parent = nullptr);

    OfficeShareController &controller() const { return *controller_; }

private:
    void refresh();

    PageContext context_;
    bool arabic_;
    OfficeShareController *controller_;
    QPushButton *clientRow_;
    QListWidget *templates_;
    QLabel *noTemplates_;
    QLabel *error_;
    QProgressBar *progress_;
    QPushButton *send_;
};

} // namespace rarade
