/*
 * Runs two flows of several steps as coroutines over a page controller: trading an authenticator
 * code for a proof id, and taking an owner from a consent's terms to its approval. reviewFlow
 * loads the consent, checks its hashes and shows the terms, then sends either a password or, after
 * proofFlow and a phone challenge, a code. Since the page can go away during a wait, shown() is
 * asked again before the next step. Failures of the load and the challenge become notices through
 * answerOrNotice, while a submit's failure is left to its form. The functions that take a widget
 * wrap a flow in runOverView and collect its answer through a pointer to a local.
 */
#include "app/administration/governance_approvals.h"

#include "app/administration/agreement_acceptance_dialog.h"
#include "app/administration/governance_forms.h"
#include "app/administration/governance_terms.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/offline/sealed_box.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/page/view_flow.h"

#include <nlohmann/json.hpp>

#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rarade {
namespace {

using governance::recordOf;
using governance::secretField;
using governance::valueOf;

// Path, body and key are taken by value so that they live in the coroutine's frame while the
// request is under way; api is only referenced and must outlive it.
Task<Json> post(ApiClient &api, QString path, Json body, QString key, std::optional<AbortSignal> abort)
{
    ApiClient::WriteOptions options { .key = std::move(key), .abort = std::move(abort) };
    Json answer = co_await api.post(std::move(path), std::move(body), std::move(options));
    co_return answer;
}

Task<> exchangeCode(ApiClient &api, QString code, Json binding, QString key, std::optional<AbortSignal> abort,
    std::shared_ptr<QString> proof)
{
    // Checked before the body is built, so a mistyped code costs no request.
    governance::requireAuthenticatorCode(code);
    Json body = Json::object();
    body["code"] = json::toStd(code);
    body.update(binding);
    const Json answer = co_await post(
        api, QStringLiteral("/governance/mfa/proofs"), std::move(body), std::move(key), std::move(abort));
    const QString id = json::fieldText(answer, "proof_id");
    // An answer without an id fails the submit, so a submit that succeeds has always stored a
    // proof that is not empty.
    if (id.isEmpty()) {
        throw ApiFailure::invalidResponse();
    }
    *proof = id;
}

// The fixed keys after the typed one, in the order the server documents them.
Task<> sendTyped(ApiClient &api, QString path, Json first, QString typedKey, QString typed, Json rest,
    QString key, std::optional<AbortSignal> abort)
{
    Json body = std::move(first);
    body[json::toStd(typedKey)] = json::toStd(typed);
    // update() overwrites keys already present, so rest must not repeat the typed key. For a
    // password approval the body ends up as the password plus the three acceptance members.
    body.update(rest);
    co_await post(api, std::move(path), std::move(body), std::move(key), std::move(abort));
}

// A form of one secret field whose submit sends it between the fixed keys.
Task<std::optional<url::QueryItems>> approvalForm(PageController &page, const char *field, const char *label,
    QString path, Json first, Json rest, AbortSignal abort)
{
    const PageContext &context = page.context();
    // The form stays open after a failure and may submit again, so path, first and rest are copied
    // on each call and not moved out; only the key is new each time. The field pointer is kept as
    // it is and must be a literal.
    FormSubmit submit
        = [api = &context.api(), path, first, rest, field, abort](url::QueryItems values, QString key) {
              return sendTyped(*api, path, first, QString::fromLatin1(field), valueOf(values, field), rest,
                  std::move(key), abort);
          };
    return page.untilClosed(forms::editForm(page.host(), context, QStringLiteral("ownerConsent"),
        { secretField(field, label) }, std::move(submit)));
}

Task<Json> loadConsent(ApiClient &api, QString consentId, std::optional<AbortSignal> abort)
{
    // A refused id fails here, before anything is sent.
    const QString path = api::path({ "governance", "consents", api::Id { consentId } });
    ApiClient::GetOptions options { .abort = std::move(abort) };
    Json answer = co_await api.get(path, std::move(options));
    co_return recordOf(std::move(answer));
}

Task<Json> challengeOwner(ApiClient &api, QString path, QString proof, std::optional<AbortSignal> abort)
{
    Json body = Json::object();
    body["mfa_proof_id"] = json::toStd(proof);
    // No form supplies a key for this request, so one is made here.
    Json answer = co_await post(api, std::move(path), std::move(body), api::requestKey(), std::move(abort));
    co_return recordOf(std::move(answer));
}

// A missing member or one of another type reads as an empty object, so lookups inside it simply
// find nothing.
Json objectAt(const Json &record, const char *key)
{
    const Json *value = json::find(record, key);
    return value && value->is_object() ? *value : Json::object();
}

// The member as it stands, null when it is missing.
Json valueAt(const Json &record, const char *key)
{
    const Json *value = json::find(record, key);
    return value ? *value : Json();
}

// The record a request answers; none once the page is no longer shown, or after its failure was
// told there.
Task<std::optional<Json>> answerOrNotice(PageController &page, Task<Json> request)
{
    std::optional<Json> answer;
    std::optional<QString> failure;
    // Only ApiFailure is turned into a notice; other exceptions pass on to the caller. The text is
    // built inside the handler, where the error still exists, and told after the page has been
    // checked.
    try {
        Json record = co_await std::move(request);
        answer = std::move(record);
    } catch (const ApiFailure &error) {
        failure = forms::failureText(page.context().strings(), error);
    }
    // Asked before either outcome is used: a hidden page gets no notice and its flow no record,
    // even if the request succeeded.
    if (!page.shown()) {
        co_return std::nullopt;
    }
    if (failure) {
        page.context().notice(page.host(), *failure);
        co_return std::nullopt;
    }
    co_return answer;
}

Task<std::optional<QString>> proofFlow(
    PageController &page, QString purpose, QString requestId, QString scopeHash, AbortSignal abort)
{
    const PageContext &context = page.context();
    // Shared between this coroutine and the submit closure held by the form, so the closure still
    // has a valid place to write if one of them ends before the other.
    auto proof = std::make_shared<QString>();
    // These three members go out with the code, which ties the proof to this one operation.
    // reviewFlow must therefore pass the purpose, id and hash of the very consent being approved.
    Json binding = Json::object();
    binding["purpose"] = json::toStd(purpose);
    binding["request_id"] = json::toStd(requestId);
    binding["scope_hash"] = json::toStd(scopeHash);
    FormSubmit submit = [api = &context.api(), binding, abort, proof](url::QueryItems values, QString key) {
        return exchangeCode(*api, valueOf(values, "code"), binding, std::move(key), abort, proof);
    };
    EditFormOptions options { .sensitive = true,
        .previewText = context.strings()(QStringLiteral("freshAuthenticatorCode")) };
    std::vector<FieldSpec> fields { secretField("code", "authenticatorCode") };
    Task<std::optional<url::QueryItems>> form = forms::editForm(page.host(), context,
        QStringLiteral("sensitiveApproval"), std::move(fields), std::move(submit), std::move(options));
    const auto submitted = co_await page.untilClosed(std::move(form));
    // A cancelled form, a page gone meanwhile and a proof never stored all end the same way, with
    // none.
    if (!submitted || !page.shown() || proof->isEmpty()) {
        co_return std::nullopt;
    }
    co_return *proof;
}

// The steps depend on each other: the hashes are checked before the terms are shown, and nothing
// that approves is sent before the terms are accepted. Each early exit returns false, so true
// means that the last form was submitted and the page is still shown.
Task<bool> reviewFlow(PageController &page, QString consentId, AbortSignal abort)
{
    const PageContext &context = page.context();
    const Strings &strings = context.strings();
    const auto loaded = co_await answerOrNotice(page, loadConsent(context.api(), consentId, abort));
    if (!loaded) {
        co_return false;
    }
    const Json &consent = *loaded;
    const Json agreement = objectAt(consent, "agreement");
    const bool legal = isZezivGovernanceConsent(consent);
    const std::optional<QString> scopeHash = json::text(consent, "approval_scope_hash");
    // The scope hash is required of each consent, the agreement's text hash and a valid operation
    // copy only of a legal one. A consent that is not legal and has no agreement can thus go on,
    // while a legal one with a null text_hash stops here.
    bool verifiable = scopeHash && offline::isDigestName(*scopeHash);
    if (legal) {
        const Json *textHash = json::find(agreement, "text_hash");
        verifiable = verifiable && textHash && !textHash->is_null() && hasValidOperationCopy(consent);
    }
    if (!verifiable) {
        context.notice(page.host(), strings(QStringLiteral("operationCopyInvalid")));
        co_return false;
    }

    // The dialog deletes itself on closing, so the pointer must not be used after the wait below;
    // only the result code is kept.
    auto *dialog = new AgreementAcceptanceDialog(context, consentTerms(strings, consent), page.host());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    const int accepted = co_await page.untilClosed(awaitDialog(dialog));
    if (accepted != QDialog::Accepted || !page.shown()) {
        co_return false;
    }

    // The id was accepted as a path segment when the consent was read.
    const auto consentPath = [&consentId](const char *action) {
        return api::path({ "governance", "consents", api::Id { consentId }, action });
    };
    Json acceptance = Json::object();
    // A hash the consent lacks is sent as null, not left out. These are the hashes of the consent
    // loaded above, the same one whose terms were just accepted.
    acceptance["accepted_agreement_hash"] = valueAt(agreement, "text_hash");
    acceptance["accepted_operation_hash"] = valueAt(objectAt(consent, "operation_agreement"), "copy_hash");
    acceptance["zeziv_authority_confirmed"] = true;

    // Only an explicit true chooses the password; a missing flag leads to the authenticator and
    // phone code.
    if (json::boolean(consent, "password_approval") == true) {
        // Not a sensitive form: this password is the approval itself, not a confirmation before it.
        const auto approved = co_await approvalForm(page, "password", "password",
            consentPath("approve-with-password"), Json::object(), acceptance, abort);
        co_return approved.has_value() && page.shown();
    }

    // The suffix is part of what the proof is bound to: a purpose of "transfer" is sent as
    // "transfer:approve".
    const QString purpose = json::fieldText(consent, "purpose") + QStringLiteral(":approve");
    const QString requestId = json::fieldText(consent, "id");
    // scopeHash surely holds a value here, since an absent one ended the flow at the verifiable
    // check.
    const auto proof = co_await proofFlow(page, purpose, requestId, *scopeHash, abort);
    if (!proof || !page.shown()) {
        co_return false;
    }

    const auto challenge = co_await answerOrNotice(
        page, challengeOwner(context.api(), consentPath("challenge"), *proof, abort));
    if (!challenge) {
        co_return false;
    }
    // Exactly "DELIVERED": anything else means no message reached the owner's phone.
    if (json::text(*challenge, "delivery_status") != QStringLiteral("DELIVERED")) {
        context.notice(page.host(), strings(QStringLiteral("otpNotDelivered")));
        co_return false;
    }

    Json first = Json::object();
    first["challenge_id"] = json::toStd(json::fieldText(*challenge, "challenge_id"));
    // The proof that opened the challenge is sent again with the phone code. The body is then
    // challenge_id, code and mfa_proof_id, and for a legal consent the three acceptance members as
    // well.
    Json rest = Json::object();
    rest["mfa_proof_id"] = json::toStd(*proof);
    if (legal) {
        rest.update(acceptance);
    }
    // The client leaves the phone code's form to the server.
    const auto approved = co_await approvalForm(
        page, "code", "phoneOtp", consentPath("approve"), std::move(first), std::move(rest), abort);
    co_return approved.has_value() && page.shown();
}

// The flows' answers as runOverView leaves them: written while the flow runs, kept when the view goes.
Task<> proofInto(PageController &page, QString purpose, QString requestId, QString scopeHash,
    std::optional<AbortSignal> abort, std::optional<QString> *proof)
{
    // A signal from the caller replaces the page's own; the two are not combined. The answer is
    // written only after the flow has ended, so a flow cut short leaves the caller's initial
    // value.
    std::optional<QString> asked = co_await proofFlow(page, std::move(purpose), std::move(requestId),
        std::move(scopeHash), abort.value_or(page.abortSignal()));
    *proof = std::move(asked);
}

Task<> reviewInto(PageController &page, QString consentId, std::optional<AbortSignal> abort, bool *approved)
{
    const bool done = co_await reviewFlow(page, std::move(consentId), abort.value_or(page.abortSignal()));
    *approved = done;
}

} // namespace

