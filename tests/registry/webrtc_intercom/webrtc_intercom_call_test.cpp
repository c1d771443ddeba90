// Real calls between two media pages of the web engine, inside the process's own network namespace:
// the test relays the offer, the answer and the host candidates as the controller sends them.
#include "app/registry/web_chrome/web_engine_chrome_view.h"
#include "app/support_desk/webrtc_intercom_media.h"
#include "tests/registry/webrtc_intercom/intercom_call_sides.h"
#include "tests/registry/webrtc_intercom/office_network.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPointer>
#include <QWebEnginePage>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using test::processUntil;
using test::runToEnd;

// Tests WebRTC calls end to end over a private network, then how the media page treats the camera
// and the alert. The base fixture skips a test when the namespace could not be made; the call
// fixture adds two sides and a connect step that exchanges descriptions and relays candidates
// until both report connected. What a page does is read from inspect() snapshots, polled where the
// engine changes state on its own time. The hang guard bounds those polls, so a stuck engine fails
// the test instead of blocking it.
constexpr auto hangGuard = test::mediaHangGuard;

// The port stays zero from the value initialisation, so the kernel picks a free one; getsockname
// reads it back into bound, which the sender needs as its destination. The caller owns the
// returned descriptor and closes it.
int udpSocketAt(const char *address, sockaddr_in *bound)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at {};
    at.sin_family = AF_INET;
    ::inet_pton(AF_INET, address, &at.sin_addr);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof at), 0);
    socklen_t size = sizeof at;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&at), &size);
    *bound = at;
    return fd;
}

class OfficeNetwork : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip raised in SetUp keeps the test body from running, so the bodies can rely on wi0,
        // wi1 and lo.
        if (!test::officeNetworkMissing().empty()) {
            GTEST_SKIP() << "no network namespace of its own for this program: "
                         << test::officeNetworkMissing();
        }
    }
};

