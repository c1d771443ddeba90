/*
 * Drives the questionnaire that collects an answers map for the inheritance engine. The object
 * holds the answers, the gates that open groups of counts, the steps already passed and the
 * current step. route() derives the list of steps from the answers on every call, so one answer
 * can add or remove later steps; change() writes an answer, clears what it contradicts and drops
 * the passed steps it may affect. next() moves on when the current step is valid. calculate() runs
 * the engine once the route has no missing step and no unknown gate, on a copy in which skipped
 * questions are settled.
 */
#include "app/calculators/inheritance/inheritance_flow.h"

#include "app/calculators/inheritance/inheritance_amount.h"
#include "app/calculators/inheritance/inheritance_data.h"
#include "app/calculators/inheritance/inheritance_engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rarade {

namespace {

// Stands for a missing or non-numeric answer. Both > 0 and == 0 are false for it, so an unreadable
// count is neither positive nor zero, and conditions below depend on that.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

const std::vector<std::string> gateKeys = { "children", "grandchildren", "siblings", "dhawi" };

// Gives the position in the full list of steps, not in the current route, so steps can be compared
// even when one has left the route. An unknown name gives -1, on which invalidate clears all
// passed steps.
int stepOrder(std::string_view step)
{
    const auto &steps = inheritanceSteps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].key == step) {
            return int(i);
        }
    }
    return -1;
}

template<class Rows> std::vector<std::string> keysOf(const Rows &rows)
{
    std::vector<std::string> keys;
    for (const auto &row : rows) {
        keys.push_back(row.key);
    }
    return keys;
}

const std::vector<std::string> &siblingKeys()
{
    static const std::vector<std::string> keys = keysOf(inheritanceSiblings());
    return keys;
}

const std::vector<std::string> &dhawiKeys()
{
    static const std::vector<std::string> keys = keysOf(inheritanceDhawi());
    return keys;
}

bool contains(const std::vector<std::string> &keys, std::string_view key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The counts a gate stands for, cleared when the gate is not "yes".
std::vector<std::string> countsBehind(std::string_view gate)
{
    if (gate == "children") {
        return { "sons", "daughters" };
    }
    if (gate == "grandchildren") {
        // daughterChildren is also cleared with the dhawi gate, so change has to keep these two
        // gates in step.
        return { "grandsons", "granddaughters", "daughterChildren" };
    }
    if (gate == "siblings") {
        return siblingKeys();
    }
    if (gate == "dhawi") {
        return dhawiKeys();
    }
    return {};
}

// The step whose questions hold the key, when the key reopens a step passed earlier.
std::string_view owningStep(std::string_view key)
{
    if (key == "sons" || key == "daughters") {
        return "children";
    }
    if (key == "grandsons" || key == "granddaughters" || key == "daughterChildren" || key == "deeper") {
        return "grandchildren";
    }
    if (contains(siblingKeys(), key)) {
        return "siblings";
    }
    if (key == "farKin" || key == "farAgnates" || key == "otherFar") {
        return "far";
    }
    return {};
}

double numberOf(const Json *value)
{
    if (!value || !value->is_number()) {
        return notANumber;
    }
    return value->get<double>();
}

bool wholeCount(const Json *value, double low = 0, double high = 30)
{
    const double v = numberOf(value);
    return std::isfinite(v) && v >= low && v <= high && std::floor(v) == v;
}

Json reviewResult(const QString &message)
{
    Json result = Json::object();
    result["rows"] = Json::array();
    result["message"] = json::toStd(message);
    result["mode"] = "مراجعة";
    return result;
}

} // namespace

const std::vector<InheritanceStep> &inheritanceSteps()
{
    // The order carries meaning: stepOrder takes a step's index from it, and invalidate drops
    // steps from an index onward. route has to list its steps in the same order.
    static const std::vector<InheritanceStep> steps = {
        { "sex", QStringLiteral("المتوفى") },
        { "spouse", QStringLiteral("الزوجية") },
        { "parents", QStringLiteral("الأبوان") },
        { "children", QStringLiteral("الأولاد") },
        { "grandchildren", QStringLiteral("الأحفاد") },
        { "grandparents", QStringLiteral("الأجداد والجدات") },
        { "siblings", QStringLiteral("الإخوة والأخوات") },
        { "far", QStringLiteral("العصبات الأبعد") },
        { "dhawi", QStringLiteral("ذوو الأرحام") },
        { "special", QStringLiteral("حالات مؤثرة") },
        { "review", QStringLiteral("المراجعة والتركة") },
    };
    return steps;
}

