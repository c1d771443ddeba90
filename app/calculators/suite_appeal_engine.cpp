/*
 * Works out the last day of a challenge period from the answers given and a table of periods, and
 * explains it step by step. deadlines first settles the court regime, the stage and the starting
 * day, then picks the period, adds the distance days and moves the end past days off. Each
 * doubtful answer returns a blocked result with its own message before any day is shown, so the
 * order of the checks decides which message the user sees. holidaySet parses the free-text holiday
 * list and throws on a bad entry.
 */
#include "app/calculators/suite_engines.h"
#include "app/calculators/zeziv_suite_engine.h"

#include <nlohmann/json.hpp>

#include <set>

// The last day for an appeal, a Supreme Court appeal or a petition for reconsideration: the period
// and any distance period counted in calendar days from the day after the starting event, with only
// the last day moved past Fridays, Saturdays and the listed court holidays.
namespace rarade::suite_detail {

namespace {

constexpr qsizetype maxHolidaysLength = 3'000;
// Days the last day may move; reaching the next one stops the calculation.
constexpr qint64 maxShift = 370;

const char *const stopTrigger = "تحقق من واقعة بدء الميعاد ومن عدم وجود وقف أو انقطاع أو سبب يغيّر الحساب.";
const char *const stopChoices = "اختر نظام المحكمة وطريق الطعن وحالة الحضور بدقة.";
const char *const stopSimplified
    = "هذا المسار يدعم استئناف التبسيط فقط؛ لا يفترض قابلية حكمه للطعن أمام العليا.";
const char *const stopReason = "حدد سبب الالتماس وواقعة البداية وفق المادة 233.";
const char *const stopServedEarly = "الإعلان لا يسبق صدور الحكم.";
const char *const stopEventEarly = "واقعة بدء الطعن لا تسبق صدور الحكم.";
const char *const stopInvestmentEarly
    = "الحكم سابق لبدء عمل محكمة الاستثمار والتجارة؛ راجع المحكمة والنظام الانتقالي.";
const char *const stopDistance = "لم يحسم انطباق ميعاد المسافة.";
const char *const stopHolidaysReview = "راجع جدول العطلات الرسمية للمحكمة وأكد اكتماله قبل إظهار آخر يوم.";
const char *const stopShift = "جدول العطلات أو تاريخ الانتهاء يحتاج مراجعة.";

// Reasons accepted for reconsideration. They are only checked for membership; which one is chosen
// changes neither the period nor the starting day.
const char *const reasons[]
    = { "fraud", "forgery", "documents", "representation", "thirdParty", "contradiction", "overClaim" };

// Lets the caller tell an unanswered question from a "no".
bool yesOrNo(const Json &s, std::string_view key)
{
    return is(s, key, "yes") || is(s, key, "no");
}

bool separator(QChar c)
{
    return c.isSpace() || c == u',' || c == u'\u060C' || c == u';';
}

// The listed holidays as date texts; format failures "Holidays" and "Holiday date".
std::set<std::string> holidaySet(const Json &value)
{
    if (!value.is_string()) {
        throw SuiteFormatFailure("Holidays");
    }
    const QString text = QString::fromStdString(value.get_ref<const std::string &>());
    // The length is measured in UTF-16 units, after conversion from UTF-8.
    if (text.size() > maxHolidaysLength) {
        throw SuiteFormatFailure("Holidays");
    }
    std::set<std::string> days;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && separator(text[i])) {
            ++i;
        }
        const qsizetype from = i;
        while (i < text.size() && !separator(text[i])) {
            ++i;
        }
        // False only when separators end the text; without this test, a list closed by a semicolon
        // would fail on an empty last piece.
        if (i > from) {
            const Json piece = text.mid(from, i - from).toStdString();
            if (!calcDate(piece)) {
                throw SuiteFormatFailure("Holiday date");
            }
            days.insert(piece.get<std::string>());
        }
    }
    return days;
}

} // namespace

