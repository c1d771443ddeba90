/*
 * Builds the case picker's window and joins the search field, the register and the controller.
 * Typing runs the controller's search and then refreshes the register from its matches; opening a
 * row asks the controller for an answer and finishes the page with it. The widget itself keeps no
 * list of cases.
 */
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
    // Both callbacks capture this, and the search one also reads directory_, which is assigned
    // only once this constructor call returns; it must not run before then.
    directory_ = new CaseDirectory(
        controller_->model(), controller_->total(), true, search_,
        [this] {
            // The search comes first because refill() and total() both read the matches it leaves
            // behind.
            controller_->setSearch(search_->text());
            controller_->refill(directory_->cases());
            directory_->setTotal(controller_->total());
        },
        [this](const Json &row) {
            // A row without an answer is ignored and the picker stays open.
            if (const std::optional<Json> answer = controller_->answerFor(row)) {
                finish(*answer);
            }
        },
        std::move(options), content);
    column->addWidget(directory_);
    column->addStretch();
    // The scroll area takes ownership of content here, after its layout has been set, as
    // QScrollArea requires for the content to show.
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

} // namespace rarade

#include "moc_shared_case_picker.cpp"
