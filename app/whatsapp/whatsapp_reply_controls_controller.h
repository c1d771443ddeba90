#pragma once

#include "app/clients/sharing/office_share_page.h"
#include "app/core/json.h"
#include "app/ui/page/page_controller.h"
#include "app/whatsapp/template_rows.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The two independent answers to a client's WhatsApp message: lawyers replying by hand from the
// office number, and the assistant's automatic acknowledgement from an approved template. The owner
// switches both behind the account password; every other user reads whether lawyers may reply.
namespace rarade {

class WhatsAppReplyControlsController : public PageController {
    Q_OBJECT
public:
    static constexpr const char *settingsPath = "/channels/whatsapp/assistant/reply-settings";

    WhatsAppReplyControlsController(PageContext context, std::vector<whatsapp::TemplateRow> templates,
        std::function<void(bool)> onManualRepliesChanged, SharePasswordCheck confirmPassword,
        QObject *parent = nullptr);

    // Once, when the panel is first shown: the root rebuilds the page for a new user.
    void load();
    void switchManual(bool on);
    void switchAutomatic(bool on);
    void setTemplates(std::vector<whatsapp::TemplateRow> templates) { templates_ = std::move(templates); }

    bool mayChange() const;
    bool busy() const { return busy_; }
    // A record has been loaded: until then nothing is saved, since a save fills what it does not
    // know with defaults that could open replies the owner closed.
    bool loaded() const { return !settings_.empty(); }
    bool manualEnabled() const;
    bool automaticEnabled() const;
    const std::optional<QString> &error() const { return error_; }

private:
    Task<> loadNow();
    Task<> saveNow(std::optional<bool> manual, std::optional<bool> automatic);

    std::vector<whatsapp::TemplateRow> templates_;
    std::function<void(bool)> onManualRepliesChanged_;
    SharePasswordCheck confirmPassword_;
    Json settings_ = Json::object();
    bool busy_ = false;
    std::optional<QString> error_;
};

} // namespace rarade
