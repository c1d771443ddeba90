/*
 * Tests the handover of a template preview between two processes: the first serves a record on a
 * loopback port under a token, the second fetches it, shows it and posts back a decision. The
 * server tests talk to TemplatePreviewServer over raw sockets, the launch tests put a fake office
 * server in its place, and the life-cycle tests start a child process that gets the address in a
 * command-line switch. Time limits are tested with ManualTime, which moves when the test advances
 * it, so those tests first wait until the request or timer exists and then advance.
 */
#include <nlohmann/json.hpp>

#include "app/core/errors.h"
#include "app/templates/template_preview_handover.h"
#include "app/templates/template_preview_window.h"
#include "tests/support/counting_timers.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"
#include "tests/templates/template_preview_test_support.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <unistd.h>

namespace rarade::test {
namespace {

using templates::TemplatePreviewServer;

// 16 digits repeated 4 times give 64 lower-case hexadecimal digits, the length and case the launch
// accepts. The last digit, f, matters to the encoded-digit case below.
const QString token = QStringLiteral("0123456789abcdef").repeated(4);

// Arabic text, a 3.0 and keys out of alphabetical order: the served body is compared byte for byte
// with json::compact of this record, so the way these are written is covered too.
Json sampleRecord()
{
    return Json::parse(
        R"({"title":"إخطار","text":"نص {{client_name}}","arabic":true,"zeta":1,"alpha":[3.0]})");
}

// --- the first process's server, over raw sockets ---

class PreviewServerTest : public ::testing::Test {
protected:
    // The owner is what the server's lookup is told for every connection, whatever the ports: this
    // user by default, another user's id, or nullopt for a socket the system doesn't list.
    void start(std::optional<uid_t> owner = ::geteuid())
    {
        // Decisions are appended and not overwritten, so a callback made twice shows up as two
        // entries.
        server_ = std::make_unique<TemplatePreviewServer>(
            sampleRecord(), token, [this](bool approve) { decisions_.push_back(approve); },
            [owner](quint16, quint16) { return owner; });
        server_->listen();
    }
    RawAnswer send(const QByteArray &request) { return rawExchange(server_->port(), request); }

