#pragma once

#include "app/clients/share_destinations.h"
#include "app/clients/sharing/office_share_page.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/native/share_launchers.h"
#include "app/ui/page/page_context.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Handing one office document to someone outside the office: by the office's WhatsApp through the
// server's portal link or the Business app, by the lawyer's WhatsApp, or by e-mail. This desktop
// has no phone share channel: the roads but the server's save a copy where the user picks and open
// WhatsApp or the mail program, where the user attaches it.
namespace rarade {

class ReportDesktop;

struct SharingOptions {
    // Null: the system's.
    ReportDesktop *desktop = nullptr;
    // Empty: offline::writeLocalFile.
    std::function<Task<>(QString path, QByteArray bytes)> write;
    native::LauncherOptions launch;
    // The password re-check of the office page; the top layer sets the owner's.
    SharePasswordCheck confirmPassword;
};

// The name with each of \ / : * ? " < > | made "_".
QString sharingCopyName(const QString &name);

// The flows run on the controller of the page that starts them: their dialogs open over its host(),
// the bytes are read with its abort signal, and once the page goes the flow ends at its next wait
// without a further dialog, request, file or notice. No permission is checked here: the server
// decides. Failures of loadBytes, of writing the copy and of the launchers reach the caller.
Task<> shareOfficeContent(PageController &page, Json document, std::function<Task<QByteArray>()> loadBytes,
    QString mediaType, QString name, SharingOptions options = {});

// The flow for a document as its record holds it: its bytes from the server ("/documents/<id>/content",
// or the daily bag's for an attachment), its name ("document" when it has none) and its type.
Task<> shareStoredDocument(PageController &page, Json document, SharingOptions options = {});

// The flows by name over view, each on a controller of its own (runOverView): they complete
// quietly once view goes.
Task<> shareOfficeContentOver(QWidget *view, PageContext context, Json document,
    std::function<Task<QByteArray>()> loadBytes, QString mediaType, QString name,
    SharingOptions options = {});
Task<> shareStoredDocumentOver(
    QWidget *view, PageContext context, Json document, SharingOptions options = {});

Task<std::optional<ShareDestination>> chooseShareDestination(QWidget *page, bool arabic);
Task<std::optional<OfficeWhatsAppDelivery>> chooseOfficeWhatsAppDelivery(PageController &page);

} // namespace rarade
