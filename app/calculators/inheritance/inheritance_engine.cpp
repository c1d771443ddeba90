/*
 * Turns an answers map into inheritance rows with exact fractions and whole baisa amounts.
 * calculateInheritance reads the input over the defaults, checks the numbers, the kinship links
 * and the settled facts in a fixed order, and stops with a text at the first failure. It then
 * fills a Facts record, hands it to a Division whose stages append rows in sequence, and confirms
 * that the shares add up to exactly 1 before settle turns them into money. The checks come first
 * because later helpers read the map without testing it again. Fraction arithmetic stays in 64
 * bits and widens to 128 when a product or sum overflows.
 */
#include "app/calculators/inheritance/inheritance_engine.h"

#include "app/calculators/core/wide_int.h"
#include "app/calculators/inheritance/inheritance_amount.h"
#include "app/calculators/inheritance/inheritance_data.h"
#include "app/calculators/inheritance/inheritance_division.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace rarade {

using namespace inheritance_detail;

namespace {

using i128 = Int128;

// Euclid's algorithm on absolute values, so the result is not negative, and a zero on one side
// gives the other's magnitude. For -12 and 18 the pair runs (12, 18), (18, 12), (12, 6), (6, 0)
// and gives 6.
i128 gcd128(i128 a, i128 b)
{
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0) {
        const i128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Reduces a wide numerator and denominator; the engine's bounds keep the result within 64 bits.
Q reduced(i128 n, i128 d)
{
    const i128 g = gcd128(n, d);
    if (g > 1) {
        n /= g;
        d /= g;
    }
    Q_ASSERT(n >= INT64_MIN && n <= INT64_MAX && d >= INT64_MIN && d <= INT64_MAX);
    return Q(qint64(n), qint64(d));
}

// Adds or subtracts by cross-multiplying: 1/4 + 1/6 gives left 6, right 4, denominator 24 and
// numerator 10, which the constructor reduces to 5/12. An overflow in any of the four operations
// sends the whole calculation to the 128-bit path.
Q combine(const Q &a, const Q &b, bool add)
{
    qint64 left, right, denominator, numerator;
    if (!__builtin_mul_overflow(a.n(), b.d(), &left) && !__builtin_mul_overflow(b.n(), a.d(), &right)
        && !__builtin_mul_overflow(a.d(), b.d(), &denominator)
        && !(add ? __builtin_add_overflow(left, right, &numerator)
                 : __builtin_sub_overflow(left, right, &numerator))) {
        return Q(numerator, denominator);
    }
    const i128 l = i128(a.n()) * b.d();
    const i128 r = i128(b.n()) * a.d();
    return reduced(add ? l + r : l - r, i128(a.d()) * b.d());
}

} // namespace

// Divides out the greatest common divisor, so equal values have equal fields and the defaulted ==
// works: 2/4 is stored as 1/2 and 0/5 as 0/1. std::gcd is not negative, so a minus sign stays on
// the side where the caller put it; comparisons therefore expect positive denominators.
Q::Q(qint64 numerator, qint64 denominator)
{
    if (denominator == 0) {
        throw std::domain_error("Integer division by zero");
    }
    const qint64 g = std::gcd(numerator, denominator);
    n_ = numerator / g;
    d_ = denominator / g;
}

Q Q::operator+(const Q &other) const
{
    return combine(*this, other, true);
}

Q Q::operator-(const Q &other) const
{
    return combine(*this, other, false);
}

// Splitting 1/4 among three is times(1, 3), which gives 1/12. A zero b ends in the constructor's
// domain_error on either path.
Q Q::times(qint64 a, qint64 b) const
{
    qint64 numerator, denominator;
    if (!__builtin_mul_overflow(n_, a, &numerator) && !__builtin_mul_overflow(d_, b, &denominator)) {
        return Q(numerator, denominator);
    }
    return reduced(i128(n_) * a, i128(d_) * b);
}

Json Q::toJson() const
{
    Json value = reservedObject(2);
    append(value, "n", n_);
    append(value, "d", d_);
    return value;
}

Json cloneKin(const Json &answers)
{
    // get_ref throws the type error for anything but a map; a Json copy shares nothing with its source.
    answers.get_ref<const Json::object_t &>();
    return answers;
}

// Starts from the default case and overwrites the answers that bring in a relative, so the other
// keys, the estate amount included, keep their default values.
Json newInheritance()
{
    Json answers = cloneKin(inheritanceDefaults());
    answers["married"] = "no";
    answers["mother"] = "no";
    answers["brothers"] = 0;
    answers["halfBrothers"] = 0;
    answers["confirmed"] = false;
    return answers;
}

namespace {

// Returns a pointer into the map, valid while the map lives and is not changed. Anything that is
// not an object yields null, so nested entries can be probed before their type is checked, as
// kinProblem does.
const Json *member(const Json &map, std::string_view key)
{
    if (!map.is_object()) {
        return nullptr;
    }
    for (const auto &[name, value] : map.get_ref<const Json::object_t &>()) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

// An answers map read through the defaults: the engine's merge without copying either map. A key of
// the input hides the default; keys the engine does not know are never asked for.
class Answers {
public:
    explicit Answers(const Json &input, const Json *defaults = nullptr)
        : input_(input)
        , defaults_(defaults)
    {
    }

    // A key that is present wins even when its value is null or of the wrong type. An input with a
    // null "wives" therefore stops on the numbers rule and does not fall back to the default
    // count.
    const Json *get(std::string_view key) const
    {
        if (const Json *value = member(input_, key)) {
            return value;
        }
        return defaults_ ? member(*defaults_, key) : nullptr;
    }

private:
    const Json &input_;
    // Null when a map has to stand on its own, as in kinValidation, where a missing farKin is a
    // problem; calculateInheritance passes the defaults and so accepts partial maps.
    const Json *defaults_;
};

const Json *member(const Answers &answers, std::string_view key)
{
    return answers.get(key);
}

// A null pointer or a value that is not a string matches no text, so a missing answer is neither
// "yes" nor "no".
bool isText(const Json *value, std::string_view text)
{
    return value && value->is_string() && value->get_ref<const std::string &>() == text;
}

bool isText(const Json &map, std::string_view key, std::string_view text)
{
    return isText(member(map, key), text);
}

bool isText(const Answers &answers, std::string_view key, std::string_view text)
{
    return isText(answers.get(key), text);
}

// A JSON integer (never a real such as 2.0) that fits in 64 signed bits.
std::optional<qint64> storedInteger(const Json *value)
{
    if (!value || !value->is_number_integer()) {
        return std::nullopt;
    }
    // nlohmann keeps parsed non-negative integers in an unsigned form. Reading one above INT64_MAX
    // as signed would turn it negative, so that case is refused first.
    if (value->is_number_unsigned()) {
        const auto v = value->get<std::uint64_t>();
        if (v > std::uint64_t(INT64_MAX)) {
            return std::nullopt;
        }
        return qint64(v);
    }
    return value->get<std::int64_t>();
}

bool inRange(const std::optional<qint64> &value, qint64 low, qint64 high)
{
    return value && *value >= low && *value <= high;
}

// Returns the first problem's text, or null when all is sound. buildLinksAndGroups depends on a
// null result: it dereferences farKin, maternalCousins and their integers unchecked.
const char *kinProblem(const Answers &answers)
{
    const Json *farKin = member(answers, "farKin");
    if (!farKin || !farKin->is_array() || farKin->size() > 32) {
        return "تدعم التجربة حتى 32 مجموعة من العصبات الأبعد.";
    }
    std::vector<std::string> seen;
    for (const Json &group : *farKin) {
        const Json *kind = member(group, "kind");
        const Json *strength = member(group, "strength");
        const bool nephew = isText(kind, "nephew");
        const auto up = storedInteger(member(group, "up"));
        const auto down = storedInteger(member(group, "down"));
        const auto count = storedInteger(member(group, "count"));
        // The short-circuit order matters: up and down are dereferenced after the tests for a
        // missing value. A nephew chain starts at a brother's son, so up must be 0 and down at
        // least 1, while an uncle may have down 0, the uncle himself.
        if (!group.is_object() || !(nephew || isText(kind, "uncle"))
            || !(isText(strength, "full") || isText(strength, "paternal")) || !up || !down || !count
            || !inRange(count, 1, 30) || !inRange(up, 0, 20) || !inRange(down, 0, 20)
            || (nephew && (*up != 0 || *down < 1))) {
            return "تحقق من القرابة: العدد 1–30، وحلقات النسب 0–20، وسلسلة أبناء الإخوة تبدأ بابن واحد على "
                   "الأقل، وكل الوسائط ذكور.";
        }
        // Identifies the relation and leaves the count out: a full uncle's son becomes
        // uncle:0:1:full, so two such groups collide whatever their counts.
        std::string description = kind->get_ref<const std::string &>() + ':' + std::to_string(*up) + ':'
            + std::to_string(*down) + ':' + strength->get_ref<const std::string &>();
        if (std::find(seen.begin(), seen.end(), description) != seen.end()) {
            return "توجد مجموعتان للقرابة نفسها؛ اجمع عددهما في مجموعة واحدة أو عدّل سلسلة النسب.";
        }
        seen.push_back(std::move(description));
    }
    const Json *dualSpouse = member(answers, "dualSpouse");
    const bool noDualSpouse = isText(dualSpouse, "no");
    if (!noDualSpouse && !isText(dualSpouse, "cousinFull") && !isText(dualSpouse, "cousinPaternal")) {
        return "قرابة الزوج أو الزوجة الإضافية غير محددة أو غير مدعومة؛ تدعم التجربة الزوج ابن العم الشقيق "
               "أو "
               "لأب وفق 256/2.";
    }
    if (!noDualSpouse && !(isText(answers, "sex", "female") && isText(answers, "married", "yes"))) {
        return "صفة الزوج ابن العم تتطلب متوفاة لها زوج حي.";
    }
    const Json *dualMaternal = member(answers, "dualMaternal");
    const bool dualMaternalYes = isText(dualMaternal, "yes");
    if (!dualMaternalYes && !isText(dualMaternal, "no")) {
        return "حدد ما إذا كان أحد الإخوة لأم هو نفسه ابن عم؛ القرابات الأخرى غير المدعومة تحتاج مراجعة.";
    }
    const Json *links = member(answers, "maternalCousins");
    if (!links || !links->is_array() || links->size() > 30) {
        return "تحقق من روابط الإخوة لأم وأبناء العم.";
    }
    // The number of maternal half-siblings as the questionnaire may hold it (2.0 counts as 2 here).
    double maternal = 0;
    // Without a readable count maternal stays 0, and any link then fails the range test below,
    // since indexes start at 1. With a count of 2, indexes 1 and 2 pass and 3 fails.
    if (const Json *value = member(answers, "maternal"); value && value->is_number()) {
        maternal = value->get<double>();
    }
    std::vector<qint64> indexes;
    for (const Json &link : *links) {
        const auto index = storedInteger(member(link, "index"));
        const Json *strength = member(link, "strength");
        if (!link.is_object() || !index || *index < 1 || double(*index) > maternal
            || !(isText(strength, "full") || isText(strength, "paternal"))
            || std::find(indexes.begin(), indexes.end(), *index) != indexes.end()) {
            return "اربط كل أخ لأم مرة واحدة برقم صحيح ضمن العدد المدخل، وحدد العم الشقيق أو لأب.";
        }
        indexes.push_back(*index);
    }
    if (dualMaternalYes && links->empty()) {
        return "اختر الأخ لأم الذي يكون ابن عم وحدد صلته.";
    }
    if (!dualMaternalYes && !links->empty()) {
        return "توجد روابط قرابة مع إجابة تنفيها؛ راجع البيانات.";
    }
    return nullptr;
}

} // namespace

std::optional<QString> kinValidation(const Json &answers)
{
    if (const char *problem = kinProblem(Answers(answers))) {
        return QString::fromUtf8(problem);
    }
    return std::nullopt;
}

// Picks the base relative first, a brother or the uncle at height up, then puts one word for son
// in front per generation down. A full uncle with up 0 and down 2 gives "ابن ابن العم الشقيق". For
// a nephew, up is ignored.
std::string inheritance_detail::farLabel(bool nephew, qint64 up, qint64 down, bool full)
{
    const std::string strength = full ? "الشقيق" : "لأب";
    std::string base;
    if (nephew) {
        base = "الأخ " + strength;
    } else if (up == 0) {
        base = "العم " + strength;
    } else if (up == 1) {
        base = "عم الأب " + strength;
    } else if (up == 2) {
        base = "عم الجد لأب " + strength;
    } else {
        base = "عم الأصل الأبوي في الجيل " + std::to_string(up) + " (" + strength + ")";
    }
    if (down == 0) {
        return base;
    }
    if (down <= 3) {
        std::string label;
        for (qint64 i = 0; i < down; ++i) {
            label += "ابن ";
        }
        return label + base;
    }
    return "سليل " + base + " عبر " + std::to_string(down) + " أبناء ذكور";
}

// Checks the two chain lengths alone: a kind other than nephew reads as an uncle and a strength
// other than full as paternal. A label is thus no proof of a sound group; kinValidation decides
// that.
QString farKinLabel(const Json &group)
{
    const auto up = storedInteger(member(group, "up"));
    const auto down = storedInteger(member(group, "down"));
    // A negative link count (while the user is still typing) is as incomplete as a missing one.
    if (!up || !down || *up < 0 || *down < 0) {
        return QString::fromUtf8("سلسلة قرابة غير مكتملة");
    }
    return QString::fromStdString(
        farLabel(isText(group, "kind", "nephew"), *up, *down, isText(group, "strength", "full")));
}

// Needs the counts and the yes/no facts filled in first, and sets its flags in dependency order:
// granddaughtersInherit reads hasSon and grandsonsResiduary, and maleAscendant reads
// grandfatherInherits.
void Facts::deriveFlags()
{
    hasSon = sons > 0;
    grandsonsResiduary = sons == 0 && grandsons > 0;
    // Two daughters shut the granddaughters out unless a grandson is residuary: with 2 daughters
    // and 1 granddaughter this is false, with a grandson added it is true, and a son makes it
    // false.
    granddaughtersInherit = !hasSon && granddaughters > 0 && (grandsonsResiduary || daughters < 2);
    maleDescendant = hasSon || grandsonsResiduary;
    heirDescendant = hasSon || daughters > 0 || grandsonsResiduary || granddaughtersInherit;
    grandfatherInherits = !fatherAlive && grandfatherYes;
    maleAscendant = fatherAlive || grandfatherInherits;
    // No exclusion is applied here: siblings whom another heir shuts out still count.
    siblingCount = brothers + sisters + halfBrothers + halfSisters + maternal;
}

// The returned index names a new row when count is positive; otherwise nothing is appended and the
// index equals the size of rows. A total of 1/8 for two gives 1/16 each, with 1 and 2 after the
// name. kind is kept as a view, so its text must outlive the rows.
std::size_t Division::group(std::string_view name, qint64 count, Q total, std::string_view reason,
    std::string_view ref, std::string_view kind)
{
    const std::size_t first = rows.size();
    if (count <= 0) {
        return first;
    }
    const Q each = count == 1 ? total : total.times(1, count);
    for (qint64 i = 1; i <= count; ++i) {
        Row row;
        row.name = count == 1 ? std::string(name) : std::string(name) + ' ' + std::to_string(i);
        row.share = each;
        row.base = each;
        row.reason = reason;
        row.ref = ref;
        row.kind = kind;
        rows.push_back(std::move(row));
    }
    return first;
}

namespace {

constexpr const char *numbersStop
    = "أدخل أعدادًا صحيحة من 0 إلى 30، و1–4 زوجات، ومبلغًا غير سالب حتى ثلاث منازل عشرية.";

Json stopResult(std::string_view message)
{
    Json result = reservedObject(3);
    append(result, "rows", Json::array());
    append(result, "message", message);
    append(result, "mode", modeReview);
    return result;
}

// A number of the answers map as a whole count: an integer, or a real with no fraction.
std::optional<qint64> wholeCount(const Json *value)
{
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        const auto v = storedInteger(value);
        return v && *v >= 0 ? v : std::nullopt;
    }
    // 2.0 becomes 2 and 2.5 is refused. This is looser than storedInteger, which the kinship
    // chains use and which refuses 2.0 as well.
    const double v = value->get<double>();
    if (!std::isfinite(v) || v < 0 || v != std::floor(v) || v > 1e6) {
        return std::nullopt; // the bound only keeps the conversion defined; 30 is checked later
    }
    return qint64(v);
}

// Entry steps 2 and 3 for every count: the value, or nothing when it breaks the numbers rule.
struct CountKey {
    std::string_view key;
    qint64 Facts::*field;
};

constexpr CountKey countKeys[] = {
    { "wives", &Facts::wives },
    { "sons", &Facts::sons },
    { "daughters", &Facts::daughters },
    { "grandsons", &Facts::grandsons },
    { "granddaughters", &Facts::granddaughters },
    { "brothers", &Facts::brothers },
    { "sisters", &Facts::sisters },
    { "halfBrothers", &Facts::halfBrothers },
    { "halfSisters", &Facts::halfSisters },
    { "maternal", &Facts::maternal },
};

// Which two-ground links the entry derives (Part of step 9), and the far groups with them.
void buildLinksAndGroups(const Answers &merged, const Facts &facts, Division &division)
{
    if (!isText(merged, "dualSpouse", "no")) {
        division.dualLinks.push_back({ .baseName = "الزوج",
            .personId = "husband",
            .full = isText(merged, "dualSpouse", "cousinFull"),
            .husband = true });
    }
    for (const Json &link : *member(merged, "maternalCousins")) {
        const std::string index = std::to_string(*storedInteger(member(link, "index")));
        // Follows the numbering of group: a single person has a bare name, and two or more carry a
        // number from 1.
        division.dualLinks.push_back({ .baseName = facts.maternal > 1 ? "أخ/أخت لأم " + index : "أخ/أخت لأم",
            .personId = "maternal-" + index,
            .full = isText(link, "strength", "full"),
            .husband = false });
    }
    for (const Json &stored : *member(merged, "farKin")) {
        FarGroup group;
        group.nephew = isText(stored, "kind", "nephew");
        group.up = *storedInteger(member(stored, "up"));
        group.down = *storedInteger(member(stored, "down"));
        group.full = isText(stored, "strength", "full");
        group.count = *storedInteger(member(stored, "count"));
        group.rowName = farLabel(group.nephew, group.up, group.down, group.full);
        division.farGroups.push_back(std::move(group));
    }
    // Each two-ground person also enters as a far group of one, an uncle's son (up 0, down 1),
    // with link pointing back into dualLinks. These follow the stored groups, so
    // Facts::storedFarGroups marks where they begin.
    for (std::size_t i = 0; i < division.dualLinks.size(); ++i) {
        FarGroup group;
        group.up = 0;
        group.down = 1;
        group.count = 1;
        group.full = division.dualLinks[i].full;
        group.link = int(i);
        group.rowName = "تعصيب " + division.dualLinks[i].personId;
        division.farGroups.push_back(std::move(group));
    }
}

// Settlement to the baisa by the largest remainder; equal remainders keep row order.
void settle(std::vector<Row> &rows, qint64 estate)
{
    struct Record {
        i128 d;
        std::size_t index;
        i128 r;
    };
    std::vector<Record> records;
    // The baisa not yet handed out. Rows first get their share rounded down, and the rest goes out
    // one by one. For 100 baisa over 1/2, 1/3 and 1/6 they get 50, 33 and 16; the last baisa goes
    // to the 1/6 row, whose remainder 4/6 beats 1/3.
    i128 left = estate;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Q &share = rows[i].share;
        const i128 product = i128(estate) * share.n();
        rows[i].baisa = qint64(product / share.d());
        left -= rows[i].baisa;
        // A row with no share stays out of the records, so it cannot receive a leftover baisa.
        if (share.n() != 0) {
            records.push_back({ share.d(), i, product % share.d() });
        }
    }
    // Compares the remainders r/d exactly by cross-multiplication. The stable sort keeps ties in
    // row order, so three equal shares of 100 give 34, 33 and 33.
    std::stable_sort(records.begin(), records.end(),
        [](const Record &a, const Record &b) { return a.r * b.d > b.r * a.d; });
    // Holds because the caller has checked that the shares add up to 1: a record loses less than
    // one baisa to rounding, so left stays below the number of records and the loop stays inside
    // the vector.
    Q_ASSERT(left >= 0 && left < i128(records.size()) + 1);
    for (std::size_t k = 0; k < std::size_t(left); ++k) {
        ++rows[records[k].index].baisa;
    }
}

Json rowJson(const Row &row)
{
    Json value = reservedObject(9);
    append(value, "name", row.name);
    append(value, "share", row.share.toJson());
    append(value, "base", row.base.toJson());
    append(value, "reason", row.reason);
    append(value, "ref", row.ref);
    append(value, "kind", row.kind);
    if (!row.personId.empty()) {
        append(value, "personId", row.personId);
        append(value, "components", Json(row.components));
    }
    append(value, "baisa", row.baisa);
    return value;
}

} // namespace

