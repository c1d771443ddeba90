/*
 * Supplies a call's media object with no audio behind it. Opening the peer, or asking it for an
 * offer, an answer or a description, throws IntercomMediaUnavailable; the other calls return
 * quietly, and the alert is the system beep.
 */
#include "app/support_desk/intercom_media.h"

#include <QApplication>

namespace rarade {

namespace {

class MediaWithoutAudio final : public IntercomMedia {
public:
    Task<bool> openMicrophone(IntercomAudioRequest) override { co_return false; }
    bool hasMicrophone() const override { return false; }
    void closeMicrophone() override { }
    Task<> openPeer(IntercomPeerConfiguration) override
    {
        // The co_return after the throw is not reached, but it makes this body a coroutine: the
        // exception goes to the Task's promise instead of leaving the call itself. The other
        // throwing methods rely on the same thing.
        throw IntercomMediaUnavailable();
        co_return;
    }
    void setEvents(IntercomMediaEvents) override { }
    void addLocalTracks() override { }
    void enableRemoteAudio() override { }
    Task<QString> createOffer(IntercomDescriptionRequest) override
    {
        throw IntercomMediaUnavailable();
        co_return QString();
    }
    Task<QString> createAnswer(IntercomDescriptionRequest) override
    {
        throw IntercomMediaUnavailable();
        co_return QString();
    }
    Task<> setLocalDescription(QString, QString) override
    {
        throw IntercomMediaUnavailable();
        co_return;
    }
    Task<> setRemoteDescription(QString, QString) override
    {
        throw IntercomMediaUnavailable();
        co_return;
    }
    Task<> addRemoteCandidate(IntercomCandidate) override { co_return; }
    void setLocalTracksEnabled(bool) override { }
    void closePeer() override { }
    void playAlert() override { QApplication::beep(); }
};

} // namespace

std::unique_ptr<IntercomMedia> makeIntercomMediaWithoutAudio()
{
    return std::make_unique<MediaWithoutAudio>();
}

} // namespace rarade
