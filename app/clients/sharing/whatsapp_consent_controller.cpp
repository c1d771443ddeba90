/*
 * Carries a consent choice through its two requests: a read of the client's numbers, then a post
 * of one record for the picked number. The snapshot taken before the read is compared after it,
 * handed to the dialog's controller and compared again before the post, so numbers read in one
 * session are not used in another. Failed requests end as a notice over the panel or as the
 * dialog's error text.
 */
#include "app/clients/sharing/whatsapp_consent_controller.h"

#include "app/clients/sharing/whatsapp_consent.h"
#include "app/core/errors.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/inline_text.h"

namespace rarade {

namespace whatsapp_consent {

// Reads the current values at each call, so comparing two results tells whether any part changed
// in between. A missing token differs from a present one.
Snapshot snapshotOf(const PageContext &context)
{
    const ApiClient &api = context.api();
    return { api.server(), api.office(), api.token(), context.session().userId() };
}

// The record is posted to this path itself; ClientConsentController::choose adds "/recipients" to
// read the numbers.
QString consentPath(const QString &clientId)
{
    return api::path({ "channels/whatsapp/assistant/clients", api::Id { clientId }, "consents" });
}

// Any status but "granted" gets the wording for stopping.
QString evidence(const QString &status)
{
    return status == QLatin1String("granted")
        ? QStringLiteral("سجّل المستخدم المخوّل السماح بالرسائل من ملف الموكل")
        : QStringLiteral("سجّل المستخدم المخوّل إيقاف الرسائل من ملف الموكل");
}

Json consentRecord(const QString &number, const QString &scope, const QString &status)
{
    Json body = Json::object();
    body["whatsapp_number"] = json::toStd(number);
    body["scope"] = json::toStd(scope);
    body["status"] = json::toStd(status);
    body["evidence"] = json::toStd(evidence(status));
    return body;
}

// An empty list and no list mean different things to choose: {"numbers": ["15550100", 7]} gives
// one number, {"numbers": []} gives an empty list and still opens the dialog, and {} gives none
// and leads to the notice.
std::optional<QStringList> numbersOf(const Json &answer)
{
    const Json *numbers = answer.is_object() ? json::find(answer, "numbers") : nullptr;
    if (!numbers || !numbers->is_array()) {
        return std::nullopt;
    }
    QStringList out;
    for (const Json &number : *numbers) {
        // Only texts are numbers the server vouches for.
        if (const auto text = json::asText(number)) {
            out << *text;
        }
    }
    return out;
}

} // namespace whatsapp_consent

ClientConsentController::ClientConsentController(PageContext context, QString clientId, QObject *parent)
    : PageController(std::move(context), parent)
    , clientId_(std::move(clientId))
{
}

Task<> ClientConsentController::choose(QString scope)
{
    const PageContext &context = this->context();
    // Must be taken before the first co_await; taken later, it could already be the new session's
    // and the comparison would find no change.
    const whatsapp_consent::Snapshot first = whatsapp_consent::snapshotOf(context);
    std::optional<QStringList> numbers;
    try {
        const QString path = whatsapp_consent::consentPath(clientId_) + QStringLiteral("/recipients");
        ApiClient::GetOptions options { .abort = abortSignal() };
        const Json answer = co_await context.api().get(path, std::move(options));
        numbers = whatsapp_consent::numbersOf(answer);
    } catch (const ApiFailure &) {
        // Told below, as a malformed answer is.
    } catch (const FormatError &) {
    }
    // Another user, office or token now: the choice ends without a word, whatever the answer was.
    if (whatsapp_consent::snapshotOf(context) != first) {
        ++endedChoices_;
        co_return;
    }
    if (!numbers) {
        ++endedChoices_;
        context.notice(host(),
            inlineText(context.isArabic(), "تعذّر جلب أرقام الموكل.", "Could not retrieve client numbers."));
        co_return;
    }
    // The dialog gets the snapshot from before the read, not a fresh one, so that save compares
    // with the session the numbers belong to.
    auto *dialog
        = new ConsentDialog(context, clientId_, std::move(scope), std::move(*numbers), first, host());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    // The dialog's result is not used: a saved choice and a cancelled one both count as ended.
    Task<int> closing = untilClosed(awaitDialog(dialog));
    co_await std::move(closing);
    ++endedChoices_;
}

ConsentDialogController::ConsentDialogController(PageContext context, QString clientId, QString scope,
    whatsapp_consent::Snapshot snapshot, QObject *parent)
    : PageController(std::move(context), parent)
    , clientId_(std::move(clientId))
    , scope_(std::move(scope))
    , snapshot_(std::move(snapshot))
{
}

void ConsentDialogController::setChosen(QString number)
{
    chosen_ = std::move(number);
    Q_EMIT changed();
}

void ConsentDialogController::save(const QString &status)
{
    if (saving_ || !chosen_) {
        return;
    }
    // The session changed since the numbers were read: nothing is sent and the dialog stays as it is.
    if (whatsapp_consent::snapshotOf(context()) != snapshot_) {
        return;
    }
    // Set before the request starts, so a second click returns at the first check. The changed
    // signal then locks the dialog and removes the previous error.
    saving_ = true;
    error_.clear();
    Q_EMIT changed();
    run(saveNow(status), [](const ApiFailure &) {});
}

// The status is taken by value because the coroutine outlives the call that started it.
Task<> ConsentDialogController::saveNow(QString status)
{
    bool recorded = false;
    try {
        // Not a core office write and given no key: the road sends it without one.
        ApiClient::WriteOptions options { .abort = abortSignal() };
        co_await context().api().post(whatsapp_consent::consentPath(clientId_),
            whatsapp_consent::consentRecord(*chosen_, scope_, status), std::move(options));
        recorded = true;
    } catch (const ApiFailure &) {
        // The failure's code is not shown: the dialog asks for another attempt.
    } catch (const FormatError &) {
    }
    // Cleared before either signal, since the dialog reads saving() when it redraws and when it is
    // asked to close.
    saving_ = false;
    if (recorded) {
        // Nothing of this object is used after the signal: it closes a dialog that deletes itself
        // on close, and this controller is its child.
        Q_EMIT saved();
        co_return;
    }
    // The chosen number is kept, so the redraw enables both buttons again and the user can retry
    // at once.
    error_
        = inlineText(context().isArabic(), "لم يُحفظ الاختيار. أعد المحاولة.", "Choice was not saved. Retry.");
    Q_EMIT changed();
}

} // namespace rarade

#include "moc_whatsapp_consent_controller.cpp"
