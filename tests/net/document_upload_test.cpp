#include "tests/net/api_client_fixture.h"

#include <nlohmann/json.hpp>

// The document upload without a bound journal, against the fake server over loopback: the multipart
// POST and its form fields, its time limits, its failures, the request context, the paths that may
// go to object storage and the switch to the direct route.
namespace rarade::test {
namespace {

using namespace std::chrono_literals;

const QByteArray file = QByteArray("%PDF-1.7 contract\0\xff", 20);

FakeReply held(QByteArray body = R"({"id":"d1"})")
{
    return FakeReply { .body = std::move(body), .holdUntilReleased = true };
}

ApiFailure failedOutcome(const std::shared_ptr<Outcome> &outcome)
{
    EXPECT_TRUE(processUntil([&] { return outcome->done; }));
    EXPECT_TRUE(outcome->failure);
    return outcome->failure.value_or(ApiFailure(QStringLiteral("<none>")));
}

bool stillRunning(const std::shared_ptr<Outcome> &outcome)
{
    processUntil([] { return false; }, 30ms);
    return !outcome->done;
}

// Records what reaches the direct route instead of sending it.
class RecordingDirectUploads final : public DirectObjectUploads {
public:
    Task<Json> directUpload(ApiClient &, QString fileName, QByteArray bytes, Json fields, QString path,
        std::optional<QString> key) override
    {
        calls.push_back({ fileName, path, key, bytes.size(), fields });
        Json receipt = Json::object();
        receipt.emplace("id", "direct");
        co_return receipt;
    }
    struct Call {
        QString fileName;
        QString path;
        std::optional<QString> key;
        qint64 size;
        Json fields;
    };
    std::vector<Call> calls;
};

class DocumentUpload : public ApiClientTest {
protected:
    Json fields()
    {
        return parsed(
            R"({"case_id":"c-7","expected_version":3,"confidential":true,"folder":null,"tags":["a","b"]})");
    }
};

TEST_F(DocumentUpload, MultipartCarriesTheFileAndEveryFieldAsTextWithTheKey)
{
    server_.route(
        "POST", "/api/v1/documents", FakeReply { .status = 201, .body = R"({"id":"d1","name":"عقد.pdf"})" });
    auto &api = signedIn();
    ApiClient::UploadOptions options { .key = QStringLiteral("key-of-the-user-action") };
    const Json answer = runToEnd(api.upload(QStringLiteral("عقد.pdf"), file, fields(), options));
    EXPECT_EQ(answer, parsed(R"({"id":"d1","name":"عقد.pdf"})"));

    ASSERT_EQ(server_.requestCount(), 1);
    const FakeRequest sent = server_.requests().front();
    EXPECT_EQ(sent.header("Idempotency-Key"), "key-of-the-user-action");
    EXPECT_EQ(sent.header("Authorization"), "Bearer tok-1");
    const QByteArray type = sent.header("Content-Type").value_or(QByteArray());
    ASSERT_TRUE(type.startsWith("multipart/form-data; boundary="));
    const QByteArray boundary = type.mid(type.indexOf('=') + 1);
    const struct {
        const char *name;
        QByteArray value;
    } expected[] = {
        { "case_id", "c-7" },
        { "expected_version", "3" },
        { "confidential", "true" },
        { "folder", "null" },
        { "tags", R"(["a","b"])" },
    };
    for (const auto &field : expected) {
        SCOPED_TRACE(field.name);
        const QByteArray part = "Content-Disposition: form-data; name=\"" + QByteArray(field.name)
            + "\"\r\n\r\n" + field.value + "\r\n--" + boundary;
        EXPECT_TRUE(sent.body.contains(part)) << sent.body.toStdString();
    }
    const int filePart = sent.body.indexOf("name=\"file\"; filename=");
    ASSERT_GE(filePart, 0);
    const int content = sent.body.indexOf("\r\n\r\n", filePart) + 4;
    EXPECT_EQ(sent.body.mid(content, file.size()), file);
    EXPECT_EQ(sent.body.mid(content + file.size(), 4 + boundary.size()), "\r\n--" + boundary);
}

TEST_F(DocumentUpload, WithoutAKeyEachUploadGetsAFreshOne)
{
    server_.route("POST", "/api/v1/documents", FakeReply { .body = R"({"id":"d1"})" });
    auto &api = signedIn();
    (void)runToEnd(api.upload(QStringLiteral("a.pdf"), file, Json::object()));
    (void)runToEnd(api.upload(QStringLiteral("a.pdf"), file, Json::object()));
    const auto sent = server_.requests();
    ASSERT_EQ(sent.size(), 2u);
    const QByteArray first = sent[0].header("Idempotency-Key").value_or(QByteArray());
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(first, sent[1].header("Idempotency-Key").value_or(QByteArray()));
}

TEST_F(DocumentUpload, TheWholeUploadHas120SecondsAndAWordConversion720)
{
    const struct {
        const char *path;
        std::chrono::milliseconds limit;
    } cases[] = {
        { "/documents", 120s },
        { "/support/tickets/0f0e0d0c-0b0a-0908-0706-050403020100/attachments", 120s },
        { "/document-intelligence/convert-word", 720s },
    };
    auto &api = signedIn();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        server_.route("POST", "/api/v1" + QByteArray(c.path), held());
        const int before = server_.requestCount();
        ApiClient::UploadOptions options { .path = QString::fromLatin1(c.path) };
        auto outcome = watch(api.upload(QStringLiteral("a.docx"), file, Json::object(), options));
        ASSERT_TRUE(arrived(before + 1));
        time_.advance(c.limit - 1ms);
        EXPECT_TRUE(stillRunning(outcome));
        time_.advance(1ms);
        const ApiFailure failure = failedOutcome(outcome);
        EXPECT_EQ(failure.code(), QStringLiteral("offline"));
        EXPECT_EQ(failure.messageKey(), QStringLiteral("officeConnectionTimedOut"));
        server_.releaseAll();
    }
}

TEST_F(DocumentUpload, DecodedFailuresPassAndEverythingElseIsOffline)
{
    const struct {
        const char *name;
        FakeReply reply;
        const char *code;
        std::optional<int> status;
    } cases[] = {
        { "server refusal", FakeReply { .status = 422, .body = R"({"error":{"code":"invalid_document"}})" },
            "invalid_document", 422 },
        { "too large for the server",
            FakeReply { .status = 413, .body = R"({"error":{"code":"request_too_large"}})" },
            "request_too_large", 413 },
        { "answer not JSON, as decoding reports it", FakeReply { .body = "<html>" }, "invalid_response",
            std::nullopt },
        { "answer a list", FakeReply { .body = "[1]" }, "offline", std::nullopt },
        { "connection dropped", FakeReply { .dropBeforeHeaders = true }, "offline", std::nullopt },
    };
    auto &api = signedIn();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server_.route("POST", "/api/v1/documents", c.reply);
        const ApiFailure failure = failureOf(api.upload(QStringLiteral("a.pdf"), file, Json::object()));
        EXPECT_EQ(failure.code(), QString::fromLatin1(c.code));
        EXPECT_EQ(failure.status(), c.status);
    }
}

