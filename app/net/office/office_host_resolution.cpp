/*
 * Settles which address counts as the office's server. Both resolvers, local and cloud, return an
 * address only after the caller's verification has completed for it. The local one filters
 * addresses by form, then accepts the typed one or a lone discovered one; the cloud one posts the
 * office number, checks that the answer fits the question, and only then verifies. Both platform
 * requests share one bounded fetch. options.timers is a plain pointer and must stay valid until
 * the returned task ends.
 */
#include "app/net/office/office_host_resolution.h"

#include "app/core/errors.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <memory>
#include <vector>

namespace rarade {
namespace {

const QString nilUuid = QStringLiteral("00000000-0000-0000-0000-000000000000");

// True when the verification of address completes within the local limit; its failures and an
// overrun only mean that the address does not count.
Task<bool> trusted(QString address, OfficeVerification verify, OfficeHostResolutionOptions options)
{
    // The form is tested first, so verify is never called for an empty text, an http address or a
    // cloud host.
    if (!eligibleLocalOfficeAddress(address, options.trust)) {
        co_return false;
    }
    try {
        co_await withTimeout(verify(address), OfficeHostResolution::localProofLimit, "Office proof timed out",
            *options.timers);
        co_return true;
    } catch (const std::exception &) {
        co_return false;
    }
}

// Keeps the order of discovery and compares exact text. Repeats must go because the caller wants
// exactly one proved address, and one listed twice would count as two. The limit applies to kept
// entries, not to those read.
QStringList firstDistinct(const QStringList &candidates)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString &candidate : candidates) {
        if (kept.size() == OfficeHostResolution::maxCandidates) {
            break;
        }
        if (!seen.contains(candidate)) {
            seen.insert(candidate);
            kept.append(candidate);
        }
    }
    return kept;
}

// wait covers the headers and then each body chunk anew, so a slow but steady answer may take
// longer in all. unavailable reports an answer refused by its status or declared length, invalid a
// body that outgrows maxBytes while it is read.
struct PlatformFetch {
    Milliseconds wait;
    qint64 maxBytes;
    const char *unavailable;
    const char *invalid;
};

// The answer of a request to the platform's endpoint, never redirected, read within the limits.
Task<QByteArray> fetchFromPlatform(
    HttpTransport &client, HttpRequest request, PlatformFetch limits, TimerSource &timers)
{
    AbortUnlessDone guard;
    request.abort = guard.signal;
    auto response = co_await withTimeout(
        client.send(std::move(request)), limits.wait, "Platform answer headers timed out", timers);
    // A declared length over the limit fails before the body is read; an answer that declares none
    // is caught by the count in the loop. Exactly maxBytes passes: 8192 bytes from the directory
    // do, 8193 do not.
    if (response.status != 200 || (response.contentLength && *response.contentLength > limits.maxBytes)) {
        throw FormatError(limits.unavailable);
    }
    std::shared_ptr<BodyReader> reader(std::move(response.body));
    QByteArray bytes;
    while (reader) {
        auto next = nextChunkWithin(reader, limits.wait, "Platform answer body timed out", timers);
        auto chunk = co_await std::move(next);
        if (!chunk) {
            break;
        }
        bytes += *chunk;
        if (bytes.size() > limits.maxBytes) {
            reader->cancel();
            throw FormatError(limits.invalid);
        }
    }
    // Set only once the body has ended within its limit; a timeout, a refused status or an overrun
    // leaves by exception with done still unset.
    guard.done = true;
    co_return bytes;
}

QByteArray platformUrl(const OfficeHostResolutionOptions &options, const char *path)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(options.trust.platformApiHost);
    if (options.platformPort != 443) {
        url.setPort(options.platformPort);
    }
    url.setPath(QString::fromLatin1(path));
    return url.toEncoded();
}

// Both forms are rebuilt from the office id and compared whole, so an added port or trailing slash
// is refused. The id 12345678-9abc-4def-8123-456789abcdef gives the name
// rarade-123456789abc4def8123456789abcdef under the zone.
bool permittedDirectoryHost(const QString &host, const QString &officeId, const OfficeTrustSettings &trust)
{
    const QString zoned = QStringLiteral("https://rarade-") + QString(officeId).remove(QLatin1Char('-'))
        + QLatin1Char('.') + trust.officeZone;
    const QString hosted
        = QStringLiteral("https://") + trust.platformApiHost + QStringLiteral("/offices/") + officeId;
    return host == zoned || host == hosted;
}

void checkDirectoryAnswer(const Json &answer, const QString &serial, const OfficeTrustSettings &trust)
{
    static const QRegularExpression uuid(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    const auto officeId = json::text(answer, "office_id");
    const auto host = json::text(answer, "host");
    // The tests for a missing id and host must stay ahead of the dereferences. The serial has to
    // come back as sent, which ties the answer to this question, and the nil id needs its own test
    // because it fits the pattern.
    if (json::text(answer, "state") != QStringLiteral("ready") || json::text(answer, "serial") != serial
        || !officeId || !host || !uuid.match(*officeId).hasMatch() || *officeId == nilUuid
        || !permittedDirectoryHost(*host, *officeId, trust)) {
        throw FormatError(officeDirectoryMismatch);
    }
}

} // namespace

