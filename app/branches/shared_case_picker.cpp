#include "app/branches/shared_case_picker.h"

#include "app/branches/shared_case_folder_texts.h"
#include "app/branches/shared_cases_controller.h"
#include "app/cases/case_directory.h"
#include "app/cases/register_rows.h"
#include "app/ui/kit/registers.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade {

namespace text = shared_folder_text;
using text::ar;

SharedCasePickerController::SharedCasePickerController(
    PageContext context, std::vector<SharedFolderReviewCase> cases, QObject *parent)
    : PageController(std::move(context), parent)
    , cases_(std::move(cases))
{
    std::stable_sort(cases_.begin(), cases_.end(),
        [](const SharedFolderReviewCase &a, const SharedFolderReviewCase &b) { return a.date > b.date; });
    searchable_.reserve(cases_.size());
    for (const SharedFolderReviewCase &c : cases_) {
        searchable_.push_back(sharedFolderSearchable(
            c.title + u' ' + c.number + u' ' + c.clientName.value_or(QString()) + u' ' + c.court));
    }
    setSearch({});
}

void SharedCasePickerController::setSearch(const QString &text)
{
    const QString term = sharedFolderSearchable(text);
    matches_.clear();
    for (std::size_t i = 0; i < cases_.size(); ++i) {
        if (term.isEmpty() || searchable_[i].contains(term)) {
            matches_.push_back(i);
        }
    }
    Q_EMIT changed();
}

std::vector<Json> SharedCasePickerController::rows() const
{
    std::vector<Json> records;
    for (const std::size_t i : matches_) {
        const SharedFolderReviewCase &c = cases_[i];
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
            break;
        }
    }
    return registerPage(std::move(records));
}

std::optional<QString> SharedCasePickerController::chosen(const Json &row) const
{
    const std::optional<QString> id = json::text(row, "id");
    for (const std::size_t i : matches_) {
        if (id && cases_[i].id == *id) {
            return id;
        }
    }
    return std::nullopt;
}

SharedCasePicker::SharedCasePicker(
    const PageContext &context, std::vector<SharedFolderReviewCase> cases, QWidget *parent)
    : QWidget(parent)
    , controller_(new SharedCasePickerController(context, std::move(cases), this))
{
    setObjectName(QStringLiteral("sharedCasePicker"));
    setWindowTitle(ar(text::officeCases));
    setLayoutDirection(Qt::RightToLeft);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // A right-to-left scroll area draws its bar on the left; a left-to-right one around the
    // right-to-left content draws it on the right.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pickerScroll"));
    scroll->setLayoutDirection(Qt::LeftToRight);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *content = new QWidget;
    content->setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 20);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("pickerSearch"));
    CaseDirectory::Options options;
    options.openLabel = ar(text::chooseCase);
    options.searchAsYouType = true;
    directory_ = new CaseDirectory(
        case_rows::model(controller_->rows(), true), controller_->total(), true, search_,
        [this] {
            controller_->setSearch(search_->text());
            directory_->cases().reset(controller_->rows());
            directory_->setTotal(controller_->total());
        },
        [this](const Json &row) {
            if (const std::optional<QString> id = controller_->chosen(row)) {
                Json answer = Json::object();
                answer.emplace("id", json::toStd(*id));
                finish(answer);
            }
        },
        std::move(options), content);
    column->addWidget(directory_);
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

} // namespace rarade

#include "moc_shared_case_picker.cpp"
