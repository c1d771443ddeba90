#pragma once

#include "app/platform/office_directory_controller.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

// The platform's customer offices on the owner's "Offices" page: a card per office that opens its
// control page. The module page builds it anew at each redraw, so it keeps no state of its own.
namespace rarade {

class PlatformOfficeDirectory : public QWidget {
    Q_OBJECT
public:
    // records: the page's "records" argument, the list its controller makes its rows of.
    PlatformOfficeDirectory(const PageContext &context, const Json &records, QWidget *parent = nullptr);

    RecordListModel &rows() const { return controller_->rows(); }
    // What a tap on the row does: the office's control page, pushed under its name.
    void open(int row) { controller_->open(row); }

private:
    OfficeDirectoryController *controller_;
};

} // namespace rarade
