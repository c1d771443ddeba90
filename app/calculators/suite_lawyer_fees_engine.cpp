/*
 * Works out a statement of account from one scenario: contract gates first, then the earned fee on
 * one of four bases, then discount, expenses, tax and payments. Each basis only has to fill earned
 * and add its rows; the later steps are shared. total and taxBase are kept apart because expenses
 * may lie outside the tax and the price may already contain it. The order matters, since tax is
 * taken on the fee after discount. Amounts are whole baisa and rates are basis points.
 */
#include "app/calculators/suite_engines.h"
#include "app/calculators/zeziv_suite_engine.h"

#include <nlohmann/json.hpp>

#include <set>

// A statement of the fees due under a written fee contract: earned fees on one contractual basis, an
// agreed discount before tax, proven expenses with their tax treatment, value added tax at the
// package's rate, and what was received.
namespace rarade::suite_detail {

namespace {

constexpr std::size_t maxStages = 20;
constexpr qint64 basisPointsPerWhole = 10'000;

const char *const stopContract = "يلزم عقد مكتوب واضح وحسم النزاع في الأتعاب. لا تقبل الحصة العينية من الحق "
                                 "المتنازع عليه وفق المادة 57.";
const char *const stopContractDate
    = "العقد سابق لنطاق قانون المحاماة الحالي في هذه الحاسبة؛ راجع النظام الانتقالي "
      "وأحكامه.";
const char *const stopDiscount = "الخصم المتفق عليه يتجاوز الأتعاب المستحقة.";
const char *const stopExpenseTax = "حدد المعاملة الضريبية للمصروفات من مستندها؛ لا يفترض إعفاؤها.";
const char *const stopVat
    = "حالة التسجيل أو خضوع التوريد للقيمة المضافة تحتاج مراجعة ضريبية؛ لا يفترض المعدل أو "
      "الإعفاء.";

// Basis points as a percentage in its shortest exact form with at least one decimal: 500 gives
// "5.0", 525 gives "5.25".
std::string percentText(qint64 basisPoints)
{
    // Whole-number arithmetic keeps binary rounding out of the text. For 505 the parts are 5 and
    // 05, giving "5.05"; for 550 the last zero is dropped, giving "5.5". The digits are right only
    // for values of 0 or more, and parse accepts no rate below 1.
    std::string text = std::to_string(basisPoints / 100) + ".";
    const qint64 hundredths = basisPoints % 100;
    if (hundredths == 0) {
        return text + "0";
    }
    text += static_cast<char>('0' + hundredths / 10);
    if (hundredths % 10 != 0) {
        text += static_cast<char>('0' + hundredths % 10);
    }
    return text;
}

// Lets a row repeat the entry in the user's own form instead of a recomputed figure; a value that
// is neither text nor number becomes empty text.
std::string asEntered(const Json &value)
{
    const std::optional<std::string> text = textForm(value);
    return text ? *text : std::string();
}

} // namespace

Json lawyerFees(const Json &s, const Json &params)
{
    if (!is(s, "contract", "yes") || !is(s, "dispute", "no") || !is(s, "inKind", "no")) {
        return blocked(stopContract);
    }
    // A contract dated on the first day of the law's scope passes.
    if (calcDay(date(s, "contractDate")) < advocacyLawFrom) {
        return blocked(stopContractDate);
    }

    Json rows = Json::array();
    qint64 earned = 0;
    if (is(s, "basis", "fixed")) {
        earned = money(s, "fixed");
        rows.push_back(row("أتعاب مقطوعة مستحقة", calcMoney(earned), "وفق العقد والأعمال المنجزة المثبتة"));
    } else if (is(s, "basis", "hourly")) {
        const qint64 rate = money(s, "hourly");
        // Hours and minutes are joined before pricing, so the fee is rounded once: 2 hours 30
        // minutes are 150 minutes, and at 40,000 baisa an hour they earn 100,000.
        const qint64 minutes = count(s, "hours", 0, 10'000) * 60 + count(s, "minutes", 0, 59);
        earned = scaled(rate, minutes, 60);
        rows.push_back(row("أتعاب الوقت المثبت", calcMoney(earned),
            std::to_string(minutes) + " دقيقة بسعر " + calcMoney(rate) + " ر.ع. للساعة"));
    } else if (is(s, "basis", "percentage")) {
        const std::optional<qint64> points = percentPoints(field(s, "percent"));
        if (!points) {
            throw SuiteFormatFailure("Percentage");
        }
        const qint64 base = money(s, "base");
        // Points are hundredths of a percent: 10 percent is 1,000 points, and on a base of
        // 2,000,000 baisa it earns 200,000.
        earned = scaled(base, *points, basisPointsPerWhole);
        rows.push_back(row("نسبة نقدية محددة في العقد", calcMoney(earned),
            asEntered(field(s, "percent")) + "٪ من أساس " + asEntered(field(s, "base"))
                + " ر.ع.؛ ليست نسبة يفرضها القانون"));
    } else if (is(s, "basis", "stages")) {
        const Json stages = records(field(s, "stages"), maxStages);
        if (stages.empty()) {
            throw SuiteFormatFailure("Stages");
        }
        // A repeated id throws, since counting one stage twice would raise earned.
        std::set<std::string> ids;
        for (const Json &stage : stages) {
            const Json &title = field(stage, "title");
            const Json &id = field(stage, "id");
            const Json &done = field(stage, "earned");
            // The boolean check has to come before get<bool>, which would otherwise throw the JSON
            // library's own type error instead of a SuiteFormatFailure.
            if (!named(title) || !id.is_string() || !ids.insert(id.get<std::string>()).second
                || !done.is_boolean()) {
                throw SuiteFormatFailure("Stage");
            }
            // The amount is read for unearned stages too, because they are listed in the statement
            // although they add nothing to earned.
            const qint64 amount = money(stage, "amount");
            const bool isEarned = done.get<bool>();
            if (isEarned) {
                earned += amount;
            }
            rows.push_back(row(title.get<std::string>(), calcMoney(amount),
                isEarned ? "مرحلة مستحقة" : "غير مستحقة؛ مستبعدة من الإجمالي"));
        }
    } else {
        throw SuiteFormatFailure("Fee basis");
    }

    const qint64 discount = money(s, "discount");
    // A discount equal to the fee is allowed and brings it to 0. Stopping larger ones keeps the
    // tax base from going negative.
    if (discount > earned) {
        return blocked(stopDiscount);
    }
    const qint64 expenses = money(s, "expenses");
    const bool taxable = is(s, "expenseTax", "taxable");
    const bool outside = is(s, "expenseTax", "outside");
    // The tax treatment may stay unanswered when there are no expenses to tax.
    if (!taxable && !outside && expenses > 0) {
        return blocked(stopExpenseTax);
    }
    qint64 total = earned - discount + expenses;
    // Taxable expenses join the base, others reach total only. With 100,000 earned, a discount of
    // 10,000 and expenses of 20,000, total is 110,000, and the base is 110,000 if they are taxable
    // or 90,000 if outside.
    qint64 taxBase = taxable ? total : earned - discount;
    const qint64 rate = param(params, "vatBasisPoints");
    // Stays 0 for an unregistered office, whose total and base are left as they are.
    qint64 vat = 0;
    if (is(s, "vat", "exclusive")) {
        // An exclusive price gets the tax on top: a base of 100,000 at 500 basis points adds 5,000
        // to total.
        vat = scaled(taxBase, rate, basisPointsPerWhole);
        total += vat;
    } else if (is(s, "vat", "inclusive")) {
        // An inclusive price already holds the tax, so total stays and the base shrinks. Dividing
        // by the rate plus the whole takes the tax back out: 105,000 at 500 basis points gives
        // 105,000 × 500 / 10,500 = 5,000 and leaves a base of 100,000.
        vat = scaled(taxBase, rate, rate + basisPointsPerWhole);
        taxBase -= vat;
    } else if (!is(s, "vat", "unregistered")) {
        return blocked(stopVat);
    }
    const qint64 received = money(s, "paid");
    // An overpayment shows up as credit, with the balance held at 0.
    const qint64 balance = received < total ? total - received : 0;
    const qint64 credit = received > total ? received - total : 0;

    rows.push_back(row("الخصم المتفق عليه", calcMoney(discount), "قبل حساب الضريبة"));
    rows.push_back(row("المصروفات المثبتة", calcMoney(expenses),
        outside ? "خارج الوعاء بتأكيد محاسبي من مستندها" : "مصروفات ضمن وعاء الضريبة"));
    // This row must come after the tax step, which lowers taxBase for inclusive prices; built
    // earlier, it would show the base with the tax still in it.
    rows.push_back(row("الوعاء قبل الضريبة", calcMoney(taxBase), "بحسب كون السعر شاملًا أو غير شامل"));
    rows.push_back(row("القيمة المضافة", calcMoney(vat),
        is(s, "vat", "unregistered") ? std::string("مكتب غير مسجل؛ لا تضاف ضريبة")
                                     : "المعدل " + percentText(rate) + "٪ بعد تأكيد خضوع التوريد"));
    rows.push_back(row("الإجمالي", calcMoney(total), "الأتعاب والمصروفات والضريبة"));
    rows.push_back(row("المقبوض", calcMoney(received), "مبلغ مثبت ضمن نطاق هذا الحساب"));
    rows.push_back(row("المتبقي", calcMoney(balance), "رصيد زائد للمراجعة: " + calcMoney(credit)));

    Json notes = Json::array({
        "الحساب وفق العقد المكتوب؛ المادتان 56 و59 واللائحة التنفيذية، المادة 4. لا تُفرض تعرفة أو نسبة عامة "
        "للأتعاب من "
        "قيمة الدعوى.",
        "لا يحسم المسار استحقاق كامل الأتعاب بعد عزل المحامي أو الصلح أو التحكيم؛ هذه وقائع تُراجع وفق المادة "
        "58 "
        "والعقد.",
        "المعاملة الضريبية يحددها التسجيل وطبيعة التوريد. اختر خارج النطاق للمصروفات فقط بعد تحقق محاسبي؛ "
        "الناتج كشف "
        "حساب للمراجعة وليس فاتورة ضريبية.",
        "تقريب البيسات لكل بند إلى الأقرب؛ الخصم من وعاء الأتعاب قبل الضريبة.",
    });
    return output(
        Json::array({ "الإجمالي " + calcMoney(total) + " ر.ع.", "المتبقي " + calcMoney(balance) + " ر.ع." }),
        Json::array({ "البند", "ر.ع.", "البيان" }), std::move(rows), std::move(notes),
        Json::object({
            { "earned", earned },
            { "discount", discount },
            { "taxBase", taxBase },
            { "vat", vat },
            { "total", total },
            { "balance", balance },
            { "credit", credit },
        }));
}

} // namespace rarade::suite_detail