TEST_F(DocumentUpload, SignOutWhileTheMultipartRunsIsUnauthorizedEvenWhenTheServerTookIt)
{
    server_.route("POST", "/api/v1/documents", held());
    auto &api = signedIn();
    auto outcome = watch(api.upload(QStringLiteral("a.pdf"), file, Json::object()));
    ASSERT_TRUE(arrived(1));
    runToEnd(api.discardToken());
    server_.releaseAll();
    const ApiFailure failure = failedOutcome(outcome);
    EXPECT_EQ(failure.code(), QStringLiteral("unauthorized"));
    EXPECT_EQ(failure.status(), 403);
}

TEST_F(DocumentUpload, WordTemplatesNeedBothObjectStorageSwitches)
{
    const struct {
        bool direct;
        bool oracle;
    } cases[] = { { false, false }, { true, false }, { false, true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "direct " << c.direct << ", oracle " << c.oracle);
        auto direct = std::make_shared<RecordingDirectUploads>();
        ApiClient::Options options;
        options.directObjectStorage = c.direct;
        options.oracleDirectUploads = c.oracle;
        options.directUploads = direct;
        auto &api = signedIn(QStringLiteral("tok-1"), std::move(options));
        ApiClient::UploadOptions upload { .path = QStringLiteral("/manual-word-templates") };
        const ApiFailure failure
            = failureOf(api.upload(QStringLiteral("t.docx"), file, Json::object(), upload));
        EXPECT_EQ(failure.code(), QStringLiteral("serviceUnavailable"));
        EXPECT_EQ(failure.status(), 503);
        EXPECT_TRUE(direct->calls.empty());
    }
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(DocumentUpload, DirectPathsDependOnThePlatformSwitch)
{
    const QString id = QStringLiteral("0f0e0d0c-0b0a-0908-0706-050403020100");
    const struct {
        QString path;
        bool always;
        bool withOracle;
    } cases[] = {
        { QStringLiteral("/documents"), true, true },
        { QStringLiteral("/document-intelligence/sources"), true, true },
        { QStringLiteral("/documents/") + id + QStringLiteral("/versions"), true, true },
        { QStringLiteral("/documents/") + id.toUpper() + QStringLiteral("/versions"), false, false },
        { QStringLiteral("/document-intelligence/sources/") + id + QStringLiteral("/word-versions"), true,
            true },
        { QStringLiteral("/daily-bag/cases/") + id + QStringLiteral("/documents"), true, true },
        { QStringLiteral("/daily-bag/tasks/") + id + QStringLiteral("/documents"), true, true },
        { QStringLiteral("/daily-bag/notes/") + id + QStringLiteral("/documents"), false, false },
        { QStringLiteral("/manual-word-templates"), false, true },
        { QStringLiteral("/document-intelligence/convert-word"), false, true },
        { QStringLiteral("/administration/credentials/") + id + QStringLiteral("/attachment"), false, true },
        { QStringLiteral("/support/tickets/") + id + QStringLiteral("/attachments"), false, true },
        { QStringLiteral("/support/tickets/") + id + QStringLiteral("/attachments/x"), false, false },
        { QStringLiteral("/documents/extra"), false, false },
    };
    ApiClient off(vault_);
    ApiClient::Options options;
    options.oracleDirectUploads = true;
    ApiClient on(vault_, std::move(options));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(off.directPath(c.path), c.always);
        EXPECT_EQ(on.directPath(c.path), c.withOracle);
    }
}

