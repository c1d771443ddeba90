/*
 * Turns a kind of wealth and a set of JSON answers into a ruling with the amount due, or into a
 * request for what is still unclear. calculateZakat() is the gate: it checks the kind, ownership
 * and the conditions of that kind, then hands over to the calculator for crops, metals, herds or
 * money. The calculators read input through Answers, compare it with a threshold and build a
 * ZakatResult. Quantities and prices are held as whole thousandths from zakatDecimal() until
 * zakatFraction() prints them, so no floating point enters. No state is kept between calls.
 */
#include "app/calculators/inheritance/zakat_engine.h"

#include <nlohmann/json.hpp>

#include <QDate>

namespace rarade {

namespace {

QString t(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Also bounds the search in zakatHerdOptions(), which herd() calls only after this check.
constexpr qint64 maxHeads = 1'000'000;
constexpr qint64 goldNisabGrams = 85;
constexpr qint64 silverNisabGrams = 595;
constexpr qint64 maxCarats = 24;
constexpr qint64 maxFineness = 1000;
constexpr qint64 sheepNisab = 40;
constexpr qint64 cattleNisab = 30;
constexpr qint64 camelNisab = 5;
// Both crop thresholds are in thousandths, the scale of zakatDecimal(): 300 and 611 units. The
// gram thresholds above are whole grams and are scaled where they are used.
constexpr qint64 cropNisabSaa = 300'000;
constexpr qint64 cropNisabKg = 611'000;

const char *const noZeroFromMissing = "لا تُستنتج نتيجة صفرية من نقص المعلومات.";

// Holds a reference only, so the Json object must outlive it; calculateZakat() keeps it as a local
// for a single call.
class Answers {
public:
    explicit Answers(const Json &answers)
        : answers_(answers)
    {
    }

    std::optional<QString> text(std::string_view key) const
    {
        const Json *value = json::find(answers_, key);
        // A number or boolean in the JSON counts as no answer, just like an absent key.
        if (!value || !value->is_string()) {
            return std::nullopt;
        }
        return QString::fromStdString(value->get<std::string>());
    }

    // An absent answer matches nothing, so !is(key, "yes") covers both "no" and no answer at all,
    // while is(key, "no") needs an explicit no. The gates below depend on this difference. The
    // expected text must be Latin-1.
    bool is(std::string_view key, const char *expected) const
    {
        const std::optional<QString> value = text(key);
        return value && *value == QLatin1String(expected);
    }

private:
    const Json &answers_;
};

// Used when no ruling can be given. The amount and details stay empty, and the note warns against
// reading that as zero due.
ZakatResult need(const char *summary)
{
    return { t(summary), {}, {}, { t(noZeroFromMissing) }, { QStringLiteral("minhaj") } };
}

// A definite answer that nothing is due, which is why it lacks the note that need() adds.
ZakatResult none(const char *summary, QStringList sources = { QStringLiteral("minhaj") })
{
    return { t(summary), {}, {}, {}, std::move(sources) };
}

// Falling below the threshold is conclusive only when the user says there are no other assets to
// add; with any other answer, or none, it becomes a request for more information.
ZakatResult below(const Answers &a, const char *summary)
{
    if (a.is("other_assets", "no")) {
        return none(summary);
    }
    return need("المال المدخل منفرداً دون النصاب؛ يلزم بيان الأموال المضمومة أو الخلطة قبل الحكم.");
}

QString int128Text(Int128 value)
{
    if (value == 0) {
        return QStringLiteral("0");
    }
    QString digits;
    const bool negative = value < 0;
    while (value != 0) {
        const int digit = static_cast<int>(value % 10);
        // The remainder of a negative number is negative in C++, so each digit is negated instead
        // of the whole value. That also works for the lowest Int128, which has no positive
        // counterpart. For -25 the digits come out as 5, then 2.
        digits.prepend(QChar(u'0' + (negative ? -digit : digit)));
        value /= 10;
    }
    return negative ? QStringLiteral("-") + digits : digits;
}

// A whole decimal number (an optional sign), or none.
std::optional<qint64> wholeNumber(const std::optional<QString> &text)
{
    if (!text) {
        return std::nullopt;
    }
    const QString normal = zakatNormalize(*text);
    qsizetype i = normal.startsWith(u'-') || normal.startsWith(u'+') ? 1 : 0;
    // Covers empty text as well as a lone sign.
    if (i == normal.size()) {
        return std::nullopt;
    }
    const bool negative = normal.startsWith(u'-');
    qint64 value = 0;
    for (; i < normal.size(); ++i) {
        const char16_t c = normal[i].unicode();
        // The limit is tested before multiplying: a value of at most 10^17 becomes at most 10^18 +
        // 9, which fits in qint64.
        if (c < u'0' || c > u'9' || value > 100'000'000'000'000'000) {
            return std::nullopt;
        }
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

// Accepts ASCII digits only and returns true for empty text, so callers must check the length
// themselves.
bool isDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

// The answer for land that is not held for trade, or none when the money computation decides.
std::optional<ZakatResult> land(const Answers &a)
{
    if (a.is("land_purpose", "personal") || a.is("land_purpose", "rent") || a.is("land_purpose", "farm")) {
        return ZakatResult { t("لا زكاة في عين العقار بهذا الاستعمال."), {}, {},
            { t("الأجرة المدخرة لها حكم النقود عند تحقق شروطها، والمحصول له حكم الزروع؛ لا تجمع قيمة الأرض "
                "مع إيرادها "
                "تلقائياً.") },
            { QStringLiteral("minhaj"), QStringLiteral("land") } };
    }
    if (!a.is("land_purpose", "trade")) {
        return need("حدد غرض اقتناء الأرض.");
    }
    // Comes before the purchase test so that inherited land gets its own ruling and not the
    // general request for review.
    if (a.is("acquisition", "inheritance")) {
        return ZakatResult {
            t("مجرد نية بيع الأرض الموروثة لا يجعل عينها عرض تجارة وفق القواعد المستخدمة في هذه الحاسبة."),
            {}, {}, { t("قد تجب الزكاة لاحقاً في الثمن النقدي بعد تحقق شروطه.") },
            { QStringLiteral("minhaj"), QStringLiteral("land") }
        };
    }
    if (!a.is("acquisition", "purchase") || !a.is("trade_intent", "yes")) {
        return need("زكاة التجارة تحتاج تحقق اقتران نية التجارة بمعاوضة معتبرة؛ هذه الحالة تحتاج مراجعة.");
    }
    // Only land bought with the intent to trade gets this far; calculateZakat() then takes it
    // through the year check to moneyKinds().
    return std::nullopt;
}

// Checks run from kind to readiness, quantity, unit, threshold and irrigation, so a crop below the
// threshold is answered without knowing how it was watered.
ZakatResult crops(const Answers &a)
{
    if (a.is("crop_kind", "other")) {
        return { t("الثمار غير التمر والعنب، وغير الأقوات المدخرة، ليست كلها من جنس واحد في الحكم."), {}, {},
            { t("الخضراوات والفواكه غير المذكورة لا تجب الزكاة في عينها وفق القاعدة المستخدمة هنا؛ قد يزكى "
                "ثمنها "
                "لاحقاً بشروط النقود.") },
            { QStringLiteral("crops"), QStringLiteral("minhaj") } };
    }
    if (!a.is("crop_kind", "staple") && !a.is("crop_kind", "dates") && !a.is("crop_kind", "raisins")) {
        return need("حدد جنس المحصول؛ لا يُضم جنس إلى جنس آخر لإكمال النصاب.");
    }
    if (!a.is("crop_ready", "yes")) {
        return need("أدخل كمية الحب المصفى أو الثمر بعد الجفاف؛ تقدير الثمر الرطب يحتاج خرصاً معتبراً.");
    }
    const std::optional<qint64> quantity = zakatDecimal(a.text("quantity"));
    if (!quantity) {
        return need("أدخل كمية صالحة حتى ثلاث منازل عشرية.");
    }
    const bool kg = a.is("crop_unit", "kg");
    if (!kg && !a.is("crop_unit", "saa")) {
        return need("اختر الكيلوغرام أو الصاع الشرعي.");
    }
    // Both sides are thousandths of the chosen unit, so the threshold must change with the unit.
    if (*quantity < (kg ? cropNisabKg : cropNisabSaa)) {
        return below(a, "المحصول المدخل دون النصاب، بافتراض عدم وجود محصول من الجنس نفسه يُضم إليه.");
    }
    qint64 rate = 0;
    if (a.is("irrigation", "rain")) {
        rate = 10;
    } else if (a.is("irrigation", "paid")) {
        rate = 5;
    } else if (a.is("irrigation", "equal")) {
        // Stands for 7.5 percent in tenths, unlike the whole percents 10 and 5; the divisor below
        // is ten times larger to match.
        rate = 75;
    } else {
        return need("الري المختلط غير المتساوي أو غير المنضبط يحتاج تقدير النسبة المعتبرة فقهياً.");
    }
    const bool equal = rate == 75;
    // The divisor removes the thousandths and the percent. For 1000 kg, rain gives 1,000,000 * 10
    // / 100,000 = 100 kg and equal irrigation 1,000,000 * 75 / 1,000,000 = 75 kg. Int128 is needed
    // because the largest quantity times 75, scaled for six decimals, exceeds 64 bits.
    const QString due = zakatFraction(Int128(*quantity) * rate, equal ? 1000 * 1000 : 1000 * 100, 6);
    ZakatResult result;
    result.summary = t("زكاة المحصول عند الحصاد؛ لا يشترط مرور حول.");
    result.amount = due + u' ' + (kg ? t("كغ") : t("صاع شرعي")) + t(" من جنس المحصول");
    result.details = { t("المعدل: ") + (equal ? QStringLiteral("7.5") : QString::number(rate)) + u'%',
        t("النصاب: ") + (kg ? t("611 كغ تقديراً وفق المرجع المختار") : t("300 صاع شرعي = خمسة أوسق")) };
    if (kg) {
        result.notes.append(
            t("تحويل الصاع إلى وزن تقريبي ويتأثر بالمحصول؛ لا يُعرض 611 كغ كمعيار عماني رسمي. المرجع "
              "الأصلي خمسة أوسق."));
    }
    result.notes.append(
        t("لا تخصم تكاليف الزراعة أو الديون من الكمية هنا. أظهر الواجب عيناً، وليس بديلاً نقدياً "
          "تلقائياً."));
    result.sources = { QStringLiteral("crops"), QStringLiteral("minhaj") };
    return result;
}

ZakatResult metal(const Answers &a, bool gold)
{
    const qint64 maxPurity = gold ? maxCarats : maxFineness;
    const qint64 nisab = gold ? goldNisabGrams : silverNisabGrams;
    const std::optional<qint64> weight = zakatDecimal(a.text("weight"));
    const std::optional<qint64> purity = wholeNumber(a.text("purity"));
    if (!weight || !purity || *purity < 1 || *purity > maxPurity) {
        return need("أدخل الوزن ونقاوة المعدن بشكل صحيح.");
    }
    // Weight times purity is left undivided, and the threshold is scaled by the same factors, so
    // no rounding can lift a weight over it. For 100 g of 21-carat gold, 2,100,000 is compared
    // with 85 * 1000 * 24 = 2,040,000 and passes; at 18 carats, 1,800,000 falls short.
    const Int128 pure = Int128(*weight) * *purity;
    if (pure < Int128(nisab) * 1000 * maxPurity) {
        return below(
            a, "المعدن منفرداً دون النصاب؛ لا يضم الذهب والفضة أحدهما إلى الآخر آلياً في هذه الحاسبة.");
    }
    ZakatResult result;
    result.summary = t("ربع العشر من المعدن الخالص بعد تحقق الشروط.");
    // Dividing by the purity scale and 1000 gives pure grams, and 40 takes the quarter of a tenth.
    // The 100 g of 21 carats above yield 2,100,000 / 960,000 = 2.1875 g.
    result.amount = zakatFraction(pure, Int128(maxPurity) * 1000 * 40, 6) + t(" غرام ")
        + (gold ? t("ذهب") : t("فضة")) + t(" خالص");
    result.details = { t("النصاب الوزني المستخدم: ") + QString::number(nisab) + t(" غراماً خالصاً"),
        t("نقاوة المدخل: ") + QString::number(*purity) + QStringLiteral(" / ") + QString::number(maxPurity) };
    result.notes = { t("النصاب على الخالص، ولا تُحسب الأحجار أو أجرة الصياغة ضمن الوزن."),
        t("الواجب هنا من جنس المعدن؛ لا تعتمد القيمة النقدية بديلاً شرعياً آلياً."),
        t("الأرقام العشرية للمقدار الواجب مقربة للأعلى عند الحاجة؛ لا تستخدم التقريب لإكمال نصاب ناقص.") };
    result.sources = { QStringLiteral("minhaj"), QStringLiteral("money"), QStringLiteral("jewelry") };
    return result;
}

QString sheepOption(qint64 heads)
{
    // Relies on herd() having turned away fewer than 40 heads. From 400 on it is one per full
    // hundred: 399 gives 3, 400 gives 4 and 499 still 4.
    const qint64 sheep = heads <= 120 ? 1 : heads <= 200 ? 2 : heads <= 399 ? 3 : heads / 100;
    return QString::number(sheep) + t(" شاة مجزئة");
}

// Valid for 5 to 120 heads only, the range herd() sends here; the final return therefore covers 91
// to 120. Up to 24 it is one sheep per full five, so 24 heads give 4.
QString camelOption(qint64 heads)
{
    if (heads <= 24) {
        return QString::number(heads / 5) + t(" شاة مجزئة");
    }
    if (heads <= 35) {
        return t("1 بنت مخاض");
    }
    if (heads <= 45) {
        return t("1 بنت لبون");
    }
    if (heads <= 60) {
        return t("1 حقة");
    }
    if (heads <= 75) {
        return t("1 جذعة");
    }
    if (heads <= 90) {
        return t("2 بنت لبون");
    }
    return t("2 حقة");
}

// Camels are the fallback for any kind that is neither sheep nor cattle, so kind must have been
// checked beforehand, as calculateZakat() does.
ZakatResult herd(const Answers &a, const QString &kind)
{
    const std::optional<qint64> heads = wholeNumber(a.text("count"));
    // Zero is valid input and ends in the below-threshold answer; only negative, oversized or
    // unreadable counts are refused.
    if (!heads || *heads < 0 || *heads > maxHeads) {
        return need("أدخل عدداً صحيحاً من صفر إلى مليون رأس.");
    }
    const bool sheep = kind == QLatin1String("sheep");
    const bool cattle = kind == QLatin1String("cattle");
    if (*heads < (sheep ? sheepNisab : cattle ? cattleNisab : camelNisab)) {
        return none("عدد الأنعام أقل من نصاب جنسها، مع افتراض احتساب القطيع الذي يلزم ضمه.");
    }
    QStringList options;
    if (sheep) {
        options = { sheepOption(*heads) };
    } else if (cattle) {
        options = zakatHerdOptions(*heads, 30, 40, t("تبيع أو تبيعة"), t("مسنة"));
    } else if (*heads <= 120) {
        options = { camelOption(*heads) };
    } else {
        options = zakatHerdOptions(*heads, 40, 50, t("بنت لبون"), t("حقة"));
    }
    ZakatResult result;
    result.summary = options.size() <= 1
        ? t("الفريضة العينية بحسب العدد المدخل.")
        : t("توجد تراكيب متعددة للفريضة؛ يلزم تعيين المجزئ والأنفع للمستحق.");
    // With two combinations no amount is chosen, and both are listed in the details. 120 cattle,
    // for example, can be met by four of the smaller unit or three of the larger.
    result.amount = options.size() == 1 ? options.front() : t("تعيين شرعي مطلوب؛ لا تختار الأقل سعراً آلياً.");
    result.details = options;
    result.notes
        = { t("التبيع أتم سنة، والمسنة أتمت سنتين. بنت المخاض أتمت سنة، وبنت اللبون سنتين، والحقة ثلاثاً، "
              "والجذعة أربعاً."),
              t("في الغنم: جذعة ضأن أتمت سنة أو أجذعت قبلها على الضابط المعتبر، أو ثنية معز أتمت سنتين؛ "
                "السلامة والجنس "
                "والتعيين لها تفصيل."),
              t("لا تستبدل الأنعام بمبلغ نقدي آلياً. أحكام الجبران والخلطة والنتاج والمستجد أثناء الحول تحتاج "
                "مراجعة.") };
    result.sources = { QStringLiteral("minhaj"), QStringLiteral("livestock") };
    return result;
}

// "YYYY-MM-DD" of a real calendar day (any four-digit year).
bool realDate(const QString &text)
{
    // Cuts at fixed positions, so the caller must have checked the length, dashes and digits
    // first, as moneyKinds() does.
    const int year = text.left(4).toInt();
    const int month = text.mid(5, 2).toInt();
    const int day = text.mid(8, 2).toInt();
    // Year 0 has the calendar of year 2000 (both leap years), which QDate can check.
    return QDate::isValid(year == 0 ? 2000 : year, month, day);
}

// Serves money, trade goods and land bought for trade. The threshold is the value of 85 g of gold
// at the price entered by the user.
ZakatResult moneyKinds(const Answers &a, const QString &kind)
{
    // Land needs no such test here because land() has already required the same answer.
    if (kind == QLatin1String("trade") && !a.is("trade_intent", "yes")) {
        return need("يلزم تحقق اكتساب عروض التجارة بمعاوضة ونية تجارة معتبرة.");
    }
    const std::optional<qint64> amount = zakatDecimal(a.text("amount"));
    const std::optional<qint64> goldPrice = zakatDecimal(a.text("gold_price"));
    // A zero price would make the threshold zero, and then even an amount of zero would count as
    // liable.
    if (!amount || !goldPrice || *goldPrice == 0) {
        return need("أدخل الوعاء الزكوي وسعر شراء غرام الذهب الخالص بالريال العماني.");
    }
    const QString priceDate = a.text("price_date").value_or(QString());
    if (priceDate.size() != 10 || priceDate[4] != u'-' || priceDate[7] != u'-'
        || !isDigits(QStringView(priceDate).left(4)) || !isDigits(QStringView(priceDate).mid(5, 2))
        || !isDigits(QStringView(priceDate).mid(8, 2))) {
        return need("أدخل تاريخ تقييم الذهب والمال بصيغة YYYY-MM-DD.");
    }
    if (!realDate(priceDate)) {
        return need("تاريخ التقييم غير صالح.");
    }
    // Price and threshold are both thousandths of a rial: at 30.000 per gram, 30,000 * 85 =
    // 2,550,000, or 2550 rials.
    const Int128 nisab = Int128(*goldPrice) * goldNisabGrams;
    if (*amount < nisab) {
        return below(a, "القيمة المدخلة منفردة دون نصاب النقود المختار: قيمة 85 غراماً من الذهب الخالص.");
    }
    ZakatResult result;
    result.summary = t("ربع العشر من الوعاء الزكوي المدخل.");
    // The divisor joins 1000 for the thousandths with 40 for the 2.5 percent: 2600 rials give
    // 2,600,000 / 40,000 = 65.
    result.amount = zakatFraction(*amount, 40'000) + t(" ر.ع.");
    result.details = { t("نصاب النقود: ") + zakatFraction(nisab, 1000) + t(" ر.ع."),
        t("تاريخ التقييم اليدوي: ") + priceDate };
    result.notes = { t("مقدار الزكاة مقرب للأعلى إلى أقرب بيسة عند الحاجة."),
        t("لا تخصم الديون التي عليك تلقائياً وفق القاعدة الفقهية المستخدمة في هذه الحاسبة."),
        kind == QLatin1String("money")
            ? t("النصاب الذهبي للنقود الورقية هنا تبنٍ معاصر موثق، وليس نصاً تاريخياً في العملات الورقية.")
            : t("التقييم لقيمة التجارة في نهاية الحول؛ أصول الاستعمال لا تدخل، والديون المرجوة لك لها "
                "تفصيل.") };
    result.sources = { QStringLiteral("money"), QStringLiteral("minhaj"), QStringLiteral("land") };
    return result;
}

} // namespace

// Maps Arabic-Indic and Persian digits to ASCII, and the Arabic decimal separator to a dot. Other
// characters, such as a comma, pass through unchanged and are then refused by the number parsers.
QString zakatNormalize(const QString &text)
{
    QString normal = text.trimmed();
    for (QChar &c : normal) {
        const char16_t u = c.unicode();
        if (u == 0x066B) {
            c = u'.';
        } else if (u >= 0x0660 && u <= 0x0669) {
            c = QChar(u'0' + (u - 0x0660));
        } else if (u >= 0x06F0 && u <= 0x06F9) {
            c = QChar(u'0' + (u - 0x06F0));
        }
    }
    return normal;
}

// Returns thousandths, so "12.5" becomes 12500. Absent text, signs, ".5", "5." and more than three
// decimals all give none; zero is accepted, so callers that can't use it must test for it.
std::optional<qint64> zakatDecimal(const std::optional<QString> &text)
{
    const QString normal = zakatNormalize(text.value_or(QString()));
    const qsizetype dot = normal.indexOf(u'.');
    const QStringView whole = dot < 0 ? QStringView(normal) : QStringView(normal).left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : QStringView(normal).mid(dot + 1);
    // Nine whole digits keep the result below 10^12, so the arithmetic here can't overflow.
    if (whole.isEmpty() || whole.size() > 9 || !isDigits(whole)) {
        return std::nullopt;
    }
    if (dot >= 0 && (fraction.isEmpty() || fraction.size() > 3 || !isDigits(fraction))) {
        return std::nullopt;
    }
    qint64 value = 0;
    for (const QChar c : whole) {
        value = value * 10 + (c.unicode() - u'0');
    }
    for (qsizetype i = 0; i < 3; ++i) {
        // Fills absent decimals with zeros so the scale stays fixed: "7.25" goes 7, 72, 725, 7250.
        value = value * 10 + (i < fraction.size() ? fraction[i].unicode() - u'0' : 0);
    }
    return value;
}

// Expects a numerator of zero or more and a positive denominator, since the rounding below is
// right only for those.
QString zakatFraction(Int128 numerator, Int128 denominator, int places)
{
    Int128 scale = 1;
    for (int i = 0; i < places; ++i) {
        scale *= 10;
    }
    // Adding denominator - 1 rounds any remainder up: 1/3 to three places is (1000 + 2) / 3 = 334,
    // printed as 0.334.
    const Int128 q = (numerator * scale + denominator - 1) / denominator;
    QString decimals = int128Text(q % scale);
    // Restores the leading zeros lost in the number; without them 1.005 would print as 1.5.
    decimals = QString(places - decimals.size(), u'0') + decimals;
    return int128Text(q / scale) + u'.' + decimals;
}

// Looks for ways to split the herd into groups of small and large with nothing left over. For 70
// cattle with 30 and 40, one of each fits.
QStringList zakatHerdOptions(
    qint64 count, qint64 small, qint64 large, const QString &smallName, const QString &largeName)
{
    // Starts at the full ten and steps down by ten until a split exists, leaving the excess
    // uncounted: 59 cattle try 50, which has none, then 40, which is one large group.
    for (qint64 heads = count - count % 10; heads > 0; heads -= 10) {
        QStringList options;
        // Stops at two results, which is enough for herd() to tell a single answer from a choice.
        // Counting up from no large groups puts the split with the most small groups first.
        for (qint64 k = 0; k * large <= heads && options.size() < 2; ++k) {
            if ((heads - k * large) % small != 0) {
                continue;
            }
            const qint64 s = (heads - k * large) / small;
            QStringList parts;
            if (s > 0) {
                parts.append(QString::number(s) + u' ' + smallName);
            }
            if (k > 0) {
                parts.append(QString::number(k) + u' ' + largeName);
            }
            options.append(parts.join(QStringLiteral(" + ")));
        }
        if (!options.isEmpty()) {
            return options;
        }
    }
    // Reached only when no split exists at any step, for instance with fewer heads than the small
    // group.
    return {};
}

// The order of checks decides which answer the user sees: conditions that settle a kind outright
// come before the year check, and the calculators run only once their preconditions hold.
ZakatResult calculateZakat(const QString &kind, const Json &answers)
{
    static const char *const kinds[]
        = { "money", "gold", "silver", "trade", "land", "sheep", "cattle", "camels", "crops" };
    bool known = false;
    for (const char *k : kinds) {
        known = known || kind == QLatin1String(k);
    }
    // Must come first, because the code below treats any kind it doesn't name as money, and herd()
    // treats it as camels.
    if (!known) {
        return need("اختر نوع المال.");
    }
    const Answers a(answers);
    if (!a.is("ownership", "yes")) {
        return need("يلزم التحقق من الملك التام ونصيب المالك الذي تجري له الحسبة.");
    }
    const bool metalKind = kind == QLatin1String("gold") || kind == QLatin1String("silver");
    const bool herdKind = kind == QLatin1String("sheep") || kind == QLatin1String("cattle")
        || kind == QLatin1String("camels");
    if (kind == QLatin1String("land")) {
        // A value is a final ruling or a request; none means trade land, which carries on below
        // like money.
        if (std::optional<ZakatResult> decided = land(a)) {
            return *decided;
        }
    }
    if (metalKind) {
        // Lawful jewelry always returns from this block, so metal() sees only metal declared as
        // savings.
        if (a.is("metal_use", "lawful_jewelry")) {
            if (a.is("jewelry_conditions", "yes")) {
                return none(
                    "لا زكاة في الحلي المباح المعد للاستعمال المعتاد، وفق القاعدة الفقهية المستخدمة في هذه "
                    "الحاسبة.",
                    { QStringLiteral("jewelry"), QStringLiteral("minhaj") });
            }
            return need("تحقق من إباحة الحلي وإعداده للاستعمال المعتاد دون قصد الكنز أو الإسراف.");
        }
        if (!a.is("metal_use", "saving")) {
            return need(
                "الحلي المدخر يختلف عن المباح المستعمل؛ المخزون التجاري المختلط يحتاج تكييفاً قبل الحساب.");
        }
    }
    if (herdKind) {
        if (a.is("herd_purpose", "trade")) {
            return need(
                "الأنعام المعدة للتجارة تحتاج تحديد اجتماع زكاة العين والتجارة؛ لا تُجمع الزكاتان ولا تختار "
                "الحاسبة إحداهما آلياً.");
        }
        if (!a.is("herd_purpose", "breeding")) {
            return need("حدد هل الأنعام للدر والنسل أو للتجارة.");
        }
        // Both answers must be an explicit "no"; leaving either out also stops the calculation.
        if (!a.is("mixed_herd", "no") || !a.is("special_herd", "no")) {
            return need("الخلطة، والقطيع الذي كله صغار أو ذكور أو معيب، تحتاج تفصيلاً قبل تعيين الفريضة.");
        }
        // Either fact alone is enough for exemption, so it is tested first; the check after it
        // demands both opposite answers and so catches incomplete input.
        if (a.is("working", "yes") || a.is("grazing", "no")) {
            return { t("لا تجب زكاة عين الأنعام العاملة أو المعلوفة الموصوفة هنا."), {}, {},
                { t("إذا كانت للتجارة فالحكم مختلف؛ لا تعتبر هذه النتيجة إعفاءً من زكاة التجارة.") },
                { QStringLiteral("livestock"), QStringLiteral("minhaj") } };
        }
        if (!a.is("working", "no") || !a.is("grazing", "yes")) {
            return need(
                "يلزم تحقق السوم وعدم العمل وفق الضوابط المستخدمة في هذه الحاسبة، لا مجرد الرعي أكثر السنة.");
        }
    }
    // Placed ahead of the year check because crops are due at harvest, whether or not a year has
    // passed.
    if (kind == QLatin1String("crops")) {
        return crops(a);
    }
    if (a.is("hawl", "no")) {
        return none("لم يكتمل الحول الهجري المعتبر لهذه الحسبة؛ لا نتيجة سنوية واجبة الآن وفق المدخلات.");
    }
    if (!a.is("hawl", "yes")) {
        return need("يلزم التحقق من الحول الهجري؛ لا تستبدله الحاسبة بسنة ميلادية تلقائياً.");
    }
    if (metalKind) {
        return metal(a, kind == QLatin1String("gold"));
    }
    if (herdKind) {
        return herd(a, kind);
    }
    // Only money, trade and land bought for trade are left at this point.
    return moneyKinds(a, kind);
}

} // namespace rarade
