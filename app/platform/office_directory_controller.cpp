/*
 * Turns office records into rows of a title and a subtitle, and opens the control page for a
 * chosen row. open() gives that row's record to a new page and runs push() as a task, which waits
 * for the context to push it.
 */
#include "app/platform/office_directory_controller.h"

#include "app/net/api/api.h"
#include "app/platform/office_control_page.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/form_labels.h"
#include "app/ui/page/record_list_model.h"

namespace rarade {

namespace office_directory {

// A serial "A-17" with the separator " · " gives "A-17 · " and the status text; an office without
// a serial starts with "—".
QString subtitle(const Json &office, const Strings &strings, const QString &separator)
{
    const QString serial = json::text(office, "serial").value_or(QStringLiteral("—"));
    return platform_page::leftToRight(serial, strings.isArabic()) + separator
        + strings(json::textOr(office, "status"));
}

} // namespace office_directory

namespace {

// The directory's rows: "title" the office's name, "subtitle" its serial and status.
RecordListModel *directoryModel(const Json &records, const Strings &strings, QObject *parent)
{
    std::vector<ColumnSpec> columns;
    columns.push_back(
        { "title", {}, [](const Json &office) { return QVariant(json::fieldText(office, "name")); } });
    // The lambda is kept in the column after this function returns, so it holds its own copy of
    // strings.
    columns.push_back({ "subtitle", {}, [strings](const Json &office) {
                           return QVariant(
                               office_directory::subtitle(office, strings, QStringLiteral("  ·  ")));
                       } });
    auto *rows = new RecordListModel(std::move(columns), strings, parent);
    rows->reset(api::records(records));
    return rows;
}

} // namespace

// The parameter has been moved into the base by the time rows_ is set, so this->context() reads
// the base's context and not the emptied parameter of the same name.
OfficeDirectoryController::OfficeDirectoryController(
    PageContext context, const Json &records, QObject *parent)
    : PageController(std::move(context), parent)
    , rows_(directoryModel(records, this->context().strings(), this))
{
}

void OfficeDirectoryController::open(int row)
{
    auto *page = new OfficeControlPage(context(), rows_->record(row));
    run(push(rows_->value(row, "title").toString(), page));
}

// The title is taken by value because the task may go on after open() has returned and its
// temporary is gone.
Task<> OfficeDirectoryController::push(QString title, QWidget *page)
{
    co_await context().pushPage(std::move(title), page);
}

} // namespace rarade

#include "moc_office_directory_controller.cpp"
