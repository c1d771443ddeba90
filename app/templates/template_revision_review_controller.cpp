/*
 * Holds the state of one revision's review and carries out its three actions: opening the Word
 * copy, opening the preview and approving. Each action checks its precondition, then hands a
 * coroutine to run() along with a handler that turns a failure into a message. Opening Word and
 * approving set busy_ at their start and rely on ended() to clear it, whether they succeed or
 * fail. State changes are announced through changed, on which the page redraws.
 */
#include "app/templates/template_revision_review_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/offline/word_autosave.h"
#include "app/offline/word_document.h"
#include "app/templates/template_preview.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

namespace rarade::templates {

TemplateRevisionReviewController::TemplateRevisionReviewController(
    PageContext context, Json revision, bool canManage, QObject *parent)
    : PageController(std::move(context), parent)
    , revision_(std::move(revision))
    , canManage_(canManage)
{
    // A missing or non-array "uncertainties" gives an empty list. An element that has no text form
    // still adds an empty line, so positions match the server's array.
    if (const Json *points = json::find(revision_, "uncertainties"); points && points->is_array()) {
        for (const Json &point : *points) {
            uncertainties_ << json::asText(point).value_or(QString());
        }
    }
}

bool TemplateRevisionReviewController::approved() const
{
    // An optional without a value is unequal to true, so a revision with no readable flag counts
    // as not approved.
    return json::boolean(revision_, "approved") == true;
}

QString TemplateRevisionReviewController::revisionPath(const char *tail) const
{
    // With id 7 and tail "word", api::path receives "document-templates/revisions", 7 and "word".
    // A revision without a text id yields an empty id here, not an error.
    const QString id = json::text(revision_, "id").value_or(QString());
    if (tail) {
        return api::path({ "document-templates/revisions", api::Id { id }, tail });
    }
    return api::path({ "document-templates/revisions", api::Id { id } });
}

void TemplateRevisionReviewController::setReviewed(bool reviewed)
{
    // The tick is frozen while an action runs, and setting the same value again emits nothing.
    if (busy_ || reviewed_ == reviewed) {
        return;
    }
    reviewed_ = reviewed;
    emit changed();
}

void TemplateRevisionReviewController::ended(std::optional<QString> message)
{
    // Cleared before changed is emitted, because listeners read busy() during the signal and would
    // otherwise leave the buttons disabled.
    busy_ = false;
    if (message) {
        message_ = std::move(message);
    }
    emit changed();
}

void TemplateRevisionReviewController::openWord()
{
    if (busy_) {
        return;
    }
    // An earlier message stays until something replaces it.
    busy_ = true;
    // Emitted before the request starts, so the page disables its buttons first.
    emit changed();
    run(fetchWord(), [this](const Error &) {
        ended(inlineText(
            context().isArabic(), "تعذر فتح نسخة Word. أعد المحاولة.", "Could not open Word. Retry."));
    });
}

Task<> TemplateRevisionReviewController::fetchWord()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer = co_await context().api().get(revisionPath("word"), std::move(options));
    const std::optional<QString> encoded = json::text(answer, "content_base64");
    if (!encoded) {
        throw FormatError("Invalid DOCX copy");
    }
    // Without the abort flag Qt skips invalid characters: "QUJ!D" would decode as "QUJD" to "ABC"
    // instead of being refused.
    const auto decoded = QByteArray::fromBase64Encoding(
        encoded->toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1 turns a character past Latin-1 into "?", which the strict decoding refuses too.
    if (!decoded) {
        throw FormatError("Invalid DOCX copy");
    }
    const QByteArray bytes = *decoded;
    // The digest is taken over the decoded bytes and compared before Word is given them, so a
    // mismatch opens nothing.
    if (offline::wordBytesHash(bytes) != json::text(answer, "sha256").value_or(QString())) {
        throw FormatError("Word checksum mismatch");
    }
    const QString name = offline::plainWordFilename(json::text(answer, "name").value_or(QString()));
    // Not followed: edits made in Word stay on this machine.
    co_await untilClosed(
        offline::wordAutoSaveFor(context().session()).documents().openWordDocument(bytes, name));
    // Reached only once openWordDocument has finished, so busy_ covers the opening as well as the
    // download.
    ended(std::nullopt);
}

void TemplateRevisionReviewController::openPreview()
{
    if (busy_) {
        return;
    }
    // The preview gets its own copies of the values, with the revision's "body" under the key
    // "text" and an empty string for an absent key. busy_ is not set, so the page's other actions
    // remain available while the preview is open.
    Json record = Json::object();
    const Json *title = json::find(revision_, "title");
    const Json *body = json::find(revision_, "body");
    record["title"] = title ? *title : Json("");
    record["text"] = body ? *body : Json("");
    record["arabic"] = context().isArabic();
    record["allowApproval"] = false;
    run(preview(std::move(record)), [this](const Error &) {
        ended(inlineText(context().isArabic(), "تعذر فتح المعاينة المستقلة. أعد المحاولة.",
            "Could not open the independent preview. Retry."));
    });
}

Task<> TemplateRevisionReviewController::preview(Json record)
{
    // The preview offers no approval here, so its answer says nothing.
    const bool answer = co_await untilClosed(showAdaptiveTemplatePreview(context(), std::move(record)));
    Q_UNUSED(answer);
}

void TemplateRevisionReviewController::approve(std::function<void()> onApproved)
{
    // Checked here as well as on the button, since the controller can be called directly.
    if (!canApprove()) {
        return;
    }
    busy_ = true;
    emit changed();
    run(sendApproval(std::move(onApproved)), [this](const Error &) {
        ended(inlineText(context().isArabic(), "تعذر الاعتماد. أعد المحاولة.", "Could not approve. Retry."));
    });
}

Task<> TemplateRevisionReviewController::sendApproval(std::function<void()> onApproved)
{
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    Json body = Json::object();
    // Always true to the checkbox: canApprove() required reviewed_, and setReviewed refuses
    // changes while busy_ is set.
    body["reviewed"] = true;
    co_await context().api().post(revisionPath("approve"), std::move(body), std::move(options));
    // The state is settled before onApproved, which finishes the page that owns this controller;
    // nothing here may use members after that call. If the post throws, neither line runs and the
    // handler in approve() ends the action.
    ended(std::nullopt);
    onApproved();
}

} // namespace rarade::templates

#include "moc_template_revision_review_controller.cpp"
