/*
 * Checks how OraclePdfRangeReader builds byte ranges from chunks, caches and shares them, and
 * picks between the node and object storage. The fixture hands the reader callbacks into itself:
 * each node read is logged as "start:end" in nodeAsked_ and can then be held, failed, declined or
 * altered, while storage reads travel as real requests to storage_. The callbacks look at the
 * fixture's fields on each call, but readAhead_ is copied by reader() and must be set before it.
 * Retry pauses and timeouts follow the manual clock, whereas network traffic needs runToEnd() or
 * processUntil(). The last two tests put a real API client behind the same callbacks.
 */
#include "tests/net/api_client_fixture.h"
#include "tests/net/library_test_outcome.h"
#include "tests/support/library_test_node.h"

#include "app/net/deployment.h"
#include "app/net/office/pdf_range_reader.h"
#include "tests/support/counting_timers.h"

// The PDF range reader: chunks and ranges from the office node (a scripted node, and once the real
// chain through the library range read), its cache, the node's retries, and object storage played
// by the fake server over TLS under the storage host's own name.
namespace rarade::test {
namespace {

using namespace std::chrono_literals;

const QString storageHost = QStringLiteral("storage.rarade.om");
// Names the stored object with 64 lower-case hex digits, the form that the test of refused
// addresses departs from in case and length.
const QByteArray digest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
const QByteArray objectPath = "/rarade-legal-library/platform/zeziv-library/source-files/" + digest + ".pdf";
const QString nodeIdentity
    = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
// The longest chunk a read may ask for, and the step by which a longer range is divided.
constexpr qint64 kib256 = 262'144;

// The escaped query must reach storage exactly as written, and the fragment must not be sent; the
// object storage test compares the query it receives with this one.
QByteArray addressOf(const QByteArray &path = objectPath)
{
    return "https://storage.rarade.om" + path + "?X-Amz-Signature=c2lnbg%3D%3D#page=3";
}

// Needs a pointer that holds an exception, since rethrow_exception() does not accept null. An
// exception other than ApiFailure passes through and fails the test.
ApiFailure failureOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiFailure &failure) {
        return failure;
    }
    return ApiFailure(QStringLiteral("<none>"));
}

// An expected status of nullopt is a check too: the failure must then carry no status at all.
void expectFailure(const ApiFailure &failure, const char *code, std::optional<int> status)
{
    EXPECT_EQ(failure.code(), QString::fromLatin1(code));
    EXPECT_EQ(failure.status(), status);
}

// A read that the test watches while it runs.
struct Watched {
    // Set last, after either chunk or error, so a finished read without a chunk has an error.
    bool done = false;
    std::optional<OraclePdfChunk> chunk;
    std::exception_ptr error;
};

// Nobody awaits this coroutine, so it has to catch everything itself. It owns a share of the
// result, which therefore stays alive while the read runs, even if the test has let go of its own.
Task<> watchInto(Task<OraclePdfChunk> task, std::shared_ptr<Watched> watched)
{
    try {
        auto chunk = co_await std::move(task);
        watched->chunk = std::move(chunk);
    } catch (...) {
        watched->error = std::current_exception();
    }
    watched->done = true;
}

// The task is dropped on purpose: the read starts at the call and carries on without an owner. A
// read that needs no waiting is already finished when this returns, which is why tests can check
// the node's log on the next line.
std::shared_ptr<Watched> watch(Task<OraclePdfChunk> task)
{
    auto watched = std::make_shared<Watched>();
    (void)watchInto(std::move(task), watched);
    return watched;
}

class PdfRangeReaderTest : public ::testing::Test {
protected:
    std::unique_ptr<OraclePdfRangeReader> reader()
    {
        // The client accepts the test CA and connects to the local server for storageHost, while
        // the address keeps the real host name for the reader's own check and for the certificate.
        CurlTransport::Options storageOptions;
        storageOptions.trustedRootPem = TestCertificates::instance().caCertificatePem();
        storageOptions.connectTo = { storage_.connectToFrom(storageHost) };
        return std::make_unique<OraclePdfRangeReader>([this] { return address(this); },
            [this] { return allowed_; },
            [this](qint64 start, qint64 end) { return nodeRange(this, start, end); }, [this] { ++retries_; },
            OraclePdfRangeReader::Options {
                .client = std::make_unique<CurlTransport>(std::move(storageOptions)),
                .objectStorageHost = storageHost,
                .clock = &time_,
                .timers = &timers_,
                .readAheadChunks = readAhead_ });
    }

    static Task<QByteArray> address(PdfRangeReaderTest *test)
    {
        // Counted before anything can fail or wait, so addressCalls_ is the number of attempts,
        // not of addresses delivered.
        ++test->addressCalls_;
        if (test->addressFailure_) {
            throw ApiFailure(*test->addressFailure_);
        }
        if (test->addressGate_) {
            // Waits on a copy, because tests reset the optional right after completing it and a
            // reference into it would then dangle.
            const Completion<> gate = *test->addressGate_;
            co_await gate;
        }
        // The nth call gets the nth address and later calls repeat the last one: with two
        // addresses, three calls use the indexes 0, 1 and 1.
        const qsizetype next = std::min<qsizetype>(test->addressCalls_, test->addresses_.size()) - 1;
        co_return QByteArray(test->addresses_.at(next));
    }

