#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The reading, paging and ticks of the office documents the selection dialog offers.
namespace rarade {

class ApiClient;

// A page of documents: {"items": [...], "total": n} for the page (from 1) and the trimmed search.
using DocumentPageLoad = std::function<Task<Json>(int page, QString search)>;

class PagedListController;

// Pages through the documents on a PagedListController; the ticks are its own.
class DocumentSelectionController : public PageController {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;
    static constexpr int mostTicked = 5;

    // arabic: the dialog's language, which may differ from the context's.
    DocumentSelectionController(
        PageContext context, DocumentPageLoad load, bool arabic, QObject *parent = nullptr);

    // Loads the current page with the current search ("Try again" too).
    void load();
    void search(const QString &text);
    void previousPage();
    void nextPage();
    void setTicked(const Json &document, bool ticked);

    bool ticked(const Json &document) const;
    // An unticked box is disabled while five are ticked; a ticked one can always be unticked.
    bool tickable(const Json &document) const;
    // The ticked documents in the order they were ticked.
    std::vector<Json> selection() const;

    // Also before the first answer.
    bool loading() const;
    // One text for every failure, with "Try again".
    std::optional<QString> error() const;
    // The documents of the page shown: the row values "id", "name" (text forms) and "size"
    // (sizeText).
    const RecordListModel &items() const { return *items_; }
    int page() const;
    qint64 total() const;
    // At most 999999, the widest the pager writes.
    qint64 pageCount() const;
    bool canGoBack() const;
    bool canGoForward() const;
    QString countText() const;
    bool isArabic() const { return arabic_; }

    static QString idOf(const Json &document);
    // Kilobytes rounded up below 1 MiB, else megabytes with one decimal.
    static QString sizeText(const Json &document, bool arabic);
    // The height of the content in a window this high (no on-screen keyboard here).
    static int contentHeight(int windowHeight) { return qBound(160, windowHeight - 200, 560); }

private:
    DocumentPageLoad load_;
    bool arabic_;
    std::vector<std::pair<QString, Json>> selected_;
    RecordListModel *items_;
    PagedListController *list_;
};

namespace forms {

// The mailbox's load: GET "/documents" with page, page_size 20 and q.
DocumentPageLoad officeDocumentsLoad(ApiClient &api);

} // namespace forms

} // namespace rarade
