/*
 * Decides whether an address may be treated as an office server. Both network entry points run
 * fetchAndVerify, which checks the address before sending anything, reads the body under a size
 * cap and passes the parsed document to verifySignedOfficeIdentity. That function verifies the
 * signature over the raw payload bytes before parsing them, and checkClaims then compares the
 * claims with the address, number and time. isCanonicalServerOfficeUri separates platform
 * addresses with an office path from plain origins, and so affects both the address check and the
 * claim check.
 */
#include "app/net/session/office_identity.h"

#include "app/core/errors.h"

#include <QRegularExpression>
#include <QUrl>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <memory>

namespace rarade {

namespace {

// The UUID patterns below accept this value, so each place that needs a real id excludes it
// separately.
const QString nilUuid = QStringLiteral("00000000-0000-0000-0000-000000000000");

// The pattern must cover the whole text: "[0-9]{5}" accepts "00042" but not "000421".
bool matches(const QString &text, const char *pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)))
        .match(text)
        .hasMatch();
}

bool isSerial(const QString &text)
{
    return matches(text, "[0-9]{5}");
}

// The host as written in an origin: IPv6 addresses in brackets.
QString originHost(const QUrl &url)
{
    // QUrl returns an IPv6 host without its brackets, and only such a host contains a colon: "::1"
    // becomes "[::1]".
    const QString host = url.host(QUrl::FullyEncoded);
    return host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
}

QString portSuffix(const QUrl &url)
{
    // The argument is what QUrl returns when no port is written, so a missing port and an explicit
    // 443 both give an empty suffix, while 8443 gives ":8443".
    const int port = url.port(443);
    return port == 443 ? QString() : QLatin1Char(':') + QString::number(port);
}

// Scheme and host in lower case (QUrl does that), the default port left out, the path as written.
QString normalised(const QUrl &url)
{
    return url.scheme() + QStringLiteral("://") + originHost(url) + portSuffix(url)
        + url.path(QUrl::FullyEncoded);
}

// The address checks every verification starts with; the parsed address.
QUrl checkedAddress(
    const QString &origin, const std::optional<QString> &serial, const OfficeTrustSettings &trust)
{
    if (serial && !isSerial(*serial)) {
        throw FormatError(officeAddressInvalid);
    }
    const QUrl url(origin, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()
        || !url.userInfo().isEmpty()) {
        throw FormatError(officeAddressInvalid);
    }
    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.isEmpty() && path != QLatin1String("/") && !isCanonicalServerOfficeUri(origin, trust)) {
        throw FormatError(officeAddressInvalid);
    }
    // QUrl also reports a query or fragment when only the bare "?" or "#" is present, so those are
    // refused as well.
    if (url.hasQuery() || url.hasFragment()) {
        throw FormatError(officeAddressInvalid);
    }
    return url;
}

// Strict decoding: without the abort flag Qt would skip invalid characters and decode the rest.
// Characters beyond ASCII are refused first, because toLatin1() cannot represent all of them.
// Empty text decodes to an empty array, which the callers' length checks then reject.
QByteArray base64(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 127) {
            throw FormatError("Invalid base64 text");
        }
    }
    auto decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        throw FormatError("Invalid base64 text");
    }
    return std::move(*decoded);
}

// Callers check the lengths first: 32 bytes for the key, 64 for the signature. Ed25519 does its
// own hashing, so OpenSSL gets no digest and the message goes through the one-shot
// EVP_DigestVerify. Results other than 1, including negative error codes, count as not verified.
bool ed25519Verifies(const QByteArray &key, const QByteArray &signature, const QByteArray &message)
{
    using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
    using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
    Key pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                 reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size())),
        EVP_PKEY_free);
    Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    return pkey && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) == 1
        && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
               size_t(signature.size()), reinterpret_cast<const unsigned char *>(message.constData()),
               size_t(message.size()))
        == 1;
}

// A schema written as 1.0 counts as well as 1; a missing value (null) and 1.5 do not.
bool isNumberOne(const Json *value)
{
    if (!value) {
        return false;
    }
    if (value->is_number_float()) {
        return value->get<double>() == 1.0;
    }
    return json::asInteger(*value) == 1;
}

