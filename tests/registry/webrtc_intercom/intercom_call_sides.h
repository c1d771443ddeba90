#pragma once

#include "app/registry/web_chrome/web_engine_chrome_view.h"
#include "app/support_desk/webrtc_intercom_media.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <vector>

// The two ends of a real call in one process, each a media object with a media page of its own,
// driven the way the controller drives its media; the relay hands over the offer, the answer and
// the host candidates as the controller sends them.
namespace rarade::test {

// A hang guard for what the engine does on its own time, not a time check.
inline constexpr auto mediaHangGuard = std::chrono::minutes(1);

struct CallSide {
    std::unique_ptr<WebRtcIntercomMedia> media
        = WebRtcIntercomMedia::withOwnPage(WebEngineChromeView::mediaMaker());
    std::vector<IntercomCandidate> gathered;
    std::vector<QString> states;
    bool microphone = false;
    std::size_t relayed = 0;

    void open()
    {
        microphone = runToEnd(media->openMicrophone(IntercomAudioRequest {}), mediaHangGuard);
        runToEnd(media->openPeer(IntercomPeerConfiguration {}), mediaHangGuard);
        IntercomMediaEvents events;
        events.localCandidate
            = [this](IntercomCandidate candidate) { gathered.push_back(std::move(candidate)); };
        events.connectionState = [this](const QString &state) { states.push_back(state); };
        events.remoteAudioTrack = [this] { media->enableRemoteAudio(); };
        media->setEvents(std::move(events));
        if (microphone) {
            media->addLocalTracks();
        }
    }
    bool connected() const { return !states.empty() && states.back() == u"connected"; }
    Json inspect() const
    {
        return runToEnd(media->page()->open(QStringLiteral("inspect"), Json::array()), mediaHangGuard);
    }
    ChromeWebView *view() const { return media->page()->view(); }
    // Makes the page and waits until it runs calls.
    void start() const { (void)inspect(); }
    // Hands this side's new host candidates to the other side.
    void relayTo(CallSide &other)
    {
        for (; relayed < gathered.size(); ++relayed) {
            if (gathered.at(relayed).candidate.contains(u" typ host")) {
                runToEnd(other.media->addRemoteCandidate(gathered.at(relayed)), mediaHangGuard);
            }
        }
    }
};

struct CallDescriptions {
    QString offer;
    QString answer;
};

// Opens both sides, relays the descriptions, then the candidates until both say "connected";
// false when they do not within the hang guard.
inline bool connectSides(CallSide &caller, CallSide &callee, CallDescriptions *descriptions = nullptr)
{
    caller.open();
    callee.open();
    const QString offer = runToEnd(caller.media->createOffer(IntercomDescriptionRequest {}), mediaHangGuard);
    runToEnd(caller.media->setLocalDescription(QStringLiteral("offer"), offer), mediaHangGuard);
    runToEnd(callee.media->setRemoteDescription(QStringLiteral("offer"), offer), mediaHangGuard);
    const QString answer
        = runToEnd(callee.media->createAnswer(IntercomDescriptionRequest {}), mediaHangGuard);
    runToEnd(callee.media->setLocalDescription(QStringLiteral("answer"), answer), mediaHangGuard);
    runToEnd(caller.media->setRemoteDescription(QStringLiteral("answer"), answer), mediaHangGuard);
    if (descriptions) {
        *descriptions = { offer, answer };
    }
    return processUntil(
        [&] {
            caller.relayTo(callee);
            callee.relayTo(caller);
            return caller.connected() && callee.connected();
        },
        mediaHangGuard);
}

} // namespace rarade::test
