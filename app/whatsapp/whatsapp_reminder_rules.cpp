#include "app/whatsapp/whatsapp_reminder_rules.h"

#include "app/core/display_text.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/option_list_dialog.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/page/record_list_model.h"
#include "app/whatsapp/whatsapp_owner_settings.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

struct KnownRule {
    const char *key;
    const char16_t *arabic;
    const char16_t *english;
};

constexpr KnownRule knownRules[] = {
    { "hearing_3d", u"تذكير الجلسة قبل 3 أيام", u"Hearing reminder · 3 days" },
    { "hearing_24h", u"تذكير الجلسة قبل 24 ساعة", u"Hearing reminder · 24 hours" },
    { "payment_2d", u"تذكير القسط قبل يومين", u"Instalment reminder · 2 days" },
    { "payment_due", u"تذكير القسط يوم الاستحقاق", u"Instalment reminder · due date" },
};

} // namespace

WhatsAppReminderRulesController::WhatsAppReminderRulesController(
    PageContext context, bool manual, std::vector<Json> templates, QObject *parent)
    : PageController(std::move(context), parent)
    , manual_(manual)
    , templates_(std::move(templates))
{
    const bool arabic = this->context().isArabic();
    std::vector<ColumnSpec> columns {
        { "rule_key", {},
            [arabic](const Json &rule) { return ruleTitle(json::textOr(rule, "rule_key"), arabic); } },
        { "template_key", {},
            [arabic, manual](const Json &rule) {
                const QString key = withoutHiddenMarks(json::textOr(rule, "template_key"));
                if (!key.isEmpty()) {
                    return key;
                }
                return manual
                    ? inlineText(arabic, u"قالب جاهز بلغة الموكل", u"Ready template in client language")
                    : inlineText(arabic, u"اختر قالباً معتمداً عند التفعيل",
                        u"Choose an approved template when enabling");
            } },
    };
    std::vector<RowValueSpec> values {
        { "key", [](const Json &rule) { return QVariant(json::textOr(rule, "rule_key")); } },
        { "enabled", [](const Json &rule) { return QVariant(json::boolean(rule, "enabled") == true); } },
    };
    rules_
        = std::make_unique<RecordListModel>(std::move(columns), std::move(values), this->context().strings());
}

WhatsAppReminderRulesController::~WhatsAppReminderRulesController() = default;

QString WhatsAppReminderRulesController::rulesPath(bool manual)
{
    return manual ? QStringLiteral("/channels/whatsapp/assistant/manual/rules")
                  : QStringLiteral("/channels/whatsapp/assistant/rules");
}

QString WhatsAppReminderRulesController::ruleTitle(const QString &ruleKey, bool arabic)
{
    for (const KnownRule &rule : knownRules) {
        if (ruleKey == QLatin1String(rule.key)) {
            return inlineText(arabic, rule.arabic, rule.english);
        }
    }
    return withoutHiddenMarks(ruleKey);
}

bool WhatsAppReminderRulesController::mayChange() const
{
    return mayChangeWhatsAppSettings(context());
}

QString WhatsAppReminderRulesController::text(const char16_t *arabic, const char16_t *english) const
{
    return inlineText(context().isArabic(), arabic, english);
}

void WhatsAppReminderRulesController::load()
{
    run(loadNow(whatsAppSessionIdentity(context())));
}

Task<> WhatsAppReminderRulesController::loadNow(QString identity)
{
    Json answer;
    bool failed = false;
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        auto got = co_await context().api().get(rulesPath(manual_), std::move(options));
        answer = std::move(got);
    } catch (const ApiFailure &) {
        failed = true;
    }
    if (identity != whatsAppSessionIdentity(context())) {
        co_return;
    }
    if (failed) {
        // The rows shown stay; an earlier error stays too until a change succeeds.
        error_ = text(u"تعذر تحميل قواعد التذكير", u"Could not load reminder rules");
    } else {
        rules_->reset(api::records(answer));
    }
    Q_EMIT changed();
}

