#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/forms/document_selection_controller.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// Ticking up to five office documents in a searchable list read page by page. The page that opens
// it supplies the load; ticks survive paging and new searches.
namespace rarade {

class DocumentSelectionDialog : public QDialog {
    Q_OBJECT
public:
    // arabic: the dialog's language, which may differ from the context's.
    DocumentSelectionDialog(
        const PageContext &context, DocumentPageLoad load, bool arabic, QWidget *parent = nullptr);

    DocumentSelectionController &controller() const { return *controller_; }
    // The ticked documents on "Continue"; none before, or after "Cancel".
    const std::optional<std::vector<Json>> &chosen() const { return chosen_; }
    QLineEdit *searchField() const { return field_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();

    DocumentSelectionController *controller_;
    bool started_ = false;
    std::optional<std::vector<Json>> chosen_;
    QLineEdit *field_;
    QPushButton *searchButton_;
    QStackedWidget *body_;
    QWidget *rowsPage_;
    QVBoxLayout *rows_;
    QLabel *message_;
    QPushButton *retry_;
    QPushButton *previous_;
    QLabel *pageLabel_;
    QPushButton *next_;
    QLabel *count_;
};

namespace forms {

// Opens the dialog over parent: the ticked documents on "Continue" (perhaps none), none on "Cancel".
Task<std::optional<std::vector<Json>>> selectDocuments(
    QWidget *parent, PageContext context, DocumentPageLoad load, bool arabic);

} // namespace forms

} // namespace rarade
