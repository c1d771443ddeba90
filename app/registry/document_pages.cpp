// The documents of cases and the office: the preview, adding one (with the phone road), the page
// editor, the initial import, signature and stamp marks, the action menu, bulk linking, the print
// packet and the trash.
#include "app/registry/feature_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/dashboard/workbench/phone_upload.h"
#include "app/documents/document_actions.h"
#include "app/documents/import/bulk_document_link_page.h"
#include "app/documents/import/smart_import_review_page.h"
#include "app/documents/marks/document_marks_page.h"
#include "app/documents/packet/case_print_packet_page.h"
#include "app/documents/pages/document_page_editor.h"
#include "app/documents/trash/document_trash.h"
#include "app/documents/upload/document_upload.h"
#include "app/documents/view/document_preview.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

namespace rarade {

namespace {

// The upload flow's answer by name: true or false, null when cancelled.
Task<Json> uploadAnswer(QWidget *parent, PageContext context, DocumentUploadOptions options)
{
    const std::optional<bool> stored
        = co_await showUploadOver(parent, std::move(context), std::move(options));
    co_return stored ? Json(*stored) : Json();
}

// Opening and adding a document, and editing its pages.
void registerViewAndUpload(ShellPages &pages)
{
    // The page editor of documents: "document" edits a stored document's pages into a new
    // version and answers true; "pages" (base64 page pictures) answers the edited pictures.
    pages.addPage(QStringLiteral("DocumentPageEditor"), makeDocumentPageEditor);
    // Opening a document: the preview by name, {"document", "writable"} (true when absent).
    pages.addDialog(QLatin1String(document_preview::pageName),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            const Json *document = json::find(args, "document");
            DocumentPreviewOptions options;
            options.writable = json::boolean(args, "writable").value_or(true);
            options.parent = parent;
            return wiring::answerless(
                previewDocument(context, document ? *document : Json::object(), options));
        });
    // Adding a document: the flow the documents and dashboard bars and the case page open by
    // name, answering whether a document was stored.
    pages.addDialog(QLatin1String(document_upload::pageName),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) -> Task<Json> {
            return uploadAnswer(parent, context, document_upload::optionsFromArgs(args));
        });
    // The phone road lives in the dashboard layer, which the documents layer does not link.
    DocumentUploadSeams uploadSeams = documentUploadSeams();
    uploadSeams.phone = requestPhoneUpload;
    setDocumentUploadSeams(std::move(uploadSeams));
}

} // namespace

void registerDocumentPages(ShellPages &pages)
{
    registerViewAndUpload(pages);
    // The initial import review: the documents bar's "Review document links" and the settings
    // hub's "Initial archive review" open it with {}.
    pages.addPage(QStringLiteral("SmartImportReviewPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new documents::SmartImportReviewPage(context, {}, parent);
        });
    // The signature and stamp marks: the settings hub opens it with {"arabic": ...} and no
    // document; the preview's "Sign and stamp" and the action menu's "sign" with {"document": record}.
    pages.addPage(QLatin1String(document_preview::marksPageName),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            const Json *document = json::find(args, "document");
            std::optional<Json> record;
            if (document && document->is_object()) {
                record = *document;
            }
            return new documents::DocumentMarksPage(context, std::move(record), {}, parent);
        });
    // A document's action menu, the piece the case page and the daily bag ask for by name with
    // {"document", "writable"}; the holder connects its changed().
    pages.addPage(QLatin1String(document_actions::pageName), makeDocumentActionsButton);
    // Bulk linking: the documents bar's "Link and upload multiple files" opens it with {}. The case
    // print packet: the case page opens it with {"case_id"} and, from a document tile, "document".
    pages.addPage(QStringLiteral("BulkDocumentLinkPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new documents::BulkDocumentLinkPage(context, {}, parent);
        });
    pages.addPage(QStringLiteral("CasePrintPacketPage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            const Json *document = json::find(args, "document");
            return new documents::CasePrintPacketPage(context,
                json::text(args, "case_id").value_or(QString()),
                document && document->is_object() ? std::optional<Json>(*document) : std::nullopt, {},
                parent);
        });
    // The office owner's document trash: the shell's "documentTrash" destination.
    pages.addPage(QStringLiteral("DocumentTrash"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new documents::DocumentTrash(context, parent);
        });
}

} // namespace rarade
