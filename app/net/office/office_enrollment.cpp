/*
 * Reads and writes office invitation links and runs the calls that look at, join, create, measure
 * or maintain an office. Calls to an office the client is not configured for build their own
 * request and go through a bounded exchange that treats non-200 or oversized answers as unusable,
 * while diagnostic calls start from the client's own headers and maintenance and registration use
 * the client's request methods. Registration and creation check the office's signed identity
 * before they go on. Calls that take a request guard check it again after waiting, so a result is
 * not reported for a context that has changed meanwhile.
 */
#include "app/net/office/office_enrollment.h"

#include "app/core/errors.h"
#include "app/native/hardware_serial.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/http/whole_exchange.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace rarade {
namespace {

// The pattern is anchored at both ends, so the whole text must fit; a trailing newline makes it
// fail too.
bool matches(const QString &text, const char *pattern)
{
    const QRegularExpression expression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
    return expression.match(text).hasMatch();
}

ApiFailure failure(const char *code, std::optional<int> status = std::nullopt)
{
    return ApiFailure(QString::fromLatin1(code), { .status = status });
}

const char *const tokenPattern = "[A-Za-z0-9_-]{43}";
const char *const emailPattern = "[^\\s@]+@[^\\s@]+\\.[^\\s@]+";

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // No digit has this value, so callers can test for ">= 0" before they combine two digits.
    return -1;
}

// A query-string component: "+" is a space, "%XX" a byte, any other "%" itself; none when the
// bytes are not UTF-8.
std::optional<QString> queryComponent(const QString &encoded)
{
    // Escapes are undone on bytes and decoded as UTF-8 at the end, because one character may span
    // several escapes: "%C3%A9" is two bytes but one letter.
    const QByteArray in = encoded.toUtf8();
    QByteArray bytes;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < in.size() && hexDigit(in.at(i + 1)) >= 0
            && hexDigit(in.at(i + 2)) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter "A". The bounds test above leaves a cut-off
            // "%4" at the end as literal text.
            bytes += char(hexDigit(in.at(i + 1)) * 16 + hexDigit(in.at(i + 2)));
            // Skips the two digits; the loop's own step passes the "%".
            i += 2;
        } else {
            bytes += c;
        }
    }
    // Stateless makes a sequence cut off at the end an error, where a stateful decoder would wait
    // for more input. The decoding runs when its result is turned into a QString, so hasError must
    // be asked after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        return std::nullopt;
    }
    return text;
}

