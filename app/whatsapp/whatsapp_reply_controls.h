#pragma once

#include "app/clients/sharing/office_share_page.h"
#include "app/core/json.h"
#include "app/ui/page/page_controller.h"
#include "app/whatsapp/whatsapp_reply_controls_controller.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QProgressBar;

// The two independent answers to a client's WhatsApp message: lawyers replying by hand from the
// office number, and the assistant's automatic acknowledgement from an approved template. The owner
// switches both behind the account password; every other user reads whether lawyers may reply.
namespace rarade {

// The panel at the head of the assistant's reply settings; it loads when it is first shown.
class WhatsAppReplyControls : public QWidget {
    Q_OBJECT
public:
    WhatsAppReplyControls(PageContext context, std::vector<whatsapp::TemplateRow> templates,
        std::function<void(bool)> onManualRepliesChanged, SharePasswordCheck confirmPassword,
        QWidget *parent = nullptr);

    WhatsAppReplyControlsController &controller() { return *controller_; }
    // A new template list does not rebuild the panel, which would load it again.
    void setTemplates(std::vector<whatsapp::TemplateRow> templates)
    {
        controller_->setTemplates(std::move(templates));
    }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showState();

    WhatsAppReplyControlsController *controller_;
    QCheckBox *manual_ = nullptr;
    QCheckBox *automatic_ = nullptr;
    QProgressBar *busy_ = nullptr;
    QLabel *error_ = nullptr;
    QLabel *status_ = nullptr;
    bool loaded_ = false;
};

} // namespace rarade
