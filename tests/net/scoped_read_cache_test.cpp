/*
 * Checks a cache that answers repeated reads from memory and otherwise runs the loader passed with
 * the read. The fixture drives it with hand-moved time, so expiry is tested to the millisecond,
 * and a load counter tells a hit from a miss. Loaders either answer at once or wait on a
 * Completion, which lets a test put an invalidation, a time step or a second read between the
 * start and the end of a load. Together the tests fix what makes up a key, how long an entry
 * lives, and how the limits on entries and bytes evict.
 */
#include "app/net/api/scoped_read_cache.h"

#include "app/net/api/api_failure.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using test::runToEnd;

// The counter goes up when a load runs, not when a read is made, so a hit leaves it unchanged. The
// value is a parameter and therefore lives in the coroutine's own frame.
Task<Json> ready(Json value, int *loads)
{
    ++*loads;
    co_return value;
}

// Copies of a Completion share one state: the test completes its own copy and the one waiting here
// resumes. These loads do not touch the fixture's counter.
Task<Json> held(Completion<Json> completion)
{
    co_return co_await completion;
}

// A JSON text answer whose compact form is exactly size bytes: a string of size - 2 letters.
Json ofSize(qint64 size, char letter = 'x')
{
    // The two bytes taken off are the quotation marks, so ofSize(100) holds 98 letters. The letter
    // must be plain ASCII that JSON does not escape, and size at least 2, or the conversion to
    // size_t wraps around.
    return Json(std::string(size_t(size - 2), letter));
}

// Each call builds an equal but separate context, so hits in these tests depend on the values and
// not on the object passed.
RequestContext context()
{
    return RequestContext { QStringLiteral("https://office.example"), 1, QStringLiteral("12345"),
        QStringLiteral("token-a") };
}

const QString documentTypes = QStringLiteral("/office/document-types");

class ScopedReadCacheTest : public ::testing::Test {
protected:
    // Reads path in context through the cache with a loader that answers value at once.
    Json read(const QString &path, Json value, const RequestContext &in = context(),
        const url::QueryItems &query = {})
    {
        return runToEnd(cache.read(in, path, query, [this, value] { return ready(value, &loads); }));
    }

    // Must stay declared before the cache, which is constructed from it and has to be destroyed
    // first.
    ManualTime time;
    ScopedReadCache cache { time };
    int loads = 0;
};

