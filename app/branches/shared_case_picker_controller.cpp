/*
 * Sorts and searches the candidate cases and hands the matches to the register as JSON rows. The
 * search text of each case is prepared once in the constructor, and setSearch() then records the
 * positions of the matching cases. The rows, the total and the answer are all derived from those
 * positions, so they describe the latest search.
 */
#include "app/branches/shared_case_picker_controller.h"

#include "app/branches/shared_case_folder_texts.h"
#include "app/branches/shared_cases_controller.h"
#include "app/cases/case_directory.h"
#include "app/cases/register_rows.h"
#include "app/ui/kit/registers.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade {

SharedCasePickerController::SharedCasePickerController(
    PageContext context, std::vector<SharedFolderReviewCase> cases, QObject *parent)
    : PageController(std::move(context), parent)
    , cases_(std::move(cases))
{
    // The sort must precede the loop below, since searchable_[i] belongs to cases_[i]. Cases of
    // equal date keep the order they came in.
    std::stable_sort(cases_.begin(), cases_.end(),
        [](const SharedFolderReviewCase &a, const SharedFolderReviewCase &b) { return a.date > b.date; });
    searchable_.reserve(cases_.size());
    for (const SharedFolderReviewCase &c : cases_) {
        searchable_.push_back(sharedFolderSearchable(
            c.title + u' ' + c.number + u' ' + c.clientName.value_or(QString()) + u' ' + c.court));
    }
    // An empty search matches every case, so the picker starts with the full list.
    setSearch({});
}

void SharedCasePickerController::setSearch(const QString &text)
{
    const QString term = sharedFolderSearchable(text);
    matches_.clear();
    for (std::size_t i = 0; i < cases_.size(); ++i) {
        // Positions are collected in ascending order, which keeps the matches newest first without
        // sorting again.
        if (term.isEmpty() || searchable_[i].contains(term)) {
            matches_.push_back(i);
        }
    }
    Q_EMIT changed();
}

namespace {

// The register's rows of the first page of matches.
std::vector<Json> pageRows(
    const std::vector<SharedFolderReviewCase> &cases, const std::vector<std::size_t> &matches)
{
    std::vector<Json> records;
    for (const std::size_t i : matches) {
        const SharedFolderReviewCase &c = cases[i];
        Json record = Json::object();
        record.emplace("id", json::toStd(c.id));
        record.emplace("title", json::toStd(c.title));
        record.emplace("number", json::toStd(c.number));
        record.emplace("court", json::toStd(c.court));
        record.emplace("client", json::toStd(c.clientName.value_or(QString())));
        record.emplace("branch", json::toStd(c.branch.value_or(QString())));
        record.emplace("status", json::toStd(c.status));
        records.push_back(std::move(record));
        // The register builds widgets for every row it is given: one page of them, no more.
        if (records.size() >= std::size_t(LocalResultsPage::pageSize)) {
            // The check follows the push, so a page size of 3 with 10 matches yields 3 rows while
            // total() still reports 10.
            break;
        }
    }
    return registerPage(std::move(records));
}

} // namespace

std::unique_ptr<RecordListModel> SharedCasePickerController::model() const
{
    return case_rows::model(pageRows(cases_, matches_), true);
}

void SharedCasePickerController::refill(RecordListModel &cases) const
{
    cases.reset(pageRows(cases_, matches_));
}

// Looks through all matches, not just the page shown. A row without an id, or one whose case the
// latest search has dropped, gives no answer.
std::optional<Json> SharedCasePickerController::answerFor(const Json &row) const
{
    const std::optional<QString> id = json::text(row, "id");
    for (const std::size_t i : matches_) {
        if (id && cases_[i].id == *id) {
            Json answer = Json::object();
            answer.emplace("id", json::toStd(*id));
            return answer;
        }
    }
    return std::nullopt;
}

} // namespace rarade

#include "moc_shared_case_picker_controller.cpp"
