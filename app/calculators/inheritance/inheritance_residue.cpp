// The stages that balance the division: far agnates, awl, residue and radd, the distant kindred, and
// the merge of persons who inherit on two grounds.
#include "app/calculators/inheritance/inheritance_data.h"
#include "app/calculators/inheritance/inheritance_division.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace rarade::inheritance_detail {

namespace {

// Cross-multiplies, so nothing is rounded; this holds only while both denominators are positive.
// For 5/6 against 1 it tests 5·1 < 1·6, which is true.
bool below(const Q &q, const Q &limit)
{
    return q.n() * limit.d() < limit.n() * q.d();
}

using Rank = std::array<qint64, 4>;

// Builds a key that sorts lexicographically, smaller meaning stronger. up is zeroed for nephews so
// that it cannot separate them. A full nephew group with down 1 gives {3, 0, 1, 0}, ahead of any
// group starting with 4.
Rank farRank(const FarGroup &group)
{
    return { group.nephew ? 3 : 4, group.nephew ? 0 : group.up, group.down, group.full ? 0 : 1 };
}

bool isSpouseRow(std::string_view name)
{
    for (std::string_view spouse : { std::string_view("الزوج"), std::string_view("الزوجة") }) {
        if (name == spouse
            || (name.size() > spouse.size() && name.substr(0, spouse.size()) == spouse
                && name[spouse.size()] == ' ')) {
            return true;
        }
    }
    return false;
}

} // namespace

// Settles the far groups ahead of balance(): either all are excluded with zero shares, or the
// best-ranked become the residuary that balance() pays. Null means the stage is done; a text says
// what has to be confirmed first.
const char *Division::farAgnates()
{
    if (farGroups.empty()) {
        return nullptr;
    }
    if (f.maleDescendant || f.maleAscendant || residuary || mushtaraka) {
        // Only picks the name quoted in the reason. The first true test wins, so reordering the
        // chain changes which heir is blamed.
        const std::string_view heir = f.hasSon  ? "الابن"
            : f.grandsonsResiduary              ? "ابن الابن"
            : f.fatherAlive                     ? "الأب"
            : f.grandfatherInherits             ? "الجد لأب"
            : f.brothers > 0                    ? "الأخ الشقيق"
            : f.sisters > 0 && f.heirDescendant ? "الأخت الشقيقة العصبة مع الغير"
            : f.halfBrothers > 0                ? "الأخ لأب"
                                                : "الأخت لأب العصبة مع الغير";
        const std::string reason = "محجوب بوجود " + std::string(heir) + " المقدم عليه في التعصيب";
        for (const FarGroup &group : farGroups) {
            this->group(group.rowName, group.count, Q(0), reason, "251،253،255،257", kindHajb);
        }
        return nullptr;
    }
    // Confirmation matters only while something is left over. With fixed shares at 1 or more the
    // groups are still ranked below, and balance() then gives them zero. Stored groups without
    // farAgnatesYes count as unconfirmed.
    if (below(fixedTotal, Q(1))
        && (!(f.farAgnatesYes || f.farAgnatesNo) || (f.storedFarGroups > 0 && !f.farAgnatesYes)
            || !f.otherFarNo)) {
        return "يلزم تأكيد بيانات العصبات الأبعد وعدم وجود عصبات أخرى غير المدخلة قبل تحديد المستحق للباقي.";
    }

    const auto leading = std::min_element(farGroups.begin(), farGroups.end(),
        [](const FarGroup &a, const FarGroup &b) { return farRank(a) < farRank(b); });
    const Rank best = farRank(*leading);
    const std::string leadingLabel = farLabel(leading->nephew, leading->up, leading->down, leading->full);
    Residuary top { .reason = "الباقي بالتعصيب؛ يشترك المتساوون في الجهة والدرجة والقوة بالتساوي",
        .ref = "251–253" };
    // Groups tied for best share per head: 2 and 3 persons add 5 units, so they take 2/5 and 3/5
    // of the remainder.
    for (const FarGroup &group : farGroups) {
        if (farRank(group) == best) {
            top.list.push_back({ group.rowName, group.count, 1 });
            top.units += group.count;
        }
    }
    residuary = std::move(top);

    // One text per position of Rank, in the same order, because the first differing position
    // serves as the index.
    static constexpr std::array<std::string_view, 4> grounds = {
        "جهة الإخوة مقدمة على جهة العمومة",
        "طبقة العمومة الأقرب مقدمة وفق التفصيل الفقهي العماني",
        "الأقرب درجة مقدم على الأبعد، ولو كان الأبعد شقيق الأصل",
        "الأقوى قرابة مقدم عند التساوي في الجهة والدرجة",
    };
    bool higherUncles = false;
    for (const FarGroup &group : farGroups) {
        higherUncles = higherUncles || (!group.nephew && group.up > 0);
        const Rank rank = farRank(group);
        if (rank == best) {
            continue;
        }
        std::size_t first = 0;
        // Stays inside the array because ranks equal to best were skipped. Best {4, 0, 1, 0}
        // against {4, 0, 1, 1} stops at 3, the strength text.
        while (rank[first] == best[first]) {
            ++first;
        }
        this->group(group.rowName, group.count, Q(0),
            "محجوب بـ" + leadingLabel + "؛ " + std::string(grounds[first]), "251،253", kindHajb);
    }
    notes.push_back(
        "العصبات الأبعد: تقديم الجهة ثم القرب ثم قوة القرابة، وتقاسم المتساوين وفق المواد 251–253. "
        "أبناء الإخوة لا يدخلون في عدد الإخوة الذي ينقص فرض الأم.");
    if (higherUncles) {
        notes.push_back(
            "تفصيل طبقات العمومة في هذه المحاكاة: أعمام المتوفى وبنوهم أولًا، ثم أعمام الأب وبنوهم، ثم "
            "الأصول الأعلى؛ بحسب تيسير أحكام الميراث، ص38 و41، مع ضرورة مراجعة التطبيق قبل الاعتماد.");
    }
    return nullptr;
}

