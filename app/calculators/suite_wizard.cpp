/*
 * Holds the edit rules of a calculator page and the example scenarios it can load. An edit enters
 * through change or mutate, which write the scenario, set factsConfirmed to false and then run the
 * follow-ups; these write the scenario directly, so one follow-up never sets off another. Alimony
 * takes its own path: its months are rebuilt from the scenario after an edit, and payments or
 * overrides naming a vanished month are repaired. Examples are layered over a new scenario from
 * the engine, so fields they leave out keep the engine's defaults. Raising the revision
 * accompanies values the program set itself.
 */
#include "app/calculators/suite_wizard.h"

#include "app/calculators/suite_rule_store.h"
#include "app/calculators/zeziv_suite_engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace rarade {

namespace {

// A missing, null, numeric or boolean value reads as the empty text, so the comparisons below need
// no type checks.
std::string textOf(const Json &value)
{
    return value.is_string() ? value.get<std::string>() : std::string();
}

// The result refers into map, or to one shared null when the key is absent. Copy it before writing
// to the map, as change does with the earlier value.
const Json &valueOf(const Json &map, std::string_view key)
{
    static const Json absent;
    const Json *found = json::find(map, key);
    return found ? *found : absent;
}

// Merges at the top level only: a list such as claims or beneficiaries is replaced whole, so an
// example that adds a second record must repeat the first.
Json over(Json base, const Json &values)
{
    for (const auto &[key, value] : values.items()) {
        base[key] = value;
    }
    return base;
}

// Assigns field by field, so the result is an object even when it is nested in an array's
// initializer list.
Json record(std::initializer_list<std::pair<const char *, Json>> fields)
{
    Json out = Json::object();
    for (const auto &[key, value] : fields) {
        out[key] = value;
    }
    return out;
}

struct Example {
    const char *label;
    Json values;
};

// The calculator's base values and its three examples' own values.
std::pair<Json, std::vector<Example>> exampleTable(std::string_view code)
{
    if (code == "labor") {
        return { Json::object({ { "start", "2024-01-01" }, { "end", "2026-10-28" }, { "basic", "500" },
                     { "gross", "700" } }),
            {
                { "سنة خدمة وإجازة وإخطار",
                    Json::object({ { "start", "2025-01-01" }, { "end", "2025-12-31" }, { "basic", "600" },
                        { "gross", "900" }, { "leaveDays", "15" }, { "wages", "300" },
                        { "contractNotice", "30" }, { "paid", "200" } }) },
                { "حماية اجتماعية وميزة عقدية",
                    Json::object({ { "social", "yes" }, { "contractGratuity", "500" },
                        { "noticeParty", "none" }, { "leaveDays", "10" } }) },
                { "تعويض تقديري لا يدخل الإجمالي",
                    Json::object({ { "compensation", "range" }, { "noticeParty", "none" } }) },
            } };
    }
    if (code == "deadlines") {
        return { Json::object({ { "issued", "2026-10-01" } }),
            {
                { "استئناف عام ينتهي في عطلة أسبوعية",
                    Json::object({ { "issued", "2026-10-01" }, { "triggerConfirmed", true },
                        { "holidaysReviewed", true } }) },
                { "استثمار مستعجل مع عطلة رسمية مدخلة",
                    Json::object({ { "regime", "investment" }, { "urgent", "yes" },
                        { "issued", "2026-10-01" }, { "holidays", "2026-10-08" },
                        { "triggerConfirmed", true }, { "holidaysReviewed", true } }) },
                { "إعلان بعد غياب تام",
                    Json::object(
                        { { "absent", "yes" }, { "issued", "2026-09-01" }, { "served", "2026-10-01" },
                            { "triggerConfirmed", true }, { "holidaysReviewed", true } }) },
            } };
    }
    // The first example keeps the base claim of exactly 50000. The second splits its claims into
    // 30000 and 20000.001, a total of 50000.001, which is just past that figure.
    if (code == "courtFees") {
        const Json first = record({ { "id", "c1" }, { "title", "مطالبة أولى" }, { "amount", "50000" } });
        return { Json::object({ { "asOf", "2026-10-28" }, { "claims", Json::array({ first }) } }),
            {
                { "حد الشريحة: خمسون ألفًا", Json::object({ { "sourceConfirmed", true } }) },
                { "مطالبات مجمعة وطلب غير مالي",
                    Json::object({ { "court", "investment" },
                        { "claims",
                            Json::array({ record({ { "id", "c1" }, { "title", "مطالبة أولى" },
                                              { "amount", "30000" } }),
                                record({ { "id", "c2" }, { "title", "مطالبة ثانية" },
                                    { "amount", "20000.001" } }) }) },
                        { "nonFinancial", "1" }, { "sourceConfirmed", true } }) },
                { "دعوى عمالية مقامة من العامل",
                    Json::object({ { "category", "worker" }, { "sourceConfirmed", true } }) },
            } };
    }
    // A target joins a beneficiary id and a month index counted from zero: with firstDue in
    // January, b1:2 is the third month, March, as the override's reference text says. An empty
    // target leaves the payment unallocated.
    if (code == "alimony") {
        const Json first = record({ { "id", "b1" }, { "name", "المستفيد الأول" }, { "amount", "100" } });
        return { Json::object({ { "firstDue", "2026-01-01" }, { "months", "6" }, { "asOf", "2026-06-30" },
                     { "beneficiaries", Json::array({ first }) } }),
            {
                { "نفقة مستفيد مع سداد جزئي",
                    Json::object({ { "document", "حكم تجريبي 1/2026" },
                        { "payments",
                            Json::array({ record({ { "id", "p1" }, { "date", "2026-01-15" },
                                { "amount", "50" }, { "target", "b1:0" } }) }) } }) },
                { "مستفيدان ودفعة غير مخصصة",
                    Json::object({ { "document", "حكم تجريبي 2/2026" },
                        { "beneficiaries",
                            Json::array({ first,
                                record({ { "id", "b2" }, { "name", "المستفيد الثاني" },
                                    { "amount", "150" } }) }) },
                        { "payments",
                            Json::array({ record({ { "id", "p1" }, { "date", "2026-01-15" },
                                { "amount", "500" }, { "target", "" } }) }) } }) },
                { "تعديل شهر مثبت بالسند",
                    Json::object({ { "document", "حكم تجريبي 3/2026" },
                        { "overrides",
                            Json::array({ record({ { "target", "b1:2" }, { "amount", "150" },
                                { "reference", "حكم زيادة من شهر مارس" } }) }) } }) },
            } };
    }
    // The bases are set to agree: the fixed fee is 1000, 10 percent of 10000 is 1000, and the two
    // stages of 500 add up to 1000, of which one is earned.
    if (code == "lawyerFees") {
        return { Json::object({ { "contractDate", "2026-01-01" }, { "fixed", "1000" }, { "base", "10000" },
                     { "percent", "10" },
                     { "stages",
                         Json::array({ record({ { "id", "s1" }, { "title", "مرحلة أولى" },
                                           { "amount", "500" }, { "earned", true } }),
                             record({ { "id", "s2" }, { "title", "مرحلة ثانية" }, { "amount", "500" },
                                 { "earned", false } }) }) } }),
            {
                { "أتعاب وضريبة غير شاملة",
                    Json::object({ { "vat", "exclusive" }, { "expenses", "100" }, { "paid", "300" } }) },
                { "ساعات ودقائق مثبتة",
                    Json::object({ { "basis", "hourly" }, { "hours", "2" }, { "minutes", "30" },
                        { "vat", "exclusive" } }) },
                { "مراحل منجزة وغير منجزة",
                    Json::object({ { "basis", "stages" }, { "vat", "inclusive" }, { "paid", "100" } }) },
            } };
    }
    // An unknown code has no examples, so suiteExamples returns an empty list and loadExample
    // changes nothing.
    return { Json::object(), {} };
}

bool oneOf(const std::string &key, std::initializer_list<const char *> keys)
{
    return std::any_of(keys.begin(), keys.end(), [&key](const char *k) { return key == k; });
}

} // namespace

