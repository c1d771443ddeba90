/*
 * Keeps one user's intercom going: a repeating poll asks the server for colleagues and calls, and
 * dialling, answering and ending a call become server requests and steps on the media object. A
 * dialled call sends an offer and waits for the answer, while an accepted call opens its media and
 * answers when a poll brings the offer. Local descriptions and candidates go out through the
 * signal queue; the remote ones come in as polled events. The flows share the call record, the
 * media flags and a generation number, which moves whenever a call is started, answered, ended or
 * dropped. A flow that finds its number outdated after an await stops without touching the newer
 * state.
 */
#include "app/support_desk/intercom_controller.h"

#include "app/core/url.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

namespace rarade {

// Info messages are off by default with this threshold, so the note about a failed end request
// shows up only when logging rules enable it.
Q_LOGGING_CATEGORY(lcIntercom, "rarade.intercom", QtWarningMsg)

namespace {

// A reply's list of records: missing is empty; anything but a list of objects fails the poll.
std::vector<Json> objectList(const Json &reply, std::string_view key)
{
    if (!reply.is_object()) {
        throw ApiFailure(QStringLiteral("invalid_response"));
    }
    std::vector<Json> items;
    const Json *list = json::find(reply, key);
    if (!list) {
        return items;
    }
    if (!list->is_array()) {
        throw ApiFailure(QStringLiteral("invalid_response"));
    }
    for (const Json &item : *list) {
        if (!item.is_object()) {
            throw ApiFailure(QStringLiteral("invalid_response"));
        }
        items.push_back(item);
    }
    return items;
}

// The id is wrapped apart from the fixed segments: id 7 with tail "end" gives the segments
// intercom, calls, 7, end.
QString callPath(const QString &id, const char *tail)
{
    return api::path({ "intercom", "calls", api::Id { id }, tail });
}

// A missing sdpMid or sdpMLineIndex is sent as JSON null, so both keys are present in the signal.
Json candidateSignal(const IntercomCandidate &candidate)
{
    Json signal = Json::object();
    signal["kind"] = "candidate";
    signal["candidate"] = json::toStd(candidate.candidate);
    signal["sdpMid"] = candidate.sdpMid ? Json(json::toStd(*candidate.sdpMid)) : Json();
    signal["sdpMLineIndex"] = candidate.sdpMLineIndex ? Json(*candidate.sdpMLineIndex) : Json();
    return signal;
}

// The reverse of candidateSignal. The index is read as a double and truncated, so 1.0 becomes 1;
// an index that is no number stays unset.
IntercomCandidate candidateOf(const Json &event)
{
    IntercomCandidate candidate;
    candidate.candidate = json::textOr(event, "candidate");
    candidate.sdpMid = json::text(event, "sdpMid");
    if (const Json *index = json::find(event, "sdpMLineIndex"); index && index->is_number()) {
        candidate.sdpMLineIndex = static_cast<int>(index->get<double>());
    }
    return candidate;
}

} // namespace

OfficeIntercomController::OfficeIntercomController(AppSession &session, const Clock &clock,
    TimerSource &timers, IntercomMediaMaker makeMedia, QObject *parent)
    : QObject(parent)
    , session_(session)
    , clock_(clock)
    , timers_(timers)
    , makeMedia_(std::move(makeMedia))
    , identity_(identityKey(session))
    , abort_(scope_.signal())
{
    // Connected before the first poll starts, so that a session change during that poll is
    // noticed.
    connect(&session_, &AppSession::changed, this, &OfficeIntercomController::_sessionChanged);
    // The first poll is started right here rather than two seconds later, when the timer first
    // fires.
    _armPoll();
    _start(_poll());
}

OfficeIntercomController::~OfficeIntercomController()
{
    // Disposing comes before aborting: whatever the abort wakes up already finds the controller
    // disposed and its generation outdated.
    dispose();
    scope_.abortAll();
}

// Joins the parts as user|server|office|token, with an empty last part when there is no token. A
// new token for the same user therefore counts as another identity and drops the current call.
QString OfficeIntercomController::identityKey(const AppSession &session)
{
    const ApiClient &api = session.api();
    return QStringList { session.userId(), api.server(), api.office(), api.token().value_or(QString()) }.join(
        u'|');
}

// False after dispose(), without a signed-in principal, on a phone device, or while the session's
// identity differs from the one adopted last. Since _current() asks this first, signing out stops
// running flows even before the generation moves.
bool OfficeIntercomController::active() const
{
    const std::optional<Json> &principal = session_.principal();
    if (disposed_ || !principal) {
        return false;
    }
    if (const Json *device = json::find(*principal, "device");
        device && json::textOr(*device, "device_type") == u"phone") {
        return false;
    }
    return identityKey(session_) == identity_;
}

bool OfficeIntercomController::ringing() const
{
    return call_ && json::textOr(*call_, "status") == u"ringing";
}

// A record without the flag counts as an outgoing call, which neither rings nor can be accepted.
bool OfficeIntercomController::incoming() const
{
    return call_ && json::boolean(*call_, "incoming").value_or(false);
}

QString OfficeIntercomController::peerName() const
{
    return call_ ? json::textOr(*call_, "peer_name") : QString();
}

// An empty id stands for "no call"; _send() and _hangup() rely on that.
QString OfficeIntercomController::_callId() const
{
    return call_ ? json::textOr(*call_, "id") : QString();
}

void OfficeIntercomController::_start(Task<> task)
{
    // Every flow ends its own failures; one reaching here is a fault worth seeing in the log.
    launch(this, std::move(task),
        [](const ApiFailure &failure) { qCWarning(lcIntercom) << "intercom step failed" << failure.code(); });
}

void OfficeIntercomController::_changed()
{
    if (!disposed_) {
        Q_EMIT changed();
    }
}

// Each tick arms the next one before polling, so a poll that fails or takes long does not stop the
// rhythm.
void OfficeIntercomController::_armPoll()
{
    pollTimer_ = timers_.start(pollInterval, [this] {
        _armPoll();
        _start(_poll());
    });
}

// Repeats the alert every three seconds. The first tick that finds the call answered, gone or
// without media does not arm another.
void OfficeIntercomController::_armRing()
{
    ringTimer_ = timers_.start(ringInterval, [this] {
        if (active() && incoming() && ringing() && media_) {
            media_->playAlert();
            _armRing();
        }
    });
}

Task<> OfficeIntercomController::_poll()
{
    // One poll at a time: a second one overlapping a slow first would read events from the same
    // cursor and deliver them twice.
    if (polling_ || !active()) {
        co_return;
    }
    polling_ = true;
    const quint64 generation = generation_;
    bool failed = false;
    try {
        ApiClient::GetOptions stateOptions;
        stateOptions.abort = abort_;
        auto state = co_await session_.api().get(QStringLiteral("/intercom/state"), std::move(stateOptions));
        // Dialling, answering or hanging up during the request makes this reply outdated; applying
        // it could bring back a call that was just ended.
        if (!_current(generation)) {
            polling_ = false;
            co_return;
        }
        // Both lists are read in full before any member changes, so a malformed reply leaves the
        // former contacts and call in place.
        std::vector<IntercomContact> contacts;
        for (const Json &contact : objectList(state, "contacts")) {
            contacts.push_back({ json::textOr(contact, "id"), json::textOr(contact, "name"),
                json::boolean(contact, "online").value_or(false) });
        }
        std::vector<Json> calls = objectList(state, "calls");
        // A valid state reply starts the count again, so failures spread between good replies do
        // not add up to the limit of three.
        pollFailures_ = 0;
        online_ = true;
        contacts_ = std::move(contacts);
        if (!call_) {
            if (!calls.empty()) {
                // A call the server lists while none is current is this user's to answer.
                call_ = calls.front();
                message_ = QStringLiteral("incoming");
                // While the call rings the media serves only for the alert. Microphone and peer
                // are opened after accept(), and until then peer_ is false and no events are
                // fetched.
                media_ = makeMedia_();
                media_->playAlert();
                _armRing();
            }
        } else {
            const QString id = _callId();
            const auto match = std::find_if(calls.begin(), calls.end(),
                [&id](const Json &listed) { return json::textOr(listed, "id") == id; });
            if (match == calls.end()) {
                // One poll may miss a call the server is still setting up; two mean it is over.
                if (++missingPolls_ >= 2) {
                    _finish(QStringLiteral("ended"));
                }
                polling_ = false;
                co_return;
            }
            // Misses must be consecutive: missed, listed, missed counts 1, 0, 1 and the call goes
            // on.
            missingPolls_ = 0;
            // The fresh record replaces the old one, which is how a change of status, such as the
            // end of ringing, reaches the controls.
            call_ = *match;
        }
        // Events are of use only once a peer can take them. Until then the cursor stays at 0, so
        // an offer sent early is still fetched later.
        if (peer_ && call_) {
            ApiClient::GetOptions eventOptions;
            eventOptions.abort = abort_;
            eventOptions.query = url::QueryItems { { QStringLiteral("after"), QString::number(cursor_) } };
            auto page = co_await session_.api().get(callPath(_callId(), "events"), std::move(eventOptions));
            if (!_current(generation)) {
                polling_ = false;
                co_return;
            }
            std::vector<Json> events = objectList(page, "events");
            const Json *cursor = json::find(page, "cursor");
            // Checked before any event is applied, so a malformed page changes nothing.
            if (cursor && !cursor->is_number()) {
                throw ApiFailure(QStringLiteral("invalid_response"));
            }
            // Taken strictly in order, each finished before the next, because a candidate depends
            // on the description that precedes it.
            for (Json &event : events) {
                co_await _receive(std::move(event));
                // The call may have ended inside the step. Going on would store this call's cursor
                // after the release had set it to 0, and the next call would miss its first
                // events.
                if (!_current(generation)) {
                    polling_ = false;
                    co_return;
                }
            }
            // Moves on only after the whole page was received; if an event throws, the next poll
            // asks from the old position again.
            if (cursor) {
                cursor_ = static_cast<qint64>(cursor->get<double>());
            }
            // The limit covers a call that has not connected since its media was set up. Whole
            // seconds are compared: 35.9 s counts as 35 and passes, 36 s ends the call.
            if (!connected_ && mediaStartedAt_
                && std::chrono::duration_cast<std::chrono::seconds>(clock_.elapsed() - *mediaStartedAt_)
                        .count()
                    > connectLimitSeconds) {
                co_await _hangup(QStringLiteral("connection_failed"));
                polling_ = false;
                co_return;
            }
        }
        _changed();
    } catch (const AbortError &) {
        // The controller is gone: nothing of it may be touched.
        throw;
    } catch (...) {
        failed = true;
    }
    // A failure belonging to a call that was meanwhile given up or replaced is not counted against
    // the newer state.
    if (failed && generation_ == generation) {
        online_ = false;
        ++pollFailures_;
        // A connected call carries its audio directly; only the signalling is lost meanwhile.
        if (call_ && !connected_ && pollFailures_ >= 3) {
            _finish(QStringLiteral("connection_failed"));
        }
        _changed();
    }
    polling_ = false;
}

void OfficeIntercomController::dial(const QString &userId)
{
    // Between the click and the server's reply there is no call record yet, so the "preparing"
    // message is what keeps a second dial out.
    if (!active() || !online_ || call_ || message_ == u"preparing") {
        return;
    }
    // Moving the generation also discards a poll already under way, whose reply describes the time
    // before this call.
    const quint64 generation = ++generation_;
    message_ = QStringLiteral("preparing");
    _changed();
    _start(_callFailsOnFailure(_dial(userId, generation), generation));
}

// The user id is taken by value because the coroutine can outlive the string that dial() was
// given.
Task<> OfficeIntercomController::_dial(QString userId, quint64 generation)
{
    Json body = Json::object();
    body["user_id"] = json::toStd(userId);
    ApiClient::WriteOptions options;
    options.abort = abort_;
    auto reply = co_await session_.api().post(
        QStringLiteral("/intercom/calls"), std::move(body), std::move(options));
    if (!_takeCall(std::move(reply), generation)) {
        co_return;
    }
    message_ = QStringLiteral("calling");
    media_ = makeMedia_();
    co_await _setupMedia();
    if (!_current(generation)) {
        co_return;
    }
    auto described = co_await _describeLocal(QStringLiteral("offer"), generation);
    // Listeners hear of the "calling" state here, once the offer is out, unless a poll has
    // announced a change earlier.
    if (described) {
        _changed();
    }
}

// False tells the caller to stop quietly, as the call was given up during the request. A reply
// that is no object throws instead, and the call ends as "call_failed".
bool OfficeIntercomController::_takeCall(Json reply, quint64 generation)
{
    if (!_current(generation)) {
        return false;
    }
    if (!reply.is_object()) {
        throw ApiFailure(QStringLiteral("invalid_response"));
    }
    call_ = std::move(reply);
    return true;
}

Task<> OfficeIntercomController::_callFailsOnFailure(Task<> steps, quint64 generation)
{
    bool failed = false;
    try {
        co_await std::move(steps);
    } catch (const AbortError &) {
        // An abort means the controller may be gone, so it passes through before generation_ is
        // read below.
        throw;
    } catch (...) {
        // Only noted here, since C++ does not allow co_await inside a catch handler; the hang-up
        // follows after it.
        failed = true;
    }
    // A step that failed because the call was given up meanwhile leaves the newer outcome alone.
    if (failed && generation_ == generation) {
        co_await _hangup(QStringLiteral("call_failed"));
    }
}

void OfficeIntercomController::accept()
{
    // The "preparing" message keeps a second click from accepting twice while the record still
    // says ringing.
    if (!active() || !incoming() || !ringing() || message_ == u"preparing") {
        return;
    }
    const quint64 generation = ++generation_;
    ringTimer_.cancel();
    message_ = QStringLiteral("preparing");
    _changed();
    _start(_callFailsOnFailure(_accept(generation), generation));
}

// Creates no description itself. Opening the peer lets the next polls fetch events, and _receive()
// answers the caller's offer when it arrives.
Task<> OfficeIntercomController::_accept(quint64 generation)
{
    ApiClient::WriteOptions options;
    options.abort = abort_;
    auto reply
        = co_await session_.api().post(callPath(_callId(), "accept"), Json::object(), std::move(options));
    if (!_takeCall(std::move(reply), generation)) {
        co_return;
    }
    // Usually the media that played the alert is still there and is used further.
    if (!media_) {
        media_ = makeMedia_();
    }
    co_await _setupMedia();
    if (!_current(generation)) {
        co_return;
    }
    message_ = QStringLiteral("connecting");
    _changed();
}

// Opens the microphone, then the peer, then attaches the handlers and tracks. When the call is
// given up on the way it throws; _callFailsOnFailure() then sees the moved generation and ignores
// the error.
Task<> OfficeIntercomController::_setupMedia()
{
    const quint64 generation = generation_;
    // The coroutine keeps the call's media alive even when a release lets it go meanwhile.
    std::shared_ptr<IntercomMedia> media = media_;
    bool microphone = false;
    try {
        auto opened = co_await media->openMicrophone(IntercomAudioRequest {});
        microphone = opened;
    } catch (...) {
        // A refused or missing microphone leaves the call listening only, as the controls say.
        microphone = false;
    }
    if (!_current(generation)) {
        // The release that ended the call could not close this microphone, as localStream_ was not
        // set yet, so it is closed here.
        if (microphone) {
            media->closeMicrophone();
        }
        throw StateError("Intercom identity changed");
    }
    localStream_ = microphone;
    co_await media->openPeer(IntercomPeerConfiguration {});
    if (!_current(generation)) {
        // Here only the peer is left to close: localStream_ was already set, so the release has
        // closed the microphone.
        media->closePeer();
        throw StateError("Intercom identity changed");
    }
    peer_ = true;
    // The handlers carry the generation they were made for, so a late callback from an earlier
    // call has no effect on the current one.
    IntercomMediaEvents events;
    events.iceConnectionState = [](const QString &) {};
    events.remoteAudioTrack = [this, generation] {
        if (_current(generation) && media_) {
            media_->enableRemoteAudio();
        }
    };
    events.localCandidate = [this, generation](IntercomCandidate candidate) {
        _localCandidate(generation, std::move(candidate));
    };
    events.connectionState
        = [this, generation](const QString &state) { _connectionState(generation, state); };
    media->setEvents(std::move(events));
    // Without a microphone there are no tracks to add, and the call goes on listening only.
    if (localStream_) {
        media->addLocalTracks();
    }
    // The connection limit checked in _poll() runs from here, so the time spent opening the
    // microphone does not count.
    mediaStartedAt_ = clock_.elapsed();
}

void OfficeIntercomController::_localCandidate(quint64 generation, IntercomCandidate candidate)
{
    // Only host candidates go out: the call never leaves the office network.
    if (!_current(generation) || candidate.candidate.isEmpty()
        || !candidate.candidate.contains(u" typ host")) {
        return;
    }
    localCandidates_.push_back(std::move(candidate));
    // Before the description is out the candidate just waits in the list; _describeLocal() flushes
    // it afterwards.
    if (localDescriptionSent_) {
        _start(_flushCandidates());
    }
}

void OfficeIntercomController::_connectionState(quint64 generation, const QString &state)
{
    if (!_current(generation)) {
        return;
    }
    if (state == u"connected") {
        disconnectTimer_.cancel();
        connected_ = true;
        message_ = QStringLiteral("connected");
        _changed();
    } else if (state == u"failed") {
        // A failed connection ends the call at once, without the grace given to a dropped one.
        _start(_hangup(QStringLiteral("connection_failed")));
    } else if (state == u"disconnected") {
        // A dropped connection may recover: "connected" within five seconds cancels this timer and
        // the call continues. The generation check covers a call that ended in the meantime.
        disconnectTimer_ = timers_.start(disconnectGrace, [this, generation] {
            if (_current(generation)) {
                _start(_hangup(QStringLiteral("connection_failed")));
            }
        });
    }
}

Task<> OfficeIntercomController::_receive(Json event)
{
    if (!peer_ || !media_) {
        co_return;
    }
    const quint64 generation = generation_;
    std::shared_ptr<IntercomMedia> media = media_;
    const QString kind = json::textOr(event, "kind");
    if (kind == u"offer" || kind == u"answer") {
        co_await media->setRemoteDescription(kind, json::textOr(event, "sdp"));
        if (!_current(generation)) {
            co_return;
        }
        remoteDescriptionSet_ = true;
        // The waiting candidates are moved out first, because a release during one of the awaits
        // below clears the member while the loop is still running.
        std::vector<IntercomCandidate> waiting = std::exchange(remoteCandidates_, {});
        for (IntercomCandidate &candidate : waiting) {
            co_await media->addRemoteCandidate(std::move(candidate));
            if (!_current(generation)) {
                co_return;
            }
        }
        // Only an offer calls for a reply; an answer completes the exchange this side began.
        if (kind == u"offer") {
            co_await _describeLocal(QStringLiteral("answer"), generation);
        }
    } else if (kind == u"candidate") {
        IntercomCandidate candidate = candidateOf(event);
        if (remoteDescriptionSet_) {
            co_await media->addRemoteCandidate(std::move(candidate));
        } else {
            // A candidate can arrive ahead of the description it belongs to. It is kept and added
            // once that description is set.
            remoteCandidates_.push_back(std::move(candidate));
        }
    }
}

// The type is "offer" or "answer" and serves both the media object and the signal's kind. It stops
// after any await that finds the call given up, so no outdated description is sent.
Task<bool> OfficeIntercomController::_describeLocal(QString type, quint64 generation)
{
    std::shared_ptr<IntercomMedia> media = media_;
    const IntercomDescriptionRequest request;
    QString sdp;
    if (type == u"offer") {
        auto offer = co_await media->createOffer(request);
        sdp = offer;
    } else {
        auto answer = co_await media->createAnswer(request);
        sdp = answer;
    }
    if (!_current(generation)) {
        co_return false;
    }
    // Candidates reported from here on are collected, not sent, until localDescriptionSent_ is set
    // below.
    co_await media->setLocalDescription(type, sdp);
    if (!_current(generation)) {
        co_return false;
    }
    Json signal = Json::object();
    signal["kind"] = json::toStd(type);
    signal["sdp"] = json::toStd(sdp);
    co_await _send(std::move(signal));
    if (!_current(generation)) {
        co_return false;
    }
    // Candidates may follow only once the other side can place them.
    localDescriptionSent_ = true;
    co_await _flushCandidates();
    co_return true;
}

Task<> OfficeIntercomController::_send(Json signal)
{
    const QString callId = _callId();
    // With no call left there is nobody to signal to, and the signal is dropped without an error.
    if (!active() || callId.isEmpty()) {
        co_return;
    }
    // Everything the request needs is copied into the action, since it may run later. The lambda
    // is no coroutine itself: it hands the copies to _sendNow() as parameters, which then live in
    // that coroutine's own frame.
    std::function<Task<>()> action
        = [self = this, callId, generation = generation_, signal = std::move(signal), abort = abort_]() {
              return _sendNow(self, callId, generation, signal, abort);
          };
    co_await signals_.run(std::move(action));
}

Task<> OfficeIntercomController::_sendNow(
    OfficeIntercomController *self, QString callId, quint64 generation, Json signal, AbortSignal abort)
{
    // Checked first: a controller that went while this waited its turn is not touched.
    abort.throwIfAborted();
    // The id and generation are those of the moment the signal was queued; a signal that waited
    // too long must not reach another call.
    if (!self->_current(generation) || self->_callId() != callId) {
        throw StateError("Call changed before signaling");
    }
    ApiClient::WriteOptions options;
    options.abort = abort;
    co_await self->session_.api().post(callPath(callId, "signal"), std::move(signal), std::move(options));
}

Task<> OfficeIntercomController::_flushCandidates()
{
    // One loop sends at a time. Candidates added while it waits are picked up by the same loop,
    // which keeps their order.
    if (flushing_ || !localDescriptionSent_) {
        co_return;
    }
    flushing_ = true;
    const quint64 generation = generation_;
    bool hang = false;
    while (!localCandidates_.empty() && !hang) {
        if (!_current(generation) || !call_) {
            break;
        }
        const Json signal = candidateSignal(localCandidates_.front());
        // Taken off the list before the await, because a release may clear the list while the
        // request is under way.
        localCandidates_.erase(localCandidates_.begin());
        bool sent = false;
        for (int attempt = 0; !sent && !hang; ++attempt) {
            bool retry = false;
            try {
                co_await _send(signal);
                sent = true;
            } catch (const AbortError &) {
                throw;
            } catch (const ApiFailure &failure) {
                // Only "offline" is tried again, and at most twice: attempts 0 and 1 retry,
                // attempt 2 gives up. Other failures end the loop at once.
                retry = failure.code() == u"offline" && attempt < 2;
                hang = !retry;
            } catch (...) {
                // A signal refused because the call changed also lands here; the generation check
                // after the loop then prevents hanging up the newer call.
                hang = true;
            }
            if (retry) {
                // A short network drop is waited out: 150 ms, then 300 ms.
                co_await sleepFor(Milliseconds(150 << attempt), timers_, abort_);
                if (!_current(generation)) {
                    flushing_ = false;
                    co_return;
                }
            }
        }
    }
    flushing_ = false;
    if (hang && generation_ == generation && call_) {
        co_await _hangup(QStringLiteral("connection_failed"));
    }
}

void OfficeIntercomController::hangup(const QString &message)
{
    _start(_hangup(message));
}

Task<> OfficeIntercomController::_hangup(QString message)
{
    // Read before _finish() clears the record, since the end request still needs it.
    const QString callId = _callId();
    // The local side ends first, so the microphone and the controls do not wait for the server.
    // Without an id this is all that happens.
    _finish(message);
    if (callId.isEmpty() || !active()) {
        co_return;
    }
    try {
        ApiClient::WriteOptions options;
        options.abort = abort_;
        co_await session_.api().post(callPath(callId, "end"), Json::object(), std::move(options));
    } catch (const ApiFailure &failure) {
        // The other side ends the call itself once it stops hearing this one.
        qCInfo(lcIntercom) << "ending the call on the server failed" << failure.code();
    }
}

// The generation moves before the media is closed, so callbacks set off by the closing are already
// outdated. The message remains as the call's outcome until the next call changes it.
void OfficeIntercomController::_finish(const QString &message)
{
    ++generation_;
    call_.reset();
    message_ = message;
    pollFailures_ = 0;
    missingPolls_ = 0;
    _release();
    _changed();
}

// Resets what belongs to one call's media. The record, message and generation are left to the
// callers, which treat them differently.
void OfficeIntercomController::_release()
{
    ringTimer_.cancel();
    disconnectTimer_.cancel();
    // The members are emptied before anything is closed, so a second release finds nothing to
    // close again.
    std::shared_ptr<IntercomMedia> media = std::exchange(media_, nullptr);
    const bool hadStream = std::exchange(localStream_, false);
    const bool hadPeer = std::exchange(peer_, false);
    muted_ = false;
    connected_ = false;
    localDescriptionSent_ = false;
    remoteDescriptionSet_ = false;
    // The next call reads its events from the beginning.
    cursor_ = 0;
    localCandidates_.clear();
    remoteCandidates_.clear();
    mediaStartedAt_.reset();
    if (media) {
        if (hadStream) {
            media->closeMicrophone();
        }
        if (hadPeer) {
            media->closePeer();
        }
    }
}

void OfficeIntercomController::_sessionChanged()
{
    // Session changes that leave the identity as it was do not disturb a call.
    if (identityKey(session_) == identity_ && session_.principal()) {
        return;
    }
    // The old call is left to the server: this computer simply stops taking part in it.
    ++generation_;
    contacts_.clear();
    call_.reset();
    online_ = false;
    _release();
    // Adopted last. With a new user signed in, active() holds again from here, and the poll timer,
    // which kept running, fetches that user's contacts.
    identity_ = identityKey(session_);
    _changed();
}

void OfficeIntercomController::toggleMute()
{
    // A call that is listening only has nothing to mute.
    if (!localStream_ || !media_) {
        return;
    }
    muted_ = !muted_;
    // The tracks are switched off rather than the microphone closed, so unmuting needs no new
    // microphone request.
    media_->setLocalTracksEnabled(!muted_);
    _changed();
}

// May be called repeatedly; the destructor calls it again after an owner has. It closes the media
// and stops the polling but sends no end request, and requests under way are aborted only by the
// destructor.
void OfficeIntercomController::dispose()
{
    if (disposed_) {
        return;
    }
    disposed_ = true;
    ++generation_;
    pollTimer_.cancel();
    disconnect(&session_, nullptr, this, nullptr);
    _release();
}

} // namespace rarade

#include "moc_intercom_controller.cpp"
