#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/api_failure.h"
#include "app/ui/forms/form_field.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <optional>
#include <vector>

// A case's notes and document activity without widgets: the merged list as a model, its pages,
// and adding or changing a note.
namespace rarade {

namespace case_notes {

inline constexpr int longestNote = 300;

} // namespace case_notes

class CaseNotesController : public PageController {
    Q_OBJECT
public:
    CaseNotesController(PageContext context, QString caseId, bool openAdd, QObject *parent = nullptr);

    void start();
    void load();
    // The add form over the page, when the user may write and the case has lawyers.
    void add();
    // A failure shows as a notice on the page.
    void update(const QString &noteId, const QString &status);

    bool allowed() const;
    bool writable() const;
    // Whether the note of a row offers its status menu to this user.
    bool menuOn(int row) const;
    QString endpoint() const;
    // The notes and activity as the cards read them: the named values "id", "title", "created_at",
    // "actor_name", "assignee_id", "assignee_name", "status" (its label) and "system_note".
    const RecordListModel &model() const { return *model_; }
    // The case has lawyers a note can be for.
    bool hasLawyers() const { return !lawyers_.empty(); }
    // The page of items shown, from 1; a load keeps it while the items still reach it.
    int page() const { return page_; }
    void step(int pages);
    bool loading() const { return loading_; }
    const std::optional<ApiFailure> &failure() const { return failure_; }

private:
    Task<> loadNow(bool first);
    Task<> addNow();
    std::vector<FieldSpec> noteFields() const;
    Task<> updateNow(QString noteId, QString status);

    QString caseId_;
    bool openAdd_;
    RecordListModel *model_;
    std::vector<Json> lawyers_;
    int page_ = 1;
    bool loading_ = true;
    std::optional<ApiFailure> failure_;
    bool loaded_ = false;
};

} // namespace rarade
