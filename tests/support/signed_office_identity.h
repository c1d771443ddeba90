#pragma once

#include "tests/support/test_signer.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

// The office identity document a fake server answers "/registration/identity" with: claims for
// this origin, serial and office id (and the office's name when one is given), valid from 2026-01-01
// for a day, signed by the test signer.
namespace rarade::test {

inline QByteArray signedOfficeIdentity(
    const QString &origin, const QString &serial, const QString &officeId, const QString &officeName = {})
{
    constexpr qint64 notBefore = 1767225600; // 2026-01-01T00:00:00Z, before the tests' clock
    nlohmann::ordered_json claims { { "schema", 1 }, { "serial", serial.toStdString() },
        { "origin", origin.toStdString() }, { "office_id", officeId.toStdString() },
        { "expires_at", notBefore + 86400 }, { "not_before", notBefore },
        { "certificate_sha256", std::string(64, 'a') } };
    if (!officeName.isEmpty()) {
        claims["office_name"] = officeName.toStdString();
    }
    const QByteArray payload = QByteArray::fromStdString(claims.dump());
    const nlohmann::ordered_json document { { "payload", payload.toBase64().toStdString() },
        { "signature", TestSigner::instance().sign(payload).toBase64().toStdString() } };
    return QByteArray::fromStdString(document.dump());
}

} // namespace rarade::test
