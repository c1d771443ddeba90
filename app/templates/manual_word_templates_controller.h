#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QWidget;

// The office's manual Word templates, files kept and handed out byte for byte. Without a case or a
// client the page lists them for reading, and lawyers and owners add templates and upload edited
// revisions; given a case or a client, choosing one copies it unchanged into the case as a new
// document and opens that in Word with automatic saving. What a copy made of a template on this
// page (its document, its idempotency key, the name given) is kept for the page's life, so that a
// retry after a failed Word open reopens the same document instead of uploading a second one.
namespace rarade::templates {

class ManualWordTemplatesController : public PageController {
    Q_OBJECT

public:
    // The page's file dialog for one ".docx": the path chosen, or nothing.
    using FilePicker = std::function<Task<std::optional<QString>>(QWidget *parent)>;

    static constexpr qint64 maxTemplateBytes = 20'971'520;

    ManualWordTemplatesController(PageContext context, std::optional<QString> caseId,
        std::optional<QString> clientId, QObject *parent = nullptr);

    // Loads; dialogs go over host; added runs once a copy was opened in Word or the case template
    // picker added a document.
    void open(QWidget *host, std::function<void()> added);
    void setFilePicker(FilePicker picker) { picker_ = std::move(picker); }

    // A document name as a file stem: the characters no file name holds become "_", and a final
    // ".docx" (any case) goes.
    static QString cleanDocumentName(const QString &name);

    bool officeMode() const { return !caseId_ && !clientId_; }
    bool hasCase() const { return caseId_.has_value(); }
    // Lawyers and owners, in office mode only.
    bool canEdit() const;
    // The newest revision of each template: its "template_id", "title" and "revision" as texts.
    const RecordListModel &rows() const { return rows_; }
    // Raised by every load that replaced the rows.
    int rowsGeneration() const { return rowsGeneration_; }
    bool busy() const { return busy_; }
    // A read of the list is under way.
    bool loading() const { return loading_; }
    // A read of the list has answered: only then may the page say there is no template.
    bool loaded() const { return loaded_; }
    // The latest read of the list failed; load() tries again.
    bool loadFailed() const { return loadFailed_; }
    const std::optional<QString> &error() const { return error_; }

    void load();
    // A row tapped: read in office mode, copied into the case otherwise.
    void choose(int row);
    // A new template (no row) or an edited revision of the row's template.
    void upload(std::optional<int> row = std::nullopt);
    void chooseExisting();

private:
    // A template's case copy on this page.
    struct CaseCopy {
        std::optional<Json> document;
        QString key;
        std::optional<QString> name;
    };

    // Per template the newest revision (the first of equal ones), in the order the templates first
    // appear in records.
    static std::vector<Json> latestRevisions(const std::vector<Json> &records);
    Task<> fetch(int number);
    Task<> read(Json row);
    Task<> pickAndSave(std::optional<Json> row, QString identity);
    Task<> askName(Json row, QString identity);
    Task<> copy(Json row, QString name, QString identity);
    Task<> pickExisting();
    QString identity() const;
    void fail(const QString &text);
    void copyFailed(const QString &identity);

    std::optional<QString> caseId_;
    std::optional<QString> clientId_;
    QWidget *host_ = nullptr;
    std::function<void()> added_;
    FilePicker picker_;
    RecordListModel rows_;
    int rowsGeneration_ = 0;
    int loads_ = 0;
    bool busy_ = false;
    bool loading_ = false;
    bool loaded_ = false;
    bool loadFailed_ = false;
    std::optional<QString> error_;
    std::map<QString, CaseCopy> copies_;
};

} // namespace rarade::templates