    // Plays the node. An empty result means that the node does not serve this chunk, which lets
    // the reader retry or turn to storage; a thrown failure is passed on to the caller as it is.
    static Task<std::optional<OraclePdfChunk>> nodeRange(PdfRangeReaderTest *test, qint64 start, qint64 end)
    {
        // Logged before any wait, so reads still in flight are counted.
        test->nodeAsked_.append(QString::number(start) + u':' + QString::number(end));
        if (test->nodeGate_) {
            const Completion<> gate = *test->nodeGate_;
            co_await gate;
        }
        if (test->holdNode_) {
            const Completion<> held;
            test->held_.push_back(held);
            co_await held;
        }
        if (test->nodeFailure_) {
            throw ApiFailure(*test->nodeFailure_);
        }
        if (!test->nodeServes_(start)) {
            co_return std::nullopt;
        }
        const QByteArray &file = test->file_;
        // The end is clamped because a first read is sent before the size is known. A full chunk
        // asked at 524288 of the default file would yield 700000 - 524288 = 175712 bytes.
        OraclePdfChunk chunk { .offset = start,
            .total = file.size(),
            .bytes = file.mid(start, std::min<qint64>(end, file.size()) - start),
            .identity = nodeIdentity };
        // Applied last, so a test can spoil any field of an otherwise correct chunk.
        if (test->alterChunk_) {
            test->alterChunk_(chunk);
        }
        co_return chunk;
    }

