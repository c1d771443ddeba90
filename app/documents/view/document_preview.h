#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/documents/view/document_preview_controller.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

// One stored document, or one attachment of the daily bag, in a dialog: PDF pages to scroll and
// print, a picture to zoom, a Word file through the Word view; from there its expiry reminder,
// sharing, a new version and a saved copy.
namespace rarade {

class DocumentPreviewLoader;

struct DocumentPreviewOptions {
    // Whether the opener allows changes; the session and the record decide the rest.
    bool writable = true;
    QWidget *parent = nullptr;
    // Null: ReportDesktop::system().
    ReportDesktop *desktop = nullptr;
};

// The name and arguments ({"document", "writable"}) by which pages open the preview.
namespace document_preview {
inline constexpr const char *pageName = "pages.previewDocument";
inline constexpr const char *marksPageName = "DocumentMarksPage";
} // namespace document_preview

// Opens the dialog and completes once it closed and what it handed on (the marks page, a new
// version) has ended.
Task<> previewDocument(PageContext context, Json record, DocumentPreviewOptions options = {});

class DocumentPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // What the dialog hands on once it closed.
    enum class Next { nothing, marks, newVersion };

    DocumentPreviewDialog(
        const PageContext &context, Json record, DocumentPreviewOptions options, QWidget *parent = nullptr);

    DocumentPreviewDialogController &controller() const { return *controller_; }
    DocumentPreviewLoader *loader() const { return loader_; }
    Next next() const { return next_; }
    // The place at the title row's end where the document's action menu goes.
    QWidget *actionsPlace() const { return actionsPlace_; }

private:
    QPushButton *button(const char *key, const QString &text);
    void closeFor(Next next);
    QWidget *viewer(const QByteArray &bytes, QWidget *parent);

    DocumentPreviewDialogController *controller_;
    DocumentPreviewOptions options_;
    DocumentPreviewLoader *loader_;
    QWidget *actionsPlace_;
    Next next_ = Next::nothing;
};

} // namespace rarade
