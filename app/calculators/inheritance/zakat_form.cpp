/*
 * Builds the question list for a kind of wealth from the answers given so far, and stores those
 * answers per kind. zakatQuestions keeps no state: it works the list out anew from the map, so
 * changing one answer adds or removes the follow-ups that hang on it. ZakatForm creates a kind's
 * map on first use, writes edits into it and hands the same map to calculateZakat. Key and value
 * strings must match exactly between the questions, the label tables and the comparisons.
 */
#include "app/calculators/inheritance/zakat_form.h"

#include "app/calculators/inheritance/cited_links.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

using Type = ZakatQuestion::Type;

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

ZakatQuestion choice(std::string key, const char *label, std::vector<ZakatChoice> options)
{
    return { Type::choice, std::move(key), s(label), std::move(options) };
}

// The third option lets the user state doubt, which is stored as "unknown" and so differs from a
// question left unanswered.
ZakatQuestion yesNo(std::string key, const char *label)
{
    return choice(std::move(key), label,
        { { QStringLiteral("yes"), s("نعم") }, { QStringLiteral("no"), s("لا") },
            { QStringLiteral("unknown"), s("غير متأكد — يلزم التحقق") } });
}

ZakatQuestion number(std::string key, const char *label)
{
    return { Type::number, std::move(key), s(label), {} };
}

ZakatQuestion note(const char *text)
{
    return { Type::note, {}, s(text), {} };
}

ZakatChoice option(const char *value, const char *label)
{
    return { QString::fromLatin1(value), s(label) };
}

// Appends the valuation questions shared by money, trade goods and trade land. For land,
// zakatQuestions has already asked trade_intent, so it is added here for "trade" alone; otherwise
// the key would appear twice.
void moneyQuestions(std::vector<ZakatQuestion> &questions, const QString &kind)
{
    if (kind == QLatin1String("trade")) {
        questions.push_back(yesNo("trade_intent", "هل اكتسبت العروض بمعاوضة مع نية التجارة المعتبرة؟"));
    }
    const char *amountLabel = kind == QLatin1String("land") ? "القيمة السوقية الحالية للأرض التجارية — ر.ع."
        : kind == QLatin1String("trade") ? "قيمة الوعاء التجاري في نهاية الحول — ر.ع."
                                         : "مجموع النقود التي يضم بعضها لبعض لهذا المزكي — ر.ع.";
    questions.push_back(number("amount", amountLabel));
    questions.push_back(number("gold_price", "سعر شراء غرام الذهب الخالص عيار 24 — ر.ع. (يدوي)"));
    questions.push_back({ Type::date, "price_date", s("تاريخ التقييم — YYYY-MM-DD"), {} });
    questions.push_back(yesNo("other_assets", "هل توجد أموال أخرى قد تكمل النصاب ولم تدخلها؟"));
    questions.push_back(
        note("لا توجد أسعار لحظية أو تحويل عملات تلقائي. قيّم المال وسعر الذهب في التاريخ نفسه "
             "بالريال العماني. لا تخصم الديون التي عليك تلقائياً."));
}

} // namespace

const std::vector<ZakatChoice> &zakatKinds()
{
    static const std::vector<ZakatChoice> kinds = {
        option("money", "النقود والمدخرات"),
        option("gold", "الذهب"),
        option("silver", "الفضة"),
        option("trade", "عروض التجارة"),
        option("land", "الأراضي والعقارات"),
        option("sheep", "الغنم والماعز"),
        option("cattle", "البقر والجاموس"),
        option("camels", "الإبل"),
        option("crops", "الزروع والثمار"),
    };
    return kinds;
}

QString zakatKindLabel(const QString &kind)
{
    for (const auto &k : zakatKinds()) {
        if (k.value == kind) {
            return k.label;
        }
    }
    return kind;
}

ZakatSource zakatSource(const QString &key)
{
    struct Entry {
        const char *key;
        const char *title;
        const char *link;
    };
    static const Entry entries[] = {
        { "minhaj", "الإمام النووي — منهاج الطالبين وعمدة المفتين، كتاب الزكاة", cited_links::zakatMinhaj },
        { "jewelry", "دار الإفتاء الأردنية — الحلي، فتوى 525", cited_links::zakatJewelry },
        { "money", "دار الإفتاء الأردنية — النقود والديون، فتوى 4318", cited_links::zakatMoney },
        { "land", "دار الإفتاء الأردنية — الأرض التجارية، فتوى 2752", cited_links::zakatLand },
        { "livestock", "دار الإفتاء الأردنية — الأنعام، فتوى 3388", cited_links::zakatLivestock },
        { "crops", "دار الإفتاء الأردنية — المحاصيل، فتوى 2924", cited_links::zakatCrops },
    };
    for (const auto &entry : entries) {
        if (key == QLatin1String(entry.key)) {
            return { s(entry.title), QString::fromLatin1(entry.link) };
        }
    }
    return {};
}

