/*
 * Restores a saved device session and remembers the outcome for one request context.
 * resumeSavedSession() answers from the remembered result while its window is open, joins an
 * attempt already running for the same context, or starts attempt(). attempt() asks the local
 * library first, and without an answer from it verifies the office and posts to the server;
 * settle() then records the outcome. The guard taken at the start travels with the attempt, so
 * that an outcome arriving after the context changed is not recorded.
 */
#include "app/net/session/session_resumption.h"

#include "app/core/json.h"
#include "app/net/api/api_client.h"
#include "app/net/http/http.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

namespace rarade {

Q_LOGGING_CATEGORY(lcSession, "rarade.session", QtWarningMsg)

namespace {

bool isOfficeNumber(const QString &office)
{
    static const QRegularExpression number(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{5}")));
    return number.match(office).hasMatch();
}

} // namespace

Task<Json> verifyOfficeAt(
    HttpTransport &client, QString server, QString office, OfficeIdentityOptions options)
{
    // The pattern must match the whole text: "12345" is checked as an expected number, while
    // "123456" or an empty office takes the path without one.
    if (isOfficeNumber(office)) {
        co_return co_await verifyOfficeIdentity(
            client, std::move(server), std::move(office), std::move(options));
    }
    co_return co_await verifyDiscoveredOfficeIdentity(client, std::move(server), std::move(options));
}

SessionResumption::SessionResumption(Options options)
    : options_(std::move(options))
    , clock_(options_.clock ? *options_.clock : Clock::system())
    , timers_(options_.timers ? *options_.timers : TimerSource::system())
{
}

Task<bool> SessionResumption::resumeSavedSession()
{
    // Without a token and both parts of the device proof there is nothing to send. This false is
    // not remembered, so a later call can start an attempt at once.
    if (!api_ || !api_->token() || api_->installationSecret().isEmpty() || api_->deviceKey().isEmpty()) {
        co_return false;
    }
    const RequestGuard guard = api_->requestGuard();
    const RequestContext &context = guard.context();
    const bool sameContext = resumeContext_ && *resumeContext_ == context;
    // A success settled at 100 s keeps answering true until just before 1000 s of the clock's
    // elapsed time; from then on a new attempt may start.
    if (sameContext && resumeNotBefore_ && clock_.elapsed() < *resumeNotBefore_) {
        co_return bool(resumeResult_);
    }
    if (sameContext && resumeInFlight_) {
        // The local copy keeps the attempt alive for this waiter, because the caller that started
        // it resets the member when it finishes.
        const std::shared_ptr<Shared<bool>> shared = resumeInFlight_;
        co_return co_await shared->get();
    }
    if (!sameContext) {
        // The old window belongs to another context. Left in place, it would make a second caller
        // under the new context read the old result while the first attempt still runs.
        resumeNotBefore_.reset();
    }
    resumeContext_ = context;
    auto flight = std::make_shared<Shared<bool>>(attempt(guard));
    resumeInFlight_ = flight;
    auto resumed = co_await flight->get();
    // During the wait a call under another context may have stored its own attempt here; only the
    // attempt started by this call is cleared.
    if (resumeInFlight_ == flight) {
        resumeInFlight_.reset();
    }
    co_return resumed;
}

Task<bool> SessionResumption::attempt(RequestGuard guard)
{
    const RequestContext &context = guard.context();
    try {
        Json body = Json::object();
        body["device_key"] = json::toStd(api_->deviceKey());
        body["installation_secret"] = json::toStd(api_->installationSecret());
        const QByteArray bodyBytes = json::compact(body);
        // The office's node on the office network first; without its answer, the server.
        auto local = co_await api_->localLibrary().resumeSession(
            context.server, context.office, api_->headers(), QString::fromUtf8(bodyBytes));
        guard.check();

        Answer answer;
        // An answer from the local library is final whatever its status: a 500 from it is settled
        // as a failure and the server is not asked.
        if (local) {
            answer = Answer { local->status, std::move(local->body) };
        } else {
            HttpTransport &http = api_->http();
            // The claims themselves are not needed. What counts is that a failed check throws and
            // so leaves before the request to the server is built.
            auto claims = co_await verifyOfficeAt(http, context.server, context.office, options_.identity);
            (void)claims;
            guard.check();

            HttpRequest request;
            request.method = "POST";
            request.url = api_->uri(QStringLiteral("/auth/resume"));
            HttpHeaders headers = api_->headers();
            headers.set("Content-Type", "application/json");
            request.headers = headers;
            request.body = bodyBytes;
            auto sent = co_await post(std::move(request));
            answer = std::move(sent);
        }
        guard.check();

        if (answer.status == 200) {
            // Status 200 alone is not enough: the body must be an object whose status is
            // "resumed". A body that is no JSON counts as a plain failure with the short window.
            bool resumed = false;
            try {
                const Json value = json::parse(answer.body);
                resumed = value.is_object() && json::text(value, "status") == QStringLiteral("resumed");
            } catch (const FormatError &) {
                resumed = false;
            }
            if (resumed) {
                settle(true, reuseAfterSuccess);
                co_return true;
            }
        }
        settle(
            false, answer.status == 404 || answer.status == 405 ? reuseAfterUnsupported : reuseAfterFailure);
        co_return false;
    } catch (const std::exception &error) {
        qCDebug(lcSession, "saved-session resumption failed: %s", error.what());
    }
    // An exception may come from guard.check() itself. Then resumeContext_ may already name a
    // newer context, and settling here would give that one a false result that is not its own.
    if (guard.holds()) {
        settle(false, reuseAfterFailure);
    }
    co_return false;
}

Task<SessionResumption::Answer> SessionResumption::post(HttpRequest request)
{
    ExchangeLimits limits {
        .within = attemptLimit, .maxBytes = maxAnswerBytes, .timeoutMessage = "Resumption timed out"
    };
    co_return co_await exchangeWhole(api_->http(), std::move(request), std::move(limits), timers_);
}

void SessionResumption::settle(bool result, Milliseconds reuse)
{
    resumeResult_ = result;
    resumeNotBefore_ = clock_.elapsed() + reuse;
}

} // namespace rarade
