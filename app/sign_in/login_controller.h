#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/sign_in/office_host_verification.h"
#include "app/ui/page/page_controller.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The state and the flows of the sign-in page: the fields, the verified office host, the sign-in
// with this device's identity, the owner's e-mailed approval code, and the remembered sign-in with
// its one automatic sign-in per run. The page widget only shows this state and forwards input.
namespace rarade {

class TokenVault;

// What account recovery opens with from the sign-in page: the fields as the user left them, the
// page's mode with the profile's preset e-mail, and what its own host verification needs.
struct RecoveryStart {
    QString officeNumber;
    QString userName;
    QString host;
    bool platformOwner = false;
    QString presetEmail;
    OfficeHostVerificationOptions verification;
};

// Shows a page over the sign-in page, filling the application root, and completes once the page
// has been closed and destroyed. The page closes itself (it is made with Qt::WA_DeleteOnClose).
using FullPagePresenter = std::function<Task<>(QWidget *page)>;
// Completes once page has been destroyed (at once when it already has).
Task<> untilDestroyed(QPointer<QWidget> page);

struct LoginOptions {
    // Discovery, trust settings and limits of the office host verification.
    OfficeHostVerificationOptions verification;
    // Null: the sub-page becomes a window of its own.
    FullPagePresenter showFullPage;
    // Opens the public demo office over the sign-in page and completes once it is left. Null: none.
    std::function<Task<>()> openPublicDemo;
    // Opens account recovery. Null: the not-in-this-build page.
    std::function<Task<>(const PageContext &context, RecoveryStart start)> openRecovery;
    // The office registration pages of the office registration subsystem. Null: the
    // not-in-this-build page, which completes without a result.
    // With creation allowed: {"host", "serial", optionally "email" and "qa_only"} or nothing.
    std::function<Task<std::optional<Json>>(const PageContext &context, bool allowCreate)>
        openOfficeRegistration;
    // The office network check, from the host field's text: an address to use, or nothing.
    std::function<Task<std::optional<QString>>(const PageContext &context, QString host)> openConnectionSetup;
    // The owner's invitation link: {"host", "office_id", "email"} or nothing.
    std::function<Task<std::optional<Json>>(const PageContext &context)> openJoinLink;
    // The root's language switch. Null: the button does nothing.
    std::function<void()> switchLanguage;
};

// Writes (remember) or deletes the four remembered sign-in entries, one after the other: the flag
// "r42_remember_login" is written last and deleted first, so a half-done run never reads as one.
Task<> storeRememberedCredentials(
    TokenVault &vault, bool remember, QString office, QString userName, QString password);

class LoginController : public PageController {
    Q_OBJECT

public:
    using Options = LoginOptions;

    // The owner's approval code is valid this long when the server does not say.
    static constexpr std::chrono::seconds defaultCodeLifetime { 600 };

    LoginController(PageContext context, Options options, QObject *parent = nullptr);

    // The catalog of the present language; the page switches it in place.
    const Strings &strings() const { return strings_; }
    void setStrings(Strings strings);
    const Options &options() const { return options_; }

    // --- state ---
    bool platformOwner() const { return platformOwner_; }
    bool codeStage() const { return challenge_.has_value(); }
    bool busy() const { return busy_; }
    // The status line in the present language, empty when none.
    QString statusText() const;
    bool statusIsSuccess() const { return status_ && status_->success; }
    // The field keys ("tenantId", "email", "password") that were empty at the last submission.
    const QSet<QString> &missingFields() const { return missing_; }

    const QString &officeNumber() const { return officeNumber_; }
    const QString &userName() const { return userName_; }
    const QString &password() const { return password_; }
    bool passwordShown() const { return passwordShown_; }
    const QString &code() const { return code_; }
    const QString &deviceName() const { return deviceName_; }
    const QString &host() const { return host_; }
    const QString &deviceType() const { return deviceType_; }
    const QString &computerClass() const { return computerClass_; }
    bool rememberMe() const { return rememberMe_; }
    // "A" or "B" for a computer, "C" for a tablet, "D" for a phone.
    QString deviceCode() const;
    // The sign-in body of the fields as they are now.
    Json signInBody() const;

    // Typing: no change notification (the field already shows it).
    void setOfficeNumber(const QString &text) { officeNumber_ = text; }
    void setUserName(const QString &text) { userName_ = text; }
    void setPassword(const QString &text) { password_ = text; }
    void setCode(const QString &text) { code_ = text; }
    void setDeviceName(const QString &text) { deviceName_ = text; }
    void setHost(const QString &text) { host_ = text; }
    void togglePasswordShown();
    void setDeviceType(const QString &type);
    void setComputerClass(const QString &computerClass);
    // Unticking forgets the remembered sign-in at once; ticking only sets the flag.
    void setRememberMe(bool remember);

    // --- the page's operations ---
    void submit();
    void verifyOwnerEmailCode();
    // Leaves the code stage: the kept sign-in body (and its password) goes.
    void returnToSignIn();
    void openPublicDemo();
    void openRecovery();
    // Opens the office registration; with creation allowed a result fills the fields and then
    // officeCreated() closes the registration page it was opened from.
    void openOfficeRegistration(bool allowCreate);
    void openConnectionSetup();
    void useOwnerInvitation();
    // Shows a sub-page of the sign-in page as a full page.
    void present(QWidget *page);
    void switchLanguage();

    // The widget reports each frame drawn; the automatic sign-in waits for the first one after it
    // was scheduled.
    bool awaitingFrame() const { return autoSignInScheduled_; }
    void frameDrawn();

    // The flows, for awaiting in tests; the slots above launch them.
    Task<> submitting();
    Task<> verifyingOwnerEmailCode();
    Task<> loadRememberedCredentials();
    Task<bool> usingOwnerInvitation();

Q_SIGNALS:
    // The automatic sign-in waits for a frame: the page should draw one.
    void frameWanted();
    // A registration with creation allowed filled the fields: the registration page closes.
    void officeCreated();

private:
    struct Status {
        std::function<QString(const Strings &)> text;
        bool success = false;
    };
    struct OwnerEmailChallenge {
        Json body;
        QString challengeId;
        QString deviceId;
        Milliseconds expiresAt;
    };

    void start();
    Task<> discoverAtStart();
    Task<> openingPublicDemo();
    Task<> presenting(QWidget *page);
    // The page of a part that is not built yet, in its place.
    Task<> presentingNotInThisBuild();
    Task<> openingRecovery();
    Task<> openingOfficeRegistration(bool allowCreate);
    Task<> openingConnectionSetup();
    Task<> openingOwnerInvitation();
    Task<> requestOwnerCode(Json body, QString deviceId);
    // Starts a flow that reports in the status line; nothing of it reaches run()'s failure state.
    void launchFlow(Task<> flow);

    void setBusy(bool busy);
    void showError(const QString &key);
    void showSuccess(const QString &key);
    void showStatus(std::function<QString(const Strings &)> text, bool success);
    void clearStatus();
    bool validate();
    bool remembering() const { return rememberMe_ && !platformOwner_; }

    Options options_;
    Strings strings_;
    bool platformOwner_;
    QString officeNumber_;
    QString userName_;
    QString password_;
    bool passwordShown_ = false;
    QString code_;
    QString deviceName_;
    QString host_;
    bool busy_ = false;
    std::optional<Status> status_;
    QSet<QString> missing_;
    QString deviceType_ = QStringLiteral("computer");
    QString computerClass_ = QStringLiteral("A");
    bool rememberMe_ = false;
    std::optional<OwnerEmailChallenge> challenge_;
    bool autoSignInScheduled_ = false;
};

} // namespace rarade
