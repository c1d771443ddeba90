#pragma once

#include "app/core/task.h"
#include "app/office/qr_symbol.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A pairing link for the signed-in account, asked of the office after the password is confirmed
// again, and drawn as a QR code for a phone to scan.
namespace rarade {

class MobileInstallController : public PageController {
    Q_OBJECT

public:
    // Asks the account's password; none when the user cancelled.
    using AskPassword = std::function<Task<std::optional<QString>>()>;

    MobileInstallController(PageContext context, AskPassword askPassword, QObject *parent = nullptr);

    bool busy() const { return busy_; }
    const QString &error() const { return error_; }
    // The last link's symbol; none before one or after a failure.
    const std::shared_ptr<const QrSymbol> &symbol() const { return symbol_; }

    // A new link each time: the office revokes the previous one.
    Task<> create();

private:
    AskPassword askPassword_;
    bool busy_ = false;
    QString error_;
    std::shared_ptr<const QrSymbol> symbol_;
};

} // namespace rarade
