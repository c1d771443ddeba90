// Peak memory of ApiClient::download for a 20 MiB document from the server's route and from the
// office node, over loopback against the fake office server. Each case runs in a fresh process
// (ru_maxrss only grows); the figure is the growth of the peak resident size during the download,
// after the server holds its copy of the body and the client has made one small download. Run by
// hand: download_benchmark (all cases) or download_benchmark server|node (one). The body should be
// held once: growth under 28 MiB.
#include <nlohmann/json.hpp>

#include "app/net/api/api_client.h"
#include "app/net/http/curl_transport.h"
#include "app/net/session/token_vault.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/read_only_router.h"
#include "tests/support/run_to_end.h"
#include "tests/support/started_client.h"

#include <QCoreApplication>
#include <QProcess>

#include <sys/resource.h>

#include <cstdio>
#include <map>

namespace rarade {
namespace {

constexpr qint64 documentSize = 20 * 1024 * 1024;
const QString documentPath = QStringLiteral("/documents/7f3e2d1c-0b9a-4877-a665-544332211000/content");
const QString warmUpPath = QStringLiteral("/documents/00000000-0b9a-4877-a665-544332211000/content");

qint64 peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The node as the office router reaches it: a direct GET of the same API path, its body read under
// the router's bound into a buffer reserved from the announced length.
class LoopbackNode final : public test::ReadOnlyRouter {
public:
    explicit LoopbackNode(QByteArray base)
        : base_(std::move(base))
    {
    }

    Task<std::optional<NodeResponse>> get(
        QString, QString, QString path, HttpHeaders headers, GetOptions options) override
    {
        HttpRequest request;
        request.url = base_ + "/api/v1" + path.toUtf8();
        request.headers = headers;
        request.direct = true;
        auto response = co_await client_.send(std::move(request));
        NodeResponse answer { .status = response.status, .headers = response.headers, .body = {} };
        if (response.contentLength && *response.contentLength <= options.maximum) {
            answer.body.reserve(*response.contentLength);
        }
        for (;;) {
            auto chunk = co_await response.body->next();
            if (!chunk) {
                break;
            }
            if (answer.body.size() + chunk->size() > options.maximum) {
                co_return std::nullopt;
            }
            answer.body.append(*chunk);
        }
        co_return answer;
    }

private:
    QByteArray base_;
    CurlTransport client_;
};

int runCase(const QString &which)
{
    const bool node = which == u"node";
    test::FakeOfficeServer server;
    test::FakeOfficeServer nodeServer;
    test::FakeOfficeServer &source = node ? nodeServer : server;
    const QByteArray body(documentSize, 'd');
    source.route("GET", "/api/v1" + documentPath.toLatin1(),
        test::FakeReply { .body = body, .chunkSize = 256 * 1024 });
    source.route("GET", "/api/v1" + warmUpPath.toLatin1(), test::FakeReply { .body = QByteArray(4096, 'w') });

    auto vault = std::make_shared<MemoryVault>(std::map<QString, QString> {
        { QStringLiteral("host"), QString::fromLatin1(server.baseUrl()) },
        { QStringLiteral("tenant"), QStringLiteral("12345") },
        { QStringLiteral("device"), test::deviceKeyValue },
        { QStringLiteral("installation_secret"), test::secretValue },
        { QStringLiteral("token"), QStringLiteral("tok-1") },
    });
    ApiClient::Options options;
    const QByteArray nodeBase = nodeServer.baseUrl();
    if (node) {
        options.makeRouter
            = [nodeBase](ManagedHttpClient &) { return std::make_unique<LoopbackNode>(nodeBase); };
    }
    ApiClient api(vault, std::move(options));
    test::runToEnd(api.initialize());
    (void)test::runToEnd(api.download(warmUpPath));

    const qint64 before = peakKiB();
    const QByteArray bytes = test::runToEnd(api.download(documentPath));
    const qint64 after = peakKiB();
    if (bytes.size() != documentSize) {
        std::fprintf(stderr, "%s: got %lld bytes\n", qPrintable(which), qlonglong(bytes.size()));
        return 1;
    }
    std::printf("%s route: %lld bytes, peak resident growth %.1f MiB\n", qPrintable(which),
        qlonglong(bytes.size()), double(after - before) / 1024.0);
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
        return rarade::runCase(QString::fromLocal8Bit(argv[1]));
    }
    int failed = 0;
    for (const char *which : { "server", "node" }) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(which) });
        child.waitForFinished(120'000);
        failed += child.exitCode() != 0 ? 1 : 0;
    }
    return failed;
}
