/*
 * Sends requests through a gate that limits concurrent transfers and the time each may take, with
 * real libcurl traffic to a fake server. The fixture's clock, server and client are shared by
 * every step of a test. Network traffic needs the event loop to run, while the gate's time limits
 * expire only when the manual clock is advanced. A test therefore sends, waits until the server
 * has counted the request, and only then advances time or releases a held reply. A slot stays
 * taken until the body is finished with, not just until the head arrives.
 */
#include "app/net/http/curl_transport.h"
#include "app/net/http/managed_http_client.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <chrono>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using test::FakeOfficeServer;
using test::FakeReply;
using test::processUntil;
using test::runToEnd;

// The gate over the real libcurl transport against the fake server; the gate's own limits run on
// hand-driven time, so minutes of waiting take milliseconds.
class ManagedHttpClientTest : public ::testing::Test {
protected:
    // The gate is built on the first call, so maxActive counts only then; a later call returns the
    // existing gate with its first limit.
    ManagedHttpClient &client(qint64 maxActive = 8)
    {
        if (!client_) {
            // Enough connections per host that every slot of the gate reaches the server at once.
            CurlTransport::Options options;
            // 16 lies above the largest gate limit used here, 8, so a request that fails to reach
            // the server is waiting for the gate and not for a libcurl connection.
            options.maxConnectionsPerHost = 16;
            client_ = std::make_unique<ManagedHttpClient>(
                std::make_unique<CurlTransport>(std::move(options)), maxActive, time_);
        }
        return *client_;
    }

    HttpRequest request(const QByteArray &method, const QByteArray &path) const
    {
        HttpRequest r;
        r.method = method;
        r.url = server_.baseUrl() + path;
        r.direct = true;
        return r;
    }

    // The route matches by path for any method, and the reply stays back until the test calls
    // release() with the same path.
    void hold(const QByteArray &path, QByteArray body = "ok")
    {
        FakeReply reply;
        reply.body = std::move(body);
        reply.holdUntilReleased = true;
        server_.route("*", path, reply);
    }

    static QByteArray readWhole(HttpResponse &response) { return runToEnd(readAll(*response.body, 1 << 20)); }

    void TearDown() override
    {
        // The gate exists only if the test called client(). The predicate never holds, so the
        // event loop runs for the full 50 ms and aborted transfers can wind up before the members
        // are destroyed.
        if (client_) {
            client_->close();
            processUntil([] { return false; }, 50ms);
        }
    }

    // Members are destroyed in reverse order: the client goes first, while the clock and the
    // server it uses still exist. Keep client_ last.
    ManualTime time_;
    FakeOfficeServer server_;
    std::unique_ptr<ManagedHttpClient> client_;
};