TEST_F(OfficeNetwork, PacketsBetweenItsAddressesGoOverLoopbackAndNowhereElse)
{
    // Both addresses belong to this one namespace, so the kernel treats the destination as local
    // and routes over lo, not over the veth pair. The exit status is grep's: 0 when the route
    // names lo.
    EXPECT_EQ(std::system("ip -o route get 10.77.0.2 from 10.77.0.1 | grep -q ' dev lo '"), 0);

    sockaddr_in from {};
    sockaddr_in to {};
    const int sender = udpSocketAt("10.77.0.1", &from);
    const int receiver = udpSocketAt("10.77.0.2", &to);
    // With lo down, the veth links are the remaining way for the first datagram. Were it to travel
    // there, it would wait in the receiver's queue ahead of the second one.
    ASSERT_EQ(std::system("ip link set lo down"), 0);
    const char lost = 'L';
    // Dropped, or refused outright: either way it never arrives.
    (void)::sendto(sender, &lost, 1, 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
    // Later tests share this process's namespace, so lo has to be up again for their calls too.
    ASSERT_EQ(std::system("ip link set lo up"), 0);
    const char kept = 'K';
    ASSERT_EQ(::sendto(sender, &kept, 1, 0, reinterpret_cast<sockaddr *>(&to), sizeof to), 1);
    // One path, in order: the first datagram to arrive is the one sent with lo up.
    char got = 0;
    ASSERT_EQ(::recv(receiver, &got, 1, 0), 1);
    // Reading 'L' here would mean that the first datagram found a way around lo.
    EXPECT_EQ(got, kept);
    ::close(sender);
    ::close(receiver);
}

class IntercomCall : public OfficeNetwork {
protected:
    void connect()
    {
        test::CallDescriptions descriptions;
        // The state counts in the message tell a side that reported nothing (0) from one that
        // began connecting and stalled.
        ASSERT_TRUE(test::connectSides(caller_, callee_, &descriptions))
            << "caller " << caller_.states.size() << " states, callee " << callee_.states.size();
        // An audio call must not negotiate video, so neither description may hold a video media
        // section.
        EXPECT_FALSE(descriptions.offer.contains(u"m=video"));
        EXPECT_FALSE(descriptions.answer.contains(u"m=video"));
    }

    test::CallSide caller_;
    test::CallSide callee_;
};

TEST_F(IntercomCall, TwoComputersConnectOverHostCandidatesOfTheOfficeNetworkAndHearEachOther)
{
    connect();
    EXPECT_TRUE(caller_.microphone && callee_.microphone);
    EXPECT_TRUE(caller_.media->hasRemoteAudio());
    EXPECT_TRUE(callee_.media->hasRemoteAudio());
    for (const test::CallSide *side : { &caller_, &callee_ }) {
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(side->gathered.empty());
        for (const IntercomCandidate &candidate : side->gathered) {
            SCOPED_TRACE(candidate.candidate.toStdString());
            EXPECT_TRUE(candidate.candidate.contains(u" typ host"));
            EXPECT_FALSE(candidate.candidate.contains(u".local"));
            EXPECT_TRUE(
                candidate.candidate.contains(u" 10.77.0.1 ") || candidate.candidate.contains(u" 10.77.0.2 "));
        }
    }
    // Playback starts some time after the connection does, so it is polled; a snapshot without a
    // boolean "playing" counts as not playing yet.
    ASSERT_TRUE(processUntil(
        [this] { return json::boolean(callee_.inspect(), "playing").value_or(false); }, hangGuard))
        << "the caller's voice plays at the callee";

    // What toggleMute does: the caller's microphone tracks go disabled in the page.
    caller_.media->setLocalTracksEnabled(false);
    // One snapshot serves both checks below: the tracks held as the microphone and the tracks the
    // peer connection sends must both be disabled, or the voice would still go out. The call
    // itself stays open.
    const Json muted = caller_.inspect();
    // The tracks must still be listed, since muting disables them without releasing them; an empty
    // list would also make the loop prove nothing.
    ASSERT_TRUE(muted.at("microphone").is_array() && !muted.at("microphone").empty());
    for (const Json &track : muted.at("microphone")) {
        EXPECT_EQ(track.at("enabled"), false);
    }
    for (const Json &sender : muted.at("peers").at(0).at("senders")) {
        EXPECT_EQ(sender.at("enabled"), false);
    }

    // Hanging up: both sides release, as the controller's release does.
    for (test::CallSide *side : { &caller_, &callee_ }) {
        side->media->closeMicrophone();
        side->media->closePeer();
        // The page outlives the call, so it can still be asked. A released microphone reads as
        // null, not as an empty array.
        const Json left = side->inspect();
        EXPECT_TRUE(left.at("peers").empty());
        EXPECT_TRUE(left.at("microphone").is_null());
    }

    // Disposing a media object removes its page.
    QPointer<ChromeWebView> view = caller_.view();
    // The guarded pointers are taken while the page exists and turn null when their objects are
    // destroyed. No events are processed between the reset and the checks, so the deletion has to
    // be immediate rather than deferred.
    QPointer<QWebEnginePage> page = static_cast<WebEngineChromeView *>(view.data())->page();
    caller_.media.reset();
    EXPECT_TRUE(view.isNull());
    EXPECT_TRUE(page.isNull());
}

TEST_F(IntercomCall, ACalleeRefusedTheMicrophoneConnectsListeningOnly)
{
    // The page has to exist before its getUserMedia can be replaced, and the replacement must be
    // in place before connect() opens the microphone.
    callee_.start();
    // The refusal as the engine gives it when the microphone is not granted.
    runToEnd(callee_.view()->runScript(QStringLiteral(
                 "navigator.mediaDevices.getUserMedia = function () {"
                 " return Promise.reject(new DOMException('refused', 'NotAllowedError')); }; true;")),
        hangGuard);
    // The callee's openMicrophone ends with false, so open() adds no local tracks for it, yet the
    // peer is opened and answers as usual.
    connect();
    EXPECT_TRUE(caller_.microphone);
    EXPECT_FALSE(callee_.microphone);
    EXPECT_FALSE(callee_.media->hasMicrophone());
    EXPECT_TRUE(callee_.media->hasRemoteAudio()) << "the caller's voice still reaches the callee";
    EXPECT_TRUE(callee_.inspect().at("microphone").is_null());
}

// One side without a call is enough here. The script sets "asking" before the request, so the poll
// can tell a pending request from a settled one, which leaves "granted" or the error's name.
TEST_F(OfficeNetwork, TheMediaPageIsRefusedTheCameraAndPlaysItsAlertWithoutSoundHardware)
{
    test::CallSide side;
    side.start();
    ChromeWebView *view = side.view();
    runToEnd(view->runScript(QStringLiteral(
                 "window.camera = 'asking'; navigator.mediaDevices.getUserMedia({ video: true })"
                 ".then(function () { window.camera = 'granted'; }, function (e) { window.camera = e.name; "
                 "}); true;")),
        hangGuard);
    QString camera;
    ASSERT_TRUE(processUntil(
        [&] {
            // An answer that is not text becomes an empty string, which ends the wait and then
            // fails the comparison below.
            camera = json::asText(runToEnd(view->runScript(QStringLiteral("window.camera")), hangGuard))
                         .value_or(QString());
            return camera != u"asking";
        },
        hangGuard));
    // The engine runs with a fake camera, so this name means that the request was refused; an
    // absent device would give NotFoundError.
    EXPECT_EQ(camera, u"NotAllowedError");

    side.media->playAlert();
    // "running" is the state of an audio context that is processing; one held back by the autoplay
    // rules would stay "suspended".
    ASSERT_TRUE(processUntil([&] { return json::textOr(side.inspect(), "alert") == u"running"; }, hangGuard))
        << "the alert's audio context runs";
}

} // namespace
} // namespace rarade
