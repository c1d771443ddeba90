#pragma once

#include "app/cases/legal_periods_controller.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The office's legal procedure periods: for a case type and a filing stage, the days a filing may
// be made after a judgment and from which event they count. Anyone who opens the page reads the
// rules; the office owner starts new ones from the built-in suggestions and activates or suspends
// them, each with a reason and the version read.
namespace rarade {

class Pager;

class ZezivDeadlinesPage : public QWidget {
    Q_OBJECT
public:
    explicit ZezivDeadlinesPage(const PageContext &context, QWidget *parent = nullptr);

    LegalPeriodsController &controller() const { return *controller_; }
    // Null for anyone but the office owner.
    QPushButton *addButton() const { return add_; }
    QWidget *rulesBox() const { return rules_; }
    Pager *pager() const { return pager_; }

private:
    void redraw();
    QWidget *card(int row, QWidget *parent);

    PageContext context_;
    LegalPeriodsController *controller_;
    QPushButton *add_ = nullptr;
    QWidget *progress_;
    QLabel *error_;
    QWidget *rules_;
    QVBoxLayout *rulesLayout_;
    Pager *pager_;
};

} // namespace rarade
