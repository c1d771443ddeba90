#pragma once

#include "app/net/api/api_client.h"
#include "app/net/session/token_vault.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"

#include <map>
#include <memory>

// A client started over an in-memory vault that points at the fake server, office "12345", with a
// valid installation identity and a token: what page tests need to talk to the server as a user.
namespace rarade::test {

inline const QString deviceKeyValue = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef");
inline const QString secretValue
    = QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");

inline std::unique_ptr<ApiClient> startedClient(
    const FakeOfficeServer &server, const QString &token = QStringLiteral("tok-1"))
{
    auto vault = std::make_shared<MemoryVault>(std::map<QString, QString> {
        { QStringLiteral("host"), QString::fromLatin1(server.baseUrl()) },
        { QStringLiteral("tenant"), QStringLiteral("12345") },
        { QStringLiteral("device"), deviceKeyValue },
        { QStringLiteral("installation_secret"), secretValue },
        { QStringLiteral("token"), token },
    });
    auto client = std::make_unique<ApiClient>(vault);
    runToEnd(client->initialize());
    return client;
}

} // namespace rarade::test
