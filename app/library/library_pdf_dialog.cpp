/*
 * Builds a window with a header row above a PDF preview, all of it in the constructor. The shared
 * pages are handed on to the preview, which also receives the names and desktop for printing and
 * sharing. The child widgets belong to the dialog, so preview_ is a plain pointer that must not be
 * deleted separately.
 */
#include "app/library/library_pdf_dialog.h"

#include "app/documents/view/pdf_preview.h"
#include "app/ui/kit/common_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade::library {

LibraryPdfDialog::LibraryPdfDialog(const PageContext &context, std::shared_ptr<PdfPages> pages,
    const QString &title, const QString &fileName, ReportDesktop *desktop, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("library-pdf-dialog"));
    setWindowTitle(title);
    setWindowDirection(this, context);
    resize(1100, 800);
    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("library-pdf-title"));
    // Plain text keeps a title containing markup characters literal; by default QLabel would
    // detect and render rich text.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    alignAtReadingStart(heading);
    header->addWidget(heading, 1);
    auto *close = new QPushButton(context.strings()(QStringLiteral("close")), this);
    close->setObjectName(QStringLiteral("library-pdf-close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    layout->addLayout(header);
    PdfPreviewOptions options;
    // An untitled document still gets a named print job, taken from the file name.
    options.printJob = title.isEmpty() ? fileName : title;
    options.shareName = fileName;
    options.desktop = desktop;
    preview_ = new PdfPreview(std::move(pages), context, std::move(options), this);
    layout->addWidget(preview_, 1);
}

} // namespace rarade::library

#include "moc_library_pdf_dialog.cpp"