// Three layers, the later one winning: engine defaults, the calculator's base, the example's own
// values. For the first labor example, start is 2024-01-01 in the base and ends as 2025-01-01.
std::vector<std::pair<QString, Json>> suiteExamples(std::string_view code, const Clock &clock)
{
    const auto [base, examples] = exampleTable(code);
    std::vector<std::pair<QString, Json>> out;
    for (const Example &example : examples) {
        Json scenario = over(over(newSuiteScenario(code, clock), base), example.values);
        // Written after the layers, so no example can arrive confirmed. The narrower flags, such
        // as triggerConfirmed or sourceConfirmed, keep the example's value.
        scenario["factsConfirmed"] = false;
        out.emplace_back(QString::fromUtf8(example.label), std::move(scenario));
    }
    return out;
}

// The clock is kept by reference and must outlive the wizard. The scenario is built from code_,
// not from the moved-from parameter, which relies on code_ being declared before s_.
SuiteWizard::SuiteWizard(std::string code, const Clock &clock)
    : code_(std::move(code))
    , clock_(clock)
    , s_(newSuiteScenario(code_, clock))
{
}

// Out-of-range steps are clamped rather than refused: -1 becomes 0 and 7 becomes 3.
void SuiteWizard::setStep(int step)
{
    step_ = std::clamp(step, 0, 3);
}

