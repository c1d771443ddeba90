#include "tests/support/fake_office_server.h"

#include "tests/support/http_request_parser.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

namespace rarade::test {

namespace {

using Answer = std::function<FakeReply(const FakeRequest &)>;

// A connection never queues more than this in its socket before waiting for bytesWritten, and never
// hands the socket more than one slice at a time.
constexpr qint64 highWater = 256 * 1024;
constexpr qint64 sliceSize = 64 * 1024;

// A status outside the table gets "Unknown", so the status line always carries a phrase.
// sendHead() asks for it only when the reply brings no reason of its own.
QByteArray standardReason(int status)
{
    static const std::map<int, const char *> phrases = {
        { 100, "Continue" },
        { 200, "OK" },
        { 201, "Created" },
        { 202, "Accepted" },
        { 204, "No Content" },
        { 206, "Partial Content" },
        { 301, "Moved Permanently" },
        { 302, "Found" },
        { 303, "See Other" },
        { 304, "Not Modified" },
        { 307, "Temporary Redirect" },
        { 308, "Permanent Redirect" },
        { 400, "Bad Request" },
        { 401, "Unauthorized" },
        { 403, "Forbidden" },
        { 404, "Not Found" },
        { 405, "Method Not Allowed" },
        { 408, "Request Timeout" },
        { 409, "Conflict" },
        { 410, "Gone" },
        { 411, "Length Required" },
        { 412, "Precondition Failed" },
        { 413, "Content Too Large" },
        { 415, "Unsupported Media Type" },
        { 416, "Range Not Satisfiable" },
        { 422, "Unprocessable Content" },
        { 423, "Locked" },
        { 426, "Upgrade Required" },
        { 428, "Precondition Required" },
        { 429, "Too Many Requests" },
        { 500, "Internal Server Error" },
        { 501, "Not Implemented" },
        { 502, "Bad Gateway" },
        { 503, "Service Unavailable" },
        { 504, "Gateway Timeout" },
    };
    const auto found = phrases.find(status);
    return found == phrases.end() ? QByteArrayLiteral("Unknown") : QByteArray(found->second);
}

class Connection;
class ServerCore;
// Declared ahead of its definition because launch() needs it when starting fails.
void shutDown(ServerCore &core);

// Everything the server shares between the test's thread and its own. Of the members above the
// mutex, mode, certificate and port are fixed before the constructor returns and the rest belong to
// the server's thread; those below are touched only under the mutex.
class ServerCore {
public:
    FakeOfficeServer::Mode mode = FakeOfficeServer::Mode::Http;
    TestCertificates::Leaf certificate;
    QThread thread;
    QObject *context = nullptr; // lives on thread; the receiver of everything posted to the server
    QTcpServer *server = nullptr;
    std::set<Connection *> connections;
    quint16 port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable arrived;
    // Keyed by method and path. The method "*" is the fallback for a path that has no entry for
    // the request's own method.
    std::map<std::pair<QByteArray, QByteArray>, Answer> routes;
    // This vector, answerTimes and released grow together in record() and never shrink, so one
    // index names the same request in all three for the server's whole life.
    std::vector<FakeRequest> requests;
    std::vector<FakeAnswerTimes> answerTimes;
    std::vector<bool> released; // per request: release() named it (or releaseAll ran) after it arrived
    int accepted = 0;
    int open = 0;
    // Connections that stop() tears down are not added here.
    std::set<int> closed; // sequence numbers of connections closed by either side
    qint64 mostQueued = 0;

