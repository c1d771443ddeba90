#pragma once

#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QFlags>
#include <QObject>
#include <QString>

#include <optional>

// The signed-in user's account security: the password changed, a personal recovery address proved
// with an e-mailed code, and, for a user the server lets manage mail, the outgoing mail server the
// codes go through. Each of the three actions runs through one wrapper that keeps one action at a
// time and turns its failure into one message.
namespace rarade {

// The fields of the save, as typed; only a user who manages mail sends the mail server's.
struct AccountSecuritySetup {
    QString currentPassword;
    QString email;
    QString smtpHost;
    QString smtpUser;
    QString smtpPassword;
    QString sender;
};

class PlatformAccountSecurityController : public PageController {
    Q_OBJECT

public:
    static constexpr int startTlsPort = 587;
    static constexpr int tlsPort = 465;

    // The texts the server holds, put into their fields when the page opens.
    struct Settings {
        QString recoveryEmail;
        QString smtpHost;
        QString smtpUser;
        QString sender;
    };

    // The secret fields an action has used up.
    enum class Secret {
        currentPassword = 1,
        newPassword = 2,
        confirmation = 4,
        mailPassword = 8,
        code = 16,
    };
    Q_DECLARE_FLAGS(Secrets, Secret)

    explicit PlatformAccountSecurityController(PageContext context, QObject *parent = nullptr);

    // Reads the settings; a failure leaves the initial values and says so.
    void open();

    int port() const { return port_; }
    bool canManageMail() const { return canManageMail_; }
    bool verified() const { return verified_; }
    bool mailPasswordSaved() const { return mailPasswordSaved_; }
    // The pending verification: set once a code was sent.
    const std::optional<QString> &challenge() const { return challenge_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &message() const { return message_; }

    // Only the two secure ports can be chosen.
    void choosePort(int port);
    void changePassword(
        const QString &currentPassword, const QString &newPassword, const QString &confirmation);
    void saveSetup(const AccountSecuritySetup &setup);
    void verifyEmail(const QString &code);

Q_SIGNALS:
    void settingsLoaded(const PlatformAccountSecurityController::Settings &settings);
    // These fields have served and are emptied.
    void secretsUsed(PlatformAccountSecurityController::Secrets secrets);

private:
    Task<> load();
    // The wrapper of the three actions.
    void act(Task<> action);
    void actionFailed(const Error &error);
    Task<> sendPasswordChange(QString currentPassword, QString newPassword);
    Task<> sendSetup(Json body);
    Task<> sendVerification(QString challenge, QString code);
    void succeeded(QString message);

    int port_ = startTlsPort;
    bool canManageMail_ = false;
    bool verified_ = false;
    bool mailPasswordSaved_ = false;
    std::optional<QString> challenge_;
    bool busy_ = false;
    std::optional<QString> message_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PlatformAccountSecurityController::Secrets)

} // namespace rarade
