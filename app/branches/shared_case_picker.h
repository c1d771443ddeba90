#pragma once

#include "app/branches/shared_case_folder_model.h"
#include "app/core/json.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/page_result.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLineEdit;

// "قضايا المكتب": the office's cases not yet in the folder, searched as the user types, newest
// first, in the case register's picker form. It answers the chosen case's {"id"}, or null when it
// is left without a choice.
namespace rarade {

class CaseDirectory;

// The candidates and the search: the matches newest first, of which the register is given the
// first page alone (an office may bring thousands) with the total of all of them.
class SharedCasePickerController : public PageController {
    Q_OBJECT
public:
    SharedCasePickerController(
        PageContext context, std::vector<SharedFolderReviewCase> cases, QObject *parent);

    void setSearch(const QString &text);
    // The register's rows: "id", "title", "number", "court", "client", "branch", "status".
    std::vector<Json> rows() const;
    qint64 total() const { return qint64(matches_.size()); }
    // The candidate a register row stands for.
    std::optional<QString> chosen(const Json &row) const;

private:
    std::vector<SharedFolderReviewCase> cases_;
    std::vector<QString> searchable_;
    std::vector<std::size_t> matches_;
};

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
