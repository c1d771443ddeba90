#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/ui/page/page_result.h"
#include "app/whatsapp/number_linking.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

// The office number's connection on the assistant page: connecting, switching and removing it, the
// watch that follows a new connection until the server reports it ready, and the WhatsApp settings
// page that holds the owner's rows and the sending workflow panel.
namespace rarade {

class WhatsAppAssistantState;
class WhatsAppWorkflowPanel;

// The office has a number linked: "configured" or "ready" true, or a "phone_id" that is not empty.
bool hasLinkedAccount(const Json &connection);
// The server holds the office's Meta setup ("configured" true).
bool connectionConfigured(const Json &connection);
// "OFFICE_OWNER" and "PLATFORM_OWNER" connect and remove the number.
bool ownsWhatsAppConnection(const QString &role);

class WhatsAppConnectionFlows : public QObject {
    Q_OBJECT
public:
    static constexpr Milliseconds watchEvery { 5000 };
    static constexpr Milliseconds watchFor { 600000 };

    explicit WhatsAppConnectionFlows(WhatsAppAssistantState &state);

    // The availability check, then the onboarding; not refused while the page is busy.
    void connectOfficeNumber();
    // The onboarding through the page's guarded action; a watch follows when Meta's window opened.
    void easyConnect();
    // Follows the connection every 5 s for 600 s, until it is ready or needs support.
    void watchConnection();
    bool watching() const { return watch_.isActive(); }
    // The question, the password, then the removal through the guarded action.
    Task<> removeOfficeConnection();
    // The same on the page's controller; removalEnded follows when it ran to its end.
    void removeFromSettings();

Q_SIGNALS:
    void removalEnded();

public:
    // The settings page over the assistant page; the page reloads when it closes.
    Task<> openSettings();
    // The platform owner's forms: this office's Meta numbers and secrets, and the platform's own
    // one-time Meta configuration. Both reload the page once closed.
    Task<> setup();
    Task<> platformSetup();

    WhatsAppWorkflowSeams seams() const;

private:
    Task<> connectNow();
    Task<> easyConnectNow();
    void tick();
    Task<> watchRead();
    Task<> removeNow();
    // The password, then the PUT of "expected_version" and the submitted fields; nothing is sent
    // when the password is not confirmed.
    Task<> saveSetup(QString path, Json expectedVersion, url::QueryItems values);

    WhatsAppAssistantState &state_;
    TimerHandle watch_;
    QDateTime deadline_;
};

} // namespace rarade
