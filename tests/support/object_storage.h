#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/api_failure.h"
#include "app/net/api/client_seams.h"
#include "app/net/deployment.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <deque>
#include <optional>
#include <vector>

// Object storage as the tests see it: the storage host a second fake server serves over TLS, the
// office whose objects it holds, the descriptors the server hands out for them, and the direct
// upload recorded instead of sent.
namespace rarade::test {

inline const QString storageHost = QString::fromLatin1(builtInObjectStorageHost);
inline const QString directOffice = QStringLiteral("0b9d6c4e-1a2b-4c3d-8e9f-001122334455");
inline const QByteArray objectPath = "/rarade-legal-documents/offices/" + directOffice.toLatin1()
    + "/live/0123456789abcdef0123456789abcdef.bin";
inline const QByteArray customerKey = "c2VjcmV0LWN1c3RvbWVyLWtleS0zMi1ieXRlcyEhISE=";

inline QString hexDigest(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The storage path of an object of directOffice named by 32 hex digits taken from name.
inline QByteArray officeObjectPath(const QByteArray &name)
{
    return "/rarade-legal-documents/offices/" + directOffice.toLatin1() + "/live/"
        + QCryptographicHash::hash(name, QCryptographicHash::Md5).toHex() + ".bin";
}

// An office descriptor for bytes stored at path, with the three customer-key headers.
inline Json officeDescriptor(const QByteArray &bytes, const QByteArray &path = objectPath)
{
    Json descriptor = Json::object();
    descriptor["url"] = "https://" + storageHost.toStdString() + path.toStdString() + "?sig=pre";
    descriptor["kind"] = "office";
    descriptor["office_id"] = directOffice.toStdString();
    descriptor["size"] = bytes.size();
    descriptor["sha256"] = hexDigest(bytes).toStdString();
    descriptor["headers"] = Json::object({
        { "x-amz-server-side-encryption-customer-algorithm", "AES256" },
        { "x-amz-server-side-encryption-customer-key", customerKey.toStdString() },
        { "x-amz-server-side-encryption-customer-key-md5", "bWQ1LW9mLXRoZS1rZXk=" },
    });
    return descriptor;
}

// The direct upload of a client with direct object storage: it keeps what it was given and
// answers with a document record named after the file, or with the next failure the test queued.
class RecordingDirectUploads final : public DirectObjectUploads {
public:
    struct Sent {
        QString fileName;
        QByteArray bytes;
        Json fields;
        QString path;
        std::optional<QString> key;
    };

    Task<Json> directUpload(ApiClient &, QString fileName, QByteArray bytes, Json fields, QString path,
        std::optional<QString> key) override
    {
        sent.push_back({ fileName, bytes, fields, path, key });
        if (!failures.empty()) {
            const ApiFailure failure = failures.front();
            failures.pop_front();
            throw failure;
        }
        Json receipt = Json::object();
        receipt["id"] = "3c2b1a09-8f7e-4d6c-b5a4-"
            + QString::number(sent.size()).rightJustified(12, u'0').toStdString();
        receipt["name"] = fileName.toStdString();
        receipt["version"] = 1;
        co_return receipt;
    }

    std::vector<Sent> sent;
    std::deque<ApiFailure> failures;
};

} // namespace rarade::test
