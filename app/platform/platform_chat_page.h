#pragma once

#include "app/core/json.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The platform owner's development assistant ("platformChat"): the whole conversation goes to the
// platform server with each question and the reply comes back with its token count; the model and
// API key of the owner's account are set from here. The conversation lives only in this page's
// memory, and the key is only ever sent.
namespace rarade {

namespace platform_chat {
inline constexpr char chatPath[] = "/platform/control/ai/chat";
inline constexpr char settingsPath[] = "/platform/control/ai/settings";
// Seven questions and their replies.
inline constexpr size_t conversationLimit = 14;
inline constexpr int inputLimit = 12'000;
} // namespace platform_chat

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

class PlatformChatPage : public QWidget {
    Q_OBJECT
public:
    explicit PlatformChatPage(const PageContext &context, QWidget *parent = nullptr);

    PlatformChatController &controller() const { return *controller_; }
    QPlainTextEdit *input() const { return input_; }
    QPushButton *sendButton() const { return send_; }
    QPushButton *settingsButton() const { return settings_; }
    QPushButton *newButton() const { return new_; }

private:
    void redraw();
    void rebuildCards();

    PlatformChatController *controller_;
    QPushButton *settings_;
    QPushButton *new_;
    QVBoxLayout *cards_;
    QProgressBar *busy_;
    QLabel *error_;
    QLabel *usage_;
    QPlainTextEdit *input_;
    QPushButton *send_;
};

} // namespace rarade
