/*
 * Obtains the trust for an office origin by trying candidate addresses until one serves a profile
 * that passes every check. discoverTrust drives the work: it checks the origin and the trust key,
 * looks up and filters addresses, then for each one lets fetchProfile bring the bytes and
 * checkedProfile judge them. A candidate's failure only moves the loop on. The options, completed
 * with defaults in the constructor, sit in a shared State that the coroutines hold, so a running
 * call does not depend on the OfficeTlsBootstrap object staying alive.
 */
#include "app/net/office/office_tls_bootstrap.h"

#include "app/core/errors.h"
#include "app/core/json.h"
#include "app/net/http/curl_transport.h"
#include "app/net/office/office_hosts.h"
#include "app/net/session/office_identity.h"

#include <nlohmann/json.hpp>

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>

namespace rarade {

struct OfficeTlsBootstrap::State {
    Options options;

    bool privatePeer(const QHostAddress &address) const { return options.privatePeer(address); }
};

namespace {

using State = OfficeTlsBootstrap::State;
using Options = OfficeTlsBootstrap::Options;

[[noreturn]] void refuse(const char *code)
{
    throw FormatError(code);
}

bool matches(const QString &text, const QString &pattern)
{
    // Anchoring makes the whole text have to fit; otherwise a valid id inside a longer string
    // would match.
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    return expression.match(text).hasMatch();
}

struct Origin {
    QString text; // "https://<host>:<port>"
    QString hostDigits; // the 32 hexadecimal digits after "rarade-"
    QString host;
    quint16 port = 0;
};

// Rebuilds the origin from the parsed host and port, so a path or query in the address has no part
// in the text that the signed identity is checked against.
Origin checkedOrigin(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    // An address without a port reads as 443 and is refused, since the range starts at 1024. It
    // ends at 65534 so that the default profile port, one higher, still fits into 16 bits.
    const int port = url.port(443);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || !managedOfficeHost(url.host())
        || port < 1024 || port > 65534) {
        refuse(officeAddressInvalid);
    }
    Origin origin;
    origin.host = url.host();
    origin.port = quint16(port);
    origin.text = QStringLiteral("https://") + origin.host + QLatin1Char(':') + QString::number(port);
    origin.hostDigits = origin.host.mid(7, 32);
    return origin;
}

// Requires strict base64 of exactly 32 bytes. Because discoverTrust asks this before any lookup,
// an unusable key shows as its own code and not as a row of refused profiles.
void checkTrustKey(const OfficeTrustSettings &trust)
{
    const auto decoded = QByteArray::fromBase64Encoding(
        trust.officeTrustKey.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 32) {
        refuse(officeTrustNotConfigured);
    }
}

// Any refusal of a profile: the caller moves on to the next candidate without telling why.
class ProfileRefused : public FormatError {
public:
    ProfileRefused()
        : FormatError("Office profile refused")
    {
    }
};

void require(bool condition)
{
    if (!condition) {
        throw ProfileRefused();
    }
}

// Checks the shape of the profile, then the signed identity, then what the claims say about
// office, certificate and expiry. The certificate stands outside the identity, so it counts only
// because its digest equals the one in the verified claims; keep every use of claims after the
// verification.
OfficeTlsTrust checkedProfile(
    const QByteArray &bytes, const Origin &origin, const QHostAddress &address, const State &state)
{
    require(!bytes.isEmpty() && bytes.size() <= OfficeTlsBootstrap::maxProfileBytes);
    // This decoding only serves to reject invalid UTF-8; json::parse reads the raw bytes.
    // Stateless makes a sequence cut off at the end an error. The conversion happens on assignment
    // to the QString, so hasError() must be asked after it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes);
    require(!utf8.hasError() && !decoded.isEmpty());
    const Json profile = json::parse(bytes);
    // The checks that follow need "schema", "identity" and "certificate_pem", so a size of 3
    // leaves no room for any other member.
    require(profile.is_object() && profile.size() == 3);
    require(json::integer(profile, "schema") == 1);
    const Json *identity = json::find(profile, "identity");
    require(identity && identity->is_object());
    const auto pem = json::text(profile, "certificate_pem");
    require(pem && pem->size() <= OfficeTlsBootstrap::maxPemCharacters);

    const Options &options = state.options;
    OfficeIdentityOptions identityOptions;
    identityOptions.trust = options.trust;
    identityOptions.clock = options.clock;
    identityOptions.timers = options.timers;
    // Read once, so that the identity check and the expiry bound below judge by the same instant.
    const QDateTime now = options.clock->nowUtc();
    const SignedIdentityCheck check { .at = now, .serial = std::nullopt };
    const Json claims = verifySignedOfficeIdentity(*identity, origin.text, check, identityOptions);

    require(json::text(claims, "serial") != QStringLiteral("00000"));
    const auto officeId = json::text(claims, "office_id");
    // Ties the identity to the host: the id 01234567-89ab-cdef-0123-456789abcdef loses its hyphens
    // and must equal the 32 digits after "rarade-". A profile signed for another office fails
    // here.
    require(officeId
        && matches(*officeId, QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))
        && *officeId != QLatin1String("00000000-0000-0000-0000-000000000000")
        && QString(*officeId).remove(QLatin1Char('-')) == origin.hostDigits);

