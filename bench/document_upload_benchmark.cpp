// A 20 MiB file chosen in the upload dialog and uploaded to the fake office server: the time from
// Upload to the dialog's close, the growth of the peak resident size over the file's own copy, and
// the resident size after success beside the one before the file was chosen (the dialog lets its
// bytes go). Run by hand: document_upload_benchmark.
#include <nlohmann/json.hpp>

#include "app/documents/upload/document_upload_dialog.h"
#include "app/ui/forms/picked_file.h"
#include "bench/benchmark_office.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace rarade {
namespace {

constexpr qint64 fileSize = 20 * 1024 * 1024;

Task<std::optional<PickedFile>> onDisk(QString path)
{
    co_return PickedFile::onDisk(QStringLiteral("deed.pdf"), path);
}

int run()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deed.pdf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return 1;
        }
        const QByteArray block(1024 * 1024, 'd');
        for (int i = 0; i < fileSize / block.size(); ++i) {
            file.write(block);
        }
    }
    bench::BenchmarkOffice office(Json::array({ "documents.write" }), [](test::FakeOfficeServer &server) {
        server.route("GET", "/api/v1/office/document-types",
            test::FakeReply { .body = R"({"items":[{"name":"deed"}]})" });
        server.route("POST", "/api/v1/documents",
            test::FakeReply { .status = 201, .body = R"({"id":"d-1","version":1})" });
    });
    DocumentUploadOptions options;
    options.caseId = QStringLiteral("c1");
    options.seams.picker = [path](QWidget *) { return onDisk(path); };
    auto *dialog = new DocumentUploadDialog(office.context(), std::move(options));
    dialog->show();
    bench::processUntil([&] {
        return !dialog->controller().documentTypes().isEmpty() || dialog->controller().typesMessage();
    });
    bench::resetPeakToResident();
    const long restingBefore = bench::residentKiB();
    const long peakBefore = bench::peakKiB();

    QElapsedTimer timer;
    timer.start();
    dialog->findChild<QPushButton *>(QStringLiteral("chooseFile"))->click();
    bench::processUntil(
        [&] { return dialog->controller().bytes().has_value() || dialog->controller().error(); });
    const double chosenMs = double(timer.nsecsElapsed()) / 1e6;
    if (!dialog->controller().bytes()) {
        std::fprintf(
            stderr, "not chosen: %s\n", qPrintable(dialog->controller().error().value_or(QString())));
        return 1;
    }
    timer.restart();
    dialog->findChild<QPushButton *>(QStringLiteral("upload"))->click();
    const double longest
        = bench::processUntil([&] { return dialog->outcome().has_value() || dialog->controller().error(); });
    const double uploadMs = double(timer.nsecsElapsed()) / 1e6;
    if (dialog->outcome() != true) {
        std::fprintf(
            stderr, "not stored: %s\n", qPrintable(dialog->controller().error().value_or(QString())));
        return 1;
    }
    const long peakAfter = bench::peakKiB();
    const bool released = !dialog->controller().bytes().has_value();
    delete dialog;
    QCoreApplication::processEvents();
    const long restingAfter = bench::residentKiB();
    std::printf("20 MiB chosen in %.0f ms, uploaded in %.0f ms (longest event-thread turn %.1f ms)\n",
        chosenMs, uploadMs, longest);
    std::printf("peak resident growth %.1f MiB (%.2f file sizes); held bytes released: %s; resident after "
                "success %+.1f MiB beside before\n",
        double(peakAfter - peakBefore) / 1024.0, double(peakAfter - peakBefore) * 1024.0 / double(fileSize),
        released ? "yes" : "no", double(restingAfter - restingBefore) / 1024.0);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [] { return rarade::run(); });
}