    void start();
    void stop();
    void adoptPending();
    void recheckHeld();
    void forget(Connection *connection);
    Answer answerFor(const FakeRequest &request) const;
    int record(FakeRequest request);
    bool isReleased(int index) const;
    void noteQueued(qint64 bytes);
    void noteHead(int index);
    void notePiece(int index);
};

// One accepted connection: reads requests one after another and answers each as its route says.
class Connection : public QObject {
public:
    // Must run on the server's thread. The socket becomes a child of the connection and is deleted
    // with it.
    Connection(ServerCore *core, QTcpSocket *socket, int sequence)
        : core_(core)
        , socket_(socket)
        , sequence_(sequence)
        , timer_(new QTimer(this))
        , parser_(sequence, [this] { socket_->write("HTTP/1.1 100 Continue\r\n\r\n"); })
    {
        socket_->setParent(this);
        // Each write goes out at once: held back for the client's delayed acknowledgement of the one
        // before (Nagle), every answer would wait about 40 ms.
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        timer_->setSingleShot(true);
        // A coarse timer may fire up to 5 % early; a scripted delay is a lower bound tests rely on.
        timer_->setTimerType(Qt::PreciseTimer);
        connect(socket_, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        connect(socket_, &QTcpSocket::bytesWritten, this, [this] { pump(); });
        // queued() also counts encrypted bytes, so their draining has to wake pump() too.
        // Otherwise a body paused at the high-water mark could wait with nothing left to resume
        // it.
        if (auto *tls = qobject_cast<QSslSocket *>(socket_)) {
            connect(tls, &QSslSocket::encryptedBytesWritten, this, [this] { pump(); });
        }
        connect(socket_, &QTcpSocket::disconnected, this, [this] { close(); });
        // An error that leaves the socket connected does not end the connection here. Where both
        // this signal and disconnected fire, close() acts only on the first.
        connect(socket_, &QTcpSocket::errorOccurred, this, [this] {
            if (socket_->state() == QAbstractSocket::UnconnectedState) {
                close();
            }
        });
        // Bytes may have arrived before the connection was adopted (for TLS, with the handshake).
        QMetaObject::invokeMethod(
            this, [this] { onReadyRead(); }, Qt::QueuedConnection);
    }

    int sequence() const { return sequence_; }

    // Drops the connection at once, without waiting for what is queued.
    void abort()
    {
        // The state changes before the socket is aborted, because aborting can emit disconnected,
        // and so run close(), inside the call. The explicit close() covers a socket that emits
        // nothing.
        if (!closed_) {
            state_ = State::Closed;
            timer_->stop();
            socket_->abort();
            close();
        }
    }

    void recheckHold()
    {
        if (state_ == State::Held && core_->isReleased(requestIndex_)) {
            startAnswer();
        }
    }

private:
    // Requests are parsed only in Reading. Held waits for a release, Delaying for the timer before
    // the head. Stalled keeps the socket open and silent until either side closes it, and Closing
    // lets queued bytes drain.
    enum class State { Reading, Held, Delaying, SendingBody, Stalled, Closing, Closed };
    using Step = HttpRequestParser::Step;
    // What happens once end_ body bytes have been sent: complete the answer, close the connection,
    // or go silent.
    enum class Stop { Finish, Drop, Stall };

    void onReadyRead()
    {
        if (state_ == State::Closed) {
            return;
        }
        // Bytes are taken in even while an answer is under way, so pipelined requests wait in the
        // parser until the state is Reading again.
        parser_.append(socket_->readAll());
        if (state_ == State::Reading) {
            readRequests();
        }
    }

    void readRequests()
    {
        // An answer that goes out whole inside handleRequest() leaves the state at Reading, and
        // the loop takes the next pipelined request. Any other answer ends the loop, and
        // finishAnswer() resumes reading later.
        while (state_ == State::Reading) {
            const Step step = parser_.next();
            if (step == Step::NeedMore) {
                return;
            }
            if (step == Step::Bad) {
                badRequest();
                return;
            }
            closeAfterAnswer_ = parser_.closeAfterAnswer();
            handleRequest();
        }
    }

    void badRequest()
    {
        // A request that does not parse is neither routed nor recorded, so it never shows in
        // requests(). The connection closes because the start of a next request can't be relied
        // on.
        state_ = State::Closing;
        socket_->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        closeSocket();
    }

    void handleRequest()
    {
        const FakeRequest &request = parser_.request();
        // The route is looked up before the request is recorded, so a test that wakes on the
        // arrival and changes the route affects later requests only. The answer is a copy and runs
        // without the mutex, which lets it call route() or requests() itself.
        const Answer answer = core_->answerFor(request);
        headOnly_ = request.method == "HEAD";
        requestIndex_ = core_->record(request);
        if (answer) {
            // An exception must not escape into Qt's event loop, so it becomes a 500, with the
            // exception's text as the body where there is one.
            try {
                reply_ = answer(request);
            } catch (const std::exception &error) {
                reply_ = FakeReply { .status = 500, .body = QByteArray(error.what()) };
            } catch (...) {
                reply_ = FakeReply { .status = 500 };
            }
        } else {
            reply_ = FakeReply { .status = 404 };
        }
        // No release is lost between recording and holding: release() sets the flag first and then
        // posts a recheck to this thread. Either the flag is seen here, or the recheck runs later
        // and finds the state Held.
        if (reply_.holdUntilReleased && !core_->isReleased(requestIndex_)) {
            state_ = State::Held;
            return;
        }
        startAnswer();
    }

    void startAnswer()
    {
        if (reply_.delayBeforeHeaders.count() > 0) {
            state_ = State::Delaying;
            runAfter(reply_.delayBeforeHeaders, [this] { sendHead(); });
            return;
        }
        sendHead();
    }

    template<class F> void runAfter(std::chrono::milliseconds delay, F step)
    {
        // One timer serves both the delay before the head and the delays between pieces. Without
        // the disconnect, the step of an earlier delay would run again along with the new one.
        timer_->disconnect();
        connect(timer_, &QTimer::timeout, this, step);
        timer_->start(delay);
    }

    void sendHead()
    {
        // Checked after any hold and delay, so the client sees its connection close without a byte
        // of this answer, at the scripted time.
        if (reply_.dropBeforeHeaders) {
            state_ = State::Closing;
            closeSocket();
            return;
        }
        const int status = reply_.status;
        // HTTP allows no body with these statuses, so neither framing header is added and a
        // scripted body is ignored.
        const bool noBody = status / 100 == 1 || status == 204 || status == 304;
        bool hasLength = false;
        bool hasCoding = false;
        bool hasConnection = false;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' '
            + (reply_.reason.isEmpty() ? standardReason(status) : reply_.reason) + "\r\n";
        // Scripted headers go out as given and suppress the automatic one of the same name, so a
        // test can announce a length that differs from the body. A scripted "Connection: close"
        // also makes the server close.
        for (const auto &[name, value] : reply_.headers) {
            hasLength = hasLength || sameHeaderName(name, "content-length");
            hasCoding = hasCoding || sameHeaderName(name, "transfer-encoding");
            if (sameHeaderName(name, "connection")) {
                hasConnection = true;
                closeAfterAnswer_ = closeAfterAnswer_ || hasHeaderToken(value, "close");
            }
            head += name + ": " + value + "\r\n";
        }
        if (!noBody && reply_.chunked && !hasCoding) {
            head += "Transfer-Encoding: chunked\r\n";
        }
        // Also added for HEAD, where it tells the size of the body that is left out.
        if (!noBody && !reply_.chunked && !hasLength) {
            head += "Content-Length: " + QByteArray::number(reply_.body.size()) + "\r\n";
        }
        if (closeAfterAnswer_ && !hasConnection) {
            head += "Connection: close\r\n";
        }
        head += "\r\n";
        // Noted before the write, so the recorded time is never later than the moment the client
        // can see the head.
        core_->noteHead(requestIndex_);
        write(head);

        // dropAfter, stallAfter and the pacing of pieces have no effect on an answer without a
        // body.
        if (noBody || headOnly_) {
            finishAnswer();
            return;
        }
        end_ = reply_.body.size();
        stop_ = Stop::Finish;
        // With a 10-byte body, dropAfter 4 sends 4 bytes and closes, 10 sends them all and then
        // closes, and 11 is ignored. Negative values count as 0.
        if (reply_.dropAfter && *reply_.dropAfter <= end_) {
            end_ = std::max<qint64>(0, *reply_.dropAfter);
            stop_ = Stop::Drop;
        }
        // The earlier cut wins, and a tie goes to the drop: with dropAfter 4, stallAfter 3 stalls
        // but 4 does not. Without a drop, a 10-byte body may also stall at 10, after its last byte
        // but before the answer is finished.
        if (reply_.stallAfter && *reply_.stallAfter < end_ + (stop_ == Stop::Finish ? 1 : 0)) {
            end_ = std::max<qint64>(0, *reply_.stallAfter);
            stop_ = Stop::Stall;
        }
        sent_ = 0;
        pieceLeft_ = 0;
        piecesStarted_ = 0;
        state_ = State::SendingBody;
        pump();
    }

    // Writes the body as far as the socket's queue allows; bytesWritten and the piece timer call
    // it again.
    void pump()
    {
        // bytesWritten can arrive while a piece delay is running. Without the timer check it would
        // send the next piece early.
        if (state_ != State::SendingBody || timer_->isActive()) {
            return;
        }
        const qint64 size = reply_.body.size();
        // Without a chunkSize the whole body is one piece. An empty body starts no piece at all,
        // since the loop ends it at once.
        const qint64 pieceSize = reply_.chunkSize > 0 ? reply_.chunkSize : std::max<qint64>(size, 1);
        while (state_ == State::SendingBody) {
            // A drop or stall may fall inside a piece. For a chunked 10-byte body with chunkSize 6
            // and dropAfter 8, the first chunk goes out whole, the second announces 4 bytes, and
            // the connection closes after 2 of them.
            if (sent_ >= end_ && (stop_ != Stop::Finish || pieceLeft_ == 0)) {
                endBody();
                return;
            }
            // Tested before writing, so the queue can pass the mark by about one slice.
            if (queued() > highWater) {
                return;
            }
            if (pieceLeft_ == 0) {
                // The delay falls between pieces, not before the first: 10 bytes in pieces of 4
                // make three pieces and two delays. delayServed_ remembers that the wait is over,
                // even if a full queue then puts off the piece, so it is not waited for twice.
                if (piecesStarted_ > 0 && reply_.chunkDelay.count() > 0 && !delayServed_) {
                    delayServed_ = true;
                    runAfter(reply_.chunkDelay, [this] { pump(); });
                    return;
                }
                delayServed_ = false;
                // Measured against the full body, not end_, so the chunk header announces the
                // whole piece even when a cut will shorten it.
                pieceLeft_ = std::min(pieceSize, size - sent_);
                ++piecesStarted_;
                core_->notePiece(requestIndex_);
                if (reply_.chunked) {
                    write(QByteArray::number(pieceLeft_, 16) + "\r\n");
                }
            }
            const qint64 count = std::min({ pieceLeft_, sliceSize, end_ - sent_ });
            if (count > 0) {
                write(reply_.body.mid(sent_, count));
                sent_ += count;
                pieceLeft_ -= count;
            }
            // The line end that closes a chunk is written only when the piece is complete, so a
            // cut chunk stays visibly unfinished.
            if (pieceLeft_ == 0 && reply_.chunked) {
                write("\r\n");
            }
        }
    }

    void endBody()
    {
        switch (stop_) {
        case Stop::Finish:
            if (reply_.chunked) {
                write("0\r\n\r\n");
            }
            finishAnswer();
            return;
        // The terminating chunk is left out, but the bytes already queued still go out before the
        // socket closes.
        case Stop::Drop:
            state_ = State::Closing;
            closeSocket();
            return;
        case Stop::Stall:
            state_ = State::Stalled;
            return;
        }
    }

    void finishAnswer()
    {
        if (closeAfterAnswer_) {
            state_ = State::Closing;
            closeSocket();
            return;
        }
        state_ = State::Reading;
        reply_ = FakeReply {};
        // The next request may already wait in the buffer; read it from the loop, not from here.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // readRequests()'s own loop may have taken the next request before this runs,
                // hence the check of the state.
                if (state_ == State::Reading) {
                    readRequests();
                }
            },
            Qt::QueuedConnection);
    }