QString inheritanceStepTitle(std::string_view step)
{
    const int order = stepOrder(step);
    return order < 0 ? QString() : inheritanceSteps()[std::size_t(order)].title;
}

const std::vector<InheritanceRelative> &inheritanceSiblings()
{
    static const std::vector<InheritanceRelative> siblings = {
        { "brothers", QStringLiteral("أخ شقيق") },
        { "sisters", QStringLiteral("أخت شقيقة") },
        { "halfBrothers", QStringLiteral("أخ لأب") },
        { "halfSisters", QStringLiteral("أخت لأب") },
        { "maternal", QStringLiteral("أخ/أخت لأم") },
    };
    return siblings;
}

std::vector<InheritanceRelative> inheritanceDhawiRelatives()
{
    std::vector<InheritanceRelative> relatives;
    for (const auto &row : inheritanceDhawi()) {
        relatives.push_back({ row.key, json::fromStd(row.label) });
    }
    return relatives;
}

InheritanceFlow::InheritanceFlow()
    : answers_(newInheritance())
{
}

// An empty result means the question is unanswered, which valid refuses; "no" and "unknown" are
// answers and pass there.
std::optional<std::string> InheritanceFlow::gate(std::string_view key) const
{
    const auto it = gates_.find(std::string(key));
    if (it == gates_.end()) {
        return std::nullopt;
    }
    return it->second;
}

double InheritanceFlow::number(std::string_view key) const
{
    return numberOf(json::find(answers_, key));
}

bool InheritanceFlow::is(std::string_view key, std::string_view text) const
{
    const Json *value = json::find(answers_, key);
    return value && value->is_string() && value->get_ref<const std::string &>() == text;
}

bool InheritanceFlow::male() const
{
    return number("sons") > 0 || number("grandsons") > 0;
}

bool InheritanceFlow::desc() const
{
    return male() || number("daughters") > 0 || number("granddaughters") > 0;
}

bool InheritanceFlow::asc() const
{
    return is("father", "yes") || is("grandfather", "yes");
}

// True when a recorded relative already takes the residue. A sister qualifies only beside a
// descendant: a daughter and a sister give true, a sister alone false. The far step is then
// skipped and effective writes its answers.
bool InheritanceFlow::residual() const
{
    return male() || asc() || number("brothers") > 0 || number("halfBrothers") > 0
        || (desc() && (number("sisters") > 0 || number("halfSisters") > 0));
}

// The kindred step needs a case with no descendant, ascendant, mother, grandmother, sibling or far
// group, and no cousin spouse. An ordinary spouse does not close it, as married is not tested.
bool InheritanceFlow::dhawi() const
{
    if (desc() || asc() || is("mother", "yes") || is("maternalGrandmother", "yes")
        || is("paternalGrandmother", "yes")) {
        return false;
    }
    for (const auto &key : siblingKeys()) {
        if (number(key) > 0) {
            return false;
        }
    }
    const Json *farKin = json::find(answers_, "farKin");
    if (farKin && !farKin->empty()) {
        return false;
    }
    return is("dualSpouse", "no");
}

std::vector<std::string> InheritanceFlow::route() const
{
    std::vector<std::string> steps = { "sex", "spouse", "parents", "children" };
    if (number("sons") == 0) {
        steps.push_back("grandchildren");
    }
    if (!is("father", "yes") || !is("mother", "yes")) {
        steps.push_back("grandparents");
    }
    // A living father or grandfather excludes the siblings, but their number still changes the
    // mother's share while she lives and there is no descendant.
    if (!male() && (!asc() || (is("mother", "yes") && !desc()))) {
        // With both parents alive and no descendant this step is asked; adding a daughter makes
        // desc() true and removes it.
        steps.push_back("siblings");
    }
    if (!residual()) {
        steps.push_back("far");
    }
    // dhawi() being true implies that residual() is false, so the far step is on the route
    // whenever this one is, and it has to be answered "no" first.
    if (dhawi() && is("farAgnates", "no")) {
        steps.push_back("dhawi");
    }
    steps.push_back("special");
    steps.push_back("review");
    return steps;
}

