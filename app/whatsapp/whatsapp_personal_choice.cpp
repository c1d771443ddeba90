/*
 * Draws the panel in which a lawyer picks a way of using WhatsApp and saves it. The choice itself
 * lives in the controller: a click is passed on to it, and showState paints the marks, messages
 * and buttons from what it reports, after each changed signal and each click. The constructor
 * makes all widgets before the first showState, which touches them, and only then asks the
 * controller to load.
 */
#include "app/whatsapp/whatsapp_personal_choice.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/whatsapp/whatsapp_owner_settings.h"

#include <nlohmann/json.hpp>

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace rarade {

WhatsAppPersonalChoice::WhatsAppPersonalChoice(PageContext context, QWidget *parent)
    : QWidget(parent)
    , controller_(new WhatsAppPersonalChoiceController(context, this))
    , options_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("whatsapp-personal-choice"));
    // Read once: the panel's texts stay in this language for its whole life, as showState sets
    // only the error's text.
    const bool arabic = context.isArabic();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        plainLabel(inlineText(arabic, u"كيف تريد استخدام واتساب؟", u"How do you want to use WhatsApp?"), this,
            { .name = "whatsapp-personal-title", .role = TextRole::titleMedium }));
    column->addWidget(
        plainLabel(inlineText(arabic,
                       u"اختر عند التفعيل، ويمكنك تغيير اختيارك هنا لاحقاً. اختيار Meta لا يفعّل "
                       u"الأتمتة أو الرسوم وحده؛ يلزم ربط المكتب وإذن المالك.",
                       u"Choose at activation and change it here later. Choosing Meta alone does not "
                       u"activate automation or charges; office setup and owner authorization are "
                       u"required."),
            this, { .name = "whatsapp-personal-explanation", .role = TextRole::bodySmall }));
    // Each mode is the word given to the controller, which refuses a word it does not know, so
    // these must match its list.
    const struct {
        const char *mode;
        const char16_t *arabic;
        const char16_t *english;
    } labels[] = {
        { "business_app", u"واتساب بزنس · قوالب جاهزة وتذكير وإرسال يدوي دون رسوم API",
            u"WhatsApp Business · ready templates, reminders, manual send, no API fees" },
        { "meta_cloud", u"Meta · إرسال من RARADE وأتمتة حسب إعدادات المالك وتسعير المنصة",
            u"Meta · RARADE sending and automation per owner settings and platform pricing" },
        { "hybrid", u"كلاهما · اختر طريقة الإرسال لكل مشاركة للتحكم بالتكلفة",
            u"Both · choose per share to control costs" },
    };
    // Exclusive by hand: "no option marked" must be showable, which an exclusive group cannot.
    options_->setExclusive(false);
    for (const auto &label : labels) {
        auto *option = new QRadioButton(inlineText(arabic, label.arabic, label.english), this);
        option->setObjectName(QStringLiteral("whatsapp-personal-") + QLatin1String(label.mode));
        // The mode travels on the button as a property, for the click handler to pass on and for
        // showState to compare.
        option->setProperty("mode", QLatin1String(label.mode));
        options_->addButton(option);
        // setChecked does not emit clicked, so showState cannot set this off again. The repaint is
        // needed even when select refuses the mode and emits nothing, because the button has
        // already changed its own mark. As the group is not exclusive, a second click on the
        // marked option also unmarks it until showState marks it again.
        connect(option, &QRadioButton::clicked, this, [this, option] {
            controller_->select(option->property("mode").toString());
            showState();
        });
        column->addWidget(option);
    }
    warning_ = plainLabel(inlineText(arabic, u"يمكن حفظ اختيارك، لكن إرسال Meta ينتظر إكمال ربط المكتب.",
                              u"Your choice can be saved; Meta sending awaits office setup."),
        this, { .name = "whatsapp-personal-warning" });
    tint(warning_, context.theme().actions.ignored);
    column->addWidget(warning_);
    error_ = errorLine(this, { .name = "whatsapp-personal-error" });
    column->addWidget(error_);
    save_ = new QPushButton(inlineText(arabic, u"حفظ / تغيير اختياري", u"Save / change my choice"), this);
    save_->setObjectName(QStringLiteral("whatsapp-personal-save"));
    connect(save_, &QPushButton::clicked, controller_, &WhatsAppPersonalChoiceController::save);
    column->addWidget(save_, 0, Qt::AlignLeading);
    saved_ = tintedLabel(inlineText(arabic, u"تم حفظ اختيارك؛ يمكنك تغييره في أي وقت.",
                             u"Your choice is saved; you can change it anytime."),
        Tint::success, this, { .name = "whatsapp-personal-saved" });
    column->addWidget(saved_);
    connect(controller_, &PageController::changed, this, [this] { showState(); });
    showState();
    controller_->load();
}

void WhatsAppPersonalChoice::showState()
{
    const auto &selected = controller_->selected();
    for (QAbstractButton *option : options_->buttons()) {
        // With no selection, or one such as "unselected" that matches no option, all are left
        // unmarked.
        option->setChecked(selected && option->property("mode").toString() == *selected);
        option->setEnabled(!controller_->busy());
    }
    // Follows the current mark, saved or not, while saved_ below follows the server's record, so
    // both can be visible together.
    warning_->setVisible(controller_->awaitsOfficeSetup());
    const auto &error = controller_->error();
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
    save_->setEnabled(controller_->canSave());
    saved_->setVisible(controller_->saved());
}

} // namespace rarade

#include "moc_whatsapp_personal_choice.cpp"
