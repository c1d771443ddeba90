#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The state of sharing a document from the office's WhatsApp account: the usable templates and the
// document's client as read, the choices, and the preview then send behind the account's password.
namespace rarade {

// The account password asked again before a preview; true to go on. A refusal of the server
// reaches the caller as its ApiFailure.
using SharePasswordCheck = std::function<Task<bool>(QWidget *over, PageContext context)>;

class OfficeShareController : public PageController {
    Q_OBJECT
public:
    OfficeShareController(PageContext context, bool arabic, Json document, QString text,
        SharePasswordCheck confirmPassword, QObject *parent = nullptr);

    bool busy() const { return busy_; }
    const std::optional<Json> &client() const { return client_; }
    // The chosen client's name; empty while none is chosen.
    QString clientName() const;
    const std::optional<QString> &templateKey() const { return templateKey_; }
    const std::optional<QString> &error() const { return error_; }
    const QString &requestId() const { return requestId_; }
    // The usable templates, one row per template key in order of first appearance: its "key" and the
    // "label" of its last occurrence (the key where that has no display name).
    const RecordListModel &templates() const { return templates_; }
    bool canSend() const { return !busy_ && client_ && templateKey_; }

    // Only usable templates: approved, utility, carrying the secure link.
    static bool usable(const Json &item);

    void start();
    void pickClient(QWidget *over);
    void chooseTemplate(const QString &key);
    void send();

    Task<> load();
    Task<> sendNow();

Q_SIGNALS:
    // The server queued the share; the page closes.
    void sent();

private:
    // The model's rows of the usable templates.
    static std::vector<Json> entries(const std::vector<Json> &usable);
    QString text(const char *arabic, const char *english) const;
    Task<bool> confirmMessage(QString body);

    bool arabic_;
    Json document_;
    QString text_;
    SharePasswordCheck confirmPassword_;
    bool busy_ = false;
    RecordListModel templates_;
    std::optional<Json> client_;
    std::optional<QString> templateKey_;
    std::optional<QString> error_;
    QString requestId_;
};

} // namespace rarade
