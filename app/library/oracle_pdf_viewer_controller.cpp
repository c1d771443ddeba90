/*
 * Brings one library PDF to the screen from the first source that works: pictures of single pages,
 * then byte ranges fed to the PDF engine, then the whole file. start() picks the source; after
 * that go() and zoom() ask for pages through localPage or renderPage. Each such request takes a
 * new ticket, so an answer that a later request has overtaken is dropped. In the ranged case the
 * engine's asks pass through range, pump and serve into feed_. A failure or a lost permission
 * clears the queue, stops the timers and fails the feed.
 */
#include "app/library/oracle_pdf_viewer_controller.h"

#include "app/documents/view/pdf_preview.h"
#include "app/net/session/app_session.h"

#include <QImage>

#include <algorithm>

namespace rarade {

namespace {

const QString failureText = QStringLiteral("تعذر عرض الكتاب. أعد فتحه للتحقق من الاتصال والصلاحيات.");
const QString expiredText = QStringLiteral("انتهت صلاحية العرض · Access expired");
const QString preparingText = QStringLiteral("جاري تهيئة قارئ الحكم");
const QString openingText = QStringLiteral("جاري فتح المرجع");
const QString renderingText = QStringLiteral("جاري تجهيز الصفحة");
const QString officePageText = QStringLiteral("جاري فتح الصفحة من مكتبة المكتب");
const QString openingPageText = QStringLiteral("جاري فتح الصفحة");

ApiFailure failureOf(const char *code, int status)
{
    ApiFailure::Details details;
    details.status = status;
    return ApiFailure(QString::fromLatin1(code), details);
}

Task<QByteArray> streamUrl(ApiClient *api, QString path, qint64 page)
{
    co_return co_await api->oracleLibraryStream(std::move(path), page);
}

// The office copy's range as a chunk at the asked start; a first chunk it does not serve is noted.
Task<std::optional<OraclePdfChunk>> officeChunk(
    ApiClient *api, QString path, qint64 start, qint64 end, std::shared_ptr<bool> firstUnserved)
{
    auto read = co_await api->localLibraryRange(std::move(path), start, end);
    // A miss here sends the range reader on to its other source. The flag matters when that fails
    // too: preparePdf reads it to choose the whole-file download.
    if (!read) {
        if (start == 0) {
            *firstUnserved = true;
        }
        co_return std::nullopt;
    }
    co_return OraclePdfChunk {
        .offset = start, .total = read->total, .bytes = read->bytes, .identity = read->identity
    };
}

// An await's answer or its failure, for a step that tidies up before a failure goes on. The abort
// of a closing page passes straight through: nothing of the reader may run after it.
template<class T> struct Settled {
    std::optional<T> value;
    std::exception_ptr error;
};

template<class T> Task<Settled<T>> settled(Task<T> operation)
{
    Settled<T> out;
    try {
        auto value = co_await std::move(operation);
        out.value = std::move(value);
    } catch (const AbortError &) {
        // This handler has to stand before the catch-all, which would otherwise store the abort as
        // an ordinary error and let the caller carry on.
        throw;
    } catch (...) {
        out.error = std::current_exception();
    }
    co_return out;
}

QImage decodedPng(QByteArray png)
{
    return QImage::fromData(png, "PNG");
}

} // namespace

// What the range reader's callbacks share with the controller, which they may outlive.
struct OraclePdfViewerController::Shared {
    std::shared_ptr<bool> firstUnserved = std::make_shared<bool>(false);
    // The page shown, which a fresh object-storage address opens at.
    std::shared_ptr<qint64> page = std::make_shared<qint64>(1);
};

// A start page of 0 or -3 becomes 1, and page_, pageText_ and the shared page all follow the
// corrected value. The callbacks that fetch data hold the api pointer, a copy of the path and the
// shared values instead of this.
OraclePdfViewerController::OraclePdfViewerController(
    PageContext context, OraclePdfViewerArgs args, QObject *parent)
    : PageController(context, parent)
    , args_(std::move(args))
    , api_(context.api())
    , guard_(context.api().requestGuard())
    , scope_(context.session().branchAccessRevision())
    , shared_(std::make_shared<Shared>())
    , status_(preparingText)
{
    args_.startPage = std::max<qint64>(1, args_.startPage);
    page_ = args_.startPage;
    pageText_ = QString::number(page_);

    // The range reader's own short waits between tries run on real time; only the reader's
    // watchdog and deadline are the page's timers.
    OraclePdfRangeReader::Options options;
    if (args_.readAheadChunks) {
        options.readAheadChunks = *args_.readAheadChunks;
    }
    ApiClient *api = &api_;
    const QString path = args_.path;
    std::shared_ptr<bool> firstUnserved = shared_->firstUnserved;
    std::shared_ptr<qint64> shownPage = shared_->page;
    *shownPage = page_;
    reader_ = std::make_unique<OraclePdfRangeReader>(
        [api, path, shownPage] { return streamUrl(api, path, *shownPage); }, [this] { return allowed(); },
        [api, path, firstUnserved](
            qint64 start, qint64 end) { return officeChunk(api, path, start, end, firstUnserved); },
        [api] { api->retryLocalLibraryRead(); }, std::move(options));
}

OraclePdfViewerController::~OraclePdfViewerController()
{
    // Set first, so that allowed() already answers false to whatever the calls below set off.
    // Failing the feed releases a PDF thread that may be waiting for bytes.
    closed_ = true;
    ++ticket_;
    QObject::disconnect(listening_);
    cancelTimers();
    reader_->close();
    ranges_.clear();
    if (feed_) {
        feed_->fail();
    }
}

void OraclePdfViewerController::open()
{
    // Connected before the first read, so a session change during that read is noticed.
    listening_ = connect(&context().session(), &AppSession::changed, this, [this] { checkAccess(); });
    // Opened without the library's permission: nothing is read, and the screen says why.
    if (!allowed()) {
        checkAccess();
        return;
    }
    run(start(), [this](const std::exception &) { fail(); });
}

// scope_ was taken at construction: a reader built at branch access revision 7 is refused once the
// session reports 8.
bool OraclePdfViewerController::allowed() const
{
    const AppSession &session = context().session();
    return !closed_ && session.principal().has_value() && session.can(QStringLiteral("zeziv.read"))
        && guard_.holds() && session.branchAccessRevision() == scope_;
}

void OraclePdfViewerController::checkAccess()
{
    if (closed_ || allowed()) {
        return;
    }
    // Set before the reads are stopped, so a fail() they cause returns early and leaves the expiry
    // text in place. A failure text already shown is replaced by it.
    closed_ = true;
    reader_->close();
    ranges_.clear();
    cancelTimers();
    if (feed_) {
        feed_->fail();
    }
    failure_ = expiredText;
    Q_EMIT changed();
}

// May be called repeatedly: the clean-up runs each time, but the first failure text stays and
// changed is emitted for it once.
void OraclePdfViewerController::fail()
{
    cancelTimers();
    ranges_.clear();
    // The PDF thread must not wait on a range that will never be served.
    if (feed_) {
        feed_->fail();
    }
    if (closed_ || failure_) {
        return;
    }
    failure_ = failureText;
    Q_EMIT changed();
}

bool OraclePdfViewerController::fromOffice() const
{
    return reader_->identity().has_value();
}

// Access is asked again after each await, because the session can change while the coroutine is
// suspended.
Task<> OraclePdfViewerController::start()
{
    const bool shown = co_await localPage(page_, true);
    if (shown || !allowed()) {
        co_return;
    }
    const bool ranged = co_await preparePdf();
    if (!allowed()) {
        co_return;
    }
    if (ranged) {
        co_await startPdf();
    } else {
        co_await startWholeFile();
    }
}

// True means that start() has nothing more to do, which includes an overtaken request and a
// picture that failed to decode. False is returned just for a first request the node does not
// serve, and sends start() on to the PDF itself.
Task<bool> OraclePdfViewerController::localPage(qint64 page, bool initial)
{
    const quint64 ticket = ++ticket_;
    busyTicket_ = ticket;
    Q_EMIT changed();
    auto answer = co_await settled(untilClosed(api_.localLibraryPage(args_.path, page)));
    if (!current(ticket)) {
        co_return true;
    }
    // Looked at after the ticket, so the error of a page the user has already left does not end
    // the reader.
    if (answer.error) {
        std::rethrow_exception(answer.error);
    }
    std::optional<LocalLibraryRead> &read = *answer.value;
    if (!read) {
        if (initial) {
            Q_EMIT changed();
            co_return false;
        }
        throw failureOf("library_range_unavailable", 503);
    }
    // The first page's identity is the measure for the later ones: a different one means the file
    // was replaced, and pages of two copies must not be mixed.
    if (identity_ && *identity_ != read->identity) {
        throw failureOf("library_changed", 409);
    }
    identity_ = read->identity;
    mode_ = Mode::pageImages;
    page_ = page;
    *shared_->page = page;
    pageCount_ = read->total;
    pageText_ = QString::number(page);
    // The old picture goes before the new one is decoded, or it would stand under the new page
    // number meanwhile.
    image_ = QImage();
    Q_EMIT changed();
    Q_EMIT imageChanged();
    // Decoding a 1600-pixel page takes a while: never on the event thread.
    auto decode = [png = std::move(read->bytes)] { return decodedPng(png); };
    QImage image = co_await untilClosed(runOnWorker(std::move(decode)));
    // The ticket is compared directly because current() has already ended the busy mark above.
    // Another page may have been asked during the decoding.
    if (ticket != ticket_ || !allowed()) {
        co_return true;
    }
    // QImage::fromData gives a null image for bytes it cannot decode.
    if (image.isNull()) {
        fail();
        co_return true;
    }
    image_ = std::move(image);
    Q_EMIT imageChanged();
    co_return true;
}

Task<> OraclePdfViewerController::showLocalPage(qint64 page)
{
    const bool shown = co_await localPage(page, false);
    (void)shown;
}

Task<bool> OraclePdfViewerController::preparePdf()
{
    auto first = co_await settled(untilClosed(reader_->read(0)));
    if (first.error) {
        // Without direct reads the object-storage road is shut: a file the office copy does not
        // serve can only be read whole.
        if (*shared_->firstUnserved && !api_.oracleDirectDownloads()) {
            co_return false;
        }
        std::rethrow_exception(first.error);
    }
    first_ = std::move(first.value);
    const qint64 total = first_->total;
    const qint64 chunk = OraclePdfRangeReader::chunkBytes;
    // The last chunk's start is rounded down to a chunk boundary. With chunks of 100 bytes, a
    // total of 250 gives 249 / 100 * 100 = 200; a total of 200 gives 100, where without the -1 it
    // would give 200, the end of the file.
    if (fromOffice() && total > chunk && allowed()) {
        // The trailer, which the engine reads first.
        const qint64 lastStart = (total - 1) / chunk * chunk;
        // Not awaited, so the opening goes on beside it. Its failure is ignored because this is
        // only a head start: when the engine asks for these bytes, serve() reads them and reports
        // its own failure.
        run(fetchLast(lastStart, total), [](const std::exception &) {});
    }
    co_return true;
}

Task<> OraclePdfViewerController::fetchLast(qint64 start, qint64 end)
{
    auto chunk = co_await untilClosed(reader_->read(start, end));
    (void)chunk;
}

Task<> OraclePdfViewerController::startPdf()
{
    armTimers();
    mode_ = Mode::document;
    setStatus(openingText);
    feed_ = std::make_shared<PdfByteFeed>(
        first_->total, first_->bytes, this, [this](qint64 begin, qint64 end) { range(begin, end); });
    first_.reset();
    // Counted by hand because no page ticket exists yet, and busy() must hold while the document
    // opens. During this await the engine's asks arrive through range().
    ++busy_;
    std::shared_ptr<PdfPages> pages = co_await untilClosed(PdfPages::open(feed_));
    --busy_;
    // fail() can have run during the opening, from a timer or a range, so failure_ is checked as
    // well as access.
    if (!allowed() || failure_) {
        co_return;
    }
    pages_ = std::move(pages);
    co_await renderPage(page_);
}

Task<> OraclePdfViewerController::startWholeFile()
{
    armTimers();
    mode_ = Mode::document;
    setStatus(openingText);
    ApiClient::DownloadOptions options;
    // Lets the closing of the page cancel the download.
    options.abort = abortSignal();
    ++busy_;
    QByteArray bytes = co_await api_.download(args_.path, std::move(options));
    --busy_;
    if (!allowed() || failure_) {
        co_return;
    }
    // The whole file is there: the watchdog waits for the page from here.
    watchdog_ = context().timers().start(watchdogDelay, [this] { fail(); });
    ++busy_;
    std::shared_ptr<PdfPages> pages = co_await untilClosed(PdfPages::open(std::move(bytes)));
    --busy_;
    if (!allowed() || failure_) {
        co_return;
    }
    pages_ = std::move(pages);
    co_await renderPage(page_);
}

Task<> OraclePdfViewerController::renderPage(qint64 page)
{
    const quint64 ticket = ++ticket_;
    setStatus(renderingText);
    busyTicket_ = ticket;
    Q_EMIT changed();
    // A copy of the pointer keeps the document alive across the await below.
    std::shared_ptr<PdfPages> pages = pages_;
    const qint64 total = pages->count();
    // The inner max keeps the clamp's bounds in order for a document with no pages. Such a
    // document gives page 1 of 0, which reportPage refuses.
    const qint64 shown = std::clamp<qint64>(page, 1, std::max<qint64>(1, total));
    // At scale 1.25 the page is drawn 2000 pixels wide.
    const int width = int(pageWidth * scale_);
    auto image = co_await settled(untilClosed(pages->renderWidth(int(shown - 1), width)));
    if (!current(ticket)) {
        co_return;
    }
    if (image.error) {
        std::rethrow_exception(image.error);
    }
    // A read that failed on the way fails the page too, though the engine may have drawn around it.
    if (failure_ || (feed_ && feed_->failed())) {
        fail();
        co_return;
    }
    image_ = std::move(*image.value);
    Q_EMIT imageChanged();
    reportPage(shown, total);
}

bool OraclePdfViewerController::current(quint64 ticket)
{
    // Only the latest request may end the busy mark: if page request 6 started while 5 was
    // waiting, the return of 5 leaves the mark of 6 alone.
    if (busyTicket_ == ticket) {
        busyTicket_ = 0;
    }
    if (allowed() && ticket == ticket_) {
        return true;
    }
    Q_EMIT changed();
    return false;
}

void OraclePdfViewerController::reportPage(qint64 page, qint64 total)
{
    if (page < 1 || page > total || total > maxPages) {
        fail();
        return;
    }
    // The page has arrived, so both waits end. The watchdog that serve() starts for a later page
    // ends here too.
    cancelTimers();
    page_ = page;
    *shared_->page = page;
    pageCount_ = total;
    pageText_ = QString::number(page);
    Q_EMIT changed();
}

void OraclePdfViewerController::range(qint64 begin, qint64 end)
{
    if (!allowed() || failure_) {
        return;
    }
    try {
        // While the total is unknown it counts as 0, and push then refuses any range.
        ranges_.push(begin, end, reader_->total().value_or(0));
    } catch (const FormatError &) {
        fail();
        return;
    }
    pump();
}

// Starts reads until the queue is empty or four are in flight. With five ranges waiting, four
// start now and the fifth starts when a finished serve() calls pump again.
void OraclePdfViewerController::pump()
{
    while (allowed() && !failure_) {
        const auto next = ranges_.take();
        if (!next) {
            return;
        }
        run(serve(*next), [this](const std::exception &) { fail(); });
    }
}

Task<> OraclePdfViewerController::serve(OraclePdfRangeQueue::Range range)
{
    auto bytes = co_await settled(untilClosed(reader_->rangeData(range.begin, range.end)));
    // Comes before the error check, so a failed read gives its place back too.
    ranges_.finished();
    // The reader never asks a range again itself: the range reader has retried where it may.
    if (bytes.error) {
        fail();
        co_return;
    }
    if (allowed() && !failure_) {
        try {
            // Counted before the bytes are handed over, so a range that breaks the budget does not
            // reach the engine.
            ranges_.served(bytes.value->size(), reader_->total().value_or(0));
        } catch (const FormatError &) {
            fail();
            co_return;
        }
        // Each served range starts the 90 seconds anew, so a slow but moving file goes on. The
        // 480-second deadline is not extended.
        watchdog_ = context().timers().start(watchdogDelay, [this] { fail(); });
        setStatus(fromOffice() ? officePageText : openingPageText);
        feed_->serve(range.begin, *bytes.value);
    }
    pump();
}

void OraclePdfViewerController::armTimers()
{
    watchdog_ = context().timers().start(watchdogDelay, [this] { fail(); });
    deadline_ = context().timers().start(openingDeadline, [this] { fail(); });
}

void OraclePdfViewerController::cancelTimers()
{
    watchdog_.cancel();
    deadline_.cancel();
}

void OraclePdfViewerController::setStatus(QString text)
{
    if (status_ != text) {
        status_ = std::move(text);
        Q_EMIT changed();
    }
}

// Needs pageCount_ of at least 1, since std::clamp requires ordered bounds; the callers check that
// first. Without an end page the start page sets no limit. Start 5 and end 3 in a file of 10 pages
// give { 5, 5 }.
std::pair<qint64, qint64> OraclePdfViewerController::allowedPages() const
{
    if (!args_.endPage) {
        return { 1, pageCount_ };
    }
    const qint64 last = std::clamp<qint64>(*args_.endPage, 1, pageCount_);
    const qint64 first = std::min(args_.startPage, pageCount_);
    // A start beyond the end leaves no range: the start page alone is shown.
    return { first, std::max(first, last) };
}

bool OraclePdfViewerController::canGoBack() const
{
    return pageCount_ >= 1 && page_ > allowedPages().first;
}

bool OraclePdfViewerController::canGoForward() const
{
    return pageCount_ >= 1 && page_ < allowedPages().second;
}

// Does nothing until a first page has given the count. The current page asked again is loaded
// again.
void OraclePdfViewerController::go(qint64 wanted)
{
    if (pageCount_ == 0 || closed_ || failure_) {
        return;
    }
    const auto [first, last] = allowedPages();
    const qint64 page = std::clamp(wanted, first, last);
    if (mode_ == Mode::pageImages) {
        run(showLocalPage(page), [this](const std::exception &) { fail(); });
    } else if (pages_) {
        run(renderPage(page), [this](const std::exception &) { fail(); });
    }
}

// The typed text stays in pageText_ until the page arrives and its number replaces it: 999 in a
// file of 40 pages, all allowed, ends as 40. Empty text or letters bring back the current number
// at once.
void OraclePdfViewerController::submitPage(const QString &text)
{
    bool readable = false;
    const qint64 wanted = text.trimmed().toLongLong(&readable);
    if (!readable) {
        pageText_ = QString::number(page_);
        Q_EMIT changed();
        return;
    }
    pageText_ = text.trimmed();
    go(wanted);
}

void OraclePdfViewerController::zoom(int direction)
{
    if (pageCount_ == 0) {
        return;
    }
    const double scale = std::clamp(scale_ + direction * scaleStep, minScale, maxScale);
    // Reached at the limits, for example one step up from 2.0. Exact comparison works because
    // steps of 0.25 have exact binary values.
    if (scale == scale_) {
        return;
    }
    scale_ = scale;
    Q_EMIT changed();
    // Page pictures come at a fixed width, so in that mode the new scale is just announced; a
    // document is drawn again at the new width.
    if (mode_ == Mode::document && pages_ && !failure_ && !closed_) {
        run(renderPage(page_), [this](const std::exception &) { fail(); });
    }
}

} // namespace rarade

#include "moc_oracle_pdf_viewer_controller.cpp"
