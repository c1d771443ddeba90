#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// Sharing a document from the office's WhatsApp account: the server sends the client a secure
// portal link by an approved template after showing the exact message. No bytes leave the device.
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
    const std::optional<QString> &templateKey() const { return templateKey_; }
    const std::optional<QString> &error() const { return error_; }
    const QString &requestId() const { return requestId_; }
    // One entry per template key, in order of first appearance, labelled by its last occurrence.
    std::vector<std::pair<QString, QString>> entries() const;
    bool canSend() const { return !busy_ && client_ && templateKey_; }

    // Only usable templates: approved, utility, carrying the secure link.
    static bool usable(const Json &item);

    void start();
    void pickClient(QWidget *over);
    void chooseTemplate(const QString &key);
    void send(QWidget *over);

    Task<> load();
    Task<> sendNow(QWidget *over);

Q_SIGNALS:
    // The server queued the share; the page closes.
    void sent();

private:
    QString text(const char *arabic, const char *english) const;
    Task<bool> confirmMessage(QWidget *over, QString body);

    bool arabic_;
    Json document_;
    QString text_;
    SharePasswordCheck confirmPassword_;
    bool busy_ = false;
    std::vector<Json> templates_;
    std::optional<Json> client_;
    std::optional<QString> templateKey_;
    std::optional<QString> error_;
    QString requestId_;
};

class OfficeSharePage : public QWidget {
    Q_OBJECT
public:
    OfficeSharePage(PageContext context, bool arabic, QString name, Json document, QString text,
        SharePasswordCheck confirmPassword, QWidget *parent = nullptr);

    OfficeShareController &controller() const { return *controller_; }

private:
    void refresh();

    PageContext context_;
    bool arabic_;
    OfficeShareController *controller_;
    QPushButton *clientRow_;
    QListWidget *templates_;
    QLabel *noTemplates_;
    QLabel *error_;
    QProgressBar *progress_;
    QPushButton *send_;
};

} // namespace rarade
