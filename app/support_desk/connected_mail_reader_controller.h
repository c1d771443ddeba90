#pragma once

#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>

// One message of the office's connected mailbox, as the office server reads it from the mailbox:
// its headers, its plain text and the names and sizes of its attachments. The message is shown only
// to the account it was opened under.
namespace rarade {

class RecordListModel;

class ConnectedMailReaderController : public PageController {
    Q_OBJECT
public:
    // What the reader draws of a message; every text is shown as plain text.
    struct Message {
        QString subject;
        QString from;
        QString to;
        QString date;
        QString text;
        // "truncated" or "body_unavailable": the text may be incomplete.
        bool incomplete = false;
    };
    // Whose message it is: the session's server address, office and access token.
    struct Account {
        QString server;
        QString office;
        std::optional<QString> token;
        bool operator==(const Account &) const = default;
    };

    ConnectedMailReaderController(
        PageContext context, QString messageId, bool arabic, QObject *parent = nullptr);

    // Reads the message again under the account of this moment (the error text's press).
    void load();

    bool arabic() const { return arabic_; }
    const QString &messageId() const { return messageId_; }
    bool loading() const { return loading_; }
    const std::optional<QString> &error() const { return error_; }
    const std::optional<Message> &message() const { return message_; }
    // "name" and the size text of each attachment; empty without any.
    RecordListModel &attachments() const { return *attachments_; }

private:
    Account account() const;
    Task<> read();
    void accountChanged();

    QString messageId_;
    bool arabic_;
    Account identity_;
    bool loading_ = true;
    std::optional<QString> error_;
    std::optional<Message> message_;
    RecordListModel *attachments_;
};

} // namespace rarade