bool InheritanceFlow::counts(const std::vector<std::string> &keys) const
{
    return std::all_of(keys.begin(), keys.end(),
        [&](const std::string &key) { return wholeCount(json::find(answers_, key)); });
}

bool InheritanceFlow::amountValid() const
{
    // The engine's own exact test: a double product refuses valid estates above about 10^11 rials.
    const Json *amount = json::find(answers_, "amount");
    return amount && estateBaisa(*amount).has_value();
}

bool InheritanceFlow::valid(std::string_view step) const
{
    const auto anyAbove = [&](const std::vector<std::string> &keys) {
        return std::any_of(keys.begin(), keys.end(), [&](const std::string &key) { return number(key) > 0; });
    };
    // The shared rule of the gated steps: no answer is incomplete, "yes" needs whenYes to hold,
    // and another answer completes the step. "unknown" therefore passes here and is stopped in
    // calculate.
    const auto gated = [&](std::string_view key, auto &&whenYes) {
        const auto answer = gate(key);
        if (!answer) {
            return false;
        }
        return *answer != "yes" || whenYes();
    };
    if (step == "sex") {
        return isTouched("sex");
    }
    if (step == "spouse") {
        if (!isTouched("married")) {
            return false;
        }
        return !(is("sex", "male") && is("married", "yes"))
            || wholeCount(json::find(answers_, "wives"), 1, 4);
    }
    if (step == "parents") {
        return isTouched("father") && isTouched("mother");
    }
    if (step == "children") {
        return gated("children", [&] {
            return counts({ "sons", "daughters" }) && number("sons") + number("daughters") > 0;
        });
    }
    if (step == "grandchildren") {
        return gated("grandchildren", [&] {
            // All three counts may be 0 when deeper is not "no": the "yes" on the gate can then
            // stand for later generations alone.
            return counts({ "grandsons", "granddaughters", "daughterChildren" })
                && (number("grandsons") + number("granddaughters") + number("daughterChildren") > 0
                    || !is("deeper", "no"))
                && isTouched("deeper");
        });
    }
    if (step == "grandparents") {
        // A living father makes the grandfather question needless, and a living mother both
        // grandmother questions.
        if (!is("father", "yes") && !isTouched("grandfather")) {
            return false;
        }
        if (!is("mother", "yes") && !(isTouched("maternalGrandmother") && isTouched("paternalGrandmother"))) {
            return false;
        }
        return isTouched("otherAncestors");
    }
    if (step == "siblings") {
        return gated("siblings", [&] { return counts(siblingKeys()) && anyAbove(siblingKeys()); });
    }
    if (step == "far") {
        if (!isTouched("farAgnates")) {
            return false;
        }
        if (!is("farAgnates", "yes")) {
            return true;
        }
        const Json *farKin = json::find(answers_, "farKin");
        return farKin && farKin->is_array() && !farKin->empty() && !kinValidation(answers_)
            && isTouched("otherFar");
    }
    if (step == "dhawi") {
        return isTouched("otherDhawi")
            && gated("dhawi", [&] { return counts(dhawiKeys()) && anyAbove(dhawiKeys()); });
    }
    if (step == "special") {
        if (!isTouched("special")) {
            return false;
        }
        if (is("married", "yes") && !isTouched("dualSpouse")) {
            return false;
        }
        // Negated equality, so an unreadable count also asks for the dualMaternal answer.
        if (!(number("maternal") == 0) && !isTouched("dualMaternal")) {
            return false;
        }
        return !is("dualMaternal", "yes") || !kinValidation(answers_);
    }
    if (step == "review") {
        // missing() calls valid() for the other steps but skips review, so the two do not recurse
        // without end.
        const Json *confirmed = json::find(answers_, "confirmed");
        return !missing() && amountValid() && confirmed && confirmed->is_boolean() && confirmed->get<bool>();
    }
    return false;
}

