/*
 * Scripts a loopback server route by route, starts a client on it and watches what becomes of its
 * requests. A held reply keeps a request in flight while the test aborts it, reconfigures the
 * client or moves the manual clock, so limits of many seconds are reached without waiting. Results
 * come back through a watched Outcome or out of runToEnd, and the server's request count tells
 * whether anything was sent, shared or repeated. Counts run over the whole test, which is why
 * loops compare them with a value taken beforehand. The last part puts scripted routers between
 * client and server.
 */
#include "tests/net/api_client_fixture.h"

#include "app/net/api/api.h"
#include "app/net/api/api_decode.h"

#include <QTcpServer>
#include <QUrlQuery>

// The request road end to end against the fake server over loopback: decoding, transport failures,
// time limits, shared reads, path segments, the request context and the session callbacks.
namespace rarade::test {
namespace {

using namespace std::chrono_literals;

// Raises the socket errors loopback cannot produce (network down, network unreachable).
class RaisingTransport final : public HttpTransport {
public:
    explicit RaisingTransport(int osError)
        : osError_(osError)
    {
    }
    // Hands over to a static coroutine whose frame owns copies of both arguments, so the pending
    // task does not depend on this transport staying alive.
    Task<HttpResponse> send(HttpRequest request) override { return raise(osError_, std::move(request)); }
    void close() override { }

private:
    static Task<HttpResponse> raise(int osError, HttpRequest)
    {
        throw SocketError("Network failure", osError);
        // Unreachable, but a co_return is what makes this function a coroutine. Without it the
        // error would be thrown out of send itself instead of being stored in the task and
        // rethrown at the await.
        co_return HttpResponse {};
    }
    int osError_;
};

FakeReply held(QByteArray body = "{}")
{
    return FakeReply { .body = std::move(body), .holdUntilReleased = true };
}

// The condition never holds, so the loop runs for the full 30 ms and a request that was about to
// end gets the chance to do so. Without that turn of the loop, done could be false merely because
// nothing had been processed yet.
bool stillRunning(const std::shared_ptr<Outcome> &outcome)
{
    processUntil([] { return false; }, 30ms);
    return !outcome->done;
}

// Serves outcomes that are already being watched, where the test has to act between start and end.
// The placeholder failure lets the comparisons after a wrong success go on and report, instead of
// reading an empty optional.
ApiFailure failed(const std::shared_ptr<Outcome> &outcome)
{
    EXPECT_TRUE(processUntil([&] { return outcome->done; }));
    EXPECT_TRUE(outcome->failure);
    return outcome->failure.value_or(ApiFailure(QStringLiteral("<none>")));
}

class ApiClientDecoding : public ApiClientTest { };

// The status and the body decide together. An empty 204 is an empty object, while an empty 200 is
// invalid_response. Two rows answer 409 with the code conflict, but the one whose message is the
// known text about the office limit comes out as office_user_limit_reached, and a code sent as the
// number 42 arrives as the text 42.
TEST_F(ApiClientDecoding, AnswersOfEveryStatusClassThroughTheRoad)
{
    const struct {
        const char *name;
        FakeReply reply;
        std::optional<Json> value; // the decoded value, else the failure below
        const char *code;
        std::optional<int> status;
        QStringList fields;
        QStringList unsupported;
    } cases[] = {
        { "204 empty", { .status = 204 }, Json::object(), nullptr, {}, {}, {} },
        { "200 list", { .body = "[1,{\"a\":3.0}]" }, parsed("[1,{\"a\":3.0}]"), nullptr, {}, {}, {} },
        { "200 empty", { .status = 200 }, std::nullopt, "invalid_response", std::nullopt, {}, {} },
        { "200 not JSON", { .body = "<html>" }, std::nullopt, "invalid_response", std::nullopt, {}, {} },
        { "302", { .status = 302, .headers = { { "Location", "/elsewhere" } }, .body = "{}" }, std::nullopt,
            "invalid_response", 302, {}, {} },
        { "500 HTML", { .status = 500, .body = "<html>oops</html>" }, std::nullopt, "error", 500, {}, {} },
        { "409 known message",
            { .status = 409,
                .body
                = R"({"error":{"code":"conflict","message":"The office active-user limit has been reached"}})" },
            std::nullopt, "office_user_limit_reached", 409, {}, {} },
        { "409 other message",
            { .status = 409, .body = R"({"error":{"code":"conflict","message":"Other"}})" }, std::nullopt,
            "conflict", 409, {}, {} },
        { "503 storage message",
            { .status = 503,
                .body = R"({"error":{"code":"x","message":"Document integrity verification failed"}})" },
            std::nullopt, "document_integrity_failed", 503, {}, {} },
        { "422 detail",
            { .status = 422,
                .body
                = R"({"detail":[{"loc":["body","email"],"type":"missing"},{"loc":["body","nick"],"type":"extra_forbidden"}]})" },
            std::nullopt, "error", 422, { QStringLiteral("email"), QStringLiteral("nick") },
            { QStringLiteral("nick") } },
        { "numeric code", { .status = 400, .body = R"({"error":{"code":42}})" }, std::nullopt, "42", 400, {},
            {} },
    };
    auto &api = signedIn();
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray path = "/answer/" + QByteArray::number(++n);
        server_.route("GET", "/api/v1" + path, c.reply);
        auto outcome = watch(api.get(QString::fromLatin1(path)));
        ASSERT_TRUE(processUntil([&] { return outcome->done; }));
        if (c.value) {
            ASSERT_TRUE(outcome->value) << outcome->failure->what();
            EXPECT_EQ(json::compact(*outcome->value), json::compact(*c.value));
            continue;
        }
        ASSERT_TRUE(outcome->failure);
        EXPECT_EQ(outcome->failure->code(), QString::fromLatin1(c.code));
        // Compares optionals, so an expected absence counts too: a body of status 200 that cannot
        // be decoded fails without a status, whereas the 302 keeps its 302.
        EXPECT_EQ(outcome->failure->status(), c.status);
        EXPECT_FALSE(outcome->failure->messageKey());
        EXPECT_EQ(outcome->failure->fields(), c.fields);
        // In the 422 row both email and nick are named as fields, but just nick, whose type is
        // extra_forbidden, is also unsupported.
        EXPECT_EQ(outcome->failure->unsupportedFields(), c.unsupported);
    }
}

TEST_F(ApiClientDecoding, AnAnswerOver32MiBFailsWithoutStatusAndOneAtTheLimitIsRead)
{
    const qint64 limit = ApiClient::maxAnswerBytes;
    // The two quotes count towards the size: limit - 1 letters make a body one byte over the
    // limit, and limit - 2 letters in the next route make one of exactly the limit.
    server_.route("GET", "/api/v1/big", FakeReply { .body = '"' + QByteArray(limit - 1, 'x') + '"' });
    server_.route("GET", "/api/v1/fits", FakeReply { .body = '"' + QByteArray(limit - 2, 'x') + '"' });
    auto &api = signedIn();
    const ApiFailure failure = failureOf(api.get(QStringLiteral("/big")));
    EXPECT_EQ(failure.code(), QStringLiteral("invalid_response"));
    EXPECT_FALSE(failure.status());
    const Json value = runToEnd(api.get(QStringLiteral("/fits")));
    EXPECT_TRUE(value.is_string());
}

// A body from the worker's threshold on is parsed off the event thread: each row, as it is and padded
// past the threshold with leading whitespace, decodes to the same value or the same failure, within
// the same parse limits.
TEST_F(ApiClientDecoding, ABodyParsedOnTheWorkerDecodesAndFailsAsASmallOne)
{
    const auto nested = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
    // Builds one flat object, so keys(3) gives {"k0":0,"k1":0,"k2":0}. The names differ because a
    // parser may fold repeated ones into one, and the count would then fall short of the limit.
    const auto keys = [](int count) {
        QByteArray text = "{";
        for (int i = 0; i < count; ++i) {
            text += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":0";
        }
        return text + '}';
    };
    // Two keys in each of 20,000 records make 40,000 in the document, and this row must still
    // decode. The limit of 10,000 that the key rows probe therefore applies to a single object,
    // not to the whole body.
    QByteArray records = "[";
    for (int i = 0; i < 20'000; ++i) {
        records += (i ? ",{\"id\":" : "{\"id\":") + QByteArray::number(i) + ",\"name\":\"موكل\"}";
    }
    records += ']';
    const struct {
        const char *name;
        int status;
        QByteArray body;
        const char *code; // the failure's code, none for a decoded value
        std::optional<int> failedStatus;
    } cases[] = {
        { "20,000 records", 200, records, nullptr, {} },
        { "depth 64", 200, nested(64), nullptr, {} },
        { "depth 65", 200, nested(65), "invalid_response", {} },
        { "10,000 keys", 200, keys(10'000), nullptr, {} },
        { "10,001 keys", 200, keys(10'001), "invalid_response", {} },
        { "not UTF-8", 200, "\"\xff\"", "invalid_response", {} },
        { "cut short", 200, records.left(records.size() / 2), "invalid_response", {} },
        { "409 known message", 409,
            R"({"error":{"code":"conflict","message":"The office active-user limit has been reached"}})",
            "office_user_limit_reached", 409 },
        { "500 too deep", 500, nested(65), "error", 500 },
        { "400 not JSON", 400, "<html>", "error", 400 },
    };
    auto &api = signedIn();
    int n = 0;
    for (const auto &c : cases) {
        for (const qsizetype pad : { qsizetype(0), api::workerParseBytes }) {
            SCOPED_TRACE(std::string(c.name) + (pad ? ", padded" : ""));
            const QByteArray body = QByteArray(pad, ' ') + c.body;
            // The counter grows in the inner loop, so ten rows with two paddings use the paths
            // /large/1 to /large/20 and no row meets the route of another.
            const QByteArray path = "/large/" + QByteArray::number(++n);
            server_.route("GET", "/api/v1" + path, FakeReply { .status = c.status, .body = body });
            auto outcome = watch(api.get(QString::fromLatin1(path)));
            ASSERT_TRUE(processUntil([&] { return outcome->done; }));
            if (!c.code) {
                ASSERT_TRUE(outcome->value) << outcome->failure->what();
                EXPECT_EQ(json::compact(*outcome->value), json::compact(parsed(c.body)));
                continue;
            }
            ASSERT_TRUE(outcome->failure);
            EXPECT_EQ(outcome->failure->code(), QString::fromLatin1(c.code));
            // Breaking a parse limit under status 200 leaves no status, but the same 65 levels
            // under 500 stay an error with status 500: a failed status is reported even if its
            // body cannot be read.
            EXPECT_EQ(outcome->failure->status(), c.failedStatus);
        }
    }
    // A 401 whose body is parsed on the worker still ends the session, once.
    int expired = 0;
    api.onSessionExpired = [&] { ++expired; };
    server_.route("GET", "/api/v1/large/expired",
        FakeReply { .status = 401,
            .body = QByteArray(api::workerParseBytes, ' ') + R"({"error":{"code":"expired"}})" });
    const ApiFailure failure = failureOf(api.get(QStringLiteral("/large/expired")));
    EXPECT_EQ(failure.code(), QStringLiteral("expired"));
    EXPECT_EQ(failure.status(), 401);
    EXPECT_EQ(expired, 1);
}

class ApiClientTransport : public ApiClientTest { };

TEST_F(ApiClientTransport, NetworkFailuresAreOfflineWithTheMessageKeyOfTheirKind)
{
    // Its certificate is not one the client accepts, so the handshake ends before a request is
    // sent; the count of zero at the end of the test confirms that.
    FakeOfficeServer untrusted(FakeOfficeServer::Mode::Https);
    untrusted.route("GET", "/api/v1/cases/1", FakeReply { .body = "{}" });
    quint16 closedPort = 0;
    {
        // Listening without a port number lets the system choose a free one. The probe is
        // destroyed at the end of this block, which leaves a port where nothing listens and a
        // connection is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(closedPort);
    const struct {
        const char *name;
        QString server;
        int raisedOsError; // 0: the real transport
        const char *messageKey;
    } cases[] = {
        { "TLS peer the client does not trust", QString::fromLatin1(untrusted.baseUrl()), 0,
            "connectionSecurityFailed" },
        { "refused connection", closed, 0, "offline" },
        { "network down", serverAddress(), 100, "deviceNetworkDown" },
        { "network unreachable", serverAddress(), 101, "officeNetworkUnreachable" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ApiClient::Options options;
        if (c.raisedOsError) {
            options.client = std::make_unique<RaisingTransport>(c.raisedOsError);
        }
        auto &api = startAt(c.server, QStringLiteral("tok"), std::move(options));
        const ApiFailure failure = failureOf(api.get(QStringLiteral("/cases/1")));
        EXPECT_EQ(failure.code(), QStringLiteral("offline"));
        EXPECT_EQ(failure.messageKey(), QString::fromLatin1(c.messageKey));
        EXPECT_FALSE(failure.status());
    }
    EXPECT_EQ(untrusted.requestCount(), 0);
}

class ApiClientTimeLimits : public ApiClientTest { };

// The long limit needs three things at once: the library path, a q with more than blanks, and a
// kind that is missing or empty. A q of three spaces, a given kind or another path falls back to
// 25 s, even with the same q.
TEST_F(ApiClientTimeLimits, WholeLibrarySearchGets75SecondsEverythingElse25)
{
    server_.route("*", "/api/v1/zeziv/collected-library", held());
    server_.route("*", "/api/v1/cases/1", held());
    server_.route("*", "/api/v1/notes", held());
    using Q = url::QueryItems;
    const struct {
        const char *name;
        const char *method;
        const char *path;
        Q query;
        std::chrono::milliseconds limit;
    } cases[] = {
        { "search without kind", "GET", "/zeziv/collected-library",
            Q { { QStringLiteral("q"), QStringLiteral("إرث") } }, 75s },
        { "search with empty kind", "GET", "/zeziv/collected-library",
            Q { { QStringLiteral("q"), QStringLiteral("law") }, { QStringLiteral("kind"), QString() } },
            75s },
        { "search with kind", "GET", "/zeziv/collected-library",
            Q { { QStringLiteral("q"), QStringLiteral("law") },
                { QStringLiteral("kind"), QStringLiteral("book") } },
            25s },
        { "blank q", "GET", "/zeziv/collected-library", Q { { QStringLiteral("q"), QStringLiteral("   ") } },
            25s },
        { "no q", "GET", "/zeziv/collected-library", Q { { QStringLiteral("page"), QStringLiteral("2") } },
            25s },
        { "other read", "GET", "/cases/1", Q { { QStringLiteral("q"), QStringLiteral("law") } }, 25s },
        { "write", "POST", "/notes", Q {}, 25s },
    };
    auto &api = signedIn();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = server_.requestCount();
        auto outcome = QByteArray(c.method) == "GET"
            ? watch(api.get(QString::fromLatin1(c.path), { .query = c.query }))
            : watch(api.post(QString::fromLatin1(c.path), Json::object()));
        // Time may move once the request has arrived; advanced sooner, the clock could pass before
        // the limit had begun to count.
        ASSERT_TRUE(arrived(before + 1));
        // Tests the edge from both sides: at 74,999 ms a whole-library search must still be
        // running, and the next millisecond, 75,000, must end it.
        time_.advance(c.limit - 1ms);
        EXPECT_TRUE(stillRunning(outcome));
        time_.advance(1ms);
        const ApiFailure failure = failed(outcome);
        EXPECT_EQ(failure.code(), QStringLiteral("offline"));
        EXPECT_EQ(failure.messageKey(), QStringLiteral("officeConnectionTimedOut"));
    }
}

TEST_F(ApiClientTimeLimits, AStaleRequestWhoseTransportFailsReportsUnauthorized)
{
    server_.route("GET", "/api/v1/cases/1", held());
    auto &api = signedIn();
    auto outcome = watch(api.get(QStringLiteral("/cases/1")));
    ASSERT_TRUE(arrived(1));
    // Server and office stay the same, yet configuring again makes the running request stale. Its
    // limit then expires, and the caller is told unauthorized with 403 rather than
    // officeConnectionTimedOut, so being stale takes precedence over the transport's own failure.
    runToEnd(api.configure(serverAddress(), QStringLiteral("12345")));
    time_.advance(25s);
    const ApiFailure failure = failed(outcome);
    EXPECT_EQ(failure.code(), QStringLiteral("unauthorized"));
    EXPECT_EQ(failure.status(), 403);
}

class ApiClientAbort : public ApiClientTest { };

// Marks resumed only if the caller's body goes on past the await.
template<class T> Task<> awaitThenMark(Task<T> operation, bool *resumed)
{
    auto value = co_await std::move(operation);
    (void)value;
    *resumed = true;
}

// Repeats one scenario for five kinds of call: start, wait for arrival, abort, then check the
// caller and the connection. The routes are registered before the loop with the method *, since
// the rows mix reads and writes.
TEST_F(ApiClientAbort, AnAbortClosesTheHeldRequestsConnectionAndEndsTheCaller)
{
    using Start = std::function<Task<>(ApiClient &, AbortSignal, bool *)>;
    const struct {
        const char *name;
        const char *path;
        Start start;
    } cases[] = {
        { "get", "/api/v1/cases/1",
            [](ApiClient &api, AbortSignal abort, bool *resumed) {
                // The options get a copy of the signal, and the test later fires its own object;
                // the abort reaches the request because copies share one state.
                ApiClient::GetOptions options { .abort = abort };
                return awaitThenMark(api.get(QStringLiteral("/cases/1"), std::move(options)), resumed);
            } },
        { "write", "/api/v1/notes",
            [](ApiClient &api, AbortSignal abort, bool *resumed) {
                ApiClient::WriteOptions options { .abort = abort };
                return awaitThenMark(
                    api.post(QStringLiteral("/notes"), Json::object(), std::move(options)), resumed);
            } },
        { "request", "/api/v1/maintenance/run",
            [](ApiClient &api, AbortSignal abort, bool *resumed) {
                ApiClient::RequestOptions options { .abort = abort };
                return awaitThenMark(api.request(QStringLiteral("POST"), QStringLiteral("/maintenance/run"),
                                         std::move(options)),
                    resumed);
            } },
        { "upload", "/api/v1/documents",
            [](ApiClient &api, AbortSignal abort, bool *resumed) {
                ApiClient::UploadOptions options { .abort = abort };
                return awaitThenMark(api.upload(QStringLiteral("a.txt"), QByteArray("abc"), Json::object(),
                                         std::move(options)),
                    resumed);
            } },
        { "download", "/api/v1/files/1",
            [](ApiClient &api, AbortSignal abort, bool *resumed) {
                ApiClient::DownloadOptions options { .abort = abort };
                return awaitThenMark(api.download(QStringLiteral("/files/1"), std::move(options)), resumed);
            } },
    };
    for (const auto &c : cases) {
        server_.route("*", c.path, held());
    }
    auto &api = signedIn();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = server_.requestCount();
        AbortSignal abort;
        bool resumed = false;
        auto task = c.start(api, abort, &resumed);
        ASSERT_TRUE(arrived(before + 1));
        const FakeRequest held = server_.requests().back();
        ASSERT_EQ(held.path, QByteArray(c.path));
        EXPECT_FALSE(server_.connectionClosed(held.connection));
        abort.abort();
        // The task is kept here rather than watched, because an Outcome has room for an ApiFailure
        // but not for the AbortError expected of it.
        EXPECT_THROW(runToEnd(std::move(task)), AbortError);
        EXPECT_FALSE(resumed);
        EXPECT_TRUE(processUntil([&] { return server_.connectionClosed(held.connection); }))
            << "the held request's connection is closed";
        EXPECT_FALSE(api.connectionObservations().lostAt()) << "an abort is no connection loss";
    }
    EXPECT_EQ(server_.requestCount(), int(std::size(cases))) << "nothing is sent again";
}

TEST_F(ApiClientAbort, AFiredSignalSendsNothingAndTheRoadsOwnLimitLeavesTheCallersSignalAlone)
{
    server_.route("GET", "/api/v1/cases/1", held());
    auto &api = signedIn();
    AbortSignal fired;
    fired.abort();
    ApiClient::GetOptions early { .abort = fired };
    EXPECT_THROW(runToEnd(api.get(QStringLiteral("/cases/1"), std::move(early))), AbortError);
    EXPECT_EQ(server_.requestCount(), 0);

    AbortSignal abort;
    ApiClient::GetOptions options { .abort = abort };
    auto outcome = watch(api.get(QStringLiteral("/cases/1"), std::move(options)));
    ASSERT_TRUE(arrived(1));
    time_.advance(25s);
    EXPECT_EQ(failed(outcome).messageKey(), QStringLiteral("officeConnectionTimedOut"));
    EXPECT_FALSE(abort.aborted()) << "the time limit stops the request, not the caller's other work";
}

TEST_F(ApiClientAbort, ARequestWaitingForATransportSlotEndsAtOnceAndIsNeverSent)
{
    server_.route("GET", "/api/v1/cases/1", held());
    auto &api = signedIn();
    std::vector<std::shared_ptr<Outcome>> busy;
    // Reads of one record are not shared, so maxActive calls of the same path fill maxActive
    // slots. A list path would join them into one request and leave the other slots free.
    for (qint64 i = 0; i < api.http().maxActive(); ++i) {
        busy.push_back(watch(api.get(QStringLiteral("/cases/1"))));
    }
    ASSERT_TRUE(processUntil([&] { return api.http().active() == api.http().maxActive(); }));
    AbortSignal abort;
    bool resumed = false;
    ApiClient::GetOptions options { .abort = abort };
    auto queued = awaitThenMark(api.get(QStringLiteral("/cases/1"), std::move(options)), &resumed);
    ASSERT_TRUE(processUntil([&] { return api.http().queued() == 1; }));
    abort.abort();
    // Asked straight after the abort, without a turn of the event loop, so the wait must have
    // ended inside abort itself.
    EXPECT_TRUE(queued.isReady()) << "the caller does not wait for a slot";
    EXPECT_THROW(runToEnd(std::move(queued)), AbortError);
    EXPECT_FALSE(resumed);
    // Requests the transport still held back arrive after the release: they are answered at once.
    server_.route("GET", "/api/v1/cases/1", FakeReply { .body = "{}" });
    server_.releaseAll();
    ASSERT_TRUE(processUntil([&] {
        return std::all_of(busy.begin(), busy.end(), [](const auto &outcome) { return outcome->done; });
    }));
    // Waits until the transport is idle before counting; a request sent late would otherwise be
    // missed.
    processUntil([&] { return api.http().queued() == 0 && api.http().active() == 0; });
    EXPECT_EQ(server_.requestCount(), api.http().maxActive()) << "the aborted request never went out";
}

TEST_F(ApiClientAbort, ACallerLeavingASharedReadEndsOnlyItsOwnWait)
{
    server_.route("GET", "/api/v1/cases", held(R"({"items":[]})"));
    auto &api = signedIn();
    AbortSignal abort;
    bool resumed = false;
    ApiClient::GetOptions leaving { .abort = abort };
    auto left = awaitThenMark(api.get(QStringLiteral("/cases"), std::move(leaving)), &resumed);
    auto staying = watch(api.get(QStringLiteral("/cases")));
    // Two callers, one arrival: both wait on the same request. The one that leaves gets its
    // AbortError, while the connection stays open and the release still brings the other its
    // value.
    ASSERT_TRUE(arrived(1));
    const int connection = server_.requests().back().connection;
    abort.abort();
    EXPECT_THROW(runToEnd(std::move(left)), AbortError);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(server_.connectionClosed(connection)) << "the other caller still waits for it";
    server_.releaseAll();
    ASSERT_TRUE(processUntil([&] { return staying->done; }));
    EXPECT_TRUE(staying->value);
    EXPECT_EQ(server_.requestCount("/api/v1/cases"), 1);
}

class ApiClientSharedReads : public ApiClientTest { };

// The pairs a, b and b, a must count as the same query, which one arrival for two calls shows.
// Erasing items from the first result and finding it in the second shows that the callers do not
// hold the same object.
TEST_F(ApiClientSharedReads, ConcurrentBusyListReadsWithReorderedQueriesMakeOneRequestAndOwnCopies)
{
    server_.route("GET", "/api/v1/cases", held(R"({"items":[{"id":"a"}]})"));
    auto &api = signedIn();
    const url::QueryItems ab
        = { { QStringLiteral("a"), QStringLiteral("1") }, { QStringLiteral("b"), QStringLiteral("2") } };
    const url::QueryItems ba
        = { { QStringLiteral("b"), QStringLiteral("2") }, { QStringLiteral("a"), QStringLiteral("1") } };
    auto first = watch(api.get(QStringLiteral("/cases"), { .query = ab }));
    auto second = watch(api.get(QStringLiteral("/cases"), { .query = ba }));
    ASSERT_TRUE(arrived(1));
    server_.releaseAll();
    ASSERT_TRUE(processUntil([&] { return first->done && second->done; }));
    ASSERT_TRUE(first->value && second->value);
    EXPECT_EQ(server_.requestCount("/api/v1/cases"), 1);
    EXPECT_EQ(*first->value, *second->value);
    first->value->erase("items");
    EXPECT_TRUE(json::contains(*second->value, "items"));
}

TEST_F(ApiClientSharedReads, OneRecordIsNeverSharedAndAWriteEndsSharing)
{
    server_.route("GET", "/api/v1/cases/c1", held());
    server_.route("GET", "/api/v1/cases", held("[]"));
    server_.route("POST", "/api/v1/notes", FakeReply { .status = 500 });
    auto &api = signedIn();
    auto one = watch(api.get(QStringLiteral("/cases/c1")));
    auto two = watch(api.get(QStringLiteral("/cases/c1")));
    auto before = watch(api.get(QStringLiteral("/cases")));
    // Three arrivals are the two reads of the record, which are not joined, and the first list
    // read. The write makes four and the second list read five, so it did not join the first
    // although that one is still held.
    ASSERT_TRUE(arrived(3));
    // The write is answered with 500 and still ends the sharing: what counts is that it was made,
    // not whether it succeeded.
    EXPECT_EQ(failureOf(api.post(QStringLiteral("/notes"), Json::object())).status(), 500);
    auto after = watch(api.get(QStringLiteral("/cases")));
    ASSERT_TRUE(arrived(5));
    server_.releaseAll();
    ASSERT_TRUE(processUntil([&] { return one->done && two->done && before->done && after->done; }));
    EXPECT_EQ(server_.requestCount("/api/v1/cases/c1"), 2);
    EXPECT_EQ(server_.requestCount("/api/v1/cases"), 2);
}

TEST_F(ApiClientSharedReads, DocumentTypesAreCachedFor30SecondsAndEveryWriteEmptiesTheCache)
{
    server_.route("GET", "/api/v1/office/document-types", FakeReply { .body = R"([{"id":1}])" });
    server_.route("POST", "/api/v1/notes", FakeReply { .status = 422 });
    auto &api = signedIn();
    const QString path = QStringLiteral("/office/document-types");
    const auto reads = [&] { return server_.requestCount("/api/v1/office/document-types"); };
    runToEnd(api.get(path));
    // The entry is 29,999 ms old here and is used; one more millisecond makes it 30,000 and the
    // read goes to the server. So the age has to be below the limit, not equal to it.
    time_.advance(29'999ms);
    runToEnd(api.get(path));
    EXPECT_EQ(reads(), 1);
    time_.advance(1ms);
    runToEnd(api.get(path));
    EXPECT_EQ(reads(), 2);
    (void)failureOf(api.post(QStringLiteral("/notes"), Json::object()));
    runToEnd(api.get(path));
    EXPECT_EQ(reads(), 3);
    runToEnd(api.discardToken());
    runToEnd(api.get(path));
    runToEnd(api.get(path));
    EXPECT_EQ(reads(), 5); // nothing is cached without a token
}

TEST_F(ApiClientSharedReads, CacheKeepsAnswersUpTo262144BytesAndEvictsTheLeastRecentlyUsed)
{
    const auto text = [](qint64 bytes) { return '"' + QByteArray(bytes - 2, 'x') + '"'; };
    // Answers by the query: size=262144 gives a JSON string of 262,144 bytes, quotes included, and
    // a query without size, as in the loop over i, converts to 0 and gives an empty list.
    server_.route("GET", "/api/v1/office/document-types", [&text](const FakeRequest &request) {
        const qint64 size = QUrlQuery(QString::fromLatin1(request.query))
                                .queryItemValue(QStringLiteral("size"))
                                .toLongLong();
        return FakeReply { .body = size ? text(size) : QByteArray("[]") };
    });
    auto &api = signedIn();
    const QString path = QStringLiteral("/office/document-types");
    const auto read = [&](const char *name, const QString &value) {
        return runToEnd(api.get(path, { .query = url::QueryItems { { QString::fromLatin1(name), value } } }));
    };
    for (const qint64 size : { 262'145, 262'144 }) {
        SCOPED_TRACE(size);
        const int before = server_.requestCount();
        read("size", QString::number(size));
        read("size", QString::number(size));
        // Each size is read twice. One byte over the limit is not stored, so both reads go out; at
        // the limit the second read is served from the cache.
        EXPECT_EQ(server_.requestCount(), before + (size > 262'144 ? 2 : 1));
    }
    api.readCache().invalidate();
    for (int i = 0; i < 17; ++i) {
        read("i", QString::number(i));
    }
    const int before = server_.requestCount();
    read("i", QStringLiteral("16"));
    read("i", QStringLiteral("1"));
    EXPECT_EQ(server_.requestCount(), before);
    // Seventeen queries went in and 0 was the oldest, so 0 is gone while 1 remains, which puts the
    // room at 16 entries. This read comes last because storing 0 again would push out another
    // entry and spoil the two hits above.
    read("i", QStringLiteral("0"));
    EXPECT_EQ(server_.requestCount(), before + 1);
}

class ApiClientPaths : public ApiClientTest { };

TEST_F(ApiClientPaths, IdentifiersReachTheServerAsExactlyOneSegment)
{
    server_.route("*", "/api/v1/cases/..%2Fx", FakeReply { .body = "{}" });
    server_.route("*", "/api/v1/cases/a%20b%2Fc", FakeReply { .body = "{}" });
    server_.route("*", "/api/v1/clients", FakeReply { .body = "[]" });
    auto &api = signedIn();
    for (const char16_t *id : { u"..", u".", u"", u"a\nb" }) {
        const QString text = QString::fromUtf16(id);
        SCOPED_TRACE(text.toStdString());
        // The try covers building the path as well as sending it, since api::path is evaluated
        // here as an argument and may be what throws. failureOf would see just what happens inside
        // the task.
        try {
            (void)runToEnd(api.get(api::path({ "cases", api::Id { text } })));
            ADD_FAILURE() << "accepted";
        } catch (const ApiFailure &failure) {
            EXPECT_EQ(failure.code(), QStringLiteral("invalid_response"));
            EXPECT_FALSE(failure.status());
        }
    }
    EXPECT_EQ(server_.requestCount(), 0);
    // The slash inside an identifier is escaped as %2F, so ../x stays one segment, ..%2Fx, instead
    // of naming a parent path. An identifier of two dots alone has nothing to escape, which is why
    // it has to be refused above.
    runToEnd(api.get(api::path({ "cases", api::Id { u"../x" } })));
    runToEnd(api.get(api::path({ "cases", api::Id { u"a b/c" } })));
    runToEnd(api.get(QStringLiteral("/clients"),
        { .query = url::QueryItems { { QStringLiteral("phone"), QStringLiteral("+968 9123") } } }));
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, QByteArray("/api/v1/cases/..%2Fx"));
    EXPECT_EQ(requests[1].path, QByteArray("/api/v1/cases/a%20b%2Fc"));
    // A bare + in a query is commonly read as a space, so the plus sign has to travel as %2B and
    // the space as %20 for the number to survive.
    EXPECT_EQ(requests[2].query, QByteArray("phone=%2B968%209123"));
    EXPECT_EQ(QUrlQuery(QString::fromLatin1(requests[2].query))
                  .queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded),
        QStringLiteral("+968 9123"));
}

class ApiClientContext : public ApiClientTest { };

TEST_F(ApiClientContext, AChangeWhileARequestIsInFlightFailsItWithUnauthorized)
{
    server_.route("*", "/api/v1/cases/1", held());
    const struct {
        const char *name;
        std::function<Task<>(ApiClient &, const QString &)> change;
    } cases[] = {
        { "generation bump",
            [](ApiClient &api, const QString &server) {
                return api.configure(server, QStringLiteral("12345"));
            } },
        { "token discarded", [](ApiClient &api, const QString &) { return api.discardToken(); } },
        { "office switched",
            [](ApiClient &api, const QString &server) {
                return api.configure(server, QStringLiteral("99999"));
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new client in each round undoes the change of the round before. The vault is filled
        // again too, so the token is back after the row that discards it.
        auto &api = signedIn();
        const int before = server_.requestCount();
        auto read = watch(api.get(QStringLiteral("/cases/1")));
        auto write = watch(api.post(QStringLiteral("/cases/1"), Json::object()));
        ASSERT_TRUE(arrived(before + 2));
        runToEnd(c.change(api, serverAddress()));
        // The server now sends good answers to both requests, but they belong to the former
        // context. The 403 checked below is therefore set by the client, not received.
        server_.releaseAll();
        for (const auto &outcome : { read, write }) {
            const ApiFailure failure = failed(outcome);
            EXPECT_EQ(failure.code(), QStringLiteral("unauthorized"));
            EXPECT_EQ(failure.status(), 403);
        }
    }
}

TEST_F(ApiClientContext, A401EndsTheSessionOnceExceptForPasswordPathsAndWithoutAToken)
{
    // Three paths give the same 401. The ordinary one runs the callback, while the two below auth
    // must leave its count at one.
    for (const char *path : { "/api/v1/cases/1", "/api/v1/auth/password", "/api/v1/auth/login" }) {
        server_.route("*", path, FakeReply { .status = 401, .body = R"({"error":{"code":"expired"}})" });
    }
    auto &api = signedIn();
    int expired = 0;
    api.onSessionExpired = [&] { ++expired; };
    EXPECT_EQ(failureOf(api.get(QStringLiteral("/cases/1"))).status(), 401);
    EXPECT_EQ(expired, 1);
    EXPECT_EQ(failureOf(api.post(QStringLiteral("/auth/password"), Json::object())).status(), 401);
    EXPECT_EQ(failureOf(api.post(QStringLiteral("/auth/login"), Json::object())).status(), 401);
    EXPECT_EQ(expired, 1);
    // With the token gone there is no session left to end, so the same path and the same 401 no
    // longer run the callback.
    runToEnd(api.discardToken());
    EXPECT_EQ(failureOf(api.get(QStringLiteral("/cases/1"))).status(), 401);
    EXPECT_EQ(expired, 1);
}

TEST_F(ApiClientContext, ARefusedUnifiedBranchReadRunsTheBranchCallbackOnce)
{
    // Both 403 and 404 below branches/unified count as a refusal and run the callback, giving 1
    // and then 2. The third path gets a 403 as well but lies outside unified, so the count stays
    // at 2.
    server_.route("GET", "/api/v1/branches/unified/x", FakeReply { .status = 403 });
    server_.route("GET", "/api/v1/branches/unified/y", FakeReply { .status = 404 });
    server_.route("GET", "/api/v1/branches/z", FakeReply { .status = 403 });
    auto &api = signedIn();
    int changed = 0;
    api.onBranchAccessChanged = [&] { ++changed; };
    const ApiFailure failure = failureOf(api.get(QStringLiteral("/branches/unified/x")));
    EXPECT_EQ(failure.status(), 403);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(failureOf(api.get(QStringLiteral("/branches/unified/y"))).status(), 404);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(failureOf(api.get(QStringLiteral("/branches/z"))).status(), 403);
    EXPECT_EQ(changed, 2);
}

TEST_F(ApiClientContext, IntercomNeverReachesTheServer)
{
    auto &api = signedIn();
    // The client ends this call itself. No router is configured here, and the request is not
    // passed on to the server as a replacement.
    const ApiFailure failure = failureOf(api.post(QStringLiteral("/intercom/calls"), Json::object()));
    EXPECT_EQ(failure.code(), QStringLiteral("local_intercom_unavailable"));
    EXPECT_EQ(server_.requestCount(), 0);
}

class ApiClientConnection : public ApiClientTest { };

TEST_F(ApiClientConnection, ALossAndItsReturn90SecondsLaterAreReportedWithOneCorrelationId)
{
    server_.route("GET", "/api/v1/cases", FakeReply { .dropBeforeHeaders = true });
    server_.route("POST", "/api/v1/technical-logs/events", FakeReply { .body = "{}" });
    auto &api = signedIn();
    EXPECT_EQ(failureOf(api.get(QStringLiteral("/cases"))).code(), QStringLiteral("offline"));
    // Manual time moves by exactly 90 s between loss and return, which is what makes duration_ms
    // 90000 exact below.
    time_.advance(90s);
    server_.route("GET", "/api/v1/cases", FakeReply { .body = "[]" });
    runToEnd(api.get(QStringLiteral("/cases")));
    // Two arrivals are not enough: the client must also have finished reporting, or its last call
    // would still be running during the checks.
    ASSERT_TRUE(processUntil([&] {
        return server_.requestCount("/api/v1/technical-logs/events") == 2
            && !api.connectionObservations().reporting();
    }));
    std::vector<Json> events;
    for (const auto &request : server_.requests()) {
        if (request.path == "/api/v1/technical-logs/events") {
            events.push_back(parsed(request.body));
            EXPECT_FALSE(request.header("Idempotency-Key"));
        }
    }
    ASSERT_EQ(events.size(), 2u);
    const QString id = json::text(events[0], "correlation_id").value_or(QString());
    // The form of a random UUID: the third group begins with version 4, the fourth with 8, 9, a or
    // b, and the hexadecimal letters are lower case.
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(id)
                    .hasMatch());
    // Compared as text, so the order of the members counts too. The id of the first event is put
    // into both expected bodies, which ties the return to its loss.
    EXPECT_EQ(json::compact(events[0]),
        QByteArray(R"({"event_code":"CONNECTION_LOST","correlation_id":")") + id.toLatin1()
            + R"(","metrics":{}})");
    EXPECT_EQ(json::compact(events[1]),
        QByteArray(R"({"event_code":"CONNECTION_RESTORED","correlation_id":")") + id.toLatin1()
            + R"(","metrics":{"duration_ms":90000}})");
}

TEST_F(ApiClientConnection, AnErrorStatusIsNoReturnAndUnobservedRequestsNoteNothing)
{
    server_.route("*", "/api/v1/cases/1", FakeReply { .dropBeforeHeaders = true });
    server_.route("*", "/api/v1/auth/me", FakeReply { .dropBeforeHeaders = true });
    auto &api = signedIn();
    (void)failureOf(api.get(QStringLiteral("/auth/me")));
    // The call to /auth/me failed the same way, but this path is not observed, so no loss is
    // noted.
    EXPECT_FALSE(api.connectionObservations().lostAt());
    (void)failureOf(api.get(QStringLiteral("/cases/1")));
    const auto lostAt = api.connectionObservations().lostAt();
    ASSERT_TRUE(lostAt);
    server_.route("*", "/api/v1/cases/1", FakeReply { .status = 500 });
    (void)failureOf(api.get(QStringLiteral("/cases/1")));
    // The 500 proves the server reachable, yet the time of the loss stays as it was; in the test
    // before, a successful read counted as the return.
    EXPECT_EQ(api.connectionObservations().lostAt(), lostAt);
    runToEnd(api.discardToken());
    // Discarding the token forgets the loss, and the dropped request after it, sent without a
    // token, notes no new one.
    EXPECT_FALSE(api.connectionObservations().lostAt());
    server_.route("*", "/api/v1/cases/1", FakeReply { .dropBeforeHeaders = true });
    (void)failureOf(api.get(QStringLiteral("/cases/1")));
    EXPECT_FALSE(api.connectionObservations().lostAt());
    EXPECT_EQ(server_.requestCount("/api/v1/technical-logs/events"), 0);
}

} // namespace
} // namespace rarade::test

namespace rarade::test {
namespace {

// A node that serves one read and refuses two writes; everything else it leaves to the server.
class ScriptedRouter final : public OfficeLibraryRouter {
public:
    Task<std::optional<NodeResponse>> get(QString, QString, QString path, HttpHeaders, GetOptions) override
    {
        if (path != u"/cases/n") {
            co_return std::nullopt;
        }
        co_return NodeResponse { .status = 200, .body = R"({"from":"node"})" };
    }
    // Notes the key before deciding, so refused writes appear in keys as well, and a write without
    // a key would appear as an empty entry. The exceptions travel inside the task, since the
    // co_return at the end makes this a coroutine, and reach the caller as local_write_unavailable
    // or local_write_uncertain.
    Task<std::optional<NodeResponse>> mutate(
        QString, QString, QString, QString path, HttpHeaders headers, QByteArray) override
    {
        keys.push_back(headers.value("Idempotency-Key").value_or(QByteArray()));
        if (path == u"/clients") {
            throw LocalWriteUnavailable();
        }
        if (path == u"/cases") {
            throw LocalWriteUncertain();
        }
        co_return std::nullopt;
    }
    Task<NodeResponse> intercom(
        QString, QString, QString, QString, HttpHeaders, QByteArray, std::optional<url::QueryItems>) override
    {
        co_return NodeResponse { .status = 200, .body = "{}" };
    }
    void clearWriteTargets() override { ++cleared; }

    std::vector<QByteArray> keys;
    int cleared = 0;
};

// An office node that answers reads only when the test lets it.
class HoldingRouter final : public OfficeLibraryRouter {
public:
    Task<std::optional<NodeResponse>> get(QString, QString, QString, HttpHeaders, GetOptions) override
    {
        // One state with two handles: the test completes the copy in waiting, and the coroutine
        // resumes from its own. The copy is stored before the await, because nothing after it runs
        // until the answer is there.
        Completion<std::optional<NodeResponse>> answer;
        waiting.push_back(answer);
        co_return co_await answer;
    }
    Task<std::optional<NodeResponse>> mutate(
        QString, QString, QString, QString, HttpHeaders, QByteArray) override
    {
        co_return std::nullopt;
    }
    Task<NodeResponse> intercom(
        QString, QString, QString, QString, HttpHeaders, QByteArray, std::optional<url::QueryItems>) override
    {
        co_return NodeResponse {};
    }
    void clearWriteTargets() override { }

    std::vector<Completion<std::optional<NodeResponse>>> waiting;
};

TEST_F(ApiClientAbort, ACallerWaitingForTheOfficeNodeEndsAtOnce)
{
    using Start = std::function<Task<>(ApiClient &, AbortSignal, bool *)>;
    const struct {
        const char *name;
        Start start;
    } cases[] = {
        { "get",
            [](ApiClient &api, AbortSignal abort, bool *resumed) {
                ApiClient::GetOptions options { .abort = abort };
                return awaitThenMark(api.get(QStringLiteral("/cases/1"), std::move(options)), resumed);
            } },
        { "download of document content",
            [](ApiClient &api, AbortSignal abort, bool *resumed) {
                ApiClient::DownloadOptions options { .abort = abort };
                return awaitThenMark(
                    api.download(QStringLiteral("/documents/0a1b2c3d-0000-4000-8000-00000000000a/content"),
                        std::move(options)),
                    resumed);
            } },
    };
    HoldingRouter *router = nullptr;
    // The client owns the router; the raw pointer gives the test a view of it and is valid as long
    // as that client lives.
    auto &api = signedIn(QStringLiteral("tok"), { .makeRouter = [&router](ManagedHttpClient &) {
        auto made = std::make_unique<HoldingRouter>();
        router = made.get();
        return made;
    } });
    ASSERT_TRUE(router);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AbortSignal abort;
        bool resumed = false;
        auto task = c.start(api, abort, &resumed);
        ASSERT_EQ(router->waiting.size(), 1u);
        abort.abort();
        EXPECT_TRUE(task.isReady()) << "the caller does not wait for the node";
        EXPECT_THROW(runToEnd(std::move(task)), AbortError);
        // The node answering afterwards reaches nobody, and nothing goes to the server instead.
        router->waiting.back().complete(std::nullopt);
        // Empties the list for the next row, which again expects exactly one waiting request.
        router->waiting.clear();
        EXPECT_EQ(api.http().active() + api.http().queued(), 0);
        EXPECT_FALSE(resumed);
    }
}

class ApiClientRouting : public ApiClientTest { };

TEST_F(ApiClientRouting, NodeAnswersAndRefusalsAreUsedAndOnlyKeyedWritesAreOffered)
{
    server_.route("*", "/api/v1/notes", FakeReply { .body = "{}" });
    ScriptedRouter *router = nullptr;
    auto &api = signedIn(QStringLiteral("tok"), { .makeRouter = [&router](ManagedHttpClient &) {
        auto made = std::make_unique<ScriptedRouter>();
        router = made.get();
        return made;
    } });
    ASSERT_TRUE(router);
    EXPECT_EQ(json::compact(runToEnd(api.get(QStringLiteral("/cases/n")))), QByteArray(R"({"from":"node"})"));
    // This write passes no key, but the node is offered it: the client made a key itself, 48
    // characters long as checked below. On /notes it makes none, so that write goes straight to
    // the server.
    EXPECT_EQ(failureOf(api.post(QStringLiteral("/clients"), Json::object())).code(),
        QStringLiteral("local_write_unavailable"));
    EXPECT_EQ(failureOf(api.post(QStringLiteral("/cases"), Json::object())).code(),
        QStringLiteral("local_write_uncertain"));
    EXPECT_EQ(server_.requestCount(), 0);
    ASSERT_EQ(router->keys.size(), 2u);
    EXPECT_EQ(router->keys[0].size(), 48);
    runToEnd(api.post(QStringLiteral("/notes"), Json::object())); // no key: not offered
    runToEnd(api.post(QStringLiteral("/notes"), Json::object(),
        { .key = QStringLiteral("k-1") })); // offered, left to the server
    EXPECT_EQ(router->keys.size(), 3u);
    EXPECT_EQ(server_.requestCount("/api/v1/notes"), 2);
    runToEnd(api.discardToken());
    // Starting the client does not clear the write targets; the one call counted comes from
    // discarding the token.
    EXPECT_EQ(router->cleared, 1);
}

} // namespace
} // namespace rarade::test