// Runs the task to its end and returns the message of a failure of type E. An exception of another
// type passes through and fails the test, and a task that succeeds yields a text that equals none
// of the expected messages.
template<class E> QString failureOf(Task<HttpResponse> &&task)
{
    try {
        runToEnd(std::move(task));
    } catch (const E &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<no failure of the expected kind>");
}

TEST_F(ManagedHttpClientTest, SlotsQueueInArrivalOrderAndTheQueueIsBounded)
{
    auto &gate = client(8);
    std::vector<Task<HttpResponse>> tasks;
    for (int i = 0; i < 40; ++i) {
        const QByteArray path = "/hold/" + QByteArray::number(i);
        hold(path);
        tasks.push_back(gate.send(request("GET", path)));
    }
    // Of the 40 requests 8 hold slots and 32 wait, which fills the queue.
    ASSERT_TRUE(processUntil([&] { return server_.requestCount() == 8; }));
    EXPECT_EQ(gate.active(), 8);
    EXPECT_EQ(gate.queued(), 32);

    auto busy = gate.send(request("GET", "/hold/40"));
    // Checked without running the event loop, so the refusal has to happen inside send() itself.
    ASSERT_TRUE(busy.isReady()) << "the 41st request fails at once";
    EXPECT_EQ(failureOf<ClientError>(std::move(busy)), QStringLiteral("Transport busy"));

    // Finishing one hands its slot to the first waiter; the count never passes the limit.
    server_.release("/hold/0");
    auto first = runToEnd(std::move(tasks[0]));
    EXPECT_EQ(readWhole(first), QByteArray("ok"));
    // Reading the first body to its end freed the slot. The ninth request reaches the server and
    // 31 of the 32 waiters remain.
    ASSERT_TRUE(processUntil([&] { return server_.requestCount() == 9; }));
    EXPECT_EQ(gate.active(), 8);
    EXPECT_EQ(gate.queued(), 31);

    // The fourth request ends before the second and third, and by cancelling its body instead of
    // reading it. Neither changes who is next in the queue.
    server_.release("/hold/3");
    auto fourth = runToEnd(std::move(tasks[3]));
    fourth.body->cancel();
    ASSERT_TRUE(processUntil([&] { return server_.requestCount() == 10; }));
    const auto seen = server_.requests();
    // Only the entries from index 8 on have a fixed order, because each was sent when a slot came
    // free. The first eight ran at the same time and may arrive in any order.
    EXPECT_EQ(seen[8].path, QByteArray("/hold/8"));
    EXPECT_EQ(seen[9].path, QByteArray("/hold/9"));
    EXPECT_EQ(gate.active(), 8);
}

TEST_F(ManagedHttpClientTest, AWaiterWithoutASlotInTimeLeavesTheQueue)
{
    auto &gate = client(1);
    hold("/a");
    auto a = gate.send(request("GET", "/a"));
    ASSERT_TRUE(processUntil([&] { return server_.requestCount() == 1; }));
    auto b = gate.send(request("GET", "/b"));
    // The wait for a slot ends at exactly 12,000 ms. Request a is still alive then, since a GET
    // has 25 s for its headers.
    time_.advance(11'999ms);
    EXPECT_FALSE(b.isReady());
    time_.advance(1ms);
    EXPECT_THROW(runToEnd(std::move(b)), TimeoutError);
    EXPECT_EQ(gate.queued(), 0);

    auto c = gate.send(request("GET", "/c"));
    EXPECT_EQ(gate.queued(), 1);
    server_.release("/a");
    auto responseA = runToEnd(std::move(a));
    EXPECT_EQ(readWhole(responseA), QByteArray("ok"));
    auto responseC = runToEnd(std::move(c));
    // No route exists for /c, so a 404 proves that the request reached the server, while the count
    // for /b shows that the expired waiter was never sent.
    EXPECT_EQ(responseC.status, 404) << "the slot went to the following waiter";
    EXPECT_EQ(server_.requestCount("/b"), 0);
}

TEST_F(ManagedHttpClientTest, HeaderLimitDependsOnMethodAndPath)
{
    struct Row {
        QByteArray method;
        QByteArray path;
        Milliseconds limit;
    };
    // Both the method and the path decide: a GET under document-intelligence still has 25 s, and a
    // PUT has 780 s for the extract path but 60 s elsewhere.
    const Row rows[] = {
        { "GET", "/document-intelligence/jobs/1", 25s },
        { "POST", "/document-intelligence/extract", 780s },
        { "PUT", "/document-intelligence/extract", 780s },
        { "PUT", "/cases/7", 60s },
        { "DELETE", "/cases/7", 60s },
    };
    auto &gate = client();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.method.toStdString() + " " + row.path.toStdString());
        EXPECT_EQ(ManagedHttpClient::headerLimit(row.method, row.path), row.limit);
        hold(row.path);
        // Some paths occur in two rows and the server's count keeps growing, so arrival is
        // measured against the count before this row.
        const int before = server_.requestCount(row.path);
        auto task = gate.send(request(row.method, row.path));
        ASSERT_TRUE(processUntil([&] { return server_.requestCount(row.path) == before + 1; }));
        // Tests both sides of the limit: for 25 s the task is still pending at 24,999 ms and fails
        // at 25,000 ms.
        time_.advance(row.limit - 1ms);
        EXPECT_FALSE(task.isReady());
        time_.advance(1ms);
        EXPECT_EQ(failureOf<TimeoutError>(std::move(task)), QStringLiteral("Transport headers timed out"));
        EXPECT_EQ(gate.active(), 0) << "the slot is returned";
        // The late answer goes nowhere: the aborted connection is dropped.
        server_.release(row.path);
        EXPECT_TRUE(processUntil([&] { return server_.openConnections() == 0; }));
    }
}