    const QString trimmed = pem->trimmed();
    // The body's character class has no "-", so a text holding two certificates cannot match. That
    // matters because the whole PEM text is returned as trust, while the digest covers a single
    // certificate.
    static const QRegularExpression block(QRegularExpression::anchoredPattern(QStringLiteral(
        "-----BEGIN CERTIFICATE-----\\r?\\n([A-Za-z0-9+/=\\r\\n]+)-----END CERTIFICATE-----")));
    const auto match = block.match(trimmed);
    require(match.hasMatch());
    QByteArray body = match.captured(1).toLatin1();
    // Line breaks must go before the strict decoding, which fails on any character outside the
    // base64 alphabet.
    body.replace('\r', QByteArray()).replace('\n', QByteArray());
    const auto der = QByteArray::fromBase64Encoding(body, QByteArray::AbortOnBase64DecodingErrors);
    require(der && der.decoded.size() >= OfficeTlsBootstrap::minCertificateBytes
        && der.decoded.size() <= OfficeTlsBootstrap::maxCertificateBytes);
    // The digest covers the decoded certificate, so line wrapping in the PEM does not change it.
    // toHex() writes lower case, and the claim must do the same.
    const QString digest
        = QString::fromLatin1(QCryptographicHash::hash(der.decoded, QCryptographicHash::Sha256).toHex());
    require(json::text(claims, "certificate_sha256") == digest);

    const auto expiresAt = json::integer(claims, "expires_at");
    require(expiresAt.has_value());
    const QDateTime expiry = QDateTime::fromSecsSinceEpoch(*expiresAt, Qt::UTC);
    // Bounds how far ahead the trust may reach: 366 days pass, 367 are refused.
    require(expiry <= now.addSecs(OfficeTlsBootstrap::maxTrustSeconds));
    return OfficeTlsTrust { pem->toUtf8(), address, expiry };
}

// Turns a failure, a timeout included, into an empty list, so that one source failing does not
// cost defaultLookup the answers of the other.
Task<QList<QHostAddress>> orEmpty(Task<QList<QHostAddress>> lookup)
{
    try {
        auto addresses = co_await std::move(lookup);
        co_return addresses;
    } catch (const std::exception &) {
        co_return QList<QHostAddress>();
    }
}

Task<QList<QHostAddress>> defaultLookup(std::shared_ptr<const State> state, QString host)
{
    TimerSource &timers = *state->options.timers;
    // Both lookups are started before either is awaited, so the longer limit of 3 s bounds the
    // wait, not the sum of 4 s.
    auto system = orEmpty(withTimeout(state->options.systemLookup(host),
        OfficeTlsBootstrap::systemLookupLimit, "Office system lookup timed out", timers));
    auto mdns = orEmpty(withTimeout(state->options.discovery->lookupOfficeMdnsAddress(host),
        OfficeTlsBootstrap::mdnsLookupLimit, "Office mDNS lookup timed out", timers));
    auto found = co_await std::move(system);
    auto more = co_await std::move(mdns);
    // The order matters: discoverTrust tries addresses in list order, so the system's answers come
    // first. An address found by both sources stands here twice and is dropped there.
    found += more;
    QList<QHostAddress> peers;
    for (const auto &address : found) {
        if (state->privatePeer(address)) {
            peers.append(address);
        }
    }
    co_return peers;
}

// Closes the fetch's own client, with its connections, however the fetch ends.
struct ClosesClient {
    std::unique_ptr<CurlTransport> client;
    AbortSignal abort;
    ~ClosesClient()
    {
        abort.abort();
        client->close();
    }
};

