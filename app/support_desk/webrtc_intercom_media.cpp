/*
 * Turns the media operations of one call into method calls on a page that several calls may share.
 * It remembers its peer number and the epochs of the views in which the peer and the microphone
 * were opened, so a later call cannot land in a newer view that knows neither. Events for the peer
 * come back from the page through one listener and go on to the handlers that were set. openPeer
 * has to come before setEvents, because opening clears the handlers. Without a peer, awaited peer
 * calls throw while the unawaited ones do nothing.
 */
#include "app/support_desk/webrtc_intercom_media.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace rarade {

namespace {

Json text(const QString &value)
{
    return Json(json::toStd(value));
}

Json descriptionRequest(const IntercomDescriptionRequest &request)
{
    Json shape = Json::object();
    shape["receiveAudio"] = request.receiveAudio;
    shape["receiveVideo"] = request.receiveVideo;
    return shape;
}

} // namespace

WebRtcIntercomMedia::WebRtcIntercomMedia(std::shared_ptr<WebRtcIntercomMediaPage> page)
    : page_(std::move(page))
{
}

// The page can outlive this object. Closing the peer also removes the listener that holds a bare
// this, so no later event is delivered to it.
WebRtcIntercomMedia::~WebRtcIntercomMedia()
{
    closePeer();
    closeMicrophone();
}

std::unique_ptr<WebRtcIntercomMedia> WebRtcIntercomMedia::withOwnPage(ChromeWebViewMaker makeView)
{
    return std::make_unique<WebRtcIntercomMedia>(
        std::make_shared<WebRtcIntercomMediaPage>(std::move(makeView)));
}

Task<bool> WebRtcIntercomMedia::openMicrophone(IntercomAudioRequest request)
{
    Json constraints = Json::object();
    constraints["echoCancellation"] = request.echoCancellation;
    constraints["noiseSuppression"] = request.noiseSuppression;
    constraints["autoGainControl"] = request.autoGainControl;
    constraints["video"] = request.video;
    std::shared_ptr<WebRtcIntercomMediaPage> page = page_;
    auto opening = page->open(QStringLiteral("openMicrophone"), Json::array({ constraints }));
    // Read after open() has been called, since open() may make a view and raise the epoch: for the
    // first view it goes from 0 to 1. This order relies on the task running up to its first wait
    // when called.
    const int epoch = page->epoch();
    auto opened = co_await std::move(opening);
    // Only a JSON true counts as an open microphone; null, a number or a text leaves it closed.
    microphone_ = opened.is_boolean() && opened.get<bool>();
    microphoneEpoch_ = epoch;
    co_return microphone_;
}

void WebRtcIntercomMedia::closeMicrophone()
{
    // The flag is cleared as it is tested, so a second close sends nothing.
    if (std::exchange(microphone_, false)) {
        page_->send(microphoneEpoch_, QStringLiteral("closeMicrophone"), Json::array());
    }
}

Task<> WebRtcIntercomMedia::openPeer(IntercomPeerConfiguration configuration)
{
    Json servers = Json::array();
    for (const QString &server : configuration.iceServers) {
        servers.push_back(text(server));
    }
    Json settings = Json::object();
    settings["iceServers"] = std::move(servers);
    settings["sdpSemantics"] = text(configuration.sdpSemantics);
    // Closes a previous peer while peerEpoch_ still names that peer's view. It also empties
    // events_, so handlers set before this point are lost.
    closePeer();
    // The local copy keeps the page alive through the wait even if this object goes; nothing after
    // the wait touches a member.
    std::shared_ptr<WebRtcIntercomMediaPage> page = page_;
    const int peer = page->nextPeer();
    auto opening = page->open(QStringLiteral("openPeer"), Json::array({ peer, settings }));
    // Number, epoch and listener are in place before the wait, so events that come ahead of the
    // answer are heard and closePeer() can already close this peer.
    peer_ = peer;
    peerEpoch_ = page->epoch();
    page->listen(peer, [this](const Json &event) { heard(event); });
    auto opened = co_await std::move(opening);
    (void)opened;
}

void WebRtcIntercomMedia::setEvents(IntercomMediaEvents events)
{
    events_ = std::move(events);
}

void WebRtcIntercomMedia::addLocalTracks()
{
    // 0 means no peer, as the page hands out numbers from 1 upwards.
    if (peer_) {
        page_->send(peerEpoch_, QStringLiteral("addLocalTracks"), Json::array({ peer_ }));
    }
}

void WebRtcIntercomMedia::enableRemoteAudio()
{
    if (peer_) {
        page_->send(peerEpoch_, QStringLiteral("enableRemoteAudio"), Json::array({ peer_ }));
    }
}

Task<QString> WebRtcIntercomMedia::createOffer(IntercomDescriptionRequest request)
{
    co_return co_await describe(QStringLiteral("createOffer"), request);
}

Task<QString> WebRtcIntercomMedia::createAnswer(IntercomDescriptionRequest request)
{
    co_return co_await describe(QStringLiteral("createAnswer"), request);
}

