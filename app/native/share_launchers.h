#pragma once

#include "app/core/errors.h"
#include "app/core/task.h"
#include "app/native/public_link.h"

#include <QByteArray>
#include <QString>

// Handing a shared copy over to WhatsApp or the mail program: the user attaches the copy there and
// sends it; nothing here learns what happened next.
namespace rarade::native {

// The query for the "whatsapp" scheme's handler could not be started.
class WhatsAppQueryFailed : public StateError {
public:
    WhatsAppQueryFailed()
        : StateError("The WhatsApp handler query could not be started")
    {
    }
};

// Where WhatsApp opens when no program has its scheme.
inline constexpr const char *whatsAppWebRoot = "https://web.whatsapp.com/";
// The fixed subject of every shared mail.
inline constexpr const char *shareMailSubject = "ZIRORE VAVOZ";

struct LauncherOptions {
    // The query program, run with an argument list.
    QString xdgMime = QStringLiteral("xdg-mime");
    // Hands the address to the desktop; empty: the desktop's default.
    LinkOpener opener;
};

// UTF-8, everything but letters, digits and - _ . ! ~ * ' ( ) percent-encoded: what mail programs
// expect of a mailto query, and stricter than the project's URL encoder.
QByteArray encodeUriComponent(const QString &text);

// The WhatsApp application when a program handles "whatsapp://", else the web client through the
// public-link gate. A query that cannot start fails with WhatsAppQueryFailed and opens nothing.
Task<> openWhatsAppApplication(LauncherOptions options = {});

// A new mail with the fixed subject and body, no recipient.
Task<> openClientEmail(QString body, LinkOpener opener = {});

} // namespace rarade::native
