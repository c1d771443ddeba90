#pragma once

#include "app/cases/daily_bag_controller.h"
#include "app/cases/daily_task_documents.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The signed-in lawyer's office week: hearings, tasks, bag activities, active cases and the cases
// other offices share, with their statuses, filters, week steps, pages of 30, a refresh every
// minute and on return to the foreground, and a printout.
namespace rarade {

class RecordListModel;

class DailyBagPage : public QWidget {
    Q_OBJECT
public:
    using Options = DailyBagPageOptions;

    DailyBagPage(const PageContext &context, Options options = {}, QWidget *parent = nullptr);

    DailyBagController &controller() const { return *controller_; }
    QPushButton *refreshButton() const { return refresh_; }
    QPushButton *printButton() const { return print_; }
    QLineEdit *searchField() const { return search_; }
    QLabel *headerLine() const { return headerLine_; }
    QLabel *weekRange() const { return range_; }
    QPushButton *previousWeekButton() const { return previousWeek_; }
    QPushButton *nextWeekButton() const { return nextWeek_; }
    QLabel *errorLabel() const { return error_; }
    QProgressBar *progress() const { return progress_; }
    QWidget *body() const { return body_; }
    // Whether the side panels stand beside the list at the present width.
    bool sideBySide() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    QWidget *header(QWidget *parent);
    QWidget *chips(QWidget *parent);
    QWidget *list(QWidget *parent);
    QWidget *sidePanels(QWidget *parent);
    QWidget *strip(const RecordListModel &rows, int row, QWidget *parent, bool withAction = true);

    PageContext context_;
    DailyBagController *controller_;
    QPushButton *refresh_;
    QPushButton *print_;
    QLabel *headerLine_ = nullptr;
    QLabel *range_;
    QPushButton *previousWeek_;
    QPushButton *nextWeek_;
    QLineEdit *search_;
    QProgressBar *progress_;
    QLabel *error_;
    QVBoxLayout *column_;
    QWidget *headerBox_ = nullptr;
    QWidget *chipsBox_ = nullptr;
    QWidget *body_ = nullptr;
    int shape_ = -1;
};

} // namespace rarade
