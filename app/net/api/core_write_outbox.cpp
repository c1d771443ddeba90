#include "app/net/api/core_write_outbox.h"

#include <nlohmann/json.hpp>

#include <algorithm>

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

QByteArray CoreWriteOutbox::uploadBytes(const QString &name, const Json &fields, const QByteArray &file)
{
    // The members in the canonical order of their names; Base64 needs no escaping.
    const QByteArray head
        = "{\"fields\":" + bytes(fields.is_object() ? fields : Json::object()) + ",\"file_base64\":\"";
    const QByteArray tail = "\",\"name\":" + bytes(Json(json::toStd(name))) + '}';
    QByteArray out;
    out.reserve(head.size() + (file.size() + 2) / 3 * 4 + tail.size());
    out += head;
    // In pieces, so that the file's Base64 form is never held twice.
    constexpr qsizetype piece = 3 * 65'536;
    for (qsizetype done = 0; done < file.size(); done += piece) {
        out += file.sliced(done, std::min(piece, file.size() - done)).toBase64();
    }
    out += tail;
    return out;
}

Task<Json> CoreWriteOutbox::executeCanonical(Sender send, QByteArray canonical, QString method,
    QString operation, QString path, RejectionTest rejected, QString scope, ExecuteOptions options)
{
    Json body = Json::parse(canonical.constBegin(), canonical.constEnd());
    canonical.clear();
    co_return co_await execute(std::move(send), std::move(body), std::move(method), std::move(operation),
        std::move(path), std::move(rejected), std::move(scope), options);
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