// Only a real boolean true counts; a missing value or the text "true" reads as not confirmed.
bool SuiteWizard::confirmed() const
{
    const Json &value = valueOf(s_, "factsConfirmed");
    return value.is_boolean() && value.get<bool>();
}

// The earlier value must be copied before the write, because followUps compares it with the new
// one. For a record edit it is the scenario's own value under that key, and followUps does not use
// it. An alimony edit may replace the payments and overrides lists, so a caller must not reuse a
// record pointer into them afterwards.
void SuiteWizard::change(const std::string &key, Json value, Json *record)
{
    const Json before = valueOf(s_, key);
    if (record) {
        (*record)[key] = std::move(value);
    } else {
        s_[key] = std::move(value);
    }
    // Without this exception, ticking the confirmation would clear it at once.
    if (key != "factsConfirmed") {
        s_["factsConfirmed"] = false;
    }
    followUps(key, before, record);
}

void SuiteWizard::followUps(const std::string &key, const Json &before, const Json *record)
{
    if (code_ == "alimony") {
        // A target such as b1:2 carries no date, so after firstDue moves it could still match an
        // id while meaning another month. All allocations are therefore reset, but only if the
        // text really differs; entering the same date again keeps them.
        const bool reset = !record && key == "firstDue" && textOf(valueOf(s_, key)) != textOf(before);
        reconcileAlimony({ .resetSchedule = reset });
        return;
    }
    // Past the alimony branch, an edit inside a list record has no follow-ups; the rules below
    // concern top-level fields.
    if (record) {
        return;
    }
    const std::string now = textOf(valueOf(s_, key));
    if (code_ == "labor") {
        // A new termination reason restarts the notice fields. For worker41 or endTerm there is no
        // notice party and contractNotice is 0; otherwise the party is the employer, with 7 for
        // probation, 90 for economic, and for other reasons 30 if monthly is yes or 15 if not.
        // Numbers are stored as text, like the other input values.
        if (key == "termination") {
            const bool ends = now == "worker41" || now == "endTerm";
            s_["noticeServed"] = "0";
            s_["noticeParty"] = ends ? "none" : "employer";
            if (now == "probation") {
                s_["contractNotice"] = "7";
            } else if (now == "economic") {
                s_["contractNotice"] = "90";
            } else if (ends) {
                s_["contractNotice"] = "0";
            } else {
                s_["contractNotice"] = textOf(valueOf(s_, "monthly")) == "yes" ? "30" : "15";
            }
        } else if (key == "social" && now != "no") {
            s_["contractGratuity"] = "0";
        } else if (key == "compensation" && now != "judgment") {
            s_["compMonths"] = "3";
        }
    } else if (code_ == "deadlines") {
        if (key == "absent" && now != "yes") {
            s_["served"] = "";
        }
        // The simplified regime forces the appeal stage, and the revision rises so that the stage
        // input shows it.
        if (key == "regime" && now == "simplified") {
            s_["stage"] = "appeal";
            ++revision_;
        }
        // These fields feed the fact that triggerConfirmed vouches for, so changing one asks for
        // it again. The flag itself is not listed, so ticking it holds.
        if (oneOf(key,
                { "regime", "stage", "absent", "issued", "served", "event", "distance", "distanceDays",
                    "exception" })) {
            s_["triggerConfirmed"] = false;
        }
        if (key == "holidays") {
            s_["holidaysReviewed"] = false;
        }
        if (key == "distance") {
            s_["distanceDays"] = now == "domestic" ? "1" : "0";
            ++revision_;
        }
    } else if (code_ == "courtFees") {
        // The investment court fixes the category to other and cannot keep the supreme stage,
        // which falls back to first; other stages stay.
        if (key == "court" && now == "investment") {
            s_["category"] = "other";
            if (textOf(valueOf(s_, "stage")) == "supreme") {
                s_["stage"] = "first";
            }
            ++revision_;
        }
        // Comparing with the earlier value keeps the entered claims when the same answer is chosen
        // again. A real change discards them: yes starts one claim with a blank amount, any other
        // answer leaves the list empty.
        if (key == "financial" && valueOf(s_, key) != before) {
            Json claims = Json::array();
            if (now == "yes") {
                claims.push_back(
                    Json::object({ { "id", takeId('c') }, { "title", "مطالبة مالية" }, { "amount", "" } }));
            }
            s_["claims"] = std::move(claims);
            ++revision_;
        }
        if (oneOf(key, { "court", "category", "stage", "asOf" })) {
            s_["sourceConfirmed"] = false;
        }
    } else if (code_ == "lawyerFees" && key == "basis") {
        // Amounts entered for the previous basis must not carry over to the new one, so they
        // return to zero, the hourly rate to 50, and the stages to a single unearned one with a
        // blank amount.
        for (const char *field : { "fixed", "base", "percent", "hours", "minutes", "discount" }) {
            s_[field] = "0";
        }
        s_["hourly"] = "50";
        s_["stages"] = Json::array({ Json::object(
            { { "id", takeId('s') }, { "title", "مرحلة أولى" }, { "amount", "" }, { "earned", false } }) });
        ++revision_;
    }
}

