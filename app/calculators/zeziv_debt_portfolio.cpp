/*
 * Creates and edits the debt portfolio in place and reads its amounts and dates. Every new debt,
 * instalment and payment takes its id from the one "next" counter, and addDebt hands its fresh
 * entry to rebuildDebt for a schedule. Edits can leave payments pointing at debts or instalments
 * that are gone, which reconcileDebtTargets clears afterwards. Functions that need a list or
 * counter throw FormatError when it is malformed, while rebuildDebt and reconcileDebtTargets skip
 * what they cannot use.
 */
#include "app/calculators/zeziv_debt_engine.h"

#include "app/calculators/core/money.h"
#include "app/calculators/zeziv_debt_engine_detail.h"
#include "app/core/errors.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace rarade {

namespace {

using namespace debt_detail;

// One rial is 1000 baisa, so both constants name the same amount and must change together.
// 1000000000.001 rials is 1000000000001 baisa and exceeds the second, although its whole part does
// not exceed the first.
constexpr qint64 maxDebtWholeRials = 1'000'000'000;
constexpr qint64 maxDebtBaisa = 1'000'000'000'000;

const char *const defaultAsOf = "2026-06-30";
const char *const defaultFirstDue = "2026-01-15";

// The member of an object for changing it in place, or nullptr; never inserts.
Json *mutableMember(Json &object, std::string_view key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(std::string(key));
    return found == object.end() ? nullptr : &found.value();
}

// The portfolio's list under key, for appending to it.
Json &listToExtend(Json &portfolio, std::string_view key)
{
    // A missing list is an error and is not created here.
    Json *list = mutableMember(portfolio, key);
    if (!list || !list->is_array()) {
        throw FormatError("Malformed debt portfolio");
    }
    return *list;
}

// A debt without a proper list counts as having no instalments.
std::size_t instalmentsOf(const Json &debt)
{
    const Json *items = json::find(debt, "items");
    return items && items->is_array() ? items->size() : 0;
}

// Descends through lists and objects, so one bad value at any depth is enough to throw.
void checkCarriable(const Json &value)
{
    if (value.is_binary() || value.is_discarded()
        || (value.is_number_float() && !std::isfinite(value.get<double>()))) {
        throw FormatError("Value JSON cannot carry");
    }
    if (value.is_structured()) {
        for (const Json &child : value) {
            checkCarriable(child);
        }
    }
}

} // namespace

const std::vector<std::pair<std::string, QString>> &debtSourceKinds()
{
    // Built once and shared, so the reference stays valid. The keys must match the sources that
    // validateDebt accepts, or a debt of a new kind would be refused.
    static const std::vector<std::pair<std::string, QString>> kinds = {
        { "contract", QString::fromUtf8("عقد") },
        { "invoice", QString::fromUtf8("فاتورة") },
        { "judgment", QString::fromUtf8("حكم") },
        { "settlement", QString::fromUtf8("صلح أو تسوية") },
        { "other", QString::fromUtf8("سند آخر") },
    };
    return kinds;
}

Json newDebtPortfolio()
{
    Json portfolio = Json::object();
    portfolio["next"] = 1;
    portfolio["asOf"] = defaultAsOf;
    portfolio["sameParties"] = "yes";
    portfolio["debts"] = Json::array();
    portfolio["payments"] = Json::array();
    return portfolio;
}

std::string nextDebtId(Json &portfolio, std::string_view prefix)
{
    Json *next = mutableMember(portfolio, "next");
    // The largest value is refused because raising it would overflow. Nothing has been changed
    // when this throws.
    if (!next || !next->is_number_integer() || next->get<qint64>() == std::numeric_limits<qint64>::max()) {
        throw FormatError("Malformed debt portfolio");
    }
    const qint64 serial = next->get<qint64>();
    *next = serial + 1;
    // With "next" at 7 and the prefix "d" the id is "d7" and the counter moves to 8.
    return std::string(prefix) + std::to_string(serial);
}

