#pragma once

#include "app/core/json.h"
#include "app/ui/kit/option_list_dialog.h"
#include "app/whatsapp/template_rows.h"

#include <QString>

#include <span>
#include <vector>

// How each kind of WhatsApp message leaves the office: the message cases, the ways a case is
// delivered, the capacity Meta grants the connected account, and the policy write that saves the
// office's choices. The server applies them; these only read and build records.
namespace rarade {

struct WorkflowChoice {
    const char *key;
    const char16_t *arabic;
    const char16_t *english;
};

// In the order of the rows and of the saved "routes".
inline constexpr WorkflowChoice workflowCases[] = {
    { "hearing_3d", u"الجلسة قبل 3 أيام", u"Hearing · 3 days" },
    { "hearing_24h", u"الجلسة قبل 24 ساعة", u"Hearing · 24 hours" },
    { "payment_2d", u"القسط قبل يومين", u"Instalment · 2 days" },
    { "payment_due", u"القسط يوم الاستحقاق", u"Instalment · due date" },
    { "documents", u"مشاركة المستندات", u"Document sharing" },
    { "case_update", u"تحديثات القضايا", u"Case updates" },
    { "appointment", u"المواعيد", u"Appointments" },
    { "followup", u"المتابعة", u"Follow-up" },
    { "request_documents", u"طلبات المستندات", u"Document requests" },
    { "general", u"الرسائل العامة", u"General messages" },
    { "marketing", u"التسويق بموافقة منفصلة", u"Marketing · separate consent" },
    { "manual_reply", u"رد المحامي من صندوق الرسائل", u"Lawyer inbox replies" },
    { "automatic_reply", u"رد الاستلام الآلي", u"Automatic acknowledgement" },
};

// "manual" first: it is every case's default.
inline constexpr WorkflowChoice workflowDeliveries[] = {
    { "manual", u"يدوي", u"Manual" },
    { "automatic", u"آلي فقط", u"Automatic only" },
    { "automatic_then_manual", u"آلي، ثم يدوي عند حد Meta", u"Automatic, then manual at Meta capacity" },
    { "off", u"إيقاف هذه الحالة", u"Pause this case" },
};

// The entry of choices whose key is key; null when none is.
const WorkflowChoice *findWorkflowChoice(std::span<const WorkflowChoice> choices, const QString &key);

// The thirteen routes of a policy, in the cases' order, each exactly {"delivery", "template_key"}: an
// unknown or absent delivery reads "manual", an absent key "".
Json workflowRoutes(const Json &policy);

// The templates a case may use: marketing ones for "marketing", utility ones for every other case.
std::vector<ListOption> caseTemplateOptions(
    const std::vector<whatsapp::TemplateRow> &templates, const QString &caseKey);

// The capacity line of a "provider_limit": the tier and its phrase once Meta verified the account.
QString capacityLine(const Json *providerLimit, bool arabic);
// A tier code as shown; the code itself when unknown.
QString tierText(const QString &tier, bool arabic);

// Whether the policy makes the reader its owner: "can_manage_budget" exactly true.
bool policyOwner(const Json &policy);

// The policy write: the version read, all the routes, the two switches for the owner, confirmed.
Json policyWrite(const Json &policy, const Json &routes, bool automation, bool fallback);

} // namespace rarade
