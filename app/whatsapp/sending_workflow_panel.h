#pragma once

#include "app/core/task.h"
#include "app/whatsapp/number_linking.h"
#include "app/whatsapp/sending_workflow_controller.h"

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The panel in which an office decides how each kind of WhatsApp message leaves it: sending choices
// per message case, the office's template library beside the ready catalogue, and connecting the
// office's Business number to Meta. It loads when first shown and again for each new user.
namespace rarade {

class WhatsAppPersonalChoice;

class WhatsAppWorkflowPanel : public QWidget {
    Q_OBJECT
public:
    // onChanged: the host page's reload, awaited after every completed action; onPlatformSetup: the
    // platform owner's one-time setup.
    WhatsAppWorkflowPanel(PageContext context, std::function<Task<>()> onChanged,
        std::function<void()> onPlatformSetup, WhatsAppWorkflowSeams seams, QWidget *parent = nullptr);

    WhatsAppWorkflowController &controller() { return *controller_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showState();
    // The tab chips, drawn anew with the chosen one marked.
    void showTabs();
    QWidget *routing();
    QWidget *templateLibrary();
    QWidget *linking();
    QPushButton *button(QWidget *parent, const char *name, const QString &text, bool enabled);

    PageContext context_;
    std::function<void()> onPlatformSetup_;
    WhatsAppWorkflowController *controller_;
    QVBoxLayout *chips_;
    QWidget *tabs_ = nullptr;
    QPushButton *refresh_;
    QProgressBar *progress_;
    QLabel *error_;
    QVBoxLayout *content_;
    QWidget *shownTab_ = nullptr;
    // Made once: it loads the lawyer's own mode itself.
    WhatsAppPersonalChoice *personal_ = nullptr;
    QWidget *linkingPage_ = nullptr;
    bool started_ = false;
};

} // namespace rarade