    void write(const QByteArray &bytes)
    {
        socket_->write(bytes);
        core_->noteQueued(queued());
    }

    // With TLS, bytes wait in two places: plain ones not yet encrypted and encrypted ones not yet
    // handed to the network. Both count.
    qint64 queued() const
    {
        qint64 bytes = socket_->bytesToWrite();
        if (const auto *tls = qobject_cast<const QSslSocket *>(socket_)) {
            bytes += tls->encryptedBytesToWrite();
        }
        return bytes;
    }

    // Closes after what is queued has gone out.
    void closeSocket()
    {
        timer_->stop();
        // With nothing left to send, the socket may be unconnected on return. The call to close()
        // below is harmless if disconnected has already made it.
        socket_->disconnectFromHost();
        if (socket_->state() == QAbstractSocket::UnconnectedState) {
            close();
        }
    }

    void close()
    {
        if (closed_) {
            return;
        }
        closed_ = true;
        state_ = State::Closed;
        timer_->stop();
        core_->forget(this);
        // Deletion waits for the event loop because close() is reached from the socket's signals
        // and from this object's own methods, which are still on the stack.
        deleteLater();
    }

    ServerCore *core_;
    QTcpSocket *socket_;
    const int sequence_;
    QTimer *timer_;
    State state_ = State::Reading;
    bool closed_ = false;