// Tries the outcomes in a fixed order, each relying on the earlier ones not applying: reduction,
// residuary, male ascendant, exact fit, distant kindred, proportional return. A returned text
// leaves the rows unchanged.
const char *Division::balance()
{
    const Q total = fixedTotal;
    if (below(Q(1), total)) {
        for (Row &row : rows) {
            if (row.kind == kindFard) {
                // Multiplying by the inverse of the total brings the sum back to 1: 1/2 and 2/3
                // make 7/6, so they become 3/7 and 4/7.
                row.share = row.share.times(total.d(), total.n());
            }
        }
        if (residuary) {
            for (const Residuary::Entry &entry : residuary->list) {
                group(entry.name, entry.count, Q(0), "لا باقي للتعصيب بعد استغراق الفروض والعول",
                    residuary->ref, kindAsaba);
            }
        }
        notes.push_back("زادت الفروض على التركة؛ خُفضت بنسبة واحدة وفق المادة 260.");
        mode = modeAwl;
        return nullptr;
    }

    // Never negative, since totals above 1 have already returned. distantKindred() reads this
    // member too.
    remainder = Q(1) - total;
    if (residuary) {
        const std::string_view reason
            = remainder.n() != 0 ? residuary->reason : "لم يبق نصيب بعد استغراق الفروض";
        for (const Residuary::Entry &entry : residuary->list) {
            // With 3 units, one person of weight 2 gets 2/3 of the remainder and one of weight 1
            // gets 1/3. A zero remainder still produces the rows.
            group(entry.name, entry.count, remainder.times(entry.count * entry.weight, residuary->units),
                reason, residuary->ref, kindAsaba);
        }
        return nullptr;
    }
    if (f.maleAscendant && !f.maleDescendant) {
        // The ascendant already has a row, so the remainder joins it; an earlier stage must have
        // set ascendantRow. With an heir descendant, 1/6 plus a remainder of 1/3 becomes 1/2 of
        // the mixed kind.
        Row &row = rows[*ascendantRow];
        row.share = row.share + remainder;
        row.kind = f.heirDescendant ? kindFardAsaba : kindAsaba;
        return nullptr;
    }
    if (remainder.n() == 0) {
        return nullptr;
    }
    // Something is left and no agnate takes it, so both denials must be explicit; an unanswered
    // question does not pass as a no.
    if (!f.farAgnatesNo || !f.otherFarNo) {
        return "يلزم تحديد العصبات الأبعد قبل الانتقال إلى الرد أو ذوي الأرحام.";
    }
    // The fixed shares without the spouse's. Zero leaves no relative to return the remainder to,
    // and handling it here also keeps the scaling below from dividing by zero.
    const Q relatives = total - spouseShare;
    if (relatives.n() == 0) {
        if (std::any_of(f.dhawi.begin(), f.dhawi.end(), [](qint64 count) { return count > 0; })) {
            distantKindred();
            return nullptr;
        }
        return f.spouseAlive
            ? "لم يبق إلا الزوج أو الزوجة دون قريب مدخل مستحق. الرد على الزوج المنفرد أو الزوجة "
              "المنفردة لم يُحسم قضائيًا في المراجع المتاحة؛ تبقى هذه الحالة معلّقة."
            : "لم يظهر وارث من الأصناف المدخلة؛ يلزم استكمال بقية الورثة والحقوق المتعلقة بالتركة.";
    }
    if (f.spouseAlive && !f.raddDocumented) {
        return "يلزم تحديد القاعدة التكميلية للرد مع الزوجية؛ الشرح العماني المتاح يحفظ فرض الزوجية ويرد "
               "الباقي على "
               "ذوي الفروض النسبية.";
    }
    const Q rest = Q(1) - spouseShare;
    for (Row &row : rows) {
        if (row.kind == kindFard && !isSpouseRow(row.name)) {
            // Scales the original fixed shares to fill what the spouse leaves. With a husband on
            // 1/4, a daughter on 1/2 and a mother on 1/6, relatives is 2/3 and rest 3/4, so the
            // daughter gets 9/16 and the mother 3/16, together 3/4.
            row.share = row.base.times(relatives.d(), relatives.n()).times(rest.n(), rest.d());
        }
    }
    notes.push_back(f.spouseAlive
            ? "الرد مع الزوجية: حُفظ فرض الزوج أو الزوجات، ووُزع الباقي على أصحاب الفروض "
              "النسبية بنسبة فروضهم. سند تكميلي فقهي: تيسير أحكام الميراث، ص150 و154 و157؛ "
              "ليس حكمًا قضائيًا."
            : "بقي جزء دون عاصب؛ زيدت الفروض بنسبة أنصبتها وفق المادة 259.");
    mode = modeRadd;
    return nullptr;
}

