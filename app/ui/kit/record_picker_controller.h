#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"

#include <QString>

#include <optional>

// The reads of the record picker: its list over one server list path, page by page.
namespace rarade {

class PagedListController;
struct ListQuery;

// The loading and paging of the picker's list over one server list path, on a PagedListController:
// only the answer of the latest request is applied, and only while the list is shown.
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
    // The search text as asked, trimmed.
    const QString &searchText() const;
    // The records of the page shown: the row values "title" (forms::recordTitle) and "subtitle"
    // (forms::pickerSubtitle).
    const RecordListModel &rows() const { return *rows_; }
    // Also before the first answer.
    bool loading() const;
    int page() const;
    qint64 total() const;
    // An ApiFailure's text; other failures are not shown and the previous rows stay.
    std::optional<QString> error() const;
    bool pagerShown() const { return total() > pageSize; }
    qint64 pageCount() const;
    bool canGoBack() const;
    bool canGoForward() const;
    // The query of the current page: q, page, page_size, then the filters over them.
    url::QueryItems query() const;

private:
    url::QueryItems queryFor(const ListQuery &list) const;

    QString source_;
    url::QueryItems filters_;
    bool shown_ = false;
    RecordListModel *rows_;
    PagedListController *list_;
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