    // Declared ahead of timers_, which is constructed from it.
    ManualTime time_;
    CountingTimers timers_ { time_ };
    FakeOfficeServer storage_ { FakeOfficeServer::Mode::Https, { storageHost } };
    // Two full chunks and a shorter third one, so the default file covers the file's end as well.
    QByteArray file_ = pdfOf(700'000);
    std::function<bool(qint64)> nodeServes_ = [](qint64) { return true; };
    std::function<void(OraclePdfChunk &)> alterChunk_;
    std::optional<Completion<>> nodeGate_;
    // Every node read waits for its own release.
    bool holdNode_ = false;
    std::vector<Completion<>> held_;
    std::optional<Completion<>> addressGate_;
    std::optional<ApiFailure> nodeFailure_;
    std::optional<ApiFailure> addressFailure_;
    QStringList nodeAsked_;
    int retries_ = 0;
    QList<QByteArray> addresses_ { addressOf() };
    int addressCalls_ = 0;
    bool allowed_ = true;
    // Most tests look at the chunks a call asks for by itself; the read-ahead has tests of its own.
    int readAhead_ = 0;
};

TEST_F(PdfRangeReaderTest, RangesAreReadAsChunksFromTheirOwnStart)
{
    auto pdf = reader();
    // A range is checked against the file's size, which the first read() establishes. Until then
    // it is refused without asking the node.
    expectFailure(refusalOf(pdf->rangeData(0, 10)), "invalid_response", std::nullopt); // no size known yet
    EXPECT_TRUE(nodeAsked_.isEmpty());

    const OraclePdfChunk first = runToEnd(pdf->read(0));
    EXPECT_EQ(first.total, 700'000);
    EXPECT_EQ(pdf->total(), 700'000);
    EXPECT_EQ(pdf->identity(), nodeIdentity);
    EXPECT_EQ(runToEnd(pdf->rangeData(0, 600'000)), file_.left(600'000));
    // The first piece appears once because the range took it from the cache after read(0). The
    // last piece ends at 600000, where the range ends, and not at the next multiple of 256 KiB.
    EXPECT_EQ(nodeAsked_, QStringList({ u"0:262144"_qs, u"262144:524288"_qs, u"524288:600000"_qs }));
    EXPECT_EQ(runToEnd(pdf->rangeData(100, 200)), file_.mid(100, 100));
    // Bytes 100 to 200 lie inside a cached chunk and are still fetched: a cached chunk answers
    // only for its exact start and end.
    EXPECT_EQ(nodeAsked_.last(), QStringLiteral("100:200"));
    EXPECT_EQ(storage_.requestCount(), 0);
}

// After a range the chunks the next range asks for are read ahead, on the range's own grid, up to the
// file's end; the next range then asks for nothing.
TEST_F(PdfRangeReaderTest, ReadAheadFetchesWhatTheNextRangeAsksForUpToTheFileEnd)
{
    file_ = pdfOf(2'000'000);
    readAhead_ = 8;
    auto pdf = reader();
    (void)runToEnd(pdf->read(0));
    EXPECT_EQ(runToEnd(pdf->rangeData(0, 1'048'576)), file_.left(1'048'576));
    // Four chunks make up the range and four more are read ahead. The limit of eight is not
    // reached because the file ends at 2000000, which cuts the last chunk to 164992 bytes.
    EXPECT_EQ(nodeAsked_,
        QStringList({ u"0:262144"_qs, u"262144:524288"_qs, u"524288:786432"_qs, u"786432:1048576"_qs,
            u"1048576:1310720"_qs, u"1310720:1572864"_qs, u"1572864:1835008"_qs, u"1835008:2000000"_qs }));
    // This range starts where the last one ended, so its pieces have the same bounds as those read
    // ahead and all come from the cache.
    EXPECT_EQ(runToEnd(pdf->rangeData(1'048'576, 2'000'000)), file_.mid(1'048'576));
    EXPECT_EQ(nodeAsked_.size(), 8);
}

// However far it is asked to read ahead, it stops where the cache would have to let go of the range
// being read.
TEST_F(PdfRangeReaderTest, ReadAheadStopsAtTheCacheBound)
{
    file_ = pdfOf(20 * 1'048'576);
    readAhead_ = 1000;
    auto pdf = reader();
    (void)runToEnd(pdf->read(0));
    (void)runToEnd(pdf->rangeData(0, 1'048'576));
    // The file has 80 chunks but the cache holds 64, so the four of the range are followed by 60
    // read ahead. The last starts at 63 * 262144 = 16515072.
    EXPECT_EQ(nodeAsked_.size(), 64);
    EXPECT_EQ(nodeAsked_.last(), QStringLiteral("16515072:16777216"));
    EXPECT_EQ(pdf->cachedBytes(), OraclePdfRangeReader::maxCachedBytes);
    EXPECT_TRUE(pdf->cachedKeys().contains(QStringLiteral("0:262144")));
}

TEST_F(PdfRangeReaderTest, AClosedReaderKeepsNothingReadAheadAndStartsNoFurtherRead)
{
    file_ = pdfOf(4 * 1'048'576);
    readAhead_ = 4;
    auto pdf = reader();
    (void)runToEnd(pdf->read(0));
    // From here on each node read waits for its own release, so the reader is closed with all five
    // of them open.
    holdNode_ = true;
    auto range = watch(pdf->read(kib256));
    (void)pdf->rangeData(kib256, 2 * kib256);
    // The range needs just the chunk that is already being read and shares that fetch, so it adds
    // only the four chunks ahead.
    const qsizetype asked = nodeAsked_.size();
    EXPECT_EQ(asked, 6); // the first chunk, the asked one and four ahead
    pdf->close();
    // Cleared before the release, so that a read started by a completion would not be held and
    // would show up in the log.
    holdNode_ = false;
    // The list is moved out first because completing a read may resume code that appends to held_
    // during the loop.
    for (auto &held : std::exchange(held_, {})) {
        held.complete();
    }
    EXPECT_TRUE(range->done);
    EXPECT_EQ(nodeAsked_.size(), asked);
    EXPECT_EQ(pdf->cachedBytes(), 0);
    expectFailure(refusalOf(pdf->rangeData(0, 10)), "unauthorized", 403);
    EXPECT_EQ(nodeAsked_.size(), asked);
}

// A file that changes under the read-ahead is refused when its changed part is asked for, as without
// the read-ahead, and nothing more is read ahead.
TEST_F(PdfRangeReaderTest, AFileChangedUnderTheReadAheadIsRefused)
{
    file_ = pdfOf(4 * 1'048'576);
    readAhead_ = 4;
    auto pdf = reader();
    (void)runToEnd(pdf->read(0));
    // Chunks from 1 MiB on claim another identity, so the first range is sound and everything read
    // ahead of it is not.
    alterChunk_ = [](OraclePdfChunk &chunk) {
        if (chunk.offset >= 1'048'576) {
            chunk.identity = QString(64, u'e');
        }
    };
    EXPECT_EQ(runToEnd(pdf->rangeData(0, 1'048'576)), file_.left(1'048'576));
    // One first chunk, three more for the range and four ahead. Those four do not fit the known
    // file and are dropped without failing the range, which leaves 1 MiB in the cache.
    EXPECT_EQ(nodeAsked_.size(), 8);
    EXPECT_EQ(pdf->cachedBytes(), 1'048'576);
    expectFailure(refusalOf(pdf->rangeData(1'048'576, 2'097'152)), "library_changed", 409);
    // The changed range asks for its own four chunks again, 8 + 4 = 12, and the failure starts no
    // further read-ahead.
    EXPECT_EQ(nodeAsked_.size(), 12);
}

TEST_F(PdfRangeReaderTest, RangeBounds)
{
    file_ = pdfOf(2'000'000);
    auto pdf = reader();
    (void)runToEnd(pdf->read(0));
    // The end is exclusive. A range may be 1048576 bytes long but not one more, must not be empty
    // or reversed, and may end exactly at the file's size.
    const struct {
        qint64 start;
        qint64 end;
        bool valid;
    } cases[] = {
        { 0, 1'048'577, false },
        { 0, 1'048'576, true },
        { 5, 5, false },
        { 10, 5, false },
        { -1, 10, false },
        { 1'999'999, 2'000'001, false },
        { 1'999'999, 2'000'000, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
        if (c.valid) {
            EXPECT_EQ(runToEnd(pdf->rangeData(c.start, c.end)), file_.mid(c.start, c.end - c.start));
        } else {
            expectFailure(refusalOf(pdf->rangeData(c.start, c.end)), "invalid_response", std::nullopt);
        }
    }
    // A chunk longer than 256 KiB or past the file's end is refused before anyone is asked.
    const qsizetype asked = nodeAsked_.size();
    expectFailure(refusalOf(pdf->read(0, kib256 + 1)), "invalid_response", std::nullopt);
    expectFailure(refusalOf(pdf->read(2'000'000)), "invalid_response", std::nullopt);
    EXPECT_EQ(nodeAsked_.size(), asked);
}

TEST_F(PdfRangeReaderTest, ConcurrentReadsOfOneChunkShareOneFetchAndCachedOnesFetchNothing)
{
    auto pdf = reader();
    // Holds the node's answer so that the second read arrives while the first is still waiting.
    nodeGate_ = Completion<> {};
    auto one = watch(pdf->read(0));
    auto two = watch(pdf->read(0));
    EXPECT_EQ(nodeAsked_.size(), 1);
    // Completing the gate finishes both reads before it returns, so they can be checked without
    // processing events.
    nodeGate_->complete();
    nodeGate_.reset();
    ASSERT_TRUE(one->done && two->done);
    ASSERT_TRUE(one->chunk && two->chunk);
    EXPECT_EQ(one->chunk->bytes, file_.left(kib256));
    EXPECT_EQ(two->chunk->bytes, file_.left(kib256));
    (void)runToEnd(pdf->read(0));
    EXPECT_EQ(nodeAsked_.size(), 1);
    EXPECT_EQ(pdf->cachedBytes(), kib256);
}

TEST_F(PdfRangeReaderTest, CacheHoldsSixtyFourChunksAndEvictsTheLeastRecentlyUsed)
{
    // Two chunks more than the cache holds, which leaves room to force an eviction after it is
    // full.
    file_ = pdfOf(66 * kib256);
    auto pdf = reader();
    for (qint64 i = 0; i < 64; ++i) {
        (void)runToEnd(pdf->read(i * kib256));
    }
    EXPECT_EQ(pdf->cachedBytes(), OraclePdfRangeReader::maxCachedBytes);
    EXPECT_EQ(pdf->cachedKeys().size(), 64);
    (void)runToEnd(pdf->read(0)); // now the newest
    EXPECT_EQ(nodeAsked_.size(), 64);
    // The keys are listed from least to most recently used, so a cache hit moves its chunk to the
    // end.
    EXPECT_EQ(pdf->cachedKeys().last(), QStringLiteral("0:262144"));

    (void)runToEnd(pdf->read(64 * kib256));
    EXPECT_EQ(pdf->cachedKeys().size(), 64);
    EXPECT_EQ(pdf->cachedBytes(), OraclePdfRangeReader::maxCachedBytes);
    // Chunk 0 was used again, which leaves chunk 1 as the oldest and the one that chunk 64 pushes
    // out. The counts below confirm it: chunk 0 costs no read and chunk 1 costs the 66th.
    EXPECT_FALSE(pdf->cachedKeys().contains(QStringLiteral("262144:524288")));
    EXPECT_TRUE(pdf->cachedKeys().contains(QStringLiteral("0:262144")));
    (void)runToEnd(pdf->read(0));
    EXPECT_EQ(nodeAsked_.size(), 65);
    (void)runToEnd(pdf->read(kib256));
    EXPECT_EQ(nodeAsked_.size(), 66);
}

// Once the node has served a chunk, object storage is no longer an option for this file. A
// declined chunk is asked for three times, at 0, 150 and 450 ms, and then fails with 503.
TEST_F(PdfRangeReaderTest, NodeThatServedTheFileIsRetriedAfter150And300MsAndNeverLeftForObjectStorage)
{
    nodeServes_ = [](qint64 start) { return start == 0; };
    auto pdf = reader();
    (void)runToEnd(pdf->read(0));
    auto later = watch(pdf->read(kib256));
    EXPECT_EQ(nodeAsked_.size(), 2);
    // The retry callback runs as soon as an attempt is declined, before the pause. It runs twice
    // for three attempts, since the last one is followed by no other.
    EXPECT_EQ(retries_, 1);
    time_.advance(149ms);
    EXPECT_EQ(nodeAsked_.size(), 2);
    time_.advance(1ms);
    EXPECT_EQ(nodeAsked_.size(), 3);
    EXPECT_EQ(retries_, 2);
    time_.advance(299ms);
    EXPECT_EQ(nodeAsked_.size(), 3);
    EXPECT_FALSE(later->done);
    time_.advance(1ms);
    EXPECT_EQ(retries_, 2);
    EXPECT_EQ(nodeAsked_.size(), 4);
    ASSERT_TRUE(later->done);
    ASSERT_TRUE(later->error);
    expectFailure(failureOf(later->error), "library_range_unavailable", 503);
    EXPECT_EQ(addressCalls_, 0);
    EXPECT_EQ(storage_.requestCount(), 0);

    // The failure cached nothing; the chunk can be read once the node serves it.
    EXPECT_EQ(pdf->cachedKeys(), QStringList({ u"0:262144"_qs }));
    nodeServes_ = [](qint64) { return true; };
    EXPECT_EQ(runToEnd(pdf->read(kib256)).bytes, file_.mid(kib256, kib256));
}

TEST_F(PdfRangeReaderTest, NodeChunksThatDoNotFitTheFileAreRefused)
{
    // Chunks at offset 0 are judged by themselves: a lower-case identity, at most 1073741824 bytes
    // in all and a PDF start. Later chunks must match the identity and size learned from the
    // first, and the exact place and length asked for.
    const struct {
        const char *name;
        qint64 offset; // the chunk altered; chunk 0 is read first unaltered otherwise
        std::function<void(OraclePdfChunk &)> alter;
    } cases[] = {
        { "another identity", kib256, [](OraclePdfChunk &c) { c.identity = QString(64, u'b'); } },
        { "another size", kib256, [](OraclePdfChunk &c) { c.total += 1; } },
        { "another offset", kib256, [](OraclePdfChunk &c) { c.offset += 1; } },
        { "one byte short", kib256, [](OraclePdfChunk &c) { c.bytes.chop(1); } },
        { "identity in upper case", 0, [](OraclePdfChunk &c) { c.identity = c.identity->toUpper(); } },
        { "no identity", 0, [](OraclePdfChunk &c) { c.identity.reset(); } },
        { "size above 1 GiB", 0, [](OraclePdfChunk &c) { c.total = 1'073'741'825; } },
        { "not a pdf", 0, [](OraclePdfChunk &c) { c.bytes[0] = 'X'; } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The first chunk must arrive unaltered, since it sets the identity and size against which
        // the altered one is compared.
        alterChunk_ = {};
        auto pdf = reader();
        if (c.offset != 0) {
            (void)runToEnd(pdf->read(0));
        }
        alterChunk_ = c.alter;
        expectFailure(refusalOf(pdf->read(c.offset)), "library_changed", 409);
        // The refused chunk is not cached, so what remains is the good first chunk, if the case
        // read one.
        EXPECT_EQ(pdf->cachedKeys().size(), c.offset != 0 ? 1 : 0);
    }
    EXPECT_EQ(storage_.requestCount(), 0);
}

TEST_F(PdfRangeReaderTest, FailuresOfTheNodeAndTheAddressSourcePassUnchangedAndCacheNothing)
{
    auto pdf = reader();
    nodeFailure_ = ApiFailure(QStringLiteral("invalid_response"));
    expectFailure(refusalOf(pdf->read(0)), "invalid_response", std::nullopt);
    nodeFailure_.reset();
    // The node has served nothing of this file yet, so declining the first chunk sends the reader
    // to the address source at once, without retries.
    nodeServes_ = [](qint64) { return false; };
    addressFailure_ = ApiFailure(QStringLiteral("serviceUnavailable"), { .status = 503 });
    expectFailure(refusalOf(pdf->read(0)), "serviceUnavailable", 503);
    EXPECT_EQ(pdf->cachedBytes(), 0);
    EXPECT_FALSE(pdf->total());

    addressFailure_.reset();
    storage_.route("GET", objectPath, servesRanges(file_));
    // The same reader recovers, so neither of the two failures left anything behind.
    EXPECT_EQ(runToEnd(pdf->read(0)).bytes, file_.left(kib256));
}

TEST_F(PdfRangeReaderTest, ObjectStorageServesWhatTheNodeDoesNotWithOneAddressFor90Seconds)
{
    nodeServes_ = [](qint64) { return false; };
    storage_.route("GET", objectPath, servesRanges(file_));
    auto pdf = reader();
    const OraclePdfChunk first = runToEnd(pdf->read(0));
    EXPECT_EQ(first.bytes, file_.left(kib256));
    EXPECT_EQ(first.total, 700'000);
    // Chunks from storage carry no identity, so the reader has none to report either.
    EXPECT_FALSE(first.identity);
    EXPECT_FALSE(pdf->identity());
    EXPECT_EQ(runToEnd(pdf->rangeData(500'000, 700'000)), file_.mid(500'000));
    EXPECT_EQ(runToEnd(pdf->read(2 * kib256)).bytes, file_.mid(2 * kib256));
    EXPECT_EQ(retries_, 0);

    const auto sent = storage_.requests();
    ASSERT_EQ(sent.size(), 3u);
    // HTTP ranges include their last byte, so the chunk 0:262144 is sent as 0-262143.
    EXPECT_EQ(sent[0].header("Range"), QByteArray("bytes=0-262143"));
    EXPECT_EQ(sent[0].header("Cache-Control"), QByteArray("no-store"));
    EXPECT_EQ(sent[0].query, "X-Amz-Signature=c2lnbg%3D%3D");
    // The 200000 bytes fit in one chunk, so this range makes a single request from its own start.
    EXPECT_EQ(sent[1].header("Range"), QByteArray("bytes=500000-699999"));
    EXPECT_EQ(sent[2].header("Range"), QByteArray("bytes=524288-699999"));
    EXPECT_EQ(addressCalls_, 1);

    // One address serves for less than 90 seconds: at 89 it is used again and at 90 a new one is
    // fetched. The reads start at 100 and 200 because those chunks are not cached and have to go
    // to storage.
    time_.advance(89s);
    (void)runToEnd(pdf->read(100));
    EXPECT_EQ(addressCalls_, 1);
    time_.advance(1s);
    (void)runToEnd(pdf->read(200));
    EXPECT_EQ(addressCalls_, 2);
}

TEST_F(PdfRangeReaderTest, ConcurrentReadsShareOneAddressRequest)
{
    nodeServes_ = [](qint64) { return false; };
    storage_.route("GET", objectPath, servesRanges(file_));
    auto pdf = reader();
    // Keeps the address outstanding while two different chunks need it. They cannot share a fetch,
    // so what they share is the address request alone.
    addressGate_ = Completion<> {};
    auto one = watch(pdf->read(0));
    auto two = watch(pdf->read(kib256));
    EXPECT_EQ(addressCalls_, 1);
    addressGate_->complete();
    addressGate_.reset();
    ASSERT_TRUE(processUntil([&] { return one->done && two->done; }));
    EXPECT_TRUE(one->chunk && two->chunk);
    EXPECT_EQ(addressCalls_, 1);
}

TEST_F(PdfRangeReaderTest, OneForbiddenAnswerRenewsTheAddressAndASecondGivesUp)
{
    nodeServes_ = [](qint64) { return false; };
    auto forbidden = std::make_shared<std::atomic<int>>(1);
    const auto ranges = servesRanges(file_);
    storage_.route("GET", objectPath, [forbidden, ranges](const FakeRequest &request) {
        // Answers 403 while the counter is above zero and real ranges afterwards. The counter
        // keeps falling below zero, so each part of the test stores a new value.
        return forbidden->fetch_sub(1) > 0 ? FakeReply { .status = 403, .body = "<Error/>" }
                                           : ranges(request);
    });
    {
        auto pdf = reader();
        EXPECT_EQ(runToEnd(pdf->read(0)).bytes, file_.left(kib256));
        // The refused address and its replacement make two calls and two storage requests for one
        // successful read.
        EXPECT_EQ(addressCalls_, 2);
        EXPECT_EQ(storage_.requestCount(), 2);
    }
    forbidden->store(2);
    addressCalls_ = 0;
    {
        auto pdf = reader();
        // After the second 403 there is no third address. The total of four requests includes the
        // two from the reader above.
        expectFailure(refusalOf(pdf->read(0)), "library_range_required", 503);
        EXPECT_EQ(addressCalls_, 2);
        EXPECT_EQ(storage_.requestCount(), 4);
    }
    // A renewed address that names another object is a changed file.
    forbidden->store(1);
    addressCalls_ = 0;
    // The first address gets the 403 and the second differs in the first digit of the object's
    // name. The reader must notice this by comparing the paths, since storage would not tell it.
    addresses_
        = { addressOf(), addressOf(QByteArray(objectPath).replace("source-files/9f", "source-files/8f")) };
    auto pdf = reader();
    expectFailure(refusalOf(pdf->read(0)), "library_changed", 409);
}

TEST_F(PdfRangeReaderTest, ObjectStorageAnswersAreChecked)
{
    nodeServes_ = [](qint64) { return false; };
    const HeaderList pdfType { { "Content-Type", "application/pdf" } };
    // Takes the headers by value because it appends the range to them, so pdfType can be used for
    // every case.
    const auto partial = [&](QByteArray range, QByteArray body, HeaderList headers) {
        headers.emplace_back("Content-Range", range);
        return FakeReply { .status = 206, .headers = headers, .body = std::move(body) };
    };
    const QByteArray head = file_.left(kib256);
    // The expected codes fall into three groups. An answer that is no usable partial response
    // gives library_range_required, one that contradicts the request or itself gives
    // invalid_response without a status, and a broken connection gives library_range_unavailable.
    const struct {
        const char *name;
        FakeReply reply;
        const char *code;
        std::optional<int> status;
    } cases[] = {
        { "200 with the whole file", FakeReply { .headers = pdfType, .body = file_ },
            "library_range_required", 503 },
        { "206 without content range", FakeReply { .status = 206, .headers = pdfType, .body = head },
            "library_range_required", 503 },
        { "content range of another form", partial("bytes 0-262143/*", head, pdfType),
            "library_range_required", 503 },
        { "another first byte", partial("bytes 1-262144/700000", head, pdfType), "invalid_response", {} },
        { "another last byte", partial("bytes 0-262142/700000", head.chopped(1), pdfType), "invalid_response",
            {} },
        { "size zero", partial("bytes 0-262143/0", head, pdfType), "invalid_response", {} },
        { "size above 1 GiB", partial("bytes 0-262143/1073741825", head, pdfType), "invalid_response", {} },
        { "not a pdf type", partial("bytes 0-262143/700000", head, { { "Content-Type", "text/plain" } }),
            "invalid_response", {} },
        { "no %PDF- start", partial("bytes 0-262143/700000", QByteArray(kib256, 'x'), pdfType),
            "invalid_response", {} },
        { "body shorter than its range", partial("bytes 0-262143/700000", head.left(1000), pdfType),
            "invalid_response", {} },
        { "body longer than its range", partial("bytes 0-262143/700000", head + "xx", pdfType),
            "invalid_response", {} },
        { "connection closed mid-body",
            FakeReply { .status = 206,
                .headers
                = { { "Content-Type", "application/pdf" }, { "Content-Range", "bytes 0-262143/700000" } },
                .body = head,
                .dropAfter = 1000 },
            "library_range_unavailable", 503 },
        { "connection closed before answering", FakeReply { .dropBeforeHeaders = true },
            "library_range_unavailable", 503 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        storage_.route("GET", objectPath, c.reply);
        // A new reader for each case, so that no address or size is carried over. After the
        // failure it must know no size and hold no bytes.
        auto pdf = reader();
        expectFailure(refusalOf(pdf->read(0)), c.code, c.status);
        EXPECT_EQ(pdf->cachedBytes(), 0);
        EXPECT_FALSE(pdf->total());
    }
}

TEST_F(PdfRangeReaderTest, SilentObjectStorageFailsAfter30Seconds)
{
    nodeServes_ = [](qint64) { return false; };
    const struct {
        const char *name;
        FakeReply reply;
        int waits; // the 30 s waits armed once the read is silent
    } cases[] = {
        { "no headers", FakeReply { .holdUntilReleased = true }, 1 },
        // the head's, the first chunk's and the one after it
        { "body stalls",
            FakeReply { .status = 206,
                .headers
                = { { "Content-Type", "application/pdf" }, { "Content-Range", "bytes 0-262143/700000" } },
                .body = file_.left(kib256),
                .stallAfter = 1000 },
            3 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        storage_.route("GET", objectPath, c.reply);
        auto pdf = reader();
        // The server and the timers are shared by both cases, so each case counts from the totals
        // it finds.
        const int before = storage_.requestCount();
        const int armed = timers_.armed(OraclePdfRangeReader::storageWait);
        auto read = watch(pdf->read(0));
        ASSERT_TRUE(processUntil([&] { return storage_.requestCount() > before; }));
        // The silence counts from the last byte the reader took, which may come late.
        ASSERT_TRUE(processUntil(
            [&] { return timers_.armed(OraclePdfRangeReader::storageWait) >= armed + c.waits; }));
        time_.advance(29s);
        // Gives a timeout that fired too early 20 ms of real time to show itself; the condition is
        // never met, so the whole time is spent.
        processUntil([] { return false; }, 20ms);
        EXPECT_FALSE(read->done);
        time_.advance(1s);
        ASSERT_TRUE(processUntil([&] { return read->done; }));
        ASSERT_TRUE(read->error);
        expectFailure(failureOf(read->error), "library_range_unavailable", 503);
        // Lets go of the reply that is still held before the next case sets up its route.
        storage_.releaseAll();
    }
}

TEST_F(PdfRangeReaderTest, AddressesOutsideTheLibraryOnTheStorageHostAreRefused)
{
    nodeServes_ = [](qint64) { return false; };
    const QByteArray prefix = "/rarade-legal-library/platform/zeziv-library/";
    // Each address breaks one part of the expected form: scheme, host, port, user, bucket,
    // extension, digest or path. Even the default port 443 is refused when it is written out, and
    // steps up the path are refused both plain and percent-encoded.
    const QByteArray cases[] = {
        "http://storage.rarade.om" + objectPath,
        "https://storage.rarade.om.example" + objectPath,
        "https://other.rarade.om" + objectPath,
        "https://storage.rarade.om:443" + objectPath,
        "https://user@storage.rarade.om" + objectPath,
        "https://storage.rarade.om/rarade-legal-documents/platform/zeziv-library/" + digest + ".pdf",
        "https://storage.rarade.om" + prefix + "source-files/" + digest + ".portable-doc",
        "https://storage.rarade.om" + prefix + "source-files/" + digest.toUpper() + ".pdf",
        "https://storage.rarade.om" + prefix + "source-files/" + digest.left(63) + ".pdf",
        "https://storage.rarade.om" + prefix + "../../../rarade-legal-documents/" + digest + ".pdf",
        "https://storage.rarade.om" + prefix + "%2E%2E/%2e%2e/x/" + digest + ".pdf",
        "not an address",
    };
    for (const QByteArray &address : cases) {
        SCOPED_TRACE(address.toStdString());
        addresses_ = { address };
        addressCalls_ = 0;
        auto pdf = reader();
        expectFailure(refusalOf(pdf->read(0)), "invalid_response", std::nullopt);
    }
    // The addresses were refused before a request was made, so none of them reached the server.
    EXPECT_EQ(storage_.requestCount(), 0);
}

TEST_F(PdfRangeReaderTest, ClosedOrForbiddenReaderRefusesEveryCall)
{
    auto pdf = reader();
    (void)runToEnd(pdf->read(0));
    nodeGate_ = Completion<> {};
    // This read is open while the reader is closed. Its chunk still arrives afterwards, but must
    // be neither delivered nor cached.
    auto inFlight = watch(pdf->read(kib256));
    pdf->close();
    nodeGate_->complete();
    ASSERT_TRUE(inFlight->done);
    expectFailure(failureOf(inFlight->error), "unauthorized", 403);
    EXPECT_FALSE(pdf->usable());
    EXPECT_EQ(pdf->cachedBytes(), 0);
    EXPECT_TRUE(pdf->cachedKeys().isEmpty());
    expectFailure(refusalOf(pdf->read(0)), "unauthorized", 403);
    expectFailure(refusalOf(pdf->rangeData(0, 10)), "unauthorized", 403);

    nodeGate_.reset();
    auto other = reader();
    (void)runToEnd(other->read(0));
    // This reader was not closed; the permission callback alone blocks it. It is asked on each
    // call, so even chunk 0, which is already cached, is refused.
    allowed_ = false;
    EXPECT_FALSE(other->usable());
    expectFailure(refusalOf(other->read(0)), "unauthorized", 403);
    expectFailure(refusalOf(other->rangeData(0, 10)), "unauthorized", 403);
}

// Stands in where storage must not be needed: a read that turned to it would fail with this code.
Task<QByteArray> noAddress()
{
    throw ApiFailure(QStringLiteral("no_address"));
    // Not reached, but it makes the function a coroutine, so the failure travels in the task
    // instead of being thrown at the call.
    co_return QByteArray();
}

// Builds on the API client's fixture, so the scripted node and storage of PdfRangeReaderTest are
// not present here.
class PdfRangeReaderThroughClient : public ApiClientTest { };

TEST_F(PdfRangeReaderThroughClient, RangeComesFromTheNodeThroughTheLibraryRangeRead)
{
    const QByteArray file = pdfOf(700'000);
    FakeOfficeServer node;
    node.route(
        "GET", "/api/v1/zeziv/office-library/civil-code/file", servesRanges(file, nodeIdentity.toLatin1()));
    auto &api = signedIn(QStringLiteral("tok-1"),
        { .makeRouter = [&node](ManagedHttpClient &) { return std::make_unique<LibraryNodeRouter>(node); } });
    // The reader asks for the client's library path, while the node serves the file under its own
    // office-library path; the client's range read has to bridge the two.
    const QString path = QStringLiteral("/zeziv/collected-library/civil-code/file");
    OraclePdfRangeReader pdf(
        noAddress, [] { return true; },
        [&api, path](qint64 start, qint64 end) { return nodeChunk(&api, path, start, end); },
        [&api] { api.retryLocalLibraryRead(); }, { .readAheadChunks = 0 });

    EXPECT_EQ(runToEnd(pdf.read(0)).total, 700'000);
    // The identity was given to the fake node, so finding it here shows that it survived the way
    // through the client.
    EXPECT_EQ(pdf.identity(), nodeIdentity);
    EXPECT_EQ(runToEnd(pdf.rangeData(0, 600'000)), file.left(600'000));
    QList<QByteArray> ranges;
    for (const FakeRequest &request : node.requests()) {
        // A request without a Range header would appear as an empty entry and fail the comparison.
        ranges.append(request.header("Range").value_or(QByteArray()));
    }
    EXPECT_EQ(ranges, QList<QByteArray>({ "bytes=0-262143", "bytes=262144-524287", "bytes=524288-599999" }));
}

TEST_F(PdfRangeReaderThroughClient, ObjectStorageIsReadAtTheClientsStreamAddress)
{
    const QByteArray file = pdfOf(700'000);
    // The client checks descriptors against the build's storage host.
    const QString clientStorageHost = QString::fromLatin1(builtInObjectStorageHost);
    FakeOfficeServer storage { FakeOfficeServer::Mode::Https, { clientStorageHost } };
    storage.route("GET", objectPath, servesRanges(file));
    // The client turns this descriptor into the stream address. Its URL has to name the host and
    // object that storage serves above.
    const Json descriptor { { "url",
                                "https://" + clientStorageHost.toStdString() + objectPath.toStdString()
                                    + "?X-Amz-Signature=s" },
        { "kind", "library" }, { "size", file.size() }, { "sha256", digest.toStdString() },
        { "headers", Json::object() }, { "stream", true }, { "media_type", "application/pdf" },
        { "expires_in", 60 } };
    server_.route("GET", "/api/v1/storage/direct-download", FakeReply { .body = json::compact(descriptor) });
    auto &api = signedIn(QStringLiteral("tok-1"), { .oracleDirectDownloads = true }); // no node in use
    const QString path = QStringLiteral("/zeziv/collected-library/civil-code/file");
    CurlTransport::Options storageOptions;
    storageOptions.trustedRootPem = TestCertificates::instance().caCertificatePem();
    storageOptions.connectTo = { storage.connectToFrom(clientStorageHost) };
    // With no node in use the range callback yields no chunk, so each read falls through to the
    // address that the client supplies.
    OraclePdfRangeReader pdf([&api, path] { return api.oracleLibraryStream(path, 3); }, [] { return true; },
        [&api, path](qint64 start, qint64 end) { return nodeChunk(&api, path, start, end); },
        [&api] { api.retryLocalLibraryRead(); },
        { .client = std::make_unique<CurlTransport>(std::move(storageOptions)), .readAheadChunks = 0 });

    (void)runToEnd(pdf.read(0));
    EXPECT_EQ(runToEnd(pdf.rangeData(100'000, 400'000)), file.mid(100'000, 300'000));
    EXPECT_FALSE(pdf.identity());
    // One request is for the first chunk and two are for the range, which is split at 100000 +
    // 262144 = 362144. All three use the address from a single descriptor.
    EXPECT_EQ(storage.requestCount(objectPath), 3);
    EXPECT_EQ(server_.requestCount("/api/v1/storage/direct-download"), 1);
}

} // namespace
} // namespace rarade::test
