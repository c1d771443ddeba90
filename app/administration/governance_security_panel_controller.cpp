/*
 * Runs two chains of modal dialogs and requests as coroutines, each started by a public slot
 * through runTold, which tells a failure that no dialog has dealt with. The authenticator flow
 * asks for a setup, shows the issued secret in a second dialog and sends the code typed there. The
 * phone flow checks a number, gets a proof bound to its hash, registers it, asks for a challenge
 * and sends the code that answers it. After the waits that lead to a further dialog or notice, the
 * flows test shown(), since the panel may have gone from view meanwhile. The issued secret lives
 * in a slot shared with the first dialog's submit.
 */
#include "app/administration/governance_security_panel_controller.h"

#include "app/administration/governance_approvals.h"
#include "app/administration/governance_forms.h"
#include "app/administration/governance_frame.h"
#include "app/administration/owner_phone.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/offline/sealed_box.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace rarade {

namespace {

using governance::valueOf;

using SetupSlot = std::shared_ptr<std::optional<GovernanceSecurityPanelController::MfaSetup>>;

// A submit returns no value, so the answer travels through slot. It is written after the post and
// recordOf have both succeeded; if either throws, the slot stays empty. The coroutine holds its
// own share of the slot, so the write has a valid target even when the controller is gone.
Task<> requestSetup(ApiClient &api, QString key, AbortSignal abort, SetupSlot slot)
{
    ApiClient::WriteOptions options { .key = std::move(key), .abort = std::move(abort) };
    Json answer
        = co_await api.post(QStringLiteral("/governance/mfa/setup"), Json::object(), std::move(options));
    const Json setup = governance::recordOf(std::move(answer));
    *slot = GovernanceSecurityPanelController::MfaSetup { json::fieldText(setup, "otpauth_uri"),
        json::fieldText(setup, "secret") };
}

Task<> enableMfa(ApiClient &api, QString code, QString key, AbortSignal abort)
{
    // Stands before the request, so a code refused here by a throw is never posted.
    governance::requireAuthenticatorCode(code);
    Json body = Json::object();
    body["code"] = json::toStd(code);
    ApiClient::WriteOptions options { .key = std::move(key), .abort = std::move(abort) };
    co_await api.post(QStringLiteral("/governance/mfa/enable"), std::move(body), std::move(options));
}

// The phone form sends nothing: it only refuses a phone the server would not take.
Task<> checkPhone(QString phone)
{
    // The result is dropped because a submit cannot hand it back; configureContactNow normalises
    // the typed text again.
    normalizeOwnerPhone(phone);
    // This keyword makes the function a coroutine, so a throw above goes through the task's
    // promise and not straight out of the call.
    co_return;
}

Task<> verifyPhone(ApiClient &api, QString challengeId, QString code, QString key, AbortSignal abort)
{
    Json body = Json::object();
    body["challenge_id"] = json::toStd(challengeId);
    body["code"] = json::toStd(code);
    ApiClient::WriteOptions options { .key = std::move(key), .abort = std::move(abort) };
    co_await api.post(QStringLiteral("/governance/contact/verify"), std::move(body), std::move(options));
}

} // namespace

// The slot exists from the start and only its content comes and goes, so setup_ is never null and
// holdsSetup() can dereference it unchecked.
GovernanceSecurityPanelController::GovernanceSecurityPanelController(PageContext context, QWidget *panel)
    : GovernancePanelController(std::move(context), panel)
    , setup_(std::make_shared<std::optional<MfaSetup>>())
{
}

void GovernanceSecurityPanelController::configureMfa()
{
    runTold(configureMfaNow());
}

void GovernanceSecurityPanelController::configureContact()
{
    runTold(configureContactNow());
}

