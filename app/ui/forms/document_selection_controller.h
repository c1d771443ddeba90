#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/record_list_model.h"

#include <QObject>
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

class DocumentSelectionController : public QObject {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;
    static constexpr int mostTicked = 5;

    DocumentSelectionController(DocumentPageLoad load, bool arabic, QObject *parent = nullptr);
    ~DocumentSelectionController() override;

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

    bool loading() const { return loading_; }
    const std::optional<QString> &error() const { return error_; }
    // The documents of the page shown: the row values "id", "name" (text forms) and "size"
    // (sizeText).
    const RecordListModel &items() const { return *items_; }
    int page() const { return page_; }
    qint64 total() const { return total_; }
    qint64 pageCount() const;
    bool canGoBack() const { return !loading_ && page_ > 1; }
    bool canGoForward() const { return !loading_ && qint64(page_) * pageSize < total_; }
    QString countText() const;
    bool isArabic() const { return arabic_; }

    static QString idOf(const Json &document);
    // Kilobytes rounded up below 1 MiB, else megabytes with one decimal.
    static QString sizeText(const Json &document, bool arabic);
    // The height of the content in a window this high (no on-screen keyboard here).
    static int contentHeight(int windowHeight) { return qBound(160, windowHeight - 200, 560); }

Q_SIGNALS:
    void changed();

private:
    Task<> read(quint64 generation, int page, QString search);
    void failed(quint64 generation);

    DocumentPageLoad load_;
    bool arabic_;
    int page_ = 1;
    qint64 total_ = 0;
    quint64 generation_ = 0;
    bool loading_ = true;
    QString search_;
    std::vector<std::pair<QString, Json>> selected_;
    RecordListModel *items_;
    std::optional<QString> error_;
};

namespace forms {

// The mailbox's load: GET "/documents" with page, page_size 20 and q.
DocumentPageLoad officeDocumentsLoad(ApiClient &api);

} // namespace forms

} // namespace rarade
