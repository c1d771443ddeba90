/*
 * Collects and checks the office number, then runs the signup as one coroutine. The dialog
 * normalises the number on each change and publishes it as a property, which the coroutine copies
 * out on acceptance. After that come the password check, the signup request and the opening of the
 * address the server answered with, in that order. Each wait may outlast the page, so the page is
 * checked again before the next step, and the session is compared across the request.
 */
#include "app/whatsapp/number_linking.h"

#include "app/core/baisa_amounts.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/scrolling_dialog.h"
#include "app/ui/page/page_controller.h"
#include "app/whatsapp/whatsapp_owner_settings.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace rarade {

// Digits are converted first because the pattern accepts 0-9 alone. Separators go before the
// prefix test, so a "00" typed with a space or bracket inside is still recognised. Both "+968
// 9000-0000" and "00968 90000000" become "96890000000". Just one "00" is dropped: "000968..."
// keeps a leading 0 and fails validOfficePhone.
QString normalisedOfficePhone(const QString &typed)
{
    static const QRegularExpression separators(QStringLiteral("[\\s()+\\-]"));
    QString phone = asciiDigits(typed).trimmed().remove(separators);
    if (phone.startsWith(u"00")) {
        phone.remove(0, 2);
    }
    return phone;
}

// Expects the output of normalisedOfficePhone; a "+" or a space still in the text makes the match
// fail.
bool validOfficePhone(const QString &normalised)
{
    static const QRegularExpression pattern(QString::fromLatin1(officePhonePattern));
    return pattern.match(normalised).hasMatch();
}

