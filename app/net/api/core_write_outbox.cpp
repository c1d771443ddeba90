#include "app/net/api/core_write_outbox.h"

#include <nlohmann/json.hpp>

#include "app/native/digest.h"

namespace rarade {

QString CoreWriteOutbox::digest(QByteArrayView bytes)
{
    return native::sha256Hex(bytes);
}

QByteArray CoreWriteOutbox::bytes(const Json &body)
{
    // Any stable text of a non-integer number serves: only this client compares its own digests.
    json::CanonicalOptions options;
    options.allowFloats = true;
    return json::canonical(body, options);
}

QString CoreWriteOutbox::bodyDigest(const Json &body)
{
    return digest(bytes(body));
}

QString CoreWriteOutbox::id(const QString &method, const QString &path, const QString &key)
{
    const Json triple = Json::array({ json::toStd(method), json::toStd(path), json::toStd(key) });
    return digest(json::compact(triple));
}

} // namespace rarade
