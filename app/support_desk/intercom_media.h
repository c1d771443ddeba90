#pragma once

#include "app/core/errors.h"
#include "app/core/task.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The audio of one intercom call: the microphone, the peer connection between the two computers
// and the alert sound. The controller drives it; the real WebRTC audio plugs in behind it.
namespace rarade {

struct IntercomCandidate {
    QString candidate;
    std::optional<QString> sdpMid;
    std::optional<int> sdpMLineIndex;

    bool operator==(const IntercomCandidate &) const = default;
};

// What the microphone is asked for: the voice processing on, no camera.
struct IntercomAudioRequest {
    bool echoCancellation = true;
    bool noiseSuppression = true;
    bool autoGainControl = true;
    bool video = false;
};

// How the peer connection is made: no ICE servers, so only the office network carries the call.
struct IntercomPeerConfiguration {
    QStringList iceServers;
    QString sdpSemantics = QStringLiteral("unified-plan");
};

// What an offer or an answer asks of the other side.
struct IntercomDescriptionRequest {
    bool receiveAudio = true;
    bool receiveVideo = false;
};

struct IntercomMediaEvents {
    std::function<void(QString state)> iceConnectionState;
    std::function<void()> remoteAudioTrack;
    std::function<void(IntercomCandidate)> localCandidate;
    std::function<void(QString state)> connectionState;
};

// The peer connection could not be made; the call fails.
class IntercomMediaUnavailable : public StateError {
public:
    IntercomMediaUnavailable()
        : StateError("The intercom's audio is not available on this computer.")
    {
    }
};

class IntercomMedia {
public:
    virtual ~IntercomMedia() = default;

    // Opens the microphone; false when it is refused or missing (the call then listens only).
    virtual Task<bool> openMicrophone(IntercomAudioRequest request) = 0;
    virtual bool hasMicrophone() const = 0;
    // Stops every microphone track and lets the capture go.
    virtual void closeMicrophone() = 0;

    virtual Task<> openPeer(IntercomPeerConfiguration configuration) = 0;
    // Events come only after this and stop with closePeer.
    virtual void setEvents(IntercomMediaEvents events) = 0;
    // Adds every microphone audio track to the peer connection with its stream.
    virtual void addLocalTracks() = 0;
    // Plays the other side's audio track once it arrives.
    virtual void enableRemoteAudio() = 0;
    virtual Task<QString> createOffer(IntercomDescriptionRequest request) = 0;
    virtual Task<QString> createAnswer(IntercomDescriptionRequest request) = 0;
    // type is "offer" or "answer".
    virtual Task<> setLocalDescription(QString type, QString sdp) = 0;
    virtual Task<> setRemoteDescription(QString type, QString sdp) = 0;
    virtual Task<> addRemoteCandidate(IntercomCandidate candidate) = 0;
    virtual void setLocalTracksEnabled(bool enabled) = 0;
    virtual void closePeer() = 0;

    virtual void playAlert() = 0;
};

using IntercomMediaMaker = std::function<std::unique_ptr<IntercomMedia>()>;

// Until live audio lands: no microphone, no peer connection (so a call fails), the system beep.
std::unique_ptr<IntercomMedia> makeIntercomMediaWithoutAudio();

} // namespace rarade
