#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/net/api/api_failure.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QColor>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

// What the deadlines panel reads and sends: its options, its rows as named values, the decision
// flow of one action, and the controller that pages through the server's list.
namespace rarade {

class CasePageController;

struct CaseDeadlinePanelOptions {
    // Only this case's actions; also the case a manual filing deadline is set for.
    std::optional<QString> caseId;
    // Only this one action.
    std::optional<QString> actionId;
    bool urgent = false;
    // Open actions only.
    bool active = false;
    // Every page of 100 in a short scroll area, in place of one page of 12.
    bool loadAll = false;
    // The board's category ("zeziv", "urgent", "task"): raised rows, no heading or card.
    std::optional<QString> category;
    // Asks for the assignment view; assign buttons when the server allows them.
    bool assignmentView = false;
    bool allowManualDeadline = false;
    // Opened as a page of its own, not laid over another: it always shows, its empty list as such
    // and any failed read (a 404 too) with its retry.
    bool ownPage = false;
    std::function<void()> onExpand;
    // After a decision was recorded.
    std::function<void()> onChanged;
    std::function<void(const QString &caseId)> onOpenCase;
};

namespace case_deadline_panel {

inline constexpr int pageSize = 12;
inline constexpr int allPagesSize = 100;
// A server that keeps answering "has_more" is not read past this many pages.
inline constexpr int pageLimit = 100;
inline constexpr std::chrono::seconds refreshEvery { 60 };

// "Completed" or "Ignored", as a decided action's status reads.
QString decisionLabel(const QString &status, bool arabic);

// The category of an action's kind: "zeziv" for appeal and cassation, "urgent", "task"; none else.
std::optional<QString> categoryOf(const Json &record);

// The query of one page of the panel's list.
url::QueryItems deadlineQuery(const CaseDeadlinePanelOptions &options, int page);

// "Expired", "Due today" or the days left, from the server's "days_remaining".
QString countdown(const Json &record, bool arabic);

// The leading mark of a row: done, ignored, or a timer that turns to the error colour at five days.
struct Mark {
    IconGlyph glyph;
    QColor colour;
    // The mark's accessible name; empty for the timer.
    QString label;
};
Mark marker(const Json &record, const Theme &theme, bool arabic);
// The same from an action's status and whole days left.
Mark marker(const QString &status, qint64 daysRemaining, const Theme &theme, bool arabic);

// The panel's rows as its widget reads them: the named values "id", "case_id", "status", "days",
// "title", "case_number", "due_date", "countdown", "assignee_name" and "decided_by_name" (invalid
// when the record has none), "decided_at", "assigned", "can_act" and "can_open_case".
std::vector<RowValueSpec> rowValues(bool arabic);

// Whether the case page offers the manual filing deadline: to the office owner, and to the case's
// own lawyer.
bool manualDeadlineAllowed(const CasePageController &page);

// Asks what became of one action (Completed, Ignore, Back) over the page and records the choice.
// Completes with true once the server took a decision; a refusal is shown as a notice over the
// page. Ends with the page's controller, at the question or the answer.
Task<bool> showCaseDeadlineDecision(PageController &page, Json record);
// The question by name over view, on a controller of its own (runOverView).
Task<bool> showCaseDeadlineDecisionOver(QWidget *view, PageContext context, Json record);

} // namespace case_deadline_panel

// What the decision question shows of its action.
struct DeadlineFacts {
    // None: the dialog says "Deadline".
    std::optional<QString> title;
    QString caseNumber;
    QString dueDate;

    static DeadlineFacts of(const Json &record);
};

class CaseDeadlinePanelController : public PageController {
    Q_OBJECT

public:
    using Options = CaseDeadlinePanelOptions;

    CaseDeadlinePanelController(PageContext context, Options options, QObject *parent = nullptr);

    // The first load and the periodic refresh.
    void start();
    // Loads target (none: the current page); dropped while a load runs.
    void load(std::optional<int> target = std::nullopt);

    // The decision, assignment and manual deadline dialogs, shown over the panel.
    void resolve(const Json &record);
    void assign(const Json &record);
    void addManual();

    const Options &options() const { return options_; }
    // The actions of the page shown, as rows.
    const RecordListModel &model() const { return *model_; }
    bool loaded() const { return loaded_; }
    // The server said another page follows the one shown (never for the list of every page).
    bool hasMore() const { return paging_->hasMore(); }
    bool busy() const { return busy_; }
    bool actionAssignment() const { return actionAssignment_; }
    const std::optional<ApiFailure> &failure() const { return failure_; }
    // The page of the rows shown.
    int page() const { return paging_->shownPage(); }

private:
    Task<> loadNow(int page);
    // One page of the panel's list; with loadAll it and every page after it.
    Task<std::optional<ListAnswer>> read(ListQuery query, AbortSignal abort);
    void tick();
    Task<> resolveNow(Json record);
    Task<> assignNow(Json record);
    Task<> addManualNow();

    Options options_;
    RecordListModel *model_;
    PagedListController *paging_;
    bool loaded_ = false;
    bool busy_ = false;
    bool actionAssignment_ = false;
    std::optional<ApiFailure> failure_;
    TimerHandle timer_;
};

} // namespace rarade
