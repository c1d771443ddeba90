/*
 * Drives the API client against two fake servers: node_ answers page and range reads through a
 * router, and server_ hands out the descriptors for stream addresses. Builder functions make an
 * answer that passes, and table rows change a detail of it, so the row's name tells why it is
 * refused. A read ends in one of three ways: with a value, with an empty optional when there is
 * nothing to use, or with a failure that carries a code. A test calls withNode() before it touches
 * router_, because that call signs in and supplies the router maker.
 */
#include "tests/net/api_client_fixture.h"
#include "tests/net/library_test_outcome.h"
#include "tests/support/library_test_node.h"

#include "app/net/deployment.h"

// Page images and byte ranges of library files from the office node, with the checks that decide
// whether an answer is used, over loopback through a router to a fake node.
namespace rarade::test {
namespace {

// Callers pass this path, while the request reaches the node under nodePath, so the client
// translates one form into the other.
const QString entryFile = QStringLiteral("/zeziv/collected-library/civil-code/file");
const QByteArray nodePath = "/api/v1/zeziv/office-library/civil-code/file";
// The identity is 64 lower-case hex digits. Page answers carry it bare in a header of their own,
// range answers carry it in double quotes as the ETag.
const QByteArray identity = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
// The eight bytes are the PNG signature. The text after them is no real image data, which is
// enough because the client checks the start and does not decode the picture.
const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + "pixels";

// headers with the changes applied: a name given again replaces it, an empty value removes it.
HeaderList with(HeaderList headers, const HeaderList &changes)
{
    // Header names are compared without regard to case, as HTTP does. The old entry is erased
    // before the new one is added, so a replacement cannot leave two headers of the same name.
    for (const auto &[name, value] : changes) {
        std::erase_if(headers, [&](const auto &entry) { return entry.first.toLower() == name.toLower(); });
        if (!value.isEmpty()) {
            headers.emplace_back(name, value);
        }
    }
    return headers;
}

// The defaults fit a request for page 7 of a file with 9 pages; tests that ask for another page
// must change the page headers too.
FakeReply pageAnswer(const HeaderList &changes = {}, QByteArray body = png, int status = 200)
{
    const HeaderList good { { "Content-Type", "image/png" }, { "X-Rarade-Source", identity },
        { "X-Rarade-Pages", "9" }, { "X-Rarade-Page", "7" } };
    return FakeReply { .status = status, .headers = with(good, changes), .body = std::move(body) };
}

// The defaults fit a read that starts at byte 990 of a 1000-byte file. Bytes 990 to 999 are both
// included, which makes the ten bytes of the body.
FakeReply rangeAnswer(const HeaderList &changes = {}, QByteArray body = QByteArray(10, 'x'), int status = 206)
{
    const HeaderList good { { "Content-Type", "application/pdf" }, { "Content-Range", "bytes 990-999/1000" },
        { "ETag", '"' + identity + '"' } };
    return FakeReply { .status = status, .headers = with(good, changes), .body = std::move(body) };
}

// A compressed answer comes with status 200 and gives its range in a separate header, counted in
// decoded bytes: 0-99 means 100 bytes after decoding, whatever the length of the body.
FakeReply compressedAnswer(const HeaderList &changes, const QByteArray &decoded, int status = 200)
{
    const HeaderList good { { "Content-Type", "application/vnd.rarade.lossless" },
        { "X-Rarade-Transfer", "rarade-gzip-v1" }, { "X-Rarade-Original-Type", "application/pdf" },
        { "X-Rarade-Original-Range", "bytes 0-99/500" }, { "ETag", '"' + identity + '"' } };
    return FakeReply { .status = status, .headers = with(good, changes), .body = losslessOf(decoded) };
}

const std::string objectSha = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
const std::string storageOrigin = std::string("https://") + builtInObjectStorageHost;
// The query holds an escaped character on purpose: the tests compare the address as text, so a
// client that decoded or re-encoded it would fail them.
const std::string objectUrl = storageOrigin + "/rarade-legal-library/platform/zeziv-library/source-files/"
    + objectSha + ".pdf?X-Amz-Signature=ab%2Bcd";

// Returns a new descriptor for each call, so a change made for one row does not reach the next.
Json streamDescriptor()
{
    return Json { { "url", objectUrl }, { "kind", "library" }, { "size", 1000 }, { "sha256", objectSha },
        { "headers", Json::object() }, { "stream", true }, { "media_type", "application/pdf" },
        { "expires_in", 60 } };
}

// Drops the page so that the read can be watched as a plain Task<>. The path is taken by value,
// because the coroutine's frame must own it while the read is suspended.
Task<> readPage(ApiClient *api, QString path, qint64 page)
{
    auto read = co_await api->localLibraryPage(path, page);
    (void)read;
}

class LibraryReads : public ApiClientTest {
protected:
    // The client owns the router; router_ only observes it and is valid while that client keeps
    // it. A second call makes another router when its maker runs, and router_ then points to the
    // newer one.
    ApiClient &withNode(ApiClient::Options options = {})
    {
        options.makeRouter = [this](ManagedHttpClient &) {
            auto router = std::make_unique<LibraryNodeRouter>(node_);
            router_ = router.get();
            return router;
        };
        return signedIn(QStringLiteral("tok-1"), std::move(options));
    }