Json deadlines(const Json &s, const Json &params)
{
    if (!is(s, "exception", "no") || !isTrue(s, "triggerConfirmed")) {
        return blocked(stopTrigger);
    }
    // Past the next check exactly one regime and one stage are true, and the later branches depend
    // on it: the final else of the period choice can only mean civil.
    const bool civil = is(s, "regime", "civil");
    const bool simplified = is(s, "regime", "simplified");
    const bool investment = is(s, "regime", "investment");
    const bool appeal = is(s, "stage", "appeal");
    const bool supreme = is(s, "stage", "supreme");
    const bool reconsideration = is(s, "stage", "reconsideration");
    if (!(civil || simplified || investment) || !(appeal || supreme || reconsideration)
        || !yesOrNo(s, "urgent") || !yesOrNo(s, "absent")) {
        return blocked(stopChoices);
    }
    // Leaves appeal as the only stage for this regime, which is why its period below needs no test
    // for stage.
    if (simplified && !appeal) {
        return blocked(stopSimplified);
    }
    const QDate judgment = date(s, "issued");
    QDate start;
    // Reconsideration counts from its own event, so the absent and served answers play no part in
    // it. The other stages count from the judgment, or from service when the party was absent.
    if (reconsideration) {
        bool known = false;
        for (const char *reason : reasons) {
            known = known || is(s, "reconsiderationReason", reason);
        }
        if (!known) {
            return blocked(stopReason);
        }
        start = date(s, "event");
    } else {
        start = is(s, "absent", "yes") ? date(s, "served") : judgment;
        if (start < judgment) {
            return blocked(stopServedEarly);
        }
    }
    // Can only be true for reconsideration, since the other stages were compared above to give
    // service its own message.
    if (start < judgment) {
        return blocked(stopEventEarly);
    }
    // A text comparison, which relies on calcDay's form sorting by date.
    if (investment && calcDay(judgment) < investmentCourtStart) {
        return blocked(stopInvestmentEarly);
    }

    const bool urgent = is(s, "urgent", "yes");
    qint64 period = 0;
    // The stage is tested before the regime, so an investment case under reconsideration takes the
    // shared reconsideration period. In the branches below supreme wins over urgent: an urgent
    // civil case at that stage uses "civilSupreme".
    if (reconsideration) {
        period = param(params, "reconsideration");
    } else if (investment) {
        period = param(params,
            supreme      ? "investmentSupreme"
                : urgent ? "investmentUrgent"
                         : "investmentAppeal");
    } else if (simplified) {
        period = param(params, "simplifiedAppeal");
    } else {
        period = param(params, supreme ? "civilSupreme" : urgent ? "civilUrgent" : "civilAppeal");
    }

    // Zero stands only for an explicit "none" or a court order of 0 days; an unrecognised answer
    // blocks. The entered days are limited to 1 to 5 for domestic and 0 to 30 for court.
    qint64 distance = 0;
    if (is(s, "distance", "domestic")) {
        distance = count(s, "distanceDays", 1, 5);
    } else if (is(s, "distance", "border")) {
        distance = borderDistanceDays;
    } else if (is(s, "distance", "abroad")) {
        distance = abroadDistanceDays;
    } else if (is(s, "distance", "court")) {
        distance = count(s, "distanceDays", 0, 30);
    } else if (!is(s, "distance", "none")) {
        return blocked(stopDistance);
    }
    // Asked even when the list is empty, because an empty list means that only Fridays and
    // Saturdays move the last day.
    if (!isTrue(s, "holidaysReviewed")) {
        return blocked(stopHolidaysReview);
    }
    const std::set<std::string> holidays = holidaySet(field(s, "holidays"));

    // Adding to the starting day itself leaves that day uncounted. From the 1st, a period of 10
    // and a distance of 5 run from the 2nd to the 16th. Both are joined before days off are
    // considered, so the end moves once, not once for each part.
    const QDate nominal = start.addDays(period + distance);
    QDate last = nominal;
    qint64 shift = 0;
    // Each new day is tested again, so adjoining days off add up. A nominal end on Friday moves to
    // Sunday with a shift of 2; if that Sunday is a listed holiday, it moves to Monday with a
    // shift of 3.
    while (
        last.dayOfWeek() == Qt::Friday || last.dayOfWeek() == Qt::Saturday || holidays.count(calcDay(last))) {
        last = last.addDays(1);
        ++shift;
        if (shift > maxShift) {
            return blocked(stopShift);
        }
    }

    const std::string regime = investment ? "محكمة الاستثمار والتجارة 35/2025"
        : simplified                      ? "تبسيط إجراءات التقاضي 125/2020"
                                          : "الإجراءات المدنية والتجارية";
    const auto pair = [](const char *step, std::string value) {
        return Json::array({ step, std::move(value) });
    };
    // Json::array is needed here: nlohmann::json would turn a plain brace list of two-element
    // arrays that start with a string into an object, losing the list form and the order of the
    // steps.
    Json rows = Json::array({
        pair("النظام", regime),
        pair("الحكم", calcDay(judgment)),
        pair("الواقعة المعتمدة لبدء الحساب", calcDay(start)),
        pair("أول يوم محسوب", calcDay(start.addDays(1))),
        pair("النهاية قبل العطلات", calcDay(nominal)),
        pair("امتداد نهاية الميعاد", std::to_string(shift) + " يوم"),
        pair("آخر يوم بعد العطلات", calcDay(last)),
    });
    Json notes = Json::array({
        "يستبعد يوم الواقعة. تحسب الأيام التقويمية داخل الميعاد، ويمتد آخر يوم فقط إذا صادف عطلة وفق "
        "المادتين 15 و19. "
        "الجمعة والسبت عطلة أسبوعية مؤكدة ضمن مدخلات هذا المسار.",
        "موعد الإعلان: اختره عند الغياب التام وعدم تقديم مذكرة وفق المادة 204؛ قابلية الطعن وقوة الإعلان "
        "وتحقيق شروطه "
        "يراجعها المحامي.",
        "ميعاد المسافة لا يضاف تلقائيًا لمجرد بُعد الموطن؛ اختيارك يؤكد انطباق المادتين 16 و17 أو أمر المحكمة "
        "على "
        "الإجراء المحدد.",
        "لا يحسب المسار مواعيد جزائية أو إدارية أو ساعات العمل أو مواعيد خاصة غير المعروضة. لا تُنشأ تنبيهات "
        "أو مواعيد "
        "قضية محفوظة.",
    });
    // The closing object carries the same results as raw values; deadline is always nominal plus
    // shift days.
    return output(
        Json::array({ "آخر يوم محسوب: " + calcDay(last),
            "المدة " + std::to_string(period) + " يومًا + " + std::to_string(distance) + " يوم مسافة" }),
        Json::array({ "الخطوة", "القيمة" }), std::move(rows), std::move(notes),
        Json::object({
            { "period", period },
            { "distance", distance },
            { "nominal", calcDay(nominal) },
            { "deadline", calcDay(last) },
            { "shift", shift },
        }));
}

} // namespace rarade::suite_detail
