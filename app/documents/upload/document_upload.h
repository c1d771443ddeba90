#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/documents/upload/document_source_choice.h"
#include "app/ui/page/page_context.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// Adding a document: where it comes from (this computer, the user's phone or a ready template),
// the upload dialog for a new document or a new version, and the scan step, which on this desktop
// only says where scanning is available.
namespace rarade {

class PageController;
struct PickedFile;
struct ManualRecoveryOptions;

namespace native {
// The phones' camera scanner: the paths of temporary page pictures, or nothing when the user
// stopped. This desktop has none.
class DocumentScanner {
public:
    virtual ~DocumentScanner() = default;
    virtual Task<std::optional<QStringList>> scan(int maxPages) = 0;
};
} // namespace native

// The seams of the flow and its dialog; each one left empty is the platform's own.
struct DocumentUploadSeams {
    // One file (pdf, docx, png, jpg, jpeg), or nothing when the user picked nothing.
    using FilePicker = std::function<Task<std::optional<PickedFile>>(QWidget *parent)>;
    // The page editor in pages mode: the edited pictures, or nothing when the user left it.
    using PageEditor = std::function<Task<std::optional<QList<QByteArray>>>(
        PageContext context, QList<QByteArray> pictures)>;
    // The A4 PDF of page pictures.
    using PdfWriter = std::function<Task<QByteArray>(QList<QByteArray> pictures)>;
    // The user's phone asked for the document: true when it arrived, false when the user went on
    // without it, none when dismissed; a refused request fails with its ApiFailure.
    using PhoneUpload = std::function<Task<std::optional<bool>>(QWidget *view, PageContext context,
        std::optional<QString> caseId, std::optional<QString> clientId, QString documentType)>;
    // "Add a file manually" with the dialog's file and choices.
    using ManualRecovery = std::function<Task<std::optional<bool>>(
        QWidget *parent, PageContext context, ManualRecoveryOptions options)>;

    FilePicker picker;
    PageEditor editor;
    PdfWriter writer;
    PhoneUpload phone;
    ManualRecovery recovery;
    // None: this build has no scanner.
    std::shared_ptr<native::DocumentScanner> scanner;
};

// The top layer's seams for every flow opened without its own (the phone road lives above this
// layer); tests set fakes here for flows opened by name.
void setDocumentUploadSeams(DocumentUploadSeams seams);
const DocumentUploadSeams &documentUploadSeams();

struct DocumentUploadOptions {
    std::optional<QString> caseId;
    std::optional<QString> clientId;
    // A stored document record: its new version is uploaded.
    std::optional<Json> document;
    std::optional<QString> presetDocumentType;
    // Open on the scan step.
    bool scan = false;
    // Empty members: those of setDocumentUploadSeams.
    DocumentUploadSeams seams;
};

// The names and arguments by which the bars and the case page open the flow.
namespace document_upload {
inline constexpr const char *pageName = "pages.showUpload";
// Reads "case_id", "client_id", "document", "preset_document_type" and "scan".
DocumentUploadOptions optionsFromArgs(const Json &args);
// The phone road while the top layer gave none: the page of this name, pushed with "case_id",
// "client_id" and "document_type" (the not-in-this-build page when nothing is registered under
// it); its true or false, none otherwise.
inline constexpr const char *phonePageName = "mobile_uploads.requestPhoneUpload";
Task<std::optional<bool>> phoneByName(QWidget *view, PageContext context, std::optional<QString> caseId,
    std::optional<QString> clientId, QString documentType);
// The preset with which a lawyer or owner is asked where the document comes from.
inline constexpr const char *powerOfAttorney = "وكالة";
} // namespace document_upload

// The whole flow, on the page's controller: its dialogs open over host() and it ends with the page.
// True when a document was stored (the caller reloads), false when the user went on without one,
// none when cancelled. A refused phone request fails with its ApiFailure.
Task<std::optional<bool>> showUpload(PageController &page, DocumentUploadOptions options);
// The same opened by name over view, on a controller of its own (runOverView): none also when the
// view went before the flow ended.
Task<std::optional<bool>> showUploadOver(QWidget *view, PageContext context, DocumentUploadOptions options);

} // namespace rarade
