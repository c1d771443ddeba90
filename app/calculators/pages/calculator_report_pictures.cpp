#include "app/calculators/pages/calculator_report.h"
#include "app/offline/local_files_io.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/palette.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>

// Page pictures of a report: rendered by Qt Pdf on a worker thread so that the event thread stays
// free, encoded as PNG there too.
namespace rarade {

namespace {

// Every page of the PDF at dpi, in order, as PNG bytes with their size in pixels. Runs on a worker.
struct PagePicture {
    QByteArray png;
    QSize size;
};

std::vector<PagePicture> renderPages(const QByteArray &pdf, double dpi)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    std::vector<PagePicture> pictures;
    if (document.status() != QPdfDocument::Status::Ready) {
        throw FormatError(noReportPagesRendered);
    }
    for (int i = 0; i < document.pageCount(); ++i) {
        const QSizeF points = document.pagePointSize(i);
        const QSize pixels(qRound(points.width() * dpi / 72), qRound(points.height() * dpi / 72));
        QImage image = document.render(i, pixels);
        if (image.isNull()) {
            throw FormatError("Report page not rendered");
        }
        // Pages are paper: a white ground under the transparent page.
        QImage paper(image.size(), QImage::Format_RGB32);
        paper.fill(DesktopPalette {}.sheet());
        {
            QPainter painter(&paper);
            painter.drawImage(0, 0, image);
        }
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        if (!paper.save(&out, "PNG")) {
            throw FormatError("Report page not encoded");
        }
        pictures.push_back({ std::move(png), paper.size() });
    }
    if (pictures.empty()) {
        throw FormatError(noReportPagesRendered);
    }
    return pictures;
}

QByteArray flatten(const QByteArray &pdf)
{
    const std::vector<PagePicture> pictures = renderPages(pdf, 144);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setCreator(QStringLiteral("ZIRORE VAVOZ · fixed calculator report"));
    QPainter painter;
    for (size_t i = 0; i < pictures.size(); ++i) {
        // At 144 dots an inch a pixel is half a point: the page keeps its size.
        const QSizeF points = QSizeF(pictures[i].size) / 2;
        writer.setPageLayout(
            QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                QPageLayout::Portrait, QMarginsF()));
        if (i == 0) {
            painter.begin(&writer);
        } else {
            writer.newPage();
        }
        QImage image;
        image.loadFromData(pictures[i].png, "PNG");
        painter.drawImage(QRectF(QPointF(0, 0), points), image);
    }
    painter.end();
    return bytes;
}

} // namespace

Task<QByteArray> flattenCalculatorReport(QByteArray pdf)
{
    // Named before the await: GCC 12 destroys a lambda made inside an awaited call twice.
    auto work = [pdf = std::move(pdf)] { return flatten(pdf); };
    co_return co_await runOnWorker(std::move(work));
}

Task<QList<QByteArray>> rasterCalculatorImages(QByteArray pdf)
{
    auto work = [pdf = std::move(pdf)] { return renderPages(pdf, 180); };
    auto pictures = co_await runOnWorker(std::move(work));
    QList<QByteArray> images;
    for (PagePicture &picture : pictures) {
        images.append(std::move(picture.png));
    }
    co_return images;
}

Task<int> saveCalculatorImages(
    QList<QByteArray> images, ReportDesktop &desktop, const Clock &clock, QWidget *parent)
{
    const QString prefix
        = QStringLiteral("ZIRORE_VAVOZ_result_") + QString::number(clock.nowUtc().toMSecsSinceEpoch() * 1000);
    if (images.isEmpty()) {
        co_return 0;
    }
    if (images.size() == 1) {
        const QString title = QStringLiteral("حفظ صورة النتيجة 1 / 1");
        auto path = co_await desktop.pickSaveFile(
            parent, title, prefix + QStringLiteral("_page_1.png"), QStringLiteral("png"));
        if (!path) {
            co_return 0;
        }
        co_await offline::writeLocalFile(*path, images.front());
        co_return 1;
    }
    auto folder = co_await desktop.pickFolder(parent, QStringLiteral("اختر مجلد حفظ صور النتيجة المرقمة"));
    if (!folder) {
        co_return 0;
    }
    for (int i = 0; i < images.size(); ++i) {
        const QString path = *folder + QLatin1Char('/') + prefix + QStringLiteral("_page_")
            + QString::number(i + 1).rightJustified(3, QLatin1Char('0')) + QStringLiteral(".png");
        co_await offline::writeLocalFile(path, images[i]);
    }
    co_return int(images.size());
}

} // namespace rarade
