/*
 * Checks and sends the registration of a new office. When the source is a referring office,
 * lookup() first fetches the name behind its 5-digit number and asks the user to confirm it, and
 * submit() goes no further without that. confirmed_ links the two steps and is dropped as soon as
 * the number or source changes. busy_ is shared, so a lookup and a submission never run together.
 */
#include "app/platform/new_office_registration_controller.h"

#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/ask_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <utility>

namespace rarade {

namespace {

// One text serves every failed lookup, so an unknown number and too many attempts look the same to
// the user.
QString lookupFailure(bool arabic)
{
    return inlineText(arabic, u"تعذر العثور على المكتب أو كثرت المحاولات. تحقق من الرقم.",
        u"Office unavailable or too many attempts. Check its number.");
}

const QString officeSource = QString::fromLatin1(new_office_registration::referringSource);

} // namespace

namespace new_office_registration {

bool nameValid(const QString &typed)
{
    // Emptiness is judged on the trimmed text, but the length on the text as typed, so outer
    // spaces count towards the limit.
    return !typed.trimmed().isEmpty() && typed.size() <= maxNameLength;
}

bool referralValid(const QString &typed)
{
    // Built once and reused. [0-9] takes ASCII digits only, so Arabic-Indic digits do not match. "
    // 01234 " passes after trimming and "1234" fails; the number stays text throughout, which
    // keeps its leading zero.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{5}$"));
    return digits.match(typed.trimmed()).hasMatch();
}

Json body(const Values &values)
{
    Json body = Json::object();
    body["name"] = json::toStd(values.name.trimmed());
    body["acquisition_source"] = json::toStd(values.source);
    // The audit's reason is the platform's fixed English text in both faces.
    body["reason"] = "Office registration and confirmed acquisition source";
    // The referral keys are sent for the referring source only; with another source, a number left
    // in the field is ignored.
    if (values.source == officeSource) {
        body["referral_serial"] = json::toStd(values.referral.trimmed());
        body["referral_confirmed_name"] = json::toStd(values.confirmed.value_or(QString()));
        // Stated without a test here: the caller must have checked that a confirmation exists, as
        // submit() does.
        body["referral_confirmed"] = true;
    }
    return body;
}

} // namespace new_office_registration

NewOfficeRegistrationController::NewOfficeRegistrationController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

bool NewOfficeRegistrationController::arabic() const
{
    return context().isArabic();
}

void NewOfficeRegistrationController::setReferral(const QString &typed)
{
    // Setting the same text again must not cost the user a confirmation already given.
    if (typed == referral_) {
        return;
    }
    referral_ = typed;
    // changed() is emitted only when a confirmation is lost, so ordinary typing triggers no
    // redraw.
    if (confirmed_) {
        confirmed_.reset();
        Q_EMIT changed();
    }
}

void NewOfficeRegistrationController::setSource(const QString &source)
{
    if (source == source_) {
        return;
    }
    source_ = source;
    confirmed_.reset();
    message_.clear();
    Q_EMIT changed();
}

void NewOfficeRegistrationController::lookup()
{
    if (busy_) {
        return;
    }
    const QString serial = referral_.trimmed();
    if (!new_office_registration::referralValid(serial)) {
        message_ = inlineText(arabic(), u"أدخل رقم المكتب من 5 أرقام.", u"Enter the 5-digit office number.");
        Q_EMIT changed();
        return;
    }
    busy_ = true;
    // Dropped before the request, so a failed or declined lookup leaves no older confirmation
    // behind.
    confirmed_.reset();
    message_.clear();
    Q_EMIT changed();
    run(lookupNow(serial), [this](const ApiFailure &) {
        message_ = lookupFailure(arabic());
        busy_ = false;
        Q_EMIT changed();
    });
}

Task<> NewOfficeRegistrationController::lookupNow(QString serial)
{
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    Json request = Json::object();
    request["serial"] = json::toStd(serial);
    const Json answer = co_await context().api().post(
        QStringLiteral("/referrals/lookup"), std::move(request), std::move(options));
    // An answer for a number or source no longer asked about confirms nothing.
    if (referral_.trimmed() == serial && source_ == officeSource) {
        const QString name = forms::textForm(json::find(answer, "office_name"));
        const bool ar = arabic();
        Question question { .name = "referral-confirmation",
            .title = inlineText(ar, u"تأكيد المكتب الذي عرّفك بالبرنامج", u"Confirm the referring office"),
            .text = ar ? QString::fromUtf16(u"هل تقصد مكتب ") + name + QString::fromUtf16(u"؟")
                       : QStringLiteral("Do you mean ") + name + QStringLiteral("?"),
            .confirm = inlineText(ar, u"نعم، تأكيد", u"Yes, confirm"),
            .cancel = inlineText(ar, u"لا", u"No") };
        const bool yes = co_await untilClosed(askQuestion(host(), context(), std::move(question)));
        // Tested a second time because the number or source may have changed while the question
        // was open.
        if (yes && referral_.trimmed() == serial && source_ == officeSource) {
            confirmed_ = name;
        }
    }
    // Reached after a yes, a no and an outdated answer alike; a failed request releases busy_ in
    // the handler in lookup().
    busy_ = false;
    Q_EMIT changed();
}

void NewOfficeRegistrationController::submit()
{
    if (busy_) {
        return;
    }
    const bool ar = arabic();
    // Both errors are worked out before returning, so both fields can be marked in one go. A valid
    // value also clears its earlier error.
    nameError_ = new_office_registration::nameValid(name_)
        ? QString()
        : inlineText(
            ar, u"أدخل اسم المكتب (حتى 160 حرفًا).", u"Enter the office name (up to 160 characters).");
    const bool referring = source_ == officeSource;
    referralError_ = !referring || new_office_registration::referralValid(referral_)
        ? QString()
        : inlineText(ar, u"أدخل 5 أرقام.", u"Enter 5 digits.");
    if (!nameError_.isEmpty() || !referralError_.isEmpty()) {
        Q_EMIT changed();
        return;
    }
    // A well-formed number is not enough: the name found for it must have been confirmed.
    if (referring && !confirmed_) {
        message_ = inlineText(ar, u"أكد اسم المكتب أولًا.", u"Confirm the referring office first.");
        Q_EMIT changed();
        return;
    }
    // The body holds what was confirmed, whatever is typed while the form is open.
    Json body = new_office_registration::body({ name_, source_, referral_, confirmed_ });
    // Stays set while the form is open, which blocks a lookup or a second submission until it
    // closes.
    busy_ = true;
    Q_EMIT changed();
    run(submitNow(std::move(body), name_.trimmed()), [this](const ApiFailure &) {
        busy_ = false;
        Q_EMIT changed();
    });
}

Task<> NewOfficeRegistrationController::submitNow(Json body, QString preview)
{
    EditFormOptions options;
    // For the platform owner a sensitive form asks no password: the owner's session alone guards
    // a registration.
    options.sensitive = true;
    options.previewText = std::move(preview);
    // The lambda keeps its own body and hands out a copy, so each call sends the full content. It
    // is not a coroutine itself: post() takes everything as parameters, which live in its own
    // frame and do not depend on the lambda's captures.
    FormSubmit send = [this, body](url::QueryItems, QString key) { return post(this, body, std::move(key)); };
    const PageContext context = this->context();
    // Left empty: the form collects nothing more, and the items it passes to send are ignored.
    std::vector<FieldSpec> fields;
    const auto registered = co_await untilClosed(
        forms::editForm(host(), context, context.strings()(QStringLiteral("newOffice")), std::move(fields),
            std::move(send), std::move(options)));
    busy_ = false;
    Q_EMIT changed();
    // Signalled last, with busy_ already released, so a slot finds the controller free. The local
    // variable hides the signal of the same name, hence this->.
    if (registered) {
        Q_EMIT this->registered();
    }
}

Task<> NewOfficeRegistrationController::post(NewOfficeRegistrationController *page, Json body, QString key)
{
    ApiClient::WriteOptions options;
    // The key comes from the form with each call and goes out with the request.
    options.key = std::move(key);
    options.abort = page->abortSignal();
    co_await page->context().api().post(
        QStringLiteral("/platform/offices"), std::move(body), std::move(options));
}

} // namespace rarade

#include "moc_new_office_registration_controller.cpp"
