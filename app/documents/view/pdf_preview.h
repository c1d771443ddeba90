#pragma once

#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The pages of a PDF held as bytes, shown in a scrolling column fitted to its width, with an optional
// print action. Qt PDF serialises every document of the process behind one lock, which a slow
// document can hold for seconds, so the event thread never calls it: one PDF thread owns every
// document of the previews and renders their pages.
namespace rarade {

class ReportDesktop;

// The bytes of a PDF too large to fetch whole, handed to the engine as it reads them. A read on the
// PDF thread waits for the chunks it lacks: each missing run is asked of the event thread, which
// answers it with serve() or ends every read with fail(). The PDF thread never waits on an answer
// that cannot come: a failed feed answers every waiting and later read with a failure at once.
class PdfByteFeed {
public:
    static constexpr qint64 chunkBytes = 262'144;
    // The most one ask spans.
    static constexpr qint64 maxAskBytes = 1'048'576;
    // The chunks kept beside the first; an older one is asked again when the engine returns to it.
    static constexpr qint64 maxKeptBytes = 16'777'216;

    // Asked on the event thread for [begin, end): whole chunks, the last cut at the size.
    using Ask = std::function<void(qint64 begin, qint64 end)>;

    // head: the file's first bytes, kept for the feed's life. ask runs through context's thread
    // while context lives.
    PdfByteFeed(qint64 size, QByteArray head, QObject *context, Ask ask);

    qint64 size() const { return size_; }
    // The bytes of an asked span, from its begin.
    void serve(qint64 begin, const QByteArray &bytes);
    // Wakes every waiting read with a failure and fails every later one; no ask is made after it.
    void fail();
    bool failed() const;
    // On the PDF thread: copies [position, position + length) into out, waiting for the chunks it
    // lacks. False once the feed failed.
    bool read(qint64 position, char *out, qint64 length);

private:
    // Asks the missing chunks of [first, last] not yet asked, in runs of at most maxAskBytes.
    void askMissing(qint64 first, qint64 last);
    const QByteArray *chunk(qint64 index);

    const qint64 size_;
    const QByteArray head_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    QObject *context_;
    Ask ask_;
    bool failed_ = false;
    // Chunk index to bytes, and the order of their last use (oldest first).
    std::map<qint64, QByteArray> kept_;
    std::map<qint64, quint64> lastUse_;
    quint64 uses_ = 0;
    qint64 keptBytes_ = 0;
    std::set<qint64> asked_;
};

// A PDF opened on the PDF thread. The document lives and goes on that thread.
class PdfPages {
public:
    // FormatError "PDF not opened" for bytes that are no PDF or a PDF of no page.
    static Task<std::shared_ptr<PdfPages>> open(QByteArray pdf);
    // The same over a feed: only the bytes the engine reads are asked, and the pages' sizes are read
    // as each page renders. Fails as above when the engine cannot open it (or the feed failed).
    static Task<std::shared_ptr<PdfPages>> open(std::shared_ptr<PdfByteFeed> feed);
    ~PdfPages();
    PdfPages(const PdfPages &) = delete;
    PdfPages &operator=(const PdfPages &) = delete;

    int count() const { return count_; }
    // Each page's size in points; empty for a document opened over a feed.
    const QList<QSizeF> &sizes() const { return sizes_; }
    const QByteArray &bytes() const { return bytes_; }
    // The page drawn at that size in pixels, white under it.
    Task<QImage> render(int page, QSize pixels) const;
    // The page drawn that many pixels wide, as tall as its proportions make it.
    Task<QImage> renderWidth(int page, int width) const;

    struct Held;

private:
    PdfPages(QByteArray bytes, Held *held, QList<QSizeF> sizes, int count);

    QByteArray bytes_;
    Held *held_;
    QList<QSizeF> sizes_;
    int count_;
};

struct PdfPreviewOptions {
    // Empty: no print action. Else the job's name.
    QString printJob;
    // Empty: no share action. Else the file name the bytes are shared under, unchanged.
    QString shareName;
    // Null: ReportDesktop::system().
    ReportDesktop *desktop = nullptr;
};

// Renders the pages the view asks for, each once for its current size, and prints over its host.
class PdfPreviewController : public PageController {
    Q_OBJECT
public:
    PdfPreviewController(PageContext context, std::shared_ptr<PdfPages> pages, QObject *parent = nullptr);

    const PdfPages &pages() const { return *pages_; }
    // The picture of the page, null until one was rendered.
    QImage picture(int page) const { return pictures_.value(page); }
    // Renders the page at that size unless it has or awaits a picture of it.
    void want(int page, QSize pixels);
    // How many renders were asked of the PDF thread.
    int renders() const { return renders_; }

    // Print and share hand the PDF's bytes to the desktop, one at a time.
    void print(ReportDesktop &desktop, QString jobName);
    void share(ReportDesktop &desktop, QString fileName);
    bool printing() const { return printing_; }

Q_SIGNALS:
    void rendered(int page);
    // printing() changed: a print or a share ended; failed: the desktop refused it.
    void printed(bool failed);

private:
    Task<> renderNow(int page, QSize pixels);
    void handOver(ReportDesktop &desktop, QString name, bool share);
    Task<> handOverNow(ReportDesktop *desktop, QString name, bool share);

    std::shared_ptr<PdfPages> pages_;
    QHash<int, QImage> pictures_;
    QHash<int, QSize> asked_;
    int renders_ = 0;
    bool printing_ = false;
};

class PdfPreview : public QWidget {
    Q_OBJECT
public:
    PdfPreview(std::shared_ptr<PdfPages> pages, const PageContext &context, PdfPreviewOptions options = {},
        QWidget *parent = nullptr);
    ~PdfPreview() override;

    PdfPreviewController &controller() const { return *controller_; }
    // The page widgets in order.
    const QList<QWidget *> &pageViews() const { return pageViews_; }
    QScrollArea *scrollArea() const { return scroll_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void layOut();
    void askVisible();
    // A print or share starts: both wait, the last failure goes.
    void startHandOver();

    PdfPreviewOptions options_;
    PdfPreviewController *controller_;
    QScrollArea *scroll_;
    QWidget *column_;
    QList<QWidget *> pageViews_;
    QPushButton *print_ = nullptr;
    QPushButton *share_ = nullptr;
    QLabel *printError_;
    int laidOutWidth_ = -1;
};

} // namespace rarade
