// The intercom's audio over its media page, without a web engine: the fake view records every call
// into the page and the test posts the page's answers and events.
#include "app/support_desk/webrtc_intercom_media.h"

#include "app/net/session/app_session.h"
#include "app/support_desk/intercom_controller.h"
#include "tests/support/fake_chrome_view.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"
#include "tests/support/signed_in_session.h"
#include "tests/support_desk/intercom_fakes.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QRegularExpression>

namespace rarade::test {
namespace {

// A call script's number, method and arguments, read back the way the page's script reads them.
struct ParsedCall {
    // An answer has to carry this number to complete the call.
    qint64 number = 0;
    QString method;
    // The argument list as parsed JSON, so a test compares values and not their spelling.
    Json args;
};

// For intercom.call(41,"inspect",[]); this gives number 41, method inspect and an empty array. The
// method and the arguments go through the JSON parser, which undoes their escapes.
ParsedCall parseCall(const QString &script)
{
    // The pattern is anchored at both ends, so text before or after the single call is a mismatch.
    // The method's part steps over escaped quotes, and the last part runs to the closing bracket
    // and semicolon, across line breaks too.
    static const QRegularExpression form(
        QStringLiteral(R"(^intercom\.call\((\d+),("(?:[^"\\]|\\.)*"),(.*)\);$)"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = form.match(script);
    if (!match.hasMatch()) {
        // This marks the test as failed without stopping it; the caller goes on with number 0, an
        // empty method and null arguments.
        ADD_FAILURE() << "not a call script: " << script.toStdString();
        return {};
    }
    ParsedCall call;
    call.number = match.captured(1).toLongLong();
    call.method = json::asText(json::parse(match.captured(2).toUtf8())).value_or(QString());
    call.args = json::parse(match.captured(3).toUtf8());
    return call;
}

Json posted(std::initializer_list<std::pair<const char *, Json>> fields)
{
    // Starting from an explicit object keeps the message an object whatever the fields are, even
    // for an empty list. A key given twice keeps its last value.
    Json message = Json::object();
    for (const auto &[key, value] : fields) {
        message[key] = value;
    }
    return message;
}

// Each case is written into a script and read back. A value that broke out of its JSON text would
// either miss the pattern in parseCall or come back changed, so equal arguments show that it
// stayed data.
TEST(WebRtcIntercomCallScript, ValuesReachThePageAsJsonTextOnly)
{
    // These values hold characters with a meaning in JavaScript strings, in HTML or in the call's
    // own syntax. U+2028 and U+2029 are there because JavaScript counts them as line ends.
    const struct {
        const char *name;
        Json args;
    } cases[] = {
        { "quotes and backslashes", Json::array({ R"(a"b\c'd)" }) },
        { "markup", Json::array({ "</script><script>alert(1)</script>" }) },
        { "line breaks of both kinds", Json::array({ "v=0\r\nm=audio\n\u2028\u2029" }) },
        { "a script that would close the call", Json::array({ "\"]);intercom.call(9,\"x\",[" }) },
        { "numbers, nulls and objects", Json::array({ 7, nullptr, Json { { "sdpMid", "0" } } }) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString script
            = WebRtcIntercomMediaPage::callScript(41, QStringLiteral("setRemoteDescription"), c.args);
        const ParsedCall call = parseCall(script);
        EXPECT_EQ(call.number, 41);
        EXPECT_EQ(call.method, u"setRemoteDescription");
        EXPECT_EQ(call.args, c.args);
    }
    // Whatever is not a list of arguments goes in as none.
    EXPECT_EQ(parseCall(WebRtcIntercomMediaPage::callScript(1, QStringLiteral("inspect"), Json("x"))).args,
        Json::array());
}

// The media under test gets its pages from views_.maker(). Scripts it runs are read back with
// scripts() and lastCall(), and the page's side is played with ready(), reply() or a message
// posted by hand.
class WebRtcIntercomMediaTest : public ::testing::Test {
protected:
    FakeChromeView &view() const
    {
        // Use this only while a page exists: the expectation reports a null view but does not stop
        // the function before the view is dereferenced. Tests for a page that has gone ask
        // views_.last() instead.
        FakeChromeView *last = views_.last();
        EXPECT_NE(last, nullptr);
        return *last;
    }
    QStringList scripts() const { return views_.lastRecord().scripts; }
    // Needs at least one script, so the page must have said ready: until then calls are held back
    // and the list is empty.
    ParsedCall lastCall() const { return parseCall(scripts().back()); }
    void ready() { view().post(posted({ { "event", "ready" } })); }
    // Posts the successful form of an answer, for example {"reply":3,"value":true}. A failure has
    // "error" and "message" in place of "value" and is posted by hand where a test needs it.
    void reply(qint64 number, Json value)
    {
        view().post(posted({ { "reply", number }, { "value", std::move(value) } }));
    }
    // Lets what was let go with deleteLater go now.
    static void drain() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // As a member of the fixture it outlives the media and makers that the tests keep as local
    // variables.
    FakeChromeViews views_;
};

// Follows calls from before the page exists to their results: the first one makes the page, ready
// releases the scripts in order, and answers are matched by number and not by arrival.
TEST_F(WebRtcIntercomMediaTest, CallsWaitForThePageAndEachAnswerReachesTheCallOfItsNumber)
{
    std::unique_ptr<WebRtcIntercomMedia> media = WebRtcIntercomMedia::withOwnPage(views_.maker());
    EXPECT_EQ(views_.made(), 0) << "no page before the first call";

    Task<bool> microphone = media->openMicrophone(IntercomAudioRequest {});
    // Started while the microphone call is still waiting, so the single page counted next shows
    // that a second early call joins the page being loaded and does not make another.
    Task<> peer = media->openPeer(IntercomPeerConfiguration {});
    ASSERT_EQ(views_.made(), 1);
    ASSERT_EQ(views_.lastRecord().loads.size(), 1);
    EXPECT_EQ(views_.lastRecord().loads.front(), WebRtcIntercomMediaPage::html());
    EXPECT_TRUE(views_.lastRecord().loads.front().contains(u"Content-Security-Policy"));
    EXPECT_TRUE(scripts().isEmpty()) << "nothing runs before the page says it is ready";

    ready();
    ASSERT_EQ(scripts().size(), 2);
    const ParsedCall first = parseCall(scripts().at(0));
    const ParsedCall second = parseCall(scripts().at(1));
    EXPECT_EQ(first.method, u"openMicrophone");
    EXPECT_EQ(first.args,
        Json::parse(
            R"([{"echoCancellation":true,"noiseSuppression":true,"autoGainControl":true,"video":false}])"));
    EXPECT_EQ(second.method, u"openPeer");
    // The peer's number leads the arguments, so one page can tell several connections apart.
    EXPECT_EQ(second.args,
        Json::array({ media->peer(), Json::parse(R"({"iceServers":[],"sdpSemantics":"unified-plan"})") }));
    EXPECT_NE(first.number, second.number);

    // Out of order, with noise between: each answer completes only the call of its number.
    reply(second.number, true);
    view().post(QStringLiteral("not json"));
    // The sum plus 10 is larger than either number, so no waiting call has it.
    reply(first.number + second.number + 10, false);
    // A number sent as text is no answer. The value is false so that, if it were taken for the
    // microphone's, the expectation of true below would fail.
    view().post(posted({ { "reply", "1" }, { "value", false } }));
    runToEnd(std::move(peer));
    reply(first.number, true);
    EXPECT_TRUE(runToEnd(std::move(microphone)));
    EXPECT_TRUE(media->hasMicrophone());
    // Nothing is left waiting, so the stray answers have neither used up a call nor added one.
    EXPECT_EQ(media->page()->waiting(), 0u);

    Task<QString> offer = media->createOffer(IntercomDescriptionRequest {});
    EXPECT_EQ(lastCall().args,
        Json::array({ media->peer(), Json::parse(R"({"receiveAudio":true,"receiveVideo":false})") }));
    view().post(posted(
        { { "reply", lastCall().number }, { "error", "InvalidStateError" }, { "message", "closed" } }));
    // Written out and not as EXPECT_THROW because the name inside the exception is checked too: it
    // has to be the one the page sent.
    try {
        (void)runToEnd(std::move(offer));
        ADD_FAILURE() << "a failure the page answered is the call's failure";
    } catch (const IntercomPageCallFailed &failure) {
        EXPECT_EQ(failure.name(), u"InvalidStateError");
    }
    Task<QString> answer = media->createAnswer(IntercomDescriptionRequest {});
    // A successful answer of the wrong type: createAnswer needs text, so the number 5 ends in
    // IntercomMediaUnavailable and not in an empty description.
    reply(lastCall().number, 5);
    EXPECT_THROW((void)runToEnd(std::move(answer)), IntercomMediaUnavailable) << "a description is text";

    IntercomCandidate candidate { QStringLiteral("candidate:1 1 udp 2122260223 10.77.0.2 50000 typ host"),
        QStringLiteral("0"), 0 };
    Task<> added = media->addRemoteCandidate(candidate);
    EXPECT_EQ(lastCall().method, u"addRemoteCandidate");
    EXPECT_EQ(lastCall().args[1],
        Json({ { "candidate", json::toStd(candidate.candidate) }, { "sdpMid", "0" },
            { "sdpMLineIndex", 0 } }));
    reply(lastCall().number, true);
    runToEnd(std::move(added));
    // Absent optional values reach the page as JSON null with their keys kept. The candidate above
    // has "0" and 0, which must not be confused with absent.
    Task<> bare = media->addRemoteCandidate(
        IntercomCandidate { QStringLiteral("candidate:2"), std::nullopt, std::nullopt });
    EXPECT_EQ(lastCall().args[1],
        Json({ { "candidate", "candidate:2" }, { "sdpMid", nullptr }, { "sdpMLineIndex", nullptr } }));
    reply(lastCall().number, true);
    runToEnd(std::move(bare));
}

// Two media from one maker share a page. The test covers when that page appears, what each media
// closes as it goes, and what has to be gone before the page is.
TEST_F(WebRtcIntercomMediaTest, OnePageServesEveryCallOfTheMakerAndIsMadeOnlyWhenACallNeedsIt)
{
    IntercomMediaMaker make = webRtcIntercomMediaMaker(views_.maker());
    std::unique_ptr<IntercomMedia> first = make();
    std::unique_ptr<IntercomMedia> second = make();
    // Nothing has been opened yet, so these three have nothing to undo and must not load a page
    // just to tell it so.
    first->setLocalTracksEnabled(false);
    first->closePeer();
    first->closeMicrophone();
    EXPECT_EQ(views_.made(), 0) << "closing what was never opened makes no page";

    // The alert has no task to wait for, yet it is enough to make the page; its script still waits
    // for ready.
    first->playAlert();
    ASSERT_EQ(views_.made(), 1);
    ready();
    EXPECT_EQ(lastCall().method, u"playAlert");
    Task<bool> microphone = second->openMicrophone(IntercomAudioRequest {});
    reply(lastCall().number, true);
    EXPECT_TRUE(runToEnd(std::move(microphone)));
    Task<> peer = second->openPeer(IntercomPeerConfiguration {});
    // Kept now because it is needed after the media is gone, to check that closePeer named this
    // connection.
    const qint64 peerNumber = lastCall().args[0].get<qint64>();
    reply(lastCall().number, true);
    runToEnd(std::move(peer));
    EXPECT_EQ(views_.made(), 1) << "the second call runs in the same page";

    second->addLocalTracks();
    EXPECT_EQ(lastCall().method, u"addLocalTracks");
    second->setLocalTracksEnabled(false);
    EXPECT_EQ(lastCall().method, u"setLocalTracksEnabled");
    EXPECT_EQ(lastCall().args, Json::array({ false }));

    const qsizetype before = scripts().size();
    // Destroying the media adds two scripts, closePeer for its own peer and then closeMicrophone.
    // With before at 5, for instance, they stand at positions 5 and 6.
    second.reset();
    ASSERT_EQ(scripts().size(), before + 2) << "the media closes what it opened when it goes";
    EXPECT_EQ(parseCall(scripts().at(before)).method, u"closePeer");
    EXPECT_EQ(parseCall(scripts().at(before)).args, Json::array({ peerNumber }));
    EXPECT_EQ(parseCall(scripts().at(before + 1)).method, u"closeMicrophone");

    first.reset();
    // The maker shares the page with the media it made, so dropping both media is not enough. The
    // page itself goes through deleteLater, hence the drain before the check.
    make = nullptr;
    drain();
    EXPECT_EQ(views_.last(), nullptr) << "the page goes with the maker and its media";
}

TEST_F(WebRtcIntercomMediaTest, DisposingMediaWithAPageOfItsOwnRemovesThePage)
{
    std::unique_ptr<WebRtcIntercomMedia> media = WebRtcIntercomMedia::withOwnPage(views_.maker());
    // Makes the page without ready ever being posted, so the removal is also shown for a page that
    // is still loading. No drain is needed before the check here.
    media->playAlert();
    ASSERT_NE(views_.last(), nullptr);
    media.reset();
    EXPECT_EQ(views_.last(), nullptr);
}

// Two media on one page each log what they hear. Events are then posted for the first peer, the
// second and an unknown one, and each log may hold only its own.
TEST_F(WebRtcIntercomMediaTest, EventsReachTheCallOfTheirPeerConnectionOnly)
{
    IntercomMediaMaker make = webRtcIntercomMediaMaker(views_.maker());
    std::unique_ptr<WebRtcIntercomMedia> calls[2];
    std::vector<QString> heard[2];
    for (int i = 0; i < 2; ++i) {
        // The maker returns the interface, which the test narrows to reach peer(). The cast holds
        // because this maker makes WebRtcIntercomMedia; release() hands the ownership over to
        // calls[i].
        calls[i].reset(static_cast<WebRtcIntercomMedia *>(make().release()));
        Task<> peer = calls[i]->openPeer(IntercomPeerConfiguration {});
        // Both media use the same page, so only the first turn has to say ready; the second call's
        // script runs straight away.
        if (i == 0) {
            ready();
        }
        reply(lastCall().number, true);
        runToEnd(std::move(peer));
        IntercomMediaEvents events;
        // Copied into the handlers, which live on after this turn of the loop, when a reference to
        // i or to a local would no longer be valid.
        std::vector<QString> *log = &heard[i];
        // Absent values are logged as a dash, so a missing line index differs from index 0: the
        // two candidates below give "candidate c1 typ host 0 0" and "candidate c2 - -".
        events.localCandidate = [log](IntercomCandidate c) {
            log->push_back(
                QStringLiteral("candidate %1 %2 %3")
                    .arg(c.candidate, c.sdpMid.value_or(QStringLiteral("-")),
                        c.sdpMLineIndex ? QString::number(*c.sdpMLineIndex) : QStringLiteral("-")));
        };
        events.connectionState
            = [log](const QString &state) { log->push_back(QStringLiteral("state ") + state); };
        events.iceConnectionState
            = [log](const QString &state) { log->push_back(QStringLiteral("ice ") + state); };
        events.remoteAudioTrack = [log] { log->push_back(QStringLiteral("audio")); };
        calls[i]->setEvents(std::move(events));
    }
    const int one = calls[0]->peer();
    view().post(posted({ { "event", "candidate" }, { "peer", one }, { "candidate", "c1 typ host" },
        { "sdpMid", "0" }, { "sdpMLineIndex", 0 } }));
    view().post(posted({ { "event", "candidate" }, { "peer", one }, { "candidate", "c2" },
        { "sdpMid", nullptr }, { "sdpMLineIndex", nullptr } }));
    // A video track must leave no trace: the log below has a single "audio", which comes from the
    // next message.
    view().post(posted({ { "event", "remoteTrack" }, { "peer", one }, { "kind", "video" } }));
    view().post(posted({ { "event", "remoteTrack" }, { "peer", one }, { "kind", "audio" } }));
    view().post(posted({ { "event", "iceConnectionState" }, { "peer", one }, { "state", "checking" } }));
    view().post(posted({ { "event", "connectionState" }, { "peer", one }, { "state", "connected" } }));
    view().post(
        posted({ { "event", "connectionState" }, { "peer", calls[1]->peer() }, { "state", "failed" } }));
    // No media has peer 99, so this must reach neither log; otherwise "state failed" would turn up
    // in the first or twice in the second.
    view().post(posted({ { "event", "connectionState" }, { "peer", 99 }, { "state", "failed" } }));
    EXPECT_EQ(heard[0],
        (std::vector<QString> { QStringLiteral("candidate c1 typ host 0 0"),
            QStringLiteral("candidate c2 - -"), QStringLiteral("audio"), QStringLiteral("ice checking"),
            QStringLiteral("state connected") }));
    EXPECT_TRUE(calls[0]->hasRemoteAudio());
    EXPECT_EQ(heard[1], (std::vector<QString> { QStringLiteral("state failed") }));

    calls[0]->closePeer();
    // A late event for the number that was just closed. The log stays at the five entries checked
    // above.
    view().post(posted({ { "event", "connectionState" }, { "peer", one }, { "state", "closed" } }));
    EXPECT_EQ(heard[0].size(), 5u) << "a closed call hears nothing more";
}

// A set-up call is brought to an open peer, then its page ends while an offer waits. The old media
// must neither hang nor load a page again; only media made afterwards may do that.
TEST_F(WebRtcIntercomMediaTest, AWaitingCallFailsWhenThePageGoesAndOnlyANewSetUpMakesAnother)
{
    IntercomMediaMaker make = webRtcIntercomMediaMaker(views_.maker());
    std::unique_ptr<IntercomMedia> media = make();
    Task<bool> microphone = media->openMicrophone(IntercomAudioRequest {});
    ready();
    reply(lastCall().number, true);
    ASSERT_TRUE(runToEnd(std::move(microphone)));
    Task<> peer = media->openPeer(IntercomPeerConfiguration {});
    reply(lastCall().number, true);
    runToEnd(std::move(peer));
    std::vector<QString> states;
    IntercomMediaEvents events;
    events.connectionState = [&states](const QString &state) { states.push_back(state); };
    media->setEvents(std::move(events));

    Task<QString> offer = media->createOffer(IntercomDescriptionRequest {});
    // The page ends with the offer unanswered. The waiting task fails, and the media reports
    // "failed" as its connection state once, though the page never posted such an event.
    view().fail();
    EXPECT_THROW((void)runToEnd(std::move(offer)), IntercomMediaUnavailable);
    EXPECT_EQ(states, std::vector<QString> { QStringLiteral("failed") });
    drain();
    EXPECT_EQ(views_.last(), nullptr) << "the page that went is let go";

    // What belonged to the page that went fails at once or is dropped, and makes no new page.
    EXPECT_THROW(runToEnd(media->setRemoteDescription(QStringLiteral("answer"), QStringLiteral("v=0"))),
        IntercomMediaUnavailable);
    // Dropped without an error, as there is no longer a track, peer or microphone to act on. The
    // count of 1 below also covers the clean-up when the media is destroyed.
    media->setLocalTracksEnabled(false);
    media->closePeer();
    media->closeMicrophone();
    media.reset();
    EXPECT_EQ(views_.made(), 1);

    // Comes from the same maker, so the maker stays usable after its page has gone.
    std::unique_ptr<IntercomMedia> next = make();
    Task<bool> again = next->openMicrophone(IntercomAudioRequest {});
    EXPECT_EQ(views_.made(), 2) << "the next set-up makes a new page";
    ready();
    // False is a valid answer and not a failure: the task ends normally with false and the media
    // has no microphone, which a caller can tell from the exception of a lost page.
    reply(lastCall().number, false);
    EXPECT_FALSE(runToEnd(std::move(again))) << "a refused microphone: the call listens only";
    EXPECT_FALSE(next->hasMicrophone());
}

TEST_F(WebRtcIntercomMediaTest, NoPageCanBeMadeSoTheCallFails)
{
    // Every request for a view is refused from here on. The alert has no result and must pass
    // quietly, while both set-up calls end in an exception and do not wait for a page that never
    // comes.
    views_.refuse = true;
    std::unique_ptr<WebRtcIntercomMedia> media = WebRtcIntercomMedia::withOwnPage(views_.maker());
    media->playAlert();
    EXPECT_THROW((void)runToEnd(media->openMicrophone(IntercomAudioRequest {})), IntercomMediaUnavailable);
    EXPECT_THROW(runToEnd(media->openPeer(IntercomPeerConfiguration {})), IntercomMediaUnavailable);
}

// The controller over this media: the page answers every call as an engine would.
class WebRtcIntercomControllerTest : public WebRtcIntercomMediaTest {
protected:
    void SetUp() override
    {
        // Fills node_ as well as returning the session. A failed assertion in SetUp keeps the test
        // body from running with a null node.
        session_ = sessionWithNode(server_, userPrincipal(7), time_, node_);
        ASSERT_TRUE(node_);
    }
    // Settles, answering each call the page has been given and saying ready for each new page.
    void settle()
    {
        // Answering one call can lead the controller to make the next, so running and answering
        // alternate. The fixed number of turns ends the loop even if calls keep coming.
        for (int turn = 0; turn < 20; ++turn) {
            settlesWithoutWaiting([] { return false; }, 4);
            FakeChromeView *page = views_.last();
            // Not a reason to stop: the controller may make its page in a later turn.
            if (!page) {
                continue;
            }
            // A new page has a record of its own, so counting its scripts starts again at 0.
            // Without this reset the first calls of a second page would be skipped and never
            // answered.
            if (page != readied_) {
                readied_ = page;
                answered_ = 0;
                ready();
            }
            const QStringList calls = scripts();
            // The position is kept between settle() calls, so no call is answered twice. Calls
            // caused by these answers are not in this copy of the list and are picked up in the
            // next turn.
            for (; answered_ < calls.size(); ++answered_) {
                const ParsedCall call = parseCall(calls.at(answered_));
                // True is enough for most calls. The microphone gets false, so the call only
                // listens, and createOffer or createAnswer gets text, since a description of any
                // other type is a failure.
                Json value = true;
                if (call.method == u"openMicrophone") {
                    value = false;
                } else if (call.method.startsWith(u"create")) {
                    value = "v=0\r\n";
                }
                reply(call.number, value);
            }
        }
    }

    FakeOfficeServer server_;
    ManualTime time_;
    // Not owned here; it is set by SetUp and lets a test change what the office answers.
    IntercomNode *node_ = nullptr;
    // Declared after the server and the clock it is built on, so it is destroyed before them.
    std::unique_ptr<AppSession> session_;
    FakeChromeView *readied_ = nullptr;
    qsizetype answered_ = 0;
};

// Runs a call through ringing, accepting and the loss of its page, then lets a second call ring.
// It ties the controller's messages to the number of pages made.
TEST_F(WebRtcIntercomControllerTest, ARenderProcessThatEndsFailsTheCallAndTheNextCallGetsANewPage)
{
    node_->state(stateOf(Json::array(), Json::array({ callRecord(firstCallId, "ringing", true) })));
    node_->reply(QStringLiteral("POST"), callPathOf(firstCallId, "accept"),
        json::compact(callRecord(firstCallId, "active", true)));
    OfficeIntercomController intercom(*session_, time_, time_, webRtcIntercomMediaMaker(views_.maker()));
    settle();
    ASSERT_EQ(intercom.message(), u"incoming");
    ASSERT_EQ(views_.made(), 1) << "the first alert makes the page";
    EXPECT_EQ(parseCall(scripts().front()).method, u"playAlert");

    // Changed before accepting, so that a later poll does not report the call as still ringing.
    node_->state(stateOf(Json::array(), Json::array({ callRecord(firstCallId, "active", true) })));
    intercom.accept();
    settle();
    ASSERT_EQ(intercom.message(), u"connecting");
    EXPECT_TRUE(intercom.hasPeer());
    EXPECT_FALSE(intercom.hasLocalStream()) << "refused microphone: listening only";
    EXPECT_EQ(views_.made(), 1);

    // From the page's loss alone the controller has to show the failure, let the call go and tell
    // the office once that it has ended.
    view().fail();
    settle();
    EXPECT_EQ(intercom.message(), u"connection_failed");
    EXPECT_FALSE(intercom.call());
    EXPECT_EQ(node_->count(QStringLiteral("POST"), callPathOf(firstCallId, "end")), 1);
    drain();
    EXPECT_EQ(views_.last(), nullptr);
    EXPECT_EQ(views_.made(), 1) << "releasing the call makes no page";

    node_->state(stateOf(Json::array(), Json::array({ callRecord(secondCallId, "ringing", true) })));
    // The clock is set by hand, so the second ringing call is noticed only once a whole poll
    // interval has been added. Its alert then makes page number two.
    time_.advance(OfficeIntercomController::pollInterval);
    settle();
    EXPECT_EQ(intercom.message(), u"incoming");
    EXPECT_EQ(views_.made(), 2);
    intercom.dispose();
}

} // namespace
} // namespace rarade::test