// Not a coroutine itself: it hands back proofFlow's task, so page must live until that task is
// done.
Task<std::optional<QString>> governanceProofOnPage(
    PageController &page, QString purpose, QString requestId, QString scopeHash)
{
    return proofFlow(
        page, std::move(purpose), std::move(requestId), std::move(scopeHash), page.abortSignal());
}

Task<std::optional<QString>> governanceProof(QWidget *parent, PageContext context, QString purpose,
    QString requestId, QString scopeHash, std::optional<AbortSignal> abort)
{
    // The flow writes here through a pointer, which is valid because this frame waits for the
    // running task before it returns.
    std::optional<QString> proof;
    std::function<Task<>(PageController &)> flow
        = [purpose = std::move(purpose), requestId = std::move(requestId), scopeHash = std::move(scopeHash),
              abort = std::move(abort), out = &proof](
              PageController &page) { return proofInto(page, purpose, requestId, scopeHash, abort, out); };
    Task<> running = runOverView(parent, std::move(context), std::move(flow));
    co_await std::move(running);
    co_return proof;
}

Task<bool> reviewGovernanceConsent(
    QWidget *parent, PageContext context, QString consentId, std::optional<AbortSignal> abort)
{
    // Starts as false so that a flow which ends without an answer counts as not approved.
    bool approved = false;
    std::function<Task<>(PageController &)> flow
        = [consentId = std::move(consentId), abort = std::move(abort), out = &approved](
              PageController &page) { return reviewInto(page, consentId, abort, out); };
    Task<> running = runOverView(parent, std::move(context), std::move(flow));
    co_await std::move(running);
    co_return approved;
}

} // namespace rarade
