#pragma once

#include "app/core/task.h"
#include "app/ui/strings.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <memory>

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

// A PDF opened on the PDF thread. The document lives and goes on that thread.
class PdfPages {
public:
    // FormatError "PDF not opened" for bytes that are no PDF or a PDF of no page.
    static Task<std::shared_ptr<PdfPages>> open(QByteArray pdf);
    ~PdfPages();
    PdfPages(const PdfPages &) = delete;
    PdfPages &operator=(const PdfPages &) = delete;

    int count() const { return int(sizes_.size()); }
    // Each page's size in points.
    const QList<QSizeF> &sizes() const { return sizes_; }
    const QByteArray &bytes() const { return bytes_; }
    // The page drawn at that size in pixels, white under it.
    Task<QImage> render(int page, QSize pixels) const;

    struct Held;

private:
    PdfPages(QByteArray bytes, Held *held, QList<QSizeF> sizes);

    QByteArray bytes_;
    Held *held_;
    QList<QSizeF> sizes_;
};

struct PdfPreviewOptions {
    // Empty: no print action. Else the job's name.
    QString printJob;
    // Empty: no share action. Else the file name the bytes are shared under, unchanged.
    QString shareName;
    // Null: ReportDesktop::system().
    ReportDesktop *desktop = nullptr;
};

// Renders the pages the view asks for, each once for its current size, and prints.
class PdfPreviewController : public QObject {
    Q_OBJECT
public:
    PdfPreviewController(std::shared_ptr<PdfPages> pages, QObject *parent = nullptr);

    const PdfPages &pages() const { return *pages_; }
    // The picture of the page, null until one was rendered.
    QImage picture(int page) const { return pictures_.value(page); }
    // Renders the page at that size unless it has or awaits a picture of it.
    void want(int page, QSize pixels);
    // How many renders were asked of the PDF thread.
    int renders() const { return renders_; }

    // Print and share hand the PDF's bytes to the desktop, one at a time.
    void print(QWidget *parent, ReportDesktop &desktop, QString jobName);
    void share(QWidget *parent, ReportDesktop &desktop, QString fileName);
    bool printing() const { return printing_; }

Q_SIGNALS:
    void rendered(int page);
    // printing() changed: a print or a share ended; failed: the desktop refused it.
    void printed(bool failed);

private:
    Task<> renderNow(int page, QSize pixels);
    void handOver(QWidget *parent, ReportDesktop &desktop, QString name, bool share);
    Task<> handOverNow(QWidget *parent, ReportDesktop *desktop, QString name, bool share);

    std::shared_ptr<PdfPages> pages_;
    QHash<int, QImage> pictures_;
    QHash<int, QSize> asked_;
    int renders_ = 0;
    bool printing_ = false;
};

class PdfPreview : public QWidget {
    Q_OBJECT
public:
    PdfPreview(std::shared_ptr<PdfPages> pages, Strings strings, PdfPreviewOptions options = {},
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

    Strings strings_;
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
