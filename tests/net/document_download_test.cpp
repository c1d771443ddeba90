/*
 * Tests how a document download is routed, fetched and verified. The first group calls the
 * descriptor and path checks directly, mostly with one altered input at a time. The later groups
 * run the client's download against fake servers: a scripted node or the API server answers first,
 * a descriptor then names the stored object, and its bytes come from fake object storage, whole or
 * as a compressed block plus a byte range. Replies stay registered until replaced, so the loops
 * register again what changes between cases. Manual clocks stand in for the long waits.
 */
#include "app/net/http/lossless_parts.h"
#include "app/net/http/lossless_transfer.h"
#include "app/net/office/office_library_router_paths.h"
#include "tests/net/document_download_fixture.h"
#include "tests/support/counting_timers.h"

#include <QtEndian>

#include <zlib.h>

namespace rarade::test {
namespace {

// Built at start-up from documentId, an inline variable whose definition in the included header
// comes before this one, so it is initialised first.
const QString contentPath = QStringLiteral("/documents/") + documentId + QStringLiteral("/content");
const QString imagePath = QStringLiteral("/documents/") + documentId + QStringLiteral("/display-image");

// Gives reproducible content whose bytes differ by position, so a lost, repeated or swapped chunk
// changes the result.
QByteArray patterned(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) {
        // The i / 251 term breaks the 256-byte period that i * 7 alone would have: byte 0 is 0,
        // while byte 256 is (1792 + 1) & 0xff = 1.
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    }
    return bytes;
}

// A lossless-v1 body of bytes: marker, length, raw digest, one gzip member.
QByteArray lossless(const QByteArray &bytes)
{
    // Zeroed fields make zlib use its default allocator, which deflateInit2 requires to be settled
    // beforehand.
    z_stream stream {};
    // Window bits of 31 mean 15 for the largest window plus 16 for a gzip wrapper; 15 alone would
    // produce a zlib stream instead.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The buffer has to take the whole output, because deflate is called once with Z_FINISH and
    // returns Z_STREAM_END only if everything fits.
    QByteArray member(int(deflateBound(&stream, uLong(bytes.size()))) + 32, '\0');
    // The cast only satisfies zlib's non-const pointer type; deflate reads the input and leaves it
    // unchanged.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(member.data());
    stream.avail_out = uInt(member.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Cuts the unused tail of the buffer. Bytes left after the gzip member would become part of
    // the body and of the digest taken over it.
    member.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    QByteArray body = "QVLOSS01";
    char length[8];
    qToBigEndian(quint64(bytes.size()), length);
    // The count is passed explicitly because the big-endian length has zero bytes and no
    // terminator: 1,048,576 is 00 00 00 00 00 10 00 00, which would read as an empty string.
    body.append(length, 8);
    // The digest goes in as 32 raw bytes, not as hex, so the gzip member starts at offset 8 + 8 +
    // 32 = 48.
    body += QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return body + member;
}

// Builds an answer for ScriptedNode. The content type matters for display images, which are
// refused unless it is image/webp, and for the JSON error answers.
NodeResponse nodeAnswer(int status, QByteArray body, QByteArray contentType = "application/octet-stream")
{
    return NodeResponse {
        .status = status, .headers = { { "Content-Type", contentType } }, .body = std::move(body)
    };
}

// --- the descriptor's checks ---

TEST(StorageDescriptor, RefusesEveryDefectAndKeepsOnlyTheCustomerKeyHeaders)
{
    // Twelve bytes, so the "size as text" case below carries the right value, \"12\", and differs
    // from the good descriptor in type alone.
    const QByteArray bytes = "stored bytes";
    const Json good = officeDescriptor(bytes);
    StorageDescriptorScope scope;
    scope.officeId = directOffice;
    // The unchanged descriptor has to pass first. Otherwise the refusals below could come from a
    // fault they all share rather than from the change under test.
    const StorageObject object = checkStorageDescriptor(contentPath, good, scope);
    EXPECT_EQ(object.size, bytes.size());
    EXPECT_EQ(object.url.host(), storageHost);
    EXPECT_EQ(object.headers.entries().size(), 3u);

    const std::string base = "https://" + storageHost.toStdString();
    struct Case {
        const char *what;
        std::function<void(Json &)> change;
    };
    // One change per case, applied to a fresh copy of the good descriptor. Some are close to valid
    // on purpose: 443 is the default port of https yet is refused when written out, and 20,971,521
    // is one byte over 20 * 1024 * 1024.
    const Case cases[] = {
        { "explicit port", [&](Json &d) { d["url"] = base + ":443" + objectPath.toStdString(); } },
        { "another host",
            [&](Json &d) { d["url"] = "https://storage.example.com" + objectPath.toStdString(); } },
        { "user information",
            [&](Json &d) {
                d["url"] = "https://u:p@" + storageHost.toStdString() + objectPath.toStdString();
            } },
        { "fragment", [&](Json &d) { d["url"] = base + objectPath.toStdString() + "#x"; } },
        { "plain http",
            [&](Json &d) { d["url"] = "http://" + storageHost.toStdString() + objectPath.toStdString(); } },
        { "no address", [](Json &d) { d.erase("url"); } },
        { "another office's area",
            [&](Json &d) {
                // documentId serves here as a well-formed id of an office other than the one in
                // scope, so the address keeps its shape and only the owner of the area is wrong.
                d["url"] = base + "/rarade-legal-documents/offices/" + documentId.toStdString()
                    + "/live/0123456789abcdef0123456789abcdef.bin";
            } },
        { "object name",
            [&](Json &d) {
                // The office is the right one here; the object name is too short, with 4 hex
                // digits where the case above has 32.
                d["url"] = base + "/rarade-legal-documents/offices/" + directOffice.toStdString()
                    + "/live/0123.bin";
            } },
        { "kind", [](Json &d) { d["kind"] = "library"; } },
        { "office id", [](Json &d) { d["office_id"] = "someone-else"; } },
        { "size 0", [](Json &d) { d["size"] = 0; } },
        { "size above 20 MiB", [](Json &d) { d["size"] = 20'971'521; } },
        { "size as text", [](Json &d) { d["size"] = "12"; } },
        { "upper-case digest",
            [](Json &d) {
                // The digest keeps its value and changes only its letter case, which shows that
                // the check wants lower-case hex and does not normalise it.
                d["sha256"] = QString::fromStdString(d["sha256"].get<std::string>()).toUpper().toStdString();
            } },
        { "cache header", [](Json &d) { d["headers"]["Cache-Control"] = "no-cache"; } },
        { "header value not text",
            [](Json &d) { d["headers"]["x-amz-server-side-encryption-customer-algorithm"] = 1; } },
    };
    for (const Case &c : cases) {
        Json changed = good;
        c.change(changed);
        try {
            (void)checkStorageDescriptor(contentPath, changed, scope);
            // Reached when the check returns normally. The case name is streamed because one loop
            // serves the whole table, and a failure would otherwise not tell which change slipped
            // through.
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const ApiFailure &failure) {
            EXPECT_EQ(failure.code(), QStringLiteral("invalid_response")) << c.what;
        }
    }

    // Header names are compared in lower case; without a bound office nothing of an office passes.
    Json mixedCase = good;
    mixedCase["headers"] = Json::object({ { "X-Amz-Server-Side-Encryption-Customer-Key", "k" } });
    EXPECT_EQ(checkStorageDescriptor(contentPath, mixedCase, scope)
                  .headers.value("X-Amz-Server-Side-Encryption-Customer-Key"),
        QByteArray("k"));
    EXPECT_THROW((void)checkStorageDescriptor(contentPath, good, StorageDescriptorScope {}), ApiFailure);
    // A descriptor without a headers object is malformed rather than refused.
    Json headless = good;
    headless.erase("headers");
    EXPECT_THROW((void)checkStorageDescriptor(contentPath, headless, scope), FormatError);
}

TEST(StorageDescriptor, LibraryObjectsCarryTheirDigestAndNoHeaders)
{
    // The entry id in the request path is free text, unlike the object's address, which is built
    // around the content digest.
    const QString path = QStringLiteral("/zeziv/collected-library/entry-1/file");
    const std::string digest(64, 'a');
    Json descriptor = Json::object({
        { "url",
            "https://" + storageHost.toStdString()
                + "/rarade-legal-library/platform/zeziv-library/corpus/content/" + digest + ".bin" },
        { "kind", "library" },
        { "size", 134'217'728 },
        { "sha256", digest },
        { "headers", Json::object() },
    });
    // 134,217,728 is 128 * 1024 * 1024, the largest size accepted for a library object. The empty
    // scope shows that no bound office is needed here, in contrast to an office object.
    EXPECT_EQ(checkStorageDescriptor(path, descriptor, {}).size, 134'217'728);

    Json withKey = descriptor;
    // A customer key header is part of a valid office descriptor but makes a library descriptor
    // invalid.
    withKey["headers"]["x-amz-server-side-encryption-customer-key"] = "k";
    Json otherDigest = descriptor;
    // Still a well-formed digest; it is refused because the address names the object by 64 times
    // 'a', and the two have to agree.
    otherDigest["sha256"] = std::string(64, 'b');
    Json tooLarge = descriptor;
    tooLarge["size"] = 134'217'729;
    for (const Json &refused : { withKey, otherDigest, tooLarge }) {
        EXPECT_THROW((void)checkStorageDescriptor(path, refused, {}), ApiFailure);
    }
}

// Covers the case in which the object belongs to the ticket's office and not to the signed-in one.
// The check ties the descriptor to the request path and to the captured identity, then returns the
// ticket's office id.
TEST(StorageDescriptor, DelegatedSupportNeedsThePlatformOwnerOnThePlatformAndTheCapturedIds)
{
    const QString ticketOffice = QStringLiteral("11111111-2222-4333-8444-555555555555");
    const QString attachment = QStringLiteral("99999999-8888-4777-8666-555555555555");
    const QString path = QStringLiteral("/support/attachments/") + attachment + QStringLiteral("/content");
    const Json descriptor = Json::object({
        { "kind", "delegated_support" },
        { "principal_office_id", directOffice.toStdString() },
        { "office_id", ticketOffice.toStdString() },
        { "attachment_id", attachment.toStdString() },
        { "ticket_id", "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee" },
    });
    // The identity here matches the descriptor: directOffice is also its principal_office_id. The
    // ticket's office differs from it, so returning the wrong one of the two would be noticed.
    const DelegatedSupportScope good { true, true, QStringLiteral("https://api.rarade.om"),
        QStringLiteral("api.rarade.om"), QStringLiteral("user-1"), directOffice };
    EXPECT_EQ(delegatedSupportOffice(path, descriptor, false, good), ticketOffice);
    DelegatedSupportScope local = good;
    // Plain http with a port is accepted for the loopback address, while the cases below refuse a
    // port on the platform host and https on loopback.
    local.server = QStringLiteral("http://127.0.0.1:8080");
    EXPECT_EQ(delegatedSupportOffice(path, descriptor, false, local), ticketOffice);

    struct Case {
        const char *what;
        std::function<void(DelegatedSupportScope &, Json &, QString &)> change;
    };
    // Each entry alters one of the three inputs: the scope, the descriptor or the path. The
    // generic lambdas name just the parameter they change.
    const Case cases[] = {
        { "switch off", [](auto &s, auto &, auto &) { s.directAllowed = false; } },
        { "not the owner", [](auto &s, auto &, auto &) { s.platformOwner = false; } },
        { "server with port",
            [](auto &s, auto &, auto &) { s.server = QStringLiteral("https://api.rarade.om:8443"); } },
        { "loopback over https",
            [](auto &s, auto &, auto &) { s.server = QStringLiteral("https://127.0.0.1:8443"); } },
        { "no user", [](auto &s, auto &, auto &) { s.directUserId.clear(); } },
        { "upper-case office",
            [](auto &s, auto &, auto &) { s.directOfficeId = s.directOfficeId.toUpper(); } },
        { "other path",
            [](auto &, auto &, QString &p) { p = QStringLiteral("/support/attachments/x/content"); } },
        { "other principal", [](auto &, Json &d, auto &) { d["principal_office_id"] = "x"; } },
        { "other attachment",
            [](auto &, Json &d, auto &) { d["attachment_id"] = "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"; } },
        { "ticket not a UUID", [](auto &, Json &d, auto &) { d["ticket_id"] = "t"; } },
        { "office not a UUID", [](auto &, Json &d, auto &) { d["office_id"] = "o"; } },
    };
    for (const Case &c : cases) {
        // Scope, descriptor and path are copied for each case, so a change made by one entry
        // cannot cause the refusal expected from the next.
        DelegatedSupportScope scope = good;
        Json changed = descriptor;
        QString changedPath = path;
        c.change(scope, changed, changedPath);
        EXPECT_THROW((void)delegatedSupportOffice(changedPath, changed, false, scope), ApiFailure) << c.what;
    }
}

TEST(StorageDescriptor, PathsOfTheNodeAndOfDirectDownloads)
{
    // The node's paths and the direct download paths follow different rules: an upper-case
    // document id is accepted here and refused by isDirectDownloadPath below.
    EXPECT_TRUE(OfficeLibraryRouterPaths::documentContentPath(
        QStringLiteral("/documents/") + documentId.toUpper() + QStringLiteral("/content")));
    EXPECT_TRUE(OfficeLibraryRouterPaths::documentContentPath(
        QStringLiteral("/documents/") + documentId + QStringLiteral("/versions/12/content")));
    EXPECT_TRUE(OfficeLibraryRouterPaths::documentContentPath(
        QStringLiteral("/documents/") + documentId + QStringLiteral("/preview")));
    // Version numbers start at 1, so 0 is refused although 12 passes above.
    EXPECT_FALSE(OfficeLibraryRouterPaths::documentContentPath(
        QStringLiteral("/documents/") + documentId + QStringLiteral("/versions/0/content")));
    EXPECT_FALSE(OfficeLibraryRouterPaths::documentContentPath(imagePath));
    EXPECT_TRUE(isDisplayImagePath(imagePath));
    EXPECT_FALSE(isDirectDownloadPath(
        QStringLiteral("/documents/") + documentId.toUpper() + QStringLiteral("/content")));
    EXPECT_TRUE(isDirectDownloadPath(QStringLiteral("/zeziv/collected-library/e-1/cover")));
    // The entry id has to be a single path segment: e-1 passes, a/b does not.
    EXPECT_FALSE(isDirectDownloadPath(QStringLiteral("/zeziv/collected-library/a/b/file")));
    EXPECT_TRUE(isDirectDownloadPath(
        QStringLiteral("/daily-bag/attachments/") + documentId + QStringLiteral("/content")));
}

// --- downloads ---

class DocumentDownload : public DocumentTransferTest { };

// Follows a download from a node that cannot deliver, through the descriptor request on the API
// server, to object storage. The switch for direct downloads is off, so the node's error code
// alone has to start the recovery.
TEST_F(DocumentDownload, NodeRecoveryAsksForTheDescriptorEvenWithTheSwitchesOff)
{
    const QByteArray bytes = patterned(5000);
    storage_.route("GET", objectPath, FakeReply { .body = bytes });
    auto &api = nodeClient();
    ASSERT_FALSE(api.oracleDirectDownloads());
    node_->answers[contentPath]
        = nodeAnswer(503, R"({"error":{"code":"document_cloud_unavailable"}})", "application/json");

    describe(officeDescriptor(bytes));
    EXPECT_EQ(runToEnd(api.download(contentPath)), bytes);
    ASSERT_FALSE(node_->asked.empty());
    // The node is asked first and is given the 20 MiB limit, the same bound that the descriptor
    // check puts on an office object.
    EXPECT_EQ(node_->asked.front(), std::make_pair(contentPath, qint64(20'971'520)));
    const auto sent = storage_.requests().front();
    EXPECT_EQ(sent.query, "sig=pre");
    EXPECT_EQ(sent.header("x-amz-server-side-encryption-customer-key"), customerKey);
    // Object storage gets the signed query and the customer key headers, but not the client's
    // bearer token, which belongs to the API server.
    EXPECT_FALSE(sent.header("Authorization").has_value());
    const auto asked = server_.requests().front();
    // The slashes of the path have to arrive as %2F inside the query value, and the lossless
    // parameter tells the server which block encoding the client can read.
    EXPECT_EQ(
        asked.query, "path=%2Fdocuments%2F" + documentId.toLatin1() + "%2Fcontent&lossless=rarade-gzip-v1");

    // No descriptor offered (404, 405, 501): the caller sees the node's failure; any other failure of
    // the recovery is the caller's.
    Json withPort = officeDescriptor(bytes);
    // A descriptor that is offered but fails its check is not the same as none offered: the last
    // case expects invalid_response, not the node's own code.
    withPort["url"] = "https://" + storageHost.toStdString() + ":443" + objectPath.toStdString();
    const struct {
        FakeReply descriptor;
        QString code;
    } recoveries[] = {
        { FakeReply { .status = 404, .body = R"({"error":{"code":"not_found"}})" },
            QStringLiteral("document_cloud_unavailable") },
        { FakeReply { .status = 501, .body = "{}" }, QStringLiteral("document_cloud_unavailable") },
        { FakeReply { .status = 500, .body = R"({"error":{"code":"internal"}})" },
            QStringLiteral("internal") },
        { FakeReply { .body = json::compact(withPort) }, QStringLiteral("invalid_response") },
    };
    // The node's 503 stays in place throughout, so each download enters the recovery again and
    // only the answer to the descriptor request differs.
    for (const auto &r : recoveries) {
        server_.route("GET", "/api/v1/storage/direct-download", r.descriptor);
        const ApiFailure failure = failureOfTask(api.download(contentPath));
        EXPECT_EQ(failure.code(), r.code) << r.descriptor.status;
    }

    // The server's own refusal of document content recovers the same way.
    node_->answers.clear();
    describe(officeDescriptor(bytes));
    server_.route("GET", "/api/v1" + contentPath.toLatin1(),
        FakeReply { .status = 503, .body = R"({"error":{"code":"document_storage_recovery"}})" });
    EXPECT_EQ(runToEnd(api.download(contentPath)), bytes);
}

TEST_F(DocumentDownload, NodeAnswersAreTakenOnlyAsTheyMustBe)
{
    auto &api = nodeClient();
    // A 206 is a success status, but the client asked for the whole document, so a partial body
    // must not be handed over as complete.
    node_->answers[contentPath] = nodeAnswer(206, "partial");
    EXPECT_EQ(failureOfTask(api.download(contentPath)).code(), QStringLiteral("invalid_response"));
    node_->answers[contentPath]
        = nodeAnswer(409, R"({"error":{"code":"document_locked"}})", "application/json");
    EXPECT_EQ(failureOfTask(api.download(contentPath)).code(), QStringLiteral("document_locked"));
    // Still zero after both failures: neither the 206 nor the 409 led to a second try on the
    // server or to a descriptor request.
    EXPECT_EQ(server_.requestCount(), 0);

    const struct {
        QByteArray type;
        bool accepted;
    } images[]
        = { { "image/webp; x=1", true }, { "image/webp", true }, { "image/png", false }, { "", false } };
    // The body is the same for the four types, so acceptance hangs on the content type alone:
    // parameters after the semicolon are ignored, and an empty type is refused.
    for (const auto &image : images) {
        node_->answers[imagePath] = nodeAnswer(200, "RIFF-image", image.type);
        auto watched = watchTask(api.download(imagePath));
        ASSERT_TRUE(processUntil([&] { return watched->done; }));
        EXPECT_EQ(watched->value.has_value(), image.accepted) << image.type.constData();
    }
    // Display images have a smaller limit than documents: 4 * 1024 * 1024 = 4,194,304 bytes.
    EXPECT_EQ(node_->asked.back().second, 4'194'304);
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(DocumentDownload, ServerRouteReadsTheBodyAndDecodesRefusals)
{
    auto &api = storageClient();
    const QByteArray bytes = patterned(300'000);
    // 300,000 bytes in chunks of 65,536 make four full chunks and a last one of 37,856, so the
    // reader has to join several pieces.
    server_.route("GET", "/api/v1" + contentPath.toLatin1(), FakeReply { .body = bytes, .chunkSize = 65536 });
    EXPECT_EQ(runToEnd(api.download(contentPath)), bytes);
    EXPECT_EQ(server_.requests().back().header("Authorization"), QByteArray("Bearer tok-secret-1"));

    // A redirect ends the download with a failure instead of passing its empty body to the caller
    // as a document.
    server_.route("GET", "/api/v1/moved", FakeReply { .status = 302, .headers = { { "Location", "/x" } } });
    EXPECT_EQ(
        failureOfTask(api.download(QStringLiteral("/moved"))).code(), QStringLiteral("invalid_response"));

    // Counts the callback so that the test can tell one notice for the refused branch request from
    // none or several.
    int branchChanges = 0;
    api.onBranchAccessChanged = [&branchChanges] { ++branchChanges; };
    server_.route("GET", "/api/v1/branches/unified/cases",
        FakeReply { .status = 403, .body = R"({"error":{"code":"forbidden"}})" });
    const ApiFailure refused = failureOfTask(api.download(QStringLiteral("/branches/unified/cases")));
    EXPECT_EQ(refused.status(), 403);
    EXPECT_EQ(branchChanges, 1);

    // Manual templates need direct downloads: nothing is asked.
    const int before = server_.requestCount();
    const ApiFailure template_ = failureOfTask(
        api.download(QStringLiteral("/manual-word-templates/") + documentId + QStringLiteral("/content")));
    EXPECT_EQ(template_.code(), QStringLiteral("serviceUnavailable"));
    EXPECT_EQ(template_.status(), 503);
    EXPECT_EQ(server_.requestCount(), before);
}

// One descriptor serves the whole table while the stored reply changes. Too few bytes or a wrong
// digest is an integrity failure, too many is an invalid response, and a missing object is
// reported as pending.
TEST_F(DocumentDownload, WholeObjectIsCheckedAgainstSizeAndDigest)
{
    auto &api = storageClient({ .oracleDirectDownloads = true });
    const QByteArray bytes = patterned(200'000);
    describe(officeDescriptor(bytes));
    const struct {
        const char *what;
        FakeReply reply;
        QString code;
    } cases[] = {
        { "exact", FakeReply { .body = bytes, .chunkSize = 20'000 }, QString() },
        { "short", FakeReply { .body = bytes.left(bytes.size() - 1) },
            QStringLiteral("document_integrity_failed") },
        { "wrong digest", FakeReply { .body = QByteArray(bytes).replace(0, 1, "x") },
            QStringLiteral("document_integrity_failed") },
        { "longer", FakeReply { .body = bytes + "!" }, QStringLiteral("invalid_response") },
        { "missing", FakeReply { .status = 404, .body = "<Error>NoSuchKey</Error>" },
            QStringLiteral("cloud_download_pending") },
    };
    // An empty code marks the case that should succeed. The first byte of the pattern is 0, so
    // putting \"x\" there in the digest case really changes the content while the length stays
    // right.
    for (const auto &c : cases) {
        storage_.route("GET", objectPath, c.reply);
        auto watched = watchTask(api.download(contentPath));
        ASSERT_TRUE(processUntil([&] { return watched->done; })) << c.what;
        if (c.code.isEmpty()) {
            EXPECT_EQ(watched->value, bytes) << c.what;
        } else {
            ASSERT_TRUE(watched->failure) << c.what;
            EXPECT_EQ(watched->failure->code(), c.code) << c.what;
        }
    }
    // A descriptor without its headers object is malformed: "offline".
    Json headless = officeDescriptor(bytes);
    headless.erase("headers");
    describe(headless);
    // The check throws FormatError for this descriptor, but the caller of download receives an
    // ApiFailure with the code offline.
    EXPECT_EQ(failureOfTask(api.download(contentPath)).code(), QStringLiteral("offline"));

    // The descriptor's address with a port never reaches object storage.
    const int asked = storage_.requestCount();
    Json withPort = officeDescriptor(bytes);
    withPort["url"] = "https://" + storageHost.toStdString() + ":443" + objectPath.toStdString();
    describe(withPort);
    EXPECT_EQ(failureOfTask(api.download(contentPath)).code(), QStringLiteral("invalid_response"));
    EXPECT_EQ(storage_.requestCount(), asked);
}

TEST_F(DocumentDownload, SignOutWhileTheObjectStreamsFailsAtTheNextChunk)
{
    auto &api = storageClient({ .oracleDirectDownloads = true });
    const QByteArray bytes = patterned(64'000);
    describe(officeDescriptor(bytes));
    // 64,000 bytes in chunks of 2,000 are 32 chunks, about 1.28 s at 40 ms apiece. Sign-out comes
    // after some 150 ms and the failure has to follow within 500 ms, well before the body would
    // end.
    storage_.route("GET", objectPath,
        FakeReply { .body = bytes, .chunkSize = 2000, .chunkDelay = std::chrono::milliseconds(40) });
    // The type is given explicitly because it cannot be deduced from a lambda passed for a
    // std::function parameter.
    const auto failure = failureOfSignOutWhileStreaming<QByteArray>(
        api, storage_, [&api] { return api.download(contentPath); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), QStringLiteral("unauthorized"));
    EXPECT_EQ(failure->status(), 403);
}

TEST_F(DocumentDownload, ObjectStorageWaits45SecondsForTheHeadAndBetweenChunks)
{
    // Counts the waits armed on the manual clock, which lets the test know that the client is
    // really waiting before it moves the time.
    CountingTimers timers(time_);
    auto &api = storageClient({ .oracleDirectDownloads = true, .timers = &timers });
    const QByteArray bytes = patterned(10'000);
    describe(officeDescriptor(bytes));
    const struct {
        const char *what;
        FakeReply reply;
        int waits; // the 45 s waits armed once the answer is silent
    } silences[] = {
        { "head", FakeReply { .body = bytes, .holdUntilReleased = true }, 1 },
        // the head's, the first chunk's and the one after it
        { "body", FakeReply { .body = bytes, .stallAfter = 100 }, 3 },
    };
    for (const auto &silence : silences) {
        storage_.route("GET", objectPath, silence.reply);
        const int before = storage_.requestCount();
        // The count keeps growing from case to case, so the waits of this download are measured
        // from here.
        const int armed = timers.armed(std::chrono::milliseconds(45'000));
        auto watched = watchTask(api.download(contentPath));
        ASSERT_TRUE(processUntil([&] { return storage_.requestCount() == before + 1; })) << silence.what;
        // The silence counts from the last byte the reader took, which may come late.
        ASSERT_TRUE(processUntil([&] {
            // The clock may move only once the last wait is armed. A wait armed after the advance
            // would count its 45 seconds from the later time, and the download would not end when
            // the test expects it.
            return timers.armed(std::chrono::milliseconds(45'000)) >= armed + silence.waits;
        })) << silence.what;
        // Stops one millisecond short of the limit; the next advance makes exactly 45,000.
        time_.advance(std::chrono::milliseconds(44'999));
        // Lets the event loop run for 20 ms, so that a timeout firing too early would show up in
        // the check that follows.
        processUntil([] { return false; }, std::chrono::milliseconds(20));
        EXPECT_FALSE(watched->done) << silence.what;
        time_.advance(std::chrono::milliseconds(1));
        ASSERT_TRUE(processUntil([&] { return watched->done; })) << silence.what;
        ASSERT_TRUE(watched->failure) << silence.what;
        EXPECT_EQ(watched->failure->code(), QStringLiteral("offline")) << silence.what;
        EXPECT_EQ(watched->failure->messageKey(), QStringLiteral("officeConnectionTimedOut")) << silence.what;
        // Frees the held reply and drops the connections, so the next silence starts with nothing
        // left over from this one.
        storage_.releaseAll();
        storage_.closeConnections();
    }
}

TEST_F(DocumentDownload, SecretsReachNoLogAndNoErrorText)
{
    // Static because the message handler is a plain function pointer, so its lambda can capture
    // nothing. It is cleared at the start since it would keep its lines if the test ran again in
    // the same process.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { logged << text; });
    // Turns on the rarade categories at all levels; messages filtered out would not reach the
    // handler and could not be examined.
    QLoggingCategory::setFilterRules(QStringLiteral("rarade.*=true"));
    auto &api = storageClient({ .oracleDirectDownloads = true });
    const QByteArray bytes = patterned(1000);
    describe(officeDescriptor(bytes));
    const struct {
        FakeReply reply;
        QString code;
    } refusals[] = {
        { FakeReply { .status = 403, .body = "<Error>AccessDenied</Error>" },
            QStringLiteral("cloud_download_pending") },
        { FakeReply { .body = bytes + "x" }, QStringLiteral("invalid_response") },
        { FakeReply { .body = bytes, .dropAfter = 10 }, QStringLiteral("offline") },
    };
    std::vector<ApiFailure> failures;
    for (const auto &refusal : refusals) {
        storage_.route("GET", objectPath, refusal.reply);
        failures.push_back(failureOfTask(api.download(contentPath)));
        EXPECT_EQ(failures.back().code(), refusal.code);
    }
    // The previous handler and the default rules come back before the checks, so later tests log
    // as usual and the list no longer grows while it is read.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    for (const ApiFailure &failure : failures) {
        const QString text = QString::fromUtf8(failure.what()) + failure.messageKey().value_or(QString());
        EXPECT_FALSE(text.contains(QString::fromLatin1(customerKey))) << failure.what();
        EXPECT_FALSE(text.contains(u"tok-secret-1")) << failure.what();
    }
    for (const QString &line : logged) {
        EXPECT_FALSE(line.contains(QString::fromLatin1(customerKey))) << line.toStdString();
        EXPECT_FALSE(line.contains(u"tok-secret-1")) << line.toStdString();
    }
}

// --- blocks ---

struct BlockedObject {
    QByteArray bytes;
    Json descriptor;
    // Derived from the digests of the whole object and of partBody, so it changes whenever either
    // of them does.
    QByteArray partPath;
    // The block as it travels, 48 bytes of header included; wire_size and wire_sha256 describe
    // this form and not the unpacked bytes.
    QByteArray partBody;
};

// An object of size bytes whose first block has a compressed copy.
BlockedObject blockedObject(qint64 size)
{
    // The size must be at least kLosslessBlockSize, because the part is declared with that full
    // size whatever the object holds.
    BlockedObject object;
    object.bytes = QByteArray(size, 'a');
    // The last byte differs from the rest, so a tail that is missing or taken from the wrong
    // offset cannot pass for the right one.
    object.bytes[size - 1] = 'z';
    object.descriptor = officeDescriptor(object.bytes);
    object.partBody = lossless(object.bytes.left(kLosslessBlockSize));
    const QString wireSha = hexDigest(object.partBody);
    object.partPath
        = losslessBlockPath(QString::fromLatin1(objectPath), hexDigest(object.bytes), 0, wireSha)->toLatin1();
    object.descriptor["lossless_parts"] = Json::array({ Json::object({
        { "offset", 0 },
        { "size", kLosslessBlockSize },
        { "wire_size", object.partBody.size() },
        { "wire_sha256", wireSha.toStdString() },
        { "url", "https://" + storageHost.toStdString() + object.partPath.toStdString() + "?sig=part" },
        { "encoding", "rarade-gzip-v1" },
    }) });
    return object;
}

// The default range fits an object of 1,048,577 bytes: offsets are inclusive and start at 0, so
// its last byte is 1048576, followed by the total.
FakeReply lastByte(const BlockedObject &object, QByteArray contentRange = "bytes 1048576-1048576/1048577")
{
    return FakeReply {
        .status = 206, .headers = { { "Content-Range", contentRange } }, .body = object.bytes.right(1)
    };
}

TEST_F(DocumentDownload, CompressedBlockThenARangeOfTheLastByte)
{
    auto &api = storageClient({ .oracleDirectDownloads = true });
    // One byte more than a block: block 0 covers offsets 0 to 1048575 and has a compressed copy,
    // which leaves a single byte to be fetched as a range from the object itself.
    const BlockedObject object = blockedObject(1'048'577);
    describe(object.descriptor);
    storage_.route("GET", object.partPath, FakeReply { .body = object.partBody });
    storage_.route("GET", objectPath, lastByte(object));
    EXPECT_EQ(runToEnd(api.download(contentPath)), object.bytes);
    const auto sent = storage_.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].path, object.partPath);
    EXPECT_FALSE(sent[0].header("Range").has_value());
    // Asks for the stored bytes without a further content coding, since the sizes and digests
    // apply to exactly those bytes.
    EXPECT_EQ(sent[0].header("Accept-Encoding"), QByteArray("identity"));
    EXPECT_EQ(sent[0].header("x-amz-server-side-encryption-customer-key"), customerKey);
    EXPECT_EQ(sent[1].header("Range"), QByteArray("bytes=1048576-1048576"));
    EXPECT_EQ(sent[1].header("Accept-Encoding"), QByteArray("identity"));

    // Either the block's reply or the range's reply is altered. Faults in the range are invalid
    // responses, faults in the block are integrity failures. In the last case byte 60 lies behind
    // the 48-byte header, 12 bytes into the gzip member, and the length is unchanged, so the size
    // still fits and the digest does not.
    const struct {
        const char *what;
        FakeReply part;
        FakeReply range;
        QString code;
    } cases[] = {
        { "range of another total", FakeReply { .body = object.partBody },
            lastByte(object, "bytes 1048576-1048576/1048578"), QStringLiteral("invalid_response") },
        { "whole object for the range", FakeReply { .body = object.partBody },
            FakeReply { .body = object.bytes.right(1) }, QStringLiteral("invalid_response") },
        { "range longer than asked", FakeReply { .body = object.partBody },
            FakeReply { .status = 206,
                .headers = { { "Content-Range", "bytes 1048576-1048576/1048577" } },
                .body = "zz" },
            QStringLiteral("invalid_response") },
        { "refused block", FakeReply { .status = 403, .body = "denied" }, lastByte(object),
            QStringLiteral("document_integrity_failed") },
        { "block of another digest", FakeReply { .body = QByteArray(object.partBody).replace(60, 1, "\x01") },
            lastByte(object), QStringLiteral("document_integrity_failed") },
    };
    for (const auto &c : cases) {
        storage_.route("GET", object.partPath, c.part);
        storage_.route("GET", objectPath, c.range);
        EXPECT_EQ(failureOfTask(api.download(contentPath)).code(), c.code) << c.what;
    }
}

TEST_F(DocumentDownload, RenewalAfterNinetySecondsMustNameTheSameObject)
{
    auto &api = storageClient({ .oracleDirectDownloads = true });
    const BlockedObject object = blockedObject(1'048'577);
    // The block's reply is held back, which keeps the download between its first descriptor and
    // the range request while the test swaps the descriptor and moves the stopwatch.
    storage_.route("GET", object.partPath, FakeReply { .body = object.partBody, .holdUntilReleased = true });
    storage_.route("GET", objectPath, lastByte(object));

    const struct {
        const char *what;
        std::function<void(Json &)> change;
        bool accepted;
    } cases[] = {
        { "same object, fresh address", [](Json &d) { d["url"] = d["url"].get<std::string>() + "2"; }, true },
        { "other size", [](Json &d) { d["size"] = 1'048'578; }, false },
        { "other digest", [](Json &d) { d["sha256"] = std::string(64, 'e'); }, false },
    };
    for (const auto &c : cases) {
        const int asked = server_.requestCount();
        // Restores the first descriptor, which the previous case replaced with its changed one.
        describe(object.descriptor);
        const int storageAsked = storage_.requestCount();
        auto watched = watchTask(api.download(contentPath));
        // Once the block has been requested, the first descriptor has been read, so replacing it
        // now affects the renewal alone.
        ASSERT_TRUE(processUntil([&] { return storage_.requestCount() == storageAsked + 1; })) << c.what;
        Json renewed = object.descriptor;
        c.change(renewed);
        describe(renewed);
        // The time has to pass before the block is released, because the client goes on to the
        // range as soon as the block arrives.
        stopwatch_.advance(std::chrono::seconds(90));
        storage_.release(object.partPath);
        ASSERT_TRUE(processUntil([&] { return watched->done; })) << c.what;
        // Two descriptor requests: the one at the start and the renewal.
        EXPECT_EQ(server_.requestCount(), asked + 2) << c.what;
        if (c.accepted) {
            EXPECT_EQ(watched->value, object.bytes) << c.what;
            // The changed address ends in sig=pre2, so this shows that the range was fetched with
            // the renewed address and not with the first one.
            EXPECT_EQ(storage_.requests().back().query, "sig=pre2");
        } else {
            ASSERT_TRUE(watched->failure) << c.what;
            EXPECT_EQ(watched->failure->code(), QStringLiteral("document_integrity_failed")) << c.what;
            // The block stays the sole storage request: a renewal that names another object ends
            // the download before the range is asked for.
            EXPECT_EQ(storage_.requestCount(), storageAsked + 1) << c.what;
        }
    }
}

} // namespace
} // namespace rarade::test
