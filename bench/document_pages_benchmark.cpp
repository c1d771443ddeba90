// The pages of a document as pictures: a 40-page A4 PDF downloaded into the page editor (total and
// per page, the peak memory it adds, the longest the event thread went without turning, on a 5 ms
// heartbeat), the same 40 pages made page pictures beside poppler's pdftoppm making JPEGs of the same
// size and quality (and beside the former way through a PNG of each page), one 5000 × 5000 picture
// through transformPageImage, and the editor's 40 pages written as an A4 PDF (time, and the PDF's
// size over the JPEGs it holds). Offscreen unless QT_QPA_PLATFORM says otherwise. Run by hand:
// document_pages_benchmark; pdftoppm comes from poppler-utils.
// The editor's options hold a record by value.
#include <nlohmann/json.hpp>

#include "app/documents/pages/document_page_editor.h"
#include "app/documents/pages/document_pages.h"
#include "app/documents/pages/page_pictures.h"
#include "app/documents/pages/scan_pdf.h"
#include "bench/benchmark_office.h"
#include "bench/event_stall.h"
#include "tests/documents/page_fixtures.h"
#include "tests/support/run_to_end.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPdfDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rarade {
namespace {

constexpr int kPages = 40;

// A picture with detail everywhere, as a photographed page has: smooth pictures compress to nothing.
QByteArray photoLike(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const int v = (x * 7 + y * 13 + ((x * y) % 97)) & 0xFF;
            line[x] = qRgb(v, (v + x) & 0xFF, (v + y) & 0xFF);
        }
    }
    return test::encoded(image, "jpeg", 90);
}

// The pages as the editor made them before: each rendered page encoded as PNG, then decoded and
// normalised.
void throughPng(const QByteArray &pdf)
{
    QBuffer source;
    source.setData(pdf);
    source.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&source);
    for (int i = 0; i < document.pageCount(); ++i) {
        const QImage raster = document.render(i, QSize(909, 1286));
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        raster.save(&out, "PNG");
        (void)pageThumbnail(normalizeScanImage(png));
    }
}

// pdftoppm's JPEGs of every page at the editor's size and quality, in ms; -1 without pdftoppm.
double pdftoppm(const QByteArray &pdf)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (program.isEmpty()) {
        return -1;
    }
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("pages.pdf")));
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    file.close();
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(program,
        { QStringLiteral("-jpeg"), QStringLiteral("-jpegopt"), QStringLiteral("quality=94"),
            QStringLiteral("-scale-to-x"), QStringLiteral("909"), QStringLiteral("-scale-to-y"),
            QStringLiteral("1286"), file.fileName(), dir.filePath(QStringLiteral("page")) });
    process.waitForFinished(120'000);
    return double(clock.nsecsElapsed()) / 1e6;
}

// The page pictures against pdftoppm, medians of five runs each, alternated so that load falls on both.
void sideBySide(const QByteArray &pdf)
{
    std::vector<double> ours;
    std::vector<double> former;
    std::vector<double> poppler;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer clock;
        clock.start();
        const auto pages = test::runToEnd(pdfPagePictures(pdf, {}), std::chrono::minutes(2));
        ours.push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        throughPng(pdf);
        former.push_back(double(clock.nsecsElapsed()) / 1e6);
        poppler.push_back(pdftoppm(pdf));
    }
    const double mine = bench::median(ours);
    const double theirs = bench::median(poppler);
    std::printf(
        "40 pages to page pictures at 909 x 1286: %.0f ms (%.0f to %.0f), through PNG as before %.0f ms\n",
        mine, *std::min_element(ours.begin(), ours.end()), *std::max_element(ours.begin(), ours.end()),
        bench::median(former));
    if (theirs < 0) {
        std::printf("pdftoppm not found (poppler-utils): no comparison\n");
        return;
    }
    std::printf("pdftoppm -jpeg of the same pages: %.0f ms (%.0f to %.0f); ratio %.2f\n", theirs,
        *std::min_element(poppler.begin(), poppler.end()), *std::max_element(poppler.begin(), poppler.end()),
        mine / theirs);
}

int run()
{
    const QByteArray pdf = test::a4Pdf(kPages);
    bench::BenchmarkOffice office(Json::array(), [&pdf](test::FakeOfficeServer &server) {
        server.route("GET", "/api/v1/documents/d1/content", test::FakeReply { .body = pdf });
    });

    bench::StallWatch stalls(5);

    std::vector<double> totals;
    QList<QByteArray> pictures;
    long growth = 0;
    for (int round = 0; round < 3; ++round) {
        bench::resetPeakToResident();
        const long before = bench::peakKiB();
        Json document = Json::object();
        document["id"] = "d1";
        document["version"] = 1;
        document["media_type"] = "application/pdf";
        DocumentPageEditorOptions options;
        options.document = document;
        stalls.start();
        QElapsedTimer clock;
        clock.start();
        auto *editor = new DocumentPageEditor(office.context(), std::move(options));
        editor->resize(1280, 720);
        editor->show();
        bench::processUntil([editor] { return !editor->controller().working(); });
        totals.push_back(double(clock.elapsed()));
        stalls.stop();
        growth = std::max(growth, bench::peakKiB() - before);
        if (editor->controller().pages().size() != size_t(kPages)) {
            std::printf("the editor loaded %zu pages: %s\n", editor->controller().pages().size(),
                qPrintable(editor->controller().error()));
            return 1;
        }
        pictures = editor->controller().currentPictures();
        delete editor;
    }
    const double total = bench::median(totals);
    std::printf(
        "40-page A4 PDF into the editor: %.0f ms (%.1f ms a page), median of 3\n", total, total / kPages);
    std::printf("peak memory growth: %ld MiB; longest event-thread stall: %lld ms\n", growth / 1024,
        (long long)stalls.longest());

    sideBySide(pdf);

    const QByteArray photo = photoLike(5000);
    std::vector<double> transforms;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        const QByteArray out
            = transformPageImage({ .bytes = photo, .turns = 1, .crop = { 0.05, 0.05, 0.9, 0.9 } });
        transforms.push_back(double(clock.elapsed()));
        (void)out;
    }
    std::printf("transformPageImage of 5000 x 5000 (%lld KiB JPEG): %.0f ms, median of 3\n",
        (long long)(photo.size() / 1024), bench::median(transforms));

    qint64 jpegBytes = 0;
    for (const QByteArray &picture : pictures) {
        jpegBytes += picture.size();
    }
    std::vector<double> writes;
    QByteArray scan;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        scan = test::runToEnd(scanPdf(pictures), std::chrono::minutes(2));
        writes.push_back(double(clock.elapsed()));
    }
    std::printf("scanPdf of 40 pages: %.0f ms, median of 3; %lld KiB, %.4f of the JPEGs' %lld KiB\n",
        bench::median(writes), (long long)(scan.size() / 1024), double(scan.size()) / double(jpegBytes),
        (long long)(jpegBytes / 1024));
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [] { return rarade::run(); });
}
