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

namespace {

bool knownMode(const QString &mode)
{
    const auto &modes = WhatsAppPersonalChoiceController::modes;
    return std::any_of(
        std::begin(modes), std::end(modes), [&](const char *known) { return mode == QLatin1String(known); });
}

} // namespace

WhatsAppPersonalChoiceController::WhatsAppPersonalChoiceController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
    , identity_(whatsAppSessionIdentity(this->context()))
{
    connect(&this->context().session(), &AppSession::changed, this, [this] { followSession(); });
}

QString WhatsAppPersonalChoiceController::text(const char16_t *arabic, const char16_t *english) const
{
    return inlineText(context().isArabic(), arabic, english);
}

void WhatsAppPersonalChoiceController::followSession()
{
    const QString identity = whatsAppSessionIdentity(context());
    if (identity == identity_) {
        return;
    }
    // Another user's choice is never shown, not even while theirs loads.
    identity_ = identity;
    record_ = Json::object();
    selected_.reset();
    error_.reset();
    Q_EMIT changed();
    load();
}

void WhatsAppPersonalChoiceController::load()
{
    run(loadNow(identity_, ++generation_));
}

Task<> WhatsAppPersonalChoiceController::loadNow(QString identity, int generation)
{
    Json answer;
    bool failed = false;
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        auto got = co_await context().api().get(QLatin1String(modePath), std::move(options));
        answer = std::move(got);
    } catch (const ApiFailure &) {
        failed = true;
    }
    if (generation != generation_ || identity != whatsAppSessionIdentity(context())) {
        co_return;
    }
    if (failed || !answer.is_object()) {
        error_ = text(u"تعذر تحميل اختيارك", u"Could not load your choice");
    } else {
        record_ = std::move(answer);
        selected_ = json::text(record_, "mode");
        error_.reset();
    }
    Q_EMIT changed();
}

void WhatsAppPersonalChoiceController::select(const QString &mode)
{
    if (busy_ || !knownMode(mode)) {
        return;
    }
    selected_ = mode;
    Q_EMIT changed();
}

bool WhatsAppPersonalChoiceController::canSave() const
{
    return !busy_ && selected_ && knownMode(*selected_) && !record_.empty();
}

bool WhatsAppPersonalChoiceController::awaitsOfficeSetup() const
{
    return selected_ && *selected_ != u"business_app" && *selected_ != u"unselected"
        && json::boolean(record_, "meta_ready") != true;
}

bool WhatsAppPersonalChoiceController::saved() const
{
    const std::optional<QString> mode = json::text(record_, "mode");
    return mode && !mode->isEmpty() && *mode != u"unselected";
}

void WhatsAppPersonalChoiceController::save()
{
    if (!canSave()) {
        return;
    }
    run(saveNow(whatsAppSessionIdentity(context()), *selected_));
}

Task<> WhatsAppPersonalChoiceController::saveNow(QString identity, QString mode)
{
    busy_ = true;
    Q_EMIT changed();
    Json body = Json::object();
    body["expected_version"] = json::integer(record_, "version").value_or(0);
    body["mode"] = json::toStd(mode);
    body["confirmed"] = true;
    Json answer;
    bool failed = false;
    try {
        ApiClient::WriteOptions options;
        options.abort = abortSignal();
        auto got = co_await context().api().put(QLatin1String(modePath), std::move(body), std::move(options));
        answer = std::move(got);
    } catch (const ApiFailure &) {
        failed = true;
    }
    busy_ = false;
    if (identity != whatsAppSessionIdentity(context())) {
        Q_EMIT changed();
        co_return;
    }
    if (failed || !answer.is_object()) {
        error_ = text(u"لم يُحفظ الاختيار؛ حدّث وحاول مجدداً", u"Choice not saved; refresh and retry");
    } else {
        // The selection stays as the user left it.
        record_ = std::move(answer);
        error_.reset();
    }
    Q_EMIT changed();
}

// --- the panel ---

WhatsAppPersonalChoice::WhatsAppPersonalChoice(PageContext context, QWidget *parent)
    : QWidget(parent)
    , controller_(new WhatsAppPersonalChoiceController(context, this))
    , options_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("whatsapp-personal-choice"));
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
        option->setProperty("mode", QLatin1String(label.mode));
        options_->addButton(option);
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
        option->setChecked(selected && option->property("mode").toString() == *selected);
        option->setEnabled(!controller_->busy());
    }
    warning_->setVisible(controller_->awaitsOfficeSetup());
    const auto &error = controller_->error();
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
    save_->setEnabled(controller_->canSave());
    saved_->setVisible(controller_->saved());
}

} // namespace rarade

#include "moc_whatsapp_personal_choice.cpp"
