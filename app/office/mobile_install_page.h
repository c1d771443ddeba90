#pragma once

#include "app/ui/page/page_context.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The settings hub's page that pairs a phone or tablet with the signed-in account by a QR code.
namespace rarade {

class MobileInstallController;
class QrPainter;

class MobileInstallPage : public QWidget {
    Q_OBJECT

public:
    explicit MobileInstallPage(const PageContext &context, QWidget *parent = nullptr);

    MobileInstallController &controller() const { return *controller_; }

private:
    void refresh();

    MobileInstallController *controller_;
    QPushButton *create_;
    QProgressBar *busy_;
    QLabel *error_;
    QWidget *symbolBox_;
    QrPainter *painter_;
};

} // namespace rarade