    HttpRequestParser parser_;
    bool closeAfterAnswer_ = false;

    FakeReply reply_;
    int requestIndex_ = -1;
    bool headOnly_ = false;
    qint64 end_ = 0;
    Stop stop_ = Stop::Finish;
    qint64 sent_ = 0;
    qint64 pieceLeft_ = 0;
    qint64 piecesStarted_ = 0;
    bool delayServed_ = false;
};

// Runs on the server's thread, so that the listener and its sockets belong to that thread's event
// loop. Failures are thrown for launch() to carry to the caller.
void ServerCore::start()
{
    if (mode == FakeOfficeServer::Mode::Https) {
        auto *tls = new QSslServer(context);
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(certificate.certificatePem, QSsl::Pem));
        // The key is read as an elliptic-curve key; one of another type comes out null and is
        // rejected below.
        configuration.setPrivateKey(QSslKey(certificate.privateKeyPem, QSsl::Ec, QSsl::Pem));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        configuration.setProtocol(QSsl::TlsV1_2OrLater);
        if (configuration.localCertificate().isNull() || configuration.privateKey().isNull()) {
            throw std::runtime_error("fake office server: the certificate or key does not load");
        }
        tls->setSslConfiguration(configuration);
        // The handshake's own writes too, which run before the connection is adopted.
        QObject::connect(tls, &QSslServer::startedEncryptionHandshake, context,
            [](QSslSocket *socket) { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
        server = tls;
    } else {
        server = new QTcpServer(context);
    }
    // Which of the two signals a pending connection raises differs between QTcpServer and QSslServer
    // (which adopts only after the handshake); adopting drains the queue, so a second call finds
    // nothing.
    QObject::connect(server, &QTcpServer::pendingConnectionAvailable, context, [this] { adoptPending(); });
    QObject::connect(server, &QTcpServer::newConnection, context, [this] { adoptPending(); });
    // Qt's default is 30 pending connections, after which it stops accepting for a while; a test
    // that opens many at once would see delays.
    server->setMaxPendingConnections(1000);
    // Port 0 lets the system pick a free port, so several servers can run side by side.
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error(
            "fake office server: cannot listen on 127.0.0.1: " + server->errorString().toStdString());
    }
    port = server->serverPort();
}

void ServerCore::adoptPending()
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        int sequence = 0;
        {
            const std::lock_guard lock(mutex);
            // Sequence numbers start at 1 and are counted before the Connection exists, so a
            // recorded request always belongs to a connection already counted.
            sequence = ++accepted;
            ++open;
        }
        connections.insert(new Connection(this, socket, sequence));
    }
}

