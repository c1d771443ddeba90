#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/templates/template_library_rows.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>
#include <vector>

class QWidget;

// The office's template library as one page holds it: the template types in the server's order,
// whether the user may manage them, and the operations on them. Every operation ends in the page's
// one error line or in a reload; none clears the rows. A reorder computes its order from the rows
// shown, and those change only with the reload that follows it, so a second reorder waits for that
// reload: started earlier, it would send an order that undoes the first.
namespace rarade::templates {

class DocumentTemplatesController : public PageController {
    Q_OBJECT

public:
    // The name under which the draft editor is registered.
    static inline const QString draftEditorName = QStringLiteral("TemplateDraftEditor");

    explicit DocumentTemplatesController(PageContext context, QObject *parent = nullptr);

    // Loads; dialogs, notices and pushed pages go over host.
    void open(QWidget *host);

    const std::vector<TemplateTypeRow> &rows() const { return types_; }
    bool loading() const { return loading_; }
    const std::optional<QString> &error() const { return error_; }
    bool canManage() const { return canManage_; }
    // From a reorder's PUT to the end of its reload.
    bool reordering() const { return reordering_; }
    // Raised by every load that replaced the rows.
    int rowsGeneration() const { return rowsGeneration_; }

    // A type whose three slots' newest revisions are all approved.
    static bool canCleanup(const Json &type);

    void load();
    // Opens the draft editor (absent arguments left out) and loads again when it closes.
    void edit(std::optional<Json> type = std::nullopt, std::optional<Json> revision = std::nullopt,
        std::optional<qint64> slot = std::nullopt);
    // Moves the type at from to the position to (0-based); nothing outside the list or while a
    // reorder runs.
    void move(int from, int to);
    void cleanupSources(Json type);
    void history(Json type);
    // Opens a revision (a summary, a history row or a gallery entry: only its "id" is read).
    void inspect(Json type, Json revision);
    // The same for a type of rows() (and one of its slots, its approved or its latest revision).
    void editType(int type);
    void cleanupSources(int type);
    void history(int type);
    void inspect(int type, int slot, bool latest);

private:
    Task<> fetch(int number);
    void loadEnded(int number);
    Task<> sendOrder(Json ids);
    Task<> release(Json type);
    Task<> showHistory(Json type);
    Task<> showRevision(Json type, Json revision);
    Task<> openEditor(Json args);
    // The error line, for a failure of one operation.
    void fail(const QString &text);

    QWidget *host_ = nullptr;
    std::vector<Json> rows_;
    std::vector<TemplateTypeRow> types_;
    bool loading_ = true;
    std::optional<QString> error_;
    bool canManage_ = false;
    bool reordering_ = false;
    // The load a reorder waits for.
    int reorderLoad_ = 0;
    int loads_ = 0;
    int rowsGeneration_ = 0;
};

} // namespace rarade::templates
