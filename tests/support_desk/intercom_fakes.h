/*
 * Stands in for the two outer sides of an intercom call, the office node and the audio.
 * IntercomNode is plugged into a session's API client as its router; it records each intercom
 * request, may hold it, and then answers from a script or a reply table. FakeMedia writes what the
 * controller asks of it into a FakeMediaLog owned by the test, and the log in turn fires media
 * events back at the controller. sessionWithNode and fakeMediaMaker connect both to a test, which
 * must keep the log and the clock alive longer than the session and controller.
 */
#pragma once

#include "app/core/json.h"
#include "app/net/office/office_library_router.h"
#include "app/support_desk/intercom_media.h"
#include "tests/support/run_to_end.h"
#include "tests/support/signed_in_session.h"

#include <nlohmann/json.hpp>

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// The office node as the intercom sees it, answering from a script and recording what it was
// sent; and the call's audio as an in-memory fake that records what the controller asked of it.
namespace rarade::test {

inline const QString firstCallId = QStringLiteral("0a1b2c3d-0000-4000-8000-00000000000a");
inline const QString secondCallId = QStringLiteral("0a1b2c3d-0000-4000-8000-00000000000b");

// One recorded request. body is null when the request had none, and after is empty when the query
// has no such parameter.
struct IntercomRequest {
    QString method;
    QString path;
    Json body;
    QString after;
};

// The defaults make a request nobody scripted succeed with an empty object, so a test sets only
// the replies it cares about.
struct IntercomReply {
    int status = 200;
    QByteArray body = "{}";
    // No office node answers: the road's "local_intercom_unavailable".
    bool refuse = false;
};

// An answer with status 503 and an error body, unlike refuse, which throws and gives no response
// at all.
inline IntercomReply offlineReply()
{
    return { .status = 503, .body = R"({"error":{"code":"offline"}})" };
}

class IntercomNode final : public OfficeLibraryRouter {
public:
    // Only intercom() is played here. The other reads and writes return nothing, meaning that this
    // router has no answer for them.
    Task<std::optional<NodeResponse>> get(QString, QString, QString, HttpHeaders, GetOptions) override
    {
        co_return std::nullopt;
    }
    Task<std::optional<NodeResponse>> mutate(
        QString, QString, QString, QString, HttpHeaders, QByteArray) override
    {
        co_return std::nullopt;
    }
    void clearWriteTargets() override { }

    Task<NodeResponse> intercom(QString, QString, QString method, QString path, HttpHeaders, QByteArray body,
        std::optional<url::QueryItems> query) override
    {
        IntercomRequest request { method, path, body.isEmpty() ? Json() : json::parse(body), QString() };
        for (const auto &[name, value] : query.value_or(url::QueryItems {})) {
            if (name == u"after") {
                request.after = value;
            }
        }
        // Recorded before any hold, so a test can see a request that is still waiting for its
        // answer.
        requests.push_back(request);
        if (auto held = holds.find(path); held != holds.end()) {
            // The gate is copied out and its entry erased before the wait, so a hold catches one
            // request, whatever its method, and the next to the same path passes.
            Completion<> gate = held->second;
            holds.erase(held);
            co_await gate;
        }
        IntercomReply reply;
        // The reply is chosen after the wait, so one set while the request was held is the one it
        // gets. A script takes precedence, and the table is then not consulted.
        if (script) {
            reply = script(request);
        } else if (auto found = replies.find(method + u' ' + path); found != replies.end()) {
            reply = found->second;
        }
        if (reply.refuse) {
            throw LocalWriteUnavailable();
        }
        co_return NodeResponse { .status = reply.status, .headers = {}, .body = reply.body };
    }

    void reply(const QString &method, const QString &path, QByteArray body)
    {
        // Replaces an earlier reply for the same method and path. It stays until changed, so each
        // later poll gets it again.
        replies[method + u' ' + path] = IntercomReply { .body = std::move(body) };
    }
    void state(const Json &state)
    {
        reply(QStringLiteral("GET"), QStringLiteral("/intercom/state"), json::compact(state));
    }
    int count(const QString &method, const QString &path) const
    {
        return int(std::count_if(requests.begin(), requests.end(),
            [&](const IntercomRequest &r) { return r.method == method && r.path == path; }));
    }
    // Counts POST only, since polling uses GET; zero means that the controller changed nothing at
    // the node.
    int writes() const
    {
        return int(std::count_if(
            requests.begin(), requests.end(), [](const IntercomRequest &r) { return r.method == u"POST"; }));
    }
    std::vector<IntercomRequest> posts(const QString &path) const
    {
        std::vector<IntercomRequest> found;
        for (const IntercomRequest &r : requests) {
            if (r.method == u"POST" && r.path == path) {
                found.push_back(r);
            }
        }
        return found;
    }

