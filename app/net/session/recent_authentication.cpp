#include "app/net/session/recent_authentication.h"

#include "app/core/errors.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <tuple>

namespace rarade {
namespace {

// The margin keeps a confirmation that is about to run out from being counted while the action is
// still being sent.
constexpr double safetyMarginSeconds = 5.0;

auto snapshot(const AppSession &session)
{
    const ApiClient &api = session.api();
    return std::make_tuple(api.server(), api.office(), api.token(), session.userId());
}

bool recentIn(const Json &answer)
{
    if (!answer.is_object()) {
        return false;
    }
    const std::optional<bool> recent = json::boolean(answer, "recent");
    const Json *validFor = json::find(answer, "valid_for_seconds");
    if (recent != true || !validFor || !validFor->is_number()) {
        return false;
    }
    return validFor->get<double>() > safetyMarginSeconds;
}

} // namespace

Task<bool> hasRecentAuthentication(AppSession &session)
{
    if (session.principal() && session.role() == QStringLiteral("PLATFORM_OWNER")) {
        co_return true;
    }
    const auto before = snapshot(session);
    std::optional<Json> answer;
    try {
        auto read = co_await session.api().get(QStringLiteral("/auth/reauth-status"));
        answer = std::move(read);
    } catch (const Error &) {
        // A refusal, no connection or an unreadable answer all mean "ask for the password".
        co_return false;
    }
    if (snapshot(session) != before || !session.principal()) {
        co_return false;
    }
    co_return recentIn(*answer);
}

} // namespace rarade
