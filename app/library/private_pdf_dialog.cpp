/*
 * Downloads one record's file into memory, opens it as PDF pages and shows them in a dialog. The
 * task ends when the dialog closes, so a caller can wait for it and receives download or parsing
 * errors as exceptions.
 */
#include "app/library/private_pdf_dialog.h"

#include "app/documents/view/pdf_preview.h"
#include "app/library/library_anchor.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/page/page_controller.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

QString privateFilePath(const Json &record)
{
    const QString id = library::entryId(record);
    return api::path({ "platform/private-library", api::Id { id }, "file" });
}

// The record is taken by value because the coroutine outlives the caller's expression; page is a
// reference and must outlive the task.
Task<> showPrivatePdf(PageController &page, Json record, PrivatePdfLook look)
{
    const PageContext &context = page.context();
    // The flow's argument, read once before anything is awaited.
    const QString path = privateFilePath(record);
    const QString title = json::textOr(record, "title");
    ApiClient::DownloadOptions options;
    options.abort = page.abortSignal();
    QByteArray bytes = co_await context.api().download(path, std::move(options));
    auto pages = co_await page.untilClosed(PdfPages::open(std::move(bytes)));
    // The page may have gone out of view during the download; no dialog then opens over it.
    if (!page.shown()) {
        co_return;
    }
    QWidget *over = page.host();
    const QString closeText = context.strings()(QStringLiteral("close"));
    auto *dialog = new QDialog(over);
    dialog->setObjectName(QStringLiteral("private-pdf-dialog"));
    dialog->setWindowTitle(title);
    setWindowDirection(dialog, context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(dialog);
    auto *close = new QPushButton(closeText, dialog);
    close->setObjectName(QStringLiteral("private-pdf-close"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    // Layout order decides the look: the headed row goes in before the preview, the framed one
    // after it. The same close button serves both.
    if (look == PrivatePdfLook::headed) {
        dialog->resize(1100, 800);
        auto *header = new QHBoxLayout;
        header->addWidget(
            plainLabel(title, dialog,
                PlainLabelOptions { .name = "private-pdf-title", .role = TextRole::titleMedium }),
            1);
        header->addWidget(close);
        layout->addLayout(header);
    }
    // The defaults: no print action and no share action.
    auto *preview = new PdfPreview(std::move(pages), context, {}, dialog);
    layout->addWidget(preview, 1);
    if (look == PrivatePdfLook::framed) {
        // A window 900 high gives a dialog 585 high; without a host the height is 650.
        const QWidget *window = over ? over->window() : nullptr;
        dialog->resize(1000, window ? window->height() * 65 / 100 : 650);
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(close);
        layout->addLayout(row);
    }
    // open() returns at once, so the wait for closing is the line below. The dialog deletes itself
    // on close and is not touched afterwards.
    dialog->open();
    int result = co_await page.untilClosed(awaitDialog(dialog));
    (void)result;
}

} // namespace rarade