// The confirmation is withdrawn after the action, so the action cannot leave it set. Reconciling
// comes last because the action may have removed a beneficiary whose months were still targeted.
void SuiteWizard::mutate(const std::function<void(SuiteWizard &)> &action)
{
    action(*this);
    s_["factsConfirmed"] = false;
    ++revision_;
    if (code_ == "alimony") {
        reconcileAlimony();
    }
}

// An unknown label leaves the state untouched. The counter is not reset, so records added later
// cannot repeat an id handed out earlier.
void SuiteWizard::loadExample(const QString &label)
{
    for (auto &[name, scenario] : suiteExamples(code_, clock_)) {
        if (name == label) {
            s_ = copyCalc(scenario);
            step_ = 2;
            ++revision_;
            notice_ = suiteExampleNotice;
            return;
        }
    }
}

// One counter serves all letters: c100 may be followed by s101. Starting at 100 keeps new ids
// apart from the examples' own, such as c1 or b2.
std::string SuiteWizard::takeId(char letter)
{
    return std::string(1, letter) + std::to_string(nextId_++);
}

namespace {

// The ids of the alimony months, in ledger order, or none when the ledger cannot be built. Overrides
// never change which months exist.
std::optional<Json> alimonyMonths(const Json &scenario)
{
    // Works on a copy without overrides, so a bad or outdated override cannot stop the ledger from
    // being built, which would also keep reconcileAlimony from dropping it.
    Json plain = scenario;
    plain["overrides"] = Json::array();
    // Only these three engine failures mean "no ledger"; any other exception passes on to the
    // caller.
    try {
        return alimonyLedger(plain);
    } catch (const SuiteFormatFailure &) {
    } catch (const SuiteTypeFailure &) {
    } catch (const SuiteRangeFailure &) {
    }
    return std::nullopt;
}

} // namespace

