/*
 * Feeds the salaries table one server page at a time and starts the two actions of a row, opening
 * an employee's file and editing a salary. A read fetches through readTwentyResultPage, gives up
 * if a newer read has begun, and otherwise replaces total, rows and state together. Cells are
 * formatted from the raw record by the column specs, while the employee id is kept as a row value
 * that has no column. A saved edit ends in reload(), so shown figures come from the server and not
 * from the editor.
 */
#include "app/administration/employee_salaries_controller.h"

#include "app/administration/salary_editor.h"
#include "app/administration/twenty_result_page.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/registers.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// A server amount as shown: "—" when it is missing or null.
QVariant shownAmount(const Json &record, const char *key)
{
    const Json *value = json::find(record, key);
    if (!value || value->is_null()) {
        return displayAmount(QVariant());
    }
    return displayAmount(forms::textForm(value));
}

// Entries become "name: amount" joined by " · ". A record without an allowances array gives an
// empty text, not the dash; an entry without an amount keeps its name and shows the dash after the
// colon.
QString allowancesText(const Json &record)
{
    QStringList parts;
    const Json *allowances = json::find(record, "allowances");
    if (allowances && allowances->is_array()) {
        for (const Json &entry : *allowances) {
            parts.append(json::fieldText(entry, "name") + QStringLiteral(": ")
                + shownAmount(entry, "amount").toString());
        }
    }
    return parts.join(QStringLiteral(" · "));
}

std::vector<ColumnSpec> salaryColumns()
{
    // The closure keeps the bare key pointer for as long as the column lives, so pass string
    // literals only.
    const auto amount = [](const char *key) {
        return ColumnSpec { .key = key,
            .format = [key](const Json &record) { return shownAmount(record, key); } };
    };
    return { { .key = "name",
                 .format = [](const Json &record) -> QVariant { return json::fieldText(record, "name"); } },
        amount("basic_salary"),
        { .key = "allowances",
            .format = [](const Json &record) -> QVariant { return allowancesText(record); } },
        amount("gross"), amount("deduction"), amount("total") };
}

} // namespace

EmployeeSalariesController::EmployeeSalariesController(PageContext context, QObject *parent)
    : NumberedPagesController(std::move(context), parent)
{
    std::vector<RowValueSpec> values { { "employee_id",
        [](const Json &record) -> QVariant { return json::fieldText(record, "employee_id"); } } };
    // The parameter has been moved into the base and hides the accessor of the same name, hence
    // this->context().
    rows_ = new RecordListModel(salaryColumns(), std::move(values), this->context().strings(), this);
}

bool EmployeeSalariesController::canEdit() const
{
    return context().can(QStringLiteral("finance.write"));
}

Task<> EmployeeSalariesController::read(int generation, int page)
{
    ServerPageFetch fetch = [api = &context().api(), abort = abortSignal()](url::QueryItems query) {
        ApiClient::GetOptions options;
        options.query = std::move(query);
        options.abort = abort;
        return api->get(QStringLiteral("/finance/employee-salaries"), std::move(options));
    };
    Json answer = co_await readTwentyResultPage(page, std::move(fetch));
    // Leaving before the first write keeps total, rows and state from one and the same read.
    if (!latest(generation)) {
        co_return;
    }
    // A missing total counts as 0, which makes canGoForward() false. With 45 employees, page 2 can
    // go forward (40 < 45) and page 3 cannot (60).
    total_ = json::integer(answer, "total").value_or(0);
    rows_->reset(api::records(answer));
    setState({ Status::loaded });
}

void EmployeeSalariesController::openProfile(int row)
{
    // The id is taken out of the row now, so a later reset of the rows cannot change whose file
    // opens.
    run(openProfileNow(rows_->value(row, "employee_id").toString()));
}

Task<> EmployeeSalariesController::openProfileNow(QString employeeId)
{
    // No title: the shell's bar follows the profile page's own window title.
    Json args = Json::object();
    args["employee_id"] = json::toStd(employeeId);
    args["arabic"] = context().isArabic();
    co_await untilClosed(
        context().navigator().pushNamed(QStringLiteral("EmployeeProfilePage"), std::move(args)));
}

void EmployeeSalariesController::edit(int row)
{
    // The permission is asked again here, so a call without it does nothing.
    if (canEdit()) {
        run(editNow(rows_->record(row)));
    }
}

Task<> EmployeeSalariesController::editNow(Json record)
{
    const bool saved = co_await untilClosed(editSalary(host(), context(), std::move(record)));
    // The page may have been hidden while the editor was open; then nothing is read.
    if (saved && shown()) {
        reload();
    }
}

} // namespace rarade

#include "moc_employee_salaries_controller.cpp"
