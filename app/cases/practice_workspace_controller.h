#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/ui/kit/registers.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The registers of execution files and historical closed cases without widgets: the paged list as
// a model, its search and order, the add forms, an execution file's action and its history.
namespace rarade {

class ApiClient;

class PracticeWorkspaceController : public PageController {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;

    PracticeWorkspaceController(PageContext context, bool archive, QObject *parent = nullptr);

    bool archive() const { return archive_; }
    QString path() const;
    PagedListController &list() const { return *list_; }
    // The register's rows: the column "id" and the named values "title", "subtitle" and
    // "last_action" (invalid for a file without one).
    RecordListModel &rows() const { return *rows_; }
    // A load from opening, a search or an order runs; paging alone does not count.
    bool busy() const { return list_->loading(); }
    std::optional<QString> error() const;
    RegisterOrder order() const { return order_; }

    void setOpenPage(std::function<Task<Json>(QString, Json)> openPage) { openPage_ = std::move(openPage); }

    void open();
    void search(const QString &text);
    void setOrder(RegisterOrder order);

    // The add form, then a reload. It asks no permission of its own: who calls it decides.
    Task<> add();
    // The new action of an execution file ("id", "status", "version"), then a reload.
    Task<> action(Json record);
    // The action history of an execution file, a dialog per page.
    Task<> history(Json record);
    // A row's case page (archive mode).
    Task<> openCase(QString caseId);
    // The upload flow for a historical case's documents.
    Task<> attachDocuments(QString caseId);

    static QString executionStatus(const Json *status, bool arabic);

private:
    static Task<std::optional<ListAnswer>> read(
        ApiClient &api, QString path, bool searchAll, ListQuery query, AbortSignal abort);
    Task<> reloadAfter(Task<std::optional<url::QueryItems>> form);

    bool archive_;
    RecordListModel *rows_;
    // The page of an execution file's history shown now.
    RecordListModel *history_;
    PagedListController *list_;
    RegisterOrder order_ = RegisterOrder::newest;
    std::function<Task<Json>(QString, Json)> openPage_;
    // A failed history read, shown until the next list answer.
    std::optional<QString> historyError_;
};

} // namespace rarade
