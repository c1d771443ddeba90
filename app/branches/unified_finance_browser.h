#pragma once

#include "app/ui/page/page_context.h"

#include <QWidget>

// The finance records that linked branches approved for the office, read only, twenty at a time.
namespace rarade {

class UnifiedListController;
class UnifiedListView;

class UnifiedFinanceBrowser : public QWidget {
    Q_OBJECT
public:
    explicit UnifiedFinanceBrowser(const PageContext &context, QWidget *parent = nullptr);

    UnifiedListController &controller() const { return *controller_; }
    UnifiedListView &list() const { return *list_; }

private:
    QWidget *card(int row, QWidget *parent);

    UnifiedListController *controller_;
    UnifiedListView *list_;
};

} // namespace rarade