// Shared by offer and answer, which differ only in the method name. An answer that is not text, or
// is empty, counts as a failure, so the caller never receives an empty description.
Task<QString> WebRtcIntercomMedia::describe(QString method, IntercomDescriptionRequest request)
{
    if (!peer_) {
        throw IntercomMediaUnavailable();
    }
    std::shared_ptr<WebRtcIntercomMediaPage> page = page_;
    Json args = Json::array({ peer_, descriptionRequest(request) });
    auto sdp = co_await page->call(peerEpoch_, method, std::move(args));
    const std::optional<QString> description = json::asText(sdp);
    if (!description || description->isEmpty()) {
        throw IntercomMediaUnavailable();
    }
    co_return *description;
}

Task<> WebRtcIntercomMedia::setLocalDescription(QString type, QString sdp)
{
    Json args = Json::array({ peer_, text(type), text(sdp) });
    co_await callPeer(QStringLiteral("setLocalDescription"), std::move(args));
}

Task<> WebRtcIntercomMedia::setRemoteDescription(QString type, QString sdp)
{
    Json args = Json::array({ peer_, text(type), text(sdp) });
    co_await callPeer(QStringLiteral("setRemoteDescription"), std::move(args));
}

Task<> WebRtcIntercomMedia::addRemoteCandidate(IntercomCandidate candidate)
{
    Json line = Json::object();
    line["candidate"] = text(candidate.candidate);
    // A missing value is sent as JSON null, not left out: with an sdpMid of "0" and no index, the
    // line carries "sdpMid": "0" and "sdpMLineIndex": null.
    line["sdpMid"] = candidate.sdpMid ? text(*candidate.sdpMid) : Json();
    line["sdpMLineIndex"] = candidate.sdpMLineIndex ? Json(*candidate.sdpMLineIndex) : Json();
    Json args = Json::array({ peer_, std::move(line) });
    co_await callPeer(QStringLiteral("addRemoteCandidate"), std::move(args));
}

// The callers put peer_ into args before it is checked here. With no peer those args hold 0, but
// the throw comes before anything is sent.
Task<> WebRtcIntercomMedia::callPeer(QString method, Json args)
{
    if (!peer_) {
        throw IntercomMediaUnavailable();
    }
    std::shared_ptr<WebRtcIntercomMediaPage> page = page_;
    auto done = co_await page->call(peerEpoch_, method, std::move(args));
    (void)done;
}

void WebRtcIntercomMedia::setLocalTracksEnabled(bool enabled)
{
    if (microphone_) {
        page_->send(microphoneEpoch_, QStringLiteral("setLocalTracksEnabled"), Json::array({ enabled }));
    }
}

void WebRtcIntercomMedia::closePeer()
{
    // peer_ is zeroed first and the listener removed before the page is told, so nothing more is
    // heard from this peer. Handlers and the audio flag are reset even when no peer was open.
    const int peer = std::exchange(peer_, 0);
    if (peer) {
        page_->forget(peer);
        page_->send(peerEpoch_, QStringLiteral("closePeer"), Json::array({ peer }));
    }
    events_ = {};
    remoteAudio_ = false;
}

void WebRtcIntercomMedia::playAlert()
{
    // begin() makes a view if there is none, so the alert needs no microphone, peer or epoch.
    page_->begin(QStringLiteral("playAlert"), Json::array());
}

// Sorts a page event to its handler; unknown kinds and remote tracks other than audio are ignored.
// The page also sends a "failed" connection state through here when its view goes. No member may
// be used after a handler has run.
void WebRtcIntercomMedia::heard(const Json &event)
{
    const QString kind = json::textOr(event, "event");
    // Copies: the controller may let this media go from inside a handler.
    if (kind == u"candidate") {
        IntercomCandidate candidate;
        candidate.candidate = json::textOr(event, "candidate");
        candidate.sdpMid = json::text(event, "sdpMid");
        if (const std::optional<qint64> index = json::integer(event, "sdpMLineIndex")) {
            candidate.sdpMLineIndex = int(*index);
        }
        const auto handler = events_.localCandidate;
        if (handler) {
            handler(std::move(candidate));
        }
    } else if (kind == u"connectionState" || kind == u"iceConnectionState") {
        const auto handler
            = kind == u"connectionState" ? events_.connectionState : events_.iceConnectionState;
        if (handler) {
            handler(json::textOr(event, "state"));
        }
    } else if (kind == u"remoteTrack" && json::textOr(event, "kind") == u"audio") {
        // Set before the handler runs, because this object may no longer exist afterwards.
        remoteAudio_ = true;
        const auto handler = events_.remoteAudioTrack;
        if (handler) {
            handler();
        }
    }
}

IntercomMediaMaker webRtcIntercomMediaMaker(ChromeWebViewMaker makeView)
{
    // The maker and each media made from it share ownership of the page. No view exists yet; the
    // first call that needs one makes it.
    auto page = std::make_shared<WebRtcIntercomMediaPage>(std::move(makeView));
    return [page]() -> std::unique_ptr<IntercomMedia> { return std::make_unique<WebRtcIntercomMedia>(page); };
}

} // namespace rarade
