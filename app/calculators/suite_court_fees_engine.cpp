/*
 * Turns one filing scenario into a table of fee, bond and total, with notes and the figures in
 * baisa. There are two kinds of refusal: blocked returns a message to show, while a throw marks
 * input or a package parameter that cannot be read. courtFees first settles the date and the
 * category, then takes one fee branch, and adds the bond last. The branches are tried as supreme,
 * worker, personal or adhl, admin, and then the rest, so their order decides which rate applies.
 * Nothing is kept between calls.
 */
#include "app/calculators/suite_engines.h"
#include "app/calculators/zeziv_suite_engine.h"

#include <nlohmann/json.hpp>

#include <set>

// The filing fee of a suit before the general courts or the Investment and Commerce Court: by
// category and stage, and for money claims by the band of their total, plus a fee per independent
// non-financial claim; an officially fixed bond is shown beside it.
namespace rarade::suite_detail {

namespace {

constexpr std::size_t maxClaims = 20;

const char *const stopConfirm
    = "يلزم تأكيد جدول الرسم النافذ ونوع الطلب وحسم أي إعفاء خاص أو تخفيض أو تعدد غير "
      "محسوم.";
const char *const stopGuideDate
    = "التاريخ سابق لنسخة دليل الرسوم التي تمت مراجعتها؛ يلزم جدول الفترة التاريخية.";
const char *const stopInvestmentCategory
    = "لا تُنقل إعفاءات أو رسوم محاكم الأحوال الشخصية أو العمالية أو الإدارية إلى "
      "محكمة الاستثمار والتجارة.";
const char *const stopInvestmentSupreme
    = "رسوم طعن الاستثمار أمام العليا لا يحسمها جدول 261/2026 وحده؛ راجع تصنيف "
      "الطعن أمام العليا وقيمة الكفالة.";
const char *const stopClaimsValue
    = "قيمة الطلبات المالية يجب أن تكون موجبة؛ الطلب غير المقدر له مساره المستقل.";
const char *const stopNothingClaimed = "أدخل عدد الطلبات غير المالية أو طلبًا ماليًا واحدًا على الأقل.";

// Item i of a list parameter of the package, or SuiteTypeFailure.
qint64 listParam(const Json &params, std::string_view key, std::size_t i)
{
    const Json &list = field(params, key);
    // An index past the end counts as a broken package, not as an open last band.
    if (!list.is_array() || i >= list.size()) {
        throw SuiteTypeFailure("Parameter");
    }
    const std::optional<qint64> value = json::asInteger(list[i]);
    if (!value) {
        throw SuiteTypeFailure("Parameter");
    }
    return *value;
}

} // namespace

Json courtFees(const Json &s, const Json &params)
{
    // The day is held as text and compared as text below, which follows calendar order because the
    // year comes first, then month and day at fixed width.
    const std::string filed = calcDay(date(s, "asOf"));
    // A missing member makes is and isTrue answer false, so an unanswered question blocks here
    // just like a wrong answer.
    if (!isTrue(s, "sourceConfirmed") || !is(s, "special", "no")) {
        return blocked(stopConfirm);
    }
    const bool general = is(s, "court", "general");
    const bool investment = is(s, "court", "investment");
    const bool first = is(s, "stage", "first");
    const bool appeal = is(s, "stage", "appeal");
    const bool supreme = is(s, "stage", "supreme");
    // Past this check, not general means investment, and neither first nor appeal means supreme.
    if (!(general || investment) || !(first || appeal || supreme)) {
        throw SuiteFormatFailure("Court");
    }
    if (investment) {
        const Json &from = field(params, "investmentFrom");
        // calcDate accepts text only, so passing this check is what makes the string reference
        // below valid.
        if (!calcDate(from)) {
            throw SuiteTypeFailure("Parameter");
        }
        const std::string &fromText = from.get_ref<const std::string &>();
        // The first day itself is covered; only an earlier filing is blocked.
        if (filed < fromText) {
            return blocked("القرار 261/2026 نافذ من " + fromText
                + "؛ الرسم السابق يحتاج مرجعه ولا يطبق هذا الجدول بأثر رجعي.");
        }
    } else if (filed < feeGuideFrom) {
        return blocked(stopGuideDate);
    }
    const bool personal = is(s, "category", "personal");
    const bool adhl = is(s, "category", "adhl");
    const bool admin = is(s, "category", "admin");
    const bool worker = is(s, "category", "worker");
    const bool other = is(s, "category", "other");
    if (!(personal || adhl || admin || worker || other)) {
        throw SuiteFormatFailure("Category");
    }
    // From here on an investment suit has the category other, so the worker, personal, adhl and
    // admin branches serve the general courts alone.
    if (investment && !other) {
        return blocked(stopInvestmentCategory);
    }

    Json rows = Json::array();
    qint64 fee = 0;
    qint64 financialTotal = 0;
    // Tested before the category branches because this stage has its own rate for each category;
    // further down, only the admin branch still looks at the stage.
    if (supreme) {
        if (investment) {
            return blocked(stopInvestmentSupreme);
        }
        // The worker's zero needs no package parameter. The last arm can only be other, since the
        // category check let nothing else through.
        fee = worker   ? 0
            : personal ? param(params, "personalSupreme")
            : adhl     ? param(params, "adhlSupreme")
            : admin    ? param(params, "adminSupreme")
                       : param(params, "otherSupreme");
        rows.push_back(row("رسم الطعن أمام العليا", calcMoney(fee), "البند 3 من دليل المجلس"));
    } else if (worker) {
        rows.push_back(row("دعوى عمالية مقامة من العامل", "0.000",
            "الإعفاء للدعوى المقامة من العامل؛ لا يفترض لدعوى صاحب العمل"));
    } else if (personal || adhl) {
        // One rate serves both categories, at first instance and on appeal alike.
        fee = param(params, "personal");
        rows.push_back(row("أحوال شخصية - عدا دعوى تركة مالية", calcMoney(fee),
            "البند 1؛ دعوى الميراث تختار ضمن باقي الدعاوى"));
    } else if (admin) {
        fee = param(params, first ? "adminFirst" : "adminAppeal");
        rows.push_back(
            row("إدارية غير مالية", calcMoney(fee), "الإدارية المالية تختار ضمن باقي الدعاوى بحسب الدليل"));
    } else {
        const bool financial = is(s, "financial", "yes");
        // Both answers are matched by name, so a missing one throws instead of passing for a no.
        if (!financial && !is(s, "financial", "no")) {
            throw SuiteFormatFailure("Financial gate");
        }
        const Json claims = records(field(s, "claims"), maxClaims);
        qint64 bandFee = 0;
        if (financial) {
            if (claims.empty()) {
                throw SuiteFormatFailure("Claims");
            }
            // Ids must be unique because the amounts are summed: one claim sent twice would lift
            // the total, perhaps into a higher band.
            std::set<std::string> ids;
            for (const Json &claim : claims) {
                const Json &id = field(claim, "id");
                if (!named(field(claim, "title")) || !id.is_string()
                    || !ids.insert(id.get<std::string>()).second) {
                    throw SuiteFormatFailure("Claim");
                }
                financialTotal += money(claim, "amount");
            }
            if (financialTotal < 1) {
                return blocked(stopClaimsValue);
            }
            // Three thresholds split the totals into four bands, and 3 is the open top band, kept
            // when no threshold reaches the total. A total equal to a threshold stays in the lower
            // band: with thresholds 100, 200 and 300, a total of 200 takes band 1, 201 takes band
            // 2, and 301 stays at 3. The search needs rising thresholds, which checkParameter
            // enforces when the package is parsed.
            std::size_t band = 3;
            for (std::size_t i = 0; i < 3; ++i) {
                if (listParam(params, "thresholds", i) >= financialTotal) {
                    band = i;
                    break;
                }
            }
            // The band's fee is a flat amount charged once on the sum, neither a rate nor a fee
            // per claim.
            bandFee = listParam(params, "bands", band);
            rows.push_back(row("شريحة مجموع المطالبات المالية", calcMoney(bandFee),
                "مجموع المطالبات " + calcMoney(financialTotal) + " ر.ع.؛ الرسم على المجموع مرة واحدة"));
        }
        const qint64 nonFinancial = count(s, "nonFinancial", 0, 50);
        if (!financial && nonFinancial == 0) {
            return blocked(stopNothingClaimed);
        }
        // With a band fee of 20,000 baisa and 3 other claims at 5,000 each, this is 15,000 and the
        // fee comes to 35,000.
        const qint64 nonFinancialFee = nonFinancial * param(params, "nonFinancial");
        fee = bandFee + nonFinancialFee;
        rows.push_back(row("طلبات غير مالية: " + std::to_string(nonFinancial), calcMoney(nonFinancialFee),
            "الرسم عن كل طلب غير مالي مستقل"));
    }
    // The bond is added in the same way after each branch and enters total only; fee is returned
    // without it.
    const qint64 bond = money(s, "bond");
    const qint64 total = fee + bond;
    rows.push_back(
        row("كفالة ثابتة من المستند المدخل", calcMoney(bond), "مبلغ مستقل؛ لا تُستنتج الكفالة من الرسم"));
    rows.push_back(row("الإجمالي", calcMoney(total), "رسم + كفالة؛ لا يشمل مصروفات أخرى"));

    Json notes = Json::array({
        "التقدير وفق نوع الطلب والمحكمة والجدول المؤكد وقت القيد. رسم الأحوال الشخصية لا يطبق على دعوى "
        "الميراث المالية.",
        "تجمع الطلبات المالية، ويحسب كل طلب غير مالي على حدة. لا تُجمع طلبات بديلة أو متداخلة تلقائيًا؛ "
        "المحامي يحسم "
        "طبيعتها قبل الإدخال.",
        "الإعفاء الخاص أو ربع الرسم عند الصلح أو الرد أو الرسوم الملحقة أو اختلاف الرسم المسدد يحتاج مراجعة "
        "أمانة السر؛ "
        "لا تفرض الحاسبة تطبيقه آليًا.",
    });
    return output(Json::array({ "رسم القيد " + calcMoney(fee) + " ر.ع.",
                      "إجمالي مع الكفالة المدخلة " + calcMoney(total) + " ر.ع." }),
        Json::array({ "البند", "ر.ع.", "الأساس" }), std::move(rows), std::move(notes),
        Json::object({
            { "fee", fee },
            { "bond", bond },
            { "total", total },
            { "financialTotal", financialTotal },
        }));
}

} // namespace rarade::suite_detail
