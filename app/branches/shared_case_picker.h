#pragma once

#include "app/branches/shared_case_folder_model.h"
#include "app/branches/shared_case_picker_controller.h"
#include "app/core/json.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/page_result.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLineEdit;

// "قضايا المكتب": the office's cases not yet in the folder, searched as the user types, newest
// first, in the case register's picker form. It answers the chosen case's {"id"}, or null when it
// is left without a choice.
namespace rarade {

class CaseDirectory;
class SharedCasePicker : public QWidget, public PageResult {
    Q_OBJECT
public:
    SharedCasePicker(
        const PageContext &context, std::vector<SharedFolderReviewCase> cases, QWidget *parent = nullptr);

    SharedCasePickerController &controller() const { return *controller_; }
    CaseDirectory *directory() const { return directory_; }
    QLineEdit *searchField() const { return search_; }

private:
    SharedCasePickerController *controller_;
    QLineEdit *search_;
    CaseDirectory *directory_;
};

} // namespace rarade