// Divides the remainder set by balance(), so it cannot run before that. The lowest class present
// wins, and its strongest relations are paid. Counts in f.dhawi pair with the table by index, so
// both must keep the same order.
void Division::distantKindred()
{
    const auto &table = inheritanceDhawi();
    int nearest = 5;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (f.dhawi[i] > 0) {
            nearest = std::min(nearest, table[i].klass);
        }
    }
    // Gives portion × remainder to the strongest relations of the candidates, equally per head.
    const auto select = [&](const std::vector<std::size_t> &candidates, Q portion, std::string_view reason) {
        if (candidates.empty()) {
            return;
        }
        int strongest = 4;
        for (std::size_t i : candidates) {
            strongest = std::min(strongest, table[i].strength);
        }
        qint64 total = 0;
        for (std::size_t i : candidates) {
            total += table[i].strength == strongest ? f.dhawi[i] : 0;
        }
        // Weaker relations are left out of the head count. A part of 3/4 over counts of 1 and 3
        // gives 3/16 and 9/16.
        const Q part = portion.times(remainder.n(), remainder.d());
        for (std::size_t i : candidates) {
            if (table[i].strength == strongest) {
                chosenKindred.push_back(i);
                group(table[i].label, f.dhawi[i], part.times(f.dhawi[i], total), reason, table[i].refs,
                    kindRahim);
            }
        }
    };
    // Strength is compared within each side here, so a strong relation on one side does not
    // exclude the other side. A remainder of 3/4 splits into 1/2 and 1/4; a side standing alone
    // takes it all.
    if (nearest == 4) {
        std::vector<std::size_t> fatherSide, motherSide;
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (f.dhawi[i] > 0 && table[i].klass == 4) {
                (table[i].side == "father" ? fatherSide : motherSide).push_back(i);
            }
        }
        constexpr std::string_view reason
            = "من الصنف الرابع؛ ترجيح القوة داخل الجانب وتقسيم الجانبين 2 إلى 1، ثم التسوية بين الأفراد";
        select(fatherSide, motherSide.empty() ? Q(1) : Q(2, 3), reason);
        select(motherSide, fatherSide.empty() ? Q(1) : Q(1, 3), reason);
    } else {
        std::vector<std::size_t> candidates;
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (f.dhawi[i] > 0 && table[i].klass == nearest) {
                candidates.push_back(i);
            }
        }
        select(candidates, Q(1), "استحقاق بالرحم وفق ترتيب الصنف والقوة؛ الذكر والأنثى متساويان");
    }
    // Relations that select() did not record get a zero row, whose reason tells a weaker tie in
    // the winning class from a later class.
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (f.dhawi[i] > 0
            && std::find(chosenKindred.begin(), chosenKindred.end(), i) == chosenKindred.end()) {
            group(table[i].label, f.dhawi[i], Q(0),
                table[i].klass == nearest ? "مؤخر بوجود أقوى قرابة في صنفه وجانبه"
                                          : "مؤخر بوجود صنف أسبق من ذوي الأرحام",
                table[i].refs, kindHajb);
        }
    }
    notes.push_back(
        "توزيع بالرحم للأقارب المباشرين المدعومين؛ الأولوية للترتيب القانوني في 262–266، والمساواة بين "
        "الذكر والأنثى في 271. شرط الانتقال للرحم مستند إلى مرجع فقهي عماني؛ وتراعى 281/ج.");
    if (f.spouseAlive) {
        notes.push_back(
            "حُفظ فرض الزوجية، ووُزع الباقي على ذوي الأرحام؛ لا يُعامل أولاد البنات كفرع وارث يخفض فرض "
            "الزوجية.");
    }
    mode = modeKindred;
}

