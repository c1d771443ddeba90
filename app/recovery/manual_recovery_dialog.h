#pragma once

#include "app/core/task.h"
#include "app/recovery/manual_recovery_controller.h"
#include "app/ui/page/page_context.h"
#include "app/ui/strings.h"

#include <QDialog>
#include <QFrame>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace rarade {

// The bordered area that takes files dragged onto it while the dialog is not busy; its border takes
// the primary colour while files are dragged over it.
class ManualRecoveryDropArea : public QFrame {
    Q_OBJECT
public:
    ManualRecoveryDropArea(ManualRecoveryController *controller, QWidget *parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    ManualRecoveryController *controller_;
};

// "Add a file manually": files for a case or a client with their metadata, queued encrypted and
// uploaded at once; what the server does not confirm is listed below, to resume or remove later.
class ManualRecoveryDialog : public QDialog {
    Q_OBJECT
public:
    using FilePicker = std::function<Task<std::vector<PickedFile>>(QWidget *parent)>;

    explicit ManualRecoveryDialog(
        const PageContext &context, ManualRecoveryOptions options = {}, QWidget *parent = nullptr);

    ManualRecoveryController &controller() const { return *controller_; }
    // The picker of "Choose files": the platform's file dialog unless replaced.
    void setFilePicker(FilePicker picker) { picker_ = std::move(picker); }
    // true: a submit emptied the queue, or Close after the queue was found empty; false: Close
    // otherwise; none: dismissed.
    const std::optional<bool> &outcome() const { return outcome_; }

    // Escape and the window's close: only while not busy.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void rebuildLists();
    void finish(bool result);
    Task<> chooseNow();
    Task<> pickRecordNow(QString source);
    Task<> pickDateNow();
    Task<> confirmDiscardNow(QString operation);

    PageContext context_;
    Strings strings_;
    ManualRecoveryController *controller_;
    FilePicker picker_;
    std::optional<bool> outcome_;

    QPushButton *choose_;
    ManualRecoveryDropArea *dropArea_;
    QVBoxLayout *filesLayout_;
    QComboBox *scope_;
    QPushButton *caseButton_;
    QPushButton *clientButton_;
    QLineEdit *documentType_;
    QLineEdit *documentDate_;
    QPlainTextEdit *notes_;
    QWidget *queueBox_;
    QVBoxLayout *queueLayout_;
    QLabel *message_;
    QPushButton *close_;
    QPushButton *submit_;
    std::vector<QWidget *> busyControls_;
};

// The platform's file picker for several manual files (pdf, docx, png, jpg, jpeg); nothing when
// the user picked nothing.
Task<std::vector<PickedFile>> pickManualFiles(QWidget *parent, Strings strings);

// Shows the dialog modally over parent and completes with its outcome when it closes.
Task<std::optional<bool>> manualRecovery(
    QWidget *parent, PageContext context, ManualRecoveryOptions options = {});

} // namespace rarade
