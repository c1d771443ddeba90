#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/native/public_link.h"
#include "app/ui/page/page_controller.h"

#include <QPointer>
#include <QString>

#include <optional>

class QDialog;

// The WhatsApp messages that a person must send by hand: the due tasks the signed-in user may see,
// reserved one at a time, opened in WhatsApp and confirmed as sent or released again; the office
// owner takes back a reservation left lying. The server decides who sees and holds what.
namespace rarade {

class RecordListModel;

class ManualTasksController : public PageController {
    Q_OBJECT
public:
    // The fixed recovery token the server expects of an owner's take-back.
    static constexpr const char *recoveryToken = "bkkfo-vqzxdovg-haodzbfqg";
    static constexpr int compactCards = 4;
    static constexpr int fullCards = 100;
    static constexpr Milliseconds refreshEvery { 30000 };

    // opener: where "Open chat" hands its link; the desktop's when empty.
    ManualTasksController(PageContext context, bool compact, LinkOpener opener, QObject *parent = nullptr);

    bool compact() const { return compact_; }
    bool busy() const { return busy_; }
    bool loading() const { return loading_; }
    // The list answers received, shown or overtaken: a newer load's answer is shown alone.
    quint64 answers() const { return answers_; }
    const std::optional<QString> &error() const { return error_; }
    // Every task of the last answer, in the server's order; cards() of them are shown.
    RecordListModel &tasks() const { return *tasks_; }
    int cards() const;
    // More tasks than the compact form shows.
    bool more() const;
    bool mayWrite() const;
    // The signed-in user's role may take back a stale reservation.
    bool mayRecover() const;

    // Reads the list again (the refresh button, the tick).
    void load();
    // Reserves the task of the row and works it in the send dialog.
    void send(int row);
    // Asks the owner, then takes the row's stale reservation back.
    void recover(int row);

    // The send dialog while it is open (tests drive it).
    QDialog *sendDialog() const { return dialog_; }

private:
    // The server, office and user the panel works for.
    QString identity() const;
    void identityChanged();
    void arm();
    Task<> read(quint64 generation);
    Task<> sendFlow(Json task);
    Task<> workClaim(Json task, Json claim);
    Task<> confirm(QString path, Json claim);
    Task<> recoverFlow(Json task);
    QString taskPath(const Json &task, const char *action) const;
    void logFailure(const char *what, const ApiFailure &failure) const;
    // The list stays as it was; the red line says the refresh failed.
    void loadFailed(const ApiFailure &failure);

    bool compact_;
    LinkOpener opener_;
    QString identity_;
    bool busy_ = false;
    bool loading_ = true;
    std::optional<QString> error_;
    quint64 generation_ = 0;
    quint64 answers_ = 0;
    RecordListModel *tasks_;
    TimerHandle tick_;
    QPointer<QDialog> dialog_;
};

} // namespace rarade
