#pragma once

// The controller holds the settings record whole; the password check's header holds records too.
#include <nlohmann/json.hpp>

#include "app/clients/sharing/office_share_page.h"
#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/native/public_link.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>

// The office's connected Gmail mailbox, which the office server reads and sends through Google once
// the office granted access in the provider's sign-in: the messages and a new message with office
// documents, or in settings mode the account's connection, its removal and the server's OAuth client.
// Nothing here is retried by itself: each request follows one press.
namespace rarade {

class RecordListModel;

struct ConnectedChannelsOptions {
    // Opens the provider's sign-in page; the desktop's browser when empty.
    LinkOpener openLink;
    // The account password asked again before the OAuth client is saved; none saves nothing.
    SharePasswordCheck confirmPassword;
};

class ConnectedChannelsController : public PageController {
    Q_OBJECT
public:
    static constexpr Milliseconds watchInterval = std::chrono::seconds(5);
    static constexpr Milliseconds watchLimit = std::chrono::seconds(600);
    static constexpr int longestAddress = 254;

    // Whose connection a flow works for: the server address, the office and the user.
    struct Account {
        QString server;
        QString office;
        QString user;
        bool operator==(const Account &) const = default;
    };

    ConnectedChannelsController(PageContext context, bool arabic, bool settingsMode,
        ConnectedChannelsOptions options = {}, QObject *parent = nullptr);

    // Whether an office address may be sent to connect: trimmed, at most 254 characters, one "@"
    // with a dot after it and no blanks.
    static bool validAddress(const QString &address);

    // Reads the settings and, in mailbox mode while connected, the messages; nothing while busy.
    void load();
    void compose();
    void connectMailbox();
    void removeAccount();
    // The platform owner's form of the server's OAuth client.
    void editClient();
    // The mailbox's "Settings": this page again in settings mode; the mailbox loads when it closes.
    void openSettings();
    void openMessage(const QString &id);

    bool arabic() const { return arabic_; }
    bool settingsMode() const { return settingsMode_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &error() const { return error_; }
    const std::optional<QString> &info() const { return info_; }
    const Json &channelSettings() const { return settings_; }
    bool connected() const;
    QString mailbox() const;
    bool canCompose() const;
    bool platformOwner() const;
    // The session is the developer preview's, which cannot connect anything.
    bool preview() const;
    bool watching() const { return watch_.has_value(); }
    // A check of the watch waits for the server.
    bool checking() const { return checking_; }
    // "id", "subject", "from" and "snippet" of each message, in the order received.
    RecordListModel &messages() const { return *messages_; }

private:
    struct Watch {
        QString address;
        Account account;
        std::optional<QString> mailbox;
        Json connectedAt;
        Milliseconds deadline;
        AbortSignal signal;
    };

    QString text(const char *arabic, const char *english) const;
    Account account() const;
    void setBusy(bool busy);
    Task<> read();
    QString loadFailure(const Error &failure) const;
    Task<> composeNow();
    Task<std::optional<std::vector<Json>>> chooseDocuments();
    Task<> connectNow();
    void startWatch(QString address, Account account);
    void armWatch();
    void tick();
    Task<> check(quint64 generation);
    void cancelWatch();
    Task<> removeNow();
    Task<> editClientNow();
    Task<> settingsNow();
    Task<> messageNow(QString id);

    bool arabic_;
    bool settingsMode_;
    ConnectedChannelsOptions options_;
    Json settings_;
    bool busy_ = false;
    std::optional<QString> error_;
    std::optional<QString> info_;
    RecordListModel *messages_;
    std::optional<Watch> watch_;
    TimerHandle watchTimer_;
    quint64 watchGeneration_ = 0;
    bool checking_ = false;
};

} // namespace rarade