void WhatsAppReminderRulesController::change(int row, bool enabled, bool choose)
{
    if (busy_ || !mayChange() || row < 0 || row >= rules_->rowCount()) {
        return;
    }
    run(changeNow(rules_->record(row), enabled, choose));
}

Task<> WhatsAppReminderRulesController::changeNow(Json rule, bool enabled, bool choose)
{
    const QString identity = whatsAppSessionIdentity(context());
    QString templateKey = json::textOr(rule, "template_key");
    // In the manual set an empty key means the ready template in the client's language.
    const bool mustChoose = enabled && (choose || (templateKey.isEmpty() && !manual_));
    if (mustChoose) {
        const bool manual = manual_;
        std::vector<ListOption> options = templateOptions(templates_, [manual](const Json &record) {
            return json::textOr(record, "category") == u"utility"
                && (manual || json::textOr(record, "status") == u"approved");
        });
        if (options.empty()) {
            error_ = text(u"أضف قالباً إجرائياً معتمداً أولاً. الرسائل لا تستخدم لغة بديلة عند غياب قالب الموكل.",
                u"Approve a utility template first. Missing client-language templates never fall back.");
            Q_EMIT changed();
            co_return;
        }
        const auto chosen
            = co_await untilClosed(chooseFromList(host(), context(), "whatsapp-rule-template-dialog",
                text(u"اختر قالب التذكير", u"Choose reminder template"), std::move(options)));
        if (!chosen || busy_ || identity != whatsAppSessionIdentity(context())) {
            co_return;
        }
        templateKey = *chosen;
    }
    busy_ = true;
    Q_EMIT changed();
    Json body = Json::object();
    body["expected_version"] = json::find(rule, "version") ? *json::find(rule, "version") : Json();
    body["enabled"] = enabled;
    body["template_key"] = json::toStd(templateKey);
    bool failed = false;
    try {
        // The key goes through the path encoder, so no key can reach another resource; one it
        // refuses fails as the server's refusal would.
        const QString ruleKey = json::textOr(rule, "rule_key");
        const QString path = manual_
            ? api::path({ "channels/whatsapp/assistant/manual/rules", api::Id { ruleKey } })
            : api::path({ "channels/whatsapp/assistant/rules", api::Id { ruleKey } });
        ApiClient::WriteOptions options;
        options.abort = abortSignal();
        co_await context().api().put(path, std::move(body), std::move(options));
    } catch (const ApiFailure &) {
        failed = true;
    }
    if (identity == whatsAppSessionIdentity(context())) {
        if (failed) {
            error_ = text(
                u"لم تتغير القاعدة؛ حدّث الحالة وحاول مجدداً.", u"Rule was not changed; refresh and retry.");
        } else {
            error_.reset();
            co_await loadNow(identity);
        }
    }
    busy_ = false;
    Q_EMIT changed();
}

// --- the panel ---

