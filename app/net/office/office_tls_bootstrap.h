#pragma once

#include "app/core/clock.h"
#include "app/core/task.h"
#include "app/net/office/lan_discovery.h"
#include "app/net/office/office_trust.h"

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// Learning which certificate and which address to trust for an office node on the LAN before
// anything is sent to it: the node's private addresses are looked up, each is asked in turn for the
// office's public profile over plain HTTP on the node's port plus one, and the first profile whose
// signed identity names this very host and vouches, by digest, for the certificate the profile
// carries gives the trust. Nothing is kept between calls.
//
// Failures are FormatError with a code as text: "OFFICE_ADDRESS_INVALID", "OFFICE_TRUST_NOT_CONFIGURED",
// "OFFICE_CERTIFICATE_UNAVAILABLE" (no candidate gave an acceptable profile; why a profile was
// refused is never told), or a TimeoutError when the address lookup overruns.
namespace rarade {

inline constexpr char officeProfilePath[] = "/.well-known/rarade-office";
inline constexpr char officeTrustNotConfigured[] = "OFFICE_TRUST_NOT_CONFIGURED";
inline constexpr char officeCertificateUnavailable[] = "OFFICE_CERTIFICATE_UNAVAILABLE";
inline constexpr char officeProfileUnavailable[] = "OFFICE_PROFILE_UNAVAILABLE";
inline constexpr char officeProfileTooLarge[] = "OFFICE_PROFILE_TOO_LARGE";
inline constexpr char officeProfileTimedOut[] = "Office profile response timed out";

// The verified trust of one office origin.
struct OfficeTlsTrust {
    // The office certificate exactly as the profile carried it.
    QByteArray certificatePem;
    // The private address the profile came from: the only one a pinned connection may use.
    QHostAddress address;
    // The "expires_at" of the office's signed identity; the trust is used only before it.
    QDateTime expiresAt;
};

class OfficeTlsBootstrap {
public:
    using Lookup = std::function<Task<QList<QHostAddress>>(QString host)>;

    struct Options {
        OfficeTrustSettings trust = OfficeTrustSettings::builtIn();
        const Clock *clock = &Clock::system();
        TimerSource *timers = &TimerSource::system();
        // The candidates' source; default: the system's IPv4 lookup (1 s) and the mDNS lookup (3 s)
        // of discovery, run together.
        Lookup lookup;
        // The system's IPv4 lookup of the default lookup; default systemIpv4Lookup.
        Lookup systemLookup;
        // The LAN discovery (mDNS) of the default lookup; default: a new one.
        std::shared_ptr<const LanDiscovery> discovery;
        // Which addresses may be office peers; default privateOfficePeer. Tests widen it to loopback.
        std::function<bool(const QHostAddress &)> privatePeer;
        // The profile's port for a node port; default the next port up.
        std::function<quint16(quint16 nodePort)> profilePort;
    };

    static constexpr int maxCandidates = 6;
    static constexpr qint64 maxProfileBytes = 16384;
    static constexpr qsizetype maxPemCharacters = 8192;
    static constexpr qint64 minCertificateBytes = 256;
    static constexpr qint64 maxCertificateBytes = 8192;
    static constexpr qint64 maxTrustSeconds = 366 * 86400;
    static constexpr Milliseconds lookupLimit { 3000 };
    static constexpr Milliseconds systemLookupLimit { 1000 };
    static constexpr Milliseconds mdnsLookupLimit { 3000 };
    static constexpr Milliseconds fetchLimit { 2000 };
    static constexpr Milliseconds profileResponseTimeout { 2000 };
    static constexpr Milliseconds profileChunkWait { 2000 };
    static constexpr Milliseconds profileConnectTimeout { 1200 };

    OfficeTlsBootstrap();
    explicit OfficeTlsBootstrap(Options options);

    // The trust of the origin of address ("https://rarade-<32 hex>.local:<1024 to 65534>").
    Task<OfficeTlsTrust> discover(QString address) const;

    // The bytes served at officeProfilePath on address:port over plain HTTP, through a client of its
    // own that is closed when the fetch ends. Fails "OFFICE_ADDRESS_INVALID" for an address that is
    // not a private peer or a port outside 1025 to 65535, SocketError "Office profile response timed
    // out" when the headers take longer than responseTimeout, "OFFICE_PROFILE_UNAVAILABLE" unless the
    // status is 200 with at most 16384 bytes announced, "OFFICE_PROFILE_TOO_LARGE" beyond 16384 bytes
    // read, TimeoutError when a chunk takes more than 2 s.
    Task<QByteArray> fetchPublicProfile(
        QHostAddress address, quint16 port, Milliseconds responseTimeout = profileResponseTimeout) const;

    // The private peers among the host's addresses by the default lookup: the system's answers, then
    // mDNS's; a lookup that fails or overruns counts as empty.
    Task<QList<QHostAddress>> lookup(QString host) const;

    struct State;

private:
    std::shared_ptr<const State> state_;
};

} // namespace rarade
