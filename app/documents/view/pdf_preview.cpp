/*
 * Shows a PDF as a scrolling column of page pictures, with the engine's work done on the PDF
 * thread. The bytes are either held whole or fetched in chunks through a feed, whose reads block
 * the PDF thread until the event thread serves or fails them. Layout and scrolling make the widget
 * ask its controller for the visible pages, and each finished picture is kept there and repainted.
 * The feed's state is shared by both threads under one mutex. Printing and sharing pass the held
 * bytes to the desktop, one hand-over at a time.
 */
#include "app/documents/view/pdf_preview.h"

#include "app/core/errors.h"
#include "app/core/pdf_thread.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/report_desktop.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace rarade {

namespace {

constexpr int pageGap = 12;

// One page of the column: its picture scaled to the widget, white until the picture is there.
class PdfPageView : public QWidget {
public:
    PdfPageView(const PdfPreviewController &controller, int page, QWidget *parent)
        : QWidget(parent)
        , controller_(controller)
        , page_(page)
    {
        setObjectName(QStringLiteral("pdf-page-%1").arg(page + 1));
    }

protected:
    // After a resize the picture may still be of the old size; it is stretched to the widget until
    // the new render arrives.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QImage picture = controller_.picture(page_);
        if (!picture.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), picture);
        }
        painter.setPen(QColor(0, 0, 0, 40));
        // The outline is drawn one pixel past the rectangle's right and bottom, so the rectangle
        // is shrunk to keep it inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    // A plain reference, so the view must go before the controller; ~PdfPreview() keeps that
    // order.
    const PdfPreviewController &controller_;
    int page_;
};

} // namespace

