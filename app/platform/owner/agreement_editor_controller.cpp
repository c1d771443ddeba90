/*
 * Holds the draft as typed, the last record the server gave and the flags that decide what may be
 * done with them. Loading, saving and publishing all pass through update(), which lets one request
 * run at a time, and each good answer replaces the inputs and the record together. An edit or a
 * fresh answer withdraws the confirmation, so a publication needs a tick given to the record as it
 * stands. Revision and digest are kept as the server sent them and go back with the next write.
 */
#include "app/platform/owner/agreement_editor_controller.h"

#include "app/net/api/api_client.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace agreement_editor {

// The same keys are read from the answer's "operator" object and written at the top level of the
// draft's body.
const std::array<const char *, fieldCount> operatorKeys = { "operator_zeziv_name", "commercial_registration",
    "registration_country", "registered_address", "official_email" };

namespace {

// A value that does not come as text is written as compact JSON, so a version sent as the number 3
// is shown as 3.
QString valueText(const Json &value)
{
    if (const std::optional<QString> text = json::asText(value)) {
        return *text;
    }
    return QString::fromUtf8(json::compact(value));
}

} // namespace

std::optional<Agreement> read(const Json &answer)
{
    const Json *operatorRecord = json::find(answer, "operator");
    if (!operatorRecord) {
        return std::nullopt;
    }
    Agreement agreement;
    for (size_t i = 0; i < fieldCount; ++i) {
        std::optional<QString> text = json::text(*operatorRecord, operatorKeys[i]);
        // One missing text refuses the whole answer, so the caller never gets a record with some
        // fields blank by accident.
        if (!text) {
            return std::nullopt;
        }
        agreement.operatorTexts[i] = std::move(*text);
    }
    const Json *revision = json::find(answer, "revision");
    agreement.revision = revision ? *revision : Json();
    const Json *preview = json::find(answer, "preview");
    if (preview) {
        agreement.arabicText = json::textOr(*preview, "text_ar");
        agreement.englishText = json::textOr(*preview, "text_en");
        agreement.privacyText = json::textOr(*preview, "privacy_text");
        const Json *digest = json::find(*preview, "sha256");
        agreement.digest = digest ? *digest : Json();
    }
    const Json *published = json::find(answer, "published");
    if (published && !published->is_null()) {
        const Json *version = json::find(*published, "version");
        // An object under "published" means published even without a version; the dash keeps
        // publishedVersion set in that case.
        agreement.publishedVersion
            = version && !version->is_null() ? valueText(*version) : QStringLiteral("—");
    }
    const Json *missing = json::find(answer, "missing_fields");
    // A list that is absent or of another type counts as incomplete, so publishing stays closed
    // until the server states that nothing is missing.
    agreement.complete = missing && missing->is_array() && missing->empty();
    return agreement;
}

} // namespace agreement_editor

using namespace agreement_editor;

AgreementEditorController::AgreementEditorController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

void AgreementEditorController::start()
{
    if (started_) {
        return;
    }
    started_ = true;
    // update() turns an ApiFailure into the page's message itself, which leaves the handler
    // nothing to do.
    run(update(Mode::load), [](const ApiFailure &) {});
}

// The confirmation alone is not enough: the record must be complete, unedited and at rest. Since
// edit() and each accepted answer clear confirmed_, a tick cannot carry over to another text.
bool AgreementEditorController::canPublish() const
{
    return record_ && !loading_ && !edited_ && confirmed_ && record_->complete;
}

void AgreementEditorController::edit(size_t field, const QString &text)
{
    // Typing during a request is dropped, because the answer would replace the inputs anyway.
    if (field >= fieldCount || loading_) {
        return;
    }
    inputs_[field] = text;
    edited_ = true;
    confirmed_ = false;
    emit changed();
}

void AgreementEditorController::setConfirmed(bool confirmed)
{
    if (confirmed_ == confirmed) {
        return;
    }
    confirmed_ = confirmed;
    emit changed();
}

// Save and publish read record_ without a check; update() has made sure that it is there.
Task<Json> AgreementEditorController::request(Mode mode)
{
    const QString path = QLatin1String(agreement_editor::path);
    if (mode == Mode::load) {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        co_return co_await context().api().get(path, std::move(options));
    }
    Json body = Json::object();
    body["expected_revision"] = record_->revision;
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    if (mode == Mode::save) {
        for (size_t i = 0; i < fieldCount; ++i) {
            body[operatorKeys[i]] = json::toStd(inputs_[i].trimmed());
        }
        co_return co_await context().api().put(
            path + QStringLiteral("/draft"), std::move(body), std::move(options));
    }
    // The digest names the preview the owner has read, so the publication refers to that text and
    // not merely to a revision.
    body["preview_sha256"] = record_->digest;
    body["confirmed"] = confirmed_;
    co_return co_await context().api().post(
        path + QStringLiteral("/publish"), std::move(body), std::move(options));
}

Task<> AgreementEditorController::update(Mode mode)
{
    if (loading_ || (mode != Mode::load && !record_)) {
        co_return;
    }
    // Set before the first suspension, so a second click finds the flag and returns.
    loading_ = true;
    message_.clear();
    emit changed();
    const bool arabic = context().isArabic();
    try {
        const Json answer = co_await request(mode);
        // The inputs and the record change together or not at all: an answer short of an operator
        // text would otherwise leave new inputs beside the old revision for the next save to mix.
        if (std::optional<Agreement> agreement = agreement_editor::read(answer)) {
            inputs_ = agreement->operatorTexts;
            record_ = std::move(*agreement);
            edited_ = false;
            confirmed_ = false;
        }
    } catch (const ApiFailure &failure) {
        // The writes carry the expected revision, so a conflict gets its own advice, to refresh;
        // other failures point to the details and the sign-in.
        message_ = failure.status() == 409
            ? inlineText(arabic, u"تغيرت المسودة. حدّث المعاينة قبل النشر.",
                u"Draft changed. Refresh before publishing.")
            : inlineText(arabic, u"تعذر إكمال العملية. تحقق من بيانات المشغّل وحداثة تسجيل دخول المالك.",
                u"Check the operator details and sign in again if needed.");
    }
    // Reached after an answer and after an ApiFailure alike, which opens the page for the next
    // attempt.
    loading_ = false;
    emit changed();
}

} // namespace rarade

#include "moc_agreement_editor_controller.cpp"
