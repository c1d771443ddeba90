#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/ui/kit/registers.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The office's registers of execution files and, in archive mode, of historical closed cases: 20
// records a page with search and order, the add forms, an execution file's new action and its
// paged action history.
namespace rarade {

class ApiClient;
class Pager;
class PracticeWorkspaceController;

struct PracticeWorkspaceOptions {
    // Called once after the first frame, while the page is shown, with its state; awaited.
    std::function<Task<>(PracticeWorkspaceController &)> onReady;
    // Opens a page by name (a case, the upload flow); empty: nothing opens.
    std::function<Task<Json>(QString name, Json args)> openPage;
};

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

class PracticeWorkspace : public QWidget {
    Q_OBJECT
public:
    PracticeWorkspace(const PageContext &context, bool archive, PracticeWorkspaceOptions options = {},
        QWidget *parent = nullptr);

    PracticeWorkspaceController &state() const { return *state_; }
    QLineEdit *searchField() const { return search_; }
    RegisterSearch *registerSearch() const { return registerSearch_; }
    // Null without "cases.write".
    QPushButton *addButton() const { return add_; }
    Pager *pager() const { return pager_; }
    QWidget *rowsBox() const { return rowsBox_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *row(int index, QWidget *parent);

    PageContext context_;
    PracticeWorkspaceController *state_;
    PracticeWorkspaceOptions options_;
    QPushButton *add_ = nullptr;
    QLineEdit *search_;
    RegisterSearch *registerSearch_;
    QWidget *progress_;
    QLabel *error_;
    QLabel *empty_;
    QWidget *rowsBox_;
    QVBoxLayout *rowsLayout_;
    Pager *pager_;
    bool opened_ = false;
};

} // namespace rarade
