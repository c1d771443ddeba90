/*
 * Drives the intercom controller through whole calls against a scripted office node, fake audio
 * and a clock moved by hand. The fixture signs a session in, builds the controller over it and
 * lets its first poll run. A test then changes what the node answers, moves time on or fires a
 * media event, and reads the controller's state, the requests the node recorded and the audio log.
 * Node answers must be in place before the step that asks for them. Tests that loop over cases
 * drop the controller between them, because node and clock are shared.
 */
#include "app/support_desk/intercom_controller.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/signed_in_session.h"
#include "tests/support_desk/intercom_fakes.h"

#include <gtest/gtest.h>

namespace rarade::test {
namespace {

using namespace std::chrono_literals;

class IntercomControllerTest : public ::testing::Test {
protected:
    void SetUp() override { start(userPrincipal(7)); }

    // May be called again by a test that needs another principal, but only before make(): it
    // replaces session_ and node_, and a controller keeps using the session it was built with.
    void start(const Json &principal)
    {
        session_ = sessionWithNode(server_, principal, time_, node_);
        ASSERT_TRUE(node_);
    }

    OfficeIntercomController &make()
    {
        // The new controller is constructed before the assignment destroys the old one. Tests that
        // need a second one therefore reset controller_ first, so that two controllers never poll
        // the same node at once.
        controller_
            = std::make_unique<OfficeIntercomController>(*session_, time_, time_, fakeMediaMaker(log_));
        settle();
        return *controller_;
    }
    static void settle()
    {
        // The condition is never true and the result is dropped: the call is made only to let
        // pending work run. The manual clock does not move, so no timer comes due here.
        settlesWithoutWaiting([] { return false; }, 6);
    }
    void advance(Milliseconds by)
    {
        // Timers that come due only start work; settling afterwards lets their requests and
        // replies finish before the test looks.
        time_.advance(by);
        settle();
    }
    void poll() { advance(OfficeIntercomController::pollInterval); }

    // An incoming call adopted at the first poll.
    OfficeIntercomController &ringing()
    {
        // The state has to be set before make(), because the first poll runs inside it.
        node_->state(stateOf(Json::array(), Json::array({ callRecord(firstCallId, "ringing", true) })));
        return make();
    }
    // The same call answered: media set up, waiting for the caller's offer.
    OfficeIntercomController &answered()
    {
        OfficeIntercomController &intercom = ringing();
        node_->reply(QStringLiteral("POST"), callPathOf(firstCallId, "accept"),
            json::compact(callRecord(firstCallId, "active", true)));
        // The state changes together with the accept reply, so that polls made after the answer
        // also report the call as active.
        node_->state(stateOf(Json::array(), Json::array({ callRecord(firstCallId, "active", true) })));
        intercom.accept();
        settle();
        return intercom;
    }
    // An outgoing call to colleague "12", placed and offered.
    OfficeIntercomController &dialled()
    {
        node_->state(stateOf(Json::array({ contact("12", "Salim", true) }), Json::array()));
        node_->reply(QStringLiteral("POST"), QStringLiteral("/intercom/calls"),
            json::compact(callRecord(firstCallId, "ringing", false)));
        OfficeIntercomController &intercom = make();
        intercom.dial(QStringLiteral("12"));
        settle();
        // The call joins the node's state once it has been placed. If it stayed out, the following
        // polls would count it as missing, and two of those in a row end a call.
        node_->state(stateOf(Json::array({ contact("12", "Salim", true) }),
            Json::array({ callRecord(firstCallId, "ringing", false) })));
        return intercom;
    }
    int ends() const { return node_->count(QStringLiteral("POST"), callPathOf(firstCallId, "end")); }
    std::vector<IntercomRequest> signalsSent() const
    {
        return node_->posts(callPathOf(firstCallId, "signal"));
    }

