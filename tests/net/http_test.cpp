/*
 * Checks how HTTP requests are put together and how a response body is read under a limit. The
 * multipart and request tests build a body, pull its bytes through a reader with drain and compare
 * them with the exact bytes expected, along with the size that ends up in Content-Length.
 * CountingSource plays the part of an upload and shows whether it is read in small pieces, while
 * ScriptedReader plays an incoming response and counts how far readAll went before it stopped.
 * Three tests walk tables of cases, where SCOPED_TRACE puts the name of the case into a failure.
 */
#include "app/net/http/http.h"

#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <deque>

namespace rarade {
namespace {

using test::runToEnd;

// A source that hands out its bytes and records the largest single read it was asked for.
class CountingSource final : public BodySource {
public:
    // With knownSize false, size() gives no value although the bytes are there, which is how the
    // tests get a source of unknown length.
    explicit CountingSource(QByteArray bytes, bool knownSize = true)
        : bytes_(std::move(bytes))
        , known_(knownSize)
    {
    }
    std::optional<qint64> size() const override
    {
        if (!known_) {
            return std::nullopt;
        }
        return bytes_.size();
    }
    qint64 read(char *data, qint64 max) override
    {
        largestRead = std::max(largestRead, max);
        // At the end this is 0, which drain takes as the end of the data. Three bytes read in
        // pieces of 2 give 2, 1 and then 0.
        const qint64 n = std::min<qint64>(max, bytes_.size() - offset_);
        std::memcpy(data, bytes_.constData() + offset_, size_t(n));
        offset_ += n;
        return n;
    }
    bool rewind() override
    {
        // Leaves largestRead alone, so that maximum covers all reads since the source was made,
        // across rewinds.
        offset_ = 0;
        ++rewinds;
        return true;
    }
    qint64 largestRead = 0;
    int rewinds = 0;

private:
    QByteArray bytes_;
    bool known_;
    qint64 offset_ = 0;
};

// Reads until the source returns 0 and joins the pieces. piece is the most that is asked for at
// once and has to be above 0, since a read of no bytes would look like the end.
QByteArray drain(BodySource &source, qint64 piece)
{
    QByteArray out;
    QByteArray buffer(piece, Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(buffer.data(), piece);
        if (n == 0) {
            return out;
        }
        // Takes n bytes, not the whole buffer: a read may be short, and what lies behind it is
        // uninitialized or left from the read before.
        out.append(buffer.constData(), n);
    }
}

TEST(HttpHeaders, LookupIgnoresCaseAndKeepsOrder)
{
    HttpHeaders headers { { "Set-Cookie", "a=1" }, { "content-type", "text/plain" },
        { "SET-COOKIE", "b=2" } };
    EXPECT_TRUE(headers.contains("Content-Type"));
    EXPECT_EQ(headers.value("CONTENT-TYPE"), QByteArray("text/plain"));
    EXPECT_EQ(headers.values("set-cookie"), (QList<QByteArray> { "a=1", "b=2" }));
    EXPECT_FALSE(headers.value("Content-Length").has_value());

    // Replaces the first match in its place, takes over the new spelling of the name and drops the
    // later match. Three entries become two, with content-type now second.
    headers.set("set-cookie", "c=3");
    ASSERT_EQ(headers.entries().size(), 2u);
    EXPECT_EQ(headers.entries()[0], (HttpHeaders::Entry { "set-cookie", "c=3" }));
    EXPECT_EQ(headers.entries()[1].first, "content-type");

    // A name that is not there yet goes to the end. That makes three entries, and the remove below
    // brings them back to two.
    headers.set("X-New", "1");
    EXPECT_EQ(headers.entries().back(), (HttpHeaders::Entry { "X-New", "1" }));

    headers.remove("CONTENT-type");
    EXPECT_FALSE(headers.contains("content-type"));
    EXPECT_EQ(headers.entries().size(), 2u);
}

TEST(MultipartBody, WritesFieldsAndFilesExactly)
{
    MultipartBody body("XyZ");
    body.addField("title", "Lease");
    body.addFile("file", QStringLiteral("deed.pdf"), "application/pdf", QByteArray("%PDF"));
    // The line break after a value belongs to the framing, not to the part. An empty line parts
    // the headers from the content, and the closing boundary carries two more dashes.
    const QByteArray expected = "--XyZ\r\n"
                                "Content-Disposition: form-data; name=\"title\"\r\n\r\n"
                                "Lease\r\n"
                                "--XyZ\r\n"
                                "Content-Disposition: form-data; name=\"file\"; filename=\"deed.pdf\"\r\n"
                                "Content-Type: application/pdf\r\n\r\n"
                                "%PDF\r\n"
                                "--XyZ--\r\n";
    auto reader = body.open();
    EXPECT_EQ(drain(*reader, 4096), expected);
    EXPECT_EQ(body.size(), expected.size());
    // Asked after the drain, the reader still gives the full length and not what is left to read.
    EXPECT_EQ(reader->size(), expected.size());
    EXPECT_EQ(body.contentType(), "multipart/form-data; boundary=XyZ");
}

TEST(MultipartBody, DispositionParametersCannotBreakOut)
{
    struct Case {
        const char *what;
        QByteArray name;
        QString fileName;
        QByteArray contentType;
        QByteArray expectedHead;
    };
    // In names, a quote becomes %22 and a line break %0D%0A, so a value can't end its quotes or
    // start a header of its own. In the content type the line break is dropped instead. A
    // non-ASCII file name appears twice: as raw UTF-8, and percent-encoded in filename*, where
    // three Arabic letters of two bytes give six escapes and the space becomes %20.
    const std::vector<Case> cases = {
        { "quote in field name", "a\"b", QStringLiteral("x.txt"), "text/plain",
            "Content-Disposition: form-data; name=\"a%22b\"; filename=\"x.txt\"\r\nContent-Type: "
            "text/plain\r\n\r\n" },
        { "line breaks in file name", "f", QStringLiteral("a\r\nX-Evil: 1.txt"), "text/plain",
            "Content-Disposition: form-data; name=\"f\"; filename=\"a%0D%0AX-Evil: 1.txt\"\r\n"
            "Content-Type: text/plain\r\n\r\n" },
        { "quote in file name", "f", QStringLiteral("say \"hi\".txt"), "text/plain",
            "Content-Disposition: form-data; name=\"f\"; filename=\"say %22hi%22.txt\"\r\n"
            "Content-Type: text/plain\r\n\r\n" },
        { "non-ASCII file name gets a UTF-8 form", "f", QStringLiteral("عقد 1.pdf"), "application/pdf",
            "Content-Disposition: form-data; name=\"f\"; filename=\"" + QStringLiteral("عقد 1.pdf").toUtf8()
                + "\"; filename*=UTF-8''%D8%B9%D9%82%D8%AF%201.pdf\r\nContent-Type: "
                  "application/pdf\r\n\r\n" },
        { "line breaks in content type", "f", QStringLiteral("x"), "text/plain\r\nX-Evil: 1",
            "Content-Disposition: form-data; name=\"f\"; filename=\"x\"\r\nContent-Type: text/plainX-Evil: "
            "1\r\n\r\n" },
        { "empty content type", "f", QStringLiteral("x"), "",
            "Content-Disposition: form-data; name=\"f\"; filename=\"x\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MultipartBody body("B");
        body.addFile(c.name, c.fileName, c.contentType, QByteArray("data"));
        // Only the head differs between cases. The same framing around it proves that the part
        // still ends where it should.
        const QByteArray expected = "--B\r\n" + c.expectedHead + "data\r\n--B--\r\n";
        EXPECT_EQ(drain(*body.open(), 4096), expected);
        EXPECT_EQ(body.size(), expected.size());
    }
}

TEST(MultipartBody, StreamsSourcePartsInPiecesAndRewinds)
{
    QByteArray content(300000, Qt::Uninitialized);
    for (qsizetype i = 0; i < content.size(); ++i) {
        // The pattern repeats after 251 bytes, which matches none of the piece sizes used below,
        // so a piece that is lost, doubled or out of place shows up in the comparison.
        content[i] = char(i * 31 % 251);
    }
    auto source = std::make_shared<CountingSource>(content);
    MultipartBody streamed("S");
    streamed.addField("a", "1");
    streamed.addFile("f", QStringLiteral("big.bin"), "application/octet-stream", source);
    MultipartBody inMemory("S");
    inMemory.addField("a", "1");
    inMemory.addFile("f", QStringLiteral("big.bin"), "application/octet-stream", content);

    // The buffer of 1048576 bytes is larger than the whole body. The in-memory form serves as the
    // reference for the streamed one.
    const QByteArray expected = drain(*inMemory.open(), 1 << 20);
    auto reader = streamed.open();
    EXPECT_EQ(streamed.size(), expected.size());
    // Pieces of 7 bytes are shorter than the part headers, so reads have to stop and go on in the
    // middle of them.
    EXPECT_EQ(drain(*reader, 7), expected);
    // Has to come before the drains with larger pieces, as the source keeps its maximum. A reader
    // that loaded the whole part at once would show 300000 here.
    EXPECT_LE(source->largestRead, 7);
    ASSERT_TRUE(reader->rewind());
    EXPECT_EQ(drain(*reader, 16384), expected);
    // A second reader starts the source from its first byte again.
    EXPECT_EQ(drain(*streamed.open(), 1000), expected);
}

TEST(MultipartBody, SourceShorterThanItsSizeFails)
{
    class Short final : public BodySource {
    public:
        // Promises 10 bytes but delivers one and then the end. Passing this on would leave a
        // request shorter than its stated length, so the reader has to throw instead.
        std::optional<qint64> size() const override { return 10; }
        qint64 read(char *data, qint64) override
        {
            if (done_) {
                return 0;
            }
            done_ = true;
            data[0] = 'x';
            return 1;
        }
        bool rewind() override { return false; }

    private:
        bool done_ = false;
    };
    MultipartBody body("B");
    body.addFile("f", QStringLiteral("x"), "text/plain", std::make_shared<Short>());
    EXPECT_THROW(drain(*body.open(), 100), FormatError);
    // A part without a known size is refused when it is added, before any reader exists, because
    // the size of the whole body is worked out from its parts.
    EXPECT_THROW(body.addFile("f", QStringLiteral("x"), "text/plain",
                     std::make_shared<CountingSource>("abc", /*knownSize=*/false)),
        ClientError);
}

TEST(MultipartBody, RandomBoundariesAreHexAndDiffer)
{
    MultipartBody a;
    MultipartBody b;
    EXPECT_NE(a.boundary(), b.boundary());
    ASSERT_TRUE(a.boundary().startsWith("----rarade"));
    // The fixed prefix is 10 characters long, four dashes and six letters. The 32 hex digits after
    // it stand for 16 bytes.
    const QByteArray hex = a.boundary().mid(10);
    EXPECT_EQ(hex.size(), 32);
    // fromHex skips characters that aren't hex digits and toHex writes lower case, so the text
    // survives the round trip only if it is all lower-case hex.
    EXPECT_EQ(QByteArray::fromHex(hex).toHex(), hex);
}

TEST(HttpRequest, FinalizedHeadersFollowTheBody)
{
    auto multipart = std::make_shared<MultipartBody>("MB");
    multipart->addField("k", "v");
    struct Case {
        const char *what;
        QByteArray method;
        HttpBody body;
        HttpHeaders given;
        HttpHeaders expected;
        std::optional<qint64> length;
    };
    // A missing body counts as length 0 for both GET and POST, but only POST states it in a
    // header. A source of unknown size has no length at all and goes out chunked.
    const std::vector<Case> cases = {
        { "GET without body adds nothing", "GET", {}, { { "X-A", "1" } }, { { "X-A", "1" } }, 0 },
        { "POST without body says zero", "POST", {}, {}, { { "Content-Length", "0" } }, 0 },
        { "bytes give their length", "PUT", QByteArray("hello"), { { "Content-Type", "text/plain" } },
            { { "Content-Type", "text/plain" }, { "Content-Length", "5" } }, 5 },
        { "multipart gives its type and length", "POST", std::shared_ptr<const MultipartBody>(multipart), {},
            { { "Content-Type", "multipart/form-data; boundary=MB" },
                { "Content-Length", QByteArray::number(multipart->size()) } },
            multipart->size() },
        { "caller's content type wins over multipart", "POST",
            std::shared_ptr<const MultipartBody>(multipart),
            { { "content-type", "multipart/mixed; boundary=MB" } },
            { { "content-type", "multipart/mixed; boundary=MB" },
                { "Content-Length", QByteArray::number(multipart->size()) } },
            multipart->size() },
        { "source of unknown size is chunked", "POST",
            std::shared_ptr<BodySource>(std::make_shared<CountingSource>("abc", false)), {},
            { { "Transfer-Encoding", "chunked" } }, std::nullopt },
        { "source of known size", "POST",
            std::shared_ptr<BodySource>(std::make_shared<CountingSource>("abc")), {},
            { { "Content-Length", "3" } }, 3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HttpRequest request;
        request.method = c.method;
        request.body = c.body;
        request.headers = c.given;
        // Compares entries, not lookups, so order and spelling count too: the caller's headers
        // stay first and unchanged, and the added ones follow.
        EXPECT_EQ(request.finalizedHeaders().entries(), c.expected.entries());
        EXPECT_EQ(request.contentLength(), c.length);
    }
}

TEST(HttpRequest, OpenBodyGivesFreshReaders)
{
    HttpRequest request;
    EXPECT_EQ(request.openBody(), nullptr);
    request.body = QByteArray("abc");
    // Pieces of 2 leave the first reader at its end. The second call must start at the first byte
    // again, or it would give nothing.
    EXPECT_EQ(drain(*request.openBody(), 2), "abc");
    EXPECT_EQ(drain(*request.openBody(), 2), "abc");
    auto multipart = std::make_shared<MultipartBody>("B");
    multipart->addField("k", "v");
    request.body = std::shared_ptr<const MultipartBody>(multipart);
    EXPECT_EQ(drain(*request.openBody(), 3), drain(*multipart->open(), 100));
}

// A reader over fixed chunks that counts what was asked of it.
class ScriptedReader final : public BodyReader {
public:
    explicit ScriptedReader(std::deque<QByteArray> chunks)
        : chunks_(std::move(chunks))
    {
    }
    Task<std::optional<QByteArray>> next() override { return nextOf(this); }
    void pause() override { }
    void resume() override { }
    void cancel() override { ++cancels; }
    int nexts = 0;
    int cancels = 0;

private:
    // Works through a pointer to the reader, so the reader has to outlive the task. In the test
    // below runToEnd finishes before the reader goes out of scope.
    static Task<std::optional<QByteArray>> nextOf(ScriptedReader *self)
    {
        ++self->nexts;
        co_await sleepFor(Milliseconds(0));
        if (self->chunks_.empty()) {
            co_return std::nullopt;
        }
        // Copied out before pop_front, which destroys the element that front() refers to.
        QByteArray chunk = self->chunks_.front();
        self->chunks_.pop_front();
        co_return std::optional<QByteArray>(std::move(chunk));
    }
    std::deque<QByteArray> chunks_;
};

TEST(ReadAll, StopsAsSoonAsTheLimitIsPassed)
{
    struct Case {
        const char *what;
        std::deque<QByteArray> chunks;
        qint64 limit;
        bool fits;
        int nexts;
    };
    // A body that fits takes one call more than it has chunks, since the end has to be seen: 3 and
    // 2 bytes under a limit of 5 need three calls. With 3 and 3 bytes the sum is 6 after the
    // second call, and reading stops there.
    const std::vector<Case> cases = {
        { "empty body", {}, 0, true, 1 },
        { "exactly the limit", { "abc", "de" }, 5, true, 3 },
        { "one byte over in the last chunk", { "abc", "def" }, 5, false, 2 },
        { "first chunk already over, rest never read", { "abcdef", "g", "h" }, 5, false, 1 },
        { "zero limit with a byte", { "a" }, 0, false, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedReader reader(c.chunks);
        if (c.fits) {
            QByteArray expected;
            for (const auto &chunk : c.chunks) {
                expected += chunk;
            }
            EXPECT_EQ(runToEnd(readAll(reader, c.limit)), expected);
            EXPECT_EQ(reader.cancels, 0);
        } else {
            try {
                (void)runToEnd(readAll(reader, c.limit));
                ADD_FAILURE() << "no error";
            } catch (const FormatError &e) {
                EXPECT_STREQ(e.what(), "Response exceeds limit");
            }
            // Going over the limit must also cancel the reader, exactly once, so that the rest of
            // the response isn't left waiting.
            EXPECT_EQ(reader.cancels, 1);
        }
        EXPECT_EQ(reader.nexts, c.nexts);
    }
}

} // namespace
} // namespace rarade
