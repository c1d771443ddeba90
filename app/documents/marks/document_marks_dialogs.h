#pragma once

#include "app/ui/page/page_context.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;

// The dialogs of the marks page: the password check and the removal's confirmation, the marked
// preview waiting for its lawyer, and the approved version.
namespace rarade {
class PdfPages;
class ReportDesktop;
} // namespace rarade

namespace rarade::documents {

// A question with Cancel and Confirm, and for the password check one hidden field. The field is
// cleared the moment the dialog finishes, whatever the answer; the dialog deletes itself on close
// and the field with it.
class MarksPrompt : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        QString text; // empty: none
        QString fieldLabel; // empty: no field
    };
    MarksPrompt(const PageContext &context, const char *key, Texts texts, QWidget *parent);

    QLineEdit *field() const { return field_; }
    // What was typed when confirmed, taken once; none after Cancel or without a field.
    std::shared_ptr<std::optional<QString>> typed() const { return typed_; }

private:
    QLineEdit *field_ = nullptr;
    std::shared_ptr<std::optional<QString>> typed_ = std::make_shared<std::optional<QString>>();
};

// 850 wide and 65 % of the window high, as the document preview.
QSize marksPreviewSize(QWidget *over);

// The marked preview: accepted means the lawyer approves it. canApprove offers that button.
QDialog *reviewDialog(
    const PageContext &context, std::shared_ptr<PdfPages> pages, bool canApprove, QWidget *over);

// The approved version with printing where the desktop can print, "Save copy" (calling save) and
// "Close".
QDialog *approvedDialog(const PageContext &context, std::shared_ptr<PdfPages> pages, QString jobName,
    ReportDesktop *desktop, std::function<void(QWidget *dialog)> save, QWidget *over);

} // namespace rarade::documents
