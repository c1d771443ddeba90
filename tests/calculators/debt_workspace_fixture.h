#pragma once

#include "app/calculators/debt_workspace.h"
#include "app/core/json.h"
#include "tests/calculators/scripted_fetcher.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <QFile>

// The debt workspace over the worked debt examples as the hub reads them from the examples asset. Its
// "multiple": d1 of 300 rials in three monthly instalments from 2026-01-15 (i2, i3, i4), d5 of 500 due
// 2026-02-15 (i6), and 250 rials paid to d5 on 2026-03-01 (p7), as of 2026-06-30.
namespace rarade::test {

inline Json debtExamples()
{
    QFile file(QStringLiteral(":/assets/calculators/debt_examples.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return Json::object();
    }
    return json::parse(file.readAll());
}

// A catalogue of one revision of this status, in force from 2026-01-01 on.
inline Json debtCatalogWith(const char *status)
{
    Json revision = Json::object({ { "version", 1 }, { "engine", "debt-v1" }, { "status", status },
        { "effective_from", "2026-01-01" }, { "reviewed_on", "2025-12-20" },
        { "approved_by", "لجنة المراجعة" }, { "reason", "مراجعة المادة 237" } });
    return Json::object({ { "version", 1 }, { "revisions", Json::array({ revision }) } });
}

// The workspace on the worked examples, with a rule server the test answers.
struct DebtWorkspaceFixture {
    DebtWorkspaceFixture() { workspace.loadExamples(debtExamples()); }

    void installRules(Json catalog)
    {
        Task<> refresh = rules.refreshRules();
        server.answer(std::move(catalog));
        runToEnd(std::move(refresh));
    }
    const Json &debts() const { return *json::find(workspace.portfolio(), "debts"); }
    const Json &payments() const { return *json::find(workspace.portfolio(), "payments"); }
    QString firstPaymentId() const { return json::text(payments().front(), "id").value(); }

    ScriptedFetcher server;
    DebtRuleController rules { server.fetcher() };
    DebtWorkspace workspace { rules };
};

} // namespace rarade::test
