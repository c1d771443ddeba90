#include "app/calculators/zeziv_debt_engine.h"
#include "tests/calculators/debt_fixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>

namespace rarade {
namespace {

using test::num;
using test::payment;
using test::split;
using test::twoDebts;

// The allocations of one log as "instId:amount" texts.
std::vector<std::string> allocations(const Json &log)
{
    std::vector<std::string> out;
    for (const Json &allocation : *json::find(log, "allocations")) {
        out.push_back(json::find(allocation, "instId")->get<std::string>() + ":"
            + std::to_string(num(allocation, "amount")));
    }
    return out;
}

using Texts = std::vector<std::string>;

TEST(DebtAllocationTest, ResultShape)
{
    Json portfolio = twoDebts();
    payment(portfolio, "2026-01-20", "120.5", "debt", "d1");
    const Json result = calculateDebts(portfolio);
    Texts keys;
    for (const auto &[key, value] : result.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
        (Texts { "rows", "debts", "logs", "principal", "received", "applied", "pending", "unapplied",
            "futureReceipts", "remaining", "overdue", "dueToday", "future", "conditional" }));
    EXPECT_EQ(result["rows"][1].dump(),
        R"({"id":"i3","debtId":"d1","title":"دين d1","number":2,"due":"2026-02-15",)"
        R"("amount":100000,"paid":20500,"di":0,"ii":1,"remaining":79500,)"
        R"("status":"overdue"})");
    EXPECT_EQ(result["rows"][0]["status"], "paid");
    EXPECT_EQ(result["debts"][0].dump(),
        R"({"id":"d1","title":"دين d1","principal":300000,"applied":120500,)"
        R"("remaining":179500,"overdue":179500,"dueToday":0,"future":0})");
    EXPECT_EQ(result["logs"][0].dump(),
        R"({"id":"p7","index":0,"date":"2026-01-20","amount":120500,"applied":120500,"pending":0,)"
        R"("unapplied":0,"allocations":[{"debtId":"d1","instId":"i2","title":"دين d1","number":1,)"
        R"("amount":100000},{"debtId":"d1","instId":"i3","title":"دين d1","number":2,"amount":20500}],)"
        R"("future":false})");
    EXPECT_EQ(num(result, "principal"), 800000);
    EXPECT_EQ(num(result, "remaining"), 679500);
    EXPECT_EQ(result["conditional"], false);
}

TEST(DebtAllocationTest, AsOfDateSeparatesPastTodayAndFuture)
{
    Json portfolio = twoDebts();
    portfolio["asOf"] = "2026-02-15";
    payment(portfolio, "2026-02-15", "10", "all");
    payment(portfolio, "2026-02-16", "20", "all");
    const Json result = calculateDebts(portfolio);
    EXPECT_EQ(num(result, "received"), 10000);
    EXPECT_EQ(num(result, "futureReceipts"), 20000);
    EXPECT_EQ(num(result, "applied"), 10000);
    EXPECT_EQ(result["logs"][1]["future"], true);
    EXPECT_EQ(num(result["logs"][1], "applied"), 0);
    EXPECT_TRUE(result["logs"][1]["allocations"].empty());
    EXPECT_EQ(result["rows"][1]["status"], "today");
    EXPECT_EQ(result["rows"][2]["status"], "future");
    EXPECT_EQ(result["rows"][3]["status"], "today");
    EXPECT_EQ(num(result, "overdue"), 90000);
    EXPECT_EQ(num(result, "dueToday"), 600000);
    EXPECT_EQ(num(result, "future"), 100000);
}

TEST(DebtAllocationTest, EachModeSpendsAsItNames)
{
    struct Case {
        const char *name;
        std::function<void(Json &)> payments;
        Texts logAllocations; // of the first log
        qint64 applied, pending, unapplied;
    };
    const Case cases[] = {
        { "pending", [](Json &p) { payment(p, "2026-03-01", "7", "pending"); }, {}, 0, 7000, 0 },
        { "debt without a debt chosen", [](Json &p) { payment(p, "2026-03-01", "7", "debt"); }, {}, 0, 7000,
            0 },
        { "debt that is gone", [](Json &p) { payment(p, "2026-03-01", "7", "debt", "d9"); }, {}, 0, 7000, 0 },
        { "excess on one debt is unapplied", [](Json &p) { payment(p, "2026-03-01", "400", "debt", "d1"); },
            { "i2:100000", "i3:100000", "i4:100000" }, 300000, 0, 100000 },
        { "split without lines", [](Json &p) { payment(p, "2026-03-01", "7", "split"); }, {}, 0, 7000, 0 },
        { "split lines short of the payment",
            [](Json &p) {
                payment(p, "2026-03-01", "10", "split")["splits"]
                    = Json::array({ split("d5", "i6", "3"), split("d1", "", "2") });
            },
            { "i6:3000", "i2:2000" }, 5000, 5000, 0 },
        { "split targets that cannot be paid",
            [](Json &p) {
                payment(p, "2026-03-01", "10", "split")["splits"] = Json::array({ split("d1", "?", "1"),
                    split("d1", "i6", "2"), split("", "", "3"), split("d9", "", "4") });
            },
            {}, 0, 10000, 0 },
        { "split line on a paid instalment",
            [](Json &p) {
                payment(p, "2026-03-01", "150", "split")["splits"]
                    = Json::array({ split("d1", "i2", "120"), split("d1", "i2", "30") });
            },
            { "i2:100000" }, 100000, 0, 50000 },
        { "all pays by due date, then by list order", [](Json &p) { payment(p, "2026-03-01", "750", "all"); },
            { "i2:100000", "i3:100000", "i6:500000", "i4:50000" }, 750000, 0, 0 },
        { "all beyond everything", [](Json &p) { payment(p, "2026-03-01", "801", "all"); },
            { "i2:100000", "i3:100000", "i6:500000", "i4:100000" }, 800000, 0, 1000 },
    };
    for (const Case &c : cases) {
        Json portfolio = twoDebts();
        c.payments(portfolio);
        const Json result = calculateDebts(portfolio);
        ASSERT_TRUE(result.contains("logs")) << c.name << result.dump();
        const Json &log = result["logs"][0];
        EXPECT_EQ(allocations(log), c.logAllocations) << c.name;
        EXPECT_EQ(num(log, "applied"), c.applied) << c.name;
        EXPECT_EQ(num(log, "pending"), c.pending) << c.name;
        EXPECT_EQ(num(log, "unapplied"), c.unapplied) << c.name;
        EXPECT_EQ(result["conditional"], c.pending > 0) << c.name;
    }
}

TEST(DebtAllocationTest, OrderOfDebtsAndPayments)
{
    Json portfolio = twoDebts();
    portfolio["debts"][1]["firstDue"] = "2026-01-15";
    rebuildDebt(portfolio, portfolio["debts"][1]);
    payment(portfolio, "2026-03-01", "20", "all"); // p7, entered first, applied third
    payment(portfolio, "2026-02-01", "150", "all"); // p8, applied first
    payment(portfolio, "2026-03-01", "60", "all"); // p9, same date as p7, applied after it
    Json result = calculateDebts(portfolio);
    Texts order;
    for (const Json &log : result["logs"]) {
        order.push_back(log["id"].get<std::string>() + "@" + std::to_string(num(log, "index")));
    }
    EXPECT_EQ(order, (Texts { "p8@1", "p7@0", "p9@2" }));
    EXPECT_EQ(allocations(result["logs"][0]), (Texts { "i2:100000", "i6:50000" }));
    EXPECT_EQ(allocations(result["logs"][1]), (Texts { "i6:20000" }));
    EXPECT_EQ(allocations(result["logs"][2]), (Texts { "i6:60000" }));

    std::swap(portfolio["debts"][0], portfolio["debts"][1]);
    result = calculateDebts(portfolio);
    EXPECT_EQ(allocations(result["logs"][0]), (Texts { "i6:150000" }));
    EXPECT_EQ(num(result["rows"][0], "di"), 0);
    EXPECT_EQ(result["rows"][0]["debtId"], "d5");
}

// Portfolios of every shape the limits allow, most of them valid.
class PortfolioGenerator {
public:
    explicit PortfolioGenerator(unsigned seed)
        : random_(seed)
    {
    }

