#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The loads, uploads and references of a daily bag item's attachments, and the list of the
// office's documents a reference is picked from, without widgets.
namespace rarade {

struct DailyTaskDocumentsOptions {
    // The platform's picker of several files (pdf, docx, png, jpg, jpeg); empty when none was
    // picked. Null: nothing can be added from files.
    std::function<Task<std::vector<PickedFile>>(QWidget *parent)> pickFiles;
    // Another part's piece by name: the document menu "DocumentActionsButton" with "document" and
    // "writable". Null, or a null piece: no menu.
    std::function<QWidget *(const QString &name, const PageArgs &args, QWidget *parent)> pieces;
};

namespace daily_task_documents {

inline constexpr int pageSize = 20;
inline constexpr Milliseconds refreshEvery = std::chrono::seconds(60);

// "/daily-bag/cases/<id>/documents" or "/daily-bag/tasks/<id>/documents"; "attachments" in place of
// "documents" for the attach path.
QString ownerPath(const QString &id, bool isCase);
QString attachPath(const QString &id, bool isCase);

} // namespace daily_task_documents

class DailyTaskDocumentsController : public PageController {
    Q_OBJECT
public:
    DailyTaskDocumentsController(PageContext context, QString id, bool isCase, QObject *parent = nullptr);

    void start();
    void load();
    void previousPage();
    void nextPage();
    // Picks files and sends them one at a time; the picker and the dialogs open over the page.
    void upload(std::function<Task<std::vector<PickedFile>>(QWidget *)> pick);
    void attachExisting();
    void preview(const Json &record);

    bool writable() const;
    // The page of attachments shown, a record a row.
    const RecordListModel &rows() const { return *rows_; }
    int page() const { return list_->page(); }
    qint64 total() const { return list_->total(); }
    // A page loads, or files or a reference are being added.
    bool loading() const { return busy_ || list_->loading(); }
    std::optional<QString> error() const;

private:
    Task<> uploadNow(std::function<Task<std::vector<PickedFile>>(QWidget *)> pick);
    Task<> attachNow();
    void fail(const char *arabic, const char *english);
    void tick();

    QString id_;
    bool isCase_;
    RecordListModel *rows_;
    PagedListController *list_;
    bool busy_ = false;
    // The failure of an upload or an attachment, until the next load.
    std::optional<QString> error_;
    TimerHandle timer_;
};

// The office's documents the picker offers, searched and paged.
class ExistingDocumentsController : public PageController {
    Q_OBJECT
public:
    explicit ExistingDocumentsController(PageContext context, QObject *parent = nullptr);

    // From page 1 with text; later pages keep the search.
    void search(const QString &text);
    void previousPage();
    void nextPage();

    // The page of documents shown: "id" and "name".
    const RecordListModel &rows() const { return *rows_; }
    int page() const { return list_->page(); }
    qint64 total() const { return list_->total(); }
    bool loading() const { return list_->loading(); }
    bool failed() const { return list_->state().status == Status::failed; }
    // No load has run yet.
    bool unread() const { return list_->generation() == 0; }

private:
    RecordListModel *rows_;
    PagedListController *list_;
};

} // namespace rarade
