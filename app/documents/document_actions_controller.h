#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/documents/pending_file_deletion.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>
#include <tuple>
#include <utility>

// The work behind one document's action menu: opening a Word document in Word, renaming with the
// extension kept, signing (a Word document becomes a new PDF document first), editing pages,
// sharing, and deleting after the undo countdown. A daily-bag attachment, a document of a case
// shared read-only and a menu made read-only change nothing. Signing and deleting go on after each
// wait only for the server, office, token and user they started with.
namespace rarade {

struct DocumentActionsOptions {
    // Whether the undo countdown is in front at its end; null: nothing else of the application
    // covers it.
    PendingFileDeletion::FrontMost frontMost;
};

class DocumentActionsController : public PageController {
    Q_OBJECT

public:
    DocumentActionsController(PageContext context, Json record, bool writable,
        DocumentActionsOptions options = {}, QObject *parent = nullptr);

    const Json &record() const { return record_; }
    // The record's "id" as text.
    QString id() const;
    const QString &mediaType() const { return mediaType_; }
    bool word() const;
    // The menu may change the document: writable, "documents.write", neither an attachment nor
    // shared read-only.
    bool canEdit() const;
    // A PDF, JPEG or PNG document.
    bool pageEditable() const;
    QString contentPath() const;

    // Runs the action of the key over the menu's button; a failure is a notice there.
    void action(const QString &key);

    // "minutes.final.docx" gives {"minutes.final", ".docx"}; ".profile" and "notes" no extension.
    static std::pair<QString, QString> splitName(const QString &name);
    // The name of a Word document's signing copy: a final ".docx" (any case) becomes ".pdf".
    static QString signingPdfName(const QString &name);
    // The links a signing copy carries over: the non-null ones, in their fixed order.
    static Json linkFields(const Json &record);
    // The record and the writable flag of a button opened by name ({"document", "writable"}).
    struct Args {
        Json record;
        bool writable = true;
    };
    static Args argsOf(const Json &args);
    // The notice of a failed action.
    static QString failureText(const Strings &strings, const std::exception &failure);

Q_SIGNALS:
    // An action may have changed the document: its holder reloads or closes.
    void documentChanged();
    // A full page of the menu's opens over the application, and has closed again.
    void pageOpening();
    void pageClosed();

private:
    using Snapshot = std::tuple<QString, QString, std::optional<QString>, QString>;
    Snapshot snapshot() const;
    QString documentPath() const;
    QString storedContentPath() const;
    Task<QByteArray> download(QString path);
    Task<Json> aroundPage(Task<Json> push);

    Task<> share();
    Task<> open();
    Task<> signPdf();
    Task<> signWord();
    Task<> editPages();
    Task<> rename();
    Task<> remove();

    Json record_;
    QString id_;
    QString name_;
    QString mediaType_;
    bool writable_;
    DocumentActionsOptions options_;
};

} // namespace rarade
