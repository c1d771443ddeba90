#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

namespace rarade {

class RecordListModel;

namespace office_directory {
// "<serial or —><separator><status text>", the serial a left-to-right run in Arabic.
QString subtitle(const Json &office, const Strings &strings, const QString &separator);
} // namespace office_directory

// The directory's offices as rows, and the control page a row opens, pushed on this controller's
// scope so the push ends with the directory.
class OfficeDirectoryController : public PageController {
    Q_OBJECT
public:
    // records: a list of office records, or an answer whose "items" is one.
    OfficeDirectoryController(PageContext context, const Json &records, QObject *parent = nullptr);

    RecordListModel &rows() const { return *rows_; }
    void open(int row);

private:
    Task<> push(QString title, QWidget *page);

    RecordListModel *rows_;
};

} // namespace rarade