Json &addDebt(Json &portfolio)
{
    // Fetched before the id is drawn, so a malformed list does not use up a serial. The reference
    // survives nextDebtId, which overwrites "next" without inserting a member.
    Json &debts = listToExtend(portfolio, "debts");
    const std::string id = nextDebtId(portfolio, "d");
    Json debt = Json::object();
    debt["id"] = id;
    debt["title"] = "دين " + id;
    debt["source"] = "contract";
    debt["principal"] = "1000";
    debt["mode"] = "single";
    debt["count"] = 1;
    debt["firstDue"] = defaultFirstDue;
    debt["items"] = Json::array();
    debts.push_back(std::move(debt));
    Json &added = debts.back();
    // Runs on the entry inside the list, not on the local object, because rebuildDebt recognises
    // the debt by its address. In a new portfolio the debt becomes "d1" and its instalment "i2".
    // If the instalment limit is already reached, the debt stays with an empty list.
    rebuildDebt(portfolio, added);
    return added;
}

void rebuildDebt(Json &portfolio, Json &debt, RebuildDebtOptions options)
{
    if (!debt.is_object()) {
        return;
    }
    const std::string *mode = textOf(member(debt, "mode"));
    if (!mode || (*mode != "single" && *mode != "monthly")) {
        return;
    }
    // All conditions are checked before the first id is drawn, so an early return leaves both the
    // schedule and the counter as they were.
    const std::optional<qint64> principal = debtBaisa(member(debt, "principal"));
    const std::optional<qint64> count = *mode == "single" ? 1 : integerForm(member(debt, "count"));
    const std::string *firstDue = textOf(member(debt, "firstDue"));
    // A principal below the count would give instalments of zero baisa.
    if (!principal || *principal <= 0 || !count || *count < 1 || *count > qint64(maxInstalments)
        || *principal < *count || !firstDue || !isCalendarDateText(*firstDue)) {
        return;
    }
    std::size_t others = 0;
    if (const Json *debts = json::find(portfolio, "debts"); debts && debts->is_array()) {
        for (const Json &other : *debts) {
            // The debt's present instalments are about to be replaced and must not count. A copy
            // of a listed debt has another address, so the listed one would be counted as well.
            if (&other != &debt) {
                others += instalmentsOf(other);
            }
        }
    }
    // With 30 instalments in other debts, a count of 6 still fits and 7 does not.
    if (others + std::size_t(*count) > maxInstalments) {
        return;
    }
    // Refers to the old list inside debt, so the new list is built separately and assigned only at
    // the end, once the old ids have been read.
    const Json &current = member(debt, "items");
    const qint64 base = *principal / *count;
    Json items = Json::array();
    for (qint64 k = 0; k < *count; ++k) {
        Json id;
        // Ids are kept by position so that split lines naming them remain valid. Going from 3 to 5
        // instalments keeps three ids and draws two; going from 5 to 3 drops the last two.
        if (!options.reset && current.is_array() && std::size_t(k) < current.size()
            && json::contains(current[std::size_t(k)], "id")) {
            id = member(current[std::size_t(k)], "id");
        } else {
            id = nextDebtId(portfolio, "i");
        }
        Json item = Json::object();
        item["id"] = std::move(id);
        // Counted from firstDue and not from the previous due date, so 2026-01-31 is followed by
        // 2026-02-28 and then 2026-03-31.
        item["due"] = monthStep(*firstDue, int(k));
        // The last instalment takes the remainder: 1000000 baisa in three parts gives 333333,
        // 333333 and 333334. validateDebt recomputes this split and refuses a schedule that
        // differs.
        item["amount"] = rialText(k + 1 == *count ? *principal - (*count - 1) * base : base);
        items.push_back(std::move(item));
    }
    debt["items"] = std::move(items);
}

Json &addDebtPayment(Json &portfolio)
{
    Json &payments = listToExtend(portfolio, "payments");
    const std::string id = nextDebtId(portfolio, "p");
    Json payment = Json::object();
    payment["id"] = id;
    // Copies the date as it is now; a later change of "asOf" does not move the payment.
    payment["date"] = member(portfolio, "asOf");
    payment["amount"] = "";
    payment["mode"] = "pending";
    payment["debtId"] = "";
    payment["splits"] = Json::array();
    payments.push_back(std::move(payment));
    return payments.back();
}

