// The whole exchange over the real libcurl transport against the fake server; its own limit runs
// on hand-driven time.
#include "app/net/http/curl_transport.h"
#include "app/net/http/whole_exchange.h"

#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using test::FakeOfficeServer;
using test::FakeReply;
using test::processUntil;
using test::runToEnd;

// Runs exchangeWhole() with a real connection but a manual clock: bytes move in real time, while
// the 30 s limit moves only when a test advances time_.
class WholeExchangeTest : public ::testing::Test {
protected:
    HttpRequest request(const QByteArray &path, AbortSignal abort = {}) const
    {
        HttpRequest r;
        r.url = server_.baseUrl() + path;
        r.direct = true;
        r.abort = std::move(abort);
        return r;
    }

    // A null tooLarge leaves the wording of an oversized answer to the exchange; otherwise that
    // exception is the failure.
    Task<WholeAnswer> exchange(HttpRequest sent, qint64 maxBytes, std::exception_ptr tooLarge = nullptr)
    {
        ExchangeLimits limits {
            .within = 30s, .maxBytes = maxBytes, .timeoutMessage = "Exchange timed out", .tooLarge = tooLarge
        };
        return exchangeWhole(transport_, std::move(sent), std::move(limits), time_);
    }

    // Turns the outcome into text, so that a test can compare it in one line. Success gives a
    // marker that equals no expected message, and an exception not derived from Error passes
    // through and fails the test.
    static QString failureOf(Task<WholeAnswer> &&task)
    {
        try {
            runToEnd(std::move(task));
        } catch (const Error &e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("<no failure>");
    }

    // Members are destroyed in reverse order, so the transport goes first, while the server and
    // the clock it was used with still exist.
    ManualTime time_;
    FakeOfficeServer server_;
    CurlTransport transport_;
};

TEST_F(WholeExchangeTest, ReadsTheWholeAnswerUpToItsCap)
{
    // The cap is inclusive: five bytes pass a cap of 5 and six do not. The second row arrives as
    // 70,000, 70,000 and 60,000 bytes, so the pieces must be joined and their sum, not each piece,
    // held against the cap.
    const struct {
        const char *what;
        FakeReply reply;
        qint64 maxBytes;
        // The caller names the failure of a body past the cap.
        bool ownFailure;
        // Empty: the whole answer comes back as sent.
        const char *failure;
    } rows[] = {
        { "exactly the cap", FakeReply { .status = 201, .body = "12345" }, 5, false, "" },
        { "in pieces", FakeReply { .body = QByteArray(200'000, 'p'), .chunkSize = 70'000 }, 200'000, false,
            "" },
        { "one byte past the cap", FakeReply { .body = "123456" }, 5, false, "Response exceeds limit" },
        { "past the cap with the caller's own failure", FakeReply { .body = "123456" }, 5, true,
            "Answer refused" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        server_.route("GET", "/answer", row.reply);
        const auto refusal = row.ownFailure ? std::make_exception_ptr(StateError("Answer refused")) : nullptr;
        auto task = exchange(request("/answer"), row.maxBytes, refusal);
        // An empty text marks a row that must succeed.
        if (!*row.failure) {
            const WholeAnswer answer = runToEnd(std::move(task));
            EXPECT_EQ(answer.status, row.reply.status);
            EXPECT_EQ(answer.body, row.reply.body);
        } else {
            EXPECT_EQ(failureOf(std::move(task)), QString::fromUtf8(row.failure));
        }
    }
}

TEST_F(WholeExchangeTest, GivingUpEndsTheRequestButNeverFiresTheCallersSignal)
{
    FakeReply held { .body = "late", .holdUntilReleased = true };
    server_.route("GET", "/held", held);
    AbortSignal callers;
    auto task = exchange(request("/held", callers), 1024);
    // Time may move only after the request has arrived; the closing of this one connection is what
    // later proves the abort.
    ASSERT_TRUE(processUntil([&] { return server_.openConnections() == 1 && server_.requestCount() == 1; }));
    // Stops 1 ms short of the limit, and the loop below runs for 20 ms so that an early timeout
    // would be noticed.
    time_.advance(30s - 1ms);
    processUntil([] { return false; }, 20ms);
    EXPECT_FALSE(task.isReady());
    time_.advance(1ms);
    EXPECT_EQ(failureOf(std::move(task)), QStringLiteral("Exchange timed out"));
    EXPECT_TRUE(processUntil([&] { return server_.openConnections() == 0; })) << "the request was aborted";
    // The caller may share its signal with other requests, so a timeout here must not end those as
    // well.
    EXPECT_FALSE(callers.aborted());
    server_.releaseAll();
}

TEST_F(WholeExchangeTest, TheCallersSignalEndsTheExchange)
{
    FakeReply held { .body = "late", .holdUntilReleased = true };
    server_.route("GET", "/held", held);
    const struct {
        const char *what;
        // The request's signal made of the caller's.
        std::function<AbortSignal(const AbortSignal &)> of;
    } rows[] = {
        { "the caller's own", [](const AbortSignal &callers) { return callers; } },
        // As the road sends it: a signal of the request alone, which only the request holds.
        { "a child only the request holds",
            [](const AbortSignal &callers) { return AbortSignal::childOf(callers); } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The count goes on from row to row, so each waits for one request more than before.
        const int before = server_.requestCount();
        AbortSignal callers;
        auto task = exchange(request("/held", row.of(callers)), 1024);
        ASSERT_TRUE(processUntil([&] { return server_.requestCount() == before + 1; }));
        callers.abort();
        EXPECT_THROW(runToEnd(std::move(task)), ClientError);
        // Also leaves no connection open for the next row.
        EXPECT_TRUE(processUntil([&] { return server_.openConnections() == 0; }));
    }
    // Released only after both rows, so that an answer could not end an exchange in place of the
    // signal.
    server_.releaseAll();
}

} // namespace
} // namespace rarade