// The longer of the two limits applies: 120 s beats the gate's 60 s, while 10 s loses to 25 s and
// 90 s loses to 780 s.
TEST_F(ManagedHttpClientTest, ARequestsOwnLongerHeaderLimitReplacesTheGatesOnly)
{
    struct Row {
        const char *what;
        QByteArray method;
        QByteArray path;
        std::optional<Milliseconds> own;
        // When the held head is let go; nullopt: never, and the limit ends the request.
        std::optional<Milliseconds> answerAt;
        Milliseconds limit;
    };
    // The answer times lie between the gate's limit and the request's own. An answer after 100 s
    // would be too late for a POST's usual 60 s but fits in 120 s; likewise 40 s lies between 25 s
    // and 45 s.
    const Row rows[] = {
        { "node upload answered after 100 s", "POST", "/api/v1/documents/upload", 120s, 100s, 120s },
        { "node upload never answered", "POST", "/api/v1/documents/upload", 120s, std::nullopt, 120s },
        { "object storage head after 40 s", "GET", "/bucket/object", 45s, 40s, 45s },
        { "GET without its own", "GET", "/cases", std::nullopt, std::nullopt, 25s },
        { "POST without its own", "POST", "/cases", std::nullopt, std::nullopt, 60s },
        { "a shorter own limit keeps the gate's", "GET", "/cases", 10s, std::nullopt, 25s },
        { "a shorter own limit keeps document intelligence's", "POST", "/document-intelligence/extract", 90s,
            std::nullopt, 780s },
    };
    auto &gate = client();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        HttpRequest sent = request(row.method, row.path);
        sent.headerLimit = row.own;
        // Must come before the send, which moves the request away.
        EXPECT_EQ(ManagedHttpClient::headerLimit(sent), row.limit);
        hold(row.path);
        const int before = server_.requestCount(row.path);
        auto task = gate.send(std::move(sent));
        ASSERT_TRUE(processUntil([&] { return server_.requestCount(row.path) == before + 1; }));
        if (row.answerAt) {
            time_.advance(*row.answerAt);
            ASSERT_FALSE(task.isReady());
            server_.release(row.path);
            auto response = runToEnd(std::move(task));
            EXPECT_EQ(response.status, 200);
            EXPECT_EQ(readWhole(response), QByteArray("ok"));
        } else {
            time_.advance(row.limit - 1ms);
            EXPECT_FALSE(task.isReady());
            time_.advance(1ms);
            EXPECT_EQ(
                failureOf<TimeoutError>(std::move(task)), QStringLiteral("Transport headers timed out"));
            server_.release(row.path);
        }
        EXPECT_EQ(gate.active(), 0);
    }
}

TEST_F(ManagedHttpClientTest, SilentBodyStallsOnlyWhileRead)
{
    FakeReply stalling;
    stalling.body = QByteArray(100, 'x');
    // The server sends 10 of the 100 bytes and then goes silent, so the first chunk arrives and
    // the second never does.
    stalling.stallAfter = 10;
    server_.route("GET", "/stall", stalling);
    auto &gate = client();

    auto response = runToEnd(gate.send(request("GET", "/stall")));
    auto chunk = runToEnd(response.body->next());
    ASSERT_TRUE(chunk);
    EXPECT_EQ(*chunk, QByteArray(10, 'x'));

    // Paused for longer than the limit: never timed out.
    response.body->pause();
    // 100 s is more than twice the 45 s stall limit, yet the paused body keeps its slot.
    time_.advance(100s);
    EXPECT_EQ(gate.active(), 1);
    response.body->resume();

    auto waiting = response.body->next();
    time_.advance(44s);
    // Gives the event loop a chance to deliver a failure that came too early, before the task is
    // checked.
    processUntil([] { return false; }, 20ms);
    EXPECT_FALSE(waiting.isReady()) << "after a resume the next chunk has the whole limit again";
    time_.advance(1s);
    try {
        runToEnd(std::move(waiting));
        FAIL() << "expected the body to stall";
    } catch (const TimeoutError &e) {
        EXPECT_STREQ(e.what(), "Transport response stalled");
    }
    EXPECT_EQ(gate.active(), 0);
}

