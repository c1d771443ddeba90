#pragma once

#include "app/core/clock.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/net/session/token_vault.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"
#include "tests/support/started_client.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>

// A session signed in at the fake server as the user of `principal`, office "12345": the started
// client's vault entries in a vault the test keeps (so that a second session, as after a restart,
// can share it), restored through the server's "/auth/me". No drive report is sent, and the
// session's timer runs on the given time.
namespace rarade::test {

// A vault whose reads of recovery queue keys can be held until the test lets them go.
class GatedVault final : public TokenVault {
public:
    explicit GatedVault(std::shared_ptr<MemoryVault> inner)
        : inner_(std::move(inner))
    {
    }
    Task<std::optional<QString>> read(QString key) override
    {
        if (gate_ && key.startsWith(QStringLiteral("recovery_key_"))) {
            Completion<> gate = *gate_;
            co_await gate;
        }
        co_return co_await inner_->read(key);
    }
    Task<> write(QString key, QString value) override
    {
        return inner_->write(std::move(key), std::move(value));
    }
    Task<> delete_(QString key) override { return inner_->delete_(std::move(key)); }

    void hold() { gate_ = Completion<>(); }
    void release()
    {
        auto gate = std::exchange(gate_, std::nullopt);
        if (gate) {
            gate->complete();
        }
    }

private:
    std::shared_ptr<MemoryVault> inner_;
    std::optional<Completion<>> gate_;
};

inline std::shared_ptr<MemoryVault> startedVault(
    const FakeOfficeServer &server, const QString &token = QStringLiteral("tok-1"))
{
    return std::make_shared<MemoryVault>(std::map<QString, QString> {
        { QStringLiteral("host"), QString::fromLatin1(server.baseUrl()) },
        { QStringLiteral("tenant"), QStringLiteral("12345") },
        { QStringLiteral("device"), deviceKeyValue },
        { QStringLiteral("installation_secret"), secretValue },
        { QStringLiteral("token"), token },
    });
}

inline Json userPrincipal(int id, const char *role = "LAWYER", Json permissions = Json::array())
{
    Json principal = Json::object();
    principal["user"] = Json { { "id", id }, { "role", role } };
    principal["permissions"] = std::move(permissions);
    return principal;
}

inline std::unique_ptr<AppSession> signedInSession(FakeOfficeServer &server,
    std::shared_ptr<TokenVault> vault, const Json &principal, TimerSource &timers,
    ApiClient::Options clientOptions = {})
{
    FakeReply me;
    me.headers = { { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") } };
    me.body = QByteArray::fromStdString(principal.dump());
    server.route("GET", "/api/v1/auth/me", me);
    AppSession::Options options;
    options.driveInventory = []() -> Task<std::optional<Json>> { co_return std::nullopt; };
    options.timers = &timers;
    auto session = std::make_unique<AppSession>(
        std::make_unique<ApiClient>(std::move(vault), std::move(clientOptions)), std::move(options));
    runToEnd(session->restore());
    return session;
}

} // namespace rarade::test
