/*
 * Draws the questions of one calculator step by calling the builder in the order in which the
 * controls are to appear. buildSuiteQuestions() picks the calculator by its code, and each
 * calculator splits into step 0, step 1 and a last branch. Conditional controls depend on answers
 * read back with value() and count(), some given in an earlier step, so a key must be spelled
 * alike wherever it is used. A record list gets a card with a remover for each entry, and an add
 * button while it is below its cap; the button's action receives the wizard later and captures
 * nothing.
 */
#include "app/calculators/pages/suite_step_builder.h"

#include <nlohmann/json.hpp>

// The question steps of the five calculators: which controls each step shows, in which order, and
// the record lists with their add buttons.
namespace rarade {

namespace {

// Defined after the includes, because headers with a template parameter named T would break under
// it, and undefined again after the last use.
#define T QStringLiteral

// The steps go from whether the gratuity applies, through service dates and wages, to sums that
// are added or already paid.
void labour(int step, SuiteStepBuilder &b)
{
    if (step == 0) {
        b.select("scope", T("النظام الذي يخضع له العامل"),
            { { "private", T("قانون العمل - القطاع الخاص") }, { "domestic", T("عمال المنازل") },
                { "public", T("الوظيفة العامة") }, { "unknown", T("غير محسوم") } });
        b.select("termination", T("سبب انتهاء العمل"),
            { { "ordinary", T("إنهاء عادي لعقد غير محدد المدة") },
                { "endTerm", T("انتهاء مدة العقد المحدد") }, { "probation", T("إنهاء خلال الاختبار") },
                { "economic", T("تقليص اقتصادي ثبتت شروطه") },
                { "worker41", T("ترك العامل وفق المادة 41 بعد تحقق شروطها") },
                { "disputed", T("فصل تأديبي أو سبب متنازع عليه") } });
        // This question and the next are kept apart: the first asks about pension or savings cover
        // under social protection, the second about a supplementary programme or savings in place
        // of the gratuity.
        b.select("social", T("هل تغطي نهاية الخدمةَ منظومة تقاعد أو ادخار بالحماية الاجتماعية؟"), threeWay);
        b.select("program", T("هل يوجد برنامج تكميلي أو ادخار بديل للمكافأة؟"), threeWay);
        b.note(
            T("لا تُحسم مشروعية الفصل أو تغطية نهاية الخدمة من الجنسية وحدها. تغطية الأمومة أو المرض وحدها لا "
              "تعني سقوط المكافأة؛ تحقق من معاملة نهاية الخدمة الفعلية."));
    } else if (step == 1) {
        b.field("start", T("أول يوم خدمة · YYYY-MM-DD"));
        b.field("end", T("آخر يوم خدمة · YYYY-MM-DD"));
        b.field("basic", T("الأجر الأساسي الأخير · ر.ع."), { .numeric = true });
        b.field("gross", T("الأجر الشامل الشهري الأخير أو مكافئه المثبت · ر.ع."), { .numeric = true });
        b.select("monthly", T("هل العامل معين بأجر شهري؟"), threeWay);
        b.field("unpaidLeave", T("أيام إجازة بلا أجر مستبعدة من المكافأة"), { .numeric = true });
        b.field("leaveDays", T("رصيد الإجازة المثبت غير المستنفد · يوم"), { .numeric = true });
    } else {
        // By its label this benefit is weighed against the minimum and the larger one counts, so
        // it is not an addition to it.
        b.field("contractGratuity", T("ميزة عقدية مثبتة لنهاية الخدمة · ر.ع. (الأكبر مع الحد الأدنى)"),
            { .numeric = true });
        b.field("wages", T("أجور متأخرة مثبتة · ر.ع."), { .numeric = true });
        const std::string termination = b.value("termination");
        // A worker leaving under Article 41 and a fixed term that runs out get no notice question;
        // the other reasons do, a disputed dismissal included. With "ordinary" and a noticeParty
        // of "none", the select is drawn but the two day fields are not.
        if (termination != "worker41" && termination != "endTerm") {
            b.select("noticeParty", T("على من بدل الإخطار المحسوم؟"),
                { { "employer", T("على صاحب العمل") }, { "worker", T("على العامل - يعرض منفصلًا") },
                    { "none", T("لا توجد مطالبة إخطار") } });
            if (b.value("noticeParty") != "none") {
                b.field("contractNotice", T("مدة الإخطار في العقد · يوم"), { .numeric = true });
                b.field(
                    "noticeServed", T("أيام الإخطار المنفذة قانونًا بعد مراعاة الإجازة"), { .numeric = true });
            }
        }
        b.select("compensation", T("التعويض عن الفصل"),
            { { "none", T("لا أدرج تعويضًا") }, { "range", T("عرض نطاق 3–12 شهرًا منفصلًا") },
                { "judgment", T("تعويض أشهر ثبت بحكم") } });
        // "range" shows a span of 3 to 12 months and needs no number; a judgment fixes the months,
        // so only then is compMonths asked.
        if (b.value("compensation") == "judgment") {
            b.field("compMonths", T("الأشهر المحكوم بها · 3–12"), { .numeric = true });
        }
        b.field("paid", T("مقبوض مثبت من هذه التسوية · ر.ع."), { .numeric = true });
    }
}

void deadlines(int step, SuiteStepBuilder &b)
{
    if (step == 0) {
        b.select("regime", T("نظام الدعوى والمحكمة"),
            { { "civil", T("الإجراءات المدنية والتجارية - القاعدة العامة") },
                { "simplified", T("تبسيط التقاضي - استئناف فقط") },
                { "investment", T("محكمة الاستثمار والتجارة") },
                { "other", T("جزائي أو إداري أو نظام آخر") } });
        SuiteOptions stages = { { "appeal", T("استئناف") } };
        // The simplified procedure offers an appeal alone; the other regimes get all three routes.
        if (b.value("regime") != "simplified") {
            stages.emplace_back("supreme", T("طعن أمام المحكمة العليا"));
            stages.emplace_back("reconsideration", T("التماس إعادة النظر"));
        }
        b.select("stage", T("طريق الطعن"), stages);
        b.select("urgent", T("هل الحكم مستعجل؟"), threeWay);
        b.select("exception", T("هل يوجد وقف أو انقطاع أو استثناء مؤثر؟"), threeWay);
    } else if (step == 1) {
        b.field("issued", T("تاريخ صدور الحكم · YYYY-MM-DD"));
        // A petition for reconsideration runs from the event behind its reason, so it asks for
        // that reason and date. The other routes ask only for the judgment's date, unless the
        // party was wholly absent: with absent at "yes" the date of service is asked too.
        if (b.value("stage") == "reconsideration") {
            b.select("reconsiderationReason", T("سبب الالتماس المؤثر في بدايته"),
                { { "fraud", T("ظهور الغش") }, { "forgery", T("إقرار التزوير أو الحكم به / شهادة الزور") },
                    { "documents", T("ظهور الورقة المحتجزة") },
                    { "representation", T("إعلان الحكم مع عيب التمثيل") },
                    { "thirdParty", T("ظهور غش أو تواطؤ أو إهمال الممثل") },
                    { "contradiction", T("تناقض المنطوق - راجع تاريخ البدء") },
                    { "overClaim", T("القضاء بما لم يطلب - راجع تاريخ البدء") } });
            b.field("event", T("تاريخ الواقعة القانونية المعتمدة لبداية الالتماس"));
        } else {
            b.select("absent", T("غياب تام دون مذكرة يقتضي بدء الميعاد من الإعلان؟"), threeWay);
            if (b.value("absent") == "yes") {
                b.field("served", T("تاريخ إعلان الحكم إعلانًا صحيحًا"));
            }
        }
        b.select("distance", T("ميعاد المسافة بعد التحقق من انطباقه"),
            { { "none", T("لا ينطبق") }, { "domestic", T("داخلي · أيام مثبتة 1–5") },
                { "border", T("مناطق الحدود · 15 يومًا") },
                { "abroad", T("موطن بالخارج · 30 يومًا بعد التحقق") },
                { "court", T("أمر محكمة بتعديل مدة المسافة") }, { "unknown", T("لم يحسم") } });
        const std::string distance = b.value("distance");
        // The border and abroad choices name their 15 and 30 days themselves. A domestic distance
        // (1 to 5 days) and a court order vary, so their number has to be entered.
        if (distance == "domestic" || distance == "court") {
            b.field("distanceDays", T("أيام المسافة المعتمدة"), { .numeric = true });
        }
        b.check("triggerConfirmed", T("راجعت صحة الإعلان وواقعة البدء وقابلية الطعن وانطباق مدة المسافة."));
    } else {
        // Takes only holidays beyond the weekly ones: Friday and Saturday are already days off
        // here, and expected Hijri dates are not to be entered. Holidays in the middle of the
        // period still count among its days.
        b.field("holidays", T("عطلات رسمية إضافية للمحكمة · YYYY-MM-DD لكل يوم"), { .lines = 4 });
        b.note(T("الجمعة والسبت عطلة أسبوعية في هذا المسار. أدخل العطلات الرسمية الفعلية لا التواريخ الهجرية "
                 "المتوقعة. لا تحذف عطلات منتصف الميعاد من عدد الأيام."));
        b.check("holidaysReviewed", T("راجعت جدول عطلات المحكمة لهذه الفترة؛ أدخلت أي عطلات إضافية مؤثرة."));
    }
}

void courtFees(int step, SuiteStepBuilder &b)
{
    // Read before the court select is drawn, so the lists below follow the stored answer and
    // change only when the step is built again.
    const bool investment = b.value("court") == "investment";
    if (step == 0) {
        b.select("court", T("المحكمة"),
            { { "general", T("المحاكم وفق دليل المجلس الأعلى للقضاء") },
                { "investment", T("محكمة الاستثمار والتجارة - القرار 261/2026") } });
        SuiteOptions categories = { { "other", T("باقي الدعاوى / مالية إدارية / دعوى ميراث") } };
        SuiteOptions stages = { { "first", T("ابتدائي") }, { "appeal", T("استئناف") } };
        // The investment court has one category and two stages here; the general courts have five
        // categories and three stages.
        if (!investment) {
            categories.insert(categories.end(),
                { { "personal", T("أحوال شخصية عدا الميراث والعضل") }, { "adhl", T("دعوى عضل") },
                    { "admin", T("إدارية غير مالية") }, { "worker", T("عمالية مقامة من العامل") } });
            stages.emplace_back("supreme", T("طعن أمام المحكمة العليا"));
        }
        b.select("category", T("نوع الدعوى"), categories);
        b.select("stage", T("درجة القيد"), stages);
        b.field("asOf", T("تاريخ القيد لتحديد نفاذ الجدول"));
        b.select("special", T("إعفاء خاص أو صلح أو تصنيف طلبات غير محسوم؟"), threeWay);
    } else if (step == 1) {
        // These cases have a fixed fee or an exemption, so claim values play no part and the step
        // ends with the note. "worker" at "first" stops here, while "other" at "appeal" goes on to
        // the claims.
        if (b.value("category") != "other" || b.value("stage") == "supreme") {
            b.note(T("لهذه الفئة رسم ثابت أو إعفاء موضح في الجدول؛ لا تدخل قيمة الدعوى ضمن الشرائح."));
            return;
        }
        b.select(
            "financial", T("هل توجد طلبات مالية محددة القيمة؟"), { { "yes", T("نعم") }, { "no", T("لا") } });
        if (b.value("financial") == "yes") {
            const int claims = b.count("claims");
            for (int i = 0; i < claims; ++i) {
                const SuiteRecord claim { "claims", i };
                // A braced list is evaluated from left to right, so the title is made before the
                // amount; plain function arguments would have no such order.
                b.itemCard(T("طلب مالي"),
                    { b.field("title", T("وصف الطلب"), { .record = claim }),
                        b.field("amount", T("قيمة الطلب · ر.ع."), { .numeric = true, .record = claim }) },
                    b.remover("claims", i));
            }
            if (claims < 20) {
                b.addButton("suite-add-claim", T("إضافة طلب مالي"), "library_add", [](SuiteWizard &w) {
                    // The id lets the controller's owner() know the claim by itself and not by its
                    // place, so removing an earlier claim does not shift it. The title is a plain
                    // literal because JSON texts are std::string, while T would give a QString.
                    w.scenario()["claims"].push_back(
                        Json::object({ { "id", w.takeId('c') }, { "title", "طلب مالي" }, { "amount", "" } }));
                });
            }
        }
        b.field("nonFinancial", T("عدد الطلبات غير المالية المستقلة"), { .numeric = true });
        b.note(
            T("الطلبات المالية تجمع أولًا لتحديد شريحة واحدة؛ لكل طلب غير مالي رسم مستقل. لا تدخل الطلب ذاته "
              "مرتين أو طلبات بديلة كأنها متراكمة."));
    } else {
        b.field("bond", T("كفالة مستقلة ثبت مبلغها رسميًا · ر.ع. (0 إن لم تدخلها)"), { .numeric = true });
        b.check("sourceConfirmed", T("راجعت نوع الطلب والجدول النافذ وقت القيد وقيمة الكفالة المدخلة."));
        b.note(T("الكفالة والمصاريف ليست جزءًا تلقائيًا من رسم القيد. هذه الحاسبة لا تثبت أن كل كفالة واجبة قد "
                 "أُدرجت."));
    }
}

// The first step sets the run of monthly dues, the second who is owed and where a month differs,
// the last what was paid and for which due.
void alimony(int step, SuiteStepBuilder &b)
{
    if (step == 0) {
        b.select("source", T("أساس المبلغ الشهري وتاريخ استحقاقه"),
            { { "judgment", T("حكم أو سند تنفيذي") }, { "agreement", T("اتفاق محدد المبلغ والاستحقاق") },
                { "claim", T("دعوى لفرض نفقة جديدة") }, { "unknown", T("لم يحسم") } });
        b.field("document", T("رقم أو وصف الحكم / السند / الاتفاق"));
        b.field("firstDue", T("تاريخ أول استحقاق شهري"));
        b.field("months", T("عدد الاستحقاقات الشهرية · 1–120"), { .numeric = true });
        b.field("asOf", T("الحساب حتى تاريخ"));
        b.select("amendments", T("هل توجد تعديلات أو وقف أو إبراء لم يُحسم أثره؟"),
            { { "yes", T("نعم") }, { "no", T("لا") }, { "unknown", T("غير محسوم") } });
    } else if (step == 1) {
        const int beneficiaries = b.count("beneficiaries");
        for (int i = 0; i < beneficiaries; ++i) {
            const SuiteRecord person { "beneficiaries", i };
            b.itemCard(T("مستفيد"),
                { b.field("name", T("اسم المستفيد"), { .record = person }),
                    b.field("amount", T("النفقة الشهرية الثابتة · ر.ع."),
                        { .numeric = true, .record = person }) },
                b.remover("beneficiaries", i));
        }
        if (beneficiaries < 12) {
            b.addButton("suite-add-beneficiary", T("إضافة مستفيد"), "person_add", [](SuiteWizard &w) {
                w.scenario()["beneficiaries"].push_back(
                    Json::object({ { "id", w.takeId('b') }, { "name", "" }, { "amount", "" } }));
            });
        }
        // The callback draws with the builder it is given; b is not captured, so these controls
        // cannot be added outside the section by mistake.
        b.section(QStringLiteral("suite-overrides"), T("تعديل مبلغ شهر معين من سند مثبت"),
            [](SuiteStepBuilder &in) {
                const int overrides = in.count("overrides");
                for (int i = 0; i < overrides; ++i) {
                    const SuiteRecord change { "overrides", i };
                    // The option list is empty because the choices come from monthTargets().
                    in.itemCard(T("تعديل نفقة شهر"),
                        { in.select("target", T("المستفيد والشهر"), {}, change, in.monthTargets()),
                            in.field("amount", T("مبلغ الشهر بعد التعديل · ر.ع."),
                                { .numeric = true, .record = change }),
                            in.field("reference", T("مرجع التعديل وأثره"), { .record = change }) },
                        in.remover("overrides", i));
                }
                // The cap counts the overrides of all beneficiaries together, not per person.
                if (overrides < 120) {
                    in.addButton(
                        "suite-add-override", T("إضافة تعديل شهري"), "library_add", [](SuiteWizard &w) {
                            // An override gets no id, unlike the other records added here: owner()
                            // goes by its target for text fields and by its place for the select.
                            w.scenario()["overrides"].push_back(
                                Json::object({ { "target", "" }, { "amount", "" }, { "reference", "" } }));
                        });
                }
            });
    } else {
        const int payments = b.count("payments");
        for (int i = 0; i < payments; ++i) {
            const SuiteRecord payment { "payments", i };
            b.itemCard(T("دفعة نفقة"),
                { b.field("date", T("تاريخ الدفعة"), { .record = payment }),
                    b.field("amount", T("مبلغ الدفعة · ر.ع."), { .numeric = true, .record = payment }),
                    b.select("target", T("التخصيص المثبت"), {}, payment, b.allTargets()) },
                b.remover("payments", i));
        }
        if (payments < 60) {
            b.addButton("suite-add-payment", T("إضافة دفعة"), "library_add", [](SuiteWizard &w) {
                // The date starts as the scenario's asOf, read when the button's action runs and
                // not when the step is drawn. An empty target means that no due has been chosen
                // yet.
                w.scenario()["payments"].push_back(Json::object({ { "id", w.takeId('p') },
                    { "date", suiteTextMember(w.scenario(), "asOf") }, { "amount", "" }, { "target", "" } }));
            });
        }
        b.note(T("كل دفعة لشهر ومستفيد محددين، أو تبقى غير مخصصة. زيادة الدفعة لا تسدد شخصًا أو شهرًا آخر "
                 "تلقائيًا."));
    }
}

// The basis chosen in the first step picks the inputs of the second; the last step is the same for
// each basis.
void lawyerFees(int step, SuiteStepBuilder &b)
{
    if (step == 0) {
        b.select("contract", T("هل يوجد عقد أتعاب مكتوب محدد؟"), threeWay);
        b.field("contractDate", T("تاريخ العقد"));
        b.select("dispute", T("نزاع في الاستحقاق أو عزل المحامي أو صلح يحتاج حسمًا؟"), threeWay);
        b.select("inKind", T("هل الأتعاب حصة عينية من الحق المتنازع عليه؟"), threeWay);
        b.select("basis", T("طريقة الأتعاب المثبتة في العقد"),
            { { "fixed", T("مبلغ مقطوع مستحق") }, { "hourly", T("ساعات ودقائق مثبتة") },
                { "stages", T("مراحل مستقلة") }, { "percentage", T("نسبة نقدية محددة في العقد") } });
    } else if (step == 1) {
        const std::string basis = b.value("basis");
        // One group of inputs per basis; a value outside the four leaves just the discount.
        // Answers of the other groups are not cleared here.
        if (basis == "fixed") {
            b.field("fixed", T("المبلغ المقطوع المستحق · ر.ع."), { .numeric = true });
        } else if (basis == "hourly") {
            b.field("hourly", T("سعر الساعة · ر.ع."), { .numeric = true });
            b.field("hours", T("ساعات عمل مثبتة"), { .numeric = true });
            // Minutes are an answer of their own from 0 to 59: two and a half hours go in as 2 and
            // 30.
            b.field("minutes", T("دقائق إضافية · 0–59"), { .numeric = true });
        } else if (basis == "percentage") {
            b.field("base", T("الأساس النقدي المتفق عليه · ر.ع."), { .numeric = true });
            b.field("percent", T("النسبة النقدية في العقد · ٪"), { .numeric = true });
            b.note(
                T("لا تفترض الحاسبة نسبة قانونية موحدة أو حصة عينية من الحق. صحة الاتفاق والاستحقاق راجعهما "
                  "المحامي."));
        } else if (basis == "stages") {
            const int stages = b.count("stages");
            for (int i = 0; i < stages; ++i) {
                const SuiteRecord stage { "stages", i };
                b.itemCard(T("مرحلة أتعاب"),
                    { b.field("title", T("وصف المرحلة"), { .record = stage }),
                        b.field("amount", T("أتعاب المرحلة · ر.ع."), { .numeric = true, .record = stage }),
                        b.check("earned", T("مرحلة مستحقة وفق العقد"), stage) },
                    b.remover("stages", i));
            }
            if (stages < 20) {
                b.addButton("suite-add-stage", T("إضافة مرحلة"), "library_add", [](SuiteWizard &w) {
                    // earned starts as a real boolean because ticked() accepts nothing else as a
                    // tick, and as false so that confirming the stage is left to the user.
                    w.scenario()["stages"].push_back(Json::object(
                        { { "id", w.takeId('s') }, { "title", "" }, { "amount", "" }, { "earned", false } }));
                });
            }
        }
        // Asked under each basis, and meant as a reduction before tax.
        b.field("discount", T("خصم متفق عليه قبل الضريبة · ر.ع."), { .numeric = true });
    } else {
        b.field("expenses", T("مصروفات مثبتة قابلة للاسترداد · ر.ع."), { .numeric = true });
        b.select("expenseTax", T("المعاملة المثبتة للمصروفات"),
            { { "taxable", T("ضمن الوعاء الخاضع") }, { "outside", T("خارج الوعاء بتأكيد محاسبي ومستند") },
                { "unknown", T("غير محسوم") } });
        // The two 5% choices read a price differently: 100 exclusive comes to 105, while 105
        // inclusive already contains the 5.
        b.select("vat", T("القيمة المضافة بعد التحقق من التسجيل والتوريد"),
            { { "unregistered", T("مكتب غير مسجل - لا تضاف ضريبة") },
                { "exclusive", T("توريد محلي خاضع · السعر غير شامل 5٪") },
                { "inclusive", T("توريد محلي خاضع · السعر شامل 5٪") },
                { "other", T("إعفاء / تصدير / معاملة أخرى تحتاج مراجعة") } });
        b.field("paid", T("المقبوض المثبت ضمن هذا الاتفاق · ر.ع."), { .numeric = true });
        b.note(T("هذا كشف حساب للمراجعة وليس فاتورة ضريبية، ولا يحسم النزاع في أصل استحقاق الأتعاب."));
    }
}

#undef T

} // namespace

// Codes must match exactly: "labor" leads to labour(), and an unknown code draws nothing. step has
// to be 0 to 2, since the calculators treat a value other than 0 and 1 as the last question step;
// 3, the result, would draw those questions again.
void buildSuiteQuestions(const std::string &code, int step, SuiteStepBuilder &b)
{
    if (code == "labor") {
        labour(step, b);
    } else if (code == "deadlines") {
        deadlines(step, b);
    } else if (code == "courtFees") {
        courtFees(step, b);
    } else if (code == "alimony") {
        alimony(step, b);
    } else if (code == "lawyerFees") {
        lawyerFees(step, b);
    }
}

} // namespace rarade