    std::unique_ptr<TemplatePreviewServer> server_;
    std::vector<bool> decisions_;
};

TEST_F(PreviewServerTest, AnswersEachRequestByTheTableAndDecidesOnlyOnItsOwnUsersPosts)
{
    const QByteArray path = '/' + token.toLatin1();
    const QByteArray record = json::compact(sampleRecord());
    // Content-Length is taken from the body's bytes, so "approve" declares 7 and "approve\n"
    // declares 8; the line end reaches the server as part of the body.
    const auto post = [&](const QByteArray &body) {
        return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    };
    // An empty decisions list means the callback must not run at all. That differs from { false },
    // where it runs once with a refusal.
    struct Case {
        const char *name;
        QByteArray request;
        std::optional<uid_t> owner;
        int status;
        QByteArray body;
        std::vector<bool> decisions;
    };
    const uid_t me = ::geteuid();
    // Refused requests leave the decision open, while a well-formed POST settles it: the exact
    // bytes "approve" give true, and other valid text, such as "APPROVE" or "approve\n", gives
    // false. The wrong token has the right length of 64, so its value alone must refuse it; the
    // prefix case sends the slash and 39 of the 64 digits. In the last rows the body of 65 bytes
    // and the head of over 9000 exceed their limits.
    const std::vector<Case> cases {
        { "the right token with Origin", "GET " + path + " HTTP/1.1\r\nOrigin: http://x\r\n\r\n", me, 403, {},
            {} },
        { "a POST with Origin",
            "POST " + path + " HTTP/1.1\r\norigin: null\r\nContent-Length: 7\r\n\r\napprove", me, 403, {},
            {} },
        { "a wrong token", "GET /" + QByteArray(64, 'a') + " HTTP/1.1\r\n\r\n", me, 403, {}, {} },
        { "the token's prefix", "GET " + path.left(40) + " HTTP/1.1\r\n\r\n", me, 403, {}, {} },
        { "PUT", "PUT " + path + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n", me, 405, {}, {} },
        { "HEAD", "HEAD " + path + " HTTP/1.1\r\n\r\n", me, 405, {}, {} },
        { "GET", "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", me, 200, record, {} },
        { "GET with a query", "GET " + path + "?x=1 HTTP/1.1\r\n\r\n", me, 200, record, {} },
        { "POST APPROVE", post("APPROVE"), me, 200, {}, { false } },
        { "POST back", post("back"), me, 200, {}, { false } },
        { "POST approve", post("approve"), me, 200, {}, { true } },
        { "POST approve and a line end", post("approve\n"), me, 200, {}, { false } },
        { "POST of invalid UTF-8", post("\xff\xfe"), me, 400, {}, {} },
        { "another user's GET", "GET " + path + " HTTP/1.1\r\n\r\n", me + 1, 403, {}, {} },
        { "another user's POST", post("approve"), me + 1, 403, {}, {} },
        { "a socket not listed", post("approve"), std::nullopt, 403, {}, {} },
        { "a body past the limit", post(QByteArray(65, 'a')), me, 413, {}, {} },
        { "a chunked body",
            "POST " + path + " HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n7\r\napprove\r\n0\r\n\r\n", me,
            400, {}, {} },
        { "a head past the limit", "GET " + path + " HTTP/1.1\r\nX: " + QByteArray(9000, 'a') + "\r\n\r\n",
            me, 431, {}, {} },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Each row gets an empty list and a new server, since the owner's answer is fixed when the
        // server is built and an earlier row's decision must not count here.
        decisions_.clear();
        start(row.owner);
        const RawAnswer answer = send(row.request);
        EXPECT_EQ(answer.status, row.status);
        // Checked for refusals as well as for the record: no answer may be kept in a cache.
        EXPECT_TRUE(answer.noStore()) << answer.head.constData();
        EXPECT_EQ(answer.body, row.body);
        if (row.status == 200 && !row.body.isEmpty()) {
            EXPECT_TRUE(answer.head.contains("\r\nContent-Type: application/json; charset=utf-8\r\n"));
        }
        EXPECT_EQ(decisions_, row.decisions);
    }
}

TEST_F(PreviewServerTest, ARequestSentInPiecesIsAnsweredOnceWhole)
{
    start();
    QTcpSocket socket;
    QByteArray received;
    bool closed = false;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { closed = true; });
    socket.connectToHost(QHostAddress::LocalHost, server_->port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("POST /" + token.toLatin1() + " HTTP/1.1\r\nContent-Le");
    // The head is now complete and promises 7 bytes, of which "appr" brings 4. The server has to
    // hold the request until the other 3 arrive.
    socket.write("ngth: 7\r\n\r\nappr");
    socket.flush();
    // The condition never holds, so this runs the event loop for the full 50 ms and gives the
    // server time to act on the partial body if it were going to.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(decisions_.empty()) << "decided before the body was whole";
    socket.write("ove");
    // The server ends the connection after its answer, so once it is closed the received bytes are
    // complete.
    ASSERT_TRUE(processUntil([&] { return closed; }));
    EXPECT_TRUE(received.startsWith("HTTP/1.1 200 "));
    EXPECT_EQ(decisions_, std::vector<bool> { true });
}

TEST_F(PreviewServerTest, ClosingAbortsOpenConnectionsAndStopsListening)
{
    start();
    const quint16 port = server_->port();
    QTcpSocket idle;
    bool dropped = false;
    QObject::connect(&idle, &QTcpSocket::disconnected, [&] { dropped = true; });
    idle.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(idle.waitForConnected(5000));
    // An unfinished request line keeps the connection open and waiting, so that close() has
    // something to abort.
    idle.write("GET /");
    // Seeing the port in the list first gives the check at the end its meaning: the helper does
    // find this port while it is open.
    ASSERT_TRUE(processUntil([&] { return ownListeningPorts().contains(port); }));
    server_->close();
    EXPECT_FALSE(server_->isListening());
    EXPECT_TRUE(processUntil([&] { return dropped; }));
    EXPECT_FALSE(ownListeningPorts().contains(port));
}

TEST(PreviewPeerOwner, TheKernelsTableNamesThisUserForItsOwnSocketAndNobodyForAnUnusedPort)
{
    QTcpServer listener;
    // Port 0 lets the system pick a free port.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
    ASSERT_TRUE(client.waitForConnected(5000));
    // Both ends belong to this process, and the client's port comes first, as the local end of the
    // wanted entry. With the listener's port raised by one, no entry has that pair of ends, and
    // the answer is nullopt.
    EXPECT_EQ(templates::loopbackPeerOwner(client.localPort(), listener.serverPort()), ::geteuid());
    EXPECT_EQ(
        templates::loopbackPeerOwner(client.localPort(), quint16(listener.serverPort() + 1)), std::nullopt);
}

TEST(PreviewPeerOwner, ReadsTheOwnerOfTheEntryWhoseTwoEndsMatch)
{
    QTemporaryDir folder;
    QFile table(folder.filePath(QStringLiteral("tcp")));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // Ports 0x9C40 (40000) and 0x1F90 (8080) on 127.0.0.1; the reverse entry is the server's side.
    table.write(
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 0100007F:1F90 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1000        0 11 1\n"
        "   1: 0100007F:9C40 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1234        0 12 1\n"
        "   2: 0100007F:9C41 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  oops        0 13 1\n");
    // Closing writes out what QFile still buffers; the lookup opens the file again by its name.
    table.close();
    // The first port is matched with the local end and the second with the remote one: 40000 and
    // 8080 select entry 1 with uid 1234, and swapped they select entry 0 with uid 1000. 40001 is
    // 0x9C41, whose entry has a uid that isn't a number; 40002 has no entry, and the last lookup
    // has no file. These three give nullopt and not an error.
    EXPECT_EQ(templates::loopbackPeerOwner(40000, 8080, table.fileName()), uid_t(1234));
    EXPECT_EQ(templates::loopbackPeerOwner(8080, 40000, table.fileName()), uid_t(1000));
    EXPECT_EQ(templates::loopbackPeerOwner(40001, 8080, table.fileName()), std::nullopt) << "no number";
    EXPECT_EQ(templates::loopbackPeerOwner(40002, 8080, table.fileName()), std::nullopt);
    EXPECT_EQ(
        templates::loopbackPeerOwner(40000, 8080, folder.filePath(QStringLiteral("none"))), std::nullopt);
}

// --- the preview process's start ---

class PreviewLaunchTest : public ::testing::Test {
protected:
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.port()) + token; }
    QString previewSwitch(const QString &address) const { return u"--template-preview="_qs + address; }