// A step needs both a recorded pass, from next() or load(), and answers that are still valid. An
// unvisited step that joins the route after an edit is reported even if its answers hold.
std::optional<std::string> InheritanceFlow::missing() const
{
    for (const auto &step : route()) {
        if (step == "review") {
            continue;
        }
        if (!isVisited(step) || !valid(step)) {
            return step;
        }
    }
    return std::nullopt;
}

// Drops the named step and those after it in the full order, then withdraws the confirmation.
// Invalidating children keeps sex, spouse and parents as passed, while the later steps must go
// through next() again.
void InheritanceFlow::invalidate(std::string_view step)
{
    const int order = stepOrder(step);
    if (order < 0) {
        visited_.clear();
    } else {
        std::erase_if(visited_, [&](const std::string &visited) { return stepOrder(visited) >= order; });
    }
    answers_["confirmed"] = false;
    showResult_ = false;
}

// Works in a fixed order: remember the old state, reopen the affected steps, write the value, then
// clear dependent answers and adjust the gates. With gate set, key names a gate and not an entry
// of the answers map.
void InheritanceFlow::change(const std::string &key, const Json &value, bool gate)
{
    // The old value is copied and the route taken before the write: the pointer would show the new
    // value afterwards, and the edit can itself remove the owner's step from the route.
    const Json *found = json::find(answers_, key);
    const std::optional<Json> old = found ? std::optional<Json>(*found) : std::nullopt;
    const std::vector<std::string> routeBefore = route();
    if (key != "confirmed") {
        invalidate(step_);
    }
    const std::string_view owner = owningStep(key);
    // Reopens an earlier step when its key is edited from a later one: editing daughterChildren in
    // the kindred step drops grandchildren and the steps after it.
    if (!owner.empty() && contains(routeBefore, owner) && stepOrder(owner) < stepOrder(step_)) {
        invalidate(owner);
    }

    if (gate) {
        const std::optional<std::string> oldGate = this->gate(key);
        const std::string answer = value.is_string() ? value.get<std::string>() : std::string();
        gates_[key] = answer;
        if (answer != "yes") {
            for (const auto &count : countsBehind(key)) {
                answers_[count] = 0;
            }
            // Clearing daughterChildren may have removed the last kindred count, so the dhawi gate
            // is set again from what is left. deeper is closed and marked as answered.
            if (key == "grandchildren") {
                answers_["deeper"] = "no";
                touch("deeper");
                const bool kindred = std::any_of(dhawiKeys().begin(), dhawiKeys().end(),
                    [&](const std::string &count) { return number(count) > 0; });
                gates_["dhawi"] = kindred ? "yes" : "no";
            }
            if (key == "dhawi") {
                answers_["otherDhawi"] = "no";
                touch("otherDhawi");
                if (number("grandsons") == 0 && number("granddaughters") == 0 && is("deeper", "no")) {
                    gates_["grandchildren"] = "no";
                }
                // The daughters' children count was cleared with the other kindred.
                if (oldGate != answer) {
                    invalidate("grandchildren");
                }
            }
        }
    } else {
        answers_[key] = value;
        touch(key);
    }

    // The marriage answers depend on the sex, so a real change resets them and asks again, while
    // the same value keeps them. wives returns to 1, the lowest number the engine accepts.
    if (key == "sex" && (!old || *old != value)) {
        answers_["married"] = "no";
        answers_["wives"] = 1;
        answers_["dualSpouse"] = "no";
        untouch("married");
        untouch("dualSpouse");
    }
    if (key == "married" && value != "yes") {
        answers_["wives"] = 1;
        answers_["dualSpouse"] = "no";
        untouch("dualSpouse");
    }
    // Groups left behind would contradict the answer and keep dhawi() false, since it looks at
    // farKin.
    if (key == "farAgnates" && value != "yes") {
        answers_["farKin"] = Json::array();
        answers_["otherFar"] = "no";
        touch("otherFar");
    }
    if (key == "dualMaternal" && value != "yes") {
        answers_["maternalCousins"] = Json::array();
    }
    const double maternal = number("maternal");
    // Runs after every change, not just one to maternal. Links beyond the count go: when it falls
    // from 3 to 1, those with index 2 and 3 are dropped. An unreadable count leaves the links
    // alone.
    if (std::isfinite(maternal)) {
        Json &links = answers_["maternalCousins"];
        if (links.is_array()) {
            Json kept = Json::array();
            for (const auto &link : links) {
                // Negated so that a link without a readable index is kept, and kinValidation can
                // report it.
                if (!(numberOf(json::find(link, "index")) > maternal)) {
                    kept.push_back(link);
                }
            }
            links = std::move(kept);
        }
        if (maternal == 0) {
            answers_["dualMaternal"] = "no";
            untouch("dualMaternal");
        }
    }
    // A positive count implies "yes" on its gate; daughterChildren opens both the grandchildren
    // and the kindred gate. A zero leaves the gates as they are.
    if (!gate && numberOf(&value) > 0) {
        if (key == "sons" || key == "daughters") {
            gates_["children"] = "yes";
        }
        if (key == "grandsons" || key == "granddaughters" || key == "daughterChildren") {
            gates_["grandchildren"] = "yes";
        }
        if (contains(siblingKeys(), key)) {
            gates_["siblings"] = "yes";
        }
        if (contains(dhawiKeys(), key)) {
            gates_["dhawi"] = "yes";
        }
    }
}