Json calculateInheritance(const Json &answers)
{
    // 1. The input read over the defaults; unknown keys are ignored. A non-map argument fails like
    // cloneKin. The engine only reads, so the caller's map is never changed.
    answers.get_ref<const Json::object_t &>();
    const Answers merged(answers, &inheritanceDefaults());

    // 2 and 3. Numbers.
    Facts facts;
    for (const CountKey &count : countKeys) {
        const auto value = wholeCount(member(merged, count.key));
        // The lower bound of 1 for wives applies even when the deceased is a woman or unmarried,
        // so 0 wives is stopped here and the answer has to be 1 where it does not matter.
        const qint64 low = count.key == "wives" ? 1 : 0;
        const qint64 high = count.key == "wives" ? 4 : 30;
        if (!inRange(value, low, high)) {
            return stopResult(numbersStop);
        }
        facts.*count.field = *value;
    }
    const auto &dhawi = inheritanceDhawi();
    // Slot i of facts.dhawi belongs to row i of the table, so the table may not hold more than
    // dhawiCount rows.
    for (std::size_t i = 0; i < dhawi.size(); ++i) {
        const auto value = wholeCount(member(merged, dhawi[i].key));
        if (!inRange(value, 0, 30)) {
            return stopResult(numbersStop);
        }
        facts.dhawi[i] = *value;
    }
    // Read without a null test: the defaults supply the key when the input lacks it. The same goes
    // for confirmed below.
    const Json *amount = member(merged, "amount");
    const std::optional<qint64> estate = estateBaisa(*amount);
    if (!estate) {
        return stopResult(numbersStop);
    }

    // 4 to 8. Links, identity, confirmation, unsettled facts.
    if (const char *problem = kinProblem(merged)) {
        return stopResult(problem);
    }
    if (!(isText(merged, "sex", "male") || isText(merged, "sex", "female"))
        || !(isText(merged, "married", "yes") || isText(merged, "married", "no"))) {
        return stopResult("حدد جنس المتوفى وحالة الزوجية.");
    }
    if (const Json *confirmed = member(merged, "confirmed");
        !confirmed->is_boolean() || !confirmed->get<bool>()) {
        return stopResult("أكّد اكتمال البيانات وتسوية الحقوق السابقة على توزيع الإرث.");
    }
    // Here deeper and otherAncestors fail on "unknown" alone; other answers than "no" are left to
    // the separate tests below, which give a more specific text.
    bool settled = isText(merged, "special", "no") && !isText(merged, "deeper", "unknown")
        && !isText(merged, "otherAncestors", "unknown");
    for (const char *key :
        { "father", "mother", "grandfather", "maternalGrandmother", "paternalGrandmother" }) {
        settled = settled && (isText(merged, key, "yes") || isText(merged, key, "no"));
    }
    if (!settled) {
        return stopResult("توجد حالة خاصة أو معلومة غير محسومة؛ يلزم استكمالها قبل القسمة.");
    }
    if (!isText(merged, "deeper", "no")) {
        return stopResult(
            "أضيفت ذرية بدرجات أبعد؛ يلزم تحديد سلسلة القرابة ودرجاتها. تدعم التجربة أحفاد الجيل "
            "المباشر فقط.");
    }
    if (!isText(merged, "otherAncestors", "no")) {
        return stopResult(
            "الأصول الأبعد تحتاج تحديد سلسلة القرابة والدرجات؛ لم يُفعّل هذا المسار. أبو الأم مدعوم "
            "في قسم ذوي الأرحام.");
    }
    if (!isText(merged, "otherDhawi", "no")) {
        return stopResult(
            "يلزم تحديد بقية ذوي الأرحام ودرجاتهم؛ يدعم هذا النموذج الأقارب المباشرين المعروضين فقط.");
    }

    // 9. Links, far groups and the case flags.
    facts.female = isText(merged, "sex", "female");
    facts.spouseAlive = isText(merged, "married", "yes");
    facts.fatherAlive = isText(merged, "father", "yes");
    facts.motherAlive = isText(merged, "mother", "yes");
    facts.grandfatherYes = isText(merged, "grandfather", "yes");
    facts.maternalGrandmotherYes = isText(merged, "maternalGrandmother", "yes");
    facts.paternalGrandmotherYes = isText(merged, "paternalGrandmother", "yes");
    facts.farAgnatesYes = isText(merged, "farAgnates", "yes");
    facts.farAgnatesNo = isText(merged, "farAgnates", "no");
    facts.otherFarNo = isText(merged, "otherFar", "no");
    facts.raddDocumented = isText(merged, "raddBasis", "documented");
    facts.storedFarGroups = member(merged, "farKin")->size();
    // Comes after the raw facts, which it reads, and before the basis test and the division, which
    // read its flags. Division keeps a reference to facts, so facts has to stay alive while
    // division is used.
    facts.deriveFlags();
    Division division(facts);
    buildLinksAndGroups(merged, facts, division);

    // 10. Basis.
    if (!isText(merged, "basis", "statute")) {
        const bool kindred
            = std::any_of(facts.dhawi.begin(), facts.dhawi.end(), [](qint64 c) { return c > 0; });
        // Without the statute as basis the division still runs, unless one of these heirs, whose
        // right depends on that basis, is present.
        if (facts.daughters > 0 || facts.granddaughtersInherit || facts.grandfatherInherits || kindred) {
            return stopResult("أساس التطبيق غير محسوم؛ يلزم تحديد أثر المادة 281 على ميراث البنت والجد وذوي "
                              "الأرحام.");
        }
    }

    // The division.
    division.spouseAndAscendants();
    division.descendants();
    division.siblings();
    // Copied here, so the "initial" figure is the total after the first three stages, whatever the
    // later ones do to fixedTotal.
    const Q initial = division.fixedTotal;
    if (const char *stop = division.farAgnates()) {
        return stopResult(stop);
    }
    if (const char *stop = division.balance()) {
        return stopResult(stop);
    }
    if (division.mode != modeKindred) {
        division.unchosenKindred();
    }
    if (const char *stop = division.mergeTwoGrounds()) {
        return stopResult(stop);
    }

    // An exact test in fractions: 1/2 + 1/3 + 1/6 runs 5/6, then 36/36, stored as 1/1 and equal to
    // Q(1). It has to precede settle, whose leftover loop relies on a full distribution.
    Q sum { 0 };
    for (const Row &row : division.rows) {
        sum = sum + row.share;
    }
    if (!(sum == Q(1))) {
        return stopResult("لم تكتمل القسمة؛ يلزم استكمال بيانات المسألة.");
    }
    settle(division.rows, *estate);

    Json rows = Json::array();
    rows.get_ref<Json::array_t &>().reserve(division.rows.size());
    for (const Row &row : division.rows) {
        rows.push_back(rowJson(row));
    }
    Json notes = Json::array();
    for (std::string_view note : division.notes) {
        notes.push_back(note);
    }
    Json result = reservedObject(5);
    append(result, "rows", std::move(rows));
    append(result, "message", nullptr);
    append(result, "mode", division.mode);
    append(result, "initial", initial.toJson());
    append(result, "notes", std::move(notes));
    return result;
}

} // namespace rarade