bool eligibleLocalOfficeAddress(const QString &address, const OfficeTrustSettings &trust)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https")) {
        return false;
    }
    const QString host = url.host().toLower();
    // The leading dot limits the suffix test to real subdomains: with the zone example.org,
    // a.example.org is refused but myexample.org is not. Only the address is lower-cased here, so
    // the names in trust must be lower case already.
    return !host.isEmpty() && host != trust.platformApiHost && host != trust.officeZone
        && !host.endsWith(QLatin1Char('.') + trust.officeZone);
}

Task<QString> resolveLocalOfficeHost(OfficeDiscovery discover, QString typedAddress,
    OfficeVerification verify, OfficeHostResolutionOptions options)
{
    const QString typed = typedAddress.trimmed();
    const bool typedProved = co_await trusted(typed, verify, options);
    if (typedProved) {
        co_return QString(typed);
    }
    const QStringList found = co_await withTimeout(
        discover(), OfficeHostResolution::discoveryLimit, "Office discovery timed out", *options.timers);
    const QStringList candidates = firstDistinct(found);
    std::vector<Shared<bool>> checks;
    checks.reserve(candidates.size());
    for (const QString &candidate : candidates) {
        // Every check is created before the first is awaited so that they overlap; one after
        // another, twelve limits of 4 s could add up to 48 s.
        checks.emplace_back(trusted(candidate, verify, options));
    }
    QStringList proved;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const bool ok = co_await checks[i].get();
        if (ok) {
            proved.append(candidates[i]);
        }
    }
    // All checks are awaited before this count, since a second proved address must turn success
    // into failure: picking one of two would be a guess.
    if (proved.size() != 1) {
        throw FormatError(officeNotUnambiguous);
    }
    co_return QString(proved.front());
}

Task<QString> resolveRegistrationOfficeHost(OfficeDiscovery discover, QString mode, CloudOfficeResolver cloud,
    QString typedAddress, OfficeVerification verify, OfficeHostResolutionOptions options)
{
    if (mode == QLatin1String("ethernet") || mode == QLatin1String("wifi")) {
        co_return co_await resolveLocalOfficeHost(
            std::move(discover), std::move(typedAddress), std::move(verify), std::move(options));
    }
    if (mode == QLatin1String("auto")) {
        try {
            auto local = co_await resolveLocalOfficeHost(
                std::move(discover), std::move(typedAddress), std::move(verify), std::move(options));
            co_return local;
        } catch (const std::exception &) {
            // Mode auto goes on to the cloud directory whatever failed on the office network.
        }
    }
    // For "auto" this stands after the handler, because C++ forbids co_await inside a catch block.
    // The local error is gone by then, so a failure the caller sees is the cloud's.
    co_return co_await cloud();
}

Task<QString> resolveCloudOfficeHost(HttpTransport &client, QString serial, CloudOfficeVerification verify,
    OfficeHostResolutionOptions options)
{
    // Refuses a bad number before any request: 00042 passes, 00000 and 1234 do not. It stays text
    // throughout, since an integer would lose the leading zeros.
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral("(?!00000)[0-9]{5}")));
    if (!number.match(serial).hasMatch()) {
        throw FormatError(officeSerialInvalid);
    }
    HttpRequest request;
    request.method = "POST";
    request.url = platformUrl(options, officeDirectoryPath);
    request.headers.set("Accept", "application/json");
    request.headers.set("Content-Type", "application/json; charset=utf-8");
    request.body = json::compact(Json { { "serial", json::toStd(serial) } });
    const PlatformFetch limits { OfficeHostResolution::directoryWait, OfficeHostResolution::directoryMaxBytes,
        officeDirectoryUnavailable, officeDirectoryInvalid };
    const QByteArray body = co_await fetchFromPlatform(client, std::move(request), limits, *options.timers);
    const Json answer = json::parse(body);
    if (!answer.is_object()) {
        throw FormatError(officeDirectoryInvalid);
    }
    checkDirectoryAnswer(answer, serial, options.trust);
    const QString host = *json::text(answer, "host");
    // Comes last, so verify sees only an address that matches the office id in the answer. Unlike
    // in the local checks, its failure passes on to the caller.
    co_await withTimeout(
        verify(host, serial), OfficeHostResolution::directoryWait, "Office proof timed out", *options.timers);
    co_return QString(host);
}

Task<Json> fetchCloudRegistrationTerms(HttpTransport &client, OfficeHostResolutionOptions options)
{
    HttpRequest request;
    request.url = platformUrl(options, registrationTermsPath);
    request.headers.set("Accept", "application/json");
    const PlatformFetch limits { OfficeHostResolution::termsWait, OfficeHostResolution::termsMaxBytes,
        registrationTermsUnavailable, registrationTermsInvalid };
    const QByteArray body = co_await fetchFromPlatform(client, std::move(request), limits, *options.timers);
    Json terms = json::parse(body);
    if (!terms.is_object()) {
        throw FormatError(registrationTermsInvalid);
    }
    co_return Json(terms);
}

} // namespace rarade
