#pragma once

#include "app/core/clock.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/offline/encrypted_pending_upload_store.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"
#include "tests/support/started_client.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <memory>

// A signed-in client of the upload tests over a vault and a folder that outlive it, so that a test
// can start a second client over the same files, as a restarted program would.
namespace rarade::test {

inline constexpr char uploadUser[] = "user-1";
inline constexpr char uploadOffice[] = "6f1c2b3a-4d5e-4f60-8a7b-9c0d1e2f3a4b";

class UploadClients {
public:
    explicit UploadClients(const FakeOfficeServer &server)
        : UploadClients(server.baseUrl())
    {
    }
    // Over a server at this address, for instance one in another process.
    explicit UploadClients(const QByteArray &baseUrl)
        : vault(std::make_shared<MemoryVault>(std::map<QString, QString> {
            { QStringLiteral("host"), QString::fromLatin1(baseUrl) },
            { QStringLiteral("tenant"), QStringLiteral("12345") },
            { QStringLiteral("device"), deviceKeyValue },
            { QStringLiteral("installation_secret"), secretValue },
            { QStringLiteral("token"), QStringLiteral("tok-1") },
        }))
    {
    }

    // The pending-upload store over this folder and vault.
    std::shared_ptr<offline::EncryptedPendingUploadStore> store() const
    {
        return std::make_shared<offline::EncryptedPendingUploadStore>(vault, native::PosixFiles::system(),
            dir.path() + QStringLiteral("/pending-direct-uploads"), time);
    }

    // A started client on the test's manual time; its gates on a time of their own unless told.
    std::unique_ptr<ApiClient> start(ApiClient::Options options)
    {
        options.clock = &time;
        options.timers = &time;
        if (!options.transportTimers) {
            options.transportTimers = &gateTime;
        }
        auto client = std::make_unique<ApiClient>(vault, std::move(options));
        runToEnd(client->initialize());
        return client;
    }

    mutable ManualTime time;
    ManualTime gateTime;
    QTemporaryDir dir;
    std::shared_ptr<MemoryVault> vault;
};

// The failure a task must end with (the test fails when it succeeds or fails otherwise).
template<class T> ApiFailure apiFailureOf(Task<T> task)
{
    try {
        (void)runToEnd(std::move(task));
    } catch (const ApiFailure &failure) {
        return failure;
    } catch (const std::exception &other) {
        ADD_FAILURE() << "failed otherwise: " << other.what();
        return ApiFailure(QStringLiteral("<other>"));
    }
    ADD_FAILURE() << "did not fail";
    return ApiFailure(QStringLiteral("<none>"));
}

// Starts a task and keeps its end for the test to look at while the loop runs.
struct Running {
    bool done = false;
    std::optional<Json> value;
    std::optional<ApiFailure> failure;
    std::exception_ptr other;
};

inline QCoro::Task<> keepEnd(Task<Json> task, std::shared_ptr<Running> end)
{
    try {
        auto value = co_await std::move(task);
        end->value = std::move(value);
    } catch (const ApiFailure &failure) {
        end->failure = failure;
    } catch (...) {
        end->other = std::current_exception();
    }
    end->done = true;
}

inline std::shared_ptr<Running> started(Task<Json> task)
{
    auto end = std::make_shared<Running>();
    (void)keepEnd(std::move(task), end);
    return end;
}

inline bool finished(
    const std::shared_ptr<Running> &end, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    return processUntil([&] { return end->done; }, limit);
}

} // namespace rarade::test
