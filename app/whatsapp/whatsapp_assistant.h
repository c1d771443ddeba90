#pragma once

#include "app/whatsapp/whatsapp_assistant_state.h"

#include <QWidget>

#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The office's WhatsApp assistant: whether the office number is connected, Meta's real capacity,
// the queued, held and delivered counts, the owner's reply and reminder settings with the manual
// message cards, the upcoming schedule, the messages that need a decision, the incoming
// conversations with replies, and the whole message log.
namespace rarade {

class AssistantConversationList;
class AssistantMessageLog;
class CampaignPanel;
class LocalResultsPage;
class WhatsAppManualTasks;
class WhatsAppReminderRules;
class WhatsAppReplyControls;

class WhatsAppAssistant : public QWidget {
    Q_OBJECT
public:
    WhatsAppAssistant(
        const PageContext &context, WhatsAppAssistantOptions options = {}, QWidget *parent = nullptr);

    WhatsAppAssistantState &state() const { return *state_; }
    WhatsAppReplyControls *replyControls() const { return replyControls_; }
    const std::vector<WhatsAppReminderRules *> &reminderRules() const { return rules_; }
    AssistantConversationList *conversations() const { return conversations_; }
    AssistantMessageLog *messageLog() const { return log_; }
    LocalResultsPage *templatePages() const { return templatePages_; }
    CampaignPanel *campaignPanel() const { return campaignPanel_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildSettings(QWidget *parent);
    void render();
    void renderLists();
    void fillSchedule();
    void fillDecisions();
    void renderTemplates();
    QWidget *templateGrid(int first, int count, QWidget *parent);

    WhatsAppAssistantState *state_;
    QPushButton *refresh_;
    QPushButton *sendThroughMeta_;
    CampaignPanel *campaignPanel_;
    QLabel *capacity_;
    QLabel *pill_;
    QLabel *counts_[4];
    QProgressBar *busy_;
    QLabel *error_;
    std::vector<QPushButton *> chips_;
    QStackedWidget *views_;
    QVBoxLayout *schedule_;
    QVBoxLayout *decisions_;
    QVBoxLayout *inboxPreview_;
    QWidget *logEmpty_;
    AssistantMessageLog *log_;
    QWidget *conversationsEmpty_;
    AssistantConversationList *conversations_;
    WhatsAppReplyControls *replyControls_ = nullptr;
    std::vector<WhatsAppReminderRules *> rules_;
    QPushButton *addTemplate_;
    QWidget *templatesEmpty_;
    LocalResultsPage *templatePages_;
    std::vector<whatsapp::TemplateRow> cards_;
    quintptr templateList_ = 0;
    int drawnLoads_ = -1;
    bool drawnReply_ = false;
    bool drawnBusy_ = false;
};

} // namespace rarade