// The e-mail as a query component: unreserved characters as they are, a space as "+", every other
// byte of its UTF-8 as "%XX".
QString queryEncoded(const QString &text)
{
    QString out;
    for (const char c : text.toUtf8()) {
        // char may be signed; without the cast a byte above 0x7F could turn into a large uint and
        // print more than two hex digits.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
            || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            out += QLatin1Char(c);
        } else if (byte == ' ') {
            out += QLatin1Char('+');
        } else {
            // A "+" in the address becomes "%2B", so queryComponent does not read it back as a
            // space. In the format, the first "%" stays and "%1" is replaced.
            out += QStringLiteral("%%1").arg(uint(byte), 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return out;
}

// The scheme, the host in lower case (an IPv6 one in brackets) and a port that is not the scheme's
// default.
QString originOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    QString host = url.host().toLower();
    // QUrl::host returns an IPv6 address without brackets, and only such a host holds a colon.
    // Without the brackets, a port added below would run into the address.
    if (host.contains(QLatin1Char(':'))) {
        host = QLatin1Char('[') + host + QLatin1Char(']');
    }
    QString origin = scheme + QStringLiteral("://") + host;
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (url.port() >= 0 && url.port() != defaultPort) {
        origin += QLatin1Char(':') + QString::number(url.port());
    }
    return origin;
}

struct Bounded {
    int status = 0;
    QByteArray body;
    // False when the body passed maxBytes and the rest was not read.
    bool complete = true;
};

// Sends request and reads its answer, the headers and every body chunk within wait of the step
// before; reading stops (the stream is cancelled) as soon as the body would pass maxBytes. Only a
// status of 200 with an announced length within maxBytes has its body read.
Task<Bounded> boundedExchange(
    HttpTransport &client, HttpRequest request, Milliseconds wait, qint64 maxBytes, TimerSource &timers)
{
    AbortUnlessDone guard;
    request.abort = guard.signal;
    auto sent = withTimeout(client.send(std::move(request)), wait, "Office answer timed out", timers);
    auto response = co_await std::move(sent);
    Bounded answer { response.status, {}, true };
    // The body of such an answer is left unread and complete is false, so callers need only test
    // complete to refuse both a wrong status and an announced excess.
    if (response.status != 200 || (response.contentLength && *response.contentLength > maxBytes)) {
        answer.complete = false;
        co_return answer;
    }
    std::shared_ptr<BodyReader> reader(std::move(response.body));
    // An answer without a body reader skips the loop and counts as complete and empty. Each chunk
    // gets a fresh wait, so the whole exchange may last longer than wait.
    while (reader) {
        auto next = nextChunkWithin(reader, wait, "Office answer timed out", timers);
        auto chunk = co_await std::move(next);
        if (!chunk) {
            break;
        }
        // Tested before appending, so body never grows past maxBytes; exactly maxBytes is still
        // accepted. It is needed even after the length test above, since a server need not
        // announce a length.
        if (answer.body.size() + chunk->size() > maxBytes) {
            reader->cancel();
            answer.complete = false;
            break;
        }
        answer.body += *chunk;
    }
    // Set only once the reading loop has ended; a refused status, a time-out or another exception
    // leaves it false.
    guard.done = true;
    co_return answer;
}

// The whole exchange within limit; an answer past maxBytes is unusable.
Task<WholeAnswer> exchangeWithin(
    HttpTransport &client, HttpRequest request, Milliseconds limit, qint64 maxBytes, TimerSource &timers)
{
    // The size failure is given as an ApiFailure, which the callers' first catch passes on
    // unchanged instead of turning it into "offline".
    ExchangeLimits limits { .within = limit,
        .maxBytes = maxBytes,
        .timeoutMessage = "Diagnostic exchange timed out",
        .tooLarge = std::make_exception_ptr(ApiFailure::invalidResponse()) };
    co_return co_await exchangeWhole(client, std::move(request), std::move(limits), timers);
}

// A failure of a diagnostic call that is not an ApiFailure, as the ApiFailure "offline" of its kind.
ApiFailure offlineFailure(std::exception_ptr error)
{
    // ApiFailure::transport classifies the error and may itself throw: an ApiFailure thrown there
    // is returned as it is, any other Error becomes "offline".
    try {
        return ApiFailure::transport(error);
    } catch (const ApiFailure &failure) {
        return failure;
    } catch (const Error &) {
        return failure("offline");
    }
}

HttpRequest diagnosticRequest(const ApiClient &api, const QString &path, std::optional<QByteArray> payload)
{
    HttpRequest request;
    request.url = api.uri(path);
    // Starts from the client's own headers, then adds the consent mark to them.
    request.headers = api.headers();
    request.headers.set("X-Diagnostics-Consent", "true");
    // The presence of a payload selects POST, not its size, so an empty QByteArray is still
    // posted.
    if (payload) {
        request.method = "POST";
        request.headers.set("Content-Type", "application/octet-stream");
        request.body = std::move(*payload);
    }
    return request;
}

Json acceptedInvite(const QByteArray &body)
{
    const Json answer = json::parse(body);
    const auto officeId = json::text(answer, "office_id");
    const auto officeName = json::text(answer, "office_name");
    // The id test checks length and characters, not where the hyphens stand. Both flags must be
    // present and false: a missing flag is refused just like a true one.
    if (!officeId || !matches(*officeId, "[0-9a-fA-F-]{36}") || !officeName || officeName->trimmed().isEmpty()
        || officeName->size() > 200 || json::boolean(answer, "device_approved") != false
        || json::boolean(answer, "user_authenticated") != false) {
        throw ApiFailure::invalidResponse();
    }
    // Built anew from the checked fields, so nothing else the office sent reaches the caller.
    return Json { { "office_id", json::toStd(*officeId) }, { "office_name", json::toStd(*officeName) },
        { "device_approved", false }, { "user_authenticated", false } };
}

} // namespace

