#pragma once

#include "app/ui/page/page_context.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace rarade {

class PdfPages;
class PdfPreview;
class ReportDesktop;

namespace library {

// The preview of a downloaded original: a header with the title and a close button over the pages,
// which print under the title and share under the file name.
class LibraryPdfDialog : public QDialog {
    Q_OBJECT
public:
    LibraryPdfDialog(const PageContext &context, std::shared_ptr<PdfPages> pages, const QString &title,
        const QString &fileName, ReportDesktop *desktop, QWidget *parent);
    PdfPreview *preview() const { return preview_; }

private:
    PdfPreview *preview_;
};

} // namespace library
} // namespace rarade
