// A separate process of the client for the journal's end-to-end tests: it signs in with a saved
// session over the real device vault and the real journal on disk, then either makes one write or
// waits for the replay of what earlier processes left journalled.
//
//   core_write_child <folder> <server> <token> write    POST "/clients" {"name":"A"} after a line on stdin
//   core_write_child <folder> <server> <token> replay   wait until the journal of the user is empty
//
// With RARADE_CHILD_STOP_AT=sending it kills itself with SIGKILL when a request is handed to the
// transport: after journalling, before anything is sent.
#include <nlohmann/json.hpp>

#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/http/curl_transport.h"
#include "app/net/session/app_session.h"
#include "app/net/session/secure_vault.h"
#include "app/offline/core_write_journal.h"
#include "tests/support/run_to_end.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace rarade {
namespace {

void say(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class StoppingTransport final : public HttpTransport {
public:
    Task<HttpResponse> send(HttpRequest request) override
    {
        if (request.method == "POST" && qgetenv("RARADE_CHILD_STOP_AT") == "sending") {
            say(QStringLiteral("key ")
                + QString::fromUtf8(request.headers.value("Idempotency-Key").value_or("")));
            ::kill(::getpid(), SIGKILL);
        }
        return inner_.send(std::move(request));
    }
    void close() override { inner_.close(); }

private:
    CurlTransport inner_;
};

Task<std::optional<Json>> noDrives()
{
    co_return std::nullopt;
}

int run(const QStringList &args)
{
    const QString folder = args.value(1);
    const QString server = args.value(2);
    const QString token = args.value(3);
    const QString mode = args.value(4);

    SecureVault::Options vaultOptions;
    vaultOptions.folder = folder;
    auto vault = std::make_shared<SecureVault>(vaultOptions);
    auto files = std::make_shared<native::PosixFiles>();
    auto store = std::make_shared<offline::EncryptedPendingUploadStore>(
        vault, files, folder + QStringLiteral("/pending-direct-uploads"));
    auto journal = std::make_shared<offline::CoreWriteJournal>(store,
        offline::CoreWriteJournal::lockRunner(
            offline::RecoveryStore(files, folder + QStringLiteral("/rarade_recovery"))));

    ApiClient::Options options;
    options.client = std::make_unique<StoppingTransport>();
    options.coreWrites = journal;
    auto client = std::make_unique<ApiClient>(vault, std::move(options));
    test::runToEnd(client->initialize());
    test::runToEnd(client->configure(server, QStringLiteral("12345")));
    client->setToken(token);
    test::runToEnd(client->persistToken(token));

    AppSession::Options sessionOptions;
    sessionOptions.driveInventory = noDrives;
    AppSession session(std::move(client), std::move(sessionOptions));
    test::runToEnd(session.restore());
    ApiClient &api = session.api();
    if (!api.coreWritesBound()) {
        say(QStringLiteral("not bound"));
        return 1;
    }
    say(QStringLiteral("signed in ") + session.userId());

    if (mode == u"write") {
        QTextStream input(stdin);
        (void)input.readLine();
        Json body = Json::object();
        body.emplace("name", "A");
        QString outcome = QStringLiteral("ok");
        try {
            test::runToEnd(api.post(QStringLiteral("/clients"), body));
        } catch (const ApiFailure &failure) {
            outcome = failure.code();
        }
        const auto pending = test::runToEnd(journal->pending(api.writeScope()));
        say(QStringLiteral("result ") + outcome);
        for (const auto &record : pending) {
            say(QStringLiteral("key ") + record.operation());
        }
        return 0;
    }
    // The binding started a pass; wait for the journal to empty.
    size_t left = 0;
    for (int round = 0; round < 200; ++round) {
        left = test::runToEnd(journal->pending(api.writeScope())).size();
        if (left == 0) {
            break;
        }
        test::runToEnd(sleepFor(std::chrono::milliseconds(50)));
    }
    say(QStringLiteral("pending %1").arg(left));
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return rarade::run(app.arguments());
}
