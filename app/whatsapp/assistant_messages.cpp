/*
 * Turns the raw status, reason, language and date values of assistant messages into what the page
 * shows. Labels come from fixed tables that pair a key with an Arabic and an English text, and the
 * label functions pick the side by the arabic flag. Statuses and reasons without a row are shown
 * as they came, minus hidden marks, so a new server value stays visible. The functions keep no
 * state between calls, and missing input ends in a dash, an empty text or a general word.
 */
#include "app/whatsapp/assistant_messages.h"

#include "app/core/display_text.h"
#include "app/ui/kit/inline_text.h"
#include "app/whatsapp/message_template.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

namespace rarade::assistant {

namespace {

struct Label {
    const char *key;
    const char16_t *arabic;
    const char16_t *english;
};

// Rows are found by key, so their order does not matter. "pending" and "scheduled" share one
// Arabic text but differ in English.
constexpr Label statuses[] = {
    { "pending", u"مجدولة", u"Queued" },
    { "scheduled", u"مجدولة", u"Scheduled" },
    { "needs_decision", u"تحتاج مراجعة", u"Needs review" },
    { "manual_due", u"تنتظر الإرسال اليدوي", u"Awaiting manual sending" },
    { "manual_claimed", u"يعالجها محامٍ", u"Reserved by a lawyer" },
    { "manual_sent", u"أكد المحامي إرسالها", u"Lawyer confirmed sending" },
    { "accepted", u"قبلها Meta؛ لم يُؤكد التسليم", u"Accepted by Meta; delivery unconfirmed" },
    { "uncertain", u"نتيجة الإرسال غير مؤكدة", u"Sending outcome uncertain" },
    { "cancelled", u"ملغاة", u"Cancelled" },
    { "blocked", u"متوقفة", u"Blocked" },
    { "deferred", u"مؤجلة", u"Deferred" },
    { "sent", u"أُرسلت", u"Sent" },
    { "delivered", u"مُسلّمة", u"Delivered" },
    { "read", u"مقروءة", u"Read" },
    { "failed", u"فشلت", u"Failed" },
    { "approved", u"معتمد", u"Approved" },
    { "draft", u"مسودة", u"Draft" },
};

constexpr Label reasons[] = {
    { "no_consent", u"لا توجد موافقة واتساب", u"No WhatsApp consent" },
    { "consent_required", u"تحتاج موافقة الموكل", u"Client consent required" },
    { "no_approved_template_for_language", u"قالب لغة الموكل غير متاح أو يحتاج اعتماداً",
        u"Client-language template missing or not approved" },
    { "meta_template_approval_required", u"القالب يحتاج اعتماد Meta قبل الإرسال الآلي",
        u"Template needs Meta approval for automation" },
    { "meta_capacity_rejected", u"رفض Meta بسبب سعة الإرسال؛ تنتظر الإرسال اليدوي",
        u"Meta capacity rejection; awaiting manual sending" },
    { "lawyer_selected_manual", u"اختار المحامي الإرسال اليدوي", u"Lawyer selected manual sending" },
    { "message_case_paused", u"أُوقفت هذه الحالة من إعدادات الإرسال", u"This message case is paused" },
    { "acceptance_unconfirmed", u"تحتاج مراجعة قبل أي إعادة إرسال", u"Review before any resend" },
    { "automation_not_selected", u"الإرسال الآلي غير مفعّل لهذه الفئة",
        u"Automation is disabled for this category" },
    { "connection_required", u"أكمل ربط Meta أولاً", u"Complete Meta connection first" },
    { "provider_rejected", u"رفض Meta الرسالة؛ راجع الحالة", u"Meta rejected the message; review status" },
    { "language_changed", u"تغيرت لغة الموكل؛ جهز معاينة جديدة",
        u"Client language changed; prepare a new preview" },
    { "monthly_api_limit_reached", u"متوقفة وفق حد سابق للمكتب؛ راجع الخيارات الجديدة",
        u"Held by a legacy office cap; review current choices" },
    { "template_unavailable", u"لا يوجد قالب معتمد بهذه اللغة", u"No approved template in this language" },
    { "quiet_hours", u"خارج ساعات الإرسال", u"Outside sending hours" },
    { "manual_replies_disabled", u"الردود مقفلة من المالك", u"Owner disabled replies" },
};

constexpr Label tiers[] = {
    { "TIER_50", u"50", u"50" },
    { "TIER_250", u"250", u"250" },
    { "TIER_2K", u"2,000", u"2,000" },
    { "TIER_10K", u"10,000", u"10,000" },
    { "TIER_100K", u"100,000", u"100,000" },
    { "TIER_UNLIMITED", u"غير محدود", u"Unlimited" },
    { "UNTIERED", u"بحسب حساب Meta", u"Per Meta account" },
};

// Takes the table by reference so that its length N is deduced and one search serves the three
// tables. The result points into a constant table and stays valid; null means no row has the key.
template<std::size_t N> const Label *find(const Label (&table)[N], const QString &key)
{
    for (const Label &label : table) {
        if (key == QLatin1String(label.key)) {
            return &label;
        }
    }
    return nullptr;
}

bool among(const QString &value, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (value == QLatin1String(key)) {
            return true;
        }
    }
    return false;
}

const QString dash = QStringLiteral("—");

} // namespace