std::optional<OfficeInvite> parseOfficeInviteLink(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The fragment is read by hand: QUrl refuses or rewrites a "%" that begins no escape.
    const qsizetype hash = trimmed.indexOf(QLatin1Char('#'));
    if (hash < 0) {
        return std::nullopt;
    }
    const QString address = trimmed.left(hash);
    const QString fragment = trimmed.mid(hash + 1);
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        || url.host().isEmpty() || !url.userInfo().isEmpty() || address.contains(QLatin1Char('?'))
        || url.path(QUrl::FullyEncoded) != QLatin1String("/") || fragment.isEmpty()) {
        return std::nullopt;
    }
    std::map<QString, QString> values;
    for (const QString &piece : fragment.split(QLatin1Char('&'))) {
        if (piece.isEmpty() || piece.startsWith(QLatin1Char('='))) {
            continue;
        }
        // Only the first "=" separates key from value; later ones belong to the value. A piece
        // without one is a key with an empty value and still counts below.
        const qsizetype equals = piece.indexOf(QLatin1Char('='));
        const auto key = queryComponent(equals < 0 ? piece : piece.left(equals));
        const auto value
            = equals < 0 ? std::optional<QString>(QString()) : queryComponent(piece.mid(equals + 1));
        if (!key || !value) {
            return std::nullopt;
        }
        values[*key] = *value;
    }
    const auto token = values.find(QStringLiteral("qv_join"));
    const auto email = values.find(QStringLiteral("email"));
    // The map holds each key once, so a size of two with both keys found means that no other key
    // was given.
    if (values.size() != 2 || token == values.end() || email == values.end()) {
        return std::nullopt;
    }
    // Trimmed after decoding, so spaces written as "+" or "%20" around the address go too. The
    // token is matched as it stands.
    const QString invited = email->second.trimmed().toLower();
    if (!matches(token->second, tokenPattern) || !matches(invited, emailPattern)) {
        return std::nullopt;
    }
    return OfficeInvite { originOf(url), invited, token->second };
}

QString createOfficeInviteLink(const QString &origin, const QString &email, const QString &token)
{
    const QUrl url(origin.trimmed(), QUrl::StrictMode);
    // Stricter than the parser, which also reads http links: new links are written for https
    // origins only.
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment()
        || !url.userInfo().isEmpty() || url.scheme().toLower() != QLatin1String("https")
        || !matches(token, tokenPattern)) {
        throw FormatError("Invalid office invitation origin");
    }
    const QString invited = email.trimmed().toLower();
    if (!matches(invited, emailPattern)) {
        throw FormatError("Invalid office invitation email");
    }
    return originOf(url) + QStringLiteral("/#qv_join=") + token + QStringLiteral("&email=")
        + queryEncoded(invited);
}

OfficeEnrollment::OfficeEnrollment(ApiClient &api, Options options)
    : api_(api)
    , options_(std::move(options))
{
    // Empty options are filled in once here, so the calls below use them without null tests.
    // provisionInstalledOffice stays null when not given, because createOffice and
    // holdsOwnerProvisioner read that as "cannot create offices".
    if (!options_.hardwareSerial) {
        options_.hardwareSerial = [] { return native::officeHardwareSerial(); };
    }
    if (!options_.timers) {
        options_.timers = &TimerSource::system();
    }
    if (!options_.stopwatch) {
        options_.stopwatch = [] {
            return std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
        };
    }
}

Task<Json> OfficeEnrollment::inspectOfficeInvite(QString link)
{
    const auto invite = parseOfficeInviteLink(link);
    if (!invite) {
        throw failure("invalid_response", 422);
    }
    (void)ApiClient::validatedServer(invite->origin);
    // The origin has passed validatedServer by now, before the token is put into a request. The
    // request goes to the invitation's office, so it sets its own headers and takes none from
    // api_.headers().
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(invite->origin + QStringLiteral("/api/v1/office-pairing/resolve"), QUrl::StrictMode)
                      .toEncoded();
    request.headers.set("Content-Type", "application/json");
    request.headers.set("Accept", "application/json");
    request.body = json::compact(
        Json { { "email", json::toStd(invite->email) }, { "token", json::toStd(invite->token) } });
    try {
        auto answer = co_await boundedExchange(
            api_.http(), std::move(request), inviteWait, inviteMaxBytes, *options_.timers);
        if (!answer.complete) {
            throw ApiFailure::invalidResponse();
        }
        Json accepted = acceptedInvite(answer.body);
        // Host and e-mail come from the link, not from the office's answer.
        accepted["host"] = json::toStd(invite->origin);
        accepted["email"] = json::toStd(invite->email);
        co_return accepted;
    } catch (const ApiFailure &) {
        // Keeps an ApiFailure's own code; the handler below would replace it with
        // "invalid_response".
        throw;
    } catch (const Error &) {
        // Any other failure of the exchange (time-out, transport, malformed JSON) is an unusable answer.
    }
    throw ApiFailure::invalidResponse();
}

