#pragma once

#include "app/core/errors.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"
#include "app/net/http/http.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

// The seam through which the request road offers requests to the office's node on the local
// network. Every request asks the router first; an empty answer means: send it to the server. The
// router that locates and proves the node, pins keyed writes to it and forwards requests is
// LanOfficeLibraryRouter; the client takes a router at construction. A client given none has
// NullOfficeLibraryRouter, which answers nothing.
namespace rarade {

// The office node cannot take this write: not routable there, a size or key bound broken, no node
// known for it, or the table of pinned targets full. Nothing was sent.
class LocalWriteUnavailable : public StateError {
public:
    LocalWriteUnavailable()
        : StateError("Local write unavailable")
    {
    }
};

// The write was handed to the office node but no answer confirmed its outcome, or a write fixed to
// the local route can no longer be sent there.
class LocalWriteUncertain : public StateError {
public:
    LocalWriteUncertain()
        : StateError("Local write uncertain")
    {
    }
};

// A whole answer of the node, read under the router's own size bound.
struct NodeResponse {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
};

struct NodeGetOptions {
    std::optional<url::QueryItems> query;
    std::optional<HttpHeaders> extraHeaders;
    // Largest body accepted from the node, in bytes.
    qint64 maximum = 16'777'216;
};

class OfficeLibraryRouter {
public:
    using GetOptions = NodeGetOptions;

    virtual ~OfficeLibraryRouter() = default;

    // A read the node serves, or nullopt (ask the server).
    virtual Task<std::optional<NodeResponse>> get(
        QString server, QString office, QString path, HttpHeaders headers, GetOptions options = {})
        = 0;
    // A keyed write the node takes, or nullopt (send it to the server); fails with
    // LocalWriteUnavailable or LocalWriteUncertain.
    virtual Task<std::optional<NodeResponse>> mutate(
        QString server, QString office, QString method, QString path, HttpHeaders headers, QByteArray body)
        = 0;
    // An intercom call: only ever the node. Fails with LocalWriteUnavailable when there is none, or
    // with the failure of the exchange.
    virtual Task<NodeResponse> intercom(QString server, QString office, QString method, QString path,
        HttpHeaders headers, QByteArray body, std::optional<url::QueryItems> query)
        = 0;
    // Forgets every write pinned to a node (the token is gone).
    virtual void clearWriteTargets() = 0;

    // The rest answer as a router without a node would; the real router overrides them.

    // The proven node's base address for this context, or nullopt (use the server). Never fails.
    virtual Task<std::optional<QUrl>> locate(QString server, QString office, HttpHeaders headers);
    // The node's library status object (its "ready" says whether it serves library reads) when a
    // node was found, else nullopt.
    virtual Task<std::optional<Json>> status(QString server, QString office, HttpHeaders headers);
    // Asks for a fresh check of the node at the next locate (after a failed library read).
    virtual void retryReadDiscovery(QString server, QString office, HttpHeaders headers);
    // Pins a keyed write to the node at `node` (the journal's fixed route). Fails with
    // LocalWriteUnavailable when that address is not this office's node or the write has no key.
    virtual void pinWrite(
        QString server, QString office, QString method, QString path, HttpHeaders headers, QUrl node);
    // A document upload the node takes (a multipart POST with one part "file"), or nullopt (no
    // node); fails with LocalWriteUnavailable or LocalWriteUncertain.
    virtual Task<std::optional<NodeResponse>> uploadDocument(QString server, QString office, QString path,
        HttpHeaders headers, QString fileName, QByteArray file, QMap<QString, QString> fields);
    // The node's answer to a saved-session resumption (body: the JSON text), or nullopt (ask the
    // server). Never fails.
    virtual Task<std::optional<NodeResponse>> resumeSession(
        QString server, QString office, HttpHeaders headers, QString body);
};

// The router of a client without node routing: it serves nothing, so everything goes to the server,
// and intercom calls, which never go to the server, fail as having no node.
class NullOfficeLibraryRouter final : public OfficeLibraryRouter {
public:
    Task<std::optional<NodeResponse>> get(QString, QString, QString, HttpHeaders, GetOptions) override;
    Task<std::optional<NodeResponse>> mutate(
        QString, QString, QString, QString, HttpHeaders, QByteArray) override;
    Task<NodeResponse> intercom(
        QString, QString, QString, QString, HttpHeaders, QByteArray, std::optional<url::QueryItems>) override;
    void clearWriteTargets() override { }
};

} // namespace rarade
