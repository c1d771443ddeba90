/*
 * Turns user activity into an active state that lasts for activeWindow and into spaced-out reports
 * to the server. record() updates the state first and emits changed() when activity begins; a
 * timer restarted with each accepted call emits it again once the user falls quiet. Only after
 * that does record() decide whether to post.
 */
#include "app/net/session/work_activity_client.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/net/session/session_resumption.h"

#include <nlohmann/json.hpp>

#include <QPointer>

namespace rarade {

WorkActivityClient::WorkActivityClient(AppSession &session, Options options)
    : session_(session)
    , clock_(options.clock ? *options.clock : Clock::system())
    , timers_(options.timers ? *options.timers : TimerSource::system())
{
}

WorkActivityClient::~WorkActivityClient()
{
    quietTimer_.cancel();
}

bool WorkActivityClient::active() const
{
    if (!lastActivity_) {
        return false;
    }
    const Milliseconds age = clock_.elapsed() - *lastActivity_;
    // At an age of exactly activeWindow the state is already inactive, which is what listeners
    // find when the quiet timer fires.
    return age >= Milliseconds(0) && age < activeWindow;
}

WorkActivityClient::ReportContext WorkActivityClient::reportContext() const
{
    const ApiClient &api = session_.api();
    return ReportContext { api.server(), api.office(), session_.userId(), api.token() };
}

Task<> WorkActivityClient::record(QString kind, bool genuine)
{
    const bool known = kind == u"typing" || kind == u"edit" || kind == u"navigation";
    if (disposed_ || !genuine || !known || !session_.principal()) {
        co_return;
    }
    // Read before lastActivity_ is updated; afterwards the start of activity could no longer be
    // told from its continuation.
    const bool wasActive = active();
    lastActivity_ = clock_.elapsed();
    quietTimer_ = timers_.start(activeWindow, [this] {
        if (!disposed_) {
            Q_EMIT changed();
        }
    });
    if (!wasActive) {
        Q_EMIT changed();
    }
    if (posting_) {
        co_return;
    }
    if (retryAfter_ && clock_.elapsed() < *retryAfter_) {
        co_return;
    }
    if (lastReport_ && clock_.elapsed() - *lastReport_ < reportInterval) {
        co_return;
    }
    // Set before the wait, so that calls arriving meanwhile update the active state but send no
    // second report.
    posting_ = true;
    const ReportContext context = reportContext();
    const QPointer<WorkActivityClient> self(this);
    bool sent = false;
    try {
        Json body = Json::object();
        body["kind"] = json::toStd(kind);
        auto answer = co_await session_.api().post(QStringLiteral("/office/activity"), std::move(body));
        (void)answer;
        sent = true;
    } catch (const Error &error) {
        // Reports are a hint to the server; a failure only pauses them.
        qCDebug(lcSession, "activity report failed: %s", error.what());
    }
    // The object may have been destroyed during the post, so no member may be touched before this
    // test.
    if (!self) {
        co_return;
    }
    if (!sent) {
        // A success counts towards reportInterval only if server, office, user and token are still
        // the same; after a switch the new user's first report is not held back.
        retryAfter_ = clock_.elapsed() + failurePause;
    } else if (!disposed_ && reportContext() == context) {
        lastReport_ = clock_.elapsed();
    }
    posting_ = false;
}

void WorkActivityClient::dispose()
{
    disposed_ = true;
    quietTimer_.cancel();
    disconnect(this, &WorkActivityClient::changed, nullptr, nullptr);
}

} // namespace rarade

#include "moc_work_activity_client.cpp"
