/*
 * Draws the two widgets of a client's WhatsApp consent and leaves the requests to their
 * controllers. The panel makes a button for each entry of the scope table; a click runs
 * ClientConsentController::choose, which reads the client's numbers and opens ConsentDialog over
 * the panel. The dialog holds no state of the choice itself: the picked number, the saving flag
 * and the error text live in ConsentDialogController, and refresh redraws from them on changed.
 * The controller's saved signal closes the dialog as accepted.
 */
#include "app/clients/sharing/whatsapp_consent.h"

#include "app/clients/directory/client_labels.h"
#include "app/core/errors.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/theme.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

using client_labels::plain;

// The key is matched by scopeOf, ends the button's object name and is posted as the record's
// scope, so changing it changes what the server receives. The explanations appear in the dialog
// only.
struct Scope {
    const char *key;
    const char *arabic, *english;
    const char *arabicExplanation, *englishExplanation;
};

// The order here is the order of the panel's buttons, and the first entry is also the fallback of
// scopeOf.
constexpr Scope scopes[] = {
    { "utility", "رسائل القضايا والتذكير", "Case messages and reminders",
        "السماح بإرسال مواعيد الجلسات والتذكير بالمستندات والدفعات لهذا الموكل عبر واتساب.",
        "Allow WhatsApp case dates, document reminders and payment reminders for this client." },
    { "marketing", "الرسائل التسويقية", "Marketing messages",
        "السماح برسائل العروض والتسويق لهذا الموكل بشكل مستقل عن رسائل قضاياه.",
        "Allow marketing messages separately from case messages." },
};

// Picks texts only: a key outside the table gets the first entry's wording, while the controller
// posts the key as it was given. The reference points into the constant table, so it stays valid.
const Scope &scopeOf(const QString &key)
{
    for (const Scope &scope : scopes) {
        if (key == QLatin1String(scope.key)) {
            return scope;
        }
    }
    return scopes[0];
}

} // namespace

