#pragma once

#include "app/core/abort.h"
#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/support_desk/intercom_media.h"
#include "app/support_desk/intercom_signal_queue.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace rarade {

class AppSession;

// A colleague the server lists for a call: the id a call is placed to, the name shown, and whether
// the colleague is signed in now.
struct IntercomContact {
    QString id;
    QString name;
    bool online = false;

    bool operator==(const IntercomContact &) const = default;
};

// The shell's one intercom for its session: which colleagues are online, the current call, and the
// call's offer, answer and candidates carried through the office server one request at a time.
// Every step compares the generation after each await, so a call that was given up, a change of
// account or dispose() leaves nothing running behind it.
class OfficeIntercomController : public QObject {
    Q_OBJECT

public:
    static constexpr Milliseconds pollInterval = std::chrono::seconds(2);
    static constexpr Milliseconds ringInterval = std::chrono::seconds(3);
    static constexpr Milliseconds disconnectGrace = std::chrono::seconds(5);
    static constexpr qint64 connectLimitSeconds = 35;

    OfficeIntercomController(AppSession &session, const Clock &clock, TimerSource &timers,
        IntercomMediaMaker makeMedia, QObject *parent = nullptr);
    ~OfficeIntercomController() override;

    AppSession &session() const { return session_; }
    const std::vector<IntercomContact> &contacts() const { return contacts_; }
    const std::optional<Json> &call() const { return call_; }
    const QString &message() const { return message_; }
    bool online() const { return online_; }
    bool connected() const { return connected_; }
    bool muted() const { return muted_; }
    bool hasPeer() const { return peer_; }
    bool hasLocalStream() const { return localStream_; }

    bool active() const;
    bool ringing() const;
    bool incoming() const;
    QString peerName() const;

    void dial(const QString &userId);
    void accept();
    void hangup(const QString &message = QStringLiteral("ended"));
    void toggleMute();
    void dispose();

    // The session's identity as the controller compares it: user, server, office and token.
    static QString identityKey(const AppSession &session);

Q_SIGNALS:
    void changed();

private:
    void _changed();
    void _armPoll();
    void _armRing();
    void _armDisconnect(quint64 generation);
    void _sessionChanged();
    Task<> _poll();
    Task<> _dial(QString userId, quint64 generation);
    Task<> _accept(quint64 generation);
    // The server's call record becomes the call unless the call was given up meanwhile.
    bool _takeCall(Json reply, quint64 generation);
    // Dialling and answering end "call_failed" when a step of theirs fails.
    Task<> _callFailsOnFailure(Task<> steps, quint64 generation);
    Task<> _setupMedia();
    Task<> _receive(Json event);
    // Creates the local offer or answer, applies and sends it, then lets the candidates follow;
    // false when the call was given up meanwhile.
    Task<bool> _describeLocal(QString type, quint64 generation);
    Task<> _send(Json signal);
    static Task<> _sendNow(
        OfficeIntercomController *self, QString callId, quint64 generation, Json signal, AbortSignal abort);
    Task<> _flushCandidates();
    Task<> _hangup(QString message);
    void _finish(const QString &message);
    void _release();
    void _localCandidate(quint64 generation, IntercomCandidate candidate);
    void _connectionState(quint64 generation, const QString &state);
    QString _callId() const;
    bool _current(quint64 generation) const { return active() && generation_ == generation; }
    void _start(Task<> task);

    AppSession &session_;
    const Clock &clock_;
    TimerSource &timers_;
    // Aborted first thing in the destructor: every request and wait still running ends there.
    AbortScope scope_;
    IntercomMediaMaker makeMedia_;
    std::shared_ptr<IntercomMedia> media_;

    std::vector<IntercomContact> contacts_;
    std::optional<Json> call_;
    QString message_ = QStringLiteral("idle");
    bool online_ = false;
    bool connected_ = false;
    bool muted_ = false;
    bool peer_ = false;
    bool localStream_ = false;

    QString identity_;
    AbortSignal abort_;
    quint64 generation_ = 0;
    bool polling_ = false;
    bool disposed_ = false;
    int pollFailures_ = 0;
    int missingPolls_ = 0;
    qint64 cursor_ = 0;
    std::optional<Milliseconds> mediaStartedAt_;
    bool remoteDescriptionSet_ = false;
    bool localDescriptionSent_ = false;
    bool flushing_ = false;
    std::vector<IntercomCandidate> localCandidates_;
    std::vector<IntercomCandidate> remoteCandidates_;
    IntercomSignalQueue signals_;
    TimerHandle pollTimer_;
    TimerHandle ringTimer_;
    TimerHandle disconnectTimer_;
};

} // namespace rarade
