// Bulk linking of 30 files of 20 MiB into their cases on the fake office server, and a print
// packet assembled from two local files of 20 MiB: the growth of the peak resident size over the
// size of one file. The fake server runs in this process and keeps every request it received, so
// the bytes it recorded are taken off the growth; what remains is the client's own. Run by hand:
// bulk_document_link_benchmark.
#include <nlohmann/json.hpp>

#include "app/documents/import/bulk_document_link_controller.h"
#include "app/documents/packet/case_print_packet_controller.h"
#include "bench/benchmark_office.h"
#include "tests/documents/page_fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace rarade {
namespace {

// A whole number of the 1 MiB blocks that writeFile writes: 20,971,520 bytes. report() also
// divides by it to give growth in file sizes.
constexpr qint64 fileSize = 20 * 1024 * 1024;
constexpr int files = 30;

// Repeats one 1 MiB block 20 times, so making the files needs one block in memory rather than a
// whole file. The loop count is a whole division: a fileSize that is not a multiple of the block
// would give a shorter file.
bool writeFile(const QString &path, char fill)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QByteArray block(1024 * 1024, fill);
    for (int i = 0; i < fileSize / block.size(); ++i) {
        file.write(block);
    }
    return true;
}

// Stands in for the file dialog. The list is taken by value so that the coroutine holds its own
// copy; a reference could outlive its target if the task is resumed after the caller's expression
// has ended.
Task<std::vector<PickedFile>> answer(std::vector<PickedFile> picked)
{
    co_return picked;
}

// Counts request bodies alone, since the start of the process. Callers take one reading before and
// one after the measured step and use the difference.
qint64 recordedBytes(const test::FakeOfficeServer &server)
{
    qint64 total = 0;
    for (const auto &request : server.requests()) {
        total += request.body.size();
    }
    return total;
}

// Works in KiB: getrusage gives KiB on Linux, while recorded comes in bytes and is divided by
// 1024. For example, a growth of 645,120 KiB with 600 MiB recorded leaves 30,720 KiB, printed as
// 630.0 MiB, 30.0 MiB and 1.50 file sizes.
void report(const char *what, long peakBefore, qint64 recorded, double ms)
{
    const long growth = bench::peakKiB() - peakBefore;
    const double own = double(growth) - double(recorded) / 1024.0;
    std::printf("%s in %.0f ms: peak resident growth %.1f MiB, %.1f MiB without the server's records "
                "(%.2f file sizes)\n",
        what, ms, double(growth) / 1024.0, own / 1024.0, own * 1024.0 / double(fileSize));
}

// Gives every row its client and case first, so that the measured part holds the uploads and not
// the searches. Fails with 1 when a file cannot be opened or fewer than all 30 are attached.
int bulk(const QTemporaryDir &dir)
{
    std::vector<PickedFile> picked;
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("file-%1.pdf").arg(i);
        if (!writeFile(dir.filePath(name), char('a' + i % 26))) {
            return 1;
        }
        picked.push_back(PickedFile::onDisk(name, dir.filePath(name)));
    }
    // The replies are fixed: any search finds the one client, and any client has the one case k1,
    // so each row can be assigned with the same steps.
    bench::BenchmarkOffice office(Json::array({ "documents.write" }), [](test::FakeOfficeServer &server) {
        server.route("GET", "/api/v1/clients",
            test::FakeReply { .body = R"({"items":[{"id":"c1","name":"Salim","phone":"1"}]})" });
        server.route("GET", "/api/v1/cases",
            test::FakeReply {
                .body = R"({"items":[{"id":"k1","number":"1/2024","court":"Muscat","status":"open"}]})" });
        server.route("POST", "/api/v1/documents",
            test::FakeReply { .status = 201, .body = R"({"id":"d","version":1})" });
    });
    documents::BulkDocumentLinkOptions options;
    options.pickFiles = [picked](QWidget *) { return answer(picked); };
    documents::BulkDocumentLinkController controller(office.context(), std::move(options));
    controller.chooseFiles(nullptr);
    bench::processUntil([&] { return int(controller.rows().size()) == files; });
    for (const auto &row : controller.rows()) {
        // The key is copied and the row looked up by it on each pass of the waits, so nothing here
        // depends on what the calls below do to the row object.
        const QString key = row->key;
        controller.type(key, QStringLiteral("sa"));
        controller.findClients(key);
        bench::processUntil([&] { return !controller.row(key)->clients.empty(); });
        // The steps depend on each other: the client comes from the search's answer, and the case
        // can be chosen once the client's cases have arrived.
        controller.chooseClient(key, controller.row(key)->clients.front());
        bench::processUntil([&] { return !controller.row(key)->cases.empty(); });
        controller.chooseCase(key, QStringLiteral("k1"));
    }
    // The reset must come before the peak is read; otherwise a higher peak from the set-up could
    // hide the growth of the uploads. The recorded bytes are read here too, which leaves the
    // set-up requests out of the difference.
    bench::resetPeakToResident();
    const long peakBefore = bench::peakKiB();
    const qint64 recordedBefore = recordedBytes(office.server);
    QElapsedTimer timer;
    timer.start();
    controller.uploadAssigned();
    bench::processUntil([&] { return !controller.uploading(); });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (controller.attached() != files) {
        std::fprintf(stderr, "uploaded %d of %d\n", controller.attached(), files);
        return 1;
    }
    report("30 files of 20 MiB linked", peakBefore, recordedBytes(office.server) - recordedBefore, ms);
    return 0;
}

