#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <vector>

namespace rarade {

// A platform list read whole from one path: started once, read again on demand, a newer read
// voiding an older one's answer, and a failed or unreadable read shown as the list's one failure
// text. The lists differ in their path, how an answer becomes records and what the newest read
// keeps beside its rows.
class PlatformListController : public PageController {
    Q_OBJECT
public:
    // The answer's records; throws FormatError for an answer the list cannot show.
    using Reader = std::vector<Json> (*)(const Json &answer);
    struct Shape {
        const char *path = nullptr;
        Reader read = nullptr;
        std::vector<ColumnSpec> columns;
        std::vector<RowValueSpec> values;
        // The catalog key of the list's failure text.
        const char *failedKey = "";
    };

    void start();
    Task<> load();

    RecordListModel &items() const { return *items_; }
    const QString &error() const { return error_; }

protected:
    PlatformListController(PageContext context, Shape shape, QObject *parent);

    // The newest read's answer, once its rows are shown and before changed().
    virtual void accepted(const Json &answer);
    void setError(QString error) { error_ = std::move(error); }

private:
    const char *path_;
    Reader read_;
    const char *failedKey_;
    RecordListModel *items_;
    QString error_;
    bool started_ = false;
    int generation_ = 0;
};

} // namespace rarade
