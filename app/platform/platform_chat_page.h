#pragma once

#include "app/core/json.h"
#include "app/platform/platform_chat_controller.h"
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
