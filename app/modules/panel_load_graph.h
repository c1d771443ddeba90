#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// Reads of one page that start together and are awaited together: the page waits once, for the
// slowest of them.
namespace rarade {

class ApiFailure;

struct PanelLoadResult {
    // The answer that stands for the page's list.
    std::optional<Json> primary;
    // The named panel answers; a panel whose optional read failed acceptably is left out.
    std::map<QString, Json> panels;

    // The panels as one object, in name order; a result no longer needed gives its answers up.
    Json panelsObject() const &;
    Json panelsObject() &&;
};

namespace panel_load_graph {

using Get = std::function<Task<Json>(QString path, url::QueryItems query)>;
using AcceptFailure = std::function<bool(const ApiFailure &)>;

// One named read of a page's load.
struct Panel {
    QString name;
    Task<std::optional<Json>> read;
};

// Awaits the reads already in flight, each before a failure is passed on, so none is left running
// unobserved; the first failure then fails the whole.
Task<PanelLoadResult> together(std::optional<Task<Json>> primaryRead, std::vector<Panel> panels);

// The read's answer, or none when it fails with a failure acceptFailure accepts.
Task<std::optional<Json>> optional_(Task<Json> read, AcceptFailure acceptFailure);

// "/dashboard" with the query, and beside it the recent cases, documents and tasks the user may
// read, all in flight at once.
Task<PanelLoadResult> loadDashboardReads(Get get, url::QueryItems query, bool casesReadable,
    bool documentsReadable, bool tasksReadable, AcceptFailure acceptFailure);

// The fee claims (with the list query) and beside them the three ledgers at their pages, the fee
// summary, the court fees and, for the owner, the month's collected fees, all in flight at once. A
// reader without "finance.read" reads the ledgers alone and gets an empty claims list. "monthly" is
// always among the panels: null when not read or when its failure is accepted.
Task<PanelLoadResult> loadFinanceReads(Get get, url::QueryItems query, int courtFeesPage, QDate month,
    bool owner, std::map<QString, int> ledgerPages, bool financeReader, AcceptFailure acceptMonthlyFailure);

} // namespace panel_load_graph
} // namespace rarade
