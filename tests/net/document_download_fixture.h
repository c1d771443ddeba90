#pragma once

#include "app/net/http/curl_transport.h"
#include "app/net/office/storage_descriptor.h"
#include "tests/net/api_client_fixture.h"
#include "tests/support/object_storage.h"
#include "tests/support/read_only_router.h"

#include <nlohmann/json.hpp>

#include <memory>

// What the download tests share: object storage is a second fake server serving the storage
// host over TLS, reached through the transport's connect-to entry, and a node that answers from a
// script.
namespace rarade::test {

inline const QString documentId = QStringLiteral("7f3e2d1c-0b9a-4877-a665-544332211000");

// A node whose answers the test sets per path; paths without one are left to the server.
class ScriptedNode final : public ReadOnlyRouter {
public:
    Task<std::optional<NodeResponse>> get(
        QString, QString, QString path, HttpHeaders, GetOptions options) override
    {
        asked.push_back({ path, options.maximum });
        const auto it = answers.find(path);
        if (it == answers.end()) {
            co_return std::nullopt;
        }
        co_return NodeResponse(it->second); // a copy: co_return moves from an lvalue
    }
    std::map<QString, NodeResponse> answers;
    std::vector<std::pair<QString, qint64>> asked;
};

template<class T> struct Watched {
    bool done = false;
    std::optional<T> value;
    std::optional<ApiFailure> failure;
};

template<class T> QCoro::Task<> observeInto(Task<T> task, std::shared_ptr<Watched<T>> out)
{
    try {
        auto value = co_await std::move(task);
        out->value.emplace(std::move(value));
    } catch (const ApiFailure &failure) {
        out->failure.emplace(failure);
    }
    out->done = true;
}

template<class T> std::shared_ptr<Watched<T>> watchTask(Task<T> task)
{
    auto out = std::make_shared<Watched<T>>();
    (void)observeInto<T>(std::move(task), out);
    return out;
}

template<class T> ApiFailure failureOfTask(Task<T> task)
{
    auto watched = watchTask<T>(std::move(task));
    EXPECT_TRUE(processUntil([&watched] { return watched->done; }, std::chrono::seconds(20)));
    EXPECT_TRUE(watched->failure.has_value());
    return watched->failure.value_or(ApiFailure(QStringLiteral("no failure")));
}

// Signs out while the answer of the task that start begins streams from origin (a chunk every
// 40 ms, for well over a second) and returns the task's failure, which must come at the next chunk
// rather than at the end of the body.
template<class T>
std::optional<ApiFailure> failureOfSignOutWhileStreaming(
    ApiClient &api, const FakeOfficeServer &origin, const std::function<Task<T>()> &start)
{
    const int before = origin.requestCount();
    auto watched = watchTask<T>(start());
    EXPECT_TRUE(processUntil([&] { return origin.requestCount() == before + 1; }));
    processUntil([] { return false; }, std::chrono::milliseconds(150));
    EXPECT_FALSE(watched->done);
    runToEnd(api.discardToken());
    EXPECT_TRUE(processUntil([&] { return watched->done; }, std::chrono::milliseconds(500)));
    return watched->failure;
}

class DocumentTransferTest : public ApiClientTest {
protected:
    // A signed-in client whose object storage is storage_, bound to directOffice.
    ApiClient &storageClient(ApiClient::Options options = {})
    {
        CurlTransport::Options transport;
        transport.trustedRootPem = TestCertificates::instance().caCertificatePem();
        transport.connectTo = { storage_.connectToFrom(storageHost) };
        options.objectStorageClient = std::make_unique<CurlTransport>(std::move(transport));
        if (!options.clock) {
            options.clock = &stopwatch_;
        }
        auto &api = signedIn(QStringLiteral("tok-secret-1"), std::move(options));
        api.bindDirectIdentity(QStringLiteral("user-1"), directOffice);
        return api;
    }
    ApiClient &nodeClient(ApiClient::Options options = {})
    {
        options.makeRouter = [this](ManagedHttpClient &) {
            auto made = std::make_unique<ScriptedNode>();
            node_ = made.get();
            return made;
        };
        return storageClient(std::move(options));
    }
    void describe(const Json &descriptor)
    {
        server_.route(
            "GET", "/api/v1/storage/direct-download", FakeReply { .body = json::compact(descriptor) });
    }
    void TearDown() override
    {
        storage_.releaseAll();
        ApiClientTest::TearDown();
    }

    // Only the download's stopwatch reads it: moving it fires none of the client's time limits.
    ManualTime stopwatch_;
    FakeOfficeServer storage_ { FakeOfficeServer::Mode::Https, { storageHost } };
    ScriptedNode *node_ = nullptr;
};

} // namespace rarade::test
