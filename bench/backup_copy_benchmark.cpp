// Peak memory of saving a backup copy: ApiClient::downloadStream of "/backups/<id>/content" from the
// fake office server into a file, as the backup's save does before it puts the copy in place. Each
// size runs in a fresh process (ru_maxrss only grows); the figure is the growth of the peak resident
// size during the save, after the server holds its copy of the body and the client has made one
// small read. Run by hand: backup_copy_benchmark (32 and 256 MiB) or backup_copy_benchmark <MiB>.
// A streamed save holds no whole copy: both sizes grow by about the same few MiB.
#include <nlohmann/json.hpp>

#include "app/net/api/api_client.h"
#include "app/net/session/token_vault.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"
#include "tests/support/started_client.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryFile>

#include <sys/resource.h>

#include <cstdio>
#include <map>

namespace rarade {
namespace {

qint64 peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int runCase(qint64 mebibytes)
{
    test::FakeOfficeServer server;
    const QByteArray body(mebibytes * 1024 * 1024, 'b');
    server.route(
        "GET", "/api/v1/backups/b1/content", test::FakeReply { .body = body, .chunkSize = 256 * 1024 });
    server.route("GET", "/api/v1/backups/warm/content", test::FakeReply { .body = QByteArray(4096, 'w') });
    auto vault = std::make_shared<MemoryVault>(std::map<QString, QString> {
        { QStringLiteral("host"), QString::fromLatin1(server.baseUrl()) },
        { QStringLiteral("tenant"), QStringLiteral("12345") },
        { QStringLiteral("device"), test::deviceKeyValue },
        { QStringLiteral("installation_secret"), test::secretValue },
        { QStringLiteral("token"), QStringLiteral("tok-1") },
    });
    ApiClient api(vault);
    test::runToEnd(api.initialize());
    QTemporaryFile file;
    if (!file.open()) {
        return 1;
    }
    qint64 written = 0;
    ApiClient::DownloadSink sink = [&](QByteArrayView chunk, std::optional<qint64>) {
        written += file.write(chunk.data(), chunk.size());
    };
    test::runToEnd(api.downloadStream(QStringLiteral("/backups/warm/content"), sink));
    written = 0;
    file.resize(0);

    const qint64 before = peakKiB();
    test::runToEnd(api.downloadStream(QStringLiteral("/backups/b1/content"), sink), std::chrono::minutes(5));
    file.flush();
    const qint64 after = peakKiB();
    if (written != body.size()) {
        std::fprintf(stderr, "%lld MiB: wrote %lld bytes\n", qlonglong(mebibytes), qlonglong(written));
        return 1;
    }
    std::printf("%lld MiB backup: peak resident growth %.1f MiB\n", qlonglong(mebibytes),
        double(after - before) / 1024.0);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const char *name :
        { "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY" }) {
        qunsetenv(name);
    }
    if (argc > 1) {
        return rarade::runCase(QString::fromLocal8Bit(argv[1]).toLongLong());
    }
    int failed = 0;
    for (const char *size : { "32", "256" }) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(size) });
        child.waitForFinished(300'000);
        failed += child.exitCode() != 0 ? 1 : 0;
    }
    return failed;
}