namespace {

// Reads the feed where the engine seeks; unbuffered, so that a read asks only the chunks it spans.
class FeedDevice final : public QIODevice {
public:
    explicit FeedDevice(std::shared_ptr<PdfByteFeed> feed)
        : feed_(std::move(feed))
    {
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return feed_->size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Cut at the end of the file: at position 900 of 1,000 bytes, a read of 512 becomes one of
        // 100.
        const qint64 length = std::min(maxSize, feed_->size() - pos());
        if (length <= 0) {
            return 0;
        }
        // The feed gives the whole length or fails, so a short count is never reported; -1 tells
        // the engine of a device error.
        return feed_->read(pos(), data, length) ? length : -1;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::shared_ptr<PdfByteFeed> feed_;
};

} // namespace

PdfByteFeed::PdfByteFeed(qint64 size, QByteArray head, QObject *context, Ask ask)
    : size_(size)
    , head_(std::move(head))
    , context_(context)
    , ask_(std::move(ask))
{
}

bool PdfByteFeed::failed() const
{
    std::lock_guard lock(mutex_);
    return failed_;
}

void PdfByteFeed::fail()
{
    std::lock_guard lock(mutex_);
    failed_ = true;
    // With the context cleared under the lock, a later read cannot post an ask to an object that
    // may be going away.
    context_ = nullptr;
    kept_.clear();
    lastUse_.clear();
    keptBytes_ = 0;
    arrived_.notify_all();
}

// Takes only whole chunks from a chunk boundary, the last cut at the size. With a size of 600,000,
// chunk 2 has 75,712 bytes: an answer from 262,144 may carry 262,144 or 337,856 bytes, but 300,000
// leaves 37,856 for chunk 2 and fails the feed.
void PdfByteFeed::serve(qint64 begin, const QByteArray &bytes)
{
    std::lock_guard lock(mutex_);
    if (failed_) {
        return;
    }
    bool whole = begin >= 0 && begin % chunkBytes == 0 && begin + bytes.size() <= size_;
    for (qint64 at = 0; whole && at < bytes.size(); at += chunkBytes) {
        const qint64 index = (begin + at) / chunkBytes;
        const qint64 expected = std::min(chunkBytes, size_ - index * chunkBytes);
        if (bytes.size() - at < expected) {
            whole = false;
            break;
        }
        // No longer awaited, so the chunk can be asked again once it has been dropped from kept_.
        asked_.erase(index);
        // Chunk 0 is never put into kept_, and a chunk already there must not be counted twice in
        // keptBytes_.
        if (index == 0 || kept_.count(index)) {
            continue;
        }
        kept_.emplace(index, bytes.mid(at, expected));
        lastUse_[index] = ++uses_;
        keptBytes_ += expected;
    }
    if (!whole) {
        // An answer that is not the span asked would hand the engine wrong bytes.
        failed_ = true;
        context_ = nullptr;
        kept_.clear();
        lastUse_.clear();
        keptBytes_ = 0;
    }
    // Drops the chunks with the smallest use number until the limit holds. 64 full chunks fit, so
    // a 65th pushes one out; those just served carry the highest numbers and go last.
    while (keptBytes_ > maxKeptBytes) {
        auto oldest = std::min_element(lastUse_.begin(), lastUse_.end(),
            [](const auto &a, const auto &b) { return a.second < b.second; });
        keptBytes_ -= kept_.at(oldest->first).size();
        kept_.erase(oldest->first);
        lastUse_.erase(oldest);
    }
    // Wakes the readers after a failure too; each one checks again whether its own chunk is there.
    arrived_.notify_all();
}

// The caller holds mutex_, and the pointer is good only while it does, since serve() and fail()
// erase kept chunks. A hit in kept_ also counts as a use.
const QByteArray *PdfByteFeed::chunk(qint64 index)
{
    if (index == 0 && !head_.isEmpty()) {
        return &head_;
    }
    const auto found = kept_.find(index);
    if (found == kept_.end()) {
        return nullptr;
    }
    lastUse_[index] = ++uses_;
    return &found->second;
}

// The caller holds mutex_. The cap works out at 32 chunks and a run at 4: with chunks 1 to 6
// wanted and 3 kept, it asks 1 to 2 and then 4 to 6.
void PdfByteFeed::askMissing(qint64 first, qint64 last)
{
    // Never further ahead than half of what is kept, so that the asked chunks stay until used.
    last = std::min(last, first + maxKeptBytes / chunkBytes / 2 - 1);
    constexpr qint64 runChunks = maxAskBytes / chunkBytes;
    qint64 index = first;
    while (index <= last) {
        if ((index == 0 && !head_.isEmpty()) || kept_.count(index) || asked_.count(index)) {
            ++index;
            continue;
        }
        const qint64 runStart = index;
        while (index <= last && index - runStart < runChunks && !kept_.count(index) && !asked_.count(index)) {
            // Marked before the ask is posted, so a reader that wakes for another chunk and comes
            // back here does not ask twice.
            asked_.insert(index);
            ++index;
        }
        const qint64 begin = runStart * chunkBytes;
        const qint64 end = std::min(index * chunkBytes, size_);
        // Queued, so the ask runs later on the context's thread without this lock and may itself
        // call serve(). The function is copied so that the posted call does not touch the feed.
        if (context_) {
            Ask ask = ask_;
            QMetaObject::invokeMethod(
                context_, [ask, begin, end] { ask(begin, end); }, Qt::QueuedConnection);
        }
    }
}

// Copies chunk by chunk the part that overlaps the span. With position 262,000 and length 500, a
// full chunk 0 gives 144 bytes and chunk 1 the other 356.
bool PdfByteFeed::read(qint64 position, char *out, qint64 length)
{
    std::unique_lock lock(mutex_);
    // A length of zero succeeds without asking anything; any other span outside the file fails.
    if (position < 0 || length <= 0 || position + length > size_) {
        return length == 0;
    }
    const qint64 first = position / chunkBytes;
    const qint64 last = (position + length - 1) / chunkBytes;
    for (qint64 index = first; index <= last; ++index) {
        const QByteArray *bytes = nullptr;
        for (;;) {
            if (failed_) {
                return false;
            }
            bytes = chunk(index);
            if (bytes) {
                break;
            }
            // Asks for the rest of the span as well, so later chunks are on their way while this
            // one is awaited. The wait releases the mutex, which serve() and fail() need.
            askMissing(index, last);
            arrived_.wait(lock);
        }
        const qint64 chunkStart = index * chunkBytes;
        const qint64 from = std::max(position, chunkStart);
        const qint64 to = std::min(position + length, chunkStart + qint64(bytes->size()));
        if (to <= from) {
            return false;
        }
        // Copied under the lock, before another answer can push the chunk out.
        std::memcpy(out + (from - position), bytes->constData() + (from - chunkStart), size_t(to - from));
    }
    return true;
}

// Created, used and deleted on the PDF thread; elsewhere only its pointer is passed around.
struct PdfPages::Held {
    // Before the document, which reads it until it goes.
    std::unique_ptr<QIODevice> device;
    QPdfDocument document;
};

Task<std::shared_ptr<PdfPages>> PdfPages::open(QByteArray pdf)
{
    struct Opened {
        Held *held;
        QList<QSizeF> sizes;
    };
    // The work is a named local: GCC 12 destroys a lambda temporary of a co_await twice.
    auto work = [pdf]() -> Opened {
        // Owned here until the end, so a throw below deletes the document on this same thread.
        auto held = std::make_unique<Held>();
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(pdf);
        buffer->open(QIODevice::ReadOnly);
        held->device = std::move(buffer);
        held->document.load(held->device.get());
        if (held->document.status() != QPdfDocument::Status::Ready || held->document.pageCount() <= 0) {
            throw FormatError("PDF not opened");
        }
        // All sizes are read now, because the preview's layout needs them before any page is
        // rendered.
        QList<QSizeF> sizes;
        for (int i = 0; i < held->document.pageCount(); ++i) {
            sizes.append(held->document.pagePointSize(i));
        }
        return { held.release(), std::move(sizes) };
    };
    Opened opened = co_await onPdfThread(std::move(work));
    const int count = int(opened.sizes.size());
    std::shared_ptr<PdfPages> pages(new PdfPages(pdf, opened.held, opened.sizes, count));
    co_return pages;
}

// Loading may block the PDF thread in the feed, so the event thread must stay free to answer; the
// caller is suspended meanwhile, not blocked. A failed feed makes the device's reads fail.
Task<std::shared_ptr<PdfPages>> PdfPages::open(std::shared_ptr<PdfByteFeed> feed)
{
    struct Opened {
        Held *held;
        int count;
    };
    auto work = [feed]() -> Opened {
        auto held = std::make_unique<Held>();
        held->device = std::make_unique<FeedDevice>(feed);
        held->device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        held->document.load(held->device.get());
        if (held->document.status() != QPdfDocument::Status::Ready || held->document.pageCount() <= 0) {
            throw FormatError("PDF not opened");
        }
        // Each page's size would read every page's object: a flat page tree spans the whole file.
        const int count = held->document.pageCount();
        return { held.release(), count };
    };
    Opened opened = co_await onPdfThread(std::move(work));
    std::shared_ptr<PdfPages> pages(new PdfPages(QByteArray(), opened.held, {}, opened.count));
    co_return pages;
}

PdfPages::PdfPages(QByteArray bytes, Held *held, QList<QSizeF> sizes, int count)
    : bytes_(std::move(bytes))
    , held_(held)
    , sizes_(std::move(sizes))
    , count_(count)
{
}

// The document may not be deleted on the calling thread, so its pointer is handed to the PDF
// thread, which deletes it.
PdfPages::~PdfPages()
{
    Held *held = held_;
    pdfThread().start([held] { delete held; });
}

namespace {

QImage renderedOn(QPdfDocument &document, int page, QSize pixels)
{
    QImage picture = document.render(page, pixels);
    if (picture.isNull()) {
        throw FormatError("PDF page not rendered");
    }
    // Pages without a background of their own are transparent.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    // Ends the painting before the image is returned, while the painter still exists.
    painter.end();
    return flat;
}

} // namespace

// The work holds only the raw pointer, so the caller must keep this object alive until the render
// ends, as renderNow() does.
Task<QImage> PdfPages::render(int page, QSize pixels) const
{
    Held *held = held_;
    auto work = [held, page, pixels] { return renderedOn(held->document, page, pixels); };
    co_return co_await onPdfThread(std::move(work));
}

Task<QImage> PdfPages::renderWidth(int page, int width) const
{
    Held *held = held_;
    auto work = [held, page, width] {
        const QSizeF points = held->document.pagePointSize(page);
        if (points.isEmpty() || width <= 0) {
            throw FormatError("PDF page not rendered");
        }
        // A page of 595 by 842 points at width 800 becomes 1,132 pixels high; a very flat page
        // still gets one pixel.
        const int height = std::max(1, int(std::lround(width * points.height() / points.width())));
        return renderedOn(held->document, page, QSize(width, height));
    };
    co_return co_await onPdfThread(std::move(work));
}

PdfPreviewController::PdfPreviewController(
    PageContext context, std::shared_ptr<PdfPages> pages, QObject *parent)
    : PageController(std::move(context), parent)
    , pages_(std::move(pages))
{
}

// The size is noted before the render starts, so scrolling over a pending page asks nothing more.
// It stays noted after a failure, so that page is tried again only at another size.
void PdfPreviewController::want(int page, QSize pixels)
{
    if (page < 0 || page >= pages_->count() || pixels.isEmpty() || asked_.value(page) == pixels) {
        return;
    }
    asked_.insert(page, pixels);
    ++renders_;
    // A failed page stays white; the others go on.
    run(renderNow(page, pixels), [](const std::exception &) {});
}

Task<> PdfPreviewController::renderNow(int page, QSize pixels)
{
    // The pages live as long as the render, which runs on when the controller goes first.
    std::shared_ptr<PdfPages> pages = pages_;
    QImage picture = co_await untilClosed(pages->render(page, pixels));
    // A later size asked meanwhile replaces this one.
    if (asked_.value(page) == pixels) {
        pictures_.insert(page, std::move(picture));
        Q_EMIT rendered(page);
    }
}

void PdfPreviewController::print(ReportDesktop &desktop, QString jobName)
{
    handOver(desktop, std::move(jobName), false);
}

void PdfPreviewController::share(ReportDesktop &desktop, QString fileName)
{
    handOver(desktop, std::move(fileName), true);
}

// A request during a running hand-over is dropped without a signal of its own; the running one's
// printed() ends the wait for both buttons.
void PdfPreviewController::handOver(ReportDesktop &desktop, QString name, bool share)
{
    if (printing_) {
        return;
    }
    printing_ = true;
    // run() hands a failure on only while this controller lives.
    run(handOverNow(&desktop, std::move(name), share), [this](const std::exception &) {
        // Reset before the signal, so that a listener already sees printing() as false.
        printing_ = false;
        Q_EMIT printed(true);
    });
}

Task<> PdfPreviewController::handOverNow(ReportDesktop *desktop, QString name, bool share)
{
    if (share) {
        co_await untilClosed(desktop->share(host(), std::move(name), pages_->bytes()));
    } else {
        co_await untilClosed(desktop->print(host(), std::move(name), pages_->bytes()));
    }
    // Reached only on success; a failure skips to the handler in handOver(), which emits
    // printed(true) instead.
    printing_ = false;
    Q_EMIT printed(false);
}

PdfPreview::PdfPreview(
    std::shared_ptr<PdfPages> pages, const PageContext &context, PdfPreviewOptions options, QWidget *parent)
    : QWidget(parent)
    , options_(std::move(options))
    , controller_(new PdfPreviewController(context, std::move(pages), this))
    , scroll_(new QScrollArea(this))
    , column_(new QWidget)
    , printError_(new QLabel(this))
{
    setObjectName(QStringLiteral("pdf-preview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The click handlers keep this reference, so a desktop given in the options must outlive the
    // widget.
    ReportDesktop &desktop = options_.desktop ? *options_.desktop : ReportDesktop::system();
    const bool printing = !options_.printJob.isEmpty() && desktop.canPrint();
    if (printing || !options_.shareName.isEmpty()) {
        auto *row = new QHBoxLayout;
        // Fills print_ or share_ through the reference. An action that is not offered leaves its
        // pointer null, which the loops over both buttons check.
        const auto action = [this, row](QPushButton *&button, const char16_t *arabic, const char16_t *english,
                                const char *name) {
            button = new QPushButton(inlineText(controller_->context().isArabic(), arabic, english), this);
            button->setObjectName(QLatin1String(name));
            row->addWidget(button);
        };
        if (printing) {
            action(print_, u"طباعة", u"Print", "pdf-print");
            connect(print_, &QPushButton::clicked, this, [this, &desktop] {
                startHandOver();
                controller_->print(desktop, options_.printJob);
            });
        }
        if (!options_.shareName.isEmpty()) {
            action(share_, u"مشاركة", u"Share", "pdf-share");
            connect(share_, &QPushButton::clicked, this, [this, &desktop] {
                startHandOver();
                controller_->share(desktop, options_.shareName);
            });
        }
        row->addStretch();
        layout->addLayout(row);
    }
    printError_->setObjectName(QStringLiteral("pdf-print-error"));
    printError_->setWordWrap(true);
    printError_->hide();
    layout->addWidget(printError_);
    connect(controller_, &PdfPreviewController::printed, this, [this](bool failed) {
        for (QPushButton *button : { print_, share_ }) {
            if (button) {
                button->setEnabled(true);
            }
        }
        printError_->setText(controller_->context().strings()(QStringLiteral("error")));
        printError_->setVisible(failed);
    });

    scroll_->setObjectName(QStringLiteral("pdf-pages"));
    // layOut() sets the column's size itself, so the scroll area must not resize it.
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so the viewport's width, from which the page heights follow, does not change
    // when the column outgrows the view.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setWidget(column_);
    layout->addWidget(scroll_, 1);
    // A view's place in pageViews_ is its page number, which layOut(), askVisible() and the
    // rendered handler rely on.
    for (int i = 0; i < controller_->pages().count(); ++i) {
        pageViews_.append(new PdfPageView(*controller_, i, column_));
    }
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { askVisible(); });
    connect(controller_, &PdfPreviewController::rendered, this,
        [this](int page) { pageViews_.at(page)->update(); });
}

// The pages go before their controller, and nothing they signal while going reaches it.
PdfPreview::~PdfPreview()
{
    disconnect(scroll_->verticalScrollBar(), nullptr, this, nullptr);
    pageViews_.clear();
    // Deleted here by hand, since the controller is also a child of this widget and the page views
    // refer to it.
    delete scroll_;
}

void PdfPreview::startHandOver()
{
    printError_->hide();
    for (QPushButton *button : { print_, share_ }) {
        if (button) {
            button->setEnabled(false);
        }
    }
}

void PdfPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// Before the widget is visible askVisible() asks nothing, so showing it must ask for the first
// pages even when the width is unchanged.
void PdfPreview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    layOut();
}

// Every page as wide as the view, as high as its proportions give.
void PdfPreview::layOut()
{
    const int width = scroll_->viewport()->width();
    if (width <= 0) {
        return;
    }
    // A change of height alone moves no page; it only may bring more of them into view.
    if (width != laidOutWidth_) {
        laidOutWidth_ = width;
        int y = 0;
        const QList<QSizeF> &sizes = controller_->pages().sizes();
        for (int i = 0; i < pageViews_.size(); ++i) {
            const QSizeF points = sizes.at(i);
            // At width 600, a page of 595 by 842 points is 849 high, so the next one starts at
            // 861. A page without a width is laid out as a square.
            const int height
                = points.width() > 0 ? int(std::lround(width * points.height() / points.width())) : width;
            pageViews_.at(i)->setGeometry(0, y, width, height);
            y += height + pageGap;
        }
        // No gap follows the last page.
        column_->resize(width, std::max(0, y - pageGap));
    }
    askVisible();
}

void PdfPreview::askVisible()
{
    if (!isVisible() || laidOutWidth_ <= 0) {
        return;
    }
    const int top = scroll_->verticalScrollBar()->value();
    // In the column's coordinates, like the page geometries: the bar's value is the column's y at
    // the top of the viewport.
    const QRect shown(0, top, laidOutWidth_, scroll_->viewport()->height());
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < pageViews_.size(); ++i) {
        const QRect page = pageViews_.at(i)->geometry();
        if (page.intersects(shown)) {
            // Asked in device pixels: a page of 600 by 849 at a ratio of 2 is rendered at 1,200 by
            // 1,698. want() ignores sizes already asked, so calling this at every scroll step is
            // cheap.
            controller_->want(i, (QSizeF(page.size()) * ratio).toSize());
        }
    }
}

} // namespace rarade
