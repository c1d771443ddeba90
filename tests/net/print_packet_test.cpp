/*
 * Drives previewPrintPacket against a fake HTTP server and checks both ends of the call: the
 * multipart request that goes out and the result or ApiFailure that comes back. A test routes a
 * canned reply on the preview path, starts the call through a signed-in client and runs the event
 * loop until the task ends. The route must be set before the call starts. Upload limits, answer
 * checks, a sign-out during streaming and a silent server are covered in turn, the last on a clock
 * the test moves by hand.
 */
#include "tests/net/document_download_fixture.h"
#include "tests/support/counting_timers.h"

namespace rarade::test {
namespace {

const QByteArray previewPath = "/api/v1/cases/case-7/print-packages/preview";
const QByteArray pdf = "%PDF-1.7\n% packet\n";

// Names local file 0 although many calls below pass no files. The call still succeeds then, so the
// client does not match the manifest against the file list.
Json manifest()
{
    return Json::object({
        { "items", Json::array({ Json::object({ { "source", "local" }, { "local_index", 0 } }) }) },
        { "copies", 2 },
        { "color_pages", Json::array({ 1 }) },
    });
}

// An empty count leaves its header out instead of sending it blank, which is how the "no total"
// case gets an answer with one header missing.
FakeReply packetAnswer(QByteArray perCopy, QByteArray total, QByteArray body = pdf)
{
    FakeReply reply { .headers = {}, .body = std::move(body) };
    if (!perCopy.isEmpty()) {
        reply.headers.push_back({ "X-Print-Pages-Per-Copy", perCopy });
    }
    if (!total.isEmpty()) {
        reply.headers.push_back({ "X-Print-Total-Pages", total });
    }
    return reply;
}

class PrintPacket : public DocumentTransferTest { };

TEST_F(PrintPacket, SendsTheManifestAndFilesUpToTheirLimitsAndNothingBeyond)
{
    auto &api = signedIn();
    server_.route("POST", previewPath, packetAnswer("3", "6"));
    // 20 × 1,048,576 bytes is the largest single file the client accepts. The file name is not
    // ASCII, so the upload has to cope with that too.
    std::vector<PrintPacketFile> files { { QByteArray(20'971'520, 'p'), QStringLiteral("مذكرة.pdf") } };
    const PrintPacketPreview preview
        = runToEnd(api.previewPrintPacket(QStringLiteral("case-7"), manifest(), files));
    EXPECT_EQ(preview.bytes, pdf);
    EXPECT_EQ(preview.pagesPerCopy, 3);
    EXPECT_EQ(preview.totalPages, 6);
    const FakeRequest sent = server_.requests().front();
    EXPECT_FALSE(sent.header("Idempotency-Key").has_value());
    EXPECT_TRUE(sent.header("Content-Type")->startsWith("multipart/form-data; boundary="));
    // indexOf gives -1 for a missing part, so the manifest must be asserted present first.
    // Otherwise a file part alone would pass the order check. The file is all 'p' bytes and cannot
    // match any of the searched texts.
    const qsizetype manifestAt = sent.body.indexOf("name=\"manifest\"");
    const qsizetype fileAt = sent.body.indexOf("name=\"local_files\"");
    ASSERT_GE(manifestAt, 0);
    ASSERT_GT(fileAt, manifestAt);
    EXPECT_GT(sent.body.indexOf(json::compact(manifest())), manifestAt);
    EXPECT_GT(sent.body.indexOf("Content-Type: application/octet-stream"), fileAt);
    EXPECT_GT(sent.body.size(), 20'971'520);

    // The first case breaks the limit for one file. In the second each file is 17,825,792 bytes
    // and passes that limit, but together they make 51 MiB, so it is the sum that is refused.
    const struct {
        const char *what;
        std::vector<qint64> sizes;
    } tooLarge[] = {
        { "one byte above 20 MiB", { 20'971'521 } },
        { "three of 17 MiB", { 17 << 20, 17 << 20, 17 << 20 } },
    };
    for (const auto &c : tooLarge) {
        std::vector<PrintPacketFile> large;
        for (qint64 size : c.sizes) {
            large.push_back({ QByteArray(size, 'q'), QStringLiteral("f.pdf") });
        }
        const ApiFailure failure
            = failureOfTask(api.previewPrintPacket(QStringLiteral("case-7"), manifest(), large));
        EXPECT_EQ(failure.code(), QStringLiteral("fileTooLarge")) << c.what;
        EXPECT_EQ(failure.status(), 413) << c.what;
    }
    // Still the one request from the accepted upload: the 413 failures are raised by the client
    // before anything is sent.
    EXPECT_EQ(server_.requestCount(), 1);
}

TEST_F(PrintPacket, AnswersAreCheckedForPdfPageCountsAndSize)
{
    auto &api = signedIn();
    // An empty code marks the case that must succeed. The announced length is 48 × 1,048,576 + 1,
    // while the body is just the short PDF, so that refusal can come from the header alone and not
    // from counting bytes.
    const struct {
        const char *what;
        FakeReply reply;
        QString code;
    } cases[] = {
        { "3 of 6 pages", packetAnswer("3", "6"), QString() },
        { "no total", packetAnswer("3", ""), QStringLiteral("invalid_response") },
        { "total below one copy", packetAnswer("3", "2"), QStringLiteral("invalid_response") },
        { "zero pages", packetAnswer("0", "0"), QStringLiteral("invalid_response") },
        { "count not a number", packetAnswer("3", "6x"), QStringLiteral("invalid_response") },
        { "not a PDF", packetAnswer("1", "1", "<html>"), QStringLiteral("invalid_response") },
        { "announced above 48 MiB",
            FakeReply { .headers = { { "Content-Length", "50331649" } },
                .body = pdf,
                .dropAfter = qint64(pdf.size()) },
            QStringLiteral("fileTooLarge") },
        { "validation refusal",
            FakeReply { .status = 422, .body = R"({"error":{"code":"validation_error"}})" },
            QStringLiteral("validation_error") },
        { "redirect", FakeReply { .status = 303, .body = "{}" }, QStringLiteral("invalid_response") },
    };
    for (const auto &c : cases) {
        server_.route("POST", previewPath, c.reply);
        auto watched = watchTask(api.previewPrintPacket(QStringLiteral("case-7"), manifest(), {}));
        ASSERT_TRUE(processUntil([&] { return watched->done; })) << c.what;
        if (c.code.isEmpty()) {
            EXPECT_TRUE(watched->value.has_value()) << c.what;
        } else {
            // Must stop the test here, since the next line dereferences the failure.
            ASSERT_TRUE(watched->failure) << c.what;
            EXPECT_EQ(watched->failure->code(), c.code) << c.what;
        }
    }
}

TEST_F(PrintPacket, StreamedAnswerStopsAt48MiBAndAtASignOut)
{
    auto &api = signedIn();
    // The body is 5 + 50,331,648 bytes, five above 48 MiB. A chunked answer carries no
    // Content-Length, so the limit has to be noticed while the bytes arrive.
    server_.route("POST", previewPath,
        FakeReply { .headers = { { "X-Print-Pages-Per-Copy", "1" }, { "X-Print-Total-Pages", "1" } },
            .body = "%PDF-" + QByteArray(50'331'648, 'x'),
            .chunked = true });
    const ApiFailure tooLong
        = failureOfTask(api.previewPrintPacket(QStringLiteral("case-7"), manifest(), {}));
    EXPECT_EQ(tooLong.code(), QStringLiteral("fileTooLarge"));
    EXPECT_EQ(tooLong.status(), 413);

    // 40,005 bytes in pieces of 1,000, 40 ms apart, take about 1.6 seconds, which leaves time to
    // sign out midway. The counts and the PDF start are valid, so nothing but the sign-out can end
    // the read.
    server_.route("POST", previewPath,
        FakeReply { .headers = { { "X-Print-Pages-Per-Copy", "1" }, { "X-Print-Total-Pages", "1" } },
            .body = "%PDF-" + QByteArray(40'000, 'x'),
            .chunkSize = 1000,
            .chunkDelay = std::chrono::milliseconds(40) });
    const auto failure = failureOfSignOutWhileStreaming<PrintPacketPreview>(
        api, server_, [&api] { return api.previewPrintPacket(QStringLiteral("case-7"), manifest(), {}); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), QStringLiteral("unauthorized"));
    EXPECT_EQ(failure->status(), 403);
}

TEST_F(PrintPacket, WaitsNinetySecondsForTheHeadAndBetweenChunks)
{
    CountingTimers timers(time_);
    auto &api = signedIn(QStringLiteral("tok-1"), { .timers = &timers });
    const struct {
        const char *what;
        FakeReply reply;
        int waits; // the 90 s waits armed once the answer is silent
    } silences[] = {
        { "head", FakeReply { .body = pdf, .holdUntilReleased = true }, 1 },
        // the head's, the first chunk's and the one after it
        { "body", FakeReply { .body = pdf + QByteArray(5000, 'x'), .stallAfter = 100 }, 3 },
    };
    for (const auto &silence : silences) {
        server_.route("POST", previewPath, silence.reply);
        const int before = server_.requestCount();
        // The counter runs on across the cases, so each one measures from its own start. If it
        // stands at 1 after the head case, the body case waits until it reaches 4.
        const int armed = timers.armed(std::chrono::milliseconds(90'000));
        auto watched = watchTask(api.previewPrintPacket(QStringLiteral("case-7"), manifest(), {}));
        ASSERT_TRUE(processUntil([&] { return server_.requestCount() == before + 1; })) << silence.what;
        // The silence counts from the last byte the reader took, which may come late.
        ASSERT_TRUE(processUntil([&] {
            return timers.armed(std::chrono::milliseconds(90'000)) >= armed + silence.waits;
        })) << silence.what;
        time_.advance(std::chrono::milliseconds(89'999));
        // The condition never holds, so this just runs the event loop for 20 ms and gives a
        // timeout that fires too early the chance to show.
        processUntil([] { return false; }, std::chrono::milliseconds(20));
        EXPECT_FALSE(watched->done) << silence.what;
        time_.advance(std::chrono::milliseconds(1));
        ASSERT_TRUE(processUntil([&] { return watched->done; })) << silence.what;
        ASSERT_TRUE(watched->failure) << silence.what;
        EXPECT_EQ(watched->failure->code(), QStringLiteral("offline")) << silence.what;
        // The head case's reply is still held and the body case's is stalled. Both are let go here
        // so that neither reaches into what follows.
        server_.releaseAll();
        server_.closeConnections();
    }
}

} // namespace
} // namespace rarade::test
