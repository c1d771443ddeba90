#pragma once

#include "app/clients/sharing/office_share_page.h"
#include "app/core/json.h"
#include "app/ui/page/foreground_return.h"
#include "app/ui/page/page_controller.h"
#include "app/whatsapp/campaign_choices.h"
#include "app/whatsapp/template_rows.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The state of the office's WhatsApp assistant page: the seven records one load reads, the guarded
// action runner every write goes through, the reply to an incoming message, and the counts and
// short lists the overview draws. The server sends; this reads, shows and asks.
namespace rarade {

class RecordListModel;

struct WhatsAppAssistantOptions {
    // Asked before an owner's change of the reply settings (the registry's account password check).
    SharePasswordCheck confirmPassword;
    // Where the return to the foreground is heard; null: the application's own.
    LifecycleSource lifecycle;
};

class WhatsAppAssistantState : public PageController {
    Q_OBJECT
public:
    enum View { overview = 0, conversations = 1, templatesView = 2, messageLog = 3 };
    using Operation = std::function<Task<>()>;

    // The seven reads of one load, in the order they start.
    static const std::vector<const char *> &loadPaths();
    static constexpr const char *repliesPath = "/channels/whatsapp/assistant/replies";
    static constexpr const char *templatesPath = "/channels/whatsapp/assistant/templates";

    WhatsAppAssistantState(PageContext context, WhatsAppAssistantOptions options, QObject *parent = nullptr);
    ~WhatsAppAssistantState() override;

    // The first load and the life-cycle listener.
    void start();
    // Dropped, not queued, while a load or an action runs.
    void load();
    // Runs op unless busy, then reloads; a failure shows one fixed text after the reload.
    void action(Operation op);
    // As action, completing once the reload after it ended; at once when refused.
    Task<> actionAwaited(Operation op);
    // A connection read outside a load (the connection watch), shown at once.
    void setConnection(Json connection);
    // The one text of a guarded action that did not go through.
    QString actionFailure() const;
    // A flow's failure shown as the page's error line.
    void setError(QString error);
    // The reply form for this row of the inbox.
    void replyTo(int inboxRow);
    // The template editor on this record (none: a new template), then the save as a new revision
    // and a reload. It asks neither busy nor action: an editor opened before the page became busy
    // still saves.
    void editTemplate(std::optional<whatsapp::TemplateRow> record);
    // Through action: a draft's request for Meta's approval, any other record's refresh of it.
    void requestApproval(const whatsapp::TemplateRow &record);
    // The manual campaign: clients, the form and its preview, then the confirmed send through action.
    void campaign(std::optional<QString> initialTemplate = std::nullopt,
        std::optional<QString> initialCategory = std::nullopt);

    // The campaign panel's choices; a reload keeps them.
    const std::optional<QString> &campaignTemplateKey() const { return campaignTemplateKey_; }
    void setCampaignTemplateKey(QString key);
    const QString &campaignCategory() const { return campaignCategory_; }
    void setCampaignCategory(QString category);
    const QString &previewLanguage() const { return previewLanguage_; }
    void setPreviewLanguage(QString code);
    // The Arabic templates the panel offers, made at each load.
    const std::vector<campaign::Choice> &campaignChoices() const { return campaignChoices_; }

    int view() const { return view_; }
    void setView(int view);
    bool busy() const { return busy_; }
    const std::optional<QString> &error() const { return error_; }
    bool manualRepliesEnabled() const { return manualRepliesEnabled_; }
    void setManualRepliesEnabled(bool on);

    // "OFFICE_OWNER", "PLATFORM_OWNER" or "LAWYER".
    bool manage() const;
    // Reply buttons exist for a manager holding "messages.write".
    bool mayReply() const;
    bool mayWrite() const;

    const Json &connection() const { return connection_; }
    const Json &policy() const { return policy_; }
    bool signupAvailable() const { return signupAvailable_; }
    bool ready() const;
    const std::vector<whatsapp::TemplateRow> &templates() const { return templates_; }
    // Bumped by every stored load: the panels get the templates again.
    int loads() const { return loads_; }

    // "name", "language", "status", "time"; row values "sender" (with the reason), "good", "group",
    // "pending", "scheduledAt".
    RecordListModel &outbox() const { return *outbox_; }
    // "sender", "text"; row value "id".
    RecordListModel &inbox() const { return *inbox_; }

    struct Counts {
        int scheduled = 0, held = 0, delivered = 0, approved = 0;
        bool operator==(const Counts &) const = default;
    };
    const Counts &counts() const { return counts_; }
    // Rows of the outbox: the first four queued, the first three held.
    const std::vector<int> &schedule() const { return schedule_; }
    const std::vector<int> &decisions() const { return decisions_; }

    const WhatsAppAssistantOptions &options() const { return options_; }

private:
    Task<> loadNow(QString identity);
    Task<> actionNow(Operation op);
    Task<> replyNow(Json entry);
    Task<> editTemplateNow(std::optional<whatsapp::TemplateRow> record);
    void store(std::vector<Json> answers, Json policy);
    QString text(const char16_t *arabic, const char16_t *english) const;

    WhatsAppAssistantOptions options_;
    int view_ = overview;
    Json connection_ = Json::object();
    Json policy_ = Json::object();
    bool signupAvailable_ = false;
    std::vector<whatsapp::TemplateRow> templates_;
    std::unique_ptr<RecordListModel> outbox_;
    std::unique_ptr<RecordListModel> inbox_;
    Counts counts_;
    std::vector<int> schedule_, decisions_;
    std::optional<QString> error_;
    bool busy_ = false;
    bool manualRepliesEnabled_ = false;
    ForegroundReturn foreground_;
    int loads_ = 0;
    std::optional<QString> campaignTemplateKey_;
    QString campaignCategory_ = QStringLiteral("utility");
    QString previewLanguage_ = QStringLiteral("ar");
    std::vector<campaign::Choice> campaignChoices_;
};

} // namespace rarade
