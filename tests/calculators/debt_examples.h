#pragma once

#include "app/core/json.h"

#include <nlohmann/json.hpp>

#include <QFile>

// The worked debt examples as the hub reads them from the examples asset.
namespace rarade::test {

// "multiple" (d1 of 300 rials in three monthly instalments from 2026-01-15, d5 of 500 due
// 2026-02-15, and 200 rials paid to d5 on 2026-03-01), then the shipped examples.
inline Json debtExamples()
{
    QFile file(QStringLiteral(":/assets/calculators/debt_examples_more.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return Json::object();
    }
    const Json shipped = json::parse(file.readAll());
    Json multiple = Json::parse(R"({"next": 8, "asOf": "2026-06-30", "sameParties": "yes",
      "debts": [
        {"id": "d1", "title": "أقساط سيارة", "source": "contract", "principal": "300", "mode": "monthly",
         "count": 3, "firstDue": "2026-01-15", "items": [
           {"id": "i2", "due": "2026-01-15", "amount": "100.000"},
           {"id": "i3", "due": "2026-02-15", "amount": "100.000"},
           {"id": "i4", "due": "2026-03-15", "amount": "100.000"}]},
        {"id": "d5", "title": "فاتورة صيانة", "source": "invoice", "principal": "500", "mode": "single",
         "count": 1, "firstDue": "2026-02-15", "items": [{"id": "i6", "due": "2026-02-15", "amount": "500.000"}]}],
      "payments": [{"id": "p7", "date": "2026-03-01", "amount": "200", "mode": "debt", "debtId": "d5",
                    "splits": []}]})");
    Json examples = Json::object({ { "multiple", std::move(multiple) } });
    for (const auto &[key, value] : shipped.items()) {
        examples[key] = value;
    }
    return examples;
}

} // namespace rarade::test
