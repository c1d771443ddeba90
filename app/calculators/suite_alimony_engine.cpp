/*
 * Builds a ledger with one entry per beneficiary and month, applies documented amendments to it,
 * then allocates payments and totals what has fallen due. alimonyLedger makes the entries and
 * fixes their amounts; alimony checks the preconditions, calls it, fills in each entry's paid
 * amount and turns the result into report lines, rows and raw totals. Entry ids tie the parts
 * together, since amendments and payments both name their month by such an id. Amendments must
 * come first, because a payment is capped at the amended amount. Unmet preconditions return a
 * blocked result, while malformed input throws SuiteFormatFailure.
 */
#include "app/calculators/suite_engines.h"
#include "app/calculators/zeziv_suite_engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <unordered_map>
#include <vector>

// Alimony arrears of a fixed monthly obligation as of a date, month by month and beneficiary by
// beneficiary. A payment settles only the month it names (the excess stays unapplied), an
// unallocated payment is never deducted, and a month is never split by days.
namespace rarade {

namespace {

constexpr std::size_t maxBeneficiaries = 12;
constexpr qint64 maxMonths = 120;
constexpr std::size_t maxOverrides = 120;
constexpr std::size_t maxPayments = 60;

const char *const stopSource
    = "يلزم حكم أو سند أو اتفاق محدد للمبلغ وتاريخ الاستحقاق. دعوى فرض نفقة جديدة لا "
      "تتحول تلقائيًا إلى دين محدد.";
const char *const stopAmendments
    = "يوجد وقف أو تعديل أو إبراء غير محسوم؛ أدخل أثره المحدد بالسند أو احسمه قبل حساب "
      "المتأخرات.";

using suite_detail::field;

// Position of each entry by its id (the first entry of an id, should two ever share one).
std::unordered_map<std::string, std::size_t> entryIndex(const Json &ledger)
{
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < ledger.size(); ++i) {
        index.emplace(ledger[i].at("id").get<std::string>(), i);
    }
    return index;
}

qint64 entryInteger(const Json &entry, const char *key)
{
    return entry.at(key).get<qint64>();
}

} // namespace

// Entries are grouped by beneficiary, then by month, and the report rows keep that order. With
// beneficiaries "a" and "b" and 3 months there are six entries: "a:0", "a:1", "a:2", "b:0", "b:1",
// "b:2". The month number counts from zero.
Json alimonyLedger(const Json &s)
{
    const QDate firstDue = date(s, "firstDue");
    const qint64 months = count(s, "months", 1, maxMonths);
    const Json beneficiaries = records(field(s, "beneficiaries"), maxBeneficiaries);
    if (beneficiaries.empty()) {
        throw SuiteFormatFailure("Beneficiaries");
    }
    // Each due date is computed from firstDue and the month number, not from the preceding due
    // date, so an adjustment monthDue makes for one month does not carry into the next. The texts
    // are shared by all beneficiaries.
    std::vector<std::string> dues;
    dues.reserve(static_cast<std::size_t>(months));
    for (qint64 k = 0; k < months; ++k) {
        dues.push_back(calcDay(monthDue(firstDue, static_cast<int>(k))));
    }
    Json ledger = Json::array();
    std::set<std::string> ids;
    for (const Json &beneficiary : beneficiaries) {
        const Json &name = field(beneficiary, "name");
        const Json &id = field(beneficiary, "id");
        // The id is read only after is_string has passed. A repeated id must be refused: it would
        // give two entries the same id, and a payment or amendment could reach only the first.
        if (!named(name) || !id.is_string() || !ids.insert(id.get<std::string>()).second) {
            throw SuiteFormatFailure("Beneficiary");
        }
        const std::optional<qint64> amount = calcBaisa(field(beneficiary, "amount"));
        if (!amount) {
            throw SuiteFormatFailure("Amount");
        }
        // Zero is refused as the regular obligation only; an amendment may still set a single
        // month to zero.
        if (*amount == 0) {
            throw SuiteFormatFailure("Zero support");
        }
        for (qint64 k = 0; k < months; ++k) {
            // All keys are set here because later steps read them with at(), which throws on a
            // missing key. An empty reference marks an entry that was not amended.
            ledger.push_back(Json::object({
                { "id", id.get<std::string>() + ":" + std::to_string(k) },
                { "name", name },
                { "due", dues[static_cast<std::size_t>(k)] },
                { "amount", *amount },
                { "paid", 0 },
                { "reference", "" },
            }));
        }
    }

    const Json overrides = records(field(s, "overrides"), maxOverrides);
    // Taken once the ledger is complete; it holds positions, which stay valid because no entry is
    // added or removed afterwards.
    const std::unordered_map<std::string, std::size_t> index = entryIndex(ledger);
    std::set<std::size_t> changed;
    for (const Json &override_ : overrides) {
        const Json &target = field(override_, "target");
        const auto found = target.is_string() ? index.find(target.get<std::string>()) : index.end();
        const Json &reference = field(override_, "reference");
        // The end() test has to come first, as the next one dereferences found. An entry can be
        // amended only once, so the order of the amendments cannot change the result.
        if (found == index.end() || !changed.insert(found->second).second || !named(reference)) {
            throw SuiteFormatFailure("Amendment");
        }
        const std::optional<qint64> amount = calcBaisa(field(override_, "amount"));
        if (!amount) {
            throw SuiteFormatFailure("Amount");
        }
        Json &entry = ledger[found->second];
        // The new amount replaces the old one and is not a difference: 100000 amended with 80000
        // leaves 80000 due. A month amended to zero stays in the ledger, and a payment aimed at it
        // goes wholly to unapplied.
        entry["amount"] = *amount;
        entry["reference"] = reference;
    }
    return ledger;
}

