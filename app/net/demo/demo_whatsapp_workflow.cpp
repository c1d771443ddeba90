/*
 * Answers four fixed reads of the sending workflow by exact path: the policy, the template
 * library, the connection and the signup availability. The policy and the library are tied by
 * template keys: a route names a key, and the library holds the template under it. A key renamed
 * in one has to be renamed in the other.
 */
#include "app/net/demo/demo_whatsapp_workflow.h"

#include <nlohmann/json.hpp>

namespace rarade::demo {
namespace {

// A delivery of "off" goes with an empty template key in the policy below; the other routes name a
// template.
Json route(const char *delivery, const char *templateKey)
{
    return Json { { "delivery", delivery }, { "template_key", templateKey } };
}

Json policy()
{
    Json routes = Json::object();
    routes["hearing_3d"] = route("manual", "ready_hearing");
    // Both hearing routes share one template, and this is the only one whose delivery mentions
    // automatic sending, while automation_enabled below is false.
    routes["hearing_24h"] = route("automatic_then_manual", "ready_hearing");
    routes["payment_2d"] = route("manual", "ready_payment");
    routes["payment_due"] = route("manual", "ready_payment");
    routes["documents"] = route("manual", "ready_documents");
    routes["case_update"] = route("manual", "office_case_update");
    routes["appointment"] = route("manual", "ready_appointment");
    routes["marketing"] = route("off", "");
    routes["automatic_reply"] = route("off", "");
    // The limit is given as not verified, with a null checked_at, so a reader must accept null
    // there.
    Json limit { { "verified", false }, { "tier", "TIER_250" }, { "checked_at", nullptr } };
    return Json { { "version", 5 }, { "routes", std::move(routes) }, { "automation_enabled", false },
        { "fallback_to_manual", false }, { "provider_limit", std::move(limit) },
        { "can_manage_budget", true } };
}

// The variables are listed in the order of the body's numbered places: for the office's hearing
// template {{1}} is client_name, {{2}} is date and {{3}} is time. The id is left out, because only
// office templates get one.
Json templateRecord(const char *key, const char *name, const char *body, Json variables, int revision)
{
    return Json { { "template_key", key }, { "display_name", name }, { "language", "ar" },
        { "category", "utility" }, { "body", body }, { "variables", std::move(variables) },
        { "revision", revision }, { "status", "draft" } };
}

Json library()
{
    Json hearing = templateRecord("ready_hearing", "تذكير بموعد الجلسة",
        "السيد/ة {{1}}، نذكركم بموعد جلستكم بتاريخ {{2}} الساعة {{3}}.",
        Json::array({ "client_name", "date", "time" }), 2);
    hearing["id"] = 41;
    Json custom = templateRecord("office_case_update", "تحديث القضية",
        "تم تحديث قضيتكم رقم {{1}}. للتفاصيل تواصلوا مع المكتب.", Json::array({ "case_number" }), 1);
    custom["id"] = 42;
    // The office's hearing template has the same key as a ready one, so the key alone does not
    // tell them apart; the office record has an id and a revision.
    Json office = Json::array({ hearing, custom });
    Json ready = Json::array();
    const struct {
        const char *kind;
        const char *key;
        const char *name;
        const char *body;
    } catalogue[] = {
        { "hearing", "ready_hearing", "تذكير بموعد الجلسة",
            "السيد/ة {{1}}، نذكركم بموعد جلستكم بتاريخ {{2}}." },
        { "payment", "ready_payment", "تذكير بالقسط", "السيد/ة {{1}}، يستحق قسط بمبلغ {{2}} بتاريخ {{3}}." },
        { "documents", "ready_documents", "مشاركة مستند", "السيد/ة {{1}}، أرسل المكتب مستنداً: {{2}}" },
        { "appointment", "ready_appointment", "تأكيد موعد", "السيد/ة {{1}}، موعدكم في المكتب بتاريخ {{2}}." },
    };
    for (const auto &entry : catalogue) {
        Json record
            = templateRecord(entry.key, entry.name, entry.body, Json::array({ "client_name", "date" }), 1);
        // templateRecord writes a revision into every record, so it is taken out again here: ready
        // entries carry neither revision nor id.
        record.erase("revision");
        record["case_kind"] = entry.kind;
        ready.push_back(std::move(record));
    }
    // The keys are the case_kind values of the catalogue above; a new kind there needs its label
    // here.
    Json cases { { "hearing", "الجلسات" }, { "payment", "الأقساط" }, { "documents", "المستندات" },
        { "appointment", "المواعيد" } };
    Json translations { { "ready_hearing",
        { { "en", "manual_ready" }, { "fr", "stale" }, { "ur", "missing" }, { "zh_CN", "missing" } } } };
    return Json { { "office", std::move(office) }, { "ready", std::move(ready) },
        { "cases", std::move(cases) }, { "translation_status", std::move(translations) } };
}

} // namespace

std::optional<Json> whatsAppWorkflowAnswer(const QString &path)
{
    if (path == u"/channels/whatsapp/assistant/workflow/policy") {
        return policy();
    }
    if (path == u"/channels/whatsapp/assistant/workflow/template-library") {
        return library();
    }
    if (path == u"/channels/whatsapp/assistant/connection") {
        return Json { { "ready", false }, { "configured", false } };
    }
    if (path == u"/channels/whatsapp/signup/availability") {
        // The demo has no platform administration to finish Meta's setup.
        return Json { { "available", false } };
    }
    return std::nullopt;
}

} // namespace rarade::demo
