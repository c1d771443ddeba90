#pragma once

#include "app/core/json.h"

#include <nlohmann/json.hpp>

#include <QFile>

// The worked debt examples as the hub reads them from the examples asset. Its "multiple": d1 of 300
// rials in three monthly instalments from 2026-01-15 (i2, i3, i4), d5 of 500 due 2026-02-15 (i6),
// and 250 rials paid to d5 on 2026-03-01 (p7), as of 2026-06-30.
namespace rarade::test {

inline Json debtExamples()
{
    QFile file(QStringLiteral(":/assets/calculators/debt_examples.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return Json::object();
    }
    return json::parse(file.readAll());
}

} // namespace rarade::test
