#pragma once

#include "app/clients/sharing/office_share_page.h"
#include "app/core/task.h"
#include "app/native/public_link.h"
#include "app/native/share_launchers.h"

#include <QString>

class QDialog;
class QWidget;

// Connecting the office's WhatsApp Business number to Meta while it stays in the Business app: the
// user gives the number and accepts that Meta unlinks the companion devices, confirms the account
// password, and the server starts the signup whose window opens in the desktop's browser. Only the
// server and that window speak to Meta.
namespace rarade {

class PageController;

// What the sending workflow and the onboarding take from outside: the owner's password check, the
// desktop's link opener and its WhatsApp launcher (the desktop's own when empty).
struct WhatsAppWorkflowSeams {
    SharePasswordCheck confirmPassword;
    LinkOpener opener;
    native::LauncherOptions launch;
};

// The international number without "+" or "00": 8 to 15 digits, the first not 0.
inline constexpr const char *officePhonePattern = "^[1-9][0-9]{7,14}$";

// The typed number in Western digits without spaces, brackets, "+", "-" or a leading "00".
QString normalisedOfficePhone(const QString &typed);
bool validOfficePhone(const QString &normalised);

// The dialog that collects the number and the acknowledgement; Continue accepts it, only while
// both are given. The number it accepted is its "phone" property.
QDialog *makeCoexistenceDialog(QWidget *host, const PageContext &context);

// Runs the onboarding over view's page: true once Meta's window was opened; false when the user
// stopped, the page went or the session changed. A refused password or signup fails with the
// server's failure, an address that is not a public https one with PublicLinkRefused.
Task<bool> startBusinessCoexistence(PageController &view, PageContext context, WhatsAppWorkflowSeams seams);

} // namespace rarade