    Json next()
    {
        Json portfolio = newDebtPortfolio();
        portfolio["asOf"] = date();
        const int debts = pick(1, 6);
        for (int d = 0; d < debts; ++d) {
            Json &debt = addDebt(portfolio);
            const qint64 principal = pick(1, 3) == 1 ? pick(1, 40) : pick(1, 2'000'000);
            debt["principal"] = debtAmount(principal).toStdString();
            debt["firstDue"] = date();
            const int mode = pick(0, 2);
            if (mode == 1) {
                debt["mode"] = "monthly";
                debt["count"] = pick(1, 8);
                rebuildDebt(portfolio, debt);
            } else if (mode == 2) {
                debt["mode"] = "custom";
                Json items = Json::array();
                const int count = int(std::min<qint64>(principal, pick(1, 5)));
                qint64 left = principal;
                for (int k = 0; k < count; ++k) {
                    const qint64 amount = k + 1 == count ? left : pick(1, left - (count - k - 1));
                    left -= amount;
                    items.push_back(Json::object({ { "id", nextDebtId(portfolio, "i") }, { "due", date() },
                        { "amount", debtAmount(amount).toStdString() } }));
                }
                debt["items"] = std::move(items);
            }
            rebuildDebt(portfolio, debt);
        }
        const int payments = pick(0, 20);
        int lines = 0;
        for (int p = 0; p < payments; ++p) {
            Json &pay = addDebtPayment(portfolio);
            const qint64 amount = pick(1, 2'500'000);
            pay["amount"] = debtAmount(amount).toStdString();
            pay["date"] = date();
            const char *modes[] = { "pending", "debt", "all", "split" };
            pay["mode"] = modes[pick(0, 3)];
            pay["debtId"] = pay["mode"] == "debt" ? target(portfolio) : std::string();
            if (pay["mode"] == "split") {
                qint64 left = amount;
                for (int s = pick(0, 4); s > 0 && lines < 30 && left > 0; --s, ++lines) {
                    const qint64 part = pick(1, left);
                    left -= part;
                    pay["splits"].push_back(Json::object({ { "debtId", target(portfolio) },
                        { "instId", instalment(portfolio) }, { "amount", debtAmount(part).toStdString() } }));
                }
            }
        }
        return portfolio;
    }

private:
    qint64 pick(qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(random_); }