ClientConsentPanel::ClientConsentPanel(const PageContext &context, QString clientId, QWidget *parent)
    : QWidget(parent)
    , controller_(new ClientConsentController(context, std::move(clientId), this))
{
    setObjectName(QStringLiteral("client-consent-panel"));
    const bool arabic = context.isArabic();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *hint = plain(
        inlineText(arabic,
            "حدد الرسائل المسموح بها لهذا الموكل. تغيير رقم الهاتف يتطلب تسجيل الاختيار للرقم الجديد.",
            "Choose permitted messages for this client. A new phone number requires a new choice."),
        content);
    hint->setObjectName(QStringLiteral("consentHint"));
    column->addWidget(hint);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    const QColor tint = Theme::of(this).scheme.primary;
    for (const Scope &scope : scopes) {
        auto *button = new QPushButton(inlineText(arabic, scope.arabic, scope.english), content);
        button->setObjectName(QStringLiteral("client-consent-") + QLatin1String(scope.key));
        // The string_view makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        button->setIcon(
            glyphIcon(filledIcon(scope.key == std::string_view("utility") ? "forum" : "campaign"), 18, tint));
        connect(button, &QPushButton::clicked, this,
            [this, key = QString::fromLatin1(scope.key)] { choose(key); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    column->addLayout(buttons);
    auto *section
        = new ReferenceSection(inlineText(arabic, "رسائل واتساب للموكل", "Client WhatsApp messages"),
            outlinedIcon("chat_bubble_outline"), content, {}, nullptr, false, this);
    outer->addWidget(section);
}

void ClientConsentPanel::choose(const QString &scope)
{
    // The controller's choose catches a failed read and gives the notice itself, so the handler
    // here has nothing to tell.
    controller_->run(controller_->choose(scope), [](const ApiFailure &) {});
}

// The scope is copied into the controller, not moved, because the body still reads it for scopeOf.
ConsentDialog::ConsentDialog(const PageContext &context, QString clientId, QString scope, QStringList numbers,
    whatsapp_consent::Snapshot snapshot, QWidget *parent)
    : QDialog(parent)
    , numbers_(std::move(numbers))
    , controller_(new ConsentDialogController(context, std::move(clientId), scope, std::move(snapshot), this))
{
    const bool arabic = context.isArabic();
    const Scope &info = scopeOf(scope);
    setObjectName(QStringLiteral("client-consent-dialog"));
    setModal(true);
    setWindowDirection(this, context);
    setWindowTitle(inlineText(arabic, info.arabic, info.english));
    setMinimumWidth(460);
    // A lone number needs no picking. This runs before changed is connected and before the widgets
    // exist, so the dialog shows it only through the refresh() that ends the constructor. With two
    // or more numbers nothing is chosen yet, and both saving buttons stay disabled until the user
    // picks.
    if (numbers_.size() == 1) {
        controller_->setChosen(numbers_.front());
    }

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    auto *title = new UserText(windowTitle(), Theme::of(this).text[TextRole::titleMedium], this);
    title->setObjectName(QStringLiteral("consentTitle"));
    alignAtReadingStart(title);
    layout->addWidget(title);
    auto *explanation = plain(inlineText(arabic, info.arabicExplanation, info.englishExplanation), this);
    explanation->setObjectName(QStringLiteral("consentExplanation"));
    layout->addWidget(explanation);
    layout->addWidget(plain(inlineText(arabic, "اختر السماح أو إيقاف هذا النوع من الرسائل.",
                                "Choose whether to allow or stop this type of message."),
        this));
    // With no numbers, number_ stays null, which refresh tests for, and nothing can be chosen, so
    // Cancel is the only button that is enabled.
    if (numbers_.isEmpty()) {
        auto *none = plain(
            inlineText(arabic, "لا يوجد رقم صالح في ملف الموكل.", "No valid number on the client record."),
            this);
        none->setObjectName(QStringLiteral("consentNoNumber"));
        layout->addWidget(none);
    } else {
        const QString label = inlineText(arabic, "رقم واتساب", "WhatsApp number");
        layout->addWidget(plain(label, this));
        number_ = new QComboBox(this);
        number_->setObjectName(QStringLiteral("consentNumber"));
        // Numbers read left to right in either language.
        number_->setLayoutDirection(Qt::LeftToRight);
        // The "+" is for reading only. Items stand in the order of numbers_, so the index of a
        // picked item finds the bare number: "15550100" is listed as "+15550100" and posted as
        // "15550100".
        for (const QString &number : numbers_) {
            number_->addItem(QStringLiteral("+") + number, number);
        }
        number_->setPlaceholderText(label);
        // A combo box makes its first item current when it is filled. Without the -1 it would show
        // a number as picked while the controller has none; with it the placeholder shows.
        number_->setCurrentIndex(controller_->chosen() ? 0 : -1);
        // activated comes from the user's picks alone, so the setCurrentIndex above does not reach
        // setChosen.
        connect(number_, &QComboBox::activated, this, [this](int index) {
            if (index >= 0 && index < numbers_.size()) {
                controller_->setChosen(numbers_.at(index));
            }
        });
        layout->addWidget(number_);
    }
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("consentSaving"));
    // An empty range turns the bar into a busy indicator, as the request reports no progress.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    layout->addWidget(progress_);
    errorLabel_ = plain(QString(), this, TextStyle { .color = Theme::of(this).scheme.error });
    errorLabel_->setObjectName(QStringLiteral("consentError"));
    layout->addWidget(errorLabel_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton(context.strings()(QStringLiteral("cancel")), this);
    cancel_->setObjectName(QStringLiteral("consentCancel"));
    setButtonVariant(cancel_, "text");
    revoke_ = new QPushButton(inlineText(arabic, "إيقاف الرسائل", "Stop messages"), this);
    revoke_->setObjectName(QStringLiteral("consentRevoke"));
    grant_ = new QPushButton(inlineText(arabic, "السماح بالرسائل", "Allow messages"), this);
    grant_->setObjectName(QStringLiteral("consentGrant"));
    for (QPushButton *button : { cancel_, revoke_, grant_ }) {
        // Push buttons in a QDialog are auto-default, so Enter could press one of them and record
        // a consent nobody meant to give or stop.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    connect(cancel_, &QPushButton::clicked, this, &ConsentDialog::reject);
    connect(revoke_, &QPushButton::clicked, this, [this] { save(QStringLiteral("revoked")); });
    connect(grant_, &QPushButton::clicked, this, [this] { save(QStringLiteral("granted")); });
    layout->addLayout(buttons);
    // A successful save emits saved without changed, so the dialog closes without being redrawn
    // with its buttons enabled again.
    connect(controller_, &PageController::changed, this, &ConsentDialog::refresh);
    connect(controller_, &ConsentDialogController::saved, this, &ConsentDialog::accept);
    refresh();
}

// Sets every changeable widget from the controller's state, whatever changed, so it may be called
// at any time once the constructor has made the widgets.
void ConsentDialog::refresh()
{
    const bool saving = controller_->saving();
    if (number_) {
        // A single number is already chosen, so its box stays locked even when nothing is being
        // saved.
        number_->setEnabled(!saving && numbers_.size() != 1);
    }
    progress_->setVisible(saving);
    errorLabel_->setText(controller_->error());
    errorLabel_->setVisible(!controller_->error().isEmpty());
    cancel_->setEnabled(!saving);
    // The same two conditions open ConsentDialogController::save, so a disabled button stands for
    // a call that would do nothing.
    const bool may = !saving && controller_->chosen().has_value();
    revoke_->setEnabled(may);
    grant_->setEnabled(may);
}

// Cancel and Escape both come here. Leaving while saving would delete the dialog, and with it the
// child controller whose request is still under way, so the user would not learn whether the
// choice was recorded.
void ConsentDialog::reject()
{
    if (!controller_->saving()) {
        QDialog::reject();
    }
}

// The window's own close button arrives as this event, so it needs the same hold as reject.
// Ignoring the event keeps the window open.
void ConsentDialog::closeEvent(QCloseEvent *event)
{
    if (controller_->saving()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace rarade

#include "moc_whatsapp_consent.cpp"
