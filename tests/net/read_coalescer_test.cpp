/*
 * Checks that identical reads running at the same time share one load, and that sharing ends when
 * the load does. HeldLoads supplies loaders whose results the test completes or fails by hand, so
 * a read stays in flight for as long as a test needs. The usual path is to call run several times,
 * compare started() with inFlight(), settle the pending loads and then run each returned task to
 * its end. Loads have to be settled before their tasks are run, as nothing else would finish them.
 * The text that readQueryText makes of a query is tested first, because reordered queries must
 * come out equal.
 */
#include "app/net/api/read_coalescer.h"

#include "app/net/api/api_failure.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace rarade {
namespace {

using test::runToEnd;

// Loads the test holds open: each start is counted and waits for its own Completion.
struct HeldLoads {
    // Kept in start order and never removed, so pending[i] is the load started as number i,
    // counted from 0, and the size counts finished loads too.
    std::vector<Completion<Json>> pending;

    // Takes the Completion by value so that the coroutine keeps its own copy. A reference into
    // pending would dangle once the vector grows. The copies share one outcome, which is why
    // completing pending[i] wakes the waiting load.
    static Task<Json> wait(Completion<Json> completion) { co_return co_await completion; }

    ReadCoalescer::Loader loader()
    {
        // Captures this, so the HeldLoads must outlive any call of the loader.
        return [this] {
            pending.emplace_back();
            return wait(pending.back());
        };
    }
    int started() const { return int(pending.size()); }
};

// Awaits nothing, so such a load ends without the test completing it.
Task<Json> ready(Json value)
{
    co_return value;
}

RequestContext context(const char *token = "t1")
{
    return RequestContext { QStringLiteral("https://office.example"), 3, QStringLiteral("12345"),
        QString::fromLatin1(token) };
}

// Keeps the given order and repeated keys. The tests below need both, to show what sorting does
// and that duplicates survive.
url::QueryItems query(std::initializer_list<std::pair<const char *, const char *>> items)
{
    url::QueryItems out;
    for (const auto &[key, value] : items) {
        out.emplace_back(QString::fromUtf8(key), QString::fromUtf8(value));
    }
    return out;
}

const QString cases = QStringLiteral("/cases");

TEST(ReadQueryText, SortsByUtf16KeysAndWritesAJsonObject)
{
    EXPECT_EQ(readQueryText({}), QStringLiteral("{}"));
    EXPECT_EQ(readQueryText(query({ { "page", "2" }, { "q", "a\"b" }, { "limit", "50" } })),
        QStringLiteral(R"({"limit":"50","page":"2","q":"a\"b"})"));
    EXPECT_EQ(readQueryText(query({ { "b", "1" }, { "a", "2" } })),
        readQueryText(query({ { "a", "2" }, { "b", "1" } })));
    EXPECT_NE(readQueryText(query({ { "a", "1" } })), readQueryText(query({ { "a", "2" } })));
    // A repeated key is written out each time. If the last value won, both sides would read a=2,
    // and two different requests would be taken for one.
    EXPECT_NE(readQueryText(query({ { "a", "1" }, { "a", "2" } })), readQueryText(query({ { "a", "2" } })));
    // U+10000 is written with a surrogate (D800) and so sorts before U+E000, unlike by code point.
    const QString astral = QString::fromUcs4(U"\U00010000");
    const QString privateUse = QString(QChar(0xE000));
    EXPECT_EQ(readQueryText({ { privateUse, QStringLiteral("p") }, { astral, QStringLiteral("a") } }),
        QStringLiteral("{\"") + astral + QStringLiteral("\":\"a\",\"") + privateUse
            + QStringLiteral("\":\"p\"}"));
    // Upper case before lower case: code units, not a locale's order.
    EXPECT_EQ(readQueryText(query({ { "b", "1" }, { "B", "2" } })), QStringLiteral(R"({"B":"2","b":"1"})"));
}

TEST(ReadCoalescer, ConcurrentReadsWithReorderedQueriesShareOneLoad)
{
    ReadCoalescer coalescer;
    HeldLoads loads;
    Task<Json> first
        = coalescer.run(context(), cases, query({ { "page", "1" }, { "size", "20" } }), loads.loader());
    Task<Json> second
        = coalescer.run(context(), cases, query({ { "size", "20" }, { "page", "1" } }), loads.loader());
    // Neither task has been run yet: run() calls the loader straight away, and the second call
    // joins that load.
    EXPECT_EQ(loads.started(), 1);
    EXPECT_EQ(coalescer.inFlight(), 1);

    loads.pending[0].complete(Json::parse(R"({"items":[{"id":"a"}]})"));
    Json a = runToEnd(std::move(first));
    Json b = runToEnd(std::move(second));
    EXPECT_EQ(a, b);
    // Each caller owns its result. Changing one must not show through in the other, although both
    // came from a single load.
    a["items"][0]["id"] = "changed";
    a["extra"] = true;
    EXPECT_EQ(b, Json::parse(R"({"items":[{"id":"a"}]})"));
    // Nothing is kept once the read has ended.
    EXPECT_EQ(coalescer.inFlight(), 0);
    Task<Json> later = coalescer.run(context(), cases, {}, loads.loader());
    EXPECT_EQ(loads.started(), 2);
    loads.pending[1].complete(Json::array());
    EXPECT_EQ(runToEnd(std::move(later)), Json::array());
}

TEST(ReadCoalescer, AFailureReachesEveryJoinedCallerAndTheNextCallLoadsAgain)
{
    ReadCoalescer coalescer;
    HeldLoads loads;
    std::vector<Task<Json>> callers;
    for (int i = 0; i < 3; ++i) {
        callers.push_back(coalescer.run(context(), cases, {}, loads.loader()));
    }
    ASSERT_EQ(loads.started(), 1);
    loads.pending[0].fail(ApiFailure(QStringLiteral("error"), { .status = 500 }));
    for (Task<Json> &caller : callers) {
        try {
            (void)runToEnd(std::move(caller));
            ADD_FAILURE() << "the failure did not reach a caller";
        } catch (const ApiFailure &failure) {
            EXPECT_EQ(failure.status(), 500);
        }
    }
    // A failed load is dropped just like a successful one, so the error is not handed to later
    // callers.
    EXPECT_EQ(coalescer.inFlight(), 0);
    Task<Json> again = coalescer.run(context(), cases, {}, loads.loader());
    EXPECT_EQ(loads.started(), 2);
    loads.pending[1].complete(Json::object());
    EXPECT_EQ(runToEnd(std::move(again)), Json::object());
}

TEST(ReadCoalescer, BeyondSixtyFourReadsInFlightAReadRunsUnshared)
{
    ReadCoalescer coalescer;
    HeldLoads loads;
    std::vector<Task<Json>> callers;
    // Pages 0 to 63 give 64 different keys and fill the table up to maxKeys.
    for (int i = 0; i < ReadCoalescer::maxKeys; ++i) {
        callers.push_back(coalescer.run(
            context(), cases, { { QStringLiteral("page"), QString::number(i) } }, loads.loader()));
    }
    EXPECT_EQ(coalescer.inFlight(), 64);
    // The 65th, twice: each call starts its own load, and neither is kept for sharing.
    for (int i = 0; i < 2; ++i) {
        callers.push_back(coalescer.run(context(), QStringLiteral("/tasks"), {}, loads.loader()));
    }
    EXPECT_EQ(loads.started(), 66);
    EXPECT_EQ(coalescer.inFlight(), 64);
    // The first 64 are still shared.
    callers.push_back(
        coalescer.run(context(), cases, { { QStringLiteral("page"), QStringLiteral("0") } }, loads.loader()));
    EXPECT_EQ(loads.started(), 66);

    // Load i answers with the number i, so each result tells which load a caller was attached to.
    for (int i = 0; i < loads.started(); ++i) {
        loads.pending[i].complete(Json(i));
    }
    for (size_t i = 0; i < callers.size(); ++i) {
        // There are 67 callers for 66 loads. Callers 0 to 65 each started their own load, while
        // the last one asked for page 0 again and joined load 0.
        const int expected = i == callers.size() - 1 ? 0 : int(i);
        EXPECT_EQ(runToEnd(std::move(callers[i])), Json(expected));
    }
    EXPECT_EQ(coalescer.inFlight(), 0);
}

TEST(ReadCoalescer, InvalidateStopsSharingWithReadsAlreadyInFlight)
{
    ReadCoalescer coalescer;
    HeldLoads loads;
    Task<Json> before = coalescer.run(context(), cases, {}, loads.loader());
    // Forgets the running read without cancelling it: its caller still gets "old" further down.
    coalescer.invalidate();
    EXPECT_EQ(coalescer.inFlight(), 0);
    Task<Json> after = coalescer.run(context(), cases, {}, loads.loader());
    EXPECT_EQ(loads.started(), 2);

    // The old read ends for its own caller and leaves the new read shared.
    loads.pending[0].complete(Json("old"));
    EXPECT_EQ(runToEnd(std::move(before)), Json("old"));
    // Both reads have the same key. If the old one removed the entry by key alone when it ended,
    // the count would be 0 here and the next call would start a third load.
    EXPECT_EQ(coalescer.inFlight(), 1);
    Task<Json> joined = coalescer.run(context(), cases, {}, loads.loader());
    EXPECT_EQ(loads.started(), 2);
    loads.pending[1].complete(Json("new"));
    EXPECT_EQ(runToEnd(std::move(after)), Json("new"));
    EXPECT_EQ(runToEnd(std::move(joined)), Json("new"));
}

TEST(ReadCoalescer, ReadsOfAnotherContextPathOrQueryAreNotShared)
{
    ReadCoalescer coalescer;
    HeldLoads loads;
    // Entry 0 stays as the baseline; each of the others differs from it in exactly one field.
    // Token, office, generation and server therefore each have to be part of the key, and an
    // absent token differs from a present one.
    std::vector<RequestContext> contexts(5, context());
    contexts[1].token = QStringLiteral("t2");
    contexts[2].token.reset();
    contexts[3].office = QStringLiteral("67890");
    contexts[4].generation = 4;
    RequestContext otherServer = context();
    otherServer.server = QStringLiteral("https://other.example");
    contexts.push_back(otherServer);

    std::vector<Task<Json>> callers;
    for (const RequestContext &each : contexts) {
        callers.push_back(coalescer.run(each, cases, {}, loads.loader()));
    }
    callers.push_back(coalescer.run(context(), QStringLiteral("/tasks"), {}, loads.loader()));
    callers.push_back(coalescer.run(context(), cases, query({ { "page", "2" } }), loads.loader()));
    // A key with an empty value is still a query, so this is not the same read as the one without
    // any.
    callers.push_back(coalescer.run(context(), cases, query({ { "page", "" } }), loads.loader()));
    // Six contexts, one other path and two queries make nine loads. The call that follows is the
    // tenth caller and joins the baseline's load, leaving the count at nine.
    EXPECT_EQ(loads.started(), int(callers.size()));
    // An empty query is the absent one.
    callers.push_back(coalescer.run(context(), cases, {}, loads.loader()));
    EXPECT_EQ(loads.started(), int(callers.size()) - 1);

    for (Completion<Json> &load : loads.pending) {
        load.complete(Json::object());
    }
    for (Task<Json> &caller : callers) {
        (void)runToEnd(std::move(caller));
    }
}

TEST(ReadCoalescer, LoadersThatEndAtOnceOrThrowLeaveNothingBehind)
{
    ReadCoalescer coalescer;
    EXPECT_EQ(runToEnd(coalescer.run(context(), cases, {}, [] { return ready(Json(1)); })), Json(1));
    EXPECT_EQ(coalescer.inFlight(), 0);
    // Same key as the read before. Getting 2 and not 1 shows that the finished load was neither
    // kept nor joined.
    EXPECT_EQ(runToEnd(coalescer.run(context(), cases, {}, [] { return ready(Json(2)); })), Json(2));

    // This lambda is no coroutine, so it throws while being called, before any Task exists. run()
    // must not let that escape: the error comes out when the returned task is run, and the entry
    // is gone afterwards.
    Task<Json> thrown
        = coalescer.run(context(), cases, {}, []() -> Task<Json> { throw ApiFailure::unauthorized(); });
    EXPECT_THROW((void)runToEnd(std::move(thrown)), ApiFailure);
    EXPECT_EQ(coalescer.inFlight(), 0);
}

} // namespace
} // namespace rarade