// Builds the dialog without showing it: the caller opens it and reads the "phone" property once it
// is accepted. The widgets are children of the dialog and go with it.
QDialog *makeCoexistenceDialog(QWidget *host, const PageContext &context)
{
    const bool ar = context.isArabic();
    const ScrollingDialog made = scrollingDialog(host, context, "workflow-coexistence-dialog",
        inlineText(ar, u"ربط رقم بزنس نفسه مع Meta", u"Connect the same Business number to Meta"));
    QDialog *dialog = made.dialog;
    dialog->setModal(true);
    dialog->resize(520, 460);
    QVBoxLayout *column = made.column;
    column->addWidget(plainLabel(
        inlineText(ar, u"رقم واتساب المكتب مع رمز الدولة", u"Office WhatsApp number with country code"),
        dialog));
    auto *phone = new QLineEdit(dialog);
    phone->setObjectName(QStringLiteral("workflow-office-phone"));
    phone->setPlaceholderText(QStringLiteral("+968"));
    phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // A number reads left to right in both languages.
    phone->setLayoutDirection(Qt::LeftToRight);
    // Qt mirrors AlignLeft in a right-to-left widget, so this holds the text at the left edge in
    // Arabic only together with the direction set above.
    phone->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(phone);
    column->addWidget(
        plainLabel(inlineText(ar,
                       u"يبقى الرقم في تطبيق واتساب بزنس عبر الربط الرسمي Coexistence. تفتح نافذة "
                       u"Meta للتحقق؛ لا نطلب كلمة مرور Facebook أو رمز التحقق داخل RARADE.",
                       u"Official Coexistence keeps the number in the Business app. A Meta window "
                       u"handles authentication; RARADE does not ask for Facebook passwords or "
                       u"verification codes."),
            dialog));
    QLabel *devices = plainLabel(
        inlineText(ar,
            u"عند إكمال هذا الربط يفصل Meta الأجهزة المرتبطة الحالية، ثم يمكن إعادة ربط الأجهزة المدعومة. "
            u"تطبيق "
            u"WhatsApp على Windows غير مدعوم بهذا المسار حالياً. يمكنك الإلغاء والإبقاء على بزنس اليدوي.",
            u"Completing onboarding unlinks existing companion devices; supported devices can then be linked "
            u"again. WhatsApp for Windows is currently unsupported in this flow. Cancel to retain manual "
            u"Business use."),
        dialog, "workflow-coexistence-devices");
    QFont bold = devices->font();
    bold.setBold(true);
    devices->setFont(bold);
    column->addWidget(devices);
    auto *ack = new QCheckBox(inlineText(ar, u"فهمت أثر الربط على الأجهزة وأوافق على المتابعة",
                                  u"I understand the device effects and agree to continue"),
        dialog);
    ack->setObjectName(QStringLiteral("workflow-coexistence-ack"));
    column->addWidget(ack);
    auto *buttons = new QHBoxLayout();
    auto *keep = new QPushButton(inlineText(ar, u"إبقاء الوضع الحالي", u"Keep current setup"), dialog);
    keep->setObjectName(QStringLiteral("workflow-coexistence-keep"));
    // Neither button is an auto-default one, so Enter in the number field does not press it.
    keep->setAutoDefault(false);
    auto *proceed = new QPushButton(inlineText(ar, u"متابعة التحقق", u"Continue"), dialog);
    proceed->setObjectName(QStringLiteral("workflow-coexistence-continue"));
    proceed->setAutoDefault(false);
    proceed->setEnabled(false);
    buttons->addStretch();
    buttons->addWidget(keep);
    buttons->addWidget(proceed);
    made.layout->addLayout(buttons);
    // Runs on every change of the number or the tick. The property follows the text even while it
    // is invalid, but Continue is enabled for a valid number with the box ticked, so the value
    // present at acceptance has passed the check. Clearing the tick or spoiling the number
    // disables Continue again.
    const auto follow = [dialog, phone, ack, proceed] {
        const QString normalised = normalisedOfficePhone(phone->text());
        dialog->setProperty("phone", normalised);
        proceed->setEnabled(ack->isChecked() && validOfficePhone(normalised));
    };
    QObject::connect(phone, &QLineEdit::textChanged, dialog, follow);
    QObject::connect(ack, &QCheckBox::toggled, dialog, follow);
    QObject::connect(keep, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(proceed, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}

Task<bool> startBusinessCoexistence(PageController &view, PageContext context, WhatsAppWorkflowSeams seams)
{
    QDialog *dialog = makeCoexistenceDialog(view.host(), context);
    // Kept apart from the dialog, which goes as it closes.
    auto phone = std::make_shared<QString>();
    // Connected before the dialog opens, so the number is copied while the dialog still exists.
    // The shared pointer keeps the string alive for both the handler and the coroutine.
    QObject::connect(dialog, &QDialog::accepted, dialog,
        [dialog, phone] { *phone = dialog->property("phone").toString(); });
    dialog->open();
    const int result = co_await view.untilClosed(awaitDialog(dialog));
    // Without a password check the flow ends here, so the signup request is never sent
    // unconfirmed.
    if (result != QDialog::Accepted || !view.shown() || !seams.confirmPassword) {
        co_return false;
    }
    const bool confirmed = co_await view.untilClosed(seams.confirmPassword(view.host(), context));
    if (!confirmed || !view.shown()) {
        co_return false;
    }
    // Taken right before the request, to be compared with the session found when the answer
    // arrives.
    const QString identity = whatsAppSessionIdentity(context);
    // The acknowledgement can be a constant true because the dialog cannot be accepted by Continue
    // without the tick.
    Json body { { "coexistence", true }, { "linked_devices_ack", true },
        { "office_phone", json::toStd(*phone) } };
    ApiClient::WriteOptions options;
    // Ties the request to the page through its abort signal.
    options.abort = view.abortSignal();
    const Json answer = co_await context.api().post(
        QStringLiteral("/channels/whatsapp/signup/start"), std::move(body), std::move(options));
    // An answer that arrives after the page went or the session changed is dropped, so its address
    // is not opened for a different user or office.
    if (!view.shown() || identity != whatsAppSessionIdentity(context)) {
        co_return false;
    }
    co_await openPublicLink(json::textOr(answer, "authorization_url"), seams.opener);
    co_return true;
}

} // namespace rarade
