#pragma once

#include "app/core/clock.h"
#include "app/library/oracle_pdf_viewer_ranges.h"
#include "app/net/api/api_client.h"
#include "app/net/office/pdf_range_reader.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

// The reader of one library PDF: the pages the office node renders as pictures when it can, else
// the PDF rendered here from the byte ranges its pages need out of the office copy, else (no office
// copy, and no direct object-storage reads in this release) from the whole file read once. It
// holds the opening session's identity and closes itself the moment that session changes.
namespace rarade {

class PdfByteFeed;
class PdfPages;

struct OraclePdfViewerArgs {
    // "/zeziv/collected-library/" + entry id + "/file".
    QString path;
    QString title;
    QString details;
    // Below 1 counts as 1.
    qint64 startPage = 1;
    // Given: the pages from the start page to it only.
    std::optional<qint64> endPage;
    // The range reader's read-ahead; the reader's own unless set.
    std::optional<int> readAheadChunks;
};

class OraclePdfViewerController : public PageController {
    Q_OBJECT

public:
    enum class Mode { opening, pageImages, document };

    static constexpr Milliseconds watchdogDelay = std::chrono::seconds(90);
    static constexpr Milliseconds openingDeadline = std::chrono::seconds(480);
    static constexpr qint64 maxPages = 100'000;
    // The width pages are drawn at, as the office node renders them.
    static constexpr int pageWidth = 1600;
    static constexpr double minScale = 0.5;
    static constexpr double maxScale = 2.0;
    static constexpr double scaleStep = 0.25;

    OraclePdfViewerController(PageContext context, OraclePdfViewerArgs args, QObject *parent = nullptr);
    ~OraclePdfViewerController() override;

    // Listens to the session and starts reading.
    void open();
    // Whether the reader may still read and show: not closed, and the same account with the same
    // branch access and the library permission as at its opening.
    bool allowed() const;
    // Closes the reader for good once it is no longer allowed.
    void checkAccess();

    // Shows that page, brought into the pages the reader may show.
    void go(qint64 wanted);
    // The page field's text on submit: a whole number, else the current page.
    void submitPage(const QString &text);
    // One step up (+1) or down (-1).
    void zoom(int direction);
    // A drawn page of total: accepted when 1 <= page <= total <= 100,000, else the reader fails.
    void reportPage(qint64 page, qint64 total);
    // Shows the failure text (unless closed) and stops every read.
    void fail();

    const OraclePdfViewerArgs &args() const { return args_; }
    Mode mode() const { return mode_; }
    // The page shown, null until one is.
    const QImage &image() const { return image_; }
    qint64 page() const { return page_; }
    // 0 until the node or the document gives it.
    qint64 pageCount() const { return pageCount_; }
    const QString &pageText() const { return pageText_; }
    double scale() const { return scale_; }
    const std::optional<QString> &failure() const { return failure_; }
    const QString &status() const { return status_; }
    // The document is opening, or the page last asked is being drawn or fetched.
    bool busy() const { return busy_ > 0 || busyTicket_ != 0; }
    bool closed() const { return closed_; }
    // The bytes come from the office copy.
    bool fromOffice() const;
    bool canGoBack() const;
    bool canGoForward() const;
    const OraclePdfRangeQueue &ranges() const { return ranges_; }
    const OraclePdfRangeReader &reader() const { return *reader_; }
    // The document rendered here, null in page-image mode and before it opens.
    const std::shared_ptr<PdfPages> &document() const { return pages_; }

Q_SIGNALS:
    void imageChanged();

private:
    struct Shared;

    Task<> start();
    // The page as the node renders it; false when the node does not (initial request only).
    Task<bool> localPage(qint64 page, bool initial);
    Task<> showLocalPage(qint64 page);
    // The first chunk, and the last fetched ahead from the office copy; false when the office copy
    // does not serve the file and the whole file is read instead.
    Task<bool> preparePdf();
    Task<> startPdf();
    Task<> startWholeFile();
    Task<> fetchLast(qint64 start, qint64 end);
    Task<> renderPage(qint64 page);
    Task<> serve(OraclePdfRangeQueue::Range range);
    // The engine's ask for [begin, end).
    void range(qint64 begin, qint64 end);
    void pump();
    void armTimers();
    void cancelTimers();
    void setStatus(QString text);
    // Ends the wait of a ticketed step: whether its answer is still the one to show.
    bool current(quint64 ticket);
    // The first and last page the reader may show.
    std::pair<qint64, qint64> allowedPages() const;

    OraclePdfViewerArgs args_;
    ApiClient &api_;
    RequestGuard guard_;
    qint64 scope_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<OraclePdfRangeReader> reader_;
    OraclePdfRangeQueue ranges_;
    std::shared_ptr<PdfByteFeed> feed_;
    std::shared_ptr<PdfPages> pages_;
    std::optional<OraclePdfChunk> first_;
    TimerHandle watchdog_;
    TimerHandle deadline_;
    QMetaObject::Connection listening_;

    Mode mode_ = Mode::opening;
    QImage image_;
    std::optional<QString> identity_;
    quint64 ticket_ = 0;
    qint64 page_ = 1;
    qint64 pageCount_ = 0;
    QString pageText_;
    double scale_ = 1.0;
    std::optional<QString> failure_;
    QString status_;
    int busy_ = 0;
    // The ticket of the page on its way; 0 when none is.
    quint64 busyTicket_ = 0;
    bool closed_ = false;
};

} // namespace rarade