void require(bool rule)
{
    if (!rule) {
        throw FormatError(officeIdentityMismatch);
    }
}

// Applies the claim rules from general to specific: first those for all addresses, then those for
// canonical platform addresses, then those for hosts in the office zone. Any broken rule gives the
// same mismatch error. instant is in seconds since the epoch, like the two time claims.
void checkClaims(const Json &claims, const QUrl &url, const QString &origin, qint64 instant,
    const std::optional<QString> &expectedSerial, const OfficeTrustSettings &trust)
{
    const auto serial = json::text(claims, "serial");
    require(isNumberOne(json::find(claims, "schema")) && serial && isSerial(*serial));
    require(!expectedSerial || *serial == *expectedSerial);

    const bool canonical = isCanonicalServerOfficeUri(origin, trust);
    const QString expectedOrigin = canonical
        ? normalised(url)
        : url.scheme() + QStringLiteral("://") + originHost(url) + portSuffix(url);
    require(json::text(claims, "origin") == expectedOrigin);

    const auto officeId = json::text(claims, "office_id");
    // Only a broad shape is required here; the exact lower-case UUID form is enforced further down
    // for canonical addresses and zone hosts.
    require(officeId && matches(*officeId, "[0-9a-fA-F-]{36}"));

    const auto expiresAt = json::integer(claims, "expires_at");
    const auto notBefore = json::integer(claims, "not_before");
    // The start is included and the end is not: with not_before 100 and expires_at 200, instants
    // 100 to 199 pass and 200 fails.
    require(expiresAt && notBefore && instant < *expiresAt && instant >= *notBefore);

    if (canonical) {
        // Ties the signed id to the id in the path, so a document issued for one office fails at
        // the address of another on the same host.
        require(url.path(QUrl::FullyEncoded) == QStringLiteral("/offices/") + *officeId);
        require(*serial != QLatin1String("00000"));
    }

    const QString host = url.host();
    const QString &zone = trust.officeZone;
    // The leading dot keeps look-alike names out: for a zone "z", the hosts "z" and "a.z" go on to
    // the rules below, while "az" returns here.
    if (host != zone && !host.endsWith(QLatin1Char('.') + zone)) {
        return;
    }
    require(matches(*officeId, "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")
        && *officeId != nilUuid);
    require(*serial != QLatin1String("00000"));
    // The host name follows from the id: "rarade-", the 32 hex digits without hyphens, a dot and
    // the zone. The bare zone host can never equal this, so it fails the next check.
    const QString officeHost
        = QStringLiteral("rarade-") + QString(*officeId).remove(QLatin1Char('-')) + QLatin1Char('.') + zone;
    require(host == officeHost && url.port(443) == 443);
    require(json::text(claims, "origin") == QStringLiteral("https://") + officeHost);
}

Task<Json> fetchAndVerify(
    HttpTransport &client, QString origin, std::optional<QString> serial, OfficeIdentityOptions options)
{
    (void)checkedAddress(origin, serial, options.trust);
    QString base = origin;
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    HttpRequest request;
    request.url = QUrl(base + QLatin1String(officeIdentityPath), QUrl::StrictMode).toEncoded();
    request.headers.set("Accept", "application/json");
    // The request carries this guard's signal, and done is set only after the last chunk. A
    // time-out, a refused status or an oversized body therefore leaves this function with the
    // guard still not done.
    AbortUnlessDone guard;
    request.abort = guard.signal;

    auto response = co_await withTimeout(client.send(std::move(request)), officeIdentityHeaderWait,
        "Office identity headers timed out", *options.timers);
    // The announced length is optional and only allows an early refusal; the loop below counts the
    // bytes that really arrive.
    if (response.status != 200
        || (response.contentLength && *response.contentLength > officeIdentityMaxBytes)) {
        throw FormatError(officeIdentityUnavailable);
    }
    std::shared_ptr<BodyReader> reader(std::move(response.body));
    QByteArray bytes;
    for (;;) {
        auto chunk = co_await nextChunkWithin(
            reader, officeIdentityChunkWait, "Office identity body timed out", *options.timers);
        if (!chunk) {
            break;
        }
        bytes += *chunk;
        // Checked after each chunk, so an endless body is stopped at the first chunk that crosses
        // the limit. Exactly 8192 bytes still pass.
        if (bytes.size() > officeIdentityMaxBytes) {
            reader->cancel();
            throw FormatError(officeIdentityInvalid);
        }
    }
    guard.done = true;
    const Json document = json::parse(bytes);
    if (!document.is_object()) {
        throw FormatError(officeIdentityInvalid);
    }
    // With no instant given, the clock is read after the download, so the validity window is
    // judged when the document has arrived.
    co_return verifySignedOfficeIdentity(document, origin, { .at = std::nullopt, .serial = serial }, options);
}

} // namespace