int reconcileDebtTargets(Json &portfolio, bool allScopeChanged)
{
    Json *payments = mutableMember(portfolio, "payments");
    if (!payments || !payments->is_array()) {
        return 0;
    }
    // The instalment ids of each debt, by debt id.
    std::unordered_map<std::string, std::unordered_set<std::string>> debts;
    if (const Json *list = json::find(portfolio, "debts"); list && list->is_array()) {
        for (const Json &debt : *list) {
            const std::string *id = textOf(member(debt, "id"));
            if (!debt.is_object() || !id) {
                continue;
            }
            // Creates the entry even if the debt has no instalments, so that the debt still counts
            // as existing below.
            auto &instalments = debts[*id];
            if (const Json *items = json::find(debt, "items"); items && items->is_array()) {
                for (const Json &item : *items) {
                    if (const std::string *instId = textOf(member(item, "id"))) {
                        instalments.insert(*instId);
                    }
                }
            }
        }
    }
    int changed = 0;
    for (Json &payment : *payments) {
        if (!payment.is_object()) {
            continue;
        }
        const std::string *mode = textOf(member(payment, "mode"));
        // An "all" payment names no debt that could be missing, so only the caller can tell that
        // its scope has changed.
        if (allScopeChanged && mode && *mode == "all") {
            payment["mode"] = "pending";
            payment["debtId"] = "";
            ++changed;
        } else if (mode && *mode == "debt") {
            const Json &debtId = member(payment, "debtId");
            const bool empty = debtId.is_string() && textOf(debtId)->empty();
            // A payment whose debt has not been chosen yet is left alone and not counted. The text
            // test comes first because textOf() gives nullptr for other values.
            if (!empty && (!debtId.is_string() || !debts.contains(*textOf(debtId)))) {
                payment["mode"] = "pending";
                payment["debtId"] = "";
                ++changed;
            }
        }
        Json *splits = mutableMember(payment, "splits");
        if (!splits || !splits->is_array()) {
            continue;
        }
        // Lines are checked whatever the payment's mode, so one payment can add several changes to
        // the count.
        for (Json &split : *splits) {
            if (!split.is_object()) {
                continue;
            }
            const Json &debtId = member(split, "debtId");
            if (debtId.is_string() && textOf(debtId)->empty()) {
                continue;
            }
            const auto debt = debtId.is_string() ? debts.find(*textOf(debtId)) : debts.end();
            if (debt != debts.end()) {
                const std::string *instId = textOf(member(split, "instId"));
                // No instalment and "?" are kept as choices, not broken links. An instalment that
                // exists only under another debt does not count, and the line loses both targets
                // but keeps its amount.
                if (instId && (instId->empty() || *instId == "?" || debt->second.contains(*instId))) {
                    continue;
                }
            }
            split["debtId"] = "";
            split["instId"] = "";
            ++changed;
        }
    }
    return changed;
}

// Numbers go through their decimal text, not through floating-point multiplication, so no rounding
// enters the baisa. Zero is not ruled out here; callers that need a positive amount test for it.
std::optional<qint64> debtBaisa(const Json &value)
{
    const std::optional<std::string> text = textForm(value);
    if (!text) {
        return std::nullopt;
    }
    const std::optional<qint64> baisa = baisaFromRialText(std::string_view(*text), maxDebtWholeRials);
    if (!baisa || *baisa > maxDebtBaisa) {
        return std::nullopt;
    }
    return baisa;
}

QString debtAmount(qint64 baisa)
{
    return rialQString(baisa);
}

// Uses the same monthStep as rebuildDebt and validateDebt, so a date obtained here agrees with the
// generated schedule.
QString debtMonth(QStringView firstDue, int k)
{
    return QString::fromStdString(monthStep(firstDue.toString().toStdString(), k));
}

bool debtDateValid(const Json &value)
{
    return dateText(value);
}

Json copyDebtData(const Json &data)
{
    // Checked before copying, so a value that cannot be carried throws and no copy is made.
    checkCarriable(data);
    return data;
}

// Returns the very value passed in, so the reference lives only as long as that value.
const Json &debtList(const Json &value)
{
    if (!value.is_array()) {
        throw FormatError("Expected a list");
    }
    return value;
}

Json &debtList(Json &value)
{
    if (!value.is_array()) {
        throw FormatError("Expected a list");
    }
    return value;
}

} // namespace rarade