void ServerCore::stop()
{
    if (server) {
        server->close();
    }
    // Emptying the set first makes forget() find nothing while the connections are aborted, so
    // open is not lowered one by one and is simply set to 0 below.
    const std::set<Connection *> remaining = std::move(connections);
    connections.clear();
    for (Connection *connection : remaining) {
        connection->abort();
        delete connection;
    }
    {
        const std::lock_guard lock(mutex);
        open = 0;
    }
    delete server; // with any TLS handshake still in progress
    server = nullptr;
}

void ServerCore::recheckHeld()
{
    // A held answer that goes on may close its connection; walk a copy.
    const std::set<Connection *> current = connections;
    for (Connection *connection : current) {
        if (connections.count(connection)) {
            connection->recheckHold();
        }
    }
}

void ServerCore::forget(Connection *connection)
{
    // Only the call that actually removes the connection changes the counts.
    if (connections.erase(connection)) {
        const std::lock_guard lock(mutex);
        --open;
        closed.insert(connection->sequence());
    }
}

// HEAD does not fall back to a GET route: it needs its own or a "*" one. An empty Answer makes the
// caller reply 404.
Answer ServerCore::answerFor(const FakeRequest &request) const
{
    const std::lock_guard lock(mutex);
    auto found = routes.find({ request.method, request.path });
    if (found == routes.end()) {
        found = routes.find({ QByteArrayLiteral("*"), request.path });
    }
    return found == routes.end() ? Answer() : found->second;
}