Task<> GovernanceSecurityPanelController::configureMfaNow()
{
    const PageContext context = this->context();
    const Strings &strings = context.strings();
    // Drops what an earlier run may have left, so that has_value() below speaks of this run's
    // submit.
    setup_->reset();
    // The dialog has no fields of its own, so its values are ignored. The slot is captured as a
    // shared pointer, not through this.
    FormSubmit setUp = [api = &context.api(), abort = abortSignal(), slot = setup_](url::QueryItems,
                           QString key) { return requestSetup(*api, std::move(key), abort, slot); };
    EditFormOptions sensitive { .sensitive = true };
    const auto started = co_await untilClosed(forms::editForm(host(), context, QStringLiteral("configureMfa"),
        std::vector<FieldSpec>(), std::move(setUp), std::move(sensitive)));
    // The dialog was cancelled, the panel is out of view, or no setup was stored. The slot is
    // emptied in each case, because the submit may have filled it before the panel was hidden.
    if (!started || !shown() || !setup_->has_value()) {
        setup_->reset();
        co_return;
    }

    // Refers into the slot and dangles once setup_ is reset, so both of its fields are copied into
    // preview before the next dialog opens.
    const MfaSetup &issued = **setup_;
    const QString preview
        = strings(QStringLiteral("mfaSetupPrivate")) + u'\n' + issued.uri + u'\n' + issued.secret;
    FormSubmit enable = [api = &context.api(), abort = abortSignal()](url::QueryItems values, QString key) {
        return enableMfa(*api, valueOf(values, "code"), std::move(key), abort);
    };
    std::vector<FieldSpec> fields { governance::secretField("code", "authenticatorCode") };
    EditFormOptions options { .previewText = preview };
    const auto enabled = co_await untilClosed(forms::editForm(host(), context, QStringLiteral("enableMfa"),
        std::move(fields), std::move(enable), std::move(options)));
    // The secret was for that dialog alone.
    setup_->reset();
    // Tested after the reset, not before it, so that a cancelled dialog drops the secret as well.
    if (!enabled || !shown()) {
        co_return;
    }
    context.notice(host(), strings(QStringLiteral("mfaEnabled")));
}

Task<> GovernanceSecurityPanelController::configureContactNow()
{
    const PageContext context = this->context();
    FormSubmit check = [](url::QueryItems values, QString) { return checkPhone(valueOf(values, "phone")); };
    FieldSpec phoneField {
        .key = QStringLiteral("phone"), .label = QStringLiteral("phone"), .required = true
    };
    std::vector<FieldSpec> phoneFields { std::move(phoneField) };
    EditFormOptions sensitive { .sensitive = true };
    const auto typed
        = co_await untilClosed(forms::editForm(host(), context, QStringLiteral("registeredOwnerPhone"),
            std::move(phoneFields), std::move(check), std::move(sensitive)));
    if (!typed || !shown()) {
        co_return;
    }

    // This one string feeds both the hash and the registration below. Hashing the text as typed
    // would bind the proof to something other than the number that is registered.
    const QString phone = normalizeOwnerPhone(valueOf(*typed, "phone"));
    const QString scopeHash = offline::sha256Hex(phone.toUtf8());
    const auto proof = co_await governanceProofOnPage(
        *this, QStringLiteral("contact_change"), context.session().userId(), scopeHash);
    // Nothing has been registered up to here, so leaving without a proof keeps the contact as it
    // was.
    if (!proof || !shown()) {
        co_return;
    }

    Json contact = Json::object();
    contact["phone"] = json::toStd(phone);
    contact["mfa_proof_id"] = json::toStd(*proof);
    // This write and the challenge run outside a form dialog, which would have supplied a key, so
    // each makes its own. A failure of either ends the flow and reaches the notice of runTold.
    ApiClient::WriteOptions registration { .key = api::requestKey(), .abort = abortSignal() };
    co_await context.api().put(
        QStringLiteral("/governance/contact"), std::move(contact), std::move(registration));
    ApiClient::WriteOptions challengeOptions { .key = api::requestKey(), .abort = abortSignal() };
    Json answer = co_await context.api().post(
        QStringLiteral("/governance/contact/challenge"), Json::object(), std::move(challengeOptions));
    // By now the number is registered and the challenge requested; leaving here skips just the
    // dialog for the code.
    if (!shown()) {
        co_return;
    }
    const Json challenge = governance::recordOf(std::move(answer));
    // Exactly "DELIVERED": anything else means no message reached the phone.
    if (json::text(challenge, "delivery_status") != QStringLiteral("DELIVERED")) {
        // An absent status lands here too, as an empty optional equals no string. The registration
        // made above stays.
        context.notice(host(), context.strings()(QStringLiteral("otpNotDelivered")));
        co_return;
    }

    FormSubmit verify
        = [api = &context.api(), abort = abortSignal(),
              challengeId = json::fieldText(challenge, "challenge_id")](url::QueryItems values, QString key) {
              return verifyPhone(*api, challengeId, valueOf(values, "code"), std::move(key), abort);
          };
    std::vector<FieldSpec> codeFields { governance::secretField("code", "phoneOtp") };
    // Nothing follows this dialog, so its result is not read: a cancelled verification and a
    // completed one end the flow alike.
    co_await untilClosed(forms::editForm(
        host(), context, QStringLiteral("verifyOwnerPhone"), std::move(codeFields), std::move(verify)));
}

} // namespace rarade

#include "moc_governance_security_panel_controller.cpp"
