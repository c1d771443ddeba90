/*
 * Turns a set of registration terms into a consent record, asking the person in a dialog when the
 * terms are published. registrationConsent decides first whether there is anything to agree to,
 * then has the terms checked, and only then builds the dialog from the checked agreement. A record
 * means registration can go on, an empty result means it can't, and malformed terms throw
 * FormatError. The requirePrivacy choice runs through all steps: it makes the privacy text
 * mandatory, adds the tick boxes and adds a key to the record.
 */
#include "app/office/registration_consent.h"

#include "app/core/errors.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/scrolling_dialog.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

namespace {

constexpr int contentWidth = 640;

// An absent text and one of nothing but whitespace both count as blank.
bool notBlank(const std::optional<QString> &text)
{
    return text && !text->trimmed().isEmpty();
}

UserText *selectableText(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new UserText(text, std::nullopt, parent);
    label->setObjectName(QLatin1String(name));
    // Texts of the server's: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    alignAtReadingStart(label);
    return label;
}

// The dialog of a checked agreement; finishes accepted only by its agree action.
QDialog *consentDialog(
    QWidget *host, const PageContext &context, const RegistrationAgreement &agreement, bool requirePrivacy)
{
    const bool arabic = context.isArabic();
    ScrollingDialog parts = scrollingDialog(host, context, "registrationConsentDialog",
        inlineText(arabic, "اتفاقية الاستخدام", "Usage agreement"));
    parts.dialog->setModal(true);
    parts.content->setFixedWidth(contentWidth);
    // Wider than the fixed content by 24 pixels: with the horizontal bar off, a narrower view
    // would cut off the text with no way to scroll to it.
    parts.scroll->setMinimumWidth(contentWidth + 24);
    parts.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    parts.column->addWidget(selectableText(
        agreement.version + QStringLiteral("\n\n") + agreement.text, "agreementText", parts.content));

    // Stays empty when requirePrivacy is false; the agree button then needs no tick.
    QList<QCheckBox *> boxes;
    auto tickBox = [&](const char *name, const char *arabicText, const char *englishText) {
        auto *box = new QCheckBox(inlineText(arabic, arabicText, englishText), parts.content);
        box->setObjectName(QLatin1String(name));
        parts.column->addWidget(box);
        boxes << box;
    };
    if (requirePrivacy) {
        tickBox("registration-accept-usage", "أوافق على سياسة الاستخدام", "I accept the usage policy");
    }
    // Shown whenever the terms carry a privacy text, even when no tick is asked for it.
    if (agreement.privacyText) {
        auto *heading = new UserText(inlineText(arabic, "سياسة الخصوصية", "Privacy policy"),
            Theme::of(host).text[TextRole::titleSmall], parts.content);
        heading->setObjectName(QStringLiteral("privacyHeading"));
        heading->setTextFormat(Qt::PlainText);
        alignAtReadingStart(heading);
        parts.column->addWidget(heading);
        parts.column->addWidget(selectableText(*agreement.privacyText, "privacyText", parts.content));
    }
    if (requirePrivacy) {
        tickBox("registration-accept-privacy", "أوافق على سياسة الخصوصية", "I accept the privacy policy");
    }
    parts.column->addStretch();

    auto *buttons = new QDialogButtonBox(parts.dialog);
    QPushButton *back
        = buttons->addButton(context.strings()(QStringLiteral("back")), QDialogButtonBox::RejectRole);
    back->setObjectName(QStringLiteral("consentBack"));
    QPushButton *agree
        = buttons->addButton(inlineText(arabic, "أوافق وأرسل طلب التسجيل", "I agree and submit my request"),
            QDialogButtonBox::AcceptRole);
    agree->setObjectName(QStringLiteral("consentAgree"));
    setButtonVariant(agree, "filled");
    parts.layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, parts.dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, parts.dialog, &QDialog::reject);

    // Every box starts unticked: a fresh dialog is made for every opening.
    auto allTicked = [boxes] {
        for (const QCheckBox *box : boxes) {
            if (!box->isChecked()) {
                return false;
            }
        }
        return true;
    };
    // Sets the starting state, since toggled fires only on a change: disabled with two unticked
    // boxes, enabled with none.
    agree->setEnabled(allTicked());
    for (QCheckBox *box : boxes) {
        QObject::connect(
            box, &QCheckBox::toggled, agree, [agree, allTicked] { agree->setEnabled(allTicked()); });
    }
    return parts.dialog;
}

} // namespace

// Only the text in the chosen language is looked at; a missing one throws even if the other
// language is there.
RegistrationAgreement checkedRegistrationAgreement(const Json &terms, bool arabic, bool requirePrivacy)
{
    // Exactly 64 lower-case hex digits: 63 digits or a capital A fail.
    static const QRegularExpression digest(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{64}")));
    const auto text = json::text(terms, arabic ? "text_ar" : "text_en");
    const auto version = json::text(terms, "version");
    const auto sha256 = json::text(terms, "sha256");
    auto privacy = json::text(terms, "privacy_text");
    // The presence tests come before each dereference, so their order matters.
    if (!notBlank(text) || !version || version->isEmpty() || !sha256 || !digest.match(*sha256).hasMatch()
        || (requirePrivacy && !notBlank(privacy))) {
        throw FormatError(invalidRegistrationAgreement);
    }
    return { *text, *version, *sha256, std::move(privacy) };
}

// The terms and options are taken by value because the coroutine outlives the call that starts it;
// page and host must stay alive until it ends.
Task<std::optional<Json>> registrationConsent(
    PageController &page, QWidget *host, Json terms, RegistrationConsentOptions options)
{
    const bool arabic = page.context().isArabic();
    if (json::boolean(terms, "published") != true) {
        // Unpublished terms can still let a registration through, without a dialog. The record
        // then says terms_accepted false with an empty version and digest, which callers must tell
        // apart from the empty result that stops them.
        if (!options.requirePrivacy
            && json::boolean(terms, "registration_available_without_operator_identity") == true) {
            co_return Json { { "terms_accepted", false }, { "terms_version", "" }, { "terms_sha256", "" } };
        }
        if (options.showStatus) {
            options.showStatus(inlineText(arabic, "التسجيل ينتظر نشر سياسة الاستخدام وسياسة الخصوصية.",
                "Registration awaits publication of the usage and privacy policies."));
        }
        co_return std::nullopt;
    }
    // Throws before any dialog exists, so nobody is asked to agree to incomplete terms.
    const RegistrationAgreement agreement
        = checkedRegistrationAgreement(terms, arabic, options.requirePrivacy);
    QDialog *dialog = consentDialog(host, page.context(), agreement, options.requirePrivacy);
    // Returns at once; the answer arrives through the await below.
    dialog->open();
    const int answer = co_await page.untilClosed(awaitDialog(dialog));
    if (answer != QDialog::Accepted) {
        co_return std::nullopt;
    }
    // Version and digest come from the same checked agreement the dialog showed, so the record
    // names what was agreed to.
    Json consent { { "terms_accepted", true }, { "terms_version", json::toStd(agreement.version) },
        { "terms_sha256", json::toStd(agreement.sha256) } };
    // Without the requirement the key is left out rather than set to false.
    if (options.requirePrivacy) {
        consent["privacy_accepted"] = true;
    }
    co_return consent;
}

} // namespace rarade
