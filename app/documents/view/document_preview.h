#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

// One stored document, or one attachment of the daily bag, in a dialog: PDF pages to scroll and
// print, a picture to zoom, a Word file through the Word view; from there its expiry reminder,
// sharing, a new version and a saved copy.
namespace rarade {

class DocumentPreviewLoader;
class PdfPages;
class ReportDesktop;

// Sharing a document with a client: the top layer sets the sharing flow here. content loads the
// stored bytes; mediaType may be empty; fileName is the record's name or "document".
using DocumentShare = std::function<Task<>(QWidget *page, PageContext context, Json record,
    std::function<Task<QByteArray>()> content, QString mediaType, QString fileName)>;
void setDocumentShare(DocumentShare share);
const DocumentShare &documentShare();

struct DocumentPreviewOptions {
    // Whether the opener allows changes; the session and the record decide the rest.
    bool writable = true;
    QWidget *parent = nullptr;
    // Null: ReportDesktop::system().
    ReportDesktop *desktop = nullptr;
};

// The name and arguments ({"document", "writable"}) by which pages open the preview.
namespace document_preview {
inline constexpr const char *pageName = "pages.previewDocument";
inline constexpr const char *marksPageName = "DocumentMarksPage";
} // namespace document_preview

// Opens the dialog and completes once it closed and what it handed on (the marks page, a new
// version) has ended.
Task<> previewDocument(PageContext context, Json record, DocumentPreviewOptions options = {});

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

    // The record's name, or fallback.
    QString fileName(const QString &fallback) const;

    Task<> editExpiry(QWidget *over);
    Task<> share(QWidget *over);
    Task<> saveCopy(QWidget *over, ReportDesktop *desktop);

private:
    QString displayPath() const;
    QString expiryPath() const;

    Json record_;
    QString id_;
    QString mediaType_;
    bool attachment_;
    bool mayWrite_;
    std::optional<QByteArray> original_;
};

class DocumentPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // What the dialog hands on once it closed.
    enum class Next { nothing, marks, newVersion };

    DocumentPreviewDialog(
        const PageContext &context, Json record, DocumentPreviewOptions options, QWidget *parent = nullptr);

    DocumentPreviewDialogController &controller() const { return *controller_; }
    DocumentPreviewLoader *loader() const { return loader_; }
    Next next() const { return next_; }
    // The place at the title row's end where the document's action menu goes.
    QWidget *actionsPlace() const { return actionsPlace_; }

private:
    QPushButton *button(const char *key, const QString &text);
    void closeFor(Next next);
    QWidget *viewer(const QByteArray &bytes, QWidget *parent);

    DocumentPreviewDialogController *controller_;
    DocumentPreviewOptions options_;
    DocumentPreviewLoader *loader_;
    QWidget *actionsPlace_;
    std::shared_ptr<std::shared_ptr<PdfPages>> pdf_;
    Next next_ = Next::nothing;
};

} // namespace rarade