// The empty key comes first in both results and matches a payment's empty target. Its label tells
// the two cases apart: repair the schedule first, or leave the payment undeducted.
SuiteChoices SuiteWizard::alimonyTargets() const
{
    const std::optional<Json> ledger = alimonyMonths(s_);
    if (!ledger) {
        return { { std::string(), QStringLiteral("غير مخصص - أصلح جدول النفقة أولًا") } };
    }
    SuiteChoices out;
    out.reserve(ledger->size() + 1);
    out.emplace_back(std::string(), QStringLiteral("غير مخصص - لا يحسم من الرصيد"));
    for (const Json &entry : *ledger) {
        out.emplace_back(textOf(valueOf(entry, "id")),
            json::fromStd(textOf(valueOf(entry, "name"))) + QStringLiteral(" · ")
                + json::fromStd(textOf(valueOf(entry, "due"))));
    }
    return out;
}

// Overrides without a month are removed, while payments stay and lose only their target, so no
// paid amount disappears. If the ledger holds b1:0 and b1:1, an override on b1:2 is dropped and a
// payment on b1:0 is kept, a count of 1; with resetSchedule that payment is cleared too, a count
// of 2.
void SuiteWizard::reconcileAlimony(AlimonyReconcileOptions options)
{
    const std::optional<Json> ledger = alimonyMonths(s_);
    const Json *payments = json::find(s_, "payments");
    const Json *overrides = json::find(s_, "overrides");
    // Both pointers lead into the scenario, so the new lists are built aside and stored only after
    // the last read through them.
    if (!ledger || !payments || !payments->is_array() || !overrides || !overrides->is_array()) {
        return;
    }
    std::set<std::string> ids;
    for (const Json &entry : *ledger) {
        ids.insert(textOf(valueOf(entry, "id")));
    }
    const auto stale = [&](const Json &item) {
        const std::string target = textOf(valueOf(item, "target"));
        return options.resetSchedule || !ids.contains(target);
    };
    Json kept = Json::array();
    int count = 0;
    for (const Json &override_ : *overrides) {
        if (stale(override_)) {
            ++count;
        } else {
            kept.push_back(override_);
        }
    }
    Json repaid = *payments;
    for (Json &payment : repaid) {
        // A payment that is already unallocated is skipped, even on a reset, so the count covers
        // only real changes.
        if (payment.is_object() && !textOf(valueOf(payment, "target")).empty() && stale(payment)) {
            payment["target"] = "";
            ++count;
        }
    }
    // With nothing stale, the lists and any earlier notice stay as they are.
    if (count == 0) {
        return;
    }
    s_["payments"] = std::move(repaid);
    s_["overrides"] = std::move(kept);
    notice_ = QStringLiteral(
        "تغيّر جدول النفقة: ألغيت التعديلات غير الصالحة وأصبحت الدفعات المتأثرة غير مخصصة. راجع %1 بندًا.")
                  .arg(count);
}

} // namespace rarade
