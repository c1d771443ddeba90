/*
 * Keeps one set of upload seams for the whole process, which callers replace or read, and turns
 * the JSON arguments of a button into upload options.
 */
#include "app/documents/document_upload.h"

namespace rarade {

namespace {
DocumentUploadSeams &topSeams()
{
    // Built at the first call, so code running during static initialisation elsewhere still finds
    // it constructed.
    static DocumentUploadSeams seams;
    return seams;
}
} // namespace

void setDocumentUploadSeams(DocumentUploadSeams seams)
{
    topSeams() = std::move(seams);
}

const DocumentUploadSeams &documentUploadSeams()
{
    return topSeams();
}

namespace document_upload {
DocumentUploadOptions optionsFromArgs(const Json &args)
{
    DocumentUploadOptions options;
    options.caseId = json::text(args, "case_id");
    options.clientId = json::text(args, "client_id");
    // A "document" that is missing or is not an object leaves the option at its default.
    if (const Json *document = json::find(args, "document"); document && document->is_object()) {
        options.document = *document;
    }
    options.presetDocumentType = json::text(args, "preset_document_type");
    // A missing "scan" counts as false.
    options.scan = json::boolean(args, "scan").value_or(false);
    return options;
}
} // namespace document_upload

Task<std::optional<bool>> showUpload(
    const PageContext &context, DocumentUploadOptions options, QWidget *parent)
{
    // Not built yet: nothing is stored.
    (void)context;
    (void)options;
    (void)parent;
    co_return std::nullopt;
}

} // namespace rarade
