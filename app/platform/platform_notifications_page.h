#pragma once

#include "app/platform/platform_notifications_controller.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The platform owner's notifications ("platformAlerts", and the frame's notifications button): every
// bulletin the feed delivers now, whatever its placement or expiry and whether it was dismissed.
// It reads on first show and by its button, with no timer.
namespace rarade {

class PlatformNotificationsPage : public QWidget {
    Q_OBJECT
public:
    explicit PlatformNotificationsPage(const PageContext &context, QWidget *parent = nullptr);

    PlatformNotificationsController &controller() const { return *controller_; }
    QPushButton *refreshButton() const { return refresh_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();

    PlatformNotificationsController *controller_;
    QPushButton *refresh_;
    QLabel *error_;
    QLabel *empty_;
    QVBoxLayout *cards_;
};

} // namespace rarade
