#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// The preview's record, its bytes and what the preview does with them: its expiry, its sharing and
// a saved copy.
namespace rarade {

class PdfPages;
class ReportDesktop;

// Sharing a document with a client: the top layer sets the sharing flow here. content loads the
// stored bytes; mediaType may be empty; fileName is the record's name or "document".
using DocumentShare = std::function<Task<>(QWidget *page, PageContext context, Json record,
    std::function<Task<QByteArray>()> content, QString mediaType, QString fileName)>;
void setDocumentShare(DocumentShare share);
const DocumentShare &documentShare();

class DocumentPreviewDialogController : public PageController {
    Q_OBJECT
public:
    DocumentPreviewDialogController(
        PageContext context, Json record, bool writable, QObject *parent = nullptr);

    const Json &record() const { return record_; }
    bool attachment() const { return attachment_; }
    bool mayWrite() const { return mayWrite_; }
    const QString &mediaType() const { return mediaType_; }
    QString contentPath() const;
    // The stored bytes, downloaded once for a copy or a share.
    Task<QByteArray> original();
    // The bytes to show, read again at every call: the server's rendition of a picture when it has
    // one, else the stored bytes.
    Task<QByteArray> display();
    // What the dialog shows: display()'s bytes, and for a PDF its pages opened on the PDF thread, so
    // that bytes that are no PDF fail the load.
    Task<QByteArray> shown();
    // The pages the last shown() opened; null for anything but a PDF.
    const std::shared_ptr<PdfPages> &pdf() const { return pdf_; }

    // The record's name, or fallback.
    QString fileName(const QString &fallback) const;

    Task<> editExpiry();
    Task<> share();
    Task<> saveCopy(ReportDesktop *desktop);

private:
    QString displayPath() const;
    QString expiryPath() const;

    Json record_;
    QString id_;
    QString mediaType_;
    bool attachment_;
    bool mayWrite_;
    std::optional<QByteArray> original_;
    std::shared_ptr<PdfPages> pdf_;
};

} // namespace rarade