StatusGroup statusGroup(const QString &status)
{
    if (among(status, { "pending", "deferred", "sending", "scheduled", "manual_due", "manual_claimed" })) {
        return StatusGroup::queued;
    }
    if (among(status, { "blocked", "failed", "uncertain", "needs_decision" })) {
        return StatusGroup::held;
    }
    // Finished states and unknown ones land here alike: "sent", "accepted" and a status the lists
    // do not name all count as other.
    return StatusGroup::other;
}

bool delivered(const QString &status)
{
    return among(status, { "delivered", "read" });
}

bool goodInLog(const QString &status)
{
    // "accepted" is left out on purpose of the list: its own label says that delivery is
    // unconfirmed.
    return among(status, { "sent", "delivered", "read" });
}

QString statusLabel(const std::optional<QString> &status, bool arabic)
{
    if (!status) {
        return dash;
    }
    const Label *label = find(statuses, *status);
    return label ? inlineText(arabic, label->arabic, label->english) : withoutHiddenMarks(*status);
}

QString reasonLabel(const std::optional<QString> &reason, bool arabic)
{
    // The missing case is tested first, because the comparison reads the value inside the
    // optional.
    if (!reason || *reason == u"ready") {
        return {};
    }
    const Label *label = find(reasons, *reason);
    return label ? inlineText(arabic, label->arabic, label->english) : withoutHiddenMarks(*reason);
}

QString languageLabel(const std::optional<QString> &code)
{
    for (const whatsapp::TemplateLanguage &language : whatsapp::templateLanguages) {
        // A missing code fails this test for each language, so it reaches the dash below just as
        // an unknown code does.
        if (code && *code == QLatin1String(language.code)) {
            return QString::fromUtf16(language.label);
        }
    }
    return dash;
}

QString messageName(const Json &entry, bool arabic)
{
    for (const char *key : { "display_name", "template_key" }) {
        // A name that is empty after cleaning counts as missing, so an entry whose "display_name"
        // holds nothing to show still gets its "template_key".
        const QString name = cleanDisplayName(json::text(entry, key).value_or(QString()));
        if (!name.isEmpty()) {
            return name;
        }
    }
    return inlineText(arabic, u"رسالة", u"Message");
}

QString senderName(const Json &entry)
{
    for (const char *key : { "client_name", "from" }) {
        const QString name = cleanDisplayName(json::text(entry, key).value_or(QString()));
        if (!name.isEmpty()) {
            return name;
        }
    }
    return dash;
}

QString shortDate(const std::optional<QString> &text)
{
    if (!text) {
        return dash;
    }
    QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!at.isValid()) {
        return dash;
    }
    // Qt reads a time without a zone as local; the server means UTC.
    if (at.timeSpec() == Qt::LocalTime) {
        // This keeps the clock reading and changes only its meaning, where a conversion would
        // shift it. "2024-03-05T21:30:00" becomes 21:30 UTC, and toLocalTime() then gives 6/3 ·
        // 00:30 on a machine three hours ahead. Texts with "Z" or an offset already carry their
        // zone and skip this step.
        at.setTimeSpec(Qt::UTC);
    }
    const QDateTime local = at.toLocalTime();
    // QString::number ignores the locale, which keeps the digits Western. Day and month are not
    // padded, hour and minute are filled to two places: 5/3 · 09:07.
    return QString::number(local.date().day()) + u'/' + QString::number(local.date().month())
        + QStringLiteral(" · ")
        + QStringLiteral("%1:%2")
              .arg(local.time().hour(), 2, 10, QLatin1Char('0'))
              .arg(local.time().minute(), 2, 10, QLatin1Char('0'));
}

QString capacityLabel(const Json &policy, bool arabic)
{
    const Json *limit = json::find(policy, "provider_limit");
    // The tier is looked at only once the limit is marked verified; without that mark the card
    // says it is still waiting, even if a tier is present.
    if (limit && limit->is_object() && json::boolean(*limit, "verified").value_or(false)) {
        // A missing tier becomes an empty key, which matches no row, so it gets the same general
        // "Verified by Meta" text as an unknown tier. "TIER_2K" gives "2,000" in both languages.
        const Label *label = find(tiers, json::text(*limit, "tier").value_or(QString()));
        return label ? inlineText(arabic, label->arabic, label->english)
                     : inlineText(arabic, u"موثق من Meta", u"Verified by Meta");
    }
    return inlineText(
        arabic, u"بانتظار ربط الحساب والتحقق من Meta", u"Awaiting account connection and Meta verification");
}

} // namespace rarade::assistant