TEST_F(DocumentUpload, WithObjectStorageOnDirectPathsGoDirectAndOthersByMultipart)
{
    server_.route("POST", "/api/v1/support/tickets/0f0e0d0c-0b0a-0908-0706-050403020100/attachments",
        FakeReply { .body = R"({"id":"m"})" });
    auto direct = std::make_shared<RecordingDirectUploads>();
    ApiClient::Options options;
    options.directObjectStorage = true;
    options.directUploads = direct;
    auto &api = signedIn(QStringLiteral("tok-1"), std::move(options));

    ApiClient::UploadOptions toDocuments { .key = QStringLiteral("k-1") };
    EXPECT_EQ(runToEnd(api.upload(QStringLiteral("a.pdf"), file, fields(), toDocuments)),
        parsed(R"({"id":"direct"})"));
    ASSERT_EQ(direct->calls.size(), 1u);
    EXPECT_EQ(direct->calls[0].path, QStringLiteral("/documents"));
    EXPECT_EQ(direct->calls[0].key, QStringLiteral("k-1"));
    EXPECT_EQ(direct->calls[0].size, file.size());
    EXPECT_EQ(direct->calls[0].fields, fields());
    EXPECT_EQ(server_.requestCount(), 0);

    ApiClient::UploadOptions toTicket { .path
        = QStringLiteral("/support/tickets/0f0e0d0c-0b0a-0908-0706-050403020100/attachments") };
    EXPECT_EQ(
        runToEnd(api.upload(QStringLiteral("a.pdf"), file, fields(), toTicket)), parsed(R"({"id":"m"})"));
    EXPECT_EQ(direct->calls.size(), 1u);
    EXPECT_EQ(server_.requestCount(), 1);
}

} // namespace
} // namespace rarade::test