bool isCanonicalServerOfficeUri(const QString &address, const OfficeTrustSettings &trust)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host() != trust.platformApiHost
        || url.port(443) != 443 || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) {
        return false;
    }
    static const QRegularExpression path(QRegularExpression::anchoredPattern(
        QStringLiteral("/offices/([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})")));
    const QString encodedPath = url.path(QUrl::FullyEncoded);
    const auto match = path.match(encodedPath);
    // The pattern accepts the all-zero id, so it is excluded here. The last comparison uses the
    // encoded host, whereas the check above used the decoded one, so platformApiHost has to equal
    // both forms.
    return match.hasMatch() && match.captured(1) != nilUuid
        && normalised(url) == QStringLiteral("https://") + trust.platformApiHost + encodedPath;
}

bool signedWithOfficeTrustKey(
    const QString &officeTrustKey, const QString &signature, const QByteArray &message)
{
    // Only malformed base64 is turned into false here. Wrong lengths end at the size checks,
    // before OpenSSL is given the bytes.
    try {
        const QByteArray key = base64(officeTrustKey);
        const QByteArray raw = base64(signature);
        return key.size() == 32 && raw.size() == 64 && ed25519Verifies(key, raw, message);
    } catch (const FormatError &) {
        return false;
    }
}

Json verifySignedOfficeIdentity(const Json &document, const QString &origin, const SignedIdentityCheck &check,
    const OfficeIdentityOptions &options)
{
    // Repeated although fetchAndVerify has already done it, because this function can also be
    // called directly with a document.
    const QUrl url = checkedAddress(origin, check.serial, options.trust);
    const auto payloadText = json::text(document, "payload");
    const auto signatureText = json::text(document, "signature");
    if (!payloadText || !signatureText) {
        throw FormatError(officeIdentityInvalid);
    }
    const QByteArray payload = base64(*payloadText);
    const QByteArray key = base64(options.trust.officeTrustKey);
    const QByteArray signature = base64(*signatureText);
    // The signature covers the decoded payload bytes exactly as sent. They are verified before
    // being parsed, so no claim is read from an unsigned payload, and JSON formatting cannot
    // affect the result.
    if (key.size() != 32 || signature.size() != 64 || !ed25519Verifies(key, signature, payload)) {
        throw FormatError(officeIdentityInvalid);
    }
    const Json claims = json::parse(payload);
    if (!claims.is_object()) {
        throw FormatError(officeIdentityInvalid);
    }
    const QDateTime at = check.at ? *check.at : options.clock->nowUtc();
    checkClaims(claims, url, origin, at.toUTC().toSecsSinceEpoch(), check.serial, options.trust);
    return claims;
}

Task<Json> verifyOfficeIdentity(
    HttpTransport &client, QString origin, QString serial, OfficeIdentityOptions options)
{
    return fetchAndVerify(client, std::move(origin), std::move(serial), std::move(options));
}

// Without an expected number, the serial claim must still be five digits but is not compared with
// anything.
Task<Json> verifyDiscoveredOfficeIdentity(
    HttpTransport &client, QString origin, OfficeIdentityOptions options)
{
    return fetchAndVerify(client, std::move(origin), std::nullopt, std::move(options));
}

} // namespace rarade
