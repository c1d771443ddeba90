#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/office/office_network_view.h"
#include "app/ui/page/page_controller.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// The flows of the office registration page: an owner creates a new office on the installed office
// machine or connects this installation to an existing office; a lawyer or employee asks to join
// one. No password leaves the device before the office (or, for a new office, the platform) has
// shown its agreement and the person accepted it; connecting an existing office sends none at all.
namespace rarade {

// The page's inputs as typed, read when the person submits.
struct OfficeRegistrationInput {
    QString serial;
    QString userName;
    QString personName;
    QString officeName;
    QString password;
    QString confirmation;
    QString email;
};

// The refusal of an input of code-point length min to max (the text as typed for a secret, else
// trimmed, counts against min), or nothing when it fits.
std::optional<QString> registrationLengthProblem(
    const QString &text, int min, int max, bool secret, bool arabic);

// The message when none of the servers found verified: their failures tell a build without the
// office trust configuration apart.
QString unverifiedDiscoveryText(const QStringList &failures, bool arabic);

class OfficeRegistrationController : public PageController {
    Q_OBJECT

public:
    enum class Field { serial, userName, personName, officeName, password, confirmation, email };

    // host is the page the agreement dialog opens over.
    OfficeRegistrationController(
        PageContext context, bool allowNewOffice, QWidget *host, QObject *parent = nullptr);

    bool allowNewOffice() const { return allowNewOffice_; }
    // Only in the owner purpose: false is the existing office.
    bool newOffice() const { return allowNewOffice_ && newOffice_; }
    const QString &connectionMode() const { return connectionMode_; }
    bool busy() const { return busy_; }
    bool requestSent() const { return requestSent_; }
    bool submitEnabled() const { return !busy_ && !requestSent_ && !discovering_; }
    const std::optional<QString> &status() const { return status_; }
    // The refusals of the last submission, by field.
    const QHash<Field, QString> &errors() const { return errors_; }

    // Ignored while busy; clears the status.
    void chooseNewOffice(bool newOffice);
    // "auto", "ethernet" or "wifi"; ignored while busy. The new office's choice: it finds nothing.
    void setConnectionMode(const QString &mode);

    // The connection section of the existing office.
    // The path of one picked ".json" file, or none when the owner cancelled.
    using FallbackPicker = std::function<Task<std::optional<QString>>(QWidget *parent)>;
    void setFallbackPicker(FallbackPicker picker) { picker_ = std::move(picker); }
    bool discovering() const { return discovering_; }
    const QStringList &candidates() const { return candidates_; }
    // The hints of inspectLocalOfficeNetwork's map of the last run that completed; none until then
    // or when that map was empty.
    const std::optional<OfficeNetworkHints> &networkHints() const { return hints_; }
    // That map's inventory as the devices panel draws it; none when it had none.
    const std::optional<OfficeDevicesView> &networkDevices() const { return devices_; }
    // Counts the changes of that inventory: a new one replaces the devices panel.
    int networkDevicesVersion() const { return devicesVersion_; }
    const std::optional<QString> &verifiedOfficeName() const { return officeName_; }
    bool manualAddressOn() const { return manualOn_; }
    const QString &manualAddress() const { return manualAddress_; }
    // The page reports what the owner types; the controller keeps the serial to verify against.
    void setSerialInput(const QString &text) { serialInput_ = text; }
    void setManualAddress(const QString &text) { manualAddress_ = text; }
    void setManualAddressOn(bool on);
    // A change of mode drops every older run and searches again in the new mode.
    void selectConnection(const QString &mode);
    // Searches the office network; never fails to its caller.
    void discover();
    // Takes the office's address from a picked fallback connection file.
    void importFallback();
    // Checks the inputs the present flow shows, all at once, and runs the flow; nothing happens while
    // busy, once a join request was sent, or when an input is refused.
    void submit(const OfficeRegistrationInput &input);

Q_SIGNALS:
    // The owner's office was created or connected: the page closes with this answer.
    void completed(const Json &answer);
    // The passwords served: the page empties their inputs.
    void secretsUsed();
    // A verified office filled in its number: the page shows it in the serial input.
    void serialFilled(const QString &serial);

private:
    void keepNetworkFacts(const Json &facts);
    QHash<Field, QString> validate(const OfficeRegistrationInput &input) const;
    Task<> createOffice(OfficeRegistrationInput input);
    Task<> connectExistingOffice(OfficeRegistrationInput input);
    Task<> join(OfficeRegistrationInput input);
    // The resolved, verified and configured address of the office numbered serial.
    Task<QString> configureOffice(QString serial, QString mode);
    Task<QString> resolveExistingOffice(QString serial, QString mode);
    // The agreement's consent keys, or nothing when the person went back or cannot consent yet.
    Task<std::optional<Json>> consentTo(Json terms, bool requirePrivacy);
    Task<> discoverRun();
    Task<> importFile();
    bool current(int run) const { return shown() && run == generation_; }
    void failedCreation(const Error &error);
    void failedConnection(const Error &error, const QString &mode);
    void setStatus(std::optional<QString> status);
    void setBusy(bool busy);
    QString text(const char *arabic, const char *english) const;

    bool allowNewOffice_;
    QWidget *host_;
    bool newOffice_ = true;
    QString connectionMode_ = QStringLiteral("auto");
    bool busy_ = false;
    bool requestSent_ = false;
    std::optional<QString> status_;
    QHash<Field, QString> errors_;
    FallbackPicker picker_;
    int generation_ = 0;
    bool discovering_ = false;
    QStringList candidates_;
    std::optional<OfficeNetworkHints> hints_;
    std::optional<OfficeDevicesView> devices_;
    std::optional<Json> inventory_;
    int devicesVersion_ = 0;
    std::optional<QString> officeName_;
    bool manualOn_ = false;
    QString manualAddress_;
    QString serialInput_;
};

} // namespace rarade