// Measures sending two local files for assembly. The server merges nothing: it answers with a
// small ready two-page PDF, so the reply adds little to the peak.
int packet(const QTemporaryDir &dir)
{
    std::vector<PickedFile> picked;
    for (int i = 0; i < 2; ++i) {
        const QString name = QStringLiteral("local-%1.pdf").arg(i);
        if (!writeFile(dir.filePath(name), char('p' + i))) {
            return 1;
        }
        picked.push_back(PickedFile::onDisk(name, dir.filePath(name)));
    }
    const QByteArray merged = test::a4Pdf(2);
    // The reference to merged is used while the office is constructed, which is when the routes
    // are set.
    bench::BenchmarkOffice office(Json::array(), [&merged](test::FakeOfficeServer &server) {
        server.route("GET", "/api/v1/cases/c1/print-packages/suggestions",
            test::FakeReply { .body = R"({"items":[]})" });
        server.route("POST", "/api/v1/cases/c1/print-packages/preview",
            test::FakeReply {
                .headers = { { "X-Print-Pages-Per-Copy", "1" }, { "X-Print-Total-Pages", "2" } },
                .body = merged });
    });
    documents::CasePrintPacketOptions options;
    options.pickFiles = [picked](QWidget *) { return answer(picked); };
    documents::CasePrintPacketController controller(
        office.context(), QStringLiteral("c1"), std::nullopt, options);
    controller.start();
    // The suggestions must have been answered before local files are added, so that this read
    // stays out of the measured part.
    bench::processUntil([&] { return !controller.loading(); });
    controller.addLocal(nullptr);
    bench::processUntil([&] { return controller.packet().size() == 2; });
    bench::resetPeakToResident();
    const long peakBefore = bench::peakKiB();
    const qint64 recordedBefore = recordedBytes(office.server);
    QElapsedTimer timer;
    timer.start();
    controller.assemble();
    bench::processUntil([&] { return !controller.busy(); });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!controller.assembled()) {
        std::fprintf(stderr, "not assembled: %s\n", qPrintable(controller.error().value_or(QString())));
        return 1;
    }
    report("packet of two 20 MiB files assembled", peakBefore, recordedBytes(office.server) - recordedBefore,
        ms);
    return 0;
}

// Both parts share the folder, which is removed when run() returns; their file names differ
// (file-N and local-N). The office of the first part is gone before the second starts, and each
// part resets the peak for itself.
int run()
{
    QTemporaryDir dir;
    if (const int failed = bulk(dir)) {
        return failed;
    }
    return packet(dir);
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(argc, argv, [] { return rarade::run(); });
}
