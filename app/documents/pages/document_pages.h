#pragma once

#include "app/core/abort.h"
#include "app/core/errors.h"
#include "app/core/task.h"
#include "app/documents/pages/page_pictures.h"

#include <QByteArray>
#include <QImage>
#include <QList>

#include <functional>
#include <optional>
#include <vector>

// A document's content made page pictures for the page editor: a PDF rendered page by page and
// normalised, or one picture normalised, each with its strip thumbnail. All picture work runs on a
// worker thread.
namespace rarade {

// A load refused by its own limits: "page_limit" or "empty".
class PageLoadError : public FormatError {
public:
    using FormatError::FormatError;
};

struct PreparedPage {
    QByteArray picture;
    QImage thumbnail;
};

struct DocumentPagesOptions {
    int maxPages = 40;
    // The most bytes of page pictures one document may give.
    qint64 maxBytes = 41'943'040;
    // Called on the event thread after each page with the pages done and the pages in all.
    std::function<void(int done, int total)> progress;
    // Checked between pages: once fired, the worker stops and the load fails with AbortError.
    std::optional<AbortSignal> abort;
};

// A PDF's pages rendered at 110 dots an inch (an A4 page is 909 × 1286 pixels), in order. Fails
// with PageLoadError "page_limit" beyond maxPages or maxBytes, "empty" without pages, FormatError
// for a PDF that does not open or a page that does not render.
Task<std::vector<PreparedPage>> pdfPagePictures(QByteArray pdf, DocumentPagesOptions options);

// The page picture transformPageImage makes of job, with its thumbnail; a whole picture with
// nothing turned or cropped is a picture normalised.
Task<PreparedPage> renderedPage(ImageJob job);

// Strip thumbnails of pictures taken as they are; null where a picture does not decode.
Task<QList<QImage>> pageThumbnails(QList<QByteArray> pictures);

} // namespace rarade
