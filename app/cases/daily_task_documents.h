#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/page_result.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The attachments of one task or case of the daily bag: references to documents the office holds,
// listed page by page, previewed, and added from files or from the office's documents.
namespace rarade {

class Pager;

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
    // Picks files and sends them one at a time; the picker and the dialogs open over host.
    void upload(QWidget *host, std::function<Task<std::vector<PickedFile>>(QWidget *)> pick);
    void attachExisting(QWidget *host);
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
    Task<> uploadNow(QWidget *host, std::function<Task<std::vector<PickedFile>>(QWidget *)> pick);
    Task<> attachNow(QWidget *host);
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

class DailyTaskDocumentsPage : public QWidget, public PageResult {
    Q_OBJECT
public:
    DailyTaskDocumentsPage(const PageContext &context, QString id, QString title, bool isCase,
        DailyTaskDocumentsOptions options = {}, QWidget *parent = nullptr);

    DailyTaskDocumentsController &controller() const { return *controller_; }
    QPushButton *attachButton() const { return attach_; }
    QPushButton *uploadButton() const { return upload_; }
    Pager *pager() const { return pager_; }
    QLabel *errorLabel() const { return error_; }
    QWidget *list() const { return list_; }
    // The names of the rows shown, in order.
    QStringList rowNames() const;

private:
    void rebuild();

    PageContext context_;
    DailyTaskDocumentsOptions options_;
    DailyTaskDocumentsController *controller_;
    QPushButton *attach_ = nullptr;
    QPushButton *upload_ = nullptr;
    QProgressBar *progress_;
    QLabel *error_;
    QWidget *list_;
    QVBoxLayout *rows_;
    Pager *pager_;
};

// The picker of a document the office already holds: completes with its "id", or none.
class ExistingDocumentPicker : public QDialog {
    Q_OBJECT
public:
    ExistingDocumentPicker(const PageContext &context, QWidget *parent = nullptr);

    void load();
    // The search given so far, from page 1.
    void search();
    QLineEdit *searchField() const { return field_; }
    Pager *pager() const { return pager_; }
    QStringList rowNames() const;
    const std::optional<QString> &chosen() const { return chosen_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();

    PageContext context_;
    RecordListModel *rows_;
    PagedListController *list_;
    QLineEdit *field_;
    QProgressBar *progress_;
    QLabel *error_;
    QVBoxLayout *rowsLayout_;
    Pager *pager_;
    std::optional<QString> chosen_;
};

} // namespace rarade