    std::string date()
    {
        // A narrow window so that due dates, payment dates and the as-of date often meet.
        return debtMonth(u"2026-01-01", int(pick(0, 5))).left(8).toStdString() + "1"
            + std::to_string(pick(0, 9));
    }

    std::string target(const Json &portfolio)
    {
        const Json &debts = portfolio["debts"];
        const qint64 choice = pick(0, qint64(debts.size()) + 1);
        if (choice == qint64(debts.size())) {
            return "";
        }
        if (choice > qint64(debts.size())) {
            return "d99";
        }
        return debts[std::size_t(choice)]["id"].get<std::string>();
    }

    std::string instalment(const Json &portfolio)
    {
        const qint64 choice = pick(0, 9);
        if (choice < 3) {
            return choice == 0 ? "" : "?";
        }
        const Json &debts = portfolio["debts"];
        const Json &items = debts[std::size_t(pick(0, qint64(debts.size()) - 1))]["items"];
        return items.empty() ? "i0"
                             : items[std::size_t(pick(0, qint64(items.size()) - 1))]["id"].get<std::string>();
    }

    std::mt19937_64 random_;
};

TEST(DebtAllocationTest, InvariantsHoldOnRandomPortfolios)
{
    PortfolioGenerator generator(20260630);
    int results = 0;
    int attempts = 0;
    for (int attempt = 0; attempt < 40'000 && results < 10'000; ++attempt, ++attempts) {
        const Json portfolio = generator.next();
        const Json result = calculateDebts(portfolio);
        if (result.contains("error")) {
            continue;
        }
        ++results;
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        ASSERT_EQ(num(result, "received"),
            num(result, "applied") + num(result, "pending") + num(result, "unapplied"));
        ASSERT_EQ(num(result, "principal"), num(result, "applied") + num(result, "remaining"));
        ASSERT_EQ(num(result, "remaining"),
            num(result, "overdue") + num(result, "dueToday") + num(result, "future"));
        ASSERT_EQ(result["conditional"], num(result, "pending") > 0);
        qint64 paid = 0;
        for (const Json &row : result["rows"]) {
            ASSERT_GE(num(row, "paid"), 0);
            ASSERT_LE(num(row, "paid"), num(row, "amount"));
            ASSERT_EQ(num(row, "remaining"), num(row, "amount") - num(row, "paid"));
            paid += num(row, "paid");
        }
        ASSERT_EQ(paid, num(result, "applied"));
        qint64 received = 0;
        qint64 future = 0;
        for (const Json &log : result["logs"]) {
            qint64 allocated = 0;
            for (const Json &allocation : log["allocations"]) {
                ASSERT_GT(num(allocation, "amount"), 0);
                allocated += num(allocation, "amount");
            }
            ASSERT_EQ(allocated, num(log, "applied"));
            if (log["future"] == true) {
                ASSERT_EQ(num(log, "applied") + num(log, "pending") + num(log, "unapplied"), 0);
                future += num(log, "amount");
            } else {
                ASSERT_EQ(
                    num(log, "amount"), num(log, "applied") + num(log, "pending") + num(log, "unapplied"));
                received += num(log, "amount");
            }
        }
        ASSERT_EQ(received, num(result, "received"));
        ASSERT_EQ(future, num(result, "futureReceipts"));
        for (const Json &debt : result["debts"]) {
            ASSERT_EQ(num(debt, "principal"), num(debt, "applied") + num(debt, "remaining"));
            ASSERT_EQ(
                num(debt, "remaining"), num(debt, "overdue") + num(debt, "dueToday") + num(debt, "future"));
        }
    }
    EXPECT_GE(results, 10'000);
    RecordProperty("results", results);
    RecordProperty("attempts", attempts);
}

} // namespace
} // namespace rarade
