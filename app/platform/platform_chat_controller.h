#pragma once

#include "app/core/json.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <vector>

namespace rarade {

namespace platform_chat {
inline constexpr char chatPath[] = "/platform/control/ai/chat";
inline constexpr char settingsPath[] = "/platform/control/ai/settings";
// Seven questions and their replies.
inline constexpr size_t conversationLimit = 14;
inline constexpr int inputLimit = 12'000;
} // namespace platform_chat

// The conversation with the assistant as this page holds it, and the account's model and key.
class PlatformChatController : public PageController {
    Q_OBJECT
public:
    explicit PlatformChatController(PageContext context, QObject *parent = nullptr);

    // Sends the input as the next question; a failure leaves the conversation as it was and puts
    // the question back into the input.
    Task<> send();
    // Empties the conversation and its usage and error texts; the input stays.
    void newConversation();
    // The model and key: the form, the owner's password, the write.
    Task<> settings();

    void setInput(const QString &text);
    const QString &input() const { return input_; }
    // The messages, in order: "role" ("user" or "assistant") and "content".
    RecordListModel &messages() const { return *messages_; }
    size_t conversationSize() const { return conversation_.size(); }
    bool sending() const { return sending_; }
    const QString &error() const { return error_; }
    const QString &usage() const { return usage_; }

private:
    void show();

    RecordListModel *messages_;
    std::vector<Json> conversation_;
    QString input_;
    bool sending_ = false;
    bool configuring_ = false;
    QString error_;
    QString usage_;
};

} // namespace rarade
