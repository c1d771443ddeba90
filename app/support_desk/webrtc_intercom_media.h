#pragma once

#include "app/support_desk/intercom_media.h"
#include "app/support_desk/webrtc_intercom_media_page.h"
#include "app/ui/kit/chrome_web_view.h"

#include <memory>

// One call's audio over the intercom's media page: the microphone with voice processing, a peer
// connection of its own that receives audio and no video, the colleague's voice played by the page,
// and the alert tone. Whatever it opened it closes when it goes.
namespace rarade {

class WebRtcIntercomMedia final : public IntercomMedia {
public:
    explicit WebRtcIntercomMedia(std::shared_ptr<WebRtcIntercomMediaPage> page);
    ~WebRtcIntercomMedia() override;
    WebRtcIntercomMedia(const WebRtcIntercomMedia &) = delete;
    WebRtcIntercomMedia &operator=(const WebRtcIntercomMedia &) = delete;

    // Media with a page of its own: the page goes with it.
    static std::unique_ptr<WebRtcIntercomMedia> withOwnPage(ChromeWebViewMaker makeView);

    const std::shared_ptr<WebRtcIntercomMediaPage> &page() const { return page_; }
    // The page's number of this call's peer connection; 0 while none is open.
    int peer() const { return peer_; }
    // The page reported the colleague's audio track.
    bool hasRemoteAudio() const { return remoteAudio_; }

    Task<bool> openMicrophone(IntercomAudioRequest request) override;
    bool hasMicrophone() const override { return microphone_; }
    void closeMicrophone() override;
    Task<> openPeer(IntercomPeerConfiguration configuration) override;
    void setEvents(IntercomMediaEvents events) override;
    void addLocalTracks() override;
    void enableRemoteAudio() override;
    Task<QString> createOffer(IntercomDescriptionRequest request) override;
    Task<QString> createAnswer(IntercomDescriptionRequest request) override;
    Task<> setLocalDescription(QString type, QString sdp) override;
    Task<> setRemoteDescription(QString type, QString sdp) override;
    Task<> addRemoteCandidate(IntercomCandidate candidate) override;
    void setLocalTracksEnabled(bool enabled) override;
    void closePeer() override;
    void playAlert() override;

private:
    Task<QString> describe(QString method, IntercomDescriptionRequest request);
    Task<> callPeer(QString method, Json args);
    void heard(const Json &event);

    std::shared_ptr<WebRtcIntercomMediaPage> page_;
    IntercomMediaEvents events_;
    int peer_ = 0;
    int peerEpoch_ = 0;
    bool microphone_ = false;
    int microphoneEpoch_ = 0;
    bool remoteAudio_ = false;
};

// The intercom host's maker: every call's media over one page, made when a call first needs it and
// kept for the maker's life.
IntercomMediaMaker webRtcIntercomMediaMaker(ChromeWebViewMaker makeView);

} // namespace rarade