    FakeOfficeServer node_;
    LibraryNodeRouter *router_ = nullptr;
};

TEST_F(LibraryReads, PageIsAskedAsARenderedImageWithTheFirstEightBytesAsRange)
{
    auto &api = withNode();
    node_.route("GET", nodePath, pageAnswer());
    const auto page = runToEnd(api.localLibraryPage(entryFile, 7));
    ASSERT_TRUE(page);
    // The request below asks for eight bytes, but the node answered 200 with the whole page. The
    // client must hand on the complete body and not cut it to the range.
    EXPECT_EQ(page->bytes, png);
    EXPECT_EQ(page->total, 9);
    EXPECT_EQ(page->identity, QString::fromLatin1(identity));

    ASSERT_EQ(node_.requests().size(), 1u);
    const FakeRequest sent = node_.requests().front();
    EXPECT_EQ(sent.query, "render=page&page=7&width=1600");
    // The range covers exactly the length of the PNG signature.
    EXPECT_EQ(sent.header("Range"), QByteArray("bytes=0-7"));
    EXPECT_EQ(sent.header("Authorization"), QByteArray("Bearer tok-1"));
    // The router is asked once per read and gets the server address and office number of the
    // signed-in session, by which it can choose the node.
    ASSERT_EQ(router_->asked.size(), 1u);
    EXPECT_EQ(router_->asked.front().server, serverAddress());
    EXPECT_EQ(router_->asked.front().office, QStringLiteral("12345"));
}

TEST_F(LibraryReads, PageAnswersAreCheckedBeforeUse)
{
    // Page 7 is requested in each row. A total of 7 pages passes and 6 fails. The page header is
    // compared as text, so 07 is refused although its value is right. A PDF part or a JSON answer
    // means that no rendered page is there and gives nothing without a failure, while a broken
    // image answer is a failure. For 401 and 403 the failure keeps the node's status.
    const struct {
        const char *name;
        FakeReply reply;
        bool page; // a page is returned
        const char *code; // else this failure, else nothing
        std::optional<int> status;
    } cases[] = {
        { "png with parameter", pageAnswer({ { "Content-Type", "image/png; q=1" } }), true, nullptr, {} },
        { "last page allowed", pageAnswer({ { "X-Rarade-Pages", "7" } }), true, nullptr, {} },
        { "page written 07", pageAnswer({ { "X-Rarade-Page", "07" } }), false, "invalid_response", {} },
        { "page missing", pageAnswer({ { "X-Rarade-Page", "" } }), false, "invalid_response", {} },
        { "fewer pages than asked", pageAnswer({ { "X-Rarade-Pages", "6" } }), false, "invalid_response",
            {} },
        { "more than 100000 pages", pageAnswer({ { "X-Rarade-Pages", "100001" } }), false, "invalid_response",
            {} },
        { "pages not decimal", pageAnswer({ { "X-Rarade-Pages", "9a" } }), false, "invalid_response", {} },
        { "source in upper case", pageAnswer({ { "X-Rarade-Source", identity.toUpper() } }), false,
            "invalid_response", {} },
        { "source too short", pageAnswer({ { "X-Rarade-Source", identity.left(63) } }), false,
            "invalid_response", {} },
        { "not a png", pageAnswer({}, "GIF89a-not-png"), false, "invalid_response", {} },
        { "shorter than the signature", pageAnswer({}, png.left(7)), false, "invalid_response", {} },
        { "206 pdf start",
            FakeReply {
                .status = 206, .headers = { { "Content-Type", "application/pdf" } }, .body = "%PDF-1.7" },
            false, nullptr, {} },
        { "200 json", FakeReply { .headers = { { "Content-Type", "application/json" } }, .body = "{}" },
            false, nullptr, {} },
        { "401", pageAnswer({}, "{}", 401), false, "unauthorized", 401 },
        { "403", pageAnswer({}, "{}", 403), false, "unauthorized", 403 },
    };
    // One client serves all the rows, so a failed read must not stop the reads after it; the 403
    // row follows a 401 and must still reach the node.
    auto &api = withNode();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        node_.route("GET", nodePath, c.reply);
        // The result is nested: the outer optional tells whether the call returned, the inner one
        // whether it returned a page.
        const auto [page, failure] = endOf(api.localLibraryPage(entryFile, 7));
        EXPECT_EQ(page && *page, c.page);
        // This must stop the test on a mismatch, as the code of a row without an expected failure
        // is null and must not be read below.
        ASSERT_EQ(failure.has_value(), c.code != nullptr);
        if (failure) {
            EXPECT_EQ(failure->code(), QString::fromLatin1(c.code));
            EXPECT_EQ(failure->status(), c.status);
        }
    }
}

TEST_F(LibraryReads, ReadsOutsideTheirBoundsAskNobody)
{
    auto &api = withNode();
    // Page requests carry a query and range requests do not, so one handler can serve both. Its
    // answers fit the largest allowed reads.
    node_.route("GET", nodePath, [](const FakeRequest &request) {
        return request.query.isEmpty()
            ? rangeAnswer({ { "Content-Range", "bytes 0-1048575/2000000" } }, QByteArray(1'048'576, 'x'))
            : pageAnswer({ { "X-Rarade-Page", "100000" }, { "X-Rarade-Pages", "100000" } });
    });
    // Pages run from 1 to 100000. A range may hold at most 1048576 bytes, must not be empty and
    // must not start below zero. Reads outside these bounds give nothing and do not fail.
    EXPECT_FALSE(runToEnd(api.localLibraryPage(entryFile, 0)));
    EXPECT_FALSE(runToEnd(api.localLibraryPage(entryFile, 100'001)));
    EXPECT_FALSE(runToEnd(api.localLibraryRange(entryFile, 0, 1'048'577)));
    EXPECT_FALSE(runToEnd(api.localLibraryRange(entryFile, 5, 5)));
    EXPECT_FALSE(runToEnd(api.localLibraryRange(entryFile, -1, 10)));
    EXPECT_EQ(node_.requestCount(), 0);

    // The largest allowed values reach the node, which also proves that the count of zero above
    // was not caused by a route that never answers.
    EXPECT_TRUE(runToEnd(api.localLibraryPage(entryFile, 100'000)));
    EXPECT_TRUE(runToEnd(api.localLibraryRange(entryFile, 0, 1'048'576)));
    EXPECT_EQ(node_.requestCount(), 2);
}

TEST_F(LibraryReads, RangeIsAskedWithItsLastByteAndTheCompressedForm)
{
    auto &api = withNode();
    node_.route("GET", nodePath, rangeAnswer());
    // The end is exclusive for callers and inclusive in HTTP, so 2000 becomes 1999 in the header.
    // The file ends at byte 1000, so ten bytes are a complete answer to this longer request.
    const auto range = runToEnd(api.localLibraryRange(entryFile, 990, 2000));
    ASSERT_TRUE(range);
    EXPECT_EQ(range->bytes, QByteArray(10, 'x'));
    EXPECT_EQ(range->total, 1000);
    EXPECT_EQ(range->identity, QString::fromLatin1(identity));
    const FakeRequest sent = node_.requests().front();
    EXPECT_EQ(sent.header("Range"), QByteArray("bytes=990-1999"));
    // The client offers to take the compressed form but must also accept a plain answer, as the
    // node sent here.
    EXPECT_EQ(sent.header("X-Rarade-Lossless"), QByteArray("rarade-gzip-v1"));
    EXPECT_TRUE(sent.query.isEmpty());
}

TEST_F(LibraryReads, RangeAnswersAreCheckedBeforeUse)
{
    const QByteArray hundred = pdfOf(100);
    // A plain answer must have status 206 and a compressed one 200; the other way round both are
    // refused. The body must be as long as its range says: nine bytes for 990-999 fail, and so do
    // 99 decoded bytes for 0-99. A start of 1000 fails for a size of 1000, since the last byte is
    // 999. A 403 counts as an invalid response here, unlike in page reads, where it is reported as
    // unauthorized.
    const struct {
        const char *name;
        qint64 start;
        qint64 end;
        FakeReply reply;
        qint64 bytes; // the length returned, or -1 for "invalid_response"
    } cases[] = {
        { "type with parameter", 990, 2000, rangeAnswer({ { "Content-Type", "application/pdf;x=1" } }), 10 },
        { "range past the end", 990, 2000, rangeAnswer({ { "Content-Range", "bytes 990-1999/1000" } }), -1 },
        { "other first byte", 990, 2000, rangeAnswer({ { "Content-Range", "bytes 989-998/1000" } }), -1 },
        { "start at the size", 1000, 1010, rangeAnswer({ { "Content-Range", "bytes 1000-1009/1000" } }), -1 },
        { "size above 1 GiB", 990, 1000, rangeAnswer({ { "Content-Range", "bytes 990-999/1073741825" } }),
            -1 },
        { "one byte short", 990, 2000, rangeAnswer({}, QByteArray(9, 'x')), -1 },
        { "no content range", 990, 2000, rangeAnswer({ { "Content-Range", "" } }), -1 },
        { "content range with spaces", 990, 2000,
            rangeAnswer({ { "Content-Range", "bytes 990 - 999/1000" } }), -1 },
        { "etag without quotes", 990, 2000, rangeAnswer({ { "ETag", identity } }), -1 },
        { "weak etag", 990, 2000, rangeAnswer({ { "ETag", "W/\"" + identity + '"' } }), -1 },
        { "etag in upper case", 990, 2000, rangeAnswer({ { "ETag", '"' + identity.toUpper() + '"' } }), -1 },
        { "not a pdf", 990, 2000, rangeAnswer({ { "Content-Type", "text/plain" } }), -1 },
        { "200 whole file", 990, 2000, rangeAnswer({}, QByteArray(10, 'x'), 200), -1 },
        { "403", 990, 2000, rangeAnswer({}, "{}", 403), -1 },
        { "compressed", 0, 100, compressedAnswer({}, hundred), 100 },
        { "compressed, decoded length unlike its range", 0, 100, compressedAnswer({}, hundred.left(99)), -1 },
        { "compressed without original range", 0, 100,
            compressedAnswer({ { "X-Rarade-Original-Range", "" } }, hundred), -1 },
        { "compressed with a 206", 0, 100, compressedAnswer({}, hundred, 206), -1 },
        { "compressed of another type", 0, 100,
            compressedAnswer({ { "X-Rarade-Original-Type", "image/png" } }, hundred), -1 },
        { "compressed sent as pdf", 0, 100,
            compressedAnswer({ { "Content-Type", "application/pdf" } }, hundred), -1 },
        { "compressed without etag", 0, 100, compressedAnswer({ { "ETag", "" } }, hundred), -1 },
        { "compressed body corrupt", 0, 100,
            FakeReply { .status = 200,
                .headers = compressedAnswer({}, hundred).headers,
                .body = losslessOf(hundred).chopped(3) },
            -1 },
    };
    auto &api = withNode();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        node_.route("GET", nodePath, c.reply);
        const auto [range, failure] = endOf(api.localLibraryRange(entryFile, c.start, c.end));
        if (c.bytes < 0) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->code(), QStringLiteral("invalid_response"));
        } else {
            ASSERT_TRUE(range && *range);
            EXPECT_EQ((*range)->bytes.size(), c.bytes);
        }
    }
    // The compressed answer gives the decoded bytes.
    node_.route("GET", nodePath, compressedAnswer({}, hundred));
    EXPECT_EQ(runToEnd(api.localLibraryRange(entryFile, 0, 100))->bytes, hundred);
}

TEST_F(LibraryReads, NoNodeMeansNothingAndAChangedContextRefusesTheAnswer)
{
    auto &api = withNode();
    // A router without a ready node is an ordinary state: both reads give nothing, without a
    // failure and without a request.
    router_->ready = false;
    EXPECT_FALSE(runToEnd(api.localLibraryPage(entryFile, 7)));
    EXPECT_FALSE(runToEnd(api.localLibraryRange(entryFile, 990, 2000)));
    EXPECT_EQ(node_.requestCount(), 0);

    router_->ready = true;
    FakeReply held = pageAnswer();
    held.holdUntilReleased = true;
    node_.route("GET", nodePath, held);
    auto outcome = watch(readPage(&api, entryFile, 7));
    // The request must have reached the node before the context changes. Otherwise the change
    // could come before the read began, and the check on a late answer would not run.
    ASSERT_TRUE(processUntil([&] { return node_.requestCount() == 1; }));
    // The read began under the old generation. The node then sends a valid page with status 200,
    // so the 403 below is made by the client, which refuses an answer that belongs to an earlier
    // context.
    api.bumpGeneration();
    node_.releaseAll();
    ASSERT_TRUE(processUntil([&] { return outcome->done; }));
    ASSERT_TRUE(outcome->failure);
    EXPECT_EQ(outcome->failure->code(), QStringLiteral("unauthorized"));
    EXPECT_EQ(outcome->failure->status(), 403);
}

TEST_F(LibraryReads, StatusAndRetryGoToTheRouterWithTheClientsContext)
{
    auto &api = withNode();
    const auto status = runToEnd(api.localLibraryStatus());
    ASSERT_TRUE(status);
    EXPECT_EQ(json::boolean(*status, "ready"), true);

    // The call returns nothing to wait for, so the router must have recorded the retry by the time
    // it returns. The sign-in token goes along, because the router needs it to act for the same
    // user.
    api.retryLocalLibraryRead();
    ASSERT_EQ(router_->retries.size(), 1u);
    EXPECT_EQ(router_->retries.front().server, serverAddress());
    EXPECT_EQ(router_->retries.front().office, QStringLiteral("12345"));
    EXPECT_EQ(router_->retries.front().authorization, QByteArray("Bearer tok-1"));
}

TEST_F(LibraryReads, StreamAddressIsTheCheckedDescriptorsAddressOpenedAtThePage)
{
    auto &api = withNode({ .oracleDirectDownloads = true });
    server_.route(
        "GET", "/api/v1/storage/direct-download", FakeReply { .body = json::compact(streamDescriptor()) });
    // The address is passed on byte for byte, and the page is added as a fragment, which tells a
    // PDF viewer where to open and is not sent to the storage host.
    EXPECT_EQ(
        runToEnd(api.oracleLibraryStream(entryFile, 12)), QByteArray::fromStdString(objectUrl) + "#page=12");
    ASSERT_EQ(server_.requests().size(), 1u);
    // The slashes of the path are escaped, as it travels as a query value. The stream flag must be
    // sent, and the descriptor must confirm it.
    EXPECT_EQ(server_.requests().front().query,
        "path=%2Fzeziv%2Fcollected-library%2Fcivil-code%2Ffile&stream=true");
    // Stream addresses come from the server alone, so the office node is not asked.
    EXPECT_EQ(node_.requestCount(), 0);
}

TEST_F(LibraryReads, StreamDescriptorsAreChecked)
{
    // A row edits a good descriptor in place. Values from 1 to 120 seconds fit the expiry rows,
    // where 0 and 121 fail, and a size of exactly 1 GiB passes while one byte more fails. Types
    // count too: "60" and "true" as text are refused. The address must have no port, not even 443,
    // which https uses anyway; the text goes in right after the host, because the address starts
    // with storageOrigin.
    const struct {
        const char *name;
        std::function<void(Json &)> change;
        bool accepted;
    } cases[] = {
        { "expires in 120", [](Json &d) { d["expires_in"] = 120; }, true },
        { "a file of 1 GiB", [](Json &d) { d["size"] = 1'073'741'824; }, true },
        { "expires in 0", [](Json &d) { d["expires_in"] = 0; }, false },
        { "expires in 121", [](Json &d) { d["expires_in"] = 121; }, false },
        { "expires in as text", [](Json &d) { d["expires_in"] = "60"; }, false },
        { "expires in with a fraction", [](Json &d) { d["expires_in"] = 60.5; }, false },
        { "no expiry", [](Json &d) { d.erase("expires_in"); }, false },
        { "stream as the text true", [](Json &d) { d["stream"] = "true"; }, false },
        { "stream false", [](Json &d) { d["stream"] = false; }, false },
        { "no stream", [](Json &d) { d.erase("stream"); }, false },
        { "another media type", [](Json &d) { d["media_type"] = "application/octet-stream"; }, false },
        { "a file above 1 GiB", [](Json &d) { d["size"] = 1'073'741'825; }, false },
        { "an address with a port",
            [](Json &d) { d["url"] = std::string(objectUrl).insert(storageOrigin.size(), ":443"); }, false },
        { "a customer key header",
            [](Json &d) {
                d["headers"] = Json { { "x-amz-server-side-encryption-customer-key", "a2V5" } };
            },
            false },
        { "not an object", [](Json &d) { d = Json::array({ d }); }, false },
    };
    auto &api = withNode({ .oracleDirectDownloads = true });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Json descriptor = streamDescriptor();
        c.change(descriptor);
        server_.route(
            "GET", "/api/v1/storage/direct-download", FakeReply { .body = json::compact(descriptor) });
        const auto [address, failure] = endOf(api.oracleLibraryStream(entryFile, 1));
        EXPECT_EQ(address.has_value(), c.accepted);
        // Each refusal has the same code, so a caller cannot tell from it which field was wrong;
        // the row's name in the trace is what tells them apart here.
        if (!c.accepted) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->code(), QStringLiteral("invalid_response"));
        }
    }
}

TEST_F(LibraryReads, StreamIsRefusedBeforeAskingTheServer)
{
    // The server would give a valid descriptor, so a refusal below can come only from the checks
    // made before the request.
    server_.route(
        "GET", "/api/v1/storage/direct-download", FakeReply { .body = json::compact(streamDescriptor()) });
    // Direct downloads are off unless the option is set, and then even a valid path and page are
    // refused.
    auto &off = withNode();
    EXPECT_EQ(refusalOf(off.oracleLibraryStream(entryFile, 1)).code(), QStringLiteral("invalid_response"));
    auto &api = withNode({ .oracleDirectDownloads = true });
    // The path must have exactly one non-empty segment for the entry, without a question mark, and
    // end in /file. That segment may have up to 160 characters: 161 fails here and 160 passes at
    // the end.
    const struct {
        QString path;
        qint64 page;
    } cases[] = {
        { entryFile, 0 },
        { QStringLiteral("/zeziv/collected-library/civil-code/cover"), 1 },
        { QStringLiteral("/zeziv/collected-library/a/b/file"), 1 },
        { QStringLiteral("/zeziv/collected-library/a?b/file"), 1 },
        { QStringLiteral("/zeziv/collected-library//file"), 1 },
        { QStringLiteral("/zeziv/collected-library/") + QString(161, u'x') + QStringLiteral("/file"), 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(
            refusalOf(api.oracleLibraryStream(c.path, c.page)).code(), QStringLiteral("invalid_response"));
    }
    // This count must be read before the accepted call below, which does send a request.
    EXPECT_EQ(server_.requestCount("/api/v1/storage/direct-download"), 0);
    EXPECT_TRUE(runToEnd(
        api.oracleLibraryStream(
            QStringLiteral("/zeziv/collected-library/") + QString(160, u'x') + QStringLiteral("/file"), 1))
                    .startsWith("https://"));
}

} // namespace
} // namespace rarade::test
