#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/net/api/client_seams.h"
#include "app/net/api/request_context.h"
#include "app/net/http/whole_exchange.h"
#include "app/net/session/office_identity.h"

#include <QLoggingCategory>

#include <chrono>
#include <memory>
#include <optional>

// Resumes the saved device session of an installation before the road's requests: one POST
// "/auth/resume" with the device key and installation secret, after the office proved its signed
// identity. A result belongs to one request context and is reused for a while (900 s after a
// resumption, an hour after 404 or 405, 10 s after anything else), so that the road does not resume
// before every request; concurrent callers share the one attempt in flight. It never fails.
namespace rarade {

Q_DECLARE_LOGGING_CATEGORY(lcSession)

class ApiClient;
class HttpTransport;
class RequestGuard;

// Verifies the signed identity of the office at server: with the expected office number when office
// is five digits, else as an office found without one. Returns the claims; fails as the check does.
Task<Json> verifyOfficeAt(
    HttpTransport &client, QString server, QString office, OfficeIdentityOptions options);

struct SessionResumptionOptions {
    // The signed identity check before each attempt: trust settings, its clock and 4 s limits.
    OfficeIdentityOptions identity;
    // The reuse windows and the 8 s limit of one attempt. Null: the system's.
    const Clock *clock = nullptr;
    TimerSource *timers = nullptr;
};

class SessionResumption final : public SavedSessionResumption {
public:
    using Options = SessionResumptionOptions;

    static constexpr Milliseconds attemptLimit = std::chrono::seconds(8);
    static constexpr Milliseconds reuseAfterSuccess = std::chrono::seconds(900);
    static constexpr Milliseconds reuseAfterFailure = std::chrono::seconds(10);
    static constexpr Milliseconds reuseAfterUnsupported = std::chrono::seconds(3600);
    // The most of an answer read.
    static constexpr qint64 maxAnswerBytes = 64 * 1024;

    explicit SessionResumption(Options options = {});

    // The client whose session this resumes. The client holds this object (ApiClient::Options
    // ::resumption), so it is attached once the client exists and before its first request.
    void attach(ApiClient &api) { api_ = &api; }

    Task<bool> resumeSavedSession() override;

private:
    Task<bool> attempt(RequestGuard guard);
    using Answer = WholeAnswer;
    Task<Answer> post(HttpRequest request);
    void settle(bool result, Milliseconds reuse);

    Options options_;
    const Clock &clock_;
    TimerSource &timers_;
    ApiClient *api_ = nullptr;

    std::optional<RequestContext> resumeContext_;
    std::optional<Milliseconds> resumeNotBefore_;
    bool resumeResult_ = false;
    std::shared_ptr<Shared<bool>> resumeInFlight_;
};

} // namespace rarade