QString zakatKeyLabel(const std::string &key)
{
    static const std::map<std::string, const char *> labels = {
        { "ownership", "الإسلام والملك التام" },
        { "hawl", "الحول الهجري" },
        { "other_assets", "أموال أو محاصيل أخرى مؤثرة في النصاب" },
        { "amount", "الوعاء الزكوي بالريال العماني" },
        { "gold_price", "سعر غرام الذهب الخالص بالريال" },
        { "price_date", "تاريخ التقييم" },
        { "weight", "وزن المعدن بالغرام" },
        { "purity", "نقاوة المعدن" },
        { "metal_use", "غرض المعدن" },
        { "jewelry_conditions", "شروط الحلي المباح" },
        { "land_purpose", "استعمال العقار" },
        { "acquisition", "طريقة تملك العقار" },
        { "trade_intent", "نية التجارة المعتبرة" },
        { "herd_purpose", "غرض الأنعام" },
        { "grazing", "شروط السوم" },
        { "working", "الأنعام العاملة" },
        { "mixed_herd", "خلطة الأنعام" },
        { "special_herd", "حالات القطيع الخاصة" },
        { "count", "عدد الأنعام" },
        { "crop_kind", "جنس المحصول" },
        { "crop_ready", "تصفية المحصول وجفافه" },
        { "crop_unit", "وحدة المحصول" },
        { "quantity", "كمية المحصول" },
        { "irrigation", "السقي" },
    };
    const auto it = labels.find(key);
    return it == labels.end() ? s("بيان إضافي") : s(it->second);
}

// The lookup sees the value without its key, so one label must fit all questions that use it:
// "trade" serves land_purpose, metal_use and herd_purpose alike. Typed texts such as a purity of
// "24" have no entry and come back as they are.
QString zakatValueLabel(const QString &value)
{
    static const std::map<QString, const char *> labels = {
        { QStringLiteral("yes"), "نعم" },
        { QStringLiteral("no"), "لا" },
        { QStringLiteral("unknown"), "غير متأكد" },
        { QStringLiteral("saving"), "ادخار" },
        { QStringLiteral("lawful_jewelry"), "حلي مباح معتاد" },
        { QStringLiteral("personal"), "استعمال شخصي" },
        { QStringLiteral("rent"), "إيجار" },
        { QStringLiteral("farm"), "زراعة" },
        { QStringLiteral("trade"), "تجارة" },
        { QStringLiteral("purchase"), "شراء" },
        { QStringLiteral("inheritance"), "إرث" },
        { QStringLiteral("gift"), "هبة" },
        { QStringLiteral("breeding"), "در ونسل" },
        { QStringLiteral("staple"), "حب مقتات مدخر" },
        { QStringLiteral("dates"), "تمر" },
        { QStringLiteral("raisins"), "زبيب" },
        { QStringLiteral("other"), "غير ذلك" },
        { QStringLiteral("saa"), "صاع شرعي" },
        { QStringLiteral("kg"), "كيلوغرام بتقدير المرجع" },
        { QStringLiteral("rain"), "بلا مؤنة" },
        { QStringLiteral("paid"), "بمؤنة" },
        { QStringLiteral("equal"), "مختلط متساوٍ" },
        { QStringLiteral("mixed"), "مختلط يحتاج مراجعة" },
    };
    const auto it = labels.find(value);
    return it == labels.end() ? value : s(it->second);
}

