#pragma once

#include "app/net/api/api_client.h"
#include "app/net/http/curl_transport.h"
#include "app/net/office/office_library_router.h"
#include "app/net/office/pdf_range_reader.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/read_only_router.h"

#include <nlohmann/json.hpp>

#include <QCryptographicHash>
#include <QtEndian>

#include <zlib.h>

#include <memory>

// The office node of the library tests: a fake server reached through a router that forwards
// library reads the way the office router does once it has found a node whose library copy is
// ready (the library prefix rewritten, the extra headers added, the body read under its bound,
// and only 200, 206, 401 and 403 handed back), and whose library status the test sets and may hold.
namespace rarade::test {

class LibraryNodeRouter final : public ReadOnlyRouter {
public:
    explicit LibraryNodeRouter(const FakeOfficeServer &node)
        : base_(node.baseUrl())
    {
    }

    Task<std::optional<NodeResponse>> get(
        QString server, QString office, QString path, HttpHeaders headers, GetOptions options) override
    {
        if (!path.startsWith(u"/zeziv/collected-library/")) {
            co_return std::nullopt;
        }
        asked.push_back({ server, office });
        if (!ready) {
            co_return std::nullopt;
        }
        path.replace(path.indexOf(u"/zeziv/collected-library"), 24, QStringLiteral("/zeziv/office-library"));
        HttpRequest request;
        request.url = base_ + "/api/v1" + path.toUtf8();
        if (options.query) {
            request.url += '?' + url::encodeQuery(*options.query);
        }
        request.headers = headers;
        if (options.extraHeaders) {
            for (const auto &[name, value] : options.extraHeaders->entries()) {
                request.headers.set(name, value);
            }
        }
        request.direct = true;
        std::optional<QByteArray> body;
        int status = 0;
        HttpHeaders answerHeaders;
        try {
            auto response = co_await client_.send(std::move(request));
            status = response.status;
            answerHeaders = response.headers;
            // As the office's router reads: into room for the announced length.
            auto read = co_await readAll(
                *response.body, options.maximum, announcedLength(response.headers, options.maximum));
            body = std::move(read);
        } catch (const Error &) {
        }
        if (!body || (status != 200 && status != 206 && status != 401 && status != 403)) {
            co_return std::nullopt;
        }
        co_return NodeResponse { .status = status, .headers = answerHeaders, .body = *body };
    }
    Task<std::optional<Json>> status(QString server, QString, HttpHeaders) override
    {
        ++statusAsked;
        if (holdStatus) {
            Completion<> released;
            heldStatus_.push_back(released);
            co_await released;
        }
        if (failStatus) {
            throw ApiFailure::invalidResponse();
        }
        if (server.isEmpty()) {
            co_return std::nullopt;
        }
        if (statusAnswer) {
            co_return std::optional<Json>(*statusAnswer);
        }
        co_return Json { { "ready", ready } };
    }
    // Lets the held status requests answer, with the status as it is then.
    void releaseStatus()
    {
        for (const Completion<> &held : std::exchange(heldStatus_, {})) {
            held.complete();
        }
    }
    void retryReadDiscovery(QString server, QString office, HttpHeaders headers) override
    {
        retries.push_back({ server, office, headers.value("Authorization").value_or(QByteArray()) });
    }

    struct Asked {
        QString server;
        QString office;
    };
    struct Retry {
        QString server;
        QString office;
        QByteArray authorization;
    };
    bool ready = true;
    // What status() answers once set (nullopt inside: the office has no verified node); unset:
    // "ready" as ready says.
    std::optional<std::optional<Json>> statusAnswer;
    // While set, status requests wait for releaseStatus().
    bool holdStatus = false;
    // While set, status requests fail as a node's answer that cannot be read does.
    bool failStatus = false;
    int statusAsked = 0;
    std::vector<Asked> asked;
    std::vector<Retry> retries;

private:
    QByteArray base_;
    CurlTransport client_;
    std::vector<Completion<>> heldStatus_;
};

// A lossless-v1 body of bytes: marker, length, raw SHA-256, one gzip member.
inline QByteArray losslessOf(const QByteArray &bytes)
{
    QByteArray member(compressBound(bytes.size()) + 64, '\0');
    z_stream stream {};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(member.data());
    stream.avail_out = uInt(member.size());
    deflate(&stream, Z_FINISH);
    member.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    QByteArray length(8, '\0');
    qToBigEndian<quint64>(quint64(bytes.size()), length.data());
    return "QVLOSS01" + length + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) + member;
}

// The bytes of a library PDF of the given size: "%PDF-" and then a pattern that differs per offset.
inline QByteArray pdfOf(qint64 size)
{
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i) {
        bytes[i] = char('a' + (i * 7 + i / 4096) % 26);
    }
    bytes.replace(0, 5, "%PDF-");
    return bytes;
}

// Answers "Range: bytes=a-b" requests for file as a node or object storage does: 206 with the range,
// its content range and, when etag is given, the node's identity header.
inline std::function<FakeReply(const FakeRequest &)> servesRanges(QByteArray file, QByteArray etag = {})
{
    return [file = std::move(file), etag = std::move(etag)](const FakeRequest &request) {
        const QByteArray range = request.header("Range").value_or(QByteArray()).mid(6);
        const qint64 first = range.left(range.indexOf('-')).toLongLong();
        const qint64 last = std::min<qint64>(range.mid(range.indexOf('-') + 1).toLongLong(), file.size() - 1);
        FakeReply reply { .status = 206,
            .headers = { { "Content-Type", "application/pdf" },
                { "Content-Range",
                    "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/'
                        + QByteArray::number(file.size()) } },
            .body = file.mid(first, last - first + 1) };
        if (!etag.isEmpty()) {
            reply.headers.emplace_back("ETag", '"' + etag + '"');
        }
        return reply;
    };
}

// The PDF viewer's office range: the node's range of the file as a chunk, or nothing.
inline Task<std::optional<OraclePdfChunk>> nodeChunk(ApiClient *api, QString path, qint64 start, qint64 end)
{
    auto read = co_await api->localLibraryRange(path, start, end);
    if (!read) {
        co_return std::nullopt;
    }
    co_return OraclePdfChunk {
        .offset = start, .total = read->total, .bytes = read->bytes, .identity = read->identity
    };
}

} // namespace rarade::test
