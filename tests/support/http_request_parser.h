#pragma once

#include "tests/support/fake_office_server.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// The fake office server's reader of HTTP/1.1 requests: fed a connection's bytes as they arrive, it
// gives one whole request at a time (request line, headers, a body by Content-Length or chunked),
// and tells a malformed one apart.
namespace rarade::test {

// Header names compare without case.
bool sameHeaderName(QByteArrayView a, QByteArrayView b);
// True when the comma-separated header value holds token (without case).
bool hasHeaderToken(const QByteArray &list, QByteArrayView token);

class HttpRequestParser {
public:
    enum class Step { NeedMore, Complete, Bad };

    // connection is the sequence number the requests carry; continueWanted runs as soon as a head
    // asks for "100 Continue" before a body.
    HttpRequestParser(int connection, std::function<void()> continueWanted);

    void append(const QByteArray &bytes);

    // Reads on through the bytes appended so far. After Complete, request() holds the request and
    // the next call starts on the one after it; after Bad the connection cannot be read further.
    Step next();

    const FakeRequest &request() const { return request_; }
    // The request asked for the connection to close after its answer (HTTP/1.0 without keep-alive,
    // or "Connection: close").
    bool closeAfterAnswer() const { return closeAfterAnswer_; }

private:
    enum class Part { Head, Body, ChunkSize, ChunkData, ChunkDataEnd, Trailers };

    Step parse();
    bool parseHead(const QByteArray &head);
    // Moves up to remaining_ bytes of body from the input into the request; true once none remain.
    bool takeBody();

    const int connection_;
    std::function<void()> continueWanted_;
    QByteArray input_;
    qsizetype position_ = 0;
    Part part_ = Part::Head;
    qint64 remaining_ = 0;
    FakeRequest request_;
    bool closeAfterAnswer_ = false;
};

} // namespace rarade::test