Task<Json> OfficeEnrollment::inspectCandidateOfficeHost(QString address)
{
    // Outside the try block, so a bad address fails the call instead of being reported as an
    // unreachable host.
    const QUrl server = ApiClient::validatedServer(address);
    QUrl live = server.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    live.setPath(QStringLiteral("/health/live"));
    HttpRequest request;
    request.url = live.toEncoded();
    request.headers.set("Accept", "application/json");
    // Has no rtt_ms, since no body was read to the end or it could not be parsed.
    Json unreachable { { "reachable", false }, { "office_identity_verified", false } };
    try {
        const auto started = now();
        auto answer = co_await boundedExchange(
            api_.http(), std::move(request), candidateWait, candidateMaxBytes, *options_.timers);
        if (!answer.complete) {
            co_return Json(unreachable);
        }
        // Covers sending, headers and body, cut to whole milliseconds: 1999 microseconds give 1.
        const qint64 rttMs = std::chrono::duration_cast<std::chrono::milliseconds>(now() - started).count();
        const Json body = json::parse(answer.body);
        // Another service that answers with valid JSON is reported as not reachable but still has
        // its rtt_ms. The identity flag stays false because this answer carries no signature that
        // is checked here.
        const bool reachable = json::text(body, "status") == QStringLiteral("alive")
            && json::text(body, "service") == QStringLiteral("ZIRORE VAVOZ");
        co_return Json { { "reachable", reachable }, { "office_identity_verified", false },
            { "rtt_ms", rttMs } };
    } catch (const Error &) {
        // Every problem after the address check only means that the host is not reachable.
    }
    co_return Json(unreachable);
}

Task<Json> OfficeEnrollment::measureOfficeUpload()
{
    if (!api_.token()) {
        throw failure("unauthorized", 401);
    }
    // One guard spans all three uploads, so the samples cannot mix two request contexts.
    const RequestGuard guard = api_.requestGuard();
    std::vector<double> samples;
    for (int i = 0; i < 3; ++i) {
        std::exception_ptr error;
        try {
            // Built in each round, because the exchange takes the request by move. QByteArray's
            // size-and-fill constructor makes the zero-filled payload.
            HttpRequest request = diagnosticRequest(
                api_, QStringLiteral("/diagnostics/upload"), QByteArray(diagnosticPayloadBytes, '\0'));
            const auto started = now();
            auto answer = co_await exchangeWithin(api_.http(), std::move(request), uploadSampleLimit,
                ApiClient::maxAnswerBytes, *options_.timers);
            guard.check();
            (void)api_.decode(answer.status, answer.body);
            const auto elapsed = now() - started;
            // Prevents a division by zero when the stopwatch did not advance by a whole
            // microsecond.
            if (elapsed.count() < 1) {
                throw ApiFailure::invalidResponse();
            }
            // Bits per microsecond equal megabits per second: 262144 * 8 = 2097152 bits in 100000
            // microseconds are about 20.97.
            samples.push_back(double(diagnosticPayloadBytes * 8) / double(elapsed.count()));
        } catch (const ApiFailure &) {
            throw;
        } catch (const Error &) {
            error = std::current_exception();
        }
        if (error) {
            // Checked before the error is translated, so a context that changed during the wait is
            // reported as that and not as "offline".
            guard.check();
            throw offlineFailure(error);
        }
    }
    // Any failed round has thrown by now, so there are exactly three samples and index 1 is the
    // median: 30, 10, 20 sort to 10, 20, 30 and give 20.
    std::sort(samples.begin(), samples.end());
    co_return Json { { "samples_mbps", samples }, { "median_upload_mbps", samples[1] },
        { "target", "CURRENT_AUTHENTICATED_OFFICE_HOST" }, { "internet_tested", false },
        { "diagnostic_traffic", "synthetic_only" }, { "exact_wifi_radio_speed", false },
        { "small_sample_only", true } };
}

Task<> OfficeEnrollment::diagnosticProbe()
{
    const RequestGuard guard = api_.requestGuard();
    std::exception_ptr error;
    try {
        HttpRequest request = diagnosticRequest(api_, QStringLiteral("/diagnostics/probe"), std::nullopt);
        auto answer = co_await exchangeWithin(
            api_.http(), std::move(request), diagnosticLimit, ApiClient::maxAnswerBytes, *options_.timers);
        // The context is checked before the answer is decoded, so an answer to an outdated context
        // is not interpreted. The decoded value is dropped; the probe reports only success or
        // failure.
        guard.check();
        (void)api_.decode(answer.status, answer.body);
    } catch (const ApiFailure &) {
        throw;
    } catch (const Error &) {
        error = std::current_exception();
    }
    if (error) {
        guard.check();
        throw offlineFailure(error);
    }
}

