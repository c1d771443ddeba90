#pragma once

#include <QDialog>
#include <QString>

class QTableView;

// The financial report as a dialog: the amount received over the period, then one line per day with
// the day at its start and the amount received at its end. 650 wide, the days scrolled, closed by
// its one button; it deletes itself when closed.
namespace rarade {

class PageContext;
class RecordListModel;

class FinanceReportDialog : public QDialog {
    Q_OBJECT
public:
    // days: the daily receipts (finance::dailyReceiptColumns); the dialog takes it as its child.
    FinanceReportDialog(const PageContext &context, const QString &received, RecordListModel *days,
        QWidget *parent = nullptr);

    QTableView *days() const { return days_; }

private:
    QTableView *days_;
};

} // namespace rarade
