#pragma once

#include "app/core/clock.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>

// The card at the top of the owner's maintenance page that asks the installation's local
// maintenance script for the installed release and for a pending signed update. It talks to no
// server and never changes the installation.
namespace rarade {

struct LocalMaintenanceOptions {
    // The running program's path; empty: the process's own.
    QString executable;
    // The runtime under the install root. The installation's "runtime/python.exe" is
    // "runtime/bin/python3" on this system.
    QString runtime = QStringLiteral("runtime/bin/python3");
};

// The message of one check: the script's answer read for the command ("status" or
// "check-update"), or the one failure message. The script is killed past 4,096 characters of output
// and after 120 s on the context's timers.
Task<QString> localMaintenanceMessage(
    QString command, bool arabic, TimerSource &timers, LocalMaintenanceOptions options = {});

class LocalMaintenanceController : public PageController {
    Q_OBJECT

public:
    LocalMaintenanceController(
        PageContext context, LocalMaintenanceOptions options, QObject *parent = nullptr);

    // Ignored while a check runs.
    void inspect(const QString &command);

    bool busy() const { return busy_; }
    // The last check's message, kept until the next one replaces it.
    const std::optional<QString> &message() const { return message_; }

private:
    Task<> check(QString command);

    LocalMaintenanceOptions options_;
    bool busy_ = false;
    std::optional<QString> message_;
};

} // namespace rarade
