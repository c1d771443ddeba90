/*
 * Validates a rule catalogue once, then answers questions about a date from the copy it keeps.
 * parse runs check over the whole document and turns each refusal into one FormatError, while
 * trial builds its catalogue in memory and skips check. blocks and label both start from forDate,
 * so the verdict and the text for a date describe the same revision. When no reviewed revision
 * covers the date, forDate falls back to the built-in trial revision, which does not block because
 * it names debtEngine.
 */
#include "app/calculators/calculator_rule_policy.h"

#include "app/calculators/core/calendar_date.h"
#include "app/calculators/zeziv_debt_engine.h"
#include "app/core/errors.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

#include <set>

namespace rarade {

namespace {

Q_LOGGING_CATEGORY(lcRulePolicy, "rarade.calculators.rules", QtWarningMsg)

constexpr std::size_t maxRevisions = 100;
const char *const debtEngine = "debt-v1";

// The reason a catalogue was refused, for the log only; every refusal reaches callers as one error.
struct Refusal {
    // Points at a string literal, so it stays valid while the exception travels.
    const char *reason;
};

// Returns a pointer into object rather than a copy, so the result lives only as long as object
// stays unchanged. Null stands both for a missing member and for one that is not a string.
const std::string *textMember(const Json &object, const char *key)
{
    const Json *value = json::find(object, key);
    return value && value->is_string() ? value->get_ptr<const std::string *>() : nullptr;
}

bool dateMember(const Json &object, const char *key)
{
    const std::string *text = textMember(object, key);
    return text && isCalendarDateText(*text);
}

// An end date that is absent and one written as null both mean an interval without an end.
bool absentOrNull(const Json &object, const char *key)
{
    const Json *value = json::find(object, key);
    return !value || value->is_null();
}

// Stops at the first broken rule by throwing Refusal. The revisions may come in any order, since
// only the uniqueness of their numbers and the highest of them count.
void check(const Json &catalog)
{
    const std::optional<qint64> version = json::integer(catalog, "version");
    const Json *revisions = json::find(catalog, "revisions");
    if (!version || *version < 0 || !revisions || !revisions->is_array() || revisions->empty()
        || revisions->size() > maxRevisions) {
        throw Refusal { "Invalid rule catalog" };
    }
    // An accepted catalogue version is at least 0, so this start value can never match it by
    // itself.
    qint64 highest = -1;
    std::set<qint64> seen;
    for (const Json &revision : *revisions) {
        const std::optional<qint64> number = json::integer(revision, "version");
        // The order of the tests matters: the number is read only once it is known to exist.
        // insert reports false for a repeat, so two revisions numbered 3 refuse the catalogue.
        if (!revision.is_object() || !number || !seen.insert(*number).second) {
            throw Refusal { "Invalid rule revision" };
        }
        const std::string *status = textMember(revision, "status");
        if (!status || (*status != "ACTIVE" && *status != "SUSPENDED" && *status != "TRIAL")
            || !textMember(revision, "engine")) {
            throw Refusal { "Invalid rule revision" };
        }
        const bool isTrial = *status == "TRIAL";
        // Since numbers are unique, this also limits a catalogue to one trial revision.
        if (isTrial && *number != 0) {
            throw Refusal { "Invalid trial revision" };
        }
        if (!isTrial) {
            const std::string *approver = textMember(revision, "approved_by");
            if (!dateMember(revision, "effective_from") || !dateMember(revision, "reviewed_on") || !approver
                || approver->empty()) {
                throw Refusal { "Missing legal review" };
            }
        }
        // Both ends have the fixed YYYY-MM-DD form, so comparing text compares days. An interval
        // that ends on the day it starts is accepted. dateMember runs first, which guarantees that
        // until is not null when it is read.
        if (!absentOrNull(revision, "effective_until")) {
            const std::string *from = textMember(revision, "effective_from");
            const std::string *until = textMember(revision, "effective_until");
            if (!dateMember(revision, "effective_until") || !from || *until < *from) {
                throw Refusal { "Invalid interval" };
            }
        }
        highest = std::max(highest, *number);
    }
    // Revisions 1, 2 and 3 need catalogue version 3; a 4 is refused. Refreshing compares catalogue
    // versions to detect a rollback, so the number has to follow the revisions.
    if (*version != highest) {
        throw Refusal { "Catalog revision mismatch" };
    }
}

Json trialCatalog()
{
    Json revision = Json::object();
    revision["version"] = 0;
    revision["engine"] = debtEngine;
    revision["status"] = "TRIAL";
    revision["effective_from"] = nullptr;
    revision["effective_until"] = nullptr;
    revision["reviewed_on"] = nullptr;
    revision["reason"] = "نموذج للمراجعة؛ لا توجد حزمة قانونية معتمدة لهذا التاريخ.";
    Json catalog = Json::object();
    catalog["version"] = 0;
    catalog["revisions"] = Json::array({ std::move(revision) });
    return catalog;
}

QString textOr(const Json &object, const char *key)
{
    const std::string *text = textMember(object, key);
    return text ? QString::fromStdString(*text) : QString();
}

} // namespace

CalculatorRulePolicy CalculatorRulePolicy::parse(const Json &catalog)
{
    try {
        if (!catalog.is_object()) {
            throw Refusal { "Invalid rule catalog" };
        }
        check(catalog);
        return CalculatorRulePolicy(copyDebtData(catalog), false);
    } catch (const Refusal &refusal) {
        qCInfo(lcRulePolicy) << "debt rule catalogue refused:" << refusal.reason;
    } catch (const std::exception &error) {
        // Any other standard exception, such as one from the JSON library, becomes the same
        // refusal.
        qCInfo(lcRulePolicy) << "debt rule catalogue refused:" << error.what();
    }
    throw FormatError("Invalid rule catalog");
}

CalculatorRulePolicy CalculatorRulePolicy::trial()
{
    return CalculatorRulePolicy(trialCatalog(), false);
}

qint64 CalculatorRulePolicy::version() const
{
    return json::integer(catalog_, "version").value_or(0);
}

// The flag changes only the wording of label; forDate and blocks answer as before.
CalculatorRulePolicy CalculatorRulePolicy::asStale() const
{
    return CalculatorRulePolicy(catalog_, true);
}

// Scans all revisions without relying on their order. With revision 1 open from 2024-01-01 and
// revision 2 open from 2025-01-01, 2024-06-01 gives 1, while 2025-06-01 fits both and gives 2. The
// result is a copy, so it outlives this policy.
Json CalculatorRulePolicy::forDate(std::string_view asOf) const
{
    const Json *best = nullptr;
    qint64 bestVersion = 0;
    const Json *revisions = json::find(catalog_, "revisions");
    // The date test comes first because the comparisons below order days correctly only for
    // well-formed date texts.
    if (isCalendarDateText(asOf) && revisions && revisions->is_array()) {
        for (const Json &revision : *revisions) {
            const std::string *status = textMember(revision, "status");
            const std::string *from = textMember(revision, "effective_from");
            const std::string *until = textMember(revision, "effective_until");
            const std::optional<qint64> number = json::integer(revision, "version");
            // SUSPENDED revisions stay in the running. If one is the highest covering the date it
            // wins and blocks the result, instead of an older ACTIVE revision quietly taking over.
            if (!status || *status == "TRIAL" || !from || !number || std::string_view(*from) > asOf) {
                continue;
            }
            if (!absentOrNull(revision, "effective_until") && (!until || std::string_view(*until) < asOf)) {
                continue;
            }
            if (!best || *number > bestVersion) {
                best = &revision;
                bestVersion = *number;
            }
        }
    }
    if (best) {
        return *best;
    }
    return trialCatalog()["revisions"][0];
}

bool CalculatorRulePolicy::blocks(std::string_view asOf) const
{
    const Json revision = forDate(asOf);
    const std::string *status = textMember(revision, "status");
    const std::string *engine = textMember(revision, "engine");
    // TRIAL does not block by itself; its label carries the warning instead.
    return (status && *status == "SUSPENDED") || !engine || *engine != debtEngine;
}

QString CalculatorRulePolicy::label(std::string_view asOf) const
{
    const Json revision = forDate(asOf);
    const std::string *status = textMember(revision, "status");
    const std::string *engine = textMember(revision, "engine");
    // Tested before the status, so a suspended revision that names another engine is reported as
    // needing a newer engine.
    if (!engine || *engine != debtEngine) {
        return QString::fromUtf8("التعديل القانوني يتطلب إصدارًا أحدث من محرك الحساب. أوقفت النتيجة.");
    }
    if (status && *status == "SUSPENDED") {
        const QString reason = textOr(revision, "reason").trimmed();
        // Without a reason the line ends where the reason would have started.
        if (reason.isEmpty()) {
            return QString::fromUtf8("أوقفت القواعد للمراجعة القانونية.");
        }
        return QString::fromUtf8("أوقفت القواعد للمراجعة القانونية: ") + textOr(revision, "reason");
    }
    if (status && *status == "TRIAL") {
        return (stale_ ? QString::fromUtf8("تعذر التحقق من الخادم. ") : QString())
            + QString::fromUtf8("حساب تجريبي غير معتمد قانونيًا لهذا التاريخ.");
    }
    return (stale_ ? QString::fromUtf8("تعذر التحقق من آخر تحديث؛ المعروض آخر إصدار متاح. ") : QString())
        + QString::fromUtf8("حزمة القواعد ") + QString::number(json::integer(revision, "version").value_or(0))
        + QString::fromUtf8(" · نافذة من ") + textOr(revision, "effective_from")
        + QString::fromUtf8(" · مراجعة ") + textOr(revision, "reviewed_on")
        + QString::fromUtf8(". يراجع انطباقها على سند كل دين.");
}

} // namespace rarade
