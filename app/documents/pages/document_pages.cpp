#include "app/documents/pages/document_pages.h"

#include "app/documents/pages/page_pictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPdfDocument>
#include <QPointer>

#include <atomic>
#include <cmath>
#include <memory>

namespace rarade {

namespace {

constexpr double renderDpi = 110;

// What the event thread and the worker share while a PDF renders. The worker reads stop and posts
// progress; the event thread alone touches progress.
struct RenderShare {
    std::atomic<bool> stop { false };
    std::function<void(int, int)> progress;
};

// Stops the worker and silences its progress when the awaiting coroutine goes, however it goes.
struct RenderGuard {
    std::shared_ptr<RenderShare> share;
    ~RenderGuard()
    {
        share->stop = true;
        share->progress = nullptr;
    }
};

void postProgress(const std::shared_ptr<RenderShare> &share, int done, int total)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [share, done, total] {
            if (!share->stop && share->progress) {
                share->progress(done, total);
            }
        },
        Qt::QueuedConnection);
}

// Runs on the worker: the document is made and used there alone.
std::vector<PreparedPage> renderPdf(
    const QByteArray &pdf, int maxPages, qint64 maxBytes, const std::shared_ptr<RenderShare> &share)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready) {
        throw FormatError("PDF not opened");
    }
    const int count = document.pageCount();
    if (count <= 0) {
        throw PageLoadError("empty");
    }
    // The count is known before the first page renders: a long PDF is refused at once, not
    // after forty pages of work.
    if (count > maxPages) {
        throw PageLoadError("page_limit");
    }
    std::vector<PreparedPage> pages;
    qint64 bytes = 0;
    for (int i = 0; i < count; ++i) {
        if (share->stop) {
            throw AbortError();
        }
        const QSizeF points = document.pagePointSize(i);
        const QSize pixels(int(std::lround(points.width() * renderDpi / 72)),
            int(std::lround(points.height() * renderDpi / 72)));
        const QImage raster = document.render(i, pixels);
        if (raster.isNull()) {
            throw FormatError("PDF page not rendered");
        }
        QByteArray picture = normalizedPicture(raster);
        bytes += picture.size();
        if (bytes > maxBytes) {
            throw PageLoadError("page_limit");
        }
        QImage thumbnail = pageThumbnail(picture);
        pages.push_back({ std::move(picture), std::move(thumbnail) });
        postProgress(share, i + 1, count);
    }
    return pages;
}

} // namespace

Task<std::vector<PreparedPage>> pdfPagePictures(QByteArray pdf, DocumentPagesOptions options)
{
    auto share = std::make_shared<RenderShare>();
    share->progress = std::move(options.progress);
    RenderGuard guard { share };
    AbortSignal::Subscription stopping;
    if (options.abort) {
        stopping = options.abort->onAbort([share] { share->stop = true; });
    }
    auto work = [pdf = std::move(pdf), maxPages = options.maxPages, maxBytes = options.maxBytes, share] {
        return renderPdf(pdf, maxPages, maxBytes, share);
    };
    auto pages = co_await untilAborted(runOnWorker(std::move(work)), options.abort);
    co_return pages;
}

Task<PreparedPage> renderedPage(ImageJob job)
{
    auto work = [job = std::move(job)] {
        QByteArray picture = transformPageImage(job);
        QImage thumbnail = pageThumbnail(picture);
        return PreparedPage { std::move(picture), std::move(thumbnail) };
    };
    co_return co_await runOnWorker(std::move(work));
}

Task<QList<QImage>> pageThumbnails(QList<QByteArray> pictures)
{
    auto work = [pictures = std::move(pictures)] {
        QList<QImage> thumbnails;
        for (const QByteArray &picture : pictures) {
            thumbnails.append(pageThumbnail(picture));
        }
        return thumbnails;
    };
    co_return co_await runOnWorker(std::move(work));
}

} // namespace rarade
