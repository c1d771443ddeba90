/*
 * Turns a scenario, the JSON answers of one calculator form, into a result map or a map holding
 * just an error text. calculateSuite passes the code through its gates, picks the engine and turns
 * the three suite failures into stopped results. Below it sit strict readers: calcBaisa,
 * percentPoints and whole answer nothing for bad input, while money, count, date and records
 * throw, so an engine can read its fields in a row. Amounts stay integers in baisa and percentages
 * in hundredths of a percent, and scaled multiplies and divides with a single rounding.
 */
#include "app/calculators/zeziv_suite_engine.h"

#include "app/calculators/core/calendar_date.h"
#include "app/calculators/core/money.h"
#include "app/calculators/core/oman_clock.h"
#include "app/calculators/core/wide_int.h"
#include "app/calculators/suite_engines.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace rarade {

namespace {

// Both limits describe one amount: 1,000,000,000 rials of 1,000 baisa each. The shared reader gets
// the rial limit and its result is checked against the baisa limit, so 1000000000 passes and
// 1000000000.001, one baisa more, does not. Change the two together.
constexpr qint64 maxSuiteBaisa = 1'000'000'000'000;
constexpr qint64 maxSuiteWholeRials = 1'000'000'000;
constexpr qsizetype maxNameLength = 200;

const char *const unknownCalculator = "حاسبة غير معروفة";
const char *const factsNotConfirmed = "أكد صحة الوقائع والمستندات قبل إظهار النتيجة.";
const char *const formatStop = "راجع التواريخ والمبالغ والأعداد المطلوبة.";
const char *const typeStop = "بيانات غير مكتملة أو متعارضة؛ راجع المدخلات.";
const char *const rangeStop = "عدد البنود أو قيمتها خارج النطاق المدعوم.";

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits, then optionally "." and digits, with the digit counts in the given ranges.
bool decimalForm(std::string_view text, std::size_t maxWhole, std::size_t maxFraction)
{
    // Without a dot, substr(0, npos) makes the whole text the whole part. Only the first dot
    // splits, so "1.2.3" leaves "2.3" as the fraction and fails the digit test. "5.", ".5" and
    // "-5" fail as well.
    const std::size_t dot = text.find('.');
    const std::string_view wholePart = text.substr(0, dot);
    const std::string_view fraction
        = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    const auto allDigits = [](std::string_view part) {
        for (const char c : part) {
            if (!isAsciiDigit(c)) {
                return false;
            }
        }
        return true;
    };
    if (wholePart.empty() || wholePart.size() > maxWhole || !allDigits(wholePart)) {
        return false;
    }
    if (dot != std::string_view::npos
        && (fraction.empty() || fraction.size() > maxFraction || !allDigits(fraction))) {
        return false;
    }
    return true;
}

bool knownCode(std::string_view code)
{
    for (const auto &title : suiteTitles()) {
        if (title.first == code) {
            return true;
        }
    }
    return false;
}

// A whole decimal number with an optional sign and nothing else; none past 64 bits.
std::optional<qint64> wholeText(const QString &text)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        i = 1;
    }
    // Stops an empty text and a lone sign, which would otherwise leave the loop as 0.
    if (i == text.size()) {
        return std::nullopt;
    }
    qint64 number = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // The limit is tested before multiplying: up to 922337203685477579 there is room for ten
        // times the number plus 9, so the next step cannot overflow. The largest magnitude read is
        // therefore 9223372036854775799, which can also be negated.
        if (c < u'0' || c > u'9' || number > (std::numeric_limits<qint64>::max() - 9) / 10) {
            return std::nullopt;
        }
        number = number * 10 + (c - u'0');
    }
    return negative ? -number : number;
}

std::string omanDay(const Clock &clock)
{
    return calcDay(omanToday(clock));
}

Json laborScenario()
{
    return Json::object({
        { "scope", "private" },
        { "start", "" },
        { "end", "" },
        { "basic", "" },
        { "gross", "" },
        { "social", "no" },
        { "program", "no" },
        { "termination", "ordinary" },
        { "contractNotice", "30" },
        { "monthly", "yes" },
        { "noticeParty", "employer" },
        { "noticeServed", "0" },
        { "unpaidLeave", "0" },
        { "leaveDays", "0" },
        { "wages", "0" },
        { "contractGratuity", "0" },
        { "compensation", "none" },
        { "compMonths", "3" },
        { "paid", "0" },
        { "factsConfirmed", false },
    });
}