    // Members are destroyed in reverse order, so the controller goes first, while the log, session
    // and clock it was given still exist.
    FakeOfficeServer server_;
    ManualTime time_;
    // Not owned here: the session's client gets the node from the router factory, and this pointer
    // is good for as long as that session lives.
    IntercomNode *node_ = nullptr;
    std::unique_ptr<AppSession> session_;
    FakeMediaLog log_;
    std::unique_ptr<OfficeIntercomController> controller_;
};

TEST_F(IntercomControllerTest, AdoptsTheFirstRingingCallAndRingsUntilAnswered)
{
    node_->state(stateOf(Json::array({ contact("12", "Salim", true) }),
        Json::array({ callRecord(firstCallId, "ringing", true, "Salim"),
            callRecord(secondCallId, "ringing", true, "Huda") })));
    OfficeIntercomController &intercom = make();
    ASSERT_TRUE(intercom.call());
    EXPECT_EQ(json::textOr(*intercom.call(), "id"), firstCallId);
    EXPECT_EQ(intercom.message(), u"incoming");
    EXPECT_TRUE(intercom.online());
    EXPECT_TRUE(intercom.incoming() && intercom.ringing());
    EXPECT_EQ(intercom.peerName(), u"Salim");
    EXPECT_EQ(intercom.contacts().size(), 1u);
    EXPECT_EQ(log_.alerts, 1);

    poll(); // 2 s: the second call is still ignored, no new alert
    EXPECT_EQ(json::textOr(*intercom.call(), "id"), firstCallId);
    EXPECT_EQ(log_.alerts, 1);
    // The alert repeats every 3 s: one at adoption, none at the 2 s poll, the second at 3 s.
    advance(1s);
    EXPECT_EQ(log_.alerts, 2);

    node_->reply(QStringLiteral("POST"), callPathOf(firstCallId, "accept"),
        json::compact(callRecord(firstCallId, "active", true, "Salim")));
    intercom.accept();
    settle();
    ASSERT_EQ(node_->posts(callPathOf(firstCallId, "accept")).size(), 1u);
    // IntercomNode records an empty body as null, so this tells an explicit {} from a request with
    // no body.
    EXPECT_EQ(node_->posts(callPathOf(firstCallId, "accept")).front().body, Json::object());
    EXPECT_EQ(intercom.message(), u"connecting");
    EXPECT_TRUE(intercom.hasPeer());
    // Still ringing, the call would have alerted at 6, 9 and 12 s. The node's state goes on
    // listing it as ringing, so this also shows that a poll does not restart the alert after an
    // answer.
    advance(9s);
    EXPECT_EQ(log_.alerts, 2);
}

TEST_F(IntercomControllerTest, ACallMissingFromTwoPollsEndsWithoutARequest)
{
    OfficeIntercomController &intercom = ringing();
    node_->state(stateOf(Json::array(), Json::array()));
    poll();
    EXPECT_TRUE(intercom.call()) << "one missing poll keeps the call";
    poll();
    EXPECT_FALSE(intercom.call());
    EXPECT_EQ(intercom.message(), u"ended");
    // The node has already dropped the call, so there is nothing to hang up and no POST is sent.
    EXPECT_EQ(node_->writes(), 0);
}

// Each case plays a string of polls and counts those after which the call is still there. With
// "fff" the call is left after the first and second and gone after the third, which gives 2. With
// "ffgff" the good poll starts the count again, so the last two failures are not enough and all 5
// are survived.
TEST_F(IntercomControllerTest, FailedPollsEndOnlyAnUnconnectedCallAtTheThird)
{
    const struct {
        const char *name;
        bool connected;
        const char *polls; // f: failed, g: good
        int survives; // polls the call survives
    } cases[] = {
        { "three failures", false, "fff", 2 },
        { "a good poll resets the count", false, "ffgff", 5 },
        { "connected", true, "ffffffffff", 10 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OfficeIntercomController &intercom = answered();
        if (c.connected) {
            log_.fireState(QStringLiteral("connected"));
        }
        // A copy, because the entry in replies is overwritten on each turn of the loop and put
        // back for a good poll.
        const IntercomReply good = node_->replies.at(QStringLiteral("GET /intercom/state"));
        int polls = 0;
        for (const char *p = c.polls; *p; ++p) {
            node_->replies[QStringLiteral("GET /intercom/state")]
                = *p == 'f' ? IntercomReply { .refuse = true } : good;
            poll();
            EXPECT_EQ(intercom.online(), *p == 'g');
            if (intercom.call()) {
                ++polls;
            }
        }
        EXPECT_EQ(polls, c.survives);
        if (c.survives < int(strlen(c.polls))) {
            EXPECT_EQ(intercom.message(), u"connection_failed");
            EXPECT_FALSE(intercom.hasPeer());
        }
        // Ending after failed polls stays local: the node was not answering, and no end request is
        // tried.
        EXPECT_EQ(ends(), 0);
        controller_.reset();
        // ends() counts over all recorded requests, so what one case sent must not reach the next.
        node_->requests.clear();
    }
}

// A null state leaves the good state reply in place, so that only the events reply is malformed.
// One normal poll comes first, to show that online turns false because of the bad reply.
TEST_F(IntercomControllerTest, RepliesOfTheWrongShapeAreFailedPolls)
{
    const struct {
        const char *name;
        const char *state;
        const char *events;
    } cases[] = {
        { "contacts as an object", R"({"contacts":{"id":"1"},"calls":[]})", "{}" },
        { "a call that is not an object", R"({"calls":[1]})", "{}" },
        { "cursor as text", nullptr, R"({"events":[],"cursor":"4"})" },
        { "events as an object", nullptr, R"({"events":{"kind":"offer"}})" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OfficeIntercomController &intercom = answered();
        poll();
        ASSERT_TRUE(intercom.online());
        if (c.state) {
            node_->reply(QStringLiteral("GET"), QStringLiteral("/intercom/state"), c.state);
        }
        node_->reply(QStringLiteral("GET"), callPathOf(firstCallId, "events"), c.events);
        poll();
        EXPECT_FALSE(intercom.online());
        EXPECT_TRUE(intercom.call()) << "a single failure keeps the call";
        controller_.reset();
        // answered() sets the state and accept replies again but not the events reply. Left
        // behind, a malformed one would fail the next case's normal poll.
        node_->replies.clear();
    }
}

TEST_F(IntercomControllerTest, OnlyHostCandidatesAreSentAndOnlyAfterTheOffer)
{
    node_->holds[callPathOf(firstCallId, "signal")] = Completion<>();
    // A copy taken now, because the node erases its entry when the first request to that path
    // arrives. Completing the copy releases that request.
    Completion<> offerHeld = node_->holds.begin()->second;
    OfficeIntercomController &intercom = dialled();
    ASSERT_EQ(node_->posts(QStringLiteral("/intercom/calls")).size(), 1u);
    EXPECT_EQ(node_->posts(QStringLiteral("/intercom/calls")).front().body, (Json { { "user_id", "12" } }));
    EXPECT_EQ(intercom.message(), u"calling");
    // The node records a request before it waits, so the held offer is already counted.
    ASSERT_EQ(signalsSent().size(), 1u) << "the offer waits at the node";

    // The first candidate is server reflexive (typ srflx) and is dropped for good; the second is a
    // host candidate and is kept back while the offer is unanswered. The count therefore stays at
    // 1 until offerHeld completes, and then rises by one, not two.
    log_.fireCandidate(
        QStringLiteral("candidate:1 1 udp 1686052607 203.0.113.5 40000 typ srflx raddr 0.0.0.0"));
    log_.fireCandidate(
        QStringLiteral("candidate:1 1 udp 2122260223 192.168.1.10 54321 typ host generation 0"));
    settle();
    EXPECT_EQ(signalsSent().size(), 1u);
    offerHeld.complete();
    settle();

    const std::vector<IntercomRequest> sent = signalsSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, (Json { { "kind", "offer" }, { "sdp", "v=0 offer" } }));
    EXPECT_EQ(sent[1].body,
        (Json { { "kind", "candidate" },
            { "candidate", "candidate:1 1 udp 2122260223 192.168.1.10 54321 typ host generation 0" },
            { "sdpMid", "0" }, { "sdpMLineIndex", 0 } }));

    // The media was asked for voice processing, no camera, no ICE servers and receive-only video off.
    ASSERT_TRUE(log_.audioRequest && log_.peerConfiguration);
    EXPECT_TRUE(log_.audioRequest->echoCancellation && log_.audioRequest->noiseSuppression
        && log_.audioRequest->autoGainControl);
    EXPECT_FALSE(log_.audioRequest->video);
    EXPECT_TRUE(log_.peerConfiguration->iceServers.isEmpty());
    EXPECT_EQ(log_.peerConfiguration->sdpSemantics, u"unified-plan");
    ASSERT_EQ(log_.descriptionRequests.size(), 1u);
    EXPECT_TRUE(log_.descriptionRequests[0].receiveAudio);
    EXPECT_FALSE(log_.descriptionRequests[0].receiveVideo);
    // Tracks come before the offer because an offer describes the tracks the connection has when
    // it is created.
    EXPECT_EQ(log_.steps, (QStringList { u"tracks added"_qs, u"local offer v=0 offer"_qs }));
}

// One events reply carries two candidates ahead of the offer. A peer connection cannot take a
// candidate before its remote description, so the controller keeps them and applies a, then b,
// once the offer is set, and answers last.
TEST_F(IntercomControllerTest, CandidatesBeforeTheOfferAreAppliedInOrderRightAfterIt)
{
    OfficeIntercomController &intercom = answered();
    const Json events
        = Json { { "events",
                     Json::array({ Json { { "kind", "candidate" }, { "candidate", "a typ host" },
                                       { "sdpMid", "0" }, { "sdpMLineIndex", 0 } },
                         Json { { "kind", "candidate" }, { "candidate", "b typ host" }, { "sdpMid", nullptr },
                             { "sdpMLineIndex", nullptr } },
                         Json { { "kind", "offer" }, { "sdp", "v=0 theirs" } } }) },
              { "cursor", 3 } };
    node_->reply(QStringLiteral("GET"), callPathOf(firstCallId, "events"), json::compact(events));
    poll();
    EXPECT_EQ(log_.steps,
        (QStringList { u"tracks added"_qs, u"remote offer v=0 theirs"_qs, u"candidate a typ host 0 0"_qs,
            u"candidate b typ host null -1"_qs, u"local answer v=0 answer"_qs }));
    const std::vector<IntercomRequest> sent = signalsSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, (Json { { "kind", "answer" }, { "sdp", "v=0 answer" } }));

    node_->reply(QStringLiteral("GET"), callPathOf(firstCallId, "events"), "{}");
    poll();
    ASSERT_GE(node_->requests.size(), 1u);
    // The cursor 3 from the previous reply comes back as the after parameter, so that the same
    // events are not asked for again. The events request is the last one of a poll.
    EXPECT_EQ(node_->requests.back().after, u"3");
    EXPECT_EQ(intercom.message(), u"connecting");
}

TEST_F(IntercomControllerTest, ACandidateFailingOfflineIsTriedThreeTimesThenEndsTheCall)
{
    // A script replaces the reply table completely, so the function looks up replies itself for
    // the requests it does not fail.
    node_->script = [this](const IntercomRequest &request) {
        if (request.path.endsWith(u"/signal") && json::textOr(request.body, "kind") == u"candidate") {
            return offlineReply();
        }
        return node_->replies.count(request.method + u' ' + request.path)
            ? node_->replies.at(request.method + u' ' + request.path)
            : IntercomReply {};
    };
    OfficeIntercomController &intercom = dialled();
    // One less than the signals sent, because the first is the offer.
    const auto candidates = [this] { return int(signalsSent().size()) - 1; };
    log_.fireCandidate(QStringLiteral("candidate:1 1 udp 2122260223 192.168.1.10 54321 typ host"));
    settle();
    EXPECT_EQ(candidates(), 1);
    // The waits are 150 ms and then 300 ms, so the tries fall at 0, 150 and 450 ms. Each is
    // checked 1 ms early and again on time. The third failure ends the call at once.
    advance(149ms);
    EXPECT_EQ(candidates(), 1);
    advance(1ms);
    EXPECT_EQ(candidates(), 2);
    advance(299ms);
    EXPECT_EQ(candidates(), 2);
    EXPECT_TRUE(intercom.call());
    advance(1ms);
    EXPECT_EQ(candidates(), 3);
    EXPECT_FALSE(intercom.call());
    EXPECT_EQ(intercom.message(), u"connection_failed");
    ASSERT_EQ(ends(), 1);
    EXPECT_EQ(node_->posts(callPathOf(firstCallId, "end")).front().body, Json::object());
}

TEST_F(IntercomControllerTest, AConnectionThatNeverComesIsHungUpAtThePollAfterThirtyFiveSeconds)
{
    OfficeIntercomController &intercom = answered();
    // The limit is looked at during a poll. At 34 s the call is within it, and the next poll, at
    // 36 s, is the first one past 35 s.
    advance(34s);
    EXPECT_TRUE(intercom.call());
    poll(); // 36 s after media set-up
    EXPECT_FALSE(intercom.call());
    EXPECT_EQ(intercom.message(), u"connection_failed");
    EXPECT_EQ(ends(), 1);
}

// A connection that returns at 4 s cancels the countdown. Otherwise the call ends at 5 s, between
// the polls at 4 and 6 s, so the end does not wait for a poll.
TEST_F(IntercomControllerTest, ADisconnectLastingFiveSecondsEndsTheCall)
{
    for (const bool reconnects : { false, true }) {
        SCOPED_TRACE(reconnects ? "reconnects" : "stays disconnected");
        OfficeIntercomController &intercom = answered();
        log_.fireState(QStringLiteral("connected"));
        EXPECT_EQ(intercom.message(), u"connected");
        log_.fireState(QStringLiteral("disconnected"));
        advance(4s);
        if (reconnects) {
            log_.fireState(QStringLiteral("connected"));
        }
        advance(1s);
        EXPECT_EQ(bool(intercom.call()), reconnects);
        EXPECT_EQ(ends(), reconnects ? 0 : 1);
        if (!reconnects) {
            EXPECT_EQ(intercom.message(), u"connection_failed");
        }
        controller_.reset();
        node_->requests.clear();
    }
}

TEST_F(IntercomControllerTest, APhoneNeverPollsOrCalls)
{
    Json principal = userPrincipal(8);
    principal["device"] = Json { { "device_type", "phone" } };
    // Signs in again as a phone. node_ is now a new node with an empty request list, so the last
    // check covers everything this session sent to it.
    start(principal);
    OfficeIntercomController &intercom = make();
    advance(10s);
    intercom.dial(QStringLiteral("12"));
    settle();
    EXPECT_FALSE(intercom.active());
    EXPECT_TRUE(node_->requests.empty());
}

TEST_F(IntercomControllerTest, DialOrAnswerWhilePreparingDoesNothing)
{
    // Held at the node until the end, when both are let go so that nothing is left waiting.
    Completion<> dialHeld;
    Completion<> acceptHeld;
    node_->holds[QStringLiteral("/intercom/calls")] = dialHeld;
    node_->state(stateOf(Json::array({ contact("12", "Salim", true) }), Json::array()));
    OfficeIntercomController &caller = make();
    caller.dial(QStringLiteral("12"));
    settle();
    EXPECT_EQ(caller.message(), u"preparing");
    // The hold applies to one request only, so a second POST would pass straight through and be
    // counted. A count of 1 means that none was made.
    caller.dial(QStringLiteral("12"));
    settle();
    EXPECT_EQ(node_->count(QStringLiteral("POST"), QStringLiteral("/intercom/calls")), 1);
    controller_.reset();

    node_->holds[callPathOf(firstCallId, "accept")] = acceptHeld;
    OfficeIntercomController &callee = ringing();
    callee.accept();
    settle();
    EXPECT_EQ(callee.message(), u"preparing");
    callee.accept();
    settle();
    EXPECT_EQ(node_->count(QStringLiteral("POST"), callPathOf(firstCallId, "accept")), 1);
    dialHeld.complete();
    acceptHeld.complete();
    settle();
}

// A change of account works in two steps: the new token makes the controller inactive at once, and
// the session's changed signal then drops the call and closes its audio. Neither step sends an end
// request, and neither does dispose().
TEST_F(IntercomControllerTest, AnotherAccountOrDisposeLeavesTheCallOnTheServer)
{
    OfficeIntercomController &intercom = answered();
    session_->api().setToken(QStringLiteral("tok-other"));
    EXPECT_FALSE(intercom.active());
    EXPECT_TRUE(intercom.call()) << "dropped at the session's notification";
    const size_t before = node_->requests.size();
    poll();
    EXPECT_EQ(node_->requests.size(), before) << "an inactive controller sends nothing";
    Q_EMIT session_->changed();
    EXPECT_FALSE(intercom.call());
    EXPECT_FALSE(intercom.hasPeer());
    EXPECT_EQ(log_.closedPeers, 1);
    EXPECT_EQ(ends(), 0);
    controller_.reset();

    session_->api().setToken(QStringLiteral("tok-1"));
    OfficeIntercomController &again = answered();
    again.dispose();
    // The log runs on across both controllers: 1 from the account change, 2 after dispose().
    // Destroying the first controller in between did not close its peer a second time.
    EXPECT_EQ(log_.closedPeers, 2);
    const size_t disposed = node_->requests.size();
    advance(10s);
    EXPECT_EQ(node_->requests.size(), disposed);
    EXPECT_EQ(ends(), 0);
}

TEST_F(IntercomControllerTest, WithoutAMicrophoneTheCallListensAndMuteDoesNothing)
{
    for (const bool microphone : { true, false }) {
        SCOPED_TRACE(microphone ? "microphone" : "listen only");
        // Assigned in place, since the media maker holds a reference to log_. It must come before
        // answered(), so that the new controller's steps start from an empty list.
        log_ = FakeMediaLog();
        log_.microphoneAllowed = microphone;
        OfficeIntercomController &intercom = answered();
        log_.fireState(QStringLiteral("connected"));
        EXPECT_TRUE(intercom.connected());
        EXPECT_TRUE(intercom.hasPeer());
        EXPECT_EQ(intercom.hasLocalStream(), microphone);
        EXPECT_EQ(log_.steps.contains(u"tracks added"_qs), microphone);
        intercom.toggleMute();
        EXPECT_EQ(intercom.muted(), microphone);
        // Muting disables the local tracks, hence false. Without a microphone the media is not
        // asked at all, and the value stays empty.
        EXPECT_EQ(log_.tracksEnabled, microphone ? std::optional<bool>(false) : std::nullopt);
        intercom.toggleMute();
        EXPECT_FALSE(intercom.muted());
        controller_.reset();
    }
}

// The fake throws when the peer is opened. The call is dropped with call_failed, not
// connection_failed, and the node is told by one end request.
TEST_F(IntercomControllerTest, AnsweringWithoutAudioFailsTheCall)
{
    log_.peerFails = true;
    OfficeIntercomController &intercom = answered();
    EXPECT_FALSE(intercom.call());
    EXPECT_EQ(intercom.message(), u"call_failed");
    EXPECT_EQ(ends(), 1);
}

} // namespace
} // namespace rarade::test
