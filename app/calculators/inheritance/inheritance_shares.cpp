// The fixed-share stages of the division: spouse, parents and grandparents; children and son's
// children; siblings with the shared-third case.
#include "app/calculators/inheritance/inheritance_division.h"

namespace rarade::inheritance_detail {

// Has to run before siblings(), which reads the eligibleGrandmothers list filled here. Every
// nonzero share is passed to both group() and addFixed() with the same value, so change the two
// together. Excluded relatives still get a row, with a zero share and kindHajb.
void Division::spouseAndAscendants()
{
    if (f.grandfatherInherits && f.brothers + f.sisters + f.halfBrothers + f.halfSisters > 0) {
        notes.push_back("محاكاة ترتيب جهات العصبة في 251 و253: يقدم الجد لأب على الإخوة. يؤيده شرح قانوني في "
                        "كتاب الميزان 2018، ص138؛ ليس حكمًا قضائيًا، وتراعى 281/ج.");
    }

    if (f.spouseAlive) {
        // One total covers all the wives: one wife or four share the same 1/4, or 1/8 beside an
        // inheriting descendant. The count passed to group() carries the number of heads.
        const Q total
            = f.female ? (f.heirDescendant ? Q(1, 4) : Q(1, 2)) : (f.heirDescendant ? Q(1, 8) : Q(1, 4));
        group(f.female ? "الزوج" : "الزوجة", f.female ? 1 : f.wives, total,
            f.heirDescendant ? "فرض الزوجية مع وجود فرع وارث" : "فرض الزوجية دون فرع وارث", "243–245");
        // Kept because the mother's share below may be a third of what the spouse leaves.
        spouseShare = total;
        addFixed(total);
    }

    if (f.motherAlive) {
        Q share { 1, 3 };
        std::string_view reason = "الثلث";
        if (f.heirDescendant) {
            share = Q(1, 6);
            reason = "السدس لوجود فرع وارث";
        } else if (f.siblingCount >= 2) {
            // Tested before the father-and-spouse case, so with two siblings the mother gets 1/6
            // even when both of those are alive.
            share = Q(1, 6);
            reason = "السدس لوجود اثنين فأكثر من الإخوة، ولو حُجبوا";
        } else if (f.fatherAlive && f.spouseAlive) {
            // With a husband's 1/2 this is (1 - 1/2) / 3 = 1/6; with a wife's 1/4 it is (1 - 1/4)
            // / 3 = 1/4.
            share = (Q(1) - spouseShare).times(1, 3);
            reason = "ثلث الباقي بعد فرض الزوجية";
        }
        group("الأم", 1, share, reason, "247–249");
        addFixed(share);
    }

    if (f.maternalGrandmotherYes) {
        if (f.motherAlive) {
            group("أم الأم", 1, Q(0), "محجوبة بالأم", "248", kindHajb);
        } else {
            // Only collected at this point, because each grandmother's share depends on how many
            // qualify in the end.
            eligibleGrandmothers.push_back("أم الأم");
        }
    }
    if (f.paternalGrandmotherYes) {
        if (f.motherAlive) {
            group("أم الأب", 1, Q(0), "محجوبة بالأم", "248", kindHajb);
        } else if (f.fatherAlive) {
            group("أم الأب", 1, Q(0), "محجوبة بالأب الذي تدلي به", "248", kindHajb);
        } else {
            eligibleGrandmothers.push_back("أم الأب");
        }
    }
    // One grandmother takes 1/6 and two take 1/12 each. When none qualifies the loop body never
    // runs, so a zero denominator is never built.
    const auto grandmothers = qint64(eligibleGrandmothers.size());
    for (std::string_view name : eligibleGrandmothers) {
        group(name, 1, Q(1, 6 * grandmothers), "نصيبها من السدس المشترك للجدات المستحقات", "248");
        addFixed(Q(1, 6 * grandmothers));
    }

    if (f.grandfatherYes && f.fatherAlive) {
        group("أبو الأب", 1, Q(0), "محجوب بالأب الأقرب", "251،253", kindHajb);
    }

    if (f.maleAscendant) {
        // The father is preferred over the grandfather, so a single ascendant row is made even
        // when both are alive.
        const std::string_view name = f.fatherAlive ? "الأب" : "أبو الأب";
        if (f.heirDescendant) {
            const std::string reason
                = f.maleDescendant ? "السدس مع الفرع الوارث" : "السدس مع الفرع الوارث، وله الباقي إن وجد";
            // The 1/6 is fixed in both cases; the reason text mentions the remainder only when no
            // male descendant exists.
            ascendantRow = group(name, 1, Q(1, 6), reason, "248،256");
            addFixed(Q(1, 6));
        } else {
            // A zero share with kindAsaba means an heir waiting for the remainder, not an excluded
            // one, and nothing goes to addFixed().
            ascendantRow = group(name, 1, Q(0), "الباقي بالتعصيب", "251–253", kindAsaba);
        }
    }
}

// Settles the nearer degree first: a son ends the method, then daughters take their fixed share,
// and the son's children are judged in the light of both. Residuary heirs are only recorded in
// residuary, without addFixed(), since their share is whatever is left.
void Division::descendants()
{
    if (f.hasSon) {
        // Units count a male as two and a female as one. Two sons and three daughters make 2 * 2 +
        // 3 = 7 units, so each son has 2/7 of the remainder and each daughter 1/7.
        residuary = Residuary { .list = { { "الابن", f.sons, 2 }, { "البنت", f.daughters, 1 } },
            .units = 2 * f.sons + f.daughters,
            .reason = "التعصيب مع الأولاد؛ للذكر مثل حظ الأنثيين",
            .ref = "254" };
        // The counts may be zero here and in other exclusion rows, so group() has to accept a
        // count of zero.
        group("ابن الابن", f.grandsons, Q(0), "محجوب بالابن الأقرب", "253", kindHajb);
        group("بنت الابن", f.granddaughters, Q(0), "محجوبة بالابن الأعلى درجة", "248،254", kindHajb);
        return;
    }
    if (f.daughters > 0) {
        const Q total = f.daughters == 1 ? Q(1, 2) : Q(2, 3);
        group("البنت", f.daughters, total,
            f.daughters == 1 ? "النصف للبنت المنفردة دون ابن" : "الثلثان للبنات دون ابن", "243،246");
        addFixed(total);
    }
    // Comes before the fixed-share case so that son's daughters share the remainder with a son's
    // son, even when two daughters already hold 2/3.
    if (f.grandsonsResiduary) {
        residuary
            = Residuary { .list = { { "ابن الابن", f.grandsons, 2 }, { "بنت الابن", f.granddaughters, 1 } },
                  .units = 2 * f.grandsons + f.granddaughters,
                  .reason = "الباقي بالتعصيب بين أبناء الابن وبناته؛ للذكر مثل حظ الأنثيين",
                  .ref = "254" };
    } else if (f.granddaughtersInherit) {
        Q total { 2, 3 };
        std::string_view reason = "الثلثان لبنات الابن";
        // Tested before the single-granddaughter case: one daughter's 1/2 plus 1/6 completes 2/3,
        // so a lone son's daughter beside her gets 1/6 and not 1/2.
        if (f.daughters == 1) {
            total = Q(1, 6);
            reason = "السدس تكملة الثلثين مع بنت واحدة";
        } else if (f.granddaughters == 1) {
            total = Q(1, 2);
            reason = "النصف لبنت الابن المنفردة";
        }
        group("بنت الابن", f.granddaughters, total, reason, "243،246،248");
        addFixed(total);
    } else {
        group("بنت الابن", f.granddaughters, Q(0), "محجوبة باستكمال البنات الثلثين دون ابن ابن يعصبها",
            "246،248،254", kindHajb);
    }
}

// Needs eligibleGrandmothers from spouseAndAscendants(). It sets mode on both exits: the
// shared-third case returns early, and the rest goes through maternal siblings, then full and half
// siblings.
void Division::siblings()
{
    // In this case the husband's 1/2, the 1/6 of the mother or grandmothers and the maternal
    // siblings' 1/3 add up to 1, which would leave nothing for a full brother as residuary. Hence
    // the full siblings join the third.
    mushtaraka = !f.heirDescendant && !f.maleAscendant && f.female && f.spouseAlive
        && (f.motherAlive || !eligibleGrandmothers.empty()) && f.maternal >= 2 && f.brothers >= 1;
    if (mushtaraka) {
        // Every head takes 1/(3t), male or female. Two maternal siblings, one brother and one
        // sister give t = 4 and shares of 2/12, 1/12 and 1/12, together 1/3.
        const qint64 t = f.maternal + f.brothers + f.sisters;
        constexpr std::string_view reason
            = "اشتراك في الثلث مع الإخوة لأم والأشقاء؛ نصيب الذكر يساوي نصيب الأنثى في هذه المسألة";
        group("أخ/أخت لأم", f.maternal, Q(f.maternal, 3 * t), reason, "261");
        addFixed(Q(f.maternal, 3 * t));
        group("الأخ الشقيق", f.brothers, Q(f.brothers, 3 * t), reason, "261");
        addFixed(Q(f.brothers, 3 * t));
        if (f.sisters > 0) {
            group("الأخت الشقيقة", f.sisters, Q(f.sisters, 3 * t), reason, "261");
            addFixed(Q(f.sisters, 3 * t));
        }
        group("الأخ لأب", f.halfBrothers, Q(0), "محجوب بالأخ الشقيق، ولا يشارك في ثلث المشتركة", "253،261",
            kindHajb);
        group("الأخت لأب", f.halfSisters, Q(0), "محجوبة بالأخ الشقيق، ولا تشارك في ثلث المشتركة", "253،261",
            kindHajb);
        notes.push_back(
            "المشتركة وفق المادة 261: للزوج النصف، وللأم أو الجدات المستحقات السدس، والثلث مشترك "
            "بالتساوي بين جميع أفراد الإخوة لأم والأشقاء، بما فيهم الشقيقات مع وجود أخ شقيق ذكر. لا "
            "تطبق هنا قاعدة الضعف للذكر.");
        mode = modeShared;
        // Returning here keeps the same siblings from receiving a second row or a residuary entry
        // below.
        return;
    }

    if (f.maternal > 0) {
        // Any inheriting descendant, even a daughter, excludes maternal siblings; the full and
        // half siblings below are excluded only by a male one or a male ascendant.
        if (f.heirDescendant || f.maleAscendant) {
            group("أخ/أخت لأم", f.maternal, Q(0),
                f.heirDescendant ? "محجوب بالفرع الوارث" : "محجوب بالأب أو الجد لأب", "247،248", kindHajb);
        } else {
            const Q total = f.maternal == 1 ? Q(1, 6) : Q(1, 3);
            group("أخ/أخت لأم", f.maternal, total, "فرض الإخوة لأم بالتساوي بين الذكر والأنثى", "247،248");
            addFixed(total);
        }
    }

    if (f.maleDescendant || f.maleAscendant) {
        // The order picks which heir the reason names when several exclude: son, then son's son,
        // then father, and the grandfather as the last choice.
        const std::string_view heir = f.hasSon ? "الابن"
            : f.grandsonsResiduary             ? "ابن الابن"
            : f.fatherAlive                    ? "الأب"
                                               : "الجد لأب";
        const std::string reason = "محجوب بوجود " + std::string(heir);
        group("الأخ الشقيق", f.brothers, Q(0), reason, "251،253،257", kindHajb);
        group("الأخت الشقيقة", f.sisters, Q(0), reason, "251،253،257", kindHajb);
        group("الأخ لأب", f.halfBrothers, Q(0), reason, "251،253،257", kindHajb);
        group("الأخت لأب", f.halfSisters, Q(0), reason, "251،253،257", kindHajb);
    } else if (f.brothers > 0) {
        residuary
            = Residuary { .list = { { "الأخ الشقيق", f.brothers, 2 }, { "الأخت الشقيقة", f.sisters, 1 } },
                  .units = 2 * f.brothers + f.sisters,
                  .reason = "الباقي بالتعصيب بين الأشقاء؛ للذكر مثل حظ الأنثيين",
                  .ref = "252،254" };
        group("الأخ لأب", f.halfBrothers, Q(0), "محجوب بالأخ الشقيق", "253", kindHajb);
        group("الأخت لأب", f.halfSisters, Q(0), "محجوبة بالأخ الشقيق", "253", kindHajb);
    } else if (f.sisters > 0 && f.heirDescendant) {
        // Male descendants were handled above, so the descendant here is female. With one daughter
        // holding 1/2 and no other heirs, the sister takes the other 1/2. She then excludes half
        // siblings just as a full brother does.
        residuary = Residuary { .list = { { "الأخت الشقيقة", f.sisters, 1 } },
            .units = f.sisters,
            .reason = "الباقي تعصيبًا مع الفرع الوارث الأنثى",
            .ref = "255" };
        group("الأخ لأب", f.halfBrothers, Q(0), "محجوب بالشقيقة العصبة مع الغير", "255", kindHajb);
        group("الأخت لأب", f.halfSisters, Q(0), "محجوبة بالشقيقة العصبة مع الغير", "255", kindHajb);
    } else {
        // Full sisters reach this branch only without an inheriting descendant, so their share is
        // fixed: 1/2 for one, 2/3 together for more.
        if (f.sisters > 0) {
            const Q total = f.sisters == 1 ? Q(1, 2) : Q(2, 3);
            group("الأخت الشقيقة", f.sisters, total,
                f.sisters == 1 ? "النصف للشقيقة المنفردة" : "الثلثان للشقيقات", "243،246");
            addFixed(total);
        }
        if (f.halfBrothers > 0) {
            residuary = Residuary { .list
                = { { "الأخ لأب", f.halfBrothers, 2 }, { "الأخت لأب", f.halfSisters, 1 } },
                .units = 2 * f.halfBrothers + f.halfSisters,
                .reason = "الباقي بالتعصيب؛ للذكر مثل حظ الأنثيين",
                .ref = "254" };
        } else if (f.halfSisters > 0 && f.heirDescendant) {
            residuary = Residuary { .list = { { "الأخت لأب", f.halfSisters, 1 } },
                .units = f.halfSisters,
                .reason = "الباقي تعصيبًا مع الفرع الوارث الأنثى",
                .ref = "255" };
        } else if (f.halfSisters > 0 && f.sisters >= 2) {
            // A half-brother is tested earlier because he makes half-sisters residuary, even after
            // full sisters have taken 2/3.
            group("الأخت لأب", f.halfSisters, Q(0), "محجوبة باستكمال الشقيقات الثلثين دون أخ لأب يعصبها",
                "246،248", kindHajb);
        } else if (f.halfSisters > 0) {
            Q total = f.halfSisters == 1 ? Q(1, 2) : Q(2, 3);
            std::string_view reason = "فرض الأخوات لأب";
            // At most one full sister is possible here. Her 1/2 plus 1/6 makes 2/3, however many
            // half-sisters divide that sixth.
            if (f.sisters == 1) {
                total = Q(1, 6);
                reason = "السدس تكملة الثلثين مع الشقيقة";
            }
            group("الأخت لأب", f.halfSisters, total, reason, "243،246،248");
            addFixed(total);
        }
    }
    mode = modeOrdinary;
}

} // namespace rarade::inheritance_detail