Json deadlinesScenario()
{
    return Json::object({
        { "regime", "civil" },
        { "stage", "appeal" },
        { "urgent", "no" },
        { "absent", "no" },
        { "issued", "" },
        { "served", "" },
        { "event", "" },
        { "reconsiderationReason", "fraud" },
        { "distance", "none" },
        { "distanceDays", "0" },
        { "exception", "no" },
        { "holidays", "" },
        { "holidaysReviewed", false },
        { "triggerConfirmed", false },
        { "factsConfirmed", false },
    });
}

Json courtFeesScenario(const Clock &clock)
{
    return Json::object({
        { "court", "general" },
        { "category", "other" },
        { "stage", "first" },
        { "asOf", omanDay(clock) },
        { "financial", "yes" },
        { "claims",
            Json::array(
                { Json::object({ { "id", "c1" }, { "title", "المطالبة الأولى" }, { "amount", "" } }) }) },
        { "nonFinancial", "0" },
        { "bond", "0" },
        { "special", "no" },
        { "sourceConfirmed", false },
        { "factsConfirmed", false },
    });
}

// The empty lists are Json::array() and not a default Json, which would be null: records refuses a
// value that is not an array but accepts an empty one.
Json alimonyScenario(const Clock &clock)
{
    return Json::object({
        { "source", "judgment" },
        { "document", "" },
        { "firstDue", "" },
        { "months", "1" },
        { "asOf", omanDay(clock) },
        { "beneficiaries",
            Json::array({ Json::object({ { "id", "b1" }, { "name", "" }, { "amount", "" } }) }) },
        { "overrides", Json::array() },
        { "payments", Json::array() },
        { "amendments", "no" },
        { "factsConfirmed", false },
    });
}

Json lawyerFeesScenario()
{
    const auto stage = [](const char *id, const char *title) {
        return Json::object({ { "id", id }, { "title", title }, { "amount", "" }, { "earned", false } });
    };
    return Json::object({
        { "contract", "yes" },
        { "contractDate", "" },
        { "basis", "fixed" },
        { "fixed", "" },
        { "hourly", "50" },
        { "hours", "0" },
        { "minutes", "0" },
        { "base", "" },
        { "percent", "" },
        { "stages", Json::array({ stage("s1", "مرحلة أولى"), stage("s2", "مرحلة ثانية") }) },
        { "discount", "0" },
        { "expenses", "0" },
        { "expenseTax", "taxable" },
        { "vat", "unregistered" },
        { "paid", "0" },
        { "dispute", "no" },
        { "inKind", "no" },
        { "factsConfirmed", false },
    });
}

} // namespace

namespace suite_detail {

const Json &field(const Json &map, std::string_view key)
{
    // Static, so that the returned reference stays valid after the call. A default Json is null,
    // so a missing key and a stored null look the same to callers, and the type tests below answer
    // false for both.
    static const Json absent;
    const Json *value = json::find(map, key);
    return value ? *value : absent;
}

bool is(const Json &map, std::string_view key, std::string_view expected)
{
    const Json &value = field(map, key);
    return value.is_string() && value.get_ref<const std::string &>() == expected;
}

bool isTrue(const Json &map, std::string_view key)
{
    const Json &value = field(map, key);
    return value.is_boolean() && value.get<bool>();
}

std::optional<std::string> textForm(const Json &value)
{
    if (value.is_string()) {
        return value.get_ref<const std::string &>();
    }
    if (value.is_number()) {
        // A number then passes the same checks as typed text: 12.5 is read as "12.5", while -3
        // fails as an amount because of its sign. Booleans, null, lists and maps have no text
        // form.
        return value.dump();
    }
    return std::nullopt;
}

qint64 param(const Json &params, std::string_view key)
{
    const std::optional<qint64> value = json::integer(params, key);
    if (!value) {
        throw SuiteTypeFailure("Parameter");
    }
    return *value;
}

std::string rials(qint64 baisa)
{
    return calcMoney(baisa) + " ر.ع.";
}

Json row(std::string a, std::string b, std::string c)
{
    return Json::array({ std::move(a), std::move(b), std::move(c) });
}

} // namespace suite_detail