TEST_F(ManagedHttpClientTest, UnreadBodyFreesItsSlotAndIsThenUnavailable)
{
    server_.route("GET", "/doc", FakeReply { .body = QByteArray(1000, 'd') });
    auto &gate = client();
    auto response = runToEnd(gate.send(request("GET", "/doc")));
    EXPECT_EQ(gate.active(), 1);
    // Nobody has asked for a chunk, so this is the limit on an unread body. It gives a ClientError
    // on the later read, where a stall during a read gives a TimeoutError.
    time_.advance(45s);
    EXPECT_EQ(gate.active(), 0);
    try {
        runToEnd(response.body->next());
        FAIL() << "expected the body to be unavailable";
    } catch (const ClientError &e) {
        EXPECT_STREQ(e.what(), "Transport response unavailable");
    }
}

TEST_F(ManagedHttpClientTest, PausedUnreadBodyKeepsItsSlotAndCancelFreesIt)
{
    server_.route("GET", "/doc", FakeReply { .body = QByteArray(5000, 'p') });
    auto &gate = client();
    auto response = runToEnd(gate.send(request("GET", "/doc")));
    response.body->pause();
    // A pause suspends the limit on unread bodies too, and after the resume all 5000 bytes still
    // arrive.
    time_.advance(10min);
    EXPECT_EQ(gate.active(), 1);
    response.body->resume();
    EXPECT_EQ(readWhole(response), QByteArray(5000, 'p'));
    EXPECT_EQ(gate.active(), 0);

    auto second = runToEnd(gate.send(request("GET", "/doc")));
    EXPECT_EQ(gate.active(), 1);
    second.body->cancel();
    EXPECT_EQ(gate.active(), 0) << "a cancelled body frees its slot at once";
}

TEST_F(ManagedHttpClientTest, CloseFailsWaitersAbortsRunningAndIsFinal)
{
    auto &gate = client(2);
    hold("/r1");
    hold("/r2");
    auto r1 = gate.send(request("GET", "/r1"));
    auto r2 = gate.send(request("GET", "/r2"));
    // Both slots must be in use at the server before close(), so that the next three requests are
    // certain to be waiters.
    ASSERT_TRUE(processUntil([&] { return server_.requestCount() == 2; }));
    std::vector<Task<HttpResponse>> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(gate.send(request("GET", "/w")));
    }
    gate.close();
    for (auto &task : waiting) {
        EXPECT_EQ(failureOf<ClientError>(std::move(task)), QStringLiteral("Transport closed"));
    }
    EXPECT_THROW(runToEnd(std::move(r1)), ClientError);
    EXPECT_THROW(runToEnd(std::move(r2)), ClientError);
    EXPECT_EQ(gate.active(), 0);
    // A second close() must do no harm; TearDown() calls it once more.
    gate.close();
    EXPECT_EQ(
        failureOf<ClientError>(gate.send(request("GET", "/later"))), QStringLiteral("Transport closed"));
    EXPECT_TRUE(processUntil([&] { return server_.openConnections() == 0; }));
    EXPECT_EQ(server_.requestCount("/w"), 0);
}

TEST_F(ManagedHttpClientTest, ResponseNamesTheCallersRequestAndSendsFinalizedHeaders)
{
    server_.route("POST", "/upload", FakeReply { .status = 201, .body = "{}" });
    auto form = std::make_shared<MultipartBody>();
    form->addField("note", "نص");
    auto request_ = request("POST", "/upload");
    request_.headers.add("X-Request-Id", "r-1");
    request_.body = std::shared_ptr<const MultipartBody>(form);
    // The request is passed as a copy, since its fields are compared with the response afterwards.
    auto response = runToEnd(client().send(request_));
    EXPECT_EQ(response.status, 201);
    ASSERT_TRUE(response.request);
    EXPECT_EQ(response.request->url, request_.url);
    EXPECT_EQ(response.request->headers.value("X-Request-Id"), QByteArray("r-1"));
    EXPECT_EQ(readWhole(response), QByteArray("{}"));
    const auto seen = server_.requests();
    ASSERT_EQ(seen.size(), 1u);
    // The caller set no Content-Type. It is derived from the form on sending, and its boundary
    // must be the one that separates the parts in the body.
    EXPECT_EQ(seen[0].header("Content-Type"), "multipart/form-data; boundary=" + form->boundary());
    EXPECT_EQ(seen[0].header("X-Request-Id"), QByteArray("r-1"));
    EXPECT_TRUE(seen[0].body.contains("نص"));
}

} // namespace
} // namespace rarade
