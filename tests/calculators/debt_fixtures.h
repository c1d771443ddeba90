#pragma once

#include "app/calculators/zeziv_debt_engine.h"

#include <nlohmann/json.hpp>

// Portfolios and readers shared by the debt engine tests.
namespace rarade::test {

// An integer member, or -999 when it is missing or not an integer.
inline qint64 num(const Json &object, const char *key)
{
    return json::integer(object, key).value_or(-999);
}

// Two debts: d1 of 300 rials in three monthly instalments (i2, i3, i4) from 2026-01-15, and d5 of
// 500 rials due on 2026-02-15 (i6); as of 2026-06-30, no payments.
inline Json twoDebts()
{
    Json portfolio = newDebtPortfolio();
    Json &first = addDebt(portfolio);
    first["principal"] = "300";
    first["mode"] = "monthly";
    first["count"] = 3;
    rebuildDebt(portfolio, first);
    Json &second = addDebt(portfolio);
    second["principal"] = "500";
    second["firstDue"] = "2026-02-15";
    rebuildDebt(portfolio, second);
    return portfolio;
}

inline Json &payment(
    Json &portfolio, const char *date, const char *amount, const char *mode, const char *debtId = "")
{
    Json &added = addDebtPayment(portfolio);
    added["date"] = date;
    added["amount"] = amount;
    added["mode"] = mode;
    added["debtId"] = debtId;
    return added;
}

inline Json split(const char *debtId, const char *instId, const char *amount)
{
    Json line = Json::object();
    line["debtId"] = debtId;
    line["instId"] = instId;
    line["amount"] = amount;
    return line;
}

} // namespace rarade::test
