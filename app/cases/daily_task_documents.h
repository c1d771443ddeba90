#pragma once

#include "app/cases/daily_task_documents_controller.h"
#include "app/ui/page/page_context.h"
#include "app/ui/page/page_result.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The attachments of one task or case of the daily bag: references to documents the office holds,
// listed page by page, previewed, and added from files or from the office's documents.
namespace rarade {

class Pager;

class DailyTaskDocumentsPage : public QWidget, public PageResult {
    Q_OBJECT
public:
    DailyTaskDocumentsPage(const PageContext &context, QString id, QString title, bool isCase,
        DailyTaskDocumentsOptions options = {}, QWidget *parent = nullptr);

    DailyTaskDocumentsController &controller() const { return *controller_; }
    QPushButton *attachButton() const { return attach_; }
    QPushButton *uploadButton() const { return upload_; }
    Pager *pager() const { return pager_; }
    QLabel *errorLabel() const { return error_; }
    QWidget *list() const { return list_; }
    // The names of the rows shown, in order.
    QStringList rowNames() const;

private:
    void rebuild();

    PageContext context_;
    DailyTaskDocumentsOptions options_;
    DailyTaskDocumentsController *controller_;
    QPushButton *attach_ = nullptr;
    QPushButton *upload_ = nullptr;
    QProgressBar *progress_;
    QLabel *error_;
    QWidget *list_;
    QVBoxLayout *rows_;
    Pager *pager_;
};

// The picker of a document the office already holds: completes with its "id", or none.
class ExistingDocumentPicker : public QDialog {
    Q_OBJECT
public:
    ExistingDocumentPicker(const PageContext &context, QWidget *parent = nullptr);

    ExistingDocumentsController &controller() const { return *controller_; }
    void load();
    // The search given so far, from page 1.
    void search();
    QLineEdit *searchField() const { return field_; }
    Pager *pager() const { return pager_; }
    QStringList rowNames() const;
    const std::optional<QString> &chosen() const { return chosen_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();

    PageContext context_;
    ExistingDocumentsController *controller_;
    QLineEdit *field_;
    QProgressBar *progress_;
    QLabel *error_;
    QVBoxLayout *rowsLayout_;
    Pager *pager_;
    std::optional<QString> chosen_;
};

} // namespace rarade
