#pragma once

#include "app/core/json.h"
#include "app/ui/page/page_controller.h"
#include "app/whatsapp/whatsapp_personal_choice_controller.h"

#include <QString>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QLabel;
class QPushButton;

// How the signed-in lawyer uses WhatsApp for the office's messages: the Business app by hand, Meta's
// platform through the server, or both. The choice is the user's own, kept on the server, and turns
// nothing on by itself.
namespace rarade {

// The small panel of the choice; it loads when made and again for each new user.
class WhatsAppPersonalChoice : public QWidget {
    Q_OBJECT
public:
    explicit WhatsAppPersonalChoice(PageContext context, QWidget *parent = nullptr);

    WhatsAppPersonalChoiceController &controller() { return *controller_; }

private:
    void showState();

    WhatsAppPersonalChoiceController *controller_;
    QButtonGroup *options_;
    QLabel *warning_;
    QLabel *error_;
    QPushButton *save_;
    QLabel *saved_;
};

} // namespace rarade
