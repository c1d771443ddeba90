#pragma once

#include "app/documents/upload/document_upload.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QWidget;

namespace rarade {

class ApiFailure;

namespace document_upload {
// What the picker offers, and the most a scan asks of the scanner.
inline constexpr const char *pickerFilter = "Documents (*.pdf *.docx *.png *.jpg *.jpeg)";
inline constexpr int maxScanPages = 40;
// The file line: the name, " · ", the size in whole KB rounded up.
QString fileLine(const QString &name, qint64 size);
} // namespace document_upload

// The upload dialog's state and work: a new document linked to a case or a client, or a new version
// of a stored one; in scan mode the file comes from the scanner. Everything that finishes after the
// dialog went is dropped with the controller.
class DocumentUploadController : public PageController {
    Q_OBJECT
public:
    // Pickers, the editor and hand-overs open over its host: the dialog that owns it.
    DocumentUploadController(PageContext context, DocumentUploadOptions options, QObject *parent = nullptr);

    bool newVersion() const { return options_.document.has_value(); }
    bool scanMode() const { return options_.scan; }
    // The case and client pickers: only when the flow gave neither nor a document.
    bool pickersShown() const;
    bool phoneShown() const;
    bool manualShown() const;

    const std::optional<QString> &caseId() const { return caseId_; }
    const std::optional<QString> &clientId() const { return clientId_; }
    const QString &caseTitle() const { return caseTitle_; }
    const QString &clientTitle() const { return clientTitle_; }
    const QString &typeText() const { return typeText_; }
    const QString &expiryText() const { return expiryText_; }
    const QString &titleText() const { return titleText_; }
    const QStringList &documentTypes() const { return documentTypes_; }
    const std::optional<QString> &typesMessage() const { return typesMessage_; }
    const std::optional<QByteArray> &bytes() const { return bytes_; }
    const std::optional<QString> &fileName() const { return fileName_; }
    const std::optional<QString> &error() const { return error_; }
    bool busy() const { return busy_; }
    const QString &requestKey() const { return requestKey_; }
    const QString &accessScope() const { return accessScope_; }
    // The scan's pages normalised so far and in all; {0, 0} outside a scan.
    std::pair<int, int> scanProgress() const { return scanProgress_; }
    // "case", then "finance", "hr" and "owner" as the user may.
    QStringList allowedScopes() const;

    void setTypeText(const QString &text);
    void setExpiryText(const QString &text);
    void setAccessScope(const QString &scope);
    void linkCase(const Json &record);
    void linkClient(const Json &record);

    // The dialog's actions; each ends with the state updated.
    Task<> loadTypes();
    Task<> choose();
    Task<> capture();
    Task<> upload();
    Task<> addType(QString name);
    Task<> uploadFromPhone();
    Task<> addManually();

Q_SIGNALS:
    // The document was stored or handed over: the dialog closes with true.
    void stored();

private:
    void setBusy(bool busy);
    void setError(std::optional<QString> error);
    void showFailure(const ApiFailure &failure);
    void take(QByteArray bytes, QString name);
    QString text(const char *key) const;
    QString phoneDocumentType() const;

    DocumentUploadOptions options_;
    std::optional<QString> caseId_;
    std::optional<QString> clientId_;
    QString caseTitle_;
    QString clientTitle_;
    QString typeText_;
    QString expiryText_;
    QString titleText_;
    QStringList documentTypes_;
    std::optional<QString> typesMessage_;
    std::optional<QByteArray> bytes_;
    std::optional<QString> fileName_;
    std::optional<QString> error_;
    bool busy_ = false;
    // An upload refused by the server: the file may be handed to manual recovery. Not after a write
    // the journal kept, which would be stored twice.
    bool refused_ = false;
    QString requestKey_;
    QString accessScope_;
    std::pair<int, int> scanProgress_ { 0, 0 };
};

} // namespace rarade
