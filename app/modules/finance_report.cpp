/*
 * Builds the report dialog from a ready received text and a ready model of days, so it reads no
 * JSON itself. The constructor stacks a line for the total, a table without headers, grid,
 * selection or editing, and a button row. The table gets the stretch of the layout, so it takes
 * the spare height.
 */
#include "app/modules/finance_report.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/page/page_context.h"
#include "app/ui/page/record_list_model.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace rarade {

FinanceReportDialog::FinanceReportDialog(
    const PageContext &context, const QString &received, RecordListModel *days, QWidget *parent)
    : QDialog(parent)
{
    const Strings &strings = context.strings();
    setObjectName(QStringLiteral("financeReportDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(strings(QStringLiteral("financeReport")));
    setWindowDirection(this, context);
    setFixedWidth(650);
    auto *layout = new QVBoxLayout(this);
    auto *line = new UserText(
        strings(QStringLiteral("received")) + QStringLiteral(": ") + received, std::nullopt, this);
    line->setObjectName(QStringLiteral("reportReceived"));
    alignAtReadingStart(line);
    layout->addWidget(line);

    // A view does not own the model set on it, so the dialog becomes the model's parent and
    // deletes it along with itself on close. The pointer must not be null, and a caller must not
    // use the model after that.
    days->setParent(this);
    days_ = new QTableView(this);
    days_->setObjectName(QStringLiteral("dailyReceipts"));
    days_->setModel(days);
    days_->horizontalHeader()->hide();
    days_->verticalHeader()->hide();
    days_->setShowGrid(false);
    days_->setWordWrap(false);
    days_->setSelectionMode(QAbstractItemView::NoSelection);
    days_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    days_->setFocusPolicy(Qt::NoFocus);
    days_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The day takes what the amount leaves, so each amount ends its line.
    days_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    days_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    layout->addWidget(days_, 1);

    auto *buttons = new QDialogButtonBox(this);
    // The reject role makes a click emit rejected(), which the connection below turns into
    // QDialog::reject().
    buttons->addButton(strings(QStringLiteral("close")), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace rarade

#include "moc_finance_report.cpp"
