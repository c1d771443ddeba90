// A 20 MiB file chosen in the upload dialog and uploaded to the fake office server: the time from
// Upload to the dialog's close, the growth of the peak resident size over the file's own copy, and
// the resident size after success beside the one before the file was chosen (the dialog lets its
// bytes go). Then the same file through the client with the write journal bound and without it, to
// the server and directly to object storage, the servers in a process of their own: the client's
// peak growth beyond the file, the part of it the journal adds, and how many times the file was
// written to encrypted pending storage. Run by hand: document_upload_benchmark.
#include <nlohmann/json.hpp>

#include "app/documents/upload/document_upload_dialog.h"
#include "app/net/http/curl_transport.h"
#include "app/offline/core_write_journal.h"
#include "app/offline/direct_upload.h"
#include "app/ui/forms/picked_file.h"
#include "bench/benchmark_office.h"
#include "tests/offline/upload_client.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <string_view>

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
    // The fake server runs in this process and keeps every body it received.
    qint64 received = 0;
    for (const test::FakeRequest &request : office.server.requests()) {
        received += request.body.size();
    }
    const bool released = !dialog->controller().bytes().has_value();
    delete dialog;
    QCoreApplication::processEvents();
    const long restingAfter = bench::residentKiB();
    std::printf("20 MiB chosen in %.0f ms, uploaded in %.0f ms (longest event-thread turn %.1f ms)\n",
        chosenMs, uploadMs, longest);
    std::printf(
        "peak resident growth %.1f MiB (%.2f file sizes, %.2f beside the server's record); held bytes "
        "released: %s; resident after success %+.1f MiB beside before\n",
        double(peakAfter - peakBefore) / 1024.0, double(peakAfter - peakBefore) * 1024.0 / double(fileSize),
        (double(peakAfter - peakBefore) * 1024.0 - double(received)) / double(fileSize),
        released ? "yes" : "no", double(restingAfter - restingBefore) / 1024.0);
    return 0;
}

// The pending-upload store, counting its writes of records that hold the file.
class CountingStore final : public offline::PendingUploadStore {
public:
    explicit CountingStore(std::shared_ptr<offline::PendingUploadStore> inner)
        : inner_(std::move(inner))
    {
    }
    Task<> put(QString scope, QString id, offline::PendingRecord record) override
    {
        if (record.bytes.size() >= fileSize) {
            ++filePuts;
        }
        return inner_->put(std::move(scope), std::move(id), std::move(record));
    }
    Task<std::optional<offline::PendingRecord>> get(QString scope, QString id) override
    {
        return inner_->get(std::move(scope), std::move(id));
    }
    Task<> remove(QString scope, QString id) override
    {
        return inner_->remove(std::move(scope), std::move(id));
    }
    Task<std::vector<QString>> ids(QString scope) override { return inner_->ids(std::move(scope)); }

    int filePuts = 0;

private:
    std::shared_ptr<offline::PendingUploadStore> inner_;
};

// The peak resident set (VmHWM), which resetPeakToResident sets back; a spawned child's rusage peak
// would count the parent's at the fork.
long highWaterKiB()
{
    long kib = 0;
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "VmHWM: %ld", &kib) == 1) {
                break;
            }
        }
        std::fclose(status);
    }
    return kib;
}

// The fake office server and object storage of the routed rounds, with every route of both. Run in
// a process of their own, so that a round's peak counts the client alone and not the bodies the
// servers keep; they serve until the round closes their input.
constexpr char stagingObject[] = "0123456789abcdef0123456789abcdef.bin";

QByteArray stagingPath()
{
    return "/rarade-legal-documents-172514974/offices/" + QByteArray(test::uploadOffice) + "/staging/"
        + QByteArray(stagingObject);
}

int serve()
{
    const QString secondaryHost = QString::fromLatin1(builtInSecondaryStorageHost);
    test::FakeOfficeServer server;
    test::FakeOfficeServer storage { test::FakeOfficeServer::Mode::Https,
        { secondaryHost, QString::fromLatin1(builtInObjectStorageHost) } };
    Json prepared = Json::object();
    prepared.emplace("url", ("https://" + secondaryHost.toLatin1() + stagingPath()).toStdString());
    prepared.emplace("headers", Json::object({ { "Content-Type", "application/pdf" } }));
    prepared.emplace("ticket", "ticket-1");
    server.route(
        "POST", "/api/v1/storage/direct-upload/prepare", test::FakeReply { .body = json::compact(prepared) });
    server.route(
        "POST", "/api/v1/storage/direct-upload/complete", test::FakeReply { .body = R"({"id":"d1"})" });
    server.route("POST", "/api/v1/documents", test::FakeReply { .status = 201, .body = R"({"id":"d1"})" });
    storage.route("PUT", stagingPath(), test::FakeReply {});
    // The servers' address, the object store's connect-to entry and the test CA that signs its
    // certificate, one to a line.
    std::printf("%s\n%s\n%s\n", server.baseUrl().constData(),
        storage.connectToFrom(secondaryHost).constData(),
        test::TestCertificates::instance().caCertificatePem().toBase64().constData());
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) { }
    return 0;
}

