#pragma once

#include "app/branches/unified_case_browser_controller.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

class QPushButton;

// The full page of the cases, clients or hearings of the linked branches, each row in its branch's
// colour; the bar over it shows its window title.
namespace rarade {

class UnifiedListView;

class UnifiedCaseBrowser : public QWidget {
    Q_OBJECT
public:
    UnifiedCaseBrowser(
        const PageContext &context, UnifiedCaseBrowserOptions options, QWidget *parent = nullptr);

    UnifiedCaseBrowserController &controller() const { return *controller_; }
    UnifiedListView &list() const { return *list_; }
    // Null unless the kind is "cases" and the user holds "finance.read".
    QPushButton *financeButton() const { return finance_; }

private:
    QWidget *card(int row, QWidget *parent);

    UnifiedCaseBrowserController *controller_;
    UnifiedListView *list_;
    QPushButton *finance_ = nullptr;
};

} // namespace rarade