    Task<bool> launch(QStringList arguments, TimerSource *timers = nullptr)
    {
        templates::TemplatePreviewLaunchOptions options;
        // The fixture takes ownership of the window, so a test can inspect it after the launch has
        // ended, and a non-null window_ means that one was shown.
        options.show = [this](QWidget *window) { window_.reset(window); };
        options.timers = timers;
        return templates::launchTemplatePreview(std::move(arguments), std::move(options));
    }
    // The launch's failure text, or "shown" / "false".
    QString outcome(QStringList arguments)
    {
        // Drops the window of an earlier launch, so that window_ speaks for this one.
        window_.reset();
        try {
            return runToEnd(launch(std::move(arguments))) ? u"shown"_qs : u"false"_qs;
        } catch (const Error &error) {
            // The message of an Error becomes the outcome, which lets one table hold successes and
            // failures. Exceptions of other types pass through and fail the test.
            return error.message();
        }
    }
    void serve(FakeReply reply) { server_.route("GET", '/' + token.toLatin1(), std::move(reply)); }

    FakeOfficeServer server_;
    std::unique_ptr<QWidget> window_;
};

TEST_F(PreviewLaunchTest, TheSwitchAndTheAnswerDecideWhetherTheWindowIsShown)
{
    const QString valid = address();
    const QString port = QString::number(server_.port());
    const QString bad = u"Invalid local preview"_qs;
    // A record of exactly the largest size read.
    const QByteArray head = R"({"title":"T","text":")";
    // The head is 21 bytes and the closing quote and brace are 2, so a filler of previewSizeLimit
    // - 23 makes exactly the limit. The record below takes one filler byte more.
    const QByteArray largest = head + QByteArray(templates::previewSizeLimit - head.size() - 2, 'x') + "\"}";
    ASSERT_EQ(largest.size(), templates::previewSizeLimit);
    const QByteArray tooLarge = head + QByteArray(templates::previewSizeLimit - head.size() - 1, 'x') + "\"}";
    struct Case {
        const char *name;
        QStringList arguments;
        FakeReply reply;
        QString outcome;
    };
    // The port is far above 65535, so QUrl rejects the address in strict mode. The expected text
    // is QUrl's own message, which is why it is computed and not written out.
    const QString unparsable = u"http://127.0.0.1:99999999/"_qs + token;
    // The bad addresses differ from the valid one in a single point. Some would even lead to the
    // same place: %66 is an encoded f, the token's last digit, and ABCDEF replaces the same six
    // digits in lower case. The launch has to judge the address as written. The redirect points to
    // the valid address and still counts as expired, so it isn't followed.
    const std::vector<Case> cases {
        { "no switch", { u"--open-finance"_qs }, {}, u"false"_qs },
        { "a valid switch", { u"--open-finance"_qs, previewSwitch(valid) }, { .body = R"({"title":"T"})" },
            u"shown"_qs },
        { "two valid switches", { previewSwitch(valid), previewSwitch(valid) }, { .body = "{}" },
            u"Invalid preview"_qs },
        { "localhost", { previewSwitch(u"http://localhost:"_qs + port + u'/' + token) }, {}, bad },
        { "127.1", { previewSwitch(u"http://127.1:"_qs + port + u'/' + token) }, {}, bad },
        { "https", { previewSwitch(u"https://127.0.0.1:"_qs + port + u'/' + token) }, {}, bad },
        { "a query", { previewSwitch(valid + u"?x=1"_qs) }, {}, bad },
        { "an empty query", { previewSwitch(valid + u"?"_qs) }, {}, bad },
        { "a fragment", { previewSwitch(valid + u"#x"_qs) }, {}, bad },
        { "a user part", { previewSwitch(u"http://u@127.0.0.1:"_qs + port + u'/' + token) }, {}, bad },
        { "63 digits", { previewSwitch(valid.chopped(1)) }, {}, bad },
        { "65 digits", { previewSwitch(valid + u'0') }, {}, bad },
        { "upper-case digits", { previewSwitch(valid.left(valid.size() - 6) + u"ABCDEF"_qs) }, {}, bad },
        { "an encoded digit", { previewSwitch(valid.chopped(1) + u"%66"_qs) }, {}, bad },
        { "an empty address", { previewSwitch(QString()) }, {}, bad },
        { "an address URLs cannot hold", { previewSwitch(unparsable) }, {},
            QUrl(unparsable, QUrl::StrictMode).errorString() },
        { "a 404", { previewSwitch(valid) }, { .status = 404, .body = "{}" }, u"Preview expired"_qs },
        { "a redirect", { previewSwitch(valid) },
            { .status = 302, .headers = { { "Location", valid.toLatin1() } } }, u"Preview expired"_qs },
        { "the largest record", { previewSwitch(valid) }, { .body = largest, .chunkSize = 100'000 },
            u"shown"_qs },
        { "one byte more", { previewSwitch(valid) }, { .body = tooLarge, .chunkSize = 100'000 },
            u"Preview too large"_qs },
        { "a JSON list", { previewSwitch(valid) }, { .body = "[1]" }, u"Preview is not an object"_qs },
        { "invalid UTF-8", { previewSwitch(valid) }, { .body = "{\"title\":\"\xff\"}" },
            u"Preview is not UTF-8"_qs },
        { "no JSON", { previewSwitch(valid) }, { .body = "{" }, u"invalid_response"_qs },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        serve(row.reply);
        EXPECT_EQ(outcome(row.arguments), row.outcome);
        // A window must exist exactly when the outcome is "shown"; a launch that fails or has no
        // switch leaves none behind.
        EXPECT_EQ(window_ != nullptr, row.outcome == u"shown");
    }
    // With an empty message the row for the unparsable address would compare against nothing, so
    // the text has to exist.
    EXPECT_FALSE(QUrl(unparsable, QUrl::StrictMode).errorString().isEmpty());
}

TEST_F(PreviewLaunchTest, ARefusedConnectionFails)
{
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(gone.serverPort()) + token;
    // The listener was opened to obtain a port and is closed again, so that nobody answers there.
    gone.close();
    EXPECT_THROW(runToEnd(launch({ previewSwitch(address) })), SocketError);
    EXPECT_FALSE(window_);
}

TEST_F(PreviewLaunchTest, ASilentServerFailsAfterTenSecondsOfTheHeadAndOfTheBody)
{
    // The head and the body are timed separately. The first round holds back the whole answer; the
    // second sends 5 of the body's 13 bytes and then stalls.
    for (const bool head : { true, false }) {
        SCOPED_TRACE(head ? "head" : "body");
        server_.releaseAll();
        FakeReply reply;
        if (head) {
            reply.holdUntilReleased = true;
        } else {
            reply.body = R"({"title":"T"})";
            reply.stallAfter = 5;
        }
        serve(reply);
        ManualTime time;
        CountingTimers timers(time);
        // The server is shared by both rounds, so the new request is recognised by the count
        // having grown.
        const int before = server_.requestCount();
        auto launching = launch({ previewSwitch(address()) }, &timers);
        ASSERT_TRUE(processUntil([&] { return server_.requestCount() > before; }));
        if (!head) {
            // Two timers of previewStepLimit have been armed by now, the head's and the body's.
            // Advancing before the second is armed would start the body's limit from a later time,
            // and the last millisecond below wouldn't end it.
            ASSERT_TRUE(processUntil([&] { return timers.armed(templates::previewStepLimit) == 2; }));
        }
        // One millisecond short of the limit nothing may have been shown; the next millisecond
        // completes it and the launch must end with TimeoutError.
        time.advance(templates::previewStepLimit - Milliseconds(1));
        EXPECT_FALSE(settlesWithoutWaiting([&] { return window_ != nullptr; }));
        time.advance(Milliseconds(1));
        EXPECT_THROW(runToEnd(std::move(launching)), TimeoutError);
        EXPECT_FALSE(window_);
    }
    // Lets go of the answer that the last round left stalled.
    server_.releaseAll();
}

TEST_F(PreviewLaunchTest, TheRecordsLanguageSetsTheWindowsAndTheApplicationsDirection)
{
    struct Case {
        const char *body;
        bool arabic;
    };
    // Arabic is the default: a missing value, null and even 0 count as Arabic, and just the JSON
    // value false selects left to right.
    for (const Case &row :
        { Case { R"({"arabic":false})", false }, Case { R"({})", true }, Case { R"({"arabic":null})", true },
            Case { R"({"arabic":true})", true }, Case { R"({"arabic":0})", true } }) {
        SCOPED_TRACE(row.body);
        // The application starts in the opposite direction, so the check below can't pass unless
        // the launch has changed it.
        QGuiApplication::setLayoutDirection(row.arabic ? Qt::LeftToRight : Qt::RightToLeft);
        serve({ .body = row.body });
        ASSERT_EQ(outcome({ previewSwitch(address()) }), u"shown"_qs);
        auto *window = qobject_cast<templates::TemplatePreviewWindow *>(window_.get());
        ASSERT_TRUE(window);
        EXPECT_EQ(window->arabic(), row.arabic);
        EXPECT_EQ(window->layoutDirection(), row.arabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(QGuiApplication::layoutDirection(), window->layoutDirection());
    }
    // The direction belongs to the whole application, so it is put back for the tests that run
    // after this one.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(PreviewLaunchTest, TheDecisionIsPostedAndTheLoopEndsWithZeroWhateverTheAnswer)
{
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
    // The address of a port whose listener is closed again, for the case in which the first
    // process has already gone.
    const QByteArray closed
        = "http://127.0.0.1:" + QByteArray::number(gone.serverPort()) + '/' + token.toLatin1();
    gone.close();
    server_.route("POST", '/' + token.toLatin1(), { .status = 500 });
    struct Case {
        const char *name;
        QByteArray address;
        bool approve;
        QByteArray body;
    };
    for (const Case &row : { Case { "approve", address().toLatin1(), true, "approve" },
             Case { "back, answered 500", address().toLatin1(), false, "back" },
             Case { "the server gone", closed, true, {} } }) {
        SCOPED_TRACE(row.name);
        const int before = server_.requestCount();
        std::vector<int> codes;
        templates::TemplatePreviewLaunchOptions options;
        // Records the exit code in place of ending a loop. Comparing the whole list with { 0 }
        // also proves that exit is called once.
        options.exit = [&codes](int code) { codes.push_back(code); };
        runToEnd(templates::postTemplatePreviewDecision(row.address, row.approve, options));
        EXPECT_EQ(codes, std::vector<int> { 0 });
        // An empty expected body marks the row without a server, where no request arrives that
        // could be examined.
        if (!row.body.isEmpty()) {
            ASSERT_EQ(server_.requestCount(), before + 1);
            const FakeRequest sent = server_.requests().back();
            EXPECT_EQ(sent.method, "POST");
            EXPECT_EQ(sent.body, row.body);
            EXPECT_EQ(sent.header("Content-Length"), QByteArray::number(row.body.size()));
        }
    }
}

TEST_F(PreviewLaunchTest, ASilentDecisionAnswerEndsTheLoopWithZeroAfterTenSeconds)
{
    server_.route("POST", '/' + token.toLatin1(), { .holdUntilReleased = true });
    ManualTime time;
    templates::TemplatePreviewLaunchOptions options;
    std::vector<int> codes;
    options.exit = [&codes](int code) { codes.push_back(code); };
    options.timers = &time;
    auto posting = templates::postTemplatePreviewDecision(address().toLatin1(), true, options);
    // The request must have reached the server before time moves, so that the limit runs out while
    // waiting for the answer and not earlier.
    ASSERT_TRUE(processUntil([&] { return server_.requestCount() == 1; }));
    time.advance(templates::previewStepLimit);
    runToEnd(std::move(posting));
    // Running out of time isn't reported as a failure: the process still exits with 0, once.
    EXPECT_EQ(codes, std::vector<int> { 0 });
    server_.releaseAll();
}

// --- both processes: the life-cycle with the test child ---

class PreviewLifeCycleTest : public ::testing::Test {
protected:
    // Runs the first process's side with the test child as the program. Null timers leave the
    // choice to the called code; tests of the wait limit pass ManualTime.
    Task<bool> open(
        TimerSource *timers = nullptr, QString program = QString::fromUtf8(RARADE_TEMPLATE_PREVIEW_CHILD))
    {
        templates::IndependentPreviewOptions options;
        options.executable = std::move(program);
        options.timers = timers;
        return templates::openIndependentTemplatePreview(sampleRecord(), std::move(options));
    }
    // The arguments the children wrote, by process id.
    std::map<QString, QStringList> childArguments() const
    {
        std::map<QString, QStringList> all;
        for (const QString &name : QDir(out_.path()).entryList(QDir::Files)) {
            // Files ending in .part add no entry, so they can't satisfy a test that waits for a
            // number of children.
            if (name.endsWith(u".part")) {
                continue;
            }
            QFile file(out_.filePath(name));
            if (file.open(QIODevice::ReadOnly)) {
                // A file holds one argument per line, so a child started with a single switch
                // gives a list of one.
                all[name] = QString::fromUtf8(file.readAll()).split(u'\n');
            }
        }
        return all;
    }

    // Must stay declared before outVariable_, whose initializer reads this folder's path; members
    // are built in the order of their declaration.
    QTemporaryDir out_;
    ScopedVariable outVariable_ { "RARADE_PREVIEW_CHILD_OUT", out_.path().toUtf8() };
};

TEST_F(PreviewLifeCycleTest, TheChildsAnswerOrEndDecides)
{
    struct Case {
        const char *mode;
        bool approved;
    };
    // A child that exits without answering counts as a refusal, like "back". The call must come to
    // an end in either case and not wait for a decision that can't come.
    for (const Case &row : { Case { "approve", true }, Case { "back", false }, Case { "exit", false },
             Case { "window", true } }) {
        SCOPED_TRACE(row.mode);
        ScopedVariable mode("RARADE_PREVIEW_CHILD", row.mode);
        // Taken before the call, so that the comparison afterwards shows a port left open without
        // knowing which port the server used.
        const QSet<quint16> listening = ownListeningPorts();
        EXPECT_EQ(runToEnd(open(), std::chrono::seconds(60)), row.approved);
        EXPECT_EQ(ownListeningPorts(), listening) << "the server is closed";
        EXPECT_TRUE(processUntil([] { return childProcesses().isEmpty(); })) << "the child has ended";
    }
    // Each child had the switch alone, naming its own server.
    static const QRegularExpression shape(QRegularExpression::anchoredPattern(
        u"--template-preview=http://127\\.0\\.0\\.1:[0-9]+/[a-f0-9]{64}"_qs));
    const auto all = childArguments();
    // The folder isn't emptied between the rows, so it holds one file for each of the four
    // children.
    ASSERT_EQ(all.size(), 4u);
    for (const auto &[pid, arguments] : all) {
        ASSERT_EQ(arguments.size(), 1);
        EXPECT_TRUE(shape.match(arguments.front()).hasMatch()) << arguments.front().toStdString();
    }
}

TEST_F(PreviewLifeCycleTest, SilenceGivesBackAtTwentyMinutesAndTheChildIsKilled)
{
    ScopedVariable mode("RARADE_PREVIEW_CHILD", "hold");
    ManualTime time;
    auto opening = open(&time);
    // Both are needed before time moves: the armed timer, so that the limit counts from now, and
    // the child's file, which shows that it has started.
    ASSERT_TRUE(processUntil([&] { return time.pendingTimers() == 1 && childArguments().size() == 1; }));
    const QList<QByteArray> children = childProcesses();
    ASSERT_EQ(children.size(), 1);
    // One millisecond before the limit the child must still be running; the last one gives a
    // refusal and ends the child.
    time.advance(templates::previewWaitLimit - Milliseconds(1));
    (void)settlesWithoutWaiting([] { return false; }, 3);
    EXPECT_EQ(childProcesses(), children) << "still waiting";
    time.advance(Milliseconds(1));
    EXPECT_FALSE(runToEnd(std::move(opening)));
    EXPECT_TRUE(processUntil([] { return childProcesses().isEmpty(); })) << "killed";
}

TEST_F(PreviewLifeCycleTest, TwoPreviewsAtOnceHaveTheirOwnServersAndTokens)
{
    ScopedVariable mode("RARADE_PREVIEW_CHILD", "hold");
    ManualTime time;
    auto first = open(&time);
    auto second = open(&time);
    ASSERT_TRUE(processUntil([&] { return childArguments().size() == 2; }));
    const auto all = childArguments();
    // "--template-preview=" is 19 characters long, so mid(19) leaves the address.
    const QUrl one(all.begin()->second.front().mid(19));
    const QUrl two(std::next(all.begin())->second.front().mid(19));
    EXPECT_NE(one.port(), two.port());
    EXPECT_NE(one.path(), two.path());
    // The first's record, then its decision, leave the second waiting.
    const QByteArray path = one.path().toLatin1();
    const RawAnswer got = rawExchange(quint16(one.port()), "GET " + path + " HTTP/1.1\r\n\r\n");
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, json::compact(sampleRecord()));
    // The first preview's token is sent to the second's port and refused there, so it can't fetch
    // the other record or decide for it.
    EXPECT_EQ(rawExchange(quint16(two.port()), "GET " + path + " HTTP/1.1\r\n\r\n").status, 403)
        << "a token opens its own server only";
    rawExchange(quint16(one.port()), "POST " + path + " HTTP/1.1\r\nContent-Length: 7\r\n\r\napprove");
    const bool firstApproved = runToEnd(std::move(first));
    EXPECT_TRUE(firstApproved);
    // The decided preview has given up its timer. The one left belongs to the second, and
    // advancing by the full limit ends that one as a refusal.
    EXPECT_EQ(time.pendingTimers(), 1) << "the second still waits";
    time.advance(templates::previewWaitLimit);
    EXPECT_FALSE(runToEnd(std::move(second)));
    EXPECT_TRUE(processUntil([] { return childProcesses().isEmpty(); }));
}

TEST_F(PreviewLifeCycleTest, OfTwoPostsTheFirstDecidesAndASecondGetBeforeItGetsTheRecordAgain)
{
    ScopedVariable mode("RARADE_PREVIEW_CHILD", "hold");
    for (const bool backFirst : { true, false }) {
        SCOPED_TRACE(backFirst ? "back first" : "approve first");
        auto opening = open();
        ASSERT_TRUE(processUntil([&] { return childArguments().size() == 1; }));
        const QUrl url(childArguments().begin()->second.front().mid(19));
        // The address has been read, so the child's file can go. Without this the next round would
        // find the old file, see a count of 1 at once and use a dead address. The folder itself is
        // removed too and has to be made again.
        QDir(out_.path()).removeRecursively();
        QDir().mkpath(out_.path());
        const quint16 port = quint16(url.port());
        const QByteArray path = url.path().toLatin1();
        // Reading the record neither uses it up nor decides anything: the second GET gets the same
        // bytes as the first.
        for (int i = 0; i < 2; ++i) {
            const RawAnswer got = rawExchange(port, "GET " + path + " HTTP/1.1\r\n\r\n");
            EXPECT_EQ(got.status, 200);
            EXPECT_EQ(got.body, json::compact(sampleRecord()));
        }
        const QByteArray first = backFirst ? "back" : "approve";
        const QByteArray second = backFirst ? "approve" : "back";
        rawExchange(port,
            "POST " + path + " HTTP/1.1\r\nContent-Length: " + QByteArray::number(first.size()) + "\r\n\r\n"
                + first);
        // The server is gone once the first has decided: the second finds nobody.
        const RawAnswer late = rawExchange(port,
            "POST " + path + " HTTP/1.1\r\nContent-Length: " + QByteArray::number(second.size()) + "\r\n\r\n"
                + second);
        // Status 0 stands for no answer at all, as opposed to a refusal such as 403 from a server
        // that still listens.
        EXPECT_EQ(late.status, 0);
        // The result follows the first POST: true when "approve" came first, false when "back"
        // did.
        EXPECT_EQ(runToEnd(std::move(opening)), !backFirst);
        EXPECT_TRUE(processUntil([] { return childProcesses().isEmpty(); }));
    }
}

TEST_F(PreviewLifeCycleTest, AProgramThatCannotStartFailsTheCallAndLeavesNoPortListening)
{
    const QSet<quint16> listening = ownListeningPorts();
    // The path lies in the test's own empty folder, so no such program exists. A failed start is
    // an exception and not a refusal, so the caller can tell the two apart.
    EXPECT_THROW(runToEnd(open(nullptr, out_.filePath(QStringLiteral("no-such-program")))), StateError);
    // The set of ports must return to what it was before the call: the server may not outlive a
    // child that never ran.
    EXPECT_TRUE(processUntil([&] { return ownListeningPorts() == listening; }));
    EXPECT_TRUE(childProcesses().isEmpty());
}

} // namespace
} // namespace rarade::test