int ServerCore::record(FakeRequest request)
{
    int index = 0;
    {
        const std::lock_guard lock(mutex);
        index = int(requests.size());
        requests.push_back(std::move(request));
        answerTimes.push_back(FakeAnswerTimes { .received = std::chrono::steady_clock::now() });
        released.push_back(false);
    }
    // Notified after the lock is given up, so a woken waitForRequests() can take the mutex at
    // once.
    arrived.notify_all();
    return index;
}

bool ServerCore::isReleased(int index) const
{
    const std::lock_guard lock(mutex);
    // The range check also covers the -1 of a connection that has recorded no request yet.
    return index >= 0 && index < int(released.size()) && released[index];
}

void ServerCore::noteQueued(qint64 bytes)
{
    const std::lock_guard lock(mutex);
    mostQueued = std::max(mostQueued, bytes);
}

void ServerCore::noteHead(int index)
{
    const std::lock_guard lock(mutex);
    answerTimes.at(index).head = std::chrono::steady_clock::now();
}

void ServerCore::notePiece(int index)
{
    const std::lock_guard lock(mutex);
    answerTimes.at(index).pieces.push_back(std::chrono::steady_clock::now());
}

// Starts the thread and listens on it; returns once the port is known.
void launch(ServerCore &core)
{
    core.thread.setObjectName(QStringLiteral("fake office server"));
    core.context = new QObject;
    core.context->moveToThread(&core.thread);
    core.thread.start();
    std::exception_ptr failure;
    // The blocking call keeps failure alive while the lambda uses it and makes the port visible to
    // the caller on return.
    QMetaObject::invokeMethod(
        core.context,
        [&core, &failure] {
            try {
                core.start();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) {
        // A constructor that throws gets no destructor call, so the thread has to be ended here;
        // destroying a running QThread aborts the program.
        shutDown(core);
        std::rethrow_exception(failure);
    }
}

// Call it from a thread other than the server's, since the blocking call would deadlock there. The
// move has to happen on the server's thread because Qt lets an object be moved only from the
// thread it lives in.
void shutDown(ServerCore &core)
{
    QObject *context = core.context;
    QThread *caller = QThread::currentThread();
    QMetaObject::invokeMethod(
        context,
        [&core, context, caller] {
            core.stop();
            // Handed back so that the caller can delete it once the thread has ended.
            context->moveToThread(caller);
        },
        Qt::BlockingQueuedConnection);
    core.thread.quit();
    core.thread.wait();
    delete context;
    core.context = nullptr;
}

} // namespace

struct FakeOfficeServer::Private : ServerCore { };

FakeOfficeServer::FakeOfficeServer(Mode mode, QStringList tlsNames)
    : d_(std::make_unique<Private>())
{
    d_->mode = mode;
    if (mode == Mode::Https) {
        d_->certificate = TestCertificates::instance().leaf(tlsNames);
    }
    launch(*d_);
}

// Always serves HTTPS, with exactly the certificate given, as FakeOfficeNode does with its
// self-signed one.
FakeOfficeServer::FakeOfficeServer(TestCertificates::Leaf certificate)
    : d_(std::make_unique<Private>())
{
    d_->mode = Mode::Https;
    d_->certificate = std::move(certificate);
    launch(*d_);
}

FakeOfficeServer::~FakeOfficeServer()
{
    shutDown(*d_);
}

quint16 FakeOfficeServer::port() const
{
    return d_->port;
}

QByteArray FakeOfficeServer::baseUrl() const
{
    return (d_->mode == Mode::Https ? QByteArrayLiteral("https") : QByteArrayLiteral("http"))
        + "://127.0.0.1:" + QByteArray::number(d_->port);
}

QByteArray FakeOfficeServer::connectToFrom(const QString &host) const
{
    return host.toLatin1() + ":443:127.0.0.1:" + QByteArray::number(d_->port);
}

void FakeOfficeServer::route(const QByteArray &method, const QByteArray &path, FakeReply reply)
{
    route(method, path, [reply = std::move(reply)](const FakeRequest &) { return reply; });
}

// Replaces any earlier answer for the same method and path. A request already being answered keeps
// the reply it got.
void FakeOfficeServer::route(
    const QByteArray &method, const QByteArray &path, std::function<FakeReply(const FakeRequest &)> answer)
{
    const std::lock_guard lock(d_->mutex);
    d_->routes[{ method, path }] = std::move(answer);
}

// Frees only requests that have already arrived; a later one to the same path is held again. It
// returns without waiting for the held answers to go out.
void FakeOfficeServer::release(const QByteArray &path)
{
    {
        const std::lock_guard lock(d_->mutex);
        for (std::size_t i = 0; i < d_->requests.size(); ++i) {
            if (d_->requests[i].path == path) {
                d_->released[i] = true;
            }
        }
    }
    ServerCore *core = d_.get();
    QMetaObject::invokeMethod(
        d_->context, [core] { core->recheckHeld(); }, Qt::QueuedConnection);
}

void FakeOfficeServer::releaseAll()
{
    {
        const std::lock_guard lock(d_->mutex);
        std::fill(d_->released.begin(), d_->released.end(), true);
    }
    ServerCore *core = d_.get();
    QMetaObject::invokeMethod(
        d_->context, [core] { core->recheckHeld(); }, Qt::QueuedConnection);
}

std::vector<FakeRequest> FakeOfficeServer::requests() const
{
    const std::lock_guard lock(d_->mutex);
    return d_->requests;
}

std::vector<FakeAnswerTimes> FakeOfficeServer::answerTimes() const
{
    const std::lock_guard lock(d_->mutex);
    return d_->answerTimes;
}

// An empty path counts every recorded request.
int FakeOfficeServer::requestCount(const QByteArray &path) const
{
    const std::lock_guard lock(d_->mutex);
    if (path.isEmpty()) {
        return int(d_->requests.size());
    }
    return int(std::count_if(d_->requests.begin(), d_->requests.end(),
        [&path](const FakeRequest &request) { return request.path == path; }));
}

// n counts all requests since the server was made, not since this call, so it returns at once if
// enough have come. False means the limit passed first.
bool FakeOfficeServer::waitForRequests(int n, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(d_->mutex);
    return d_->arrived.wait_for(lock, limit, [this, n] { return int(d_->requests.size()) >= n; });
}

int FakeOfficeServer::connectionsAccepted() const
{
    const std::lock_guard lock(d_->mutex);
    return d_->accepted;
}

int FakeOfficeServer::openConnections() const
{
    const std::lock_guard lock(d_->mutex);
    return d_->open;
}

// Also false for a number that no connection has had yet.
bool FakeOfficeServer::connectionClosed(int connection) const
{
    const std::lock_guard lock(d_->mutex);
    return d_->closed.count(connection) > 0;
}

qint64 FakeOfficeServer::mostBytesQueued() const
{
    const std::lock_guard lock(d_->mutex);
    return d_->mostQueued;
}

void FakeOfficeServer::closeConnections()
{
    ServerCore *core = d_.get();
    QMetaObject::invokeMethod(
        d_->context,
        [core] {
            // abort() removes the connection from the set, so the loop walks a copy. The pointers
            // stay valid because close() only schedules deletion. Blocking means the closures are
            // already recorded on return, but rules out calling this from the server's thread.
            const std::set<Connection *> current = core->connections;
            for (Connection *connection : current) {
                connection->abort();
            }
        },
        Qt::BlockingQueuedConnection);
}

} // namespace rarade::test
