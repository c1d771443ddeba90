// Opening and printing a document: the preview of a 300-page PDF of about 20 MiB (the download to
// the first page painted, the peak memory it adds, the longest the event thread went without
// turning, on a 5 ms heartbeat), and a 48 MiB PDF printed to a private cupsd through the print seam
// (the dialog's answer to the job kept whole, the peak memory it adds). Offscreen unless
// QT_QPA_PLATFORM says otherwise. Run by hand: document_preview_benchmark.
// The preview's options hold a record by value.
#include <nlohmann/json.hpp>

#include "app/documents/view/document_preview.h"
#include "app/documents/view/pdf_preview.h"
#include "app/ui/forms/document_preview_loader.h"
#include "app/ui/kit/report_desktop.h"
#include "bench/benchmark_office.h"
#include "bench/event_stall.h"
#include "tests/documents/page_fixtures.h"
#include "tests/support/private_cupsd.h"
#include "tests/support/run_to_end.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rarade {
namespace {

// A PDF of pages A4 pages, each carrying a noisy picture of side pixels (noise does not compress),
// so that the file's size follows side.
QByteArray heavyPdf(int pages, int side)
{
    QRandomGenerator generator(11);
    QImage noise(side, side, QImage::Format_RGB32);
    return test::a4Pdf(pages, [&](QPainter &painter, int page) {
        for (int y = 0; y < side; ++y) {
            auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
            for (int x = 0; x < side; ++x) {
                line[x] = generator.generate() | 0xFF000000u;
            }
        }
        painter.drawImage(QRect(50, 50, 495, 495), noise);
        painter.drawText(QRect(0, 600, 595, 100), Qt::AlignCenter, QString::number(page + 1));
    });
}

DocumentPreviewDialog *shownPreview()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<DocumentPreviewDialog *>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

int previewRun()
{
    const QByteArray pdf = heavyPdf(300, 245);
    std::printf("preview PDF: 300 pages, %.1f MiB\n", pdf.size() / 1048576.0);
    bench::BenchmarkOffice office(Json::array({ "documents.read" }), [&pdf](test::FakeOfficeServer &server) {
        server.route("GET", "/api/v1/documents/d1/content", test::FakeReply { .body = pdf });
    });
    bench::StallWatch stalls(5);
    QWidget window;
    window.resize(1280, 900);
    window.show();
    std::vector<double> firsts;
    long growth = 0;
    qint64 stall = 0;
    for (int round = 0; round < 5; ++round) {
        bench::resetPeakToResident();
        const long before = bench::peakKiB();
        stalls.start();
        QElapsedTimer clock;
        clock.start();
        DocumentPreviewOptions options;
        options.parent = &window;
        auto preview = std::make_unique<Task<>>(previewDocument(office.context(),
            Json { { "id", "d1" }, { "name", "Bundle.pdf" }, { "media_type", "application/pdf" } }, options));
        PdfPreview *view = nullptr;
        bench::processUntil([&] {
            DocumentPreviewDialog *dialog = shownPreview();
            view = dialog ? qobject_cast<PdfPreview *>(dialog->loader()->viewer()) : nullptr;
            return view && !view->controller().picture(0).isNull();
        });
        // The picture is there; the page shows it at the next paint.
        view->pageViews().front()->repaint();
        firsts.push_back(double(clock.elapsed()));
        stalls.stop();
        stall = std::max(stall, stalls.longest());
        growth = std::max(growth, bench::peakKiB() - before);
        shownPreview()->reject();
        bench::processUntil([&] { return preview->isReady(); });
    }
    std::printf("download to the first painted page: %.0f ms, median of 5\n", bench::median(firsts));
    std::printf("peak memory growth: %ld MiB; longest event-thread stall: %lld ms\n", growth / 1024,
        (long long)stall);
    return 0;
}

int printRun(test::PrivateCupsd &cups)
{
    QByteArray pdf("%PDF-1.4\n");
    QRandomGenerator generator(5);
    pdf.resize(48 * 1048576);
    for (qsizetype i = 9; i < pdf.size(); ++i) {
        pdf[i] = char(generator.bounded(256));
    }
    QWidget parent;
    parent.show();
    std::vector<double> times;
    long growth = 0;
    for (int round = 0; round < 3; ++round) {
        QFile::remove(cups.job());
        bench::resetPeakToResident();
        const long before = bench::peakKiB();
        Task<> printing = ReportDesktop::system().print(&parent, QStringLiteral("bench.pdf"), pdf);
        QPrintDialog *dialog = nullptr;
        bench::processUntil([&] {
            dialog = parent.findChild<QPrintDialog *>();
            return dialog && dialog->isVisible();
        });
        QElapsedTimer clock;
        clock.start();
        dialog->accept();
        test::runToEnd(std::move(printing), std::chrono::minutes(2));
        bench::processUntil([&] { return cups.jobArrived() && QFileInfo(cups.job()).size() == pdf.size(); });
        times.push_back(double(clock.elapsed()));
        growth = std::max(growth, bench::peakKiB() - before);
    }
    std::printf("48 MiB PDF printed to the private cupsd: %.0f ms, median of 3; peak memory growth %ld MiB\n",
        bench::median(times), growth / 1024);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [] {
        if (!rarade::test::PrivateCupsd::available()) {
            std::printf("no cupsd here: the preview alone\n");
            return rarade::previewRun();
        }
        // Up before anything asks for printers: each thread of libcups reads its server once.
        rarade::test::PrivateCupsd cups;
        return rarade::previewRun() + rarade::printRun(cups);
    });
}
