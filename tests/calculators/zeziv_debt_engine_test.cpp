/*
 * Tests the debt calculator from its smallest parts up: reading amounts and dates, building and
 * editing a portfolio, then the checks that calculateDebts makes. A portfolio is one JSON value
 * that the editing functions change in place. Its "next" counter numbers debts, instalments and
 * payments alike, so the ids a test expects depend on the calls made before. The table tests apply
 * one change to a newly built portfolio per row, so rows cannot affect each other.
 */
#include "app/calculators/zeziv_debt_engine.h"
#include "app/core/errors.h"
#include "tests/calculators/debt_fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <random>

namespace rarade {
namespace {

Json parseJson(const char *text)
{
    return Json::parse(text);
}

// An empty text stands for no error, which lets the table below mark its valid cases with "".
std::string errorOf(const Json &result)
{
    const Json *error = json::find(result, "error");
    return error && error->is_string() ? error->get<std::string>() : std::string();
}

using test::num;
using test::payment;
using test::split;
using test::twoDebts;

// Collects one field of each entry in list order. The key must be present in every entry, since
// the found pointer is dereferenced directly, and its value must be a text.
std::vector<std::string> texts(const Json &list, const char *key)
{
    std::vector<std::string> out;
    for (const Json &entry : list) {
        out.push_back(json::find(entry, key)->get<std::string>());
    }
    return out;
}

TEST(DebtMoneyAndDatesTest, DebtBaisaReadsTextsAndNumbers)
{
    // Amounts are counted in baisa, 1000 to the rial, so "1.05" gives 1050. The upper limit of
    // 1000000000 rials is itself allowed, and one baisa more is refused. Texts must be plain: no
    // sign, spaces, thousands separator, leading zero, bare point or fourth decimal. JSON numbers
    // are read too, but booleans, null and lists are not. Zero is a valid reading, distinct from
    // no value.
    const std::pair<Json, std::optional<qint64>> cases[] = {
        { "1000000000", 1000000000000 },
        { "1000000000.001", std::nullopt },
        { "1000000001", std::nullopt },
        { "1,000", std::nullopt },
        { "01", std::nullopt },
        { "1.", std::nullopt },
        { ".5", std::nullopt },
        { "1.2345", std::nullopt },
        { "-1", std::nullopt },
        { " 1", std::nullopt },
        { "", std::nullopt },
        { "0", 0 },
        { "1.05", 1050 },
        { Json(2.5), 2500 },
        { Json(12), 12000 },
        { Json(3.0), 3000 },
        { Json(-1), std::nullopt },
        { Json(1e21), std::nullopt },
        { Json(true), std::nullopt },
        { Json(nullptr), std::nullopt },
        { Json::array({ 1 }), std::nullopt },
    };
    for (const auto &[value, baisa] : cases) {
        // The dump names the failing row, and its quotes tell a text from a number.
        EXPECT_EQ(debtBaisa(value), baisa) << value.dump();
    }
}

TEST(DebtMoneyAndDatesTest, AmountsMonthsAndDates)
{
    // Three decimals are always expected, padded with zeros, so a single baisa prints as 0.001 and
    // not as 0.1.
    EXPECT_EQ(debtAmount(1), QStringLiteral("0.001"));
    EXPECT_EQ(debtAmount(1000), QStringLiteral("1.000"));
    EXPECT_EQ(debtAmount(1234567), QStringLiteral("1234.567"));
    EXPECT_EQ(debtAmount(0), QStringLiteral("0.000"));

    // The day is kept where the target month has it and otherwise falls back to that month's last
    // day: 31 January plus one month is 29 February in leap year 2024 but 28 February in 2026.
    // Months past December roll into the next year. A start date that does not exist gives an
    // empty text.
    EXPECT_EQ(debtMonth(u"2024-01-31", 1), QStringLiteral("2024-02-29"));
    EXPECT_EQ(debtMonth(u"2026-11-15", 3), QStringLiteral("2027-02-15"));
    EXPECT_EQ(debtMonth(u"2026-01-31", 1), QStringLiteral("2026-02-28"));
    EXPECT_EQ(debtMonth(u"2026-01-31", 2), QStringLiteral("2026-03-31"));
    EXPECT_EQ(debtMonth(u"2026-01-31", 3), QStringLiteral("2026-04-30"));
    EXPECT_EQ(debtMonth(u"2026-01-31", 0), QStringLiteral("2026-01-31"));
    EXPECT_EQ(debtMonth(u"2026-02-30", 1), QString());

    // Valid dates run from 1900-01-01 to 2200-12-31, both ends included, and must be texts with
    // two-digit months and days. 2200-02-29 is inside the range but does not exist, because a
    // century year is a leap year only when 400 divides it.
    const std::pair<Json, bool> dates[] = {
        { "2024-02-29", true },
        { "2200-12-31", true },
        { "1900-01-01", true },
        { "2023-02-29", false },
        { "1899-12-31", false },
        { "2201-01-01", false },
        { "2024-1-05", false },
        { "2200-02-29", false },
        { "2024-13-01", false },
        { " 2024-01-05", false },
        { Json(20240105), false },
        { Json(nullptr), false },
    };
    for (const auto &[value, valid] : dates) {
        EXPECT_EQ(debtDateValid(value), valid) << value.dump();
    }
}

TEST(DebtPortfolioTest, NewPortfolioDebtAndPaymentDefaults)
{
    Json portfolio = newDebtPortfolio();
    // Comparing the dumped text fixes the order of the keys and the kind of each value, not only
    // the content.
    EXPECT_EQ(
        portfolio.dump(), R"({"next":1,"asOf":"2026-06-30","sameParties":"yes","debts":[],"payments":[]})");
    // One call draws two numbers from the counter: 1 for the debt and 2 for its single instalment,
    // which is why the payment below becomes p3.
    addDebt(portfolio);
    EXPECT_EQ(portfolio["debts"][0].dump(),
        R"({"id":"d1","title":"دين d1","source":"contract","principal":"1000","mode":"single","count":1,)"
        R"("firstDue":"2026-01-15","items":[{"id":"i2","due":"2026-01-15","amount":"1000.000"}]})");
    // Moved away from the default so that the payment's date shows it was taken from asOf.
    portfolio["asOf"] = "2026-03-01";
    addDebtPayment(portfolio);
    EXPECT_EQ(portfolio["payments"][0].dump(),
        R"({"id":"p3","date":"2026-03-01","amount":"","mode":"pending","debtId":"","splits":[]})");
    // The prefix is free and the number comes from the shared counter, which then stands at 5.
    EXPECT_EQ(nextDebtId(portfolio, "x"), "x4");
    EXPECT_EQ(num(portfolio, "next"), 5);

    // The counter is missing, then a text, then a fraction. Each must be refused, as no reliable
    // new id can be made from it.
    for (const char *broken :
        { R"({"debts":[]})", R"({"next":"1","debts":[]})", R"({"next":1.5,"debts":[]})" }) {
        Json bad = parseJson(broken);
        EXPECT_THROW(nextDebtId(bad, "d"), FormatError) << broken;
        EXPECT_THROW(addDebt(bad), FormatError) << broken;
    }
    Json noPayments = parseJson(R"({"next":1})");
    EXPECT_THROW(addDebtPayment(noPayments), FormatError);
    // A non-const operator[] would insert a null under a missing key, so this checks that the
    // failed call left no such trace behind.
    EXPECT_FALSE(noPayments.contains("payments"));
}

TEST(DebtPortfolioTest, RebuildSplitsThePrincipalAndKeepsIds)
{
    Json portfolio = newDebtPortfolio();
    // The reference points into the debts array. It stays usable here because no further debt is
    // added while it is in use.
    Json &debt = addDebt(portfolio);
    debt["mode"] = "monthly";
    debt["count"] = "3";
    debt["firstDue"] = "2026-01-31";
    // 1000 rials are 1000000 baisa; divided by 3 that is 333333 with 1 left over, and the last
    // instalment takes the remainder so that the sum stays exact. Due dates count from firstDue,
    // not from the previous instalment, so March returns to the 31st after February's 28th.
    rebuildDebt(portfolio, debt);
    EXPECT_EQ(debt["items"].dump(),
        R"([{"id":"i2","due":"2026-01-31","amount":"333.333"},)"
        R"({"id":"i3","due":"2026-02-28","amount":"333.333"},)"
        R"({"id":"i4","due":"2026-03-31","amount":"333.334"}])");
    // Growing from 3 to 5 keeps i2 to i4 in their places and draws new numbers only for the two
    // added instalments, so payments that point at the old ones still find them.
    debt["count"] = 5;
    rebuildDebt(portfolio, debt);
    EXPECT_EQ(texts(debt["items"], "id"), (std::vector<std::string> { "i2", "i3", "i4", "i5", "i6" }));
    EXPECT_EQ(texts(debt["items"], "amount"),
        (std::vector<std::string> { "200.000", "200.000", "200.000", "200.000", "200.000" }));
    // With reset no id is reused: all five instalments get new numbers, continuing after i6.
    rebuildDebt(portfolio, debt, { .reset = true });
    EXPECT_EQ(texts(debt["items"], "id"), (std::vector<std::string> { "i7", "i8", "i9", "i10", "i11" }));
    // Shrinking drops instalments from the end and keeps the ids of the first ones.
    debt["count"] = 2;
    rebuildDebt(portfolio, debt);
    EXPECT_EQ(texts(debt["items"], "id"), (std::vector<std::string> { "i7", "i8" }));
}

TEST(DebtPortfolioTest, RebuildLeavesTheScheduleWhenTheLimitsDoNotAllowIt)
{
    struct Case {
        const char *name;
        std::function<void(Json &portfolio, Json &debt)> change;
    };
    // Each change breaks one condition for a rebuild. With a principal of 0.002 there are 2 baisa
    // for 3 instalments, so at least one would be left with nothing. Custom mode is refused
    // because its items are entered by hand and a rebuild would overwrite them.
    const Case cases[] = {
        { "principal below count", [](Json &, Json &d) { d["principal"] = "0.002"; } },
        { "principal zero", [](Json &, Json &d) { d["principal"] = "0"; } },
        { "principal unreadable", [](Json &, Json &d) { d["principal"] = "1,000"; } },
        { "count 37", [](Json &, Json &d) { d["count"] = 37; } },
        { "count 0", [](Json &, Json &d) { d["count"] = 0; } },
        { "count not an integer", [](Json &, Json &d) { d["count"] = "3.5"; } },
        { "first due invalid", [](Json &, Json &d) { d["firstDue"] = "2026-02-30"; } },
        { "custom mode", [](Json &, Json &d) { d["mode"] = "custom"; } },
        { "30 on other debts and count 7",
            [](Json &p, Json &d) {
                // 30 instalments on the other debt and 7 here make 37, one over the limit of 36
                // for the whole portfolio, although 7 alone would be allowed.
                d["count"] = 7;
                Json other = p["debts"][0];
                other["items"] = Json::array();
                for (int i = 0; i < 30; ++i) {
                    other["items"].push_back(Json::object({ { "id", "i" + std::to_string(100 + i) } }));
                }
                p["debts"].push_back(std::move(other));
            } },
    };
    for (const Case &c : cases) {
        Json portfolio = newDebtPortfolio();
        addDebt(portfolio);
        Json &debt = portfolio["debts"][0];
        debt["mode"] = "monthly";
        // The settings now ask for 3 monthly instalments while items still holds the single one
        // from addDebt, so a rebuild that went ahead by mistake would show.
        debt["count"] = 3;
        c.change(portfolio, debt);
        // Looked up again because a change may append to debts, which can move the array's
        // elements and leave the earlier reference dangling.
        Json &target = portfolio["debts"][0];
        const Json before = target["items"];
        const Json next = portfolio["next"];
        rebuildDebt(portfolio, target);
        EXPECT_EQ(target["items"], before) << c.name;
        // An unchanged counter shows that a refused rebuild does not use up ids either.
        EXPECT_EQ(portfolio["next"], next) << c.name;
    }

    // Once one debt holds all 36 instalments, a further debt is still added but gets an empty
    // schedule, since its single instalment would be the 37th.
    Json full = newDebtPortfolio();
    Json &big = addDebt(full);
    big["mode"] = "monthly";
    big["count"] = 36;
    rebuildDebt(full, big);
    ASSERT_EQ(full["debts"][0]["items"].size(), 36u);
    EXPECT_TRUE(addDebt(full)["items"].empty());
}

TEST(DebtPortfolioTest, ReconcileClearsTargetsThatDisappeared)
{
    // The fixture uses numbers 1 to 6: d1 with i2 to i4 and d5 with i6, so the first payment added
    // is p7.
    Json portfolio = twoDebts();
    payment(portfolio, "2026-03-01", "10", "debt", "d5"); // p7
    payment(portfolio, "2026-03-01", "10", "debt", ""); // p8
    payment(portfolio, "2026-03-01", "10", "all"); // p9
    Json &lines = payment(portfolio, "2026-03-01", "40", "split"); // p10
    // The lines cover a matching pair, the "?" mark, a debt without instalment, an empty line, a
    // second matching pair, and i3 placed under d5 although it belongs to d1. Only the last one is
    // a conflict while both debts exist.
    lines["splits"] = Json::array({ split("d5", "i6", "1"), split("d5", "?", "1"), split("d5", "", "1"),
        split("", "", "1"), split("d1", "i3", "1"), split("d5", "i3", "1") });
    EXPECT_EQ(reconcileDebtTargets(portfolio, false), 1) << "an instalment of another debt";
    // The line loses both its debt and its instalment but keeps its amount, so the user only has
    // to choose the target again.
    EXPECT_EQ(portfolio["payments"][3]["splits"][5], split("", "", "1"));

    // Removing d5 changes four targets: the payment aimed at it and the three split lines that
    // name it. The lines that were already empty are not counted again.
    portfolio["debts"].erase(1);
    EXPECT_EQ(reconcileDebtTargets(portfolio, false), 4);
    EXPECT_EQ(portfolio["payments"][0]["mode"], "pending");
    EXPECT_EQ(portfolio["payments"][0]["debtId"], "");
    EXPECT_EQ(portfolio["payments"][1]["mode"], "debt") << "no debt chosen yet stays";
    EXPECT_EQ(portfolio["payments"][2]["mode"], "all");
    EXPECT_EQ(texts(portfolio["payments"][3]["splits"], "debtId"),
        (std::vector<std::string> { "", "", "", "", "d1", "" }));
    EXPECT_EQ(portfolio["payments"][3]["splits"][4]["instId"], "i3");

    // The flag also sends payments in "all" mode back to pending. The repeated call returns 0,
    // which shows that a second pass finds nothing left to change.
    EXPECT_EQ(reconcileDebtTargets(portfolio, true), 1);
    EXPECT_EQ(portfolio["payments"][2]["mode"], "pending");
    EXPECT_EQ(reconcileDebtTargets(portfolio, true), 0);
}

TEST(DebtPortfolioTest, CopiesAreIndependentAndKeepNumberKinds)
{
    Json original = parseJson(R"({"a":[{"b":3.0,"c":3}]})");
    Json copy = copyDebtData(original);
    copy["a"][0]["b"] = 4;
    // The dump is compared because the JSON library treats 3.0 and 3 as equal; only the text shows
    // whether a float stayed a float.
    EXPECT_EQ(original.dump(), R"({"a":[{"b":3.0,"c":3}]})");
    EXPECT_EQ(copyDebtData(original).dump(), original.dump());
    // Binary values have no form in JSON text, so a copy containing one must fail instead of
    // losing or altering it.
    EXPECT_THROW(copyDebtData(Json::object({ { "x", Json::binary({ 1, 2 }) } })), FormatError);
    EXPECT_THROW(debtList(Json::object()), FormatError);
    EXPECT_NO_THROW(debtList(Json::array()));
}

TEST(DebtCalculationTest, StopsWithTheFirstProblem)
{
    struct Case {
        const char *name;
        std::function<void(Json &)> change;
        std::string error;
    };
    const std::string incomplete = "بيانات غير مكتملة؛ راجع الديون والأقساط والتخصيصات.";
    const std::string identity = "راجع اسم كل دين ونوعه.";
    const std::string paymentError = "راجع تاريخ ومبلغ وطريقة تخصيص كل دفعة.";
    // Each added debt gets a principal of 1 and must then be rebuilt, as its instalment would
    // otherwise still carry the default 1000 and the schedule would not match.
    const auto addDebts = [](Json &p, int n) {
        for (int i = 0; i < n; ++i) {
            addDebt(p)["principal"] = "1";
            rebuildDebt(p, p["debts"].back());
        }
    };
    // Gives d1 one instalment of 1 rial per count and a principal to match, so the sum is right
    // and only the number of instalments is tested. The debt's own count keeps its old value,
    // which custom mode accepts.
    const auto monthlyCustom = [](Json &p, int count) {
        Json &d = p["debts"][0];
        d["mode"] = "custom";
        d["items"] = Json::array();
        for (int i = 0; i < count; ++i) {
            d["items"].push_back(Json::object(
                { { "id", "i" + std::to_string(1000 + i) }, { "due", "2026-01-01" }, { "amount", "1" } }));
        }
        d["principal"] = std::to_string(count);
    };
    const auto payments = [](Json &p, int n) {
        for (int i = 0; i < n; ++i) {
            payment(p, "2026-01-01", "1", "pending");
        }
    };
    // Makes one payment per entry with that many lines of 1 rial. The payment of 100 stays above
    // the largest sum used, 21, so the check on the total cannot hide the limit on the number of
    // lines.
    const auto splitLines = [](Json &p, std::vector<int> perPayment) {
        for (int lines : perPayment) {
            Json &pay = payment(p, "2026-01-01", "100", "split");
            for (int i = 0; i < lines; ++i) {
                pay["splits"].push_back(split("d1", "", "1"));
            }
        }
    };
    // Most limits come in pairs, with the largest allowed value beside the first refused one: 6
    // and 7 debts, 36 and 37 instalments, 20 and 21 payments, 30 and 31 split lines. A wrong JSON
    // shape gives the general incomplete message, while a readable but invalid value gives the
    // message of its own check.
    const Case cases[] = {
        { "valid", [](Json &) {}, "" },
        { "not an object", [](Json &p) { p = Json::array(); }, incomplete },
        { "no debts", [](Json &p) { p["debts"] = Json::array(); }, "أدخل من دين واحد إلى ستة ديون." },
        { "six debts", [&](Json &p) { addDebts(p, 4); }, "" },
        { "seven debts", [&](Json &p) { addDebts(p, 5); }, "أدخل من دين واحد إلى ستة ديون." },
        { "debts not a list", [](Json &p) { p["debts"] = Json::object(); }, incomplete },
        { "debt not a map", [](Json &p) { p["debts"][1] = "d5"; }, incomplete },
        { "as-of invalid", [](Json &p) { p["asOf"] = "2026-02-30"; }, "أدخل تاريخ حساب صحيحًا." },
        { "parties not the same", [](Json &p) { p["sameParties"] = "no"; },
            "هذه التجربة للديون بين الطرفين نفسيهما وبالريال العماني." },
        { "debt id with leading zero", [](Json &p) { p["debts"][0]["id"] = "d01"; }, identity },
        { "debt id of nine digits", [](Json &p) { p["debts"][0]["id"] = "d123456789"; }, identity },
        { "debt id of eight digits", [](Json &p) { p["debts"][0]["id"] = "d12345678"; }, "" },
        { "duplicated debt id", [](Json &p) { p["debts"][1]["id"] = "d1"; }, identity },
        { "title of 40 characters", [](Json &p) { p["debts"][0]["title"] = std::string(40, 'x'); }, "" },
        { "title of 41 characters", [](Json &p) { p["debts"][0]["title"] = std::string(41, 'x'); },
            identity },
        { "Arabic title of 40 characters",
            [](Json &p) {
                // An Arabic letter takes two bytes in UTF-8, so these 40 letters are 80 bytes; the
                // title limit must count characters, not bytes.
                std::string title;
                for (int i = 0; i < 40; ++i) {
                    title += "ب";
                }
                p["debts"][0]["title"] = title;
            },
            "" },
        { "title of spaces", [](Json &p) { p["debts"][0]["title"] = "   "; }, identity },
        { "title a number", [](Json &p) { p["debts"][0]["title"] = 5; }, identity },
        { "unknown source", [](Json &p) { p["debts"][0]["source"] = "loan"; }, identity },
        { "unknown mode", [](Json &p) { p["debts"][0]["mode"] = "weekly"; }, identity },
        { "principal zero", [](Json &p) { p["debts"][1]["principal"] = "0"; }, "أصل الدين غير صحيح: دين d5" },
        { "items empty", [](Json &p) { p["debts"][1]["items"] = Json::array(); },
            "يلزم قسط لكل دين وبحد إجمالي 36 قسطًا." },
        { "items not a list", [](Json &p) { p["debts"][1]["items"] = "i6"; }, incomplete },
        { "36 instalments",
            [&](Json &p) {
                // d5 is removed first because its own instalment counts towards the limit of 36.
                p["debts"].erase(1);
                monthlyCustom(p, 36);
            },
            "" },
        { "37 instalments",
            [&](Json &p) {
                p["debts"].erase(1);
                monthlyCustom(p, 37);
            },
            "يلزم قسط لكل دين وبحد إجمالي 36 قسطًا." },
        { "count not matching the schedule", [](Json &p) { p["debts"][0]["count"] = 4; },
            "تحقق من جدول دين d1." },
        { "count as text", [](Json &p) { p["debts"][0]["count"] = "3"; }, "" },
        { "first due invalid", [](Json &p) { p["debts"][0]["firstDue"] = "2026-1-15"; },
            "تحقق من جدول دين d1." },
        { "hand-edited monthly schedule",
            [](Json &p) {
                // The two edits cancel out, so the total still equals the principal. The refusal
                // comes from comparing each instalment with the schedule that the monthly settings
                // produce.
                p["debts"][0]["items"][0]["amount"] = "99";
                p["debts"][0]["items"][1]["amount"] = "101";
            },
            "لم يتطابق الجدول مع إعدادات دين d1." },
        { "hand-edited schedule in custom mode",
            [](Json &p) {
                // The same edits are accepted in custom mode, where instalments only need valid
                // fields and a sum equal to the principal.
                p["debts"][0]["mode"] = "custom";
                p["debts"][0]["items"][0]["amount"] = "99";
                p["debts"][0]["items"][1]["amount"] = "101";
            },
            "" },
        { "moved due date", [](Json &p) { p["debts"][0]["items"][2]["due"] = "2026-03-16"; },
            "لم يتطابق الجدول مع إعدادات دين d1." },
        { "instalment id reused", [](Json &p) { p["debts"][1]["items"][0]["id"] = "i2"; },
            "راجع تاريخ ومبلغ كل قسط في دين d5." },
        { "instalment id of a debt", [](Json &p) { p["debts"][1]["items"][0]["id"] = "i1"; }, "" },
        { "custom instalment date invalid",
            [](Json &p) {
                // 2026 is not a leap year, so the date is well formed but does not exist.
                p["debts"][0]["mode"] = "custom";
                p["debts"][0]["items"][0]["due"] = "2026-02-29";
            },
            "راجع تاريخ ومبلغ كل قسط في دين d1." },
        { "custom sum short",
            [](Json &p) {
                p["debts"][0]["mode"] = "custom";
                // One baisa short is enough to fail; the sum is compared exactly, without
                // tolerance.
                p["debts"][0]["items"][0]["amount"] = "99.999";
            },
            "مجموع أقساط دين d1 لا يساوي أصل الدين." },
        { "payments not a list", [](Json &p) { p["payments"] = nullptr; }, incomplete },
        { "20 payments", [&](Json &p) { payments(p, 20); }, "" },
        { "21 payments", [&](Json &p) { payments(p, 21); }, "الحد الأقصى 20 دفعة." },
        { "duplicated payment id",
            [&](Json &p) {
                payments(p, 2);
                p["payments"][1]["id"] = p["payments"][0]["id"];
            },
            paymentError },
        { "payment id of an instalment",
            [&](Json &p) {
                payments(p, 1);
                // The fixture already has an i2. The prefix is part of the id, so p2 does not
                // clash with it, just as i1 does not clash with d1.
                p["payments"][0]["id"] = "p2";
            },
            "" },
        { "payment amount zero", [&](Json &p) { payment(p, "2026-01-01", "0", "pending"); }, paymentError },
        { "payment amount empty", [&](Json &p) { payment(p, "2026-01-01", "", "pending"); }, paymentError },
        { "payment date invalid", [&](Json &p) { payment(p, "2026-13-01", "1", "pending"); }, paymentError },
        { "payment mode unknown", [&](Json &p) { payment(p, "2026-01-01", "1", "later"); }, paymentError },
        { "payment debt id not a text",
            [&](Json &p) { payment(p, "2026-01-01", "1", "all")["debtId"] = nullptr; }, paymentError },
        { "splits not a list", [&](Json &p) { payment(p, "2026-01-01", "1", "pending")["splits"] = nullptr; },
            incomplete },
        { "30 split lines",
            [&](Json &p) {
                // The limit of 30 lines applies to all payments together, so 10 and 20 just fit,
                // while 10 and 21 do not.
                splitLines(p, { 10, 20 });
            },
            "" },
        { "31 split lines",
            [&](Json &p) {
                splitLines(p, { 10, 21 });
            },
            "الحد الأقصى 30 بند تخصيص." },
        { "split line without amount",
            [&](Json &p) {
                splitLines(p, { 1 });
                p["payments"][0]["splits"][0]["amount"] = "0";
            },
            "أدخل مبلغًا صحيحًا لكل تخصيص." },
        { "split line instId missing",
            [&](Json &p) {
                splitLines(p, { 1 });
                // A split line without a chosen instalment carries an empty instId; leaving the
                // key out is an error.
                p["payments"][0]["splits"][0].erase("instId");
            },
            "أدخل مبلغًا صحيحًا لكل تخصيص." },
        { "split line not a map",
            [&](Json &p) {
                splitLines(p, { 1 });
                p["payments"][0]["splits"][0] = 1;
            },
            incomplete },
        { "split lines over the payment",
            [&](Json &p) {
                Json &pay = payment(p, "2026-01-01", "2", "split");
                // 1 and 1.001 make 2.001 against a payment of 2, so a single baisa too much is
                // refused; the next case shows that using up the whole payment is allowed.
                pay["splits"] = Json::array({ split("d1", "", "1"), split("d5", "", "1.001") });
            },
            "مجموع تخصيصات الدفعة يتجاوز مبلغها." },
        { "split lines equal to the payment",
            [&](Json &p) {
                Json &pay = payment(p, "2026-01-01", "2", "split");
                pay["splits"] = Json::array({ split("d1", "", "1"), split("d5", "", "1") });
            },
            "" },
        { "split lines on a debt payment",
            [&](Json &p) {
                // The line itself is valid and names the same debt, but split lines are accepted
                // only on a payment in split mode.
                payment(p, "2026-01-01", "2", "debt", "d1")["splits"].push_back(split("d1", "", "1"));
            },
            "راجع طريقة تخصيص الدفعة." },
    };
    for (const Case &c : cases) {
        Json portfolio = twoDebts();
        c.change(portfolio);
        // Copied after the change, so the later comparison shows that the calculation leaves its
        // input alone, even when that input is invalid.
        const Json before = portfolio;
        const Json result = calculateDebts(portfolio);
        EXPECT_EQ(errorOf(result), c.error) << c.name;
        EXPECT_EQ(portfolio, before) << c.name;
        if (!c.error.empty()) {
            // A failed calculation returns the error and nothing else, so no partial figures can
            // be taken for a result.
            EXPECT_EQ(result.size(), 1u) << c.name;
        } else {
            EXPECT_TRUE(result.contains("rows")) << c.name;
        }
    }
}

} // namespace
} // namespace rarade