WhatsAppReminderRules::WhatsAppReminderRules(
    PageContext context, bool manual, std::vector<Json> templates, QWidget *parent)
    : QWidget(parent)
    , controller_(new WhatsAppReminderRulesController(context, manual, std::move(templates), this))
{
    setObjectName(
        manual ? QStringLiteral("whatsapp-manual-rules") : QStringLiteral("whatsapp-automatic-rules"));
    const bool arabic = context.isArabic();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(plainLabel(manual
            ? inlineText(arabic, u"تذكيرات الإرسال اليدوي للمحامين", u"Manual sending reminders for lawyers")
            : inlineText(
                arabic, u"التذكيرات الآلية من بيانات المكتب", u"Automatic reminders from office records"),
        this, { .name = "whatsapp-rules-heading", .role = TextRole::titleMedium }));
    column->addWidget(plainLabel(
        manual ? inlineText(arabic,
            u"تظهر الرسالة عند الموعد في الرئيسية للمحامي المختص ولمن لديه صلاحية القضية. القوالب الجاهزة لا "
            u"تحتاج اعتماد Meta؛ يمكنك اختيار قالب مكتبك وتعديله من صفحة القوالب.",
            u"Due cards appear on Home for the assigned lawyer and colleagues with case access. Ready manual "
            u"templates need no Meta approval; choose and edit office templates on the templates page.")
               : inlineText(arabic,
                   u"لا تعمل إلا بعد اختيار Meta أو الوضع المشترك وتفعيل الفئة وحد الرسائل. تُراجع الموافقة "
                   u"واللغة "
                   u"والموعد والسداد قبل الإرسال.",
                   u"Requires Meta or hybrid mode, selected category and a positive cap. Consent, language, "
                   u"schedule and payment are checked before sending."),
        this, { .name = "whatsapp-rules-explanation", .role = TextRole::bodySmall }));
    error_ = errorLine(this, { .name = "whatsapp-rules-error" });
    column->addWidget(error_);
    rows_ = new QVBoxLayout;
    column->addLayout(rows_);
    busy_ = busyBar(this, { .name = "whatsapp-rules-busy", .thin = true });
    column->addWidget(busy_);
    connect(controller_, &PageController::changed, this, [this] { showState(); });
    connect(&controller_->rules(), &RecordListModel::rowsChanged, this, [this] { rebuildRows(); });
    showState();
}

void WhatsAppReminderRules::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        controller_->load();
    }
}

void WhatsAppReminderRules::showState()
{
    const auto &error = controller_->error();
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
    busy_->setVisible(controller_->busy());
    // The rows follow busy: nothing can be switched while a change runs.
    rebuildRows();
}

void WhatsAppReminderRules::rebuildRows()
{
    for (QWidget *row : rowWidgets_) {
        // Out of sight and nameless at once: a click may still be running on it.
        row->hide();
        row->setObjectName({});
        row->deleteLater();
    }
    rowWidgets_.clear();
    const RecordListModel &rules = controller_->rules();
    const bool mayChange = controller_->mayChange();
    const bool busy = controller_->busy();
    const bool arabic = controller_->context().isArabic();
    for (int row = 0; row < rules.rowCount(); ++row) {
        const bool enabled = rules.value(row, "enabled").toBool();
        auto *line = new QWidget(this);
        line->setObjectName(QStringLiteral("whatsapp-rule-") + rules.value(row, "key").toString());
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 4, 0, 4);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(rules.cell(row, 0).toString(), line, { .name = "whatsapp-rule-title" }));
        texts->addWidget(tintedLabel(
            rules.cell(row, 1).toString(), Tint::muted, line, { .name = "whatsapp-rule-template" }));
        layout->addLayout(texts, 1);
        if (mayChange && enabled) {
            auto *edit = new QPushButton(inlineText(arabic, u"تغيير القالب", u"Change template"), line);
            edit->setObjectName(QStringLiteral("whatsapp-rule-edit"));
            edit->setEnabled(!busy);
            connect(edit, &QPushButton::clicked, this, [this, row] { controller_->change(row, true, true); });
            layout->addWidget(edit);
        }
        auto *toggle = new QCheckBox(line);
        toggle->setObjectName(QStringLiteral("whatsapp-rule-switch"));
        toggle->setChecked(enabled);
        toggle->setEnabled(mayChange && !busy);
        connect(toggle, &QCheckBox::clicked, this, [this, toggle, row](bool checked) {
            // The row shows the server's state until the set is loaded again.
            toggle->setChecked(!checked);
            controller_->change(row, checked, false);
        });
        layout->addWidget(toggle);
        rows_->addWidget(line);
        rowWidgets_.push_back(line);
    }
}

} // namespace rarade

#include "moc_whatsapp_reminder_rules.cpp"
