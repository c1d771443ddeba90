#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/page_count.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"

#include <QString>

#include <optional>

// The reads of the record picker: its list over one server list path, page by page.
namespace rarade {

// The loading and paging of the picker's list over one server list path. Every request raises the
// request generation; only the answer of the latest one is applied, and only while the list is shown.
class RecordPickerController : public PageController {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;

    RecordPickerController(
        PageContext context, QString source, url::QueryItems filters = {}, QObject *parent = nullptr);

    // The list is shown (requests are made and answers applied) or not.
    void setShown(bool shown);
    // Requests the current page with the current search text.
    void fetch();
    // A new search from page 1.
    void search(const QString &text);
    void previousPage();
    void nextPage();

    const QString &source() const { return source_; }
    const QString &searchText() const { return search_; }
    // The records of the page shown: the row values "title" (forms::recordTitle) and "subtitle"
    // (forms::pickerSubtitle).
    const RecordListModel &rows() const { return *rows_; }
    bool loading() const { return loading_; }
    int page() const { return page_; }
    qint64 total() const { return total_; }
    const std::optional<QString> &error() const { return error_; }
    bool pagerShown() const { return total_ > pageSize; }
    qint64 pageCount() const { return rarade::pageCount(total_, pageSize); }
    bool canGoBack() const { return !loading_ && page_ > 1; }
    bool canGoForward() const { return !loading_ && qint64(page_) * pageSize < total_; }
    // The query of the current page: q, page, page_size, then the filters over them.
    url::QueryItems query() const;

private:
    Task<> load(quint64 generation, QString path, url::QueryItems query);
    void failed(quint64 generation, const Error &error);

    QString source_;
    url::QueryItems filters_;
    bool shown_ = false;
    QString search_;
    RecordListModel *rows_;
    bool loading_ = true;
    int page_ = 1;
    qint64 total_ = 0;
    std::optional<QString> error_;
    quint64 generation_ = 0;
};

namespace forms {

// The title of a record as a picker row shows it, and its second line: the record's "phone",
// "court" and "branch" that are present, joined by " · ".
QString pickerSubtitle(const Json &record);
// "pickCase" for "cases", "pickClient" for "clients", else the catalog text of the last segment.
QString pickerTitle(const Strings &strings, const QString &source);
// A list answer's "total" cut to an integer, when the answer is an object holding a number there.
std::optional<qint64> listTotal(const Json &answer);

} // namespace forms

} // namespace rarade
