#pragma once

#include "app/core/task.h"
#include "app/whatsapp/campaign_choices.h"

#include <QDialog>
#include <QString>

#include <optional>

class QPushButton;

// The manual campaign flow of the assistant page: the clients, the campaign form whose submit asks
// the server for a preview per client language, the preview, and after its confirmation the send
// through the page's action.
namespace rarade {

class WhatsAppAssistantState;

namespace campaign {
constexpr const char *previewPath = "/channels/whatsapp/assistant/campaigns/preview";
constexpr const char *sendPath = "/channels/whatsapp/assistant/campaigns";
} // namespace campaign

// The server's preview as the user confirms it: a line per language, then the messages paged by 20.
class CampaignPreviewDialog : public QDialog {
    Q_OBJECT
public:
    CampaignPreviewDialog(const campaign::Preview &preview, bool arabic, QWidget *parent = nullptr);
    QPushButton *confirmButton() const { return confirm_; }

private:
    QPushButton *confirm_;
};

Task<> campaignFlow(WhatsAppAssistantState &state, std::optional<QString> initialTemplate,
    std::optional<QString> initialCategory);

} // namespace rarade
