#pragma once

#include "app/documents/upload/document_upload_controller.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace rarade {

// The upload dialog: a file from this computer (or the scanner, in scan mode) stored as a new
// document or as a new version. Escape and the window's close are Cancel, except while busy.
class DocumentUploadDialog : public QDialog {
    Q_OBJECT
public:
    DocumentUploadDialog(
        const PageContext &context, DocumentUploadOptions options, QWidget *parent = nullptr);

    DocumentUploadController &controller() const { return *controller_; }
    // true: stored or handed over; false: Cancel; none while open.
    const std::optional<bool> &outcome() const { return outcome_; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void finish(bool result);
    void start(Task<> task);
    Task<> pickRecordNow(QString source);
    Task<> addTypeNow();

    PageContext context_;
    DocumentUploadController *controller_;
    std::optional<bool> outcome_;
    bool shown_ = false;

    QPushButton *file_;
    QProgressBar *progress_ = nullptr;
    QPushButton *phone_ = nullptr;
    QLabel *fileLine_;
    QLineEdit *expiry_ = nullptr;
    QLineEdit *type_ = nullptr;
    QToolButton *types_ = nullptr;
    QPushButton *addType_ = nullptr;
    QLabel *typesMessage_ = nullptr;
    QComboBox *scope_ = nullptr;
    QPushButton *caseButton_ = nullptr;
    QPushButton *clientButton_ = nullptr;
    QLabel *error_;
    QPushButton *manual_;
    QPushButton *cancel_;
    QPushButton *upload_;
    std::vector<QWidget *> busyControls_;
};

// The dialog modally over parent; its outcome when it closes (none when it went otherwise).
Task<std::optional<bool>> openUploadDialog(
    QWidget *parent, PageContext context, DocumentUploadOptions options);

} // namespace rarade
