/*
 * Runs the flow for adding a document and answers true, false or none. It first decides whether to
 * ask for a source. The device answer, or no question at all, leads to the upload dialog; the
 * phone and template answers first make sure of a case or client, then hand over to the phone seam
 * or the templates page. A caller with only a view goes through a wrapper that runs the same flow
 * and carries its answer out by pointer. Replaceable steps fall back on one process-wide set of
 * seams, to be set before a flow that relies on it.
 */
#include "app/documents/upload/document_upload.h"

#include "app/documents/upload/document_upload_dialog.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/view_flow.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {
DocumentUploadSeams &topSeams()
{
    static DocumentUploadSeams seams;
    return seams;
}
} // namespace

void setDocumentUploadSeams(DocumentUploadSeams seams)
{
    // Replaces the whole set: a member left empty in seams is empty afterwards, even if an earlier
    // call had filled it.
    topSeams() = std::move(seams);
}

const DocumentUploadSeams &documentUploadSeams()
{
    // A reference to the live set, not a copy: a later setDocumentUploadSeams shows through it.
    return topSeams();
}

namespace document_upload {
DocumentUploadOptions optionsFromArgs(const Json &args)
{
    DocumentUploadOptions options;
    // An id may come as the server's number.
    auto id = [&args](const char *key) -> std::optional<QString> {
        const QString text = json::fieldText(args, key);
        // Empty counts as not given, so a blank "case_id" does not pass for a link later in the
        // flow.
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    };
    options.caseId = id("case_id");
    options.clientId = id("client_id");
    // Only an object is taken as a stored record; with null or text here the upload stays that of
    // a new document.
    if (const Json *document = json::find(args, "document"); document && document->is_object()) {
        options.document = *document;
    }
    options.presetDocumentType = json::text(args, "preset_document_type");
    options.scan = json::boolean(args, "scan").value_or(false);
    return options;
}
Task<std::optional<bool>> phoneByName(QWidget *, PageContext context, std::optional<QString> caseId,
    std::optional<QString> clientId, QString documentType)
{
    Json args = Json::object();
    // An unset id leaves its key out altogether instead of sending an empty text.
    if (caseId) {
        args["case_id"] = caseId->toStdString();
    }
    if (clientId) {
        args["client_id"] = clientId->toStdString();
    }
    args["document_type"] = documentType.toStdString();
    const Json answer = co_await context.navigator().pushNamed(QLatin1String(phonePageName), std::move(args));
    co_return answer.is_boolean() ? std::optional<bool>(answer.get<bool>()) : std::nullopt;
}

} // namespace document_upload

namespace {

bool choiceOffered(const PageContext &context, const DocumentUploadOptions &options)
{
    if (options.scan || options.document) {
        return false;
    }
    // A preset type skips the question unless it is powerOfAttorney. That one, like no preset at
    // all, goes on to the role test; another preset leads straight to the upload dialog.
    if (options.presetDocumentType
        && *options.presetDocumentType != QString::fromUtf8(document_upload::powerOfAttorney)) {
        return false;
    }
    const QString role = context.session().role();
    return role == u"LAWYER" || role == u"OFFICE_OWNER" || role == u"PLATFORM_OWNER";
}

} // namespace

Task<std::optional<bool>> showUpload(PageController &page, DocumentUploadOptions options)
{
    // Every wait below ends with the page: a page closed mid-upload ends the flow at its wait.
    const PageContext context = page.context();
    if (choiceOffered(context, options)) {
        Task<std::optional<DocumentSource>> choosing
            = page.untilClosed(chooseDocumentSource(page.host(), context.isArabic()));
        const std::optional<DocumentSource> source = co_await std::move(choosing);
        if (!source) {
            co_return std::nullopt;
        }
        if (*source != DocumentSource::device) {
            // The phone and template roads go on with a case or client, so a case is picked when
            // the options name neither. Leaving the picker ends the whole flow with none.
            if (!options.caseId && !options.clientId) {
                Task<std::optional<Json>> picking
                    = page.untilClosed(forms::pickRecord(page.host(), context, QStringLiteral("cases")));
                const std::optional<Json> picked = co_await std::move(picking);
                if (!picked) {
                    co_return std::nullopt;
                }
                options.caseId = json::fieldText(*picked, "id");
            }
            if (*source == DocumentSource::phone) {
                // The caller's own seam wins, then the process-wide one, then the page opened by
                // name. The choice is made here because options.seams has not been through the
                // controller's defaults on this road.
                const DocumentUploadSeams::PhoneUpload phone = options.seams.phone ? options.seams.phone
                    : documentUploadSeams().phone
                    ? documentUploadSeams().phone
                    : DocumentUploadSeams::PhoneUpload(document_upload::phoneByName);
                const QString type = options.presetDocumentType.value_or(
                    context.isArabic() ? QStringLiteral("مستند") : QStringLiteral("Document"));
                Task<std::optional<bool>> asking
                    = page.untilClosed(phone(page.host(), context, options.caseId, options.clientId, type));
                co_return co_await std::move(asking);
            }
            Json args = Json::object();
            if (options.caseId) {
                args["case_id"] = options.caseId->toStdString();
            }
            if (options.clientId) {
                args["client_id"] = options.clientId->toStdString();
            }
            Task<Json> opening = page.untilClosed(
                context.navigator().pushNamed(QStringLiteral("ManualWordTemplatesPage"), std::move(args)));
            const Json answer = co_await std::move(opening);
            if (!answer.is_boolean()) {
                co_return std::nullopt;
            }
            co_return std::optional<bool>(answer.get<bool>());
        }
    }
    Task<std::optional<bool>> uploading
        = page.untilClosed(openUploadDialog(page.host(), context, std::move(options)));
    co_return co_await std::move(uploading);
}

namespace {

// The flow's answer as runOverView leaves it: written while the flow runs, kept when the view goes.
Task<> uploadInto(PageController &page, DocumentUploadOptions options, std::optional<bool> *stored)
{
    const std::optional<bool> answer = co_await showUpload(page, std::move(options));
    *stored = answer;
}

} // namespace

Task<std::optional<bool>> showUploadOver(QWidget *view, PageContext context, DocumentUploadOptions options)
{
    std::optional<bool> stored;
    // out points into this coroutine's frame, which stays in place while it is suspended on
    // running below. The flow writes there only after showUpload has answered, so a run cut short
    // leaves stored empty.
    std::function<Task<>(PageController &)> flow
        = [options = std::move(options), out = &stored](
              PageController &page) { return uploadInto(page, options, out); };
    Task<> running = runOverView(view, std::move(context), std::move(flow));
    co_await std::move(running);
    co_return stored;
}

} // namespace rarade
