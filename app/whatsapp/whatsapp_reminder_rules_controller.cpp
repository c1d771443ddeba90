/*
 * Loads one set of reminder rules into a list model and writes changes of single rules back to the
 * server. A change works on a copy of the rule's record, asks for a template when one is needed,
 * sends the new state with the version it is based on, and after success loads the whole set
 * again, so the rows come from server answers alone. Both coroutines compare the session identity
 * from before a wait with the one after it and drop the outcome if the user has changed. busy_
 * lets one write run at a time.
 */
#include "app/whatsapp/whatsapp_reminder_rules_controller.h"

#include "app/core/display_text.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"
#include "app/whatsapp/whatsapp_owner_settings.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// A key without an entry in the table below still works: its own text becomes the title.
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
    PageContext context, bool manual, std::vector<whatsapp::TemplateRow> templates, QObject *parent)
    : PageController(std::move(context), parent)
    , manual_(manual)
    , templates_(std::move(templates))
{
    // The parameter hides the method of the same name and has been moved from, hence this->. The
    // column functions outlive the constructor, so they capture the language by value and keep it.
    const bool arabic = this->context().isArabic();
    std::vector<ColumnSpec> columns {
        { "rule_key", {},
            [arabic](const Json &rule) { return ruleTitle(json::textOr(rule, "rule_key"), arabic); } },
        { "template_key", {},
            [arabic, manual](const Json &rule) {
                // The test uses the cleaned key, so one that is empty after cleaning gets the
                // placeholder too. In the manual set no key is a valid choice; in the automatic
                // set the line asks for one.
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

// Defined here because the header only declares RecordListModel, and unique_ptr needs the full
// type to delete it.
WhatsAppReminderRulesController::~WhatsAppReminderRulesController() = default;

QString WhatsAppReminderRulesController::rulesPath(bool manual)
{
    return manual ? QStringLiteral("/channels/whatsapp/assistant/manual/rules")
                  : QStringLiteral("/channels/whatsapp/assistant/rules");
}

QString WhatsAppReminderRulesController::ruleTitle(const QString &ruleKey, bool arabic)
{
    // The match is exact: "hearing_3d" gives "Hearing reminder · 3 days" in English, while an
    // unlisted key such as "custom" falls through to the return below.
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
    // The answer belongs to the user who asked. After a change of user it is dropped without
    // touching the rows or the error.
    if (identity != whatsAppSessionIdentity(context())) {
        co_return;
    }
    if (failed) {
        // The rows shown stay; an earlier error stays too until a change succeeds.
        error_ = context().text(u"تعذر تحميل قواعد التذكير", u"Could not load reminder rules");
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
    // The record is handed over as a copy: while the template dialog is open the model may be
    // reset, and the same row number could then mean another rule.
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
        // The manual set offers utility templates of whatever status, the automatic set only
        // approved ones.
        std::vector<ListOption> options
            = templateOptions(templates_, [manual](const whatsapp::TemplateRow &record) {
                  return record.category == u"utility" && (manual || record.status == u"approved");
              });
        if (options.empty()) {
            error_ = context().text(
                u"أضف قالباً إجرائياً معتمداً أولاً. الرسائل لا تستخدم لغة بديلة عند غياب قالب الموكل.",
                u"Approve a utility template first. Missing client-language templates never fall back.");
            Q_EMIT changed();
            co_return;
        }
        const auto chosen
            = co_await untilClosed(chooseFromList(host(), context(), "whatsapp-rule-template-dialog",
                context().text(u"اختر قالب التذكير", u"Choose reminder template"), std::move(options)));
        // busy_ is still false while the dialog is open, so another change may have started
        // meanwhile; it is checked again here. Closing the dialog without a choice ends the change
        // silently.
        if (!chosen || busy_ || identity != whatsAppSessionIdentity(context())) {
            co_return;
        }
        templateKey = *chosen;
    }
    // There is no early return from here on: a change of user must also reach the line that clears
    // busy_.
    busy_ = true;
    Q_EMIT changed();
    Json body = Json::object();
    // Taken from the copied record, so the server gets the version the user saw when clicking, say
    // 7, even if the model has been reloaded since. Without a version, null is sent.
    body["expected_version"] = json::find(rule, "version") ? *json::find(rule, "version") : Json();
    body["enabled"] = enabled;
    // Sent on switching off as well, so the rule's template is not replaced by an empty key.
    body["template_key"] = json::toStd(templateKey);
    bool failed = false;
    try {
        // The key goes through the path encoder, so no key can reach another resource; one it
        // refuses fails as the server's refusal would.
        const QString ruleKey = json::textOr(rule, "rule_key");
        // The prefixes must name the same resources as rulesPath, from which the load reads.
        const QString path = manual_
            ? api::path({ "channels/whatsapp/assistant/manual/rules", api::Id { ruleKey } })
            : api::path({ "channels/whatsapp/assistant/rules", api::Id { ruleKey } });
        ApiClient::WriteOptions options;
        options.abort = abortSignal();
        co_await context().api().put(path, std::move(body), std::move(options));
    } catch (const ApiFailure &) {
        // co_await is not allowed inside a handler, so the failure is only noted here and the
        // reload waits until after the block.
        failed = true;
    }
    if (identity == whatsAppSessionIdentity(context())) {
        if (failed) {
            error_ = context().text(
                u"لم تتغير القاعدة؛ حدّث الحالة وحاول مجدداً.", u"Rule was not changed; refresh and retry.");
        } else {
            // Cleared before the reload, since loadNow may set an error of its own that must
            // remain. busy_ stays true until the reload ends, so the rows unlock with the new
            // version in place.
            error_.reset();
            co_await loadNow(identity);
        }
    }
    busy_ = false;
    Q_EMIT changed();
}

// --- the panel ---

} // namespace rarade
