#pragma once

#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Recovering an account without being signed in: the user name e-mailed to the account's verified
// address, or the password reset with the eight-digit code the server e-mails there. The first
// step binds the API client to the office's verified server before anything is posted; the page
// never signs anyone in.
namespace rarade {

// What the sign-in page holds when the user asks to recover the account.
struct PasswordRecoveryRequest {
    // The office number field as typed; in platform-owner mode the client's office value.
    QString officeNumber;
    QString userName;
    // The host field: the server the platform owner's recovery is sent to.
    QString host;
    // The account e-mail the launch profile preset for the platform owner.
    QString presetEmail;

    // The user name the page starts with: the platform owner's preset e-mail, or the user name
    // field when there is none.
    QString initialUserName(bool platformOwner) const;
};

// Given the office number and the host field's text: the office's server address once its signed
// identity was checked for that number. Fails with FormatError when the number is malformed or no
// server proves itself; any other failure passes on. A coroutine lambda takes its state as
// parameters, never as captures: the controller may go while the operation still runs.
using OfficeHostVerification = std::function<Task<QString>(QString officeNumber, QString host)>;

// The fields as typed, read when the user submits; secrets stay in the fields between submissions.
struct PasswordRecoveryInput {
    QString officeNumber;
    QString userName;
    QString email;
    QString code;
    QString newPassword;
    QString confirmation;
};

class PasswordRecoveryController : public PageController {
    Q_OBJECT

public:
    enum class Mode { userName, password };
    enum class Field { officeNumber, userName, email, code, newPassword, confirmation };

    PasswordRecoveryController(PageContext context, PasswordRecoveryRequest request,
        OfficeHostVerification verifyOffice, QObject *parent = nullptr);

    const PasswordRecoveryRequest &request() const { return request_; }
    // True when the API client is in platform-owner mode: no office number is asked.
    bool platformRecovery() const;
    Mode mode() const { return mode_; }
    // A challenge id is held: the code and the new password are asked.
    bool secondStep() const { return challenge_.has_value(); }
    const std::optional<QString> &challenge() const { return challenge_; }
    bool busy() const { return busy_; }
    bool done() const { return done_; }
    const std::optional<QString> &message() const { return message_; }
    // The refusals of the last submission, by field.
    const QHash<Field, QString> &errors() const { return errors_; }

    // Ignored while busy and after the first step.
    void chooseMode(Mode mode);
    // Checks the fields of the current step and runs it; nothing happens while busy, once done, or
    // when a field is refused.
    void submit(const PasswordRecoveryInput &input);

Q_SIGNALS:
    // The password was reset: the code and the two new passwords have served and are emptied.
    void secretsUsed();

private:
    QHash<Field, QString> validate(const PasswordRecoveryInput &input) const;
    QString recoveryOfficeId(const PasswordRecoveryInput &input) const;
    Task<> prepare(QString officeId);
    Task<> firstStep(Mode mode, PasswordRecoveryInput input);
    Task<> resetPassword(QString challenge, PasswordRecoveryInput input);
    void failed(const Error &error);
    void finish(QString message);

    PasswordRecoveryRequest request_;
    OfficeHostVerification verifyOffice_;
    Mode mode_ = Mode::password;
    std::optional<QString> challenge_;
    bool busy_ = false;
    bool done_ = false;
    std::optional<QString> message_;
    QHash<Field, QString> errors_;
};

} // namespace rarade
