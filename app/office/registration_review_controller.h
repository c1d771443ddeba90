#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/office/office_network_view.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <tuple>

class QWidget;

// The state and server work of the owner's review of who asks to join: the registration requests
// (each approved with a role or rejected), the office joining code with its copy on this device,
// the scan of the office network and the way to the users and devices modules. Answers apply only
// while the page stands and the session is the one the step started with; a load overtaken by a
// newer one changes nothing.
namespace rarade {

class RegistrationReviewController : public PageController {
    Q_OBJECT

public:
    // The code the owner hands out with the office number, current until it expires.
    struct JoinCode {
        QString officeNumber;
        QString code;
        QDateTime expiresAt;
    };

    // requestId: only that request is listed.
    RegistrationReviewController(
        PageContext context, std::optional<QString> requestId, QObject *parent = nullptr);

    // The widget the controller's forms and dialogs open over.
    void setHost(QWidget *host) { host_ = host; }
    QWidget *host() const { return host_; }

    // The requests in the server's order; row values "id", "status", "statusText", "pending",
    // "lastIp" (invalid when not a text), "name", "kind" and "serialLine".
    RecordListModel &requests() { return requests_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &message() const { return message_; }
    const std::optional<JoinCode> &joinCode() const { return joinCode_; }
    // The "Show current joining code" button stands.
    bool joinCodeShown() const;
    bool networkShown() const { return networkShown_; }
    bool scanning() const { return scanning_; }
    const std::optional<Json> &deviceInventory() const { return inventory_; }
    // The inventory as the page draws it, converted when it is kept.
    const std::optional<OfficeDevicesView> &devices() const { return devices_; }

    // Starts the load and the restore of the stored code.
    void open();

    // "office-join-code:" + the base64url of [server, office, user id]; none but for an office owner
    // with all three known.
    std::optional<QString> joinCodeStorageKey() const;
    static QString joinCodeStorageKey(const QString &server, const QString &office, const QString &userId);
    // The dialog's text of a code.
    static QString joinCodeText(const JoinCode &code, bool arabic);

    Task<> load();
    Task<> restoreJoinCode();
    // The only way a code becomes current: valid and unexpired, else none is.
    void setJoinCode(const Json &record, const QString &key);
    Task<> issueJoinCode();
    Task<> showJoinCode();
    // action: "approve" or "reject".
    Task<> review(Json request, QString action);
    void toggleNetworkDevices();
    // module: "users" or "devices".
    Task<> openOfficeModule(QString module, QString title);

Q_SIGNALS:
    // The device inventory was kept or dropped.
    void inventoryChanged();

private:
    void keepInventory(std::optional<Json> inventory);
    using Identity = std::tuple<QString, QString, QString>;
    Identity identity() const;
    bool still(const Identity &identity) const { return identity == this->identity(); }
    void setBusy(bool busy);
    void setMessage(QString message);
    Task<> submitJoinCode(std::tuple<QString, QString, std::optional<QString>> started, QString key,
        std::shared_ptr<std::optional<Json>> answer);
    Task<> submitDecision(QString id, QString action, url::QueryItems values);
    Task<> scanDevices();

    std::optional<QString> requestId_;
    QWidget *host_ = nullptr;
    RecordListModel requests_;
    bool busy_ = false;
    // Raised by each load; only the newest applies its answer.
    quint64 loads_ = 0;
    std::optional<QString> message_;
    std::optional<JoinCode> joinCode_;
    TimerHandle expiry_;
    bool networkShown_ = false;
    bool scanning_ = false;
    quint64 scanGeneration_ = 0;
    std::optional<Json> inventory_;
    std::optional<OfficeDevicesView> devices_;
};

} // namespace rarade