Json calculateSuite(std::string_view code, const Json &scenario, const SuiteRules &rules, const Clock &clock)
{
    using namespace suite_detail;
    if (!knownCode(code)) {
        return blocked(unknownCalculator);
    }
    // Comes before the facts check, so a restricted calculator shows its restriction even while
    // the facts are unconfirmed.
    if (const std::optional<QString> restriction = rules.restriction(code, clock)) {
        return blocked(restriction->toStdString());
    }
    if (!isTrue(scenario, "factsConfirmed")) {
        return blocked(factsNotConfirmed);
    }
    try {
        // alimony takes no package parameters, so it leaves before rules.params is called. That
        // call stands inside the try, so a suite failure raised there also becomes a stopped
        // result.
        if (code == "alimony") {
            return alimony(scenario);
        }
        const Json params = rules.params(code);
        if (code == "labor") {
            return labor(scenario, params);
        }
        if (code == "deadlines") {
            return deadlines(scenario, params);
        }
        if (code == "courtFees") {
            return courtFees(scenario, params);
        }
        // Reached by elimination. A code added to suiteTitles needs its own branch above, or it
        // would be calculated as lawyer fees.
        return lawyerFees(scenario, params);
    } catch (const SuiteFormatFailure &) {
        return blocked(formatStop);
    } catch (const SuiteTypeFailure &) {
        return blocked(typeStop);
    } catch (const SuiteRangeFailure &) {
        return blocked(rangeStop);
    }
}

Json output(Json summary, Json columns, Json rows, Json notes, const Json &totals)
{
    Json result = Json::object();
    result["summary"] = std::move(summary);
    result["columns"] = std::move(columns);
    result["rows"] = std::move(rows);
    result["notes"] = std::move(notes);
    // Totals that are not a map, null for instance, add nothing. They are written last, so a total
    // named "rows" would replace the rows.
    if (totals.is_object()) {
        for (const auto &[key, value] : totals.items()) {
            result[key] = value;
        }
    }
    return result;
}

Json blocked(std::string_view text)
{
    return Json::object({ { "error", std::string(text) } });
}

Json newSuiteScenario(std::string_view code, const Clock &clock)
{
    if (code == "labor") {
        return laborScenario();
    }
    if (code == "deadlines") {
        return deadlinesScenario();
    }
    if (code == "courtFees") {
        return courtFeesScenario(clock);
    }
    if (code == "alimony") {
        return alimonyScenario(clock);
    }
    if (code == "lawyerFees") {
        return lawyerFeesScenario();
    }
    return Json::object({ { "factsConfirmed", false } });
}

std::optional<qint64> calcBaisa(const Json &value)
{
    const std::optional<std::string> text = suite_detail::textForm(value);
    if (!text || !decimalForm(*text, 10, 3)) {
        return std::nullopt;
    }
    // Leading zeros are allowed here ("007.5"); the shared reader takes the digits without them.
    std::string_view digits(*text);
    // A zero goes only while another digit follows: "007.5" becomes "7.5", "000" becomes "0", and
    // "0.5" keeps its zero because a dot comes next. The view points into text, which must stay
    // alive until the reader has run.
    while (digits.size() > 1 && digits.front() == '0' && isAsciiDigit(digits[1])) {
        digits.remove_prefix(1);
    }
    const std::optional<qint64> baisa = baisaFromRialText(digits, maxSuiteWholeRials);
    if (!baisa || *baisa > maxSuiteBaisa) {
        return std::nullopt;
    }
    return baisa;
}

qint64 money(const Json &map, std::string_view key)
{
    const std::optional<qint64> baisa = calcBaisa(suite_detail::field(map, key));
    if (!baisa) {
        throw SuiteFormatFailure("Amount");
    }
    return *baisa;
}

std::string calcMoney(qint64 baisa)
{
    return rialText(baisa);
}

