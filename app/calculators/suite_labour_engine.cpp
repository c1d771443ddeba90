/*
 * Builds the end-of-service statement in three steps: gates that return blocked for cases this
 * path does not decide, amounts worked out item by item, and a result of rows, notes and figures.
 * Service days feed the gratuity, the reason for leaving sets the shortest notice, and the gross
 * wage prices leave, notice and compensation. Only what the employer owes enters the total; a
 * worker's notice debt and an estimated compensation range appear in notes. No state is kept
 * between calls.
 */
#include "app/calculators/suite_engines.h"
#include "app/calculators/zeziv_suite_engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>

// End-of-service dues of a private-sector worker under Labour Law 53/2023: gratuity, leave
// allowance, proven wages, notice allowance and judged compensation, less what was received.
namespace rarade::suite_detail {

namespace {

const char *const stopScope = "هذا المسار للعمال الخاضعين لقانون العمل 53/2023؛ الوظائف العامة وعمال المنازل "
                              "والأنظمة الخاصة تحتاج مسارها القانوني.";
const char *const stopServiceDates = "تاريخ الخدمة غير صحيح أو انتهاء الخدمة سابق لنفاذ القانون الحالي.";
const char *const stopCoverage
    = "حسم التغطية بالحماية الاجتماعية أو البرنامج التكميلي شرط لحساب المكافأة؛ تراجع "
      "المادتان 48 و61.";
const char *const stopSavingsScheme
    = "هذه الخدمة تتقاطع مع الحد الزمني التشريعي لبدء نظام الادخار؛ يلزم تحديث "
      "قواعد الانتقال والتحقق من التطبيق الفعلي قبل القسمة.";
const char *const stopTermination
    = "الفصل بموجب المادة 40 أو النزاع في سبب الإنهاء يحتاج حسمًا قانونيًا؛ لا تفترض "
      "الحاسبة سقوط المكافأة أو ثبوت التعويض.";
const char *const stopWages = "أدخل الأجر الأساسي والشامل الأخيرين، ولا يقل الشامل عن الأساسي.";
const char *const stopNoNotice
    = "لا يفترض هذا المسار بدل إخطار في انتهاء المدة أو ترك العمل وفق المادة 41؛ يلزم "
      "سند مستقل لأي مبلغ إضافي.";

} // namespace

Json labor(const Json &s, const Json &params)
{
    if (!is(s, "scope", "private")) {
        return blocked(stopScope);
    }
    const QDate start = date(s, "start");
    const QDate end = date(s, "end");
    const std::string endText = calcDay(end);
    // A service that starts and ends on the same day passes, and so does one ending on the very
    // day the law came into force.
    if (end < start || endText < laborLawInForce) {
        return blocked(stopServiceDates);
    }
    const bool social = is(s, "social", "yes");
    // Coverage must be answered yes or no and program must be no; a missing answer matches neither
    // and blocks.
    if (!(social || is(s, "social", "no")) || !is(s, "program", "no")) {
        return blocked(stopCoverage);
    }
    // Covered workers go on whatever their end date, because their statutory gratuity is 0 below
    // and the scheme's start has nothing to split.
    if (!social && endText >= savingsSchemeStart) {
        return blocked(stopSavingsScheme);
    }
    const bool ordinary = is(s, "termination", "ordinary");
    const bool probation = is(s, "termination", "probation");
    const bool economic = is(s, "termination", "economic");
    // These two endings carry no notice: noticeDays becomes 0 for them, and naming a party who
    // owes notice is refused further down.
    const bool noNoticeKind = is(s, "termination", "worker41") || is(s, "termination", "endTerm");
    if (!(ordinary || probation || economic || noNoticeKind)) {
        return blocked(stopTermination);
    }
    const qint64 basic = money(s, "basic");
    const qint64 gross = money(s, "gross");
    if (basic < 1 || gross < basic) {
        return blocked(stopWages);
    }

    const qint64 yearDays = param(params, "yearDays");
    const qint64 monthDays = param(params, "monthDays");
    // Both end days count: from the 1st to the 10th of a month daysTo gives 9, and the service is
    // 10 days.
    const qint64 serviceDays = start.daysTo(end) + 1;
    // The service length is the upper bound, which keeps gratuityDays from falling below 0.
    const qint64 unpaidLeave = count(s, "unpaidLeave", 0, serviceDays);
    const qint64 gratuityDays = serviceDays - unpaidLeave;
    // One basic wage for each yearDays of counted service: with yearDays at 365, a basic wage of
    // 300,000 baisa and 730 days give 600,000. Leave and notice are priced on the gross wage
    // instead.
    const qint64 statutory = social ? 0 : scaled(basic, gratuityDays, yearDays);
    const qint64 contractBenefit = money(s, "contractGratuity");
    // The contract benefit replaces the statutory sum when it is larger and is not added to it.
    // For a covered worker statutory is 0, so the contract benefit stands alone.
    const qint64 gratuity = std::max(statutory, contractBenefit);
    const qint64 leaveDays = count(s, "leaveDays", 0, 10'000);
    // Gross divided by monthDays is one day's pay: with monthDays at 30 and 450,000 baisa gross,
    // 10 days come to 150,000.
    const qint64 leave = scaled(gross, leaveDays, monthDays);
    const qint64 wages = money(s, "wages");

    // Stays 0 for the endings without notice. The wage frequency is read for an ordinary ending
    // only, so it may be left out for probation and economic endings.
    qint64 minimumNotice = 0;
    if (probation) {
        minimumNotice = param(params, "noticeProbation");
    } else if (economic) {
        minimumNotice = param(params, "noticeEconomic");
    } else if (ordinary) {
        if (is(s, "monthly", "yes")) {
            minimumNotice = param(params, "noticeMonthly");
        } else if (is(s, "monthly", "no")) {
            minimumNotice = param(params, "noticeOther");
        } else {
            throw SuiteFormatFailure("Wage frequency");
        }
    }
    const qint64 contractNotice = count(s, "contractNotice", 0, 365);
    // A contract can lengthen the notice but not cut it below the minimum: 15 contractual days
    // against a minimum of 30 still give 30.
    const qint64 noticeDays = noNoticeKind ? 0 : std::max(contractNotice, minimumNotice);
    const qint64 served = count(s, "noticeServed", 0, 365);
    // Notice served beyond the duty leaves 0 days open and earns no credit.
    const qint64 unserved = served < noticeDays ? noticeDays - served : 0;

    const bool employerOwes = is(s, "noticeParty", "employer");
    const bool workerOwes = is(s, "noticeParty", "worker");
    const bool noNotice = is(s, "noticeParty", "none");
    if (!(employerOwes || workerOwes || noNotice)) {
        throw SuiteFormatFailure("Notice party");
    }
    if (noNoticeKind && !noNotice) {
        return blocked(stopNoNotice);
    }
    // When nobody owes notice the amount is 0, even if unserved days remain.
    const qint64 notice = noNotice ? 0 : scaled(gross, unserved, monthDays);

    const qint64 minMonths = param(params, "compensationMinMonths");
    const qint64 maxMonths = param(params, "compensationMaxMonths");
    const bool judged = is(s, "compensation", "judgment");
    const bool range = is(s, "compensation", "range");
    if (!(judged || range || is(s, "compensation", "none"))) {
        throw SuiteFormatFailure("Compensation");
    }
    // compMonths is read only for a judgment, so an entry left over from that choice has no effect
    // under another one. Four months at 450,000 baisa gross give 1,800,000.
    const qint64 compensation = judged ? scaled(count(s, "compMonths", minMonths, maxMonths), gross, 1) : 0;
    // The returned notice figure is the amount whoever owes it; this one is the part that joins
    // the total.
    const qint64 employerNotice = employerOwes ? notice : 0;
    const qint64 paid = money(s, "paid");

    const qint64 total = gratuity + leave + wages + employerNotice + compensation;
    // At most one of balance and excess is above 0: a total of 900,000 with 1,000,000 paid gives a
    // balance of 0 and an excess of 100,000.
    const qint64 balance = paid < total ? total - paid : 0;
    const qint64 excess = total < paid ? paid - total : 0;

    const std::string gratuityBasis = social
        ? std::string("ميزة عقدية فقط؛ لا يحسب معاش أو مكافأة تأمينية")
        : "الأكبر من الحد الأدنى عن " + std::to_string(gratuityDays) + " يومًا والميزة العقدية المدخلة";
    Json rows = Json::array({
        row("مكافأة الخدمة المحسوبة", calcMoney(gratuity), gratuityBasis + "؛ 48،61"),
        row("بدل رصيد الإجازة", calcMoney(leave),
            "الأجر الشامل × الرصيد / " + std::to_string(monthDays) + "؛ 81"),
        row("أجور مثبتة غير مسددة", calcMoney(wages), "المبلغ المدخل من كشف الأجور"),
        row("بدل إخطار على صاحب العمل", calcMoney(employerNotice),
            std::to_string(unserved) + " يومًا غير منفذ؛ 37،38،46"),
        row("تعويض محكوم به", calcMoney(compensation), "لا يضاف تعويض تقديري دون حكم"),
        row("الإجمالي قبل المقبوض", calcMoney(total), "مستحقات هذا المسار فقط"),
        row("مقبوض من التسوية", calcMoney(paid), "لا يمثل مقاصة أو حسمًا مفترضًا"),
        row("الباقي", calcMoney(balance), "الزيادة المقبوضة منفصلة: " + calcMoney(excess)),
    });

    Json notes = Json::array({
        "مدة الخدمة بالتقويم من أول يوم إلى آخر يوم شاملين؛ يستبعد رصيد الإجازات بلا أجر المدخل من المكافأة "
        "وفق 80 "
        "و83. السنة "
            + std::to_string(yearDays) + " يومًا والشهر " + std::to_string(monthDays) + " يومًا وفق المادة 1.",
        "تسوية البيسات إلى الأقرب لكل بند. لا يشمل المسار إصابات العمل أو الاشتراكات التأمينية أو "
        "الاستحقاقات "
        "الأخرى غير المدخلة.",
    });
    if (social) {
        notes.push_back(
            "التغطية بنظام تقاعد أو ادخار لنهاية الخدمة: لا تُحسب المكافأة القانونية للمادة 61 في هذا "
            "المسار؛ المزايا العقدية المثبتة وحدها تُدرج.");
    }
    if (workerOwes) {
        notes.push_back(
            "بدل إخطار على العامل " + calcMoney(notice) + " ر.ع. يعرض منفصلًا ولا يخصم تلقائيًا من مستحقاته.");
    }
    // The range uses the same month limits as a judgment but stays in this note, so the total does
    // not move.
    if (range) {
        notes.push_back("نطاق المادة 11: " + calcMoney(scaled(gross, minMonths, 1)) + " إلى "
            + calcMoney(scaled(gross, maxMonths, 1))
            + " ر.ع. تقديري منفصل لا يدخل الإجمالي؛ المحكمة تحسم الاستحقاق.");
    }
    // Uncovered services ending later were blocked above, so only covered workers can miss this
    // note.
    if (endText < savingsSchemeStart) {
        notes.push_back(
            "رُوعي تعديل مواعيد نظام الادخار في المرسوم 60/2025؛ يلزم تحديث المسار عند الانتقال الفعلي.");
    }

    // In the figures, serviceDays holds gratuityDays, so unpaid leave is already taken off and it
    // is not the calendar length.
    return output(Json::array({ "إجمالي المستحقات المحسوبة " + calcMoney(total) + " ر.ع.",
                      "المتبقي " + calcMoney(balance) + " ر.ع." }),
        Json::array({ "البند", "ر.ع.", "أساس الحساب" }), std::move(rows), std::move(notes),
        Json::object({
            { "total", total },
            { "balance", balance },
            { "excess", excess },
            { "gratuity", gratuity },
            { "leave", leave },
            { "notice", notice },
            { "serviceDays", gratuityDays },
            { "compensation", compensation },
        }));
}

} // namespace rarade::suite_detail
