#pragma once

#include "app/dashboard/notifications/mobile_push_settings.h"
#include "app/modules/owner_password.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace rarade {

class UserText;

// "Mobile notifications — Firebase": the platform owner's push settings for the phone apps. The page
// stores them on the server; nothing here sends or receives a push message.
class MobilePushSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit MobilePushSettingsPage(const PageContext &context, QWidget *parent = nullptr);

    MobilePushSettingsController &controller() const { return *controller_; }

private:
    void refresh();

    PageContext context_;
    MobilePushSettingsController *controller_;
    std::array<QLineEdit *, MobilePushSettingsController::kFields.size()> fields_ {};
    QPushButton *import_;
    UserText *account_;
    QCheckBox *clear_;
    UserText *error_;
    QProgressBar *busyBar_;
    QPushButton *save_;
    int shownLoad_ = -1;
};

// The password asked of anyone but the platform owner before the settings are saved.
class PushPasswordDialog : public OwnerPasswordDialog {
    Q_OBJECT
public:
    PushPasswordDialog(const PageContext &context, QWidget *parent = nullptr);
};

} // namespace rarade
