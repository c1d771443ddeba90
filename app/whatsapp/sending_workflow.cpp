/*
 * Translates between the server's sending policy and what the workflow settings show and save.
 * Saved routes are completed against the table of cases, templates are narrowed to those a case
 * may use, and limits become readable lines. On saving, the edited routes and switches go back
 * into a request body whose content depends on whether the policy marks the user as its manager.
 * The functions keep no state and work from their arguments.
 */
#include "app/whatsapp/sending_workflow.h"

#include "app/core/display_text.h"
#include "app/ui/kit/inline_text.h"
#include "app/whatsapp/whatsapp_owner_settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>

namespace rarade {

namespace {

bool knownDelivery(const QString &delivery)
{
    return std::any_of(std::begin(workflowDeliveries), std::end(workflowDeliveries),
        [&](const WorkflowChoice &known) { return delivery == QLatin1String(known.key); });
}

} // namespace

// The result has one route per entry of workflowCases, whatever was saved: a missing case is
// filled in with manual delivery and an empty template key, and a saved case outside the table is
// dropped.
Json workflowRoutes(const Json &policy)
{
    const Json *saved = json::find(policy, "routes");
    Json routes = Json::object();
    for (const WorkflowChoice &workCase : workflowCases) {
        const Json *route = saved ? json::find(*saved, workCase.key) : nullptr;
        QString delivery = route ? json::textOr(*route, "delivery") : QString();
        // Only the delivery falls back. A saved route with an unknown delivery and template key
        // "t1" becomes manual and keeps "t1".
        if (!knownDelivery(delivery)) {
            delivery = QStringLiteral("manual");
        }
        const QString key = route ? json::textOr(*route, "template_key") : QString();
        routes[workCase.key]
            = Json { { "delivery", json::toStd(delivery) }, { "template_key", json::toStd(key) } };
    }
    return routes;
}

std::vector<ListOption> caseTemplateOptions(
    const std::vector<whatsapp::TemplateRow> &templates, const QString &caseKey)
{
    // Every case but marketing draws on utility templates, so a template of any third category is
    // offered for none.
    const QString category
        = caseKey == u"marketing" ? QStringLiteral("marketing") : QStringLiteral("utility");
    return templateOptions(
        templates, [&](const whatsapp::TemplateRow &record) { return record.category == category; });
}

// The pointer leads into the caller's own array and lasts as long as that does; an unknown key
// gives null.
const WorkflowChoice *findWorkflowChoice(std::span<const WorkflowChoice> choices, const QString &key)
{
    for (const WorkflowChoice &choice : choices) {
        if (key == QLatin1String(choice.key)) {
            return &choice;
        }
    }
    return nullptr;
}

QString tierText(const QString &tier, bool arabic)
{
    static const struct {
        const char *code;
        const char16_t *arabic;
        const char16_t *english;
    } tiers[] = {
        { "TIER_50", u"50", u"50" },
        { "TIER_250", u"250", u"250" },
        // Western digits and a comma in both languages.
        { "TIER_2K", u"2,000", u"2,000" },
        { "TIER_10K", u"10,000", u"10,000" },
        { "TIER_100K", u"100,000", u"100,000" },
        { "TIER_UNLIMITED", u"غير محدود", u"Unlimited" },
        { "UNTIERED", u"بحسب حساب Meta", u"Per Meta account" },
    };
    for (const auto &known : tiers) {
        if (tier == QLatin1String(known.code)) {
            return inlineText(arabic, known.arabic, known.english);
        }
    }
    // A code outside the table is shown as the server sent it, less its hidden marks.
    return withoutHiddenMarks(tier);
}

QString capacityLine(const Json *providerLimit, bool arabic)
{
    // The limit may be null, and a missing "verified" counts as unverified. A verified TIER_2K
    // gives "2,000 unique recipients per rolling 24 hours..." in English.
    if (!providerLimit || json::boolean(*providerLimit, "verified") != true) {
        return inlineText(
            arabic, u"لم يُتحقق منه بعد ربط الحساب", u"Not verified until the account is connected");
    }
    return tierText(json::textOr(*providerLimit, "tier"), arabic) + QLatin1Char(' ')
        + inlineText(arabic, u"مستلم مختلف خلال 24 ساعة متحركة، مشترك بين أرقام حافظة الأعمال",
            u"unique recipients per rolling 24 hours, shared across the business portfolio");
}

bool policyOwner(const Json &policy)
{
    // A missing flag compares unequal to true, so the user is then not treated as owner.
    return json::boolean(policy, "can_manage_budget") == true;
}

Json policyWrite(const Json &policy, const Json &routes, bool automation, bool fallback)
{
    Json body = Json::object();
    // Pass the policy the edits were based on, since its version goes out as the expected one;
    // without a version, 0 is sent.
    body["expected_version"] = json::integer(policy, "version").value_or(0);
    body["routes"] = routes;
    // For anyone else both switches are left out of the body, and the automation and fallback
    // arguments have no effect.
    if (policyOwner(policy)) {
        body["automation_enabled"] = automation;
        body["fallback_to_manual"] = fallback;
    }
    // Set unconditionally: nothing here asks the user.
    body["confirmed"] = true;
    return body;
}

} // namespace rarade