// The load starts at 0 s and ends at 5 s. A read at 34.999 s is still a hit, and one at 35 s loads
// again; counting from the start would have expired the entry at 30 s.
TEST_F(ScopedReadCacheTest, AnEntryLivesThirtySecondsFromTheEndOfItsLoad)
{
    Completion<Json> load;
    Task<Json> first = cache.read(context(), documentTypes, {}, [load] { return held(load); });
    time.advance(5s);
    load.complete(Json::parse(R"([{"id":1}])"));
    EXPECT_EQ(runToEnd(std::move(first)), Json::parse(R"([{"id":1}])"));

    time.advance(29'999ms);
    EXPECT_EQ(read(documentTypes, Json("second")), Json::parse(R"([{"id":1}])"));
    EXPECT_EQ(loads, 0);
    time.advance(1ms);
    EXPECT_EQ(read(documentTypes, Json("second")), Json("second"));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(cache.entries(), 1);
}

// Loaded at 0 s and hit at 20 s, the entry still ends at 30 s. Had the hit renewed it, the third
// read would return 1 with a single load.
TEST_F(ScopedReadCacheTest, AHitIsNotRenewedByBeingRead)
{
    (void)read(documentTypes, Json(1));
    time.advance(20s);
    (void)read(documentTypes, Json(2));
    time.advance(10s);
    EXPECT_EQ(read(documentTypes, Json(3)), Json(3));
    EXPECT_EQ(loads, 2);
}

// The first change is made to the value handed out by the miss, the second to one handed out by a
// hit, so both ways out of the cache are covered.
TEST_F(ScopedReadCacheTest, EveryCallerGetsACopyOfItsOwn)
{
    Json mine = read(documentTypes, Json::parse(R"({"items":[{"name":"a"}]})"));
    mine["items"][0]["name"] = "changed";
    Json theirs = read(documentTypes, Json());
    EXPECT_EQ(theirs, Json::parse(R"({"items":[{"name":"a"}]})"));
    theirs["items"].clear();
    EXPECT_EQ(read(documentTypes, Json()), Json::parse(R"({"items":[{"name":"a"}]})"));
    EXPECT_EQ(loads, 1);
}

TEST_F(ScopedReadCacheTest, OnlyAnswersOfAtMostTheByteLimitAreStored)
{
    // One byte over the limit still reaches the caller in full; it is only not stored, so the next
    // read of the same path loads again.
    EXPECT_EQ(read(QStringLiteral("/big"), ofSize(ScopedReadCache::maxBytes + 1)),
        ofSize(ScopedReadCache::maxBytes + 1));
    EXPECT_EQ(cache.entries(), 0);
    EXPECT_EQ(cache.bytes(), 0);
    (void)read(QStringLiteral("/big"), Json());
    EXPECT_EQ(loads, 2);
    cache.invalidate();

    // Exactly the limit is stored, evicting older entries until it fits.
    (void)read(QStringLiteral("/a"), ofSize(100));
    (void)read(QStringLiteral("/b"), ofSize(200));
    EXPECT_EQ(cache.bytes(), 300);
    (void)read(QStringLiteral("/full"), ofSize(ScopedReadCache::maxBytes));
    // The new entry needs the whole limit, so both /a and /b have to go.
    EXPECT_EQ(cache.entries(), 1);
    EXPECT_EQ(cache.bytes(), ScopedReadCache::maxBytes);
    loads = 0;
    EXPECT_EQ(read(QStringLiteral("/full"), Json()), ofSize(ScopedReadCache::maxBytes));
    EXPECT_EQ(loads, 0);
}

TEST_F(ScopedReadCacheTest, SizesCountUtf8BytesOfTheCompactText)
{
    // Two bytes per letter in UTF-8, and the server's spacing is not kept.
    (void)read(QStringLiteral("/arabic"), Json::parse(R"({ "name" : "قضية" })"));
    // The four Arabic letters take 8 bytes and the rest of the compact text 11, which makes 19.
    EXPECT_EQ(cache.bytes(), qint64(std::string(R"({"name":"قضية"})").size()));
}

TEST_F(ScopedReadCacheTest, TheSeventeenthEntryEvictsTheLeastRecentlyUsed)
{
    for (int i = 0; i < 16; ++i) {
        (void)read(QStringLiteral("/p%1").arg(i), Json(i));
    }
    EXPECT_EQ(cache.entries(), 16);
    // A hit makes /p0 the most recently used, so /p1 is now the oldest.
    EXPECT_EQ(read(QStringLiteral("/p0"), Json()), Json(0));
    (void)read(QStringLiteral("/p16"), Json(16));
    EXPECT_EQ(cache.entries(), 16);
    loads = 0;
    // /p0 and /p2 are read before /p1, because loading /p1 again stores a seventeenth entry and
    // evicts another one.
    EXPECT_EQ(read(QStringLiteral("/p0"), Json()), Json(0));
    EXPECT_EQ(read(QStringLiteral("/p2"), Json()), Json(2));
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(read(QStringLiteral("/p1"), Json("again")), Json("again"));
    EXPECT_EQ(loads, 1);
}

// /a is loaded at 0 s and /b at 10 s. At 30 s /a has ended while /b is 20 s old, so the total is
// 50'000 + 200'000 once /c is stored, and /b is still a hit.
TEST_F(ScopedReadCacheTest, BytesOfEvictedAndExpiredEntriesAreGivenBack)
{
    (void)read(QStringLiteral("/a"), ofSize(200'000));
    time.advance(10s);
    (void)read(QStringLiteral("/b"), ofSize(50'000));
    EXPECT_EQ(cache.bytes(), 250'000);
    // /a expires; /c then fits beside /b without evicting it.
    time.advance(20s);
    (void)read(QStringLiteral("/c"), ofSize(200'000));
    EXPECT_EQ(cache.entries(), 2);
    EXPECT_EQ(cache.bytes(), 250'000);
    loads = 0;
    (void)read(QStringLiteral("/b"), Json());
    EXPECT_EQ(loads, 0);
}

TEST_F(ScopedReadCacheTest, InvalidateEmptiesAndKeepsLoadsUnderWayFromBeingStored)
{
    (void)read(documentTypes, Json(1));
    Completion<Json> load;
    Task<Json> running = cache.read(context(), QStringLiteral("/other"), {}, [load] { return held(load); });
    cache.invalidate();
    EXPECT_EQ(cache.entries(), 0);
    EXPECT_EQ(cache.bytes(), 0);
    load.complete(Json("late"));
    // The caller who started the load still gets the answer; the invalidation only keeps it out of
    // the cache.
    EXPECT_EQ(runToEnd(std::move(running)), Json("late"));
    EXPECT_EQ(cache.entries(), 0);
    EXPECT_EQ(read(documentTypes, Json(2)), Json(2));
    EXPECT_EQ(loads, 2);
}

// Covers a loader that throws without waiting and one that fails after the read is already under
// way. Neither may leave an entry behind, so the last read has to load.
TEST_F(ScopedReadCacheTest, AFailedLoadReachesTheCallerAndStoresNothing)
{
    Task<Json> failing = cache.read(context(), documentTypes, {},
        []() -> Task<Json> { throw ApiFailure(QStringLiteral("error"), { .status = 500 }); });
    EXPECT_THROW((void)runToEnd(std::move(failing)), ApiFailure);
    Completion<Json> load;
    Task<Json> pending = cache.read(context(), documentTypes, {}, [load] { return held(load); });
    load.fail(ApiFailure::invalidResponse());
    EXPECT_THROW((void)runToEnd(std::move(pending)), ApiFailure);
    EXPECT_EQ(cache.entries(), 0);
    EXPECT_EQ(read(documentTypes, Json(1)), Json(1));
    EXPECT_EQ(loads, 1);
}

// The second load ends first and stores 10 bytes, then the first ends and replaces them with 20. A
// total of 20 rather than 30 shows that the replaced entry's bytes were given back.
TEST_F(ScopedReadCacheTest, ConcurrentMissesBothLoadAndTheLaterStoreWins)
{
    Completion<Json> early;
    Completion<Json> late;
    Task<Json> first = cache.read(context(), documentTypes, {}, [early] { return held(early); });
    Task<Json> second = cache.read(context(), documentTypes, {}, [late] { return held(late); });
    late.complete(ofSize(10, 'l'));
    early.complete(ofSize(20, 'e'));
    EXPECT_EQ(runToEnd(std::move(first)), ofSize(20, 'e'));
    EXPECT_EQ(runToEnd(std::move(second)), ofSize(10, 'l'));
    EXPECT_EQ(cache.entries(), 1);
    EXPECT_EQ(cache.bytes(), 20);
    EXPECT_EQ(read(documentTypes, Json()), ofSize(20, 'e'));
}

TEST_F(ScopedReadCacheTest, EntriesAreNeverServedToAnotherContextOrQuery)
{
    (void)read(documentTypes, Json("a"));
    RequestContext otherUser = context();
    otherUser.token = QStringLiteral("token-b");
    RequestContext signedOut = context();
    signedOut.token.reset();
    RequestContext otherOffice = context();
    otherOffice.office = QStringLiteral("67890");
    RequestContext otherServer = context();
    otherServer.server = QStringLiteral("https://other.example");
    RequestContext nextGeneration = context();
    nextGeneration.generation = 2;
    // Each of these contexts differs from the first in one field, so every field is shown to be
    // part of the key by itself.
    for (const RequestContext &other : { otherUser, signedOut, otherOffice, otherServer, nextGeneration }) {
        EXPECT_EQ(read(documentTypes, Json("other"), other), Json("other"));
    }
    EXPECT_EQ(read(documentTypes, Json("q"), context(), { { QStringLiteral("kind"), QStringLiteral("x") } }),
        Json("q"));
    // One load for the first read, five for the other contexts and one for the query.
    EXPECT_EQ(loads, 7);
    // Reordered queries are one key.
    EXPECT_EQ(
        read(documentTypes, Json(), context(),
            { { QStringLiteral("b"), QStringLiteral("2") }, { QStringLiteral("a"), QStringLiteral("1") } }),
        Json());
    EXPECT_EQ(
        read(documentTypes, Json("again"), context(),
            { { QStringLiteral("a"), QStringLiteral("1") }, { QStringLiteral("b"), QStringLiteral("2") } }),
        Json());
    // Only eight entries exist by now, fewer than the sixteen allowed, so the first one is still
    // there with its own value.
    EXPECT_EQ(read(documentTypes, Json("b")), Json("a"));
    EXPECT_EQ(loads, 8);
}

} // namespace
} // namespace rarade
