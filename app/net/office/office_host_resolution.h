#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/http/http.h"
#include "app/net/office/office_trust.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// Finding the address of the user's office server, and accepting it only once it has proved that
// it belongs to the office. On the office network the typed address is used when it proves itself,
// else exactly one of the servers found by discovery must; through the cloud, the platform's office
// directory names the office's public address for its five-digit number, which must prove itself
// too. Proof is the caller's verification (the signed office identity in practice). The fetch of
// the platform's registration terms sits beside the directory, on the same endpoint.
//
// Failures are FormatError with a code as text (the constants below). Transport failures, time-outs
// and malformed UTF-8 or JSON pass on unchanged. Nothing is remembered between calls.
namespace rarade {

inline constexpr char officeNotUnambiguous[] = "OFFICE_NOT_UNAMBIGUOUS";
inline constexpr char officeSerialInvalid[] = "OFFICE_SERIAL_INVALID";
inline constexpr char officeDirectoryUnavailable[] = "OFFICE_DIRECTORY_UNAVAILABLE";
inline constexpr char officeDirectoryInvalid[] = "OFFICE_DIRECTORY_INVALID";
inline constexpr char officeDirectoryMismatch[] = "OFFICE_DIRECTORY_MISMATCH";
inline constexpr char registrationTermsUnavailable[] = "REGISTRATION_TERMS_UNAVAILABLE";
inline constexpr char registrationTermsInvalid[] = "REGISTRATION_TERMS_INVALID";

inline constexpr char officeDirectoryPath[] = "/api/v1/office-server/resolve";
inline constexpr char registrationTermsPath[] = "/api/v1/office-server/terms";

struct OfficeHostResolution {
    // How long one local candidate may take to prove itself, and discovery as a whole.
    static constexpr Milliseconds localProofLimit = std::chrono::seconds(4);
    static constexpr Milliseconds discoveryLimit = std::chrono::seconds(12);
    static constexpr int maxCandidates = 12;
    // The directory: its headers, the silence between body chunks, and the proof of its answer.
    static constexpr Milliseconds directoryWait = std::chrono::seconds(6);
    static constexpr qint64 directoryMaxBytes = 8192;
    static constexpr Milliseconds termsWait = std::chrono::seconds(15);
    static constexpr qint64 termsMaxBytes = 262144;
};

struct OfficeHostResolutionOptions {
    // platformApiHost and officeZone name the platform's endpoint and the offices' public zone.
    OfficeTrustSettings trust = OfficeTrustSettings::builtIn();
    // Runs every time limit above.
    TimerSource *timers = &TimerSource::system();
    // The port of the platform's endpoint; tests point it at a loopback server.
    quint16 platformPort = 443;
};

// No arguments → the candidate origins found on the office network.
using OfficeDiscovery = std::function<Task<QStringList>()>;
// Completes when origin proved that it is the office's server; fails otherwise.
using OfficeVerification = std::function<Task<>(QString origin)>;
// The same for an address named by the directory, with the office number it was asked for.
using CloudOfficeVerification = std::function<Task<>(QString origin, QString serial)>;
// No arguments → the office's address through the cloud directory.
using CloudOfficeResolver = std::function<Task<QString>()>;

// True for an https address whose host is neither the platform's endpoint nor in the office zone:
// cloud-hosted addresses never count as local servers.
bool eligibleLocalOfficeAddress(const QString &address, const OfficeTrustSettings &trust);

// The typed address (trimmed) when it proves itself within 4 s; else the one discovered candidate
// (of the first 12 distinct ones, checked in parallel, 4 s each) that proves itself. Fails
// "OFFICE_NOT_UNAMBIGUOUS" when none or several do, with a TimeoutError when discovery overruns 12 s.
Task<QString> resolveLocalOfficeHost(OfficeDiscovery discover, QString typedAddress,
    OfficeVerification verify, OfficeHostResolutionOptions options = {});

// Modes "auto", "ethernet" and "wifi" resolve on the office network; "auto" then falls back to the
// cloud resolver, the other two fail as the local resolution did. "cloud" and any other mode use the
// cloud resolver only.
Task<QString> resolveRegistrationOfficeHost(OfficeDiscovery discover, QString mode, CloudOfficeResolver cloud,
    QString typedAddress, OfficeVerification verify, OfficeHostResolutionOptions options = {});

// Asks the platform's office directory for the office's address by its five-digit number and
// returns it once it proved itself (6 s). client must outlive the call.
Task<QString> resolveCloudOfficeHost(HttpTransport &client, QString serial, CloudOfficeVerification verify,
    OfficeHostResolutionOptions options = {});

// The platform's registration terms, a JSON object returned whole. client must outlive the call.
Task<Json> fetchCloudRegistrationTerms(HttpTransport &client, OfficeHostResolutionOptions options = {});

} // namespace rarade