namespace suite_detail {

Json alimony(const Json &s)
{
    // The notes further down read the document as a string and rely on this check having passed.
    if (!(is(s, "source", "judgment") || is(s, "source", "agreement")) || !named(field(s, "document"))) {
        return blocked(stopSource);
    }
    // Only an explicit "no" goes on; any other answer stops the calculation.
    if (!is(s, "amendments", "no")) {
        return blocked(stopAmendments);
    }
    const QDate asOf = date(s, "asOf");
    const std::string asOfText = calcDay(asOf);
    Json ledger = alimonyLedger(s);
    const std::unordered_map<std::string, std::size_t> index = entryIndex(ledger);

    Json payments = records(field(s, "payments"), maxPayments);
    // Pairs a sort key with the payment's position, so the payments themselves stay where they
    // are.
    std::vector<std::pair<QString, std::size_t>> order;
    for (std::size_t i = 0; i < payments.size(); ++i) {
        const Json &when = field(payments[i], "date");
        const std::optional<std::string> text = textForm(when);
        // A date without a text form is keyed by its JSON dump, which lets sorting go ahead;
        // whether it is a date at all is decided by calcDate in the loop.
        order.emplace_back(QString::fromStdString(text ? *text : when.dump()), i);
    }
    // Same-day payments keep their list order.
    std::stable_sort(
        order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    qint64 received = 0;
    qint64 pending = 0;
    qint64 unapplied = 0;
    qint64 futureReceipts = 0;
    std::set<std::string> paymentIds;
    for (const auto &[sortKey, i] : order) {
        const Json &payment = payments[i];
        const Json &id = field(payment, "id");
        // Id, amount and date are checked before the date filter, so a payment made after asOf
        // must be well formed too, though its target is not looked at.
        if (!id.is_string() || !paymentIds.insert(id.get<std::string>()).second) {
            throw SuiteFormatFailure("Payment id");
        }
        const std::optional<qint64> amount = calcBaisa(field(payment, "amount"));
        if (!amount) {
            throw SuiteFormatFailure("Amount");
        }
        const std::optional<QDateTime> paidOn = calcDate(field(payment, "date"));
        if (!paidOn) {
            throw SuiteFormatFailure("Date");
        }
        if (*amount == 0) {
            throw SuiteFormatFailure("Payment");
        }
        // A payment made on asOf itself still counts. Later ones are summed separately and stay
        // out of received.
        if (paidOn->date() > asOf) {
            futureReceipts += *amount;
            continue;
        }
        // From here each amount ends up in exactly one or two places, which keeps received equal
        // to applied + advance + pending + unapplied.
        received += *amount;
        const Json &target = field(payment, "target");
        // Only an empty string means unallocated. A target matching no entry, such as "a:5" in a
        // 3-month ledger, fails below and is not treated as pending.
        if (target.is_string() && target.get_ref<const std::string &>().empty()) {
            pending += *amount;
            continue;
        }
        const auto found = target.is_string() ? index.find(target.get<std::string>()) : index.end();
        if (found == index.end()) {
            throw SuiteFormatFailure("Stale allocation");
        }
        Json &entry = ledger[found->second];
        const qint64 paid = entryInteger(entry, "paid");
        // Caps the payment at what the entry still owes. With 100000 due and 70000 paid, a payment
        // of 50000 applies 30000 and adds 20000 to unapplied.
        const qint64 applied = std::min(*amount, entryInteger(entry, "amount") - paid);
        entry["paid"] = paid + applied;
        unapplied += *amount - applied;
    }

    qint64 accrued = 0;
    qint64 applied = 0;
    qint64 balance = 0;
    qint64 future = 0;
    qint64 advance = 0;
    Json rows = Json::array();
    for (const Json &entry : ledger) {
        const std::string &due = entry.at("due").get_ref<const std::string &>();
        const qint64 amount = entryInteger(entry, "amount");
        const qint64 paid = entryInteger(entry, "paid");
        std::string status;
        // Both texts come from calcDay, and comparing them as text relies on that form sorting by
        // date. A month due on asOf counts as accrued. Money paid towards a later month goes to
        // advance, so it does not lower the balance, which stays accrued minus applied.
        if (due > asOfText) {
            future += amount;
            advance += paid;
            status = "مستقبل";
        } else {
            accrued += amount;
            applied += paid;
            balance += amount - paid;
            status = due == asOfText ? "يستحق اليوم" : "مستحق";
        }
        const std::string &reference = entry.at("reference").get_ref<const std::string &>();
        if (!reference.empty()) {
            status += " · " + reference;
        }
        // The five cells must keep the order of the column headings passed to output.
        rows.push_back(Json::array({ entry.at("name").get<std::string>() + " · " + due, calcMoney(amount),
            calcMoney(paid), calcMoney(amount - paid), std::move(status) }));
    }

    Json notes = Json::array({
        "السند: " + field(s, "document").get<std::string>()
            + ". لا يُسقط دين نفقة محكوم به آليًا عند مرور سنة؛ المادة 50 تخص مدى الحكم بالنفقة السابقة عند "
              "المطالبة، "
              "لا قصّ متأخرات السند المدخل.",
        "المادتان 46 و68 تنظمان أثر تغيير النفقة وتاريخ الفرض؛ أي تعديل هنا مبلغ مستند لشهر بعينه ولا تفترض "
        "الحاسبة "
        "التجزئة اليومية أو رجعية تعديل.",
        "الدفعات المستهدفة لا تنتقل إلى مستفيد أو شهر آخر. غير المخصص لا يُحسم من الرصيد. الدفعات اللاحقة "
        "لتاريخ "
        "الحساب مستبعدة.",
        "المستقبل " + calcMoney(future) + " ر.ع.، المقدم المطبق عليه " + calcMoney(advance)
            + " ر.ع.، المقبوض " + calcMoney(received) + " ر.ع.، المقبوض اللاحق " + calcMoney(futureReceipts)
            + " ر.ع.",
    });
    // The last object repeats the totals as integers for code that needs numbers, not formatted
    // text. The ledger can be moved into it because the rows hold their own copies of the names
    // and dates.
    return output(Json::array({
                      "المستحق حتى " + asOfText + ": " + calcMoney(accrued) + " ر.ع.",
                      "الباقي قبل حسم غير المخصص " + calcMoney(balance) + " ر.ع.",
                      "غير مخصص " + calcMoney(pending) + " · غير مطبق " + calcMoney(unapplied) + " ر.ع.",
                  }),
        Json::array({ "المستفيد / الاستحقاق", "المبلغ", "المطبق", "الباقي", "الحالة والسند" }),
        std::move(rows), std::move(notes),
        Json::object({
            { "accrued", accrued },
            { "applied", applied },
            { "balance", balance },
            { "pending", pending },
            { "unapplied", unapplied },
            { "received", received },
            { "future", future },
            { "advance", advance },
            { "futureReceipts", futureReceipts },
            { "ledger", std::move(ledger) },
        }));
}

} // namespace suite_detail
} // namespace rarade