// The order of the pushes is the order on the page. Answers to questions that have since
// disappeared are not removed from the map, so a condition on a follow-up must also test the
// answer that reveals it: after land_purpose changes from "trade" to "rent", an old "acquisition"
// is still stored but must have no effect here.
std::vector<ZakatQuestion> zakatQuestions(const QString &kind, const Json &answers)
{
    std::vector<ZakatQuestion> questions;
    const auto is = [&](std::string_view key, const char *value) {
        return json::textOr(answers, key) == QLatin1String(value);
    };
    const bool land = kind == QLatin1String("land");
    const bool metal = kind == QLatin1String("gold") || kind == QLatin1String("silver");
    const bool herd = kind == QLatin1String("sheep") || kind == QLatin1String("cattle")
        || kind == QLatin1String("camels");
    const bool crops = kind == QLatin1String("crops");

    questions.push_back(yesNo("ownership", "هل المزكي مسلم والمال مملوك ملكاً تاماً له؟"));
    if (land) {
        questions.push_back(choice("land_purpose", "غرض اقتناء العقار",
            { option("personal", "سكن أو استعمال شخصي"), option("rent", "إيجار واستثمار ريعي"),
                option("farm", "زراعة وانتفاع بالمحصول"), option("trade", "بيع وشراء بقصد التجارة"),
                option("unknown", "غير محدد") }));
        if (is("land_purpose", "trade")) {
            questions.push_back(choice("acquisition", "كيف ملكت الأرض؟",
                { option("purchase", "شراء بمعاوضة"), option("inheritance", "إرث"), option("gift", "هبة"),
                    option("unknown", "غير ذلك / غير متأكد") }));
            // Inheritance is the one way of acquiring that skips the intent question; while
            // acquisition is unanswered, the question is shown.
            if (!is("acquisition", "inheritance")) {
                questions.push_back(yesNo("trade_intent", "هل اقترنت نية التجارة بالشراء واستمرت؟"));
            }
        }
    }
    if (metal) {
        questions.push_back(choice("metal_use", "غرض المعدن أو الحلي",
            { option("saving", "ادخار أو كنز"), option("lawful_jewelry", "حلي مباح للاستعمال المعتاد"),
                option("trade", "مخزون تجارة مختلط"), option("unknown", "غير متأكد") }));
        if (is("metal_use", "lawful_jewelry")) {
            questions.push_back(
                yesNo("jewelry_conditions", "هل تحققت إباحة الحلي والاستعمال المعتاد دون كنز أو إسراف؟"));
        }
        // Weight and purity are asked for savings alone. "trade" and "unknown" get no follow-up
        // here and go on to the hawl question.
        if (is("metal_use", "saving")) {
            questions.push_back(number("weight", "وزن المعدن دون الأحجار — غرام"));
            // One key carries two scales, karat for gold and parts per thousand for silver. The
            // figures cannot mix because ZakatForm keeps a separate map for each kind.
            questions.push_back(number("purity",
                kind == QLatin1String("gold") ? "عيار الذهب من 1 إلى 24" : "نقاوة الفضة من 1 إلى 1000"));
            questions.push_back(yesNo("other_assets", "هل توجد أموال قد تُضم في النصاب ولم تدخلها؟"));
        }
    }
    if (herd) {
        questions.push_back(choice("herd_purpose", "غرض الأنعام",
            { option("breeding", "در ونسل وتنمية القطيع"), option("trade", "تجارة وبيع وشراء"),
                option("unknown", "غير متأكد") }));
        if (is("herd_purpose", "breeding")) {
            questions.push_back(number("count", "مجموع رؤوس الجنس نفسه التي يلزم ضمها لهذا المزكي"));
            questions.push_back(yesNo("grazing", "هل تحقق السوم وفق الضابط الفقهي طوال الحول؟"));
            questions.push_back(yesNo("working", "هل الأنعام عاملة للحمل أو الحرث ونحوه؟"));
            questions.push_back(yesNo("mixed_herd", "هل توجد خلطة مع مالك آخر؟"));
            questions.push_back(
                yesNo("special_herd", "هل القطيع كله صغار أو ذكور أو معيب، أو تختلف أحكام رؤوسه؟"));
            questions.push_back(
                note("السوم ليس مجرد الرعي أكثر السنة؛ العلف الذي لا تعيش بدونه البهيمة مؤثر. الخلطة "
                     "والنتاج والشراء أثناء الحول تحتاج ضبطاً مستقلاً."));
        }
    }
    if (crops) {
        questions.push_back(choice("crop_kind", "جنس المحصول",
            { option("staple", "حب مقتات قابل للادخار كالقمح والأرز"), option("dates", "تمر"),
                option("raisins", "عنب مقوّم بعد الجفاف زبيباً"),
                option("other", "غير ذلك من الثمار والخضراوات") }));
        questions.push_back(yesNo("crop_ready", "هل الكمية للحب المصفى أو الثمر المجفف؟"));
        questions.push_back(choice("crop_unit", "وحدة قياس المحصول",
            { option("saa", "صاع شرعي — النصاب 300 صاع"),
                option("kg", "كغ — تقدير مرجعي 611 كغ يحتاج ضبط المحصول") }));
        questions.push_back(number("quantity", "كمية المحصول من الجنس نفسه في العام"));
        questions.push_back(choice("irrigation", "طريقة السقي",
            { option("rain", "مطر أو سيح بلا كلفة سقي — العشر"), option("paid", "سقي بمؤنة — نصف العشر"),
                option("equal", "متساوٍ بين النوعين وفق الضابط — ثلاثة أرباع العشر"),
                option("mixed", "مختلط غير متساوٍ أو غير معلوم — مراجعة") }));
        questions.push_back(yesNo("other_assets", "هل يوجد محصول من الجنس نفسه في العام لم تضمّه؟"));
        questions.push_back(
            note("المرجع الأصلي خمسة أوسق = 300 صاع. الوزن بالكيلوغرام تحويل تقريبي مرتبط بالمحصول، "
                 "وليس معياراً عمانياً رسمياً. لا يشترط حول للمحصول."));
        // Leaving here keeps the hawl question off the page: as the note says, crops need no
        // completed year.
        return questions;
    }
    // An undecided purpose does not count: with land_purpose "unknown" or unanswered this is false
    // and the hawl question stays.
    const bool landWithoutTrade = land
        && (is("land_purpose", "personal") || is("land_purpose", "rent") || is("land_purpose", "farm"));
    // Trade goods and land are asked about the threshold at the year's end, the remaining kinds
    // about the threshold throughout the year.
    if (!landWithoutTrade && !(metal && is("metal_use", "lawful_jewelry"))) {
        questions.push_back(yesNo("hawl",
            kind == QLatin1String("trade") || land
                ? "هل اكتمل حول التجارة الهجري؟ النصاب يعتبر في نهايته."
                : "هل اكتمل الحول الهجري مع تحقق النصاب خلاله وفق ضابط هذا المال؟"));
    }
    // For land held for trade and acquired by "purchase" the list runs ownership, land_purpose,
    // acquisition, trade_intent, hawl, then amount, gold_price, price_date, other_assets and the
    // note: ten entries. With "inheritance" it ends after hawl with four, since trade_intent and
    // the valuation drop out.
    if (kind == QLatin1String("money") || kind == QLatin1String("trade")
        || (land && is("land_purpose", "trade") && !is("acquisition", "inheritance"))) {
        moneyQuestions(questions, kind);
    }
    return questions;
}