Task<QByteArray> fetchProfile(
    std::shared_ptr<const State> state, QHostAddress address, quint16 port, Milliseconds responseTimeout)
{
    // 1025 is the profile port of the lowest node port, 1024.
    if (!state->privatePeer(address) || port < 1025) {
        refuse(officeAddressInvalid);
    }
    CurlTransport::Options clientOptions;
    clientOptions.connectTimeout = OfficeTlsBootstrap::profileConnectTimeout;
    clientOptions.direct = true;
    // Declared before the request, the answer and the reader, so these are destroyed first and the
    // client is closed last.
    ClosesClient owned { std::make_unique<CurlTransport>(clientOptions), AbortSignal() };

    HttpRequest request;
    // The URL carries the checked address itself, so no further name lookup takes part.
    request.url
        = "http://" + address.toString().toLatin1() + ':' + QByteArray::number(port) + officeProfilePath;
    request.headers.set("accept", "application/json");
    request.direct = true;
    request.abort = owned.abort;
    TimerSource &timers = *state->options.timers;

    std::optional<HttpResponse> answer;
    try {
        auto response = co_await withTimeout(owned.client->send(std::move(request)), responseTimeout,
            "Office profile headers timed out", timers);
        answer.emplace(std::move(response));
    } catch (const TimeoutError &) {
        // Only late headers are renamed like this; other errors of send() pass through unchanged.
        throw SocketError(officeProfileTimedOut, 0);
    }
    // An announced length is refused early. Without one, the loop below applies the same bound to
    // the bytes really read.
    if (answer->status != 200
        || (answer->contentLength && *answer->contentLength > OfficeTlsBootstrap::maxProfileBytes)) {
        refuse(officeProfileUnavailable);
    }
    std::shared_ptr<BodyReader> reader(std::move(answer->body));
    QByteArray bytes;
    for (;;) {
        // The limit starts anew with each chunk. discoverTrust sets fetchLimit over the whole
        // fetch as well; fetchPublicProfile has just the limits set here.
        auto chunk = co_await nextChunkWithin(
            reader, OfficeTlsBootstrap::profileChunkWait, "Office profile body timed out", timers);
        if (!chunk) {
            break;
        }
        bytes += *chunk;
        if (bytes.size() > OfficeTlsBootstrap::maxProfileBytes) {
            reader->cancel();
            refuse(officeProfileTooLarge);
        }
    }
    co_return bytes;
}

Task<OfficeTlsTrust> discoverTrust(std::shared_ptr<const State> state, QString address)
{
    const Origin origin = checkedOrigin(address);
    const Options &options = state->options;
    checkTrustKey(options.trust);

    auto found = co_await withTimeout(options.lookup(origin.host), OfficeTlsBootstrap::lookupLimit,
        "Office address lookup timed out", *options.timers);
    QList<QHostAddress> candidates;
    QSet<QString> seen;
    for (const auto &candidate : found) {
        // The cap counts accepted candidates, not answers: of four public addresses followed by
        // seven private ones, the first six private ones remain.
        if (candidates.size() == OfficeTlsBootstrap::maxCandidates) {
            break;
        }
        // Filtered here even though defaultLookup does so too, because options.lookup may be the
        // caller's own.
        if (!state->privatePeer(candidate) || seen.contains(candidate.toString())) {
            continue;
        }
        seen.insert(candidate.toString());
        candidates.append(candidate);
    }

    const quint16 profilePort = options.profilePort(origin.port);
    // Strictly one after another, so the earliest acceptable address wins. Six candidates at 2 s
    // each can take about 12 s on top of the lookup.
    for (const auto &candidate : candidates) {
        try {
            auto bytes = co_await withTimeout(
                fetchProfile(state, candidate, profilePort, OfficeTlsBootstrap::profileResponseTimeout),
                OfficeTlsBootstrap::fetchLimit, "Office profile fetch timed out", *options.timers);
            co_return checkedProfile(bytes, origin, candidate, *state);
        } catch (const std::exception &) {
            // A refused or unreachable candidate is passed over silently.
        }
    }
    // Also reached when no candidate was left to try.
    refuse(officeCertificateUnavailable);
}

} // namespace

OfficeTlsBootstrap::OfficeTlsBootstrap()
    : OfficeTlsBootstrap(Options {})
{
}

OfficeTlsBootstrap::OfficeTlsBootstrap(Options options)
{
    auto state = std::make_shared<State>();
    if (!options.privatePeer) {
        options.privatePeer = [](const QHostAddress &address) { return privateOfficePeer(address); };
    }
    if (!options.profilePort) {
        options.profilePort = [](quint16 nodePort) { return quint16(nodePort + 1); };
    }
    if (!options.systemLookup) {
        options.systemLookup = systemIpv4Lookup;
    }
    if (!options.discovery) {
        options.discovery = std::make_shared<LanDiscovery>();
    }
    state->options = std::move(options);
    if (!state->options.lookup) {
        // The function is stored inside the state it needs, so a shared pointer would form a cycle
        // and the state would never be freed. The lock succeeds because discoverTrust holds the
        // state while it calls this.
        std::weak_ptr<const State> weak = state;
        state->options.lookup = [weak](QString host) { return defaultLookup(weak.lock(), std::move(host)); };
    }
    state_ = std::move(state);
}

Task<OfficeTlsTrust> OfficeTlsBootstrap::discover(QString address) const
{
    return discoverTrust(state_, std::move(address));
}

Task<QByteArray> OfficeTlsBootstrap::fetchPublicProfile(
    QHostAddress address, quint16 port, Milliseconds responseTimeout) const
{
    return fetchProfile(state_, std::move(address), port, responseTimeout);
}

Task<QList<QHostAddress>> OfficeTlsBootstrap::lookup(QString host) const
{
    // Goes straight to the default lookup: a custom options.lookup is not asked, though
    // options.systemLookup and options.discovery are.
    return defaultLookup(state_, std::move(host));
}

} // namespace rarade
