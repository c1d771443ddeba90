#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <optional>
#include <vector>

// A view that linked branches share, twenty records at a time ("limit" and "offset", never a
// total): the search, the offset, the rows of the latest load and its failure text. Only the load
// started last may change what is shown; the rows go while a load runs.
namespace rarade {

class UnifiedListController : public PageController {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;

    // path: the view below "/branches/unified/"; searched: whether its reads send "search". The row
    // values are what the page's cards draw.
    UnifiedListController(PageContext context, QString path, bool searched, std::vector<RowValueSpec> values,
        QObject *parent = nullptr);

    RecordListModel &rows() const { return *rows_; }
    bool searched() const { return searched_; }
    const QString &searchText() const { return search_; }
    int offset() const { return offset_; }
    bool loading() const { return loading_; }
    quint64 generation() const { return generation_; }
    const std::optional<QString> &error() const { return error_; }
    // A failed load leaves no rows, so only "previous" may still move off its page.
    bool canGoBack() const { return offset_ > 0 && !loading_; }
    bool canGoForward() const { return !loading_ && rows_->rowCount() >= pageSize; }

    // The same offset again.
    void load();
    // The trimmed text from the first page.
    void search(const QString &text);
    void previousPage();
    void nextPage();

private:
    Task<> read(quint64 generation, url::QueryItems query);

    QString path_;
    bool searched_;
    RecordListModel *rows_;
    QString search_;
    int offset_ = 0;
    bool loading_ = true;
    quint64 generation_ = 0;
    std::optional<QString> error_;
};

} // namespace rarade