// The clock is kept by reference and read again whenever a kind is opened for the first time, so
// it must outlive the form.
ZakatForm::ZakatForm(const Clock &clock)
    : clock_(clock)
{
    current();
}

// Returns the map of the current kind, adding it with its defaults when missing. References into
// answers_ stay valid while other kinds are added, because std::map does not move its nodes.
Json &ZakatForm::current()
{
    auto it = answers_.find(kind_);
    if (it == answers_.end()) {
        Json map = Json::object();
        // Defaults are texts, as typed answers are, since the engine treats a value that is not a
        // text as unanswered. They go into the map of any kind, also one that asks for neither
        // purity nor a crop unit.
        map["purity"] = kind_ == QLatin1String("silver") ? "1000" : "24";
        map["crop_unit"] = "saa";
        // The date is the local one: at 22:30 UTC in a zone four hours ahead it is already the
        // next day. It is fixed when the map is made and does not advance while the form stays
        // open.
        map["price_date"] = json::toStd(clock_.nowUtc().toLocalTime().date().toString(Qt::ISODate));
        it = answers_.emplace(kind_, std::move(map)).first;
    }
    return it->second;
}

// kind_ must change first, as current() works on whatever it names. The result is dropped because
// it belongs to the previous kind; choosing the same kind again drops it too.
void ZakatForm::setKind(const QString &kind)
{
    kind_ = kind;
    current();
    result_.reset();
}

const Json &ZakatForm::answers()
{
    return current();
}

QString ZakatForm::answer(const std::string &key)
{
    return json::textOr(current(), key);
}

// Stores the text unchecked; judging it is left to calculateZakat. Clearing a field stores an
// empty text rather than removing the key. The result goes because it was worked out from the old
// answers.
void ZakatForm::change(const std::string &key, const QString &value)
{
    current()[key] = json::toStd(value);
    result_.reset();
}

// Passes the whole map, including answers whose questions are no longer shown. The result is a
// snapshot that stays until the next change() or setKind().
void ZakatForm::calculate()
{
    result_ = calculateZakat(kind_, current());
}

} // namespace rarade