// The counterpart of distantKindred() for when a fixed-share relative or an agnate comes first:
// the whole table is passed on with zero shares, counts of zero included.
void Division::unchosenKindred()
{
    const auto &table = inheritanceDhawi();
    for (std::size_t i = 0; i < table.size(); ++i) {
        group(table[i].label, f.dhawi[i], Q(0), "لا يستحق بالرحم مع وجود صاحب فرض نسبي أو عاصب مقدم عليه",
            "262؛ شرط الاستحقاق: شرح فقهي عماني", kindHajb);
    }
}

// Joins the two rows of a person who inherits on two grounds. It only adds shares up, so they must
// be final by now. If a row is not found, links handled before it stay merged.
const char *Division::mergeTwoGrounds()
{
    for (const DualLink &link : dualLinks) {
        const std::string cousinName = "تعصيب " + link.personId;
        const auto base = std::find_if(
            rows.begin(), rows.end(), [&](const Row &row) { return row.name == link.baseName; });
        const auto cousin
            = std::find_if(rows.begin(), rows.end(), [&](const Row &row) { return row.name == cousinName; });
        if (base == rows.end() || cousin == rows.end()) {
            return "تعذر ربط جهتي الإرث بالشخص نفسه؛ راجع بيانات القرابة.";
        }
        const std::string_view baseLabel = link.husband ? "جهة الزوجية" : "جهة الإخوة لأم";
        const std::string_view cousinLabel = "جهة بنوة العمومة";
        const auto component = [](std::string_view label, const Row &row) {
            Json value = reservedObject(5);
            append(value, "label", label);
            append(value, "share", row.share.toJson());
            append(value, "reason", row.reason);
            append(value, "ref", row.ref);
            append(value, "kind", row.kind);
            return value;
        };
        base->personId = link.personId;
        // Both rows are copied before base changes; afterwards its share, kind and reason describe
        // the sum.
        base->components = Json::array({ component(baseLabel, *base), component(cousinLabel, *cousin) });

        // Takes what follows the first hyphen. Without one, npos + 1 wraps to 0 and the whole id
        // is used.
        const std::string index
            = link.husband ? std::string() : link.personId.substr(link.personId.find('-') + 1);
        base->name = (link.husband ? std::string("الزوج") : "الأخ لأم " + index) + " · ابن عم "
            + (link.full ? "شقيق" : "لأب");
        const bool basePart = base->share.n() > 0;
        const bool cousinPart = cousin->share.n() > 0;
        const Q sum = base->share + cousin->share;
        // A husband with 1/2 as spouse and 1/2 as cousin ends with 1 and the mixed kind; if one
        // ground is empty, the other names the kind. A zero sum counts as excluded only when both
        // grounds were.
        if (sum.n() != 0) {
            base->kind = basePart && cousinPart ? kindFardAsaba : basePart ? kindFard : kindAsaba;
        } else {
            base->kind = base->kind == kindHajb && cousin->kind == kindHajb ? kindHajb : kindAsaba;
        }
        base->share = sum;
        base->reason = std::string(baseLabel) + ": " + base->reason + "؛ " + std::string(cousinLabel) + ": "
            + cousin->reason;
        base->ref += link.husband ? "؛ 256/2" : "؛ 256/3";
        // Comes last because erasing can invalidate base. It also shifts later rows, so a position
        // saved earlier, such as ascendantRow, may no longer fit.
        rows.erase(cousin);
    }
    if (!dualLinks.empty()) {
        notes.push_back(
            "المادة 256/2–3: حساب كل جهة على حدة ثم جمع نصيب الشخص في صف واحد قبل تسوية البيسات. لا "
            "يضاعف عدد الإخوة لأم، وقد تُحجب جهة دون الأخرى. أعداد أبناء العم في قسم العصبات تخص "
            "الأشخاص الآخرين فقط.");
    }
    return nullptr;
}

} // namespace rarade::inheritance_detail
