#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/net/http/http.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Byte ranges of one legal-library PDF for the in-app PDF reader, which asks for ranges as its page
// renderer needs them instead of downloading the whole file. Fixed chunks of 256 KiB come from the
// office node first and otherwise from object storage through a short-lived address renewed after
// 90 s. Once the node has served the file, the file never switches to object storage, and a file
// that changes under the reader is refused. After each range the chunks that follow it are fetched
// ahead, so that a reader going through the file finds the next range mostly cached.
namespace rarade {

// One byte range of a library PDF. identity is the node's content identity of the file version
// (64 lower-case hex digits); object-storage chunks carry none.
struct OraclePdfChunk {
    qint64 offset = 0;
    qint64 total = 0;
    QByteArray bytes;
    std::optional<QString> identity;
};

struct OraclePdfRangeReaderOptions {
    // The reader's own client for object storage; null: plain HTTPS with the system's roots.
    std::unique_ptr<HttpTransport> client;
    // The host of the platform's object storage; empty: the build's setting.
    QString objectStorageHost;
    const Clock *clock = nullptr;
    TimerSource *timers = nullptr;
    // The chunks fetched ahead of each range asked, where the next range will ask for them, as far
    // as the cache holds them beside that range; 0: none.
    int readAheadChunks = 8;
};

class OraclePdfRangeReader {
public:
    using Options = OraclePdfRangeReaderOptions;
    // A fresh short-lived object-storage address of the file (encoded, may carry a fragment).
    using StreamUrl = std::function<Task<QByteArray>()>;
    // Whether reading is still permitted.
    using Allowed = std::function<bool()>;
    // One range [start, end) from the office node, or nullopt when the node does not serve it.
    using OfficeRange = std::function<Task<std::optional<OraclePdfChunk>>(qint64 start, qint64 end)>;
    // Lets the next office read probe the node again.
    using OfficeRetry = std::function<void()>;

    static constexpr qint64 chunkBytes = 262'144;
    static constexpr qint64 maxFileBytes = 1'073'741'824;
    static constexpr qint64 maxRangeBytes = 1'048'576;
    static constexpr qint64 maxCachedBytes = 16'777'216;
    static constexpr Milliseconds addressLifetime = std::chrono::seconds(90);
    static constexpr Milliseconds storageWait = std::chrono::seconds(30);

    OraclePdfRangeReader(StreamUrl streamUrl, Allowed allowed, OfficeRange officeRange,
        OfficeRetry officeRetry, Options options = {});
    ~OraclePdfRangeReader();
    OraclePdfRangeReader(const OraclePdfRangeReader &) = delete;
    OraclePdfRangeReader &operator=(const OraclePdfRangeReader &) = delete;

    // The chunk [start, end); end defaults to start + 256 KiB.
    Task<OraclePdfChunk> read(qint64 start, std::optional<qint64> end = std::nullopt);
    // The bytes of [start, end), at most 1 MiB, read as parallel chunks from start on; the chunks
    // after end are then read ahead.
    Task<QByteArray> rangeData(qint64 start, qint64 end);
    bool usable() const;
    // Ends the reader: every later call fails "unauthorized" (403).
    void close();

    // The node's identity of the file once the node served a chunk.
    std::optional<QString> identity() const;
    // The file's size once any chunk is known.
    std::optional<qint64> total() const;
    qint64 cachedBytes() const;
    // The keys of the cached chunks, least recently used first ("0:262144").
    QStringList cachedKeys() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace rarade