// One upload of a 20 MiB file through the client, with the write journal bound or not; direct: to
// object storage through its staging address. Its peak resident growth beyond the file (in file
// sizes), the servers running in a child process, and how often the file went to pending storage.
struct Routed {
    double growth = 0;
    int written = 0;
};

std::optional<Routed> routed(bool journal, bool direct)
{
    QProcess servers;
    servers.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    servers.start(QCoreApplication::applicationFilePath(), { QStringLiteral("serve") });
    QList<QByteArray> lines;
    while (lines.size() < 3 && servers.waitForReadyRead(-1)) {
        while (servers.canReadLine()) {
            lines.push_back(servers.readLine().trimmed());
        }
    }
    if (lines.size() < 3) {
        std::fprintf(stderr, "the servers did not start\n");
        return std::nullopt;
    }
    test::UploadClients clients { lines.at(0) };
    auto store = std::make_shared<CountingStore>(clients.store());
    ApiClient::Options options;
    if (journal) {
        options.coreWrites = std::make_shared<offline::CoreWriteJournal>(store,
            offline::CoreWriteJournal::lockRunner(offline::RecoveryStore(
                native::PosixFiles::system(), clients.dir.path() + QStringLiteral("/rarade_recovery"))));
    }
    if (direct) {
        options.directObjectStorage = true;
        options.directUploads
            = std::make_shared<offline::DirectUploads>(offline::DirectUploadOptions { .store = store });
        CurlTransport::Options objectStore;
        objectStore.trustedRootPem = QByteArray::fromBase64(lines.at(2));
        objectStore.connectTo = { lines.at(1) };
        options.objectStorageClient = std::make_unique<CurlTransport>(objectStore);
    }
    auto api = clients.start(std::move(options));
    api->bindCoreWrites(QString::fromLatin1(test::uploadUser), QString::fromLatin1(test::uploadOffice));
    api->bindDirectIdentity(
        QString::fromLatin1(test::uploadUser), QString::fromLatin1(test::uploadOffice).toUpper());
    const QByteArray file(fileSize, 'd');
    bench::resetPeakToResident();
    const long peakBefore = highWaterKiB();
    QElapsedTimer timer;
    timer.start();
    ApiClient::UploadOptions sending { .path = QStringLiteral("/documents") };
    auto end = test::started(api->upload(QStringLiteral("deed.pdf"), file,
        Json::parse(R"({"case_id":"c1","access_scope":"case"})"), std::move(sending)));
    const double longest = bench::processUntil([&] { return end->done; });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const double growth = double(highWaterKiB() - peakBefore) * 1024.0 / double(fileSize);
    servers.closeWriteChannel();
    servers.waitForFinished(-1);
    if (!end->value) {
        std::fprintf(
            stderr, "not stored: %s\n", end->failure ? qPrintable(end->failure->code()) : "another failure");
        return std::nullopt;
    }
    std::printf("%s, %s: %.0f ms (longest event-thread turn %.1f ms); peak resident growth of the client "
                "beyond the file %.2f file sizes; the file written to pending storage %d times\n",
        journal ? "journalled" : "not journalled", direct ? "direct to object storage" : "to the server", ms,
        longest, growth, store->filePuts);
    return Routed { growth, store->filePuts };
}

// Each route with the journal and without it, each round in a process of its own (memory freed by an
// earlier round would otherwise serve a later one); medians of three.
int routes()
{
    for (const bool direct : { false, true }) {
        double growth[2] = { 0, 0 };
        for (const bool journal : { false, true }) {
            std::vector<double> rounds;
            for (int round = 0; round < 3; ++round) {
                QProcess child;
                child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                child.start(QCoreApplication::applicationFilePath(),
                    { QStringLiteral("route"), QString::number(int(journal)), QString::number(int(direct)) });
                if (!child.waitForFinished(-1) || child.exitCode() != 0) {
                    return 1;
                }
                const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
                std::printf("%s\n", lines.first().constData());
                rounds.push_back(lines.last().toDouble());
            }
            growth[int(journal)] = bench::median(rounds);
        }
        std::printf("%s: the client's peak growth beyond the file %.2f file sizes without the "
                    "journal, %.2f with it: the journal adds %.2f (medians of 3)\n",
            direct ? "direct to object storage" : "to the server", growth[0], growth[1],
            growth[1] - growth[0]);
    }
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    // "route <journal> <direct>": one round of routed, its growth on the last line; "serve": the
    // servers of a round.
    const bool child = argc == 4 && std::string_view(argv[1]) == "route";
    const bool servers = argc == 2 && std::string_view(argv[1]) == "serve";
    return rarade::bench::runOfficeBenchmark(argc, argv, [child, servers, argv] {
        if (servers) {
            return rarade::serve();
        }
        if (child) {
            const auto growth
                = rarade::routed(std::string_view(argv[2]) == "1", std::string_view(argv[3]) == "1");
            if (!growth) {
                return 1;
            }
            std::printf("%.4f\n", growth->growth);
            return 0;
        }
        if (const int failed = rarade::run()) {
            return failed;
        }
        return rarade::routes();
    });
}
