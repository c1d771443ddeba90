/*
 * Shows the office's employee salaries one page at a time, in a table whose rows open a profile
 * and, where allowed, the salary editor. The constructor builds all widgets but the table once and
 * starts loading page 1. After that the controller drives the view: changed() runs refresh(),
 * which shows and hides parts by load status, and rowsChanged() runs fillTable(), which builds the
 * table anew and ends in refresh(). Clicks go back to the controller as page or row numbers.
 */
#include "app/administration/employee_salaries.h"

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

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {
namespace {

constexpr int tableMinimumWidth = 800;
constexpr int allowancesWidth = 250;

} // namespace
EmployeeSalaries::EmployeeSalaries(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new EmployeeSalariesController(context, this))
{
    const bool arabic = context.isArabic();
    const Theme &theme = Theme::of(this);
    setObjectName(QStringLiteral("employeeSalaries"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    auto *title = plainLabel(inlineText(arabic, "تفاصيل رواتب الموظفين", "Employee salary details"),
        theme.text[TextRole::titleMedium].merged(TextStyle { .weight = 700 }), this,
        { .name = "salariesTitle" });
    header->addWidget(title, 1);
    refresh_ = new QToolButton(this);
    refresh_->setObjectName(QStringLiteral("refreshSalaries"));
    refresh_->setIcon(glyphIcon(filledIcon("refresh"), 20, theme.scheme.primary));
    refresh_->setToolTip(inlineText(arabic, "تحديث", "Refresh"));
    refresh_->setAutoRaise(true);
    connect(refresh_, &QToolButton::clicked, this, [this] { controller_->reload(); });
    header->addWidget(refresh_);
    column->addLayout(header);

    busy_ = busyBar(this, { .name = "salariesLoading", .thin = true });
    column->addWidget(busy_);
    retry_ = new QPushButton(
        inlineText(arabic, "تعذر تحميل الرواتب · إعادة المحاولة", "Salary details unavailable · retry"),
        this);
    retry_->setObjectName(QStringLiteral("retrySalaries"));
    retry_->setFlat(true);
    connect(retry_, &QPushButton::clicked, this, [this] { controller_->reload(); });
    column->addWidget(retry_, 0, Qt::AlignLeading);
    empty_ = plainLabel(
        inlineText(arabic, "لا يوجد موظفون مسجلون في هذا المكتب", "No registered employees in this office"),
        this, "noEmployees");
    column->addWidget(empty_);
    auto *holder = new QWidget(this);
    // A layout of its own keeps the table's place between the empty notice and the pager, since
    // fillTable() replaces the table widget each time.
    tableHolder_ = new QVBoxLayout(holder);
    tableHolder_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(holder);

    pager_ = new Pager(inlineText(arabic, "السابق", "Previous"), inlineText(arabic, "التالي", "Next"), this);
    pager_->setObjectName(QStringLiteral("salaryPager"));
    // The page range is kept by refresh(), which allows each of the two buttons only while
    // canGoBack() or canGoForward() says so.
    connect(pager_, &Pager::previousClicked, this, [this] { controller_->reload(controller_->page() - 1); });
    connect(pager_, &Pager::nextClicked, this, [this] { controller_->reload(controller_->page() + 1); });
    column->addWidget(pager_);

    // Connected before the first load, so that a signal sent during reload(1) itself is not
    // missed.
    connect(controller_, &PageController::changed, this, &EmployeeSalaries::refresh);
    connect(&controller_->rows(), &RecordListModel::rowsChanged, this, &EmployeeSalaries::fillTable);
    controller_->reload(1);
}

void EmployeeSalaries::refresh()
{
    using Status = PageController::Status;
    const Status status = controller_->state().status;
    const bool loaded = status == Status::loaded;
    busy_->setVisible(status == Status::loading);
    retry_->setVisible(status == Status::failed);
    // Needs the loaded status as well: a model without rows while loading or after a failure does
    // not mean that the office has no employees.
    empty_->setVisible(loaded && controller_->rows().rowCount() == 0);
    // Null until the first load that brings rows, and again after one that brings none.
    if (table_) {
        table_->setVisible(loaded && controller_->rows().rowCount() > 0);
    }
    pager_->setVisible(loaded && controller_->pagerShown());
    pager_->setPage(controller_->page(), std::nullopt);
    pager_->setAllowed(controller_->canGoBack(), controller_->canGoForward());
}

void EmployeeSalaries::fillTable()
{
    // The pointer is cleared right away, because refresh() tests table_ and must not show a table
    // that has been retired.
    if (table_) {
        retire(table_);
        table_ = nullptr;
    }
    const RecordListModel &rows = controller_->rows();
    if (rows.rowCount() == 0) {
        refresh();
        return;
    }
    const bool arabic = context_.isArabic();
    const Theme &theme = Theme::of(this);
    std::vector<ReferenceTableColumn> columns;
    // The headings are fixed while the cells follow the model's columns, so the model has to give
    // the first six in this order; the Action cell is added per row below and does not come from
    // the model.
    for (const auto &[ar, en] : { std::pair { "الموظف", "Employee" }, { "الأساسي", "Basic" },
             { "العلاوات", "Allowances" }, { "الإجمالي", "Gross" }, { "الخصم", "Deduction" },
             { "الصافي", "Net" }, { "الإجراء", "Action" } }) {
        columns.push_back({ textPiece(inlineText(arabic, ar, en)) });
    }
    const bool editable = controller_->canEdit();
    const int allowancesColumn = rows.columnOf("allowances");
    std::vector<ReferenceTableRow> tableRows;
    for (int row = 0; row < rows.rowCount(); ++row) {
        ReferenceTableRow line;
        const QString id = rows.value(row, "employee_id").toString();
        line.key = id;
        for (int c = 0; c < rows.columnCount(); ++c) {
            const QString text = writtenNumbers(rows.cell(row, c).toString(), arabic);
            if (c == allowancesColumn) {
                // The table runs these builders with the parent it chooses, after the loop has
                // moved on, so they copy what they need instead of referring to loop variables.
                line.cells.push_back([text](QWidget *parent) -> QWidget * {
                    auto *label = plainLabel(text, parent, { .name = "allowancesCell" });
                    label->setMaximumWidth(allowancesWidth);
                    // Room for two lines, so that a long list of allowances does not stretch the
                    // row: a line spacing of 17 gives 17 × 2 + 2 = 36. The tooltip has the full
                    // text.
                    label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
                    label->setToolTip(text);
                    return label;
                });
            } else {
                line.cells.push_back(textPiece(text));
            }
        }
        if (editable) {
            line.cells.push_back([this, row, id, arabic, colour = theme.scheme.primary](
                                     QWidget *parent) -> QWidget * {
                auto *button = new QToolButton(parent);
                button->setObjectName(QStringLiteral("editSalary-") + id);
                button->setIcon(glyphIcon(filledIcon("edit"), 20, colour));
                button->setToolTip(inlineText(arabic, "إدخال أو تعديل الراتب", "Edit salary"));
                button->setAutoRaise(true);
                // row is an index into the rows the table was built from. It stays right because
                // each rowsChanged() rebuilds the table and these handlers with it; onSelect below
                // relies on the same.
                connect(button, &QToolButton::clicked, controller_, [this, row] { controller_->edit(row); });
                return button;
            });
        } else {
            // Fills the Action column when editing is not allowed, so that the row still matches
            // the headings.
            line.cells.push_back(textPiece(QStringLiteral("—")));
        }
        line.onSelect = [this, row](bool) { controller_->openProfile(row); };
        tableRows.push_back(std::move(line));
    }
    table_ = new ReferenceTable(std::move(columns), std::move(tableRows), tableMinimumWidth, this);
    table_->setObjectName(QStringLiteral("salaryTable"));
    tableHolder_->addWidget(table_);
    // Comes after table_ is set, so that the new table is shown or hidden by the present load
    // status.
    refresh();
}

} // namespace rarade

#include "moc_employee_salaries.cpp"
