#pragma once

#include "app/core/errors.h"
#include "app/core/json.h"
#include "app/core/task.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The seam of the core write journal: every keyed office core write is stored encrypted before it
// is sent and replayed until it is answered. The journal itself (over the encrypted pending-upload
// store, with its file lock) and its binding to the signed-in user come with the offline subsystem
// (app/offline/), which implements CoreWriteOutbox. While no journal is bound, the request road sends
// core writes straight to the node or the server and _writeRequest makes a fresh key for them.
namespace rarade {

// A write with this operation was already journalled or answered with a different body.
class CoreWriteBodyChanged : public StateError {
public:
    CoreWriteBodyChanged()
        : StateError("Core write body changed")
    {
    }
};

// One journalled write as its sender and readers see it. The metadata map is shared with the
// journal, so a route fixed through the route callback is visible through the record at once.
struct CoreWriteRecord {
    std::shared_ptr<Json> metadata;
    Json body;
    // When the write was first journalled (a stamp that only grows): the order the user made the
    // writes in, which the replay keeps. Kept beside the entry, not in its metadata.
    qint64 journalled = 0;

    QString operation() const;
    QString route() const;
    std::optional<QString> origin() const;
};

struct CoreWriteExecuteOptions {
    qint64 maximumBytes = 1'048'576;
};

class CoreWriteOutbox {
public:
    // Fixes the write's route ("local" with the node origin, or "cloud") before it is sent.
    using RouteCallback = std::function<Task<>(QString route, std::optional<QString> origin)>;
    // Sends one journalled write along its route and returns the decoded answer.
    using Sender = std::function<Task<Json>(CoreWriteRecord record, RouteCallback saveRoute)>;
    // True when a failed send means the server refused the write for good.
    using RejectionTest = std::function<bool(std::exception_ptr failure)>;

    using ExecuteOptions = CoreWriteExecuteOptions;

    virtual ~CoreWriteOutbox() = default;

    // Journals the write under the scope, sends it through send and returns its answer (or the
    // receipt of an earlier send of the same operation).
    virtual Task<Json> execute(Sender send, Json body, QString method, QString operation, QString path,
        RejectionTest rejected, QString scope, ExecuteOptions options = {})
        = 0;
    // The same write of a body given as its canonical bytes (bytes() of it), for a body too large
    // to keep beside them: its sender is handed a record whose body is null. This default parses
    // the bytes for execute.
    virtual Task<Json> executeCanonical(Sender send, QByteArray canonical, QString method, QString operation,
        QString path, RejectionTest rejected, QString scope, ExecuteOptions options = {});
    // Every journalled write of the scope, in ascending order of write id.
    virtual Task<std::vector<CoreWriteRecord>> pending(QString scope) = 0;

    // SHA-256 as 64 lower-case hex digits: the journal's ids, digests and scopes.
    static QString digest(QByteArrayView bytes);
    // The canonical body bytes: keys sorted at every depth, compact JSON, UTF-8.
    static QByteArray bytes(const Json &body);
    // The canonical bytes of an upload's body {"name", "fields", "file_base64"}, the file written
    // into them once, as bytes() of that body would give them.
    static QByteArray uploadBytes(const QString &name, const Json &fields, const QByteArray &file);
    // SHA-256 (64 lower-case hex digits) of the canonical body bytes.
    static QString bodyDigest(const Json &body);
    // The write id: SHA-256 of the compact JSON array [method, path, key].
    static QString id(const QString &method, const QString &path, const QString &key);
};

} // namespace rarade