void InheritanceFlow::edit(const std::string &step)
{
    step_ = step;
    showResult_ = false;
}

void InheritanceFlow::next()
{
    if (!valid(step_)) {
        return;
    }
    visited_.insert(step_);
    if (step_ == "review") {
        showResult_ = true;
        return;
    }
    // Read with this step's answers in place, so the next step reflects them. If the current step
    // has left the route, the walk restarts at the first one.
    const auto steps = route();
    const auto at = std::find(steps.begin(), steps.end(), step_);
    if (at == steps.end()) {
        step_ = steps.front();
    } else if (at + 1 != steps.end()) {
        step_ = *(at + 1);
    }
}

void InheritanceFlow::back()
{
    showResult_ = false;
    const auto steps = route();
    const auto at = std::find(steps.begin(), steps.end(), step_);
    if (at == steps.end() || at == steps.begin()) {
        step_ = steps.front();
    } else {
        step_ = *(at - 1);
    }
}

bool InheritanceFlow::load(const Json &example)
{
    if (!example.is_object()) {
        return false;
    }
    // The base is a fresh map, so keys the example leaves out take the values of an empty
    // questionnaire and not those of the previous case.
    answers_ = newInheritance();
    const Json copy = cloneKin(example);
    for (const auto &[key, value] : copy.items()) {
        answers_[key] = value;
    }
    for (const auto &[key, value] : answers_.items()) {
        touch(key);
    }
    visited_.clear();
    const auto anyAbove = [&](const std::vector<std::string> &keys) {
        return std::any_of(keys.begin(), keys.end(), [&](const std::string &key) { return number(key) > 0; });
    };
    // Gates are not part of the answers map, so they are derived from the counts; none of them is
    // "unknown" after a load.
    gates_["children"] = number("sons") + number("daughters") > 0 ? "yes" : "no";
    gates_["grandchildren"]
        = number("grandsons") + number("granddaughters") + number("daughterChildren") > 0 ? "yes" : "no";
    gates_["siblings"] = anyAbove(siblingKeys()) ? "yes" : "no";
    gates_["dhawi"] = anyAbove(dhawiKeys()) ? "yes" : "no";
    // Marks the route as passed without testing it; missing() still applies valid(), so an unsound
    // example is held back there.
    for (const auto &step : route()) {
        if (step != "review") {
            visited_.insert(step);
        }
    }
    // Comes after the merge, so an example that carries a true confirmation still has to be
    // confirmed again.
    answers_["confirmed"] = false;
    step_ = "review";
    showResult_ = false;
    return true;
}