    std::vector<IntercomRequest> requests;
    // Keyed by method, a space and the path, as in "GET /intercom/state"; holds below is keyed by
    // the path alone.
    std::map<QString, IntercomReply> replies;
    std::function<IntercomReply(const IntercomRequest &)> script;
    std::map<QString, Completion<>> holds;
};

inline QString callPathOf(const QString &id, const char *tail)
{
    return QStringLiteral("/intercom/calls/%1/%2").arg(id, QLatin1String(tail));
}

inline Json contact(const char *id, const char *name, bool online)
{
    return Json { { "id", id }, { "name", name }, { "online", online } };
}

inline Json callRecord(const QString &id, const char *status, bool incoming, const char *peer = "Salim")
{
    return Json { { "id", json::toStd(id) }, { "status", status }, { "incoming", incoming },
        { "peer_name", peer } };
}

inline Json stateOf(Json contacts, Json calls)
{
    return Json { { "contacts", std::move(contacts) }, { "calls", std::move(calls) } };
}

// What every fake media of a test did, across calls.
struct FakeMediaLog {
    // Set this and peerFails before the call is answered or dialled, as they are read when the
    // microphone and the peer are opened.
    bool microphoneAllowed = true;
    bool peerFails = false;
    int made = 0;
    int alerts = 0;
    int openPeers = 0;
    int closedPeers = 0;
    int closedMicrophones = 0;
    std::optional<IntercomAudioRequest> audioRequest;
    std::optional<IntercomPeerConfiguration> peerConfiguration;
    std::vector<IntercomDescriptionRequest> descriptionRequests;
    // "local offer …", "remote offer …", "candidate …", "tracks added", in the order asked.
    QStringList steps;
    std::optional<bool> tracksEnabled;
    // The callbacks of the media that set them last. The fire functions below need a controller
    // that has already set up its media, and giving the log a new value drops them.
    IntercomMediaEvents events;

    void fireCandidate(const QString &line)
    {
        events.localCandidate(IntercomCandidate { line, QStringLiteral("0"), 0 });
    }
    void fireState(const QString &state) { events.connectionState(state); }
};

class FakeMedia final : public IntercomMedia {
public:
    explicit FakeMedia(FakeMediaLog &log)
        : log_(log)
    {
        ++log_.made;
    }

    Task<bool> openMicrophone(IntercomAudioRequest request) override
    {
        log_.audioRequest = request;
        // A refused microphone is an ordinary false result, not an exception, so the call can go
        // on listen-only.
        microphone_ = log_.microphoneAllowed;
        co_return microphone_;
    }
    bool hasMicrophone() const override { return microphone_; }
    void closeMicrophone() override
    {
        microphone_ = false;
        ++log_.closedMicrophones;
    }
    Task<> openPeer(IntercomPeerConfiguration configuration) override
    {
        if (log_.peerFails) {
            // Thrown before anything is recorded, so a failed peer leaves openPeers and
            // peerConfiguration as they were.
            throw IntercomMediaUnavailable();
        }
        log_.peerConfiguration = configuration;
        ++log_.openPeers;
        co_return;
    }
    void setEvents(IntercomMediaEvents events) override { log_.events = std::move(events); }
    void addLocalTracks() override { log_.steps << QStringLiteral("tracks added"); }
    void enableRemoteAudio() override { log_.steps << QStringLiteral("remote audio"); }
    Task<QString> createOffer(IntercomDescriptionRequest request) override
    {
        log_.descriptionRequests.push_back(request);
        co_return QStringLiteral("v=0 offer");
    }
    Task<QString> createAnswer(IntercomDescriptionRequest request) override
    {
        log_.descriptionRequests.push_back(request);
        co_return QStringLiteral("v=0 answer");
    }
    Task<> setLocalDescription(QString type, QString sdp) override
    {
        log_.steps << QStringLiteral("local %1 %2").arg(type, sdp);
        co_return;
    }
    Task<> setRemoteDescription(QString type, QString sdp) override
    {
        log_.steps << QStringLiteral("remote %1 %2").arg(type, sdp);
        co_return;
    }
    Task<> addRemoteCandidate(IntercomCandidate candidate) override
    {
        // A missing sdpMid is written as null and a missing line index as -1, which keeps them
        // apart from "0" and 0: "candidate b typ host null -1".
        log_.steps << QStringLiteral("candidate %1 %2 %3")
                          .arg(candidate.candidate, candidate.sdpMid.value_or(QStringLiteral("null")))
                          .arg(candidate.sdpMLineIndex.value_or(-1));
        co_return;
    }
    void setLocalTracksEnabled(bool enabled) override { log_.tracksEnabled = enabled; }
    void closePeer() override { ++log_.closedPeers; }
    void playAlert() override { ++log_.alerts; }

private:
    FakeMediaLog &log_;
    bool microphone_ = false;
};

// A session signed in at the fake server whose office node is a new IntercomNode, set in node.
inline std::unique_ptr<AppSession> sessionWithNode(
    FakeOfficeServer &server, const Json &principal, ManualTime &time, IntercomNode *&node)
{
    ApiClient::Options options;
    // One manual clock serves as both time and timers, so polls, retries and timeouts move only
    // when the test advances it.
    options.clock = &time;
    options.timers = &time;
    // Captures the caller's own pointer variable by reference and fills it when the client builds
    // its router. The client owns the node; the caller only looks at it.
    options.makeRouter = [&node](ManagedHttpClient &) {
        auto made = std::make_unique<IntercomNode>();
        node = made.get();
        return made;
    };
    return signedInSession(server, startedVault(server), principal, time, std::move(options));
}

inline IntercomMediaMaker fakeMediaMaker(FakeMediaLog &log)
{
    // Each call makes a new FakeMedia over the same log, so counts and steps add up across the
    // calls of a test.
    return [&log] { return std::make_unique<FakeMedia>(log); };
}

} // namespace rarade::test
