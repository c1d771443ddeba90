#pragma once

#include "app/cases/case_notes_controller.h"
#include "app/ui/page/page_context.h"

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// A case's internal notes and follow-ups, each for one lawyer or for every eligible lawyer, listed
// with the case's document activity; kept inside the office.
namespace rarade {

class Pager;

class CaseNotesPage : public QWidget {
    Q_OBJECT
public:
    CaseNotesPage(const PageContext &context, QString caseId, QString caseNumber, bool openAdd,
        QWidget *parent = nullptr);

    CaseNotesController &controller() const { return *controller_; }
    QPushButton *addButton() const { return add_; }
    QPushButton *refreshButton() const { return refresh_; }
    QLabel *failureLabel() const { return failure_; }
    QLabel *emptyLabel() const { return empty_; }
    Pager *pager() const { return pager_; }
    // The texts of the notes shown, in order.
    QStringList noteTitles() const;

private:
    void rebuild();
    QWidget *card(int row, QWidget *parent);

    PageContext context_;
    CaseNotesController *controller_;
    QPushButton *refresh_;
    QPushButton *add_ = nullptr;
    QProgressBar *progress_;
    QLabel *failure_;
    QLabel *empty_;
    QVBoxLayout *cards_;
    Pager *pager_;
};

} // namespace rarade
