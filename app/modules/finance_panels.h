#pragma once

#include "app/core/json.h"
#include "app/modules/finance_forms.h"
#include "app/ui/page/navigator.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

// The finance module's body: the owner's month of collected fees, then the fees, payroll and
// expenses ledgers with their totals, entries, review and paging, and under the fees the client
// claims and the court fees payable.
namespace rarade {

class ModulePageState;
class PageContext;
class RecordListModel;

// What the module page lends the body: its record tables, its paging row of the claims list, the
// named pages of other parts and the fee claim editor.
struct FinanceParts {
    std::function<QWidget *(const QString &tableKey, const RecordListModel &rows, QWidget *parent)>
        recordTable;
    std::function<QWidget *(QWidget *parent)> pagination;
    std::function<QWidget *(const QString &name, const PageArgs &args, QWidget *parent)> named;
    finance::FeeClaimEditor feeClaimEditor;
};

QWidget *financePanels(
    const PageContext &context, ModulePageState &state, FinanceParts parts, QWidget *parent);

} // namespace rarade