std::optional<qint64> percentPoints(const Json &value)
{
    const std::optional<std::string> text = suite_detail::textForm(value);
    if (!text || !decimalForm(*text, 3, 2)) {
        return std::nullopt;
    }
    const std::size_t dot = text->find('.');
    qint64 points = 0;
    for (const char c : std::string_view(*text).substr(0, dot)) {
        points = points * 10 + (c - '0');
    }
    const std::string_view fraction
        = dot == std::string::npos ? std::string_view() : std::string_view(*text).substr(dot + 1);
    // Takes two fraction steps in every case, filling a missing digit with 0: "12.5" goes 12, 125,
    // 1250 and "12" ends at 1200. Without the filling, 12.5 and 1.25 would both give 125.
    for (std::size_t i = 0; i < 2; ++i) {
        points = points * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    }
    if (points > 10'000) {
        return std::nullopt;
    }
    return points;
}

qint64 scaled(qint64 a, qint64 b, qint64 c)
{
    if (c <= 0) {
        throw SuiteRangeFailure("Divisor");
    }
    // Adding half the divisor before dividing rounds to the nearest integer. For 1.234 rials at 5
    // percent, 1234 * 500 + 5000 is 622000, and dividing by 10000 gives 62 baisa for the exact
    // 61.7. The casts come before the multiplication because the product may not fit 64 bits.
    const Int128 sum = Int128(a) * Int128(b) + Int128(c / 2);
    // Floor division, so that the rule holds for every sign of a and b.
    Int128 quotient = sum / c;
    // Division cuts toward zero, which is one too high for a negative sum with a remainder. With a
    // = -7, b = 1, c = 4 the sum is -5 and the quotient -1; the correction gives -2, the nearest
    // integer to -1.75.
    if (sum % c != 0 && sum < 0) {
        quotient -= 1;
    }
    const std::optional<qint64> result = narrowToInt64(quotient);
    if (!result) {
        throw SuiteRangeFailure("Scaled");
    }
    return *result;
}

std::optional<qint64> whole(const Json &value, qint64 low, qint64 high)
{
    std::optional<qint64> number;
    // Floats take the text path, so 5.0 turns into "5.0" and is refused because of its dot.
    if (value.is_number_integer()) {
        number = json::asInteger(value);
    } else if (const std::optional<std::string> text = suite_detail::textForm(value)) {
        number = wholeText(QString::fromStdString(*text).trimmed());
    }
    if (!number || *number < low || *number > high) {
        return std::nullopt;
    }
    return number;
}

qint64 count(const Json &map, std::string_view key, qint64 low, qint64 high)
{
    const std::optional<qint64> number = whole(suite_detail::field(map, key), low, high);
    if (!number) {
        throw SuiteFormatFailure("Count");
    }
    return *number;
}

QDate date(const Json &map, std::string_view key)
{
    const std::optional<QDateTime> day = calcDate(suite_detail::field(map, key));
    if (!day) {
        throw SuiteFormatFailure("Date");
    }
    return day->date();
}

std::string calcDay(QDate day)
{
    return calendarDateText(day);
}

QDate monthDue(QDate first, int months)
{
    // Count months from the first date, not from the previous result: 31 January plus 2 is 31
    // March, while stepping on from 28 February would give 28 March.
    return addMonthsClamped(first, months);
}

Json records(const Json &value, std::size_t maxCount)
{
    // A list over the limit is refused whole, never shortened, and one entry that is not a map
    // refuses it too. An empty list passes.
    if (!value.is_array() || value.size() > maxCount) {
        throw SuiteFormatFailure("Records");
    }
    Json copies = Json::array();
    for (const Json &item : value) {
        if (!item.is_object()) {
            throw SuiteFormatFailure("Records");
        }
        copies.push_back(item);
    }
    return copies;
}

bool named(const Json &value)
{
    if (!value.is_string()) {
        return false;
    }
    // Measured in UTF-16 units after conversion, so an Arabic letter counts once although it takes
    // two bytes in the stored text. A name of spaces trims to 0 and fails.
    const qsizetype length = QString::fromStdString(value.get_ref<const std::string &>()).trimmed().size();
    return length >= 1 && length <= maxNameLength;
}

} // namespace rarade
