#pragma once

#include "app/branches/shared_case_folder_model.h"
#include "app/core/json.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/page_result.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

// The candidates of the shared folder's case picker and its search, as the register's model.
namespace rarade {

class RecordListModel;

// The candidates and the search: the matches newest first, of which the register is given the
// first page alone (an office may bring thousands) with the total of all of them.
class SharedCasePickerController : public PageController {
    Q_OBJECT
public:
    SharedCasePickerController(
        PageContext context, std::vector<SharedFolderReviewCase> cases, QObject *parent);

    void setSearch(const QString &text);
    // The register's model of the first page of matches, with the values "id", "title", "number",
    // "court", "client", "branch" and "status"; refill() gives it the matches again.
    std::unique_ptr<RecordListModel> model() const;
    void refill(RecordListModel &cases) const;
    qint64 total() const { return qint64(matches_.size()); }
    // The picker's answer for a register row: the candidate's {"id"}; none for a row that stands for
    // none of the matches.
    std::optional<Json> answerFor(const Json &row) const;

private:
    std::vector<SharedFolderReviewCase> cases_;
    std::vector<QString> searchable_;
    std::vector<std::size_t> matches_;
};

} // namespace rarade
