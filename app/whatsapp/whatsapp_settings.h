#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/ui/page/page_result.h"
#include "app/whatsapp/number_linking.h"
#include "app/whatsapp/whatsapp_connection_flows.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QPushButton;
class QLabel;
class QVBoxLayout;

// The office number's connection on the assistant page: connecting, switching and removing it, the
// watch that follows a new connection until the server reports it ready, and the WhatsApp settings
// page that holds the owner's rows and the sending workflow panel.
namespace rarade {

class WhatsAppAssistantState;
class WhatsAppWorkflowPanel;

class WhatsAppSettingsPage : public QWidget, public PageResult {
    Q_OBJECT
public:
    WhatsAppSettingsPage(
        WhatsAppAssistantState &state, WhatsAppConnectionFlows &flows, QWidget *parent = nullptr);

    WhatsAppWorkflowPanel *workflow() const { return workflow_; }

private:
    void render();

    QPointer<WhatsAppAssistantState> state_;
    WhatsAppConnectionFlows &flows_;
    QPushButton *connect_ = nullptr;
    QPushButton *remove_ = nullptr;
    QLabel *supportNote_ = nullptr;
    QPushButton *platformOnce_ = nullptr;
    QPushButton *officeSupport_ = nullptr;
    WhatsAppWorkflowPanel *workflow_ = nullptr;
};

// The connection buttons of the assistant page's top line and its "Settings"; redrawn as the page
// state changes.
QWidget *whatsAppConnectionRow(
    WhatsAppAssistantState &state, WhatsAppConnectionFlows &flows, QWidget *parent);

} // namespace rarade