// Fills in what the route did not ask, because the engine stops on "unknown" even for a relative
// whom a living parent excludes. The predicates read answers_, not copy, so the edits below do not
// affect one another.
Json InheritanceFlow::effective() const
{
    Json copy = cloneKin(answers_);
    const bool residualBefore = residual();
    const bool dhawiBefore = dhawi();
    const bool father = is("father", "yes");
    const bool mother = is("mother", "yes");
    if (number("sons") > 0) {
        copy["deeper"] = "no";
    }
    if (father && is("grandfather", "unknown")) {
        copy["grandfather"] = "no";
    }
    if (mother && is("maternalGrandmother", "unknown")) {
        copy["maternalGrandmother"] = "no";
    }
    // Either living parent settles the paternal grandmother, while the maternal one needs the
    // mother alive.
    if ((father || mother) && is("paternalGrandmother", "unknown")) {
        copy["paternalGrandmother"] = "no";
    }
    if (father && mother) {
        copy["otherAncestors"] = "no";
    }
    if (residualBefore) {
        const Json *farKin = json::find(answers_, "farKin");
        copy["farAgnates"] = farKin && !farKin->empty() ? "yes" : "no";
        copy["otherFar"] = "no";
    }
    if (!dhawiBefore) {
        copy["otherDhawi"] = "no";
    }
    if (!(is("sex", "male") && is("married", "yes"))) {
        copy["wives"] = 1;
    }
    return copy;
}

Json InheritanceFlow::calculate() const
{
    if (const auto step = missing()) {
        return reviewResult(
            QStringLiteral("استكمل ") + inheritanceStepTitle(*step) + QStringLiteral(" قبل القسمة."));
    }
    // Looks at gates on the current route; an "unknown" left on a step that has dropped out does
    // not block the result.
    for (const auto &step : route()) {
        if (contains(gateKeys, step) && gate(step) == "unknown") {
            return reviewResult(QStringLiteral("توجد قرابة مؤثرة غير معلومة؛ استكمل البيانات قبل القسمة."));
        }
    }
    return calculateInheritance(effective());
}

void InheritanceFlow::addFarGroup(const Json &group)
{
    invalidate("far");
    answers_["farKin"].push_back(group);
}

void InheritanceFlow::removeFarGroup(std::size_t index)
{
    Json &farKin = answers_["farKin"];
    if (!farKin.is_array() || index >= farKin.size()) {
        return;
    }
    // The farKin reference survives this call because "confirmed" has been in the map since
    // newInheritance; inserting a new key could move the members of the ordered map.
    invalidate("far");
    farKin.erase(index);
}

void InheritanceFlow::setFarGroupStrength(std::size_t index, const std::string &strength)
{
    Json &farKin = answers_["farKin"];
    if (!farKin.is_array() || index >= farKin.size()) {
        return;
    }
    invalidate("far");
    farKin[index]["strength"] = strength;
}

void InheritanceFlow::setFarGroupNumber(std::size_t index, const std::string &field, double value)
{
    Json &farKin = answers_["farKin"];
    if (!farKin.is_array() || index >= farKin.size()) {
        return;
    }
    invalidate(step_);
    // A whole number stays an integer: the kinship check refuses 2.0.
    if (std::isfinite(value) && std::floor(value) == value && std::abs(value) < 1e15) {
        farKin[index][field] = qint64(value);
    } else {
        // Stored as it is, so a value such as 2.5 reaches kinValidation and is refused there.
        farKin[index][field] = value;
    }
}

// Replaces the link for index: the old one is filtered out, then a new one is appended unless
// strength is "no". The list order thus follows the edits, not the index.
void InheritanceFlow::setMaternalLink(int index, const std::string &strength)
{
    invalidate("special");
    Json &links = answers_["maternalCousins"];
    if (!links.is_array()) {
        links = Json::array();
    }
    Json kept = Json::array();
    for (const auto &link : links) {
        if (numberOf(json::find(link, "index")) != index) {
            kept.push_back(link);
        }
    }
    if (strength != "no") {
        Json link = Json::object();
        link["index"] = index;
        link["strength"] = strength;
        kept.push_back(std::move(link));
    }
    links = std::move(kept);
}

// The counterpart of setMaternalLink: "no" stands for the absence of a link, which that method
// does not store.
std::string InheritanceFlow::maternalLink(int index) const
{
    const Json *links = json::find(answers_, "maternalCousins");
    if (links && links->is_array()) {
        for (const auto &link : *links) {
            if (numberOf(json::find(link, "index")) == index) {
                if (const auto strength = json::text(link, "strength")) {
                    return json::toStd(*strength);
                }
            }
        }
    }
    return "no";
}

} // namespace rarade
