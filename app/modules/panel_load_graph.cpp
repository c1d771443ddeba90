/*
 * Starts the reads a page needs, then collects their answers into one result. The two load
 * functions build the requests and wrap each panel read as required or optional, which decides
 * whether a failure ends the load or leaves the panel out. together() then awaits the wrapped
 * reads in order. Since a task runs from its creation, building the list is what sends the
 * requests, and no await may come before the list is complete.
 */
#include "app/modules/panel_load_graph.h"

#include "app/net/api/api_failure.h"

#include <exception>
#include <vector>

namespace rarade {

// Copies the whole result and runs the rvalue overload on the copy, so this object keeps its
// answers. Calling it on a moved result avoids copying every answer.
Json PanelLoadResult::panelsObject() const &
{
    return PanelLoadResult(*this).panelsObject();
}

Json PanelLoadResult::panelsObject() &&
{
    // Every name first: an object that grows copies the answers it already holds.
    Json out = Json::object();
    for (const auto &panel : panels) {
        out[json::toStd(panel.first)] = nullptr;
    }
    for (auto &[name, answer] : panels) {
        *json::findMutable(out, json::toStd(name)) = std::move(answer);
    }
    return out;
}

namespace panel_load_graph {

// Only an ApiFailure is offered to acceptFailure; one it turns down is rethrown, and any other
// exception passes straight through. Both parameters are taken by value, so they live in the
// coroutine while the read is in flight.
Task<std::optional<Json>> optional_(Task<Json> read, AcceptFailure acceptFailure)
{
    try {
        auto answer = co_await std::move(read);
        co_return std::optional<Json>(std::move(answer));
    } catch (const ApiFailure &apiFailure) {
        if (!acceptFailure(apiFailure)) {
            throw;
        }
    }
    co_return std::nullopt;
}

Task<PanelLoadResult> together(std::optional<Task<Json>> primaryRead, std::vector<Panel> panels)
{
    PanelLoadResult result;
    // Holds the first failure in await order, not in time. If the primary read and a panel both
    // fail, the primary's failure is rethrown even when the panel failed sooner.
    std::exception_ptr failure;
    if (primaryRead) {
        try {
            auto primary = co_await std::move(*primaryRead);
            result.primary = std::move(primary);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    for (Panel &panel : panels) {
        try {
            auto answer = co_await std::move(panel.read);
            // An empty answer comes from an optional read whose failure was accepted, so its name
            // never enters the map. With two panels of one name, emplace keeps the first.
            if (answer) {
                result.panels.emplace(panel.name, std::move(*answer));
            }
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return result;
}

namespace {

// Gives a plain read the type Panel needs without catching anything, so its failure reaches
// together() and fails the whole load.
Task<std::optional<Json>> required(Task<Json> read)
{
    auto answer = co_await std::move(read);
    co_return std::optional<Json>(std::move(answer));
}

} // namespace

// With all three permissions four requests run side by side; with none only the dashboard's is
// sent. A failure of the dashboard read always fails the load, while a recent list may drop out if
// acceptFailure agrees.
Task<PanelLoadResult> loadDashboardReads(Get get, url::QueryItems query, bool casesReadable,
    bool documentsReadable, bool tasksReadable, AcceptFailure acceptFailure)
{
    const auto recent = [](const char *size) {
        return url::QueryItems { { QStringLiteral("page"), QStringLiteral("1") },
            { QStringLiteral("page_size"), QString::fromLatin1(size) } };
    };
    // Every read is started before the first is awaited: tasks run from their creation.
    Task<Json> primaryRead = get(QStringLiteral("/dashboard"), std::move(query));
    std::vector<Panel> optional;
    if (casesReadable) {
        optional.push_back({ QStringLiteral("recent_cases"),
            optional_(get(QStringLiteral("/cases"), recent("5")), acceptFailure) });
    }
    if (documentsReadable) {
        optional.push_back({ QStringLiteral("recent_documents"),
            optional_(get(QStringLiteral("/documents"), recent("5")), acceptFailure) });
    }
    if (tasksReadable) {
        optional.push_back({ QStringLiteral("recent_tasks"),
            optional_(get(QStringLiteral("/tasks"), recent("20")), acceptFailure) });
    }
    co_return co_await together(std::move(primaryRead), std::move(optional));
}

Task<PanelLoadResult> loadFinanceReads(Get get, url::QueryItems query, int courtFeesPage, QDate month,
    bool owner, std::map<QString, int> ledgerPages, bool financeReader, AcceptFailure acceptMonthlyFailure)
{
    std::optional<Task<Json>> claimsRead;
    if (financeReader) {
        claimsRead.emplace(get(QStringLiteral("/finance/claims"), std::move(query)));
    }
    std::vector<Panel> panels;
    for (const char *category : { "fees", "payroll", "expenses" }) {
        const QString name = QString::fromLatin1(category);
        // A ledger without an entry starts at page 1: with ledgerPages holding only fees = 3, fees
        // asks for page 3, payroll and expenses for page 1.
        const auto page = ledgerPages.find(name);
        url::QueryItems ledgerQuery { { QStringLiteral("category"), name },
            { QStringLiteral("page"), QString::number(page == ledgerPages.end() ? 1 : page->second) },
            { QStringLiteral("page_size"), QStringLiteral("20") } };
        panels.push_back({ name, required(get(QStringLiteral("/finance/ledger"), std::move(ledgerQuery))) });
    }
    if (financeReader) {
        panels.push_back(
            { QStringLiteral("summary"), required(get(QStringLiteral("/finance/summary"), {})) });
        url::QueryItems courtQuery { { QStringLiteral("page_size"), QStringLiteral("20") },
            { QStringLiteral("page"), QString::number(courtFeesPage) } };
        panels.push_back({ QStringLiteral("courtFees"),
            required(get(QStringLiteral("/finance/court-fees"), std::move(courtQuery))) });
    }
    if (financeReader && owner) {
        // Stepping to the next month and back one day finds the last day whatever the month's
        // length: for February 2024 the first is 2024-02-01, the next month 2024-03-01, and the
        // end 2024-02-29.
        const QDate first(month.year(), month.month(), 1);
        url::QueryItems monthQuery { { QStringLiteral("start"), first.toString(Qt::ISODate) },
            { QStringLiteral("end"), first.addMonths(1).addDays(-1).toString(Qt::ISODate) },
            { QStringLiteral("period"), QStringLiteral("monthly") } };
        panels.push_back({ QStringLiteral("monthly"),
            optional_(get(QStringLiteral("/reports/finance"), std::move(monthQuery)),
                std::move(acceptMonthlyFailure)) });
    }
    auto result = co_await together(std::move(claimsRead), std::move(panels));
    // No claims were requested for this reader, so together() left primary empty. The page gets an
    // empty list in the shape of a real answer instead.
    if (!financeReader) {
        result.primary = Json { { "items", Json::array() }, { "total", 0 } };
    }
    // emplace does nothing when the name exists, so a monthly answer already read is kept and null
    // fills in only where there is none.
    result.panels.emplace(QStringLiteral("monthly"), Json());
    co_return result;
}

} // namespace panel_load_graph
} // namespace rarade