Task<qint64> OfficeEnrollment::diagnosticTransfer(QString path, std::optional<QByteArray> payload)
{
    const RequestGuard guard = api_.requestGuard();
    // Refused before a request is built; a payload of exactly 262144 bytes is allowed.
    if (payload && payload->size() > diagnosticPayloadBytes) {
        throw failure("fileTooLarge");
    }
    std::exception_ptr error;
    qint64 length = 0;
    try {
        HttpRequest request = diagnosticRequest(api_, path, std::move(payload));
        // The answer is held to the same size as the payload, not to the client's general answer
        // limit.
        auto answer = co_await exchangeWithin(
            api_.http(), std::move(request), diagnosticLimit, diagnosticPayloadBytes, *options_.timers);
        guard.check();
        // Only an answer above 299 goes through decode. A successful body is just counted, so it
        // need not be JSON.
        if (answer.status > 299) {
            (void)api_.decode(answer.status, answer.body);
        }
        length = answer.body.size();
    } catch (const ApiFailure &) {
        throw;
    } catch (const Error &) {
        error = std::current_exception();
    }
    if (error) {
        guard.check();
        throw offlineFailure(error);
    }
    co_return qint64(length);
}

Task<Json> OfficeEnrollment::maintenanceRequest(QString path, bool write, QString token, QString proof)
{
    // The path comes from the caller, so it must match as a whole:
    // "/maintenance/sessions/3f-a/logs" passes, while a further segment, a query or an upper-case
    // id does not.
    if (!matches(path,
            "/maintenance/sessions/[a-f0-9-]+/"
            "(performance|connection|sync|logs|diagnostics|diagnostic-view)")) {
        throw failure("forbidden", 403);
    }
    ApiClient::RequestOptions request;
    // The two proofs travel in this one request's options and are not stored in the object.
    request.technicalHeaders = HttpHeaders { { "X-Maintenance-Token", token.toUtf8() },
        { "X-Maintenance-MFA-Proof", proof.toUtf8() } };
    // A read carries neither body nor key. A new key is made per call, so calling again does not
    // reuse the earlier one.
    if (write) {
        request.body = Json::object();
        request.key = api::requestKey();
    }
    const QString method = write ? QStringLiteral("POST") : QStringLiteral("GET");
    co_return co_await api_.request(method, path, std::move(request));
}

Task<Json> OfficeEnrollment::registerOfficeUser(Json request)
{
    const RequestGuard guard = api_.requestGuard();
    const QString tenant = json::text(request, "tenant_id").value_or(QString());
    // Must finish before the registration is sent: the installation secret and the hardware serial
    // go only to an office whose identity matched the tenant. The claims themselves are not needed
    // afterwards.
    auto claims = co_await verifyOfficeIdentity(api_.http(), api_.server(), tenant, options_.identity);
    (void)claims;
    guard.check();
    co_await api_.ensureInstallationProof();
    auto serial = co_await options_.hardwareSerial();
    // Reading the serial may wait as well, so the context is checked again before the secret is
    // read and the registration posted.
    guard.check();

    Json registration = request;
    registration["installation_secret"] = json::toStd(api_.installationSecret());
    // Without a serial the field is not set here, rather than being sent as null or empty text.
    if (serial) {
        registration["hardware_serial"] = json::toStd(*serial);
    }
    auto answer = co_await api_.post(QStringLiteral("/registration/requests"), std::move(registration));
    const Json accepted = answer;
    guard.check();
    // access_granted must be present and false, and the mere presence of access_token, whatever
    // its value, makes the answer invalid.
    if (!accepted.is_object() || json::boolean(accepted, "access_granted") != false
        || json::contains(accepted, "access_token")) {
        throw ApiFailure::invalidResponse();
    }
    co_return Json(accepted);
}

Task<Json> OfficeEnrollment::createOffice(Json request)
{
    // Checked first, so a client without a provisioner fails before any proof is prepared.
    if (!options_.provisionInstalledOffice) {
        throw failure("office_registry_unavailable");
    }
    // Comes before the device key and installation secret are read into the creation request.
    co_await api_.ensureInstallationProof();
    Json creation = request;
    creation["device_key"] = json::toStd(api_.deviceKey());
    creation["installation_secret"] = json::toStd(api_.installationSecret());
    auto result = co_await options_.provisionInstalledOffice(std::move(creation));
    // A missing host or serial becomes empty text and is passed to the identity check below.
    const QString host = json::text(result, "host").value_or(QString());
    const QString serial = json::text(result, "serial").value_or(QString());
    auto claims = co_await verifyOfficeIdentity(api_.http(), host, serial, options_.identity);
    (void)claims;
    // Runs only after the identity check, so if that fails the client is not pointed at the new
    // host. The provisioner has already run by then, and nothing here undoes its work.
    co_await api_.configure(host, serial);
    co_return Json(result);
}

} // namespace rarade
