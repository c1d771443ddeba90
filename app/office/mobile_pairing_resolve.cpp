/*
 * Trades a pairing token for an office id and an e-mail, then moves the client over to that
 * office. The work falls into two halves: up to the sign-out everything is only read and checked,
 * and a failure there throws with the session untouched; from the sign-out on the session is
 * changed step by step. The session is held by reference across the suspensions and must outlive
 * the task, while the pairing and the options are held by value.
 */
#include "app/office/mobile_pairing_resolve.h"

#include "app/core/errors.h"
#include "app/core/json.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/http/whole_exchange.h"
#include "app/net/office/office_transport_io.h"
#include "app/net/session/app_session.h"

#include <QRegularExpression>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

constexpr Milliseconds resolveWithin { 15000 };
constexpr qint64 resolveMaxBytes = 20000;

// A missing, null or non-boolean value does not count as false, so the answer has to state it
// outright.
bool isFalse(const Json &answer, const char *key)
{
    const auto found = answer.find(key);
    return found != answer.end() && found->is_boolean() && !found->get<bool>();
}

struct Resolved {
    QString officeId;
    QString email;
};

// Every field the pairing uses is checked here, the e-mail too: after the sign-out there is no way
// back to the user's session.
Resolved checkedAnswer(const QByteArray &body)
{
    const Json answer = json::parse(body);
    if (!answer.is_object()) {
        throw FormatError("Invalid invitation");
    }
    static const QRegularExpression officePattern(QStringLiteral("^[0-9a-fA-F-]{36}$"));
    const auto officeId = json::text(answer, "office_id");
    if (!officeId || !officePattern.match(*officeId).hasMatch() || !isFalse(answer, "device_approved")
        || !isFalse(answer, "user_authenticated")) {
        throw FormatError("Identity changed");
    }
    const auto email = json::text(answer, "email");
    if (!email) {
        throw FormatError("Invalid invitation");
    }
    return { *officeId, *email };
}

// Closed however the exchange ends, the coroutine's destruction included.
struct ClosingTransport {
    std::unique_ptr<HttpTransport> transport;
    ~ClosingTransport() { transport->close(); }
};

} // namespace

Task<> resolveMobilePairing(AppSession &session, MobilePairing pairing, MobilePairingResolveOptions options)
{
    ApiClient &api = session.api();
    // Kept to notice a sign-in or sign-out that happens while the exchange is awaited.
    const std::optional<QString> tokenBefore = api.token();
    ClosingTransport office { options.transport ? options.transport() : createOfficeTransport() };
    QString server = pairing.server;
    // Without this a server given with its closing slash would put a double slash into the request
    // URL; the trimmed form is also what the client is configured with.
    while (server.endsWith(QLatin1Char('/'))) {
        server.chop(1);
    }
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(server + QStringLiteral("/mobile/resolve"), QUrl::StrictMode).toEncoded();
    request.headers.set("Content-Type", "application/json");
    request.body = json::compact(Json { { "token", json::toStd(pairing.token) } });
    if (options.abort) {
        request.abort = *options.abort;
    }
    ExchangeLimits limits;
    limits.within = resolveWithin;
    limits.maxBytes = resolveMaxBytes;
    limits.timeoutMessage = "Pairing answer timed out";
    limits.tooLarge = std::make_exception_ptr(FormatError("Invalid invitation"));
    TimerSource &timers = options.timers ? *options.timers : TimerSource::system();
    auto answer = co_await exchangeWhole(*office.transport, std::move(request), std::move(limits), timers);
    if (answer.status != 200) {
        throw FormatError("Invalid invitation");
    }
    // The signal may fire just as the answer arrives; from here to the sign-out nothing suspends.
    throwIfAborted(options.abort);
    const Resolved resolved = checkedAnswer(answer.body);
    if (api.token() != tokenBefore) {
        throw FormatError("Identity changed");
    }
    // Only ApiFailure is swallowed; any other exception leaves before the client is configured.
    try {
        co_await session.logout();
    } catch (const ApiFailure &) {
        // A sign-out the server refused still cleared the session here; the pairing goes on.
    }
    co_await api.configure(server, resolved.officeId);
    api.signInEmail = resolved.email;
    api.platformOwner = false;
}

} // namespace rarade
