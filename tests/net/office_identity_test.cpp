// The signed office identity: the rules on the claims (directly), and the fetch against the fake
// office server over TLS on loopback, signed with a key pair made by the test.
#include "app/net/session/office_identity.h"

#include "app/core/errors.h"
#include "app/net/http/curl_transport.h"
#include "app/net/http/managed_http_client.h"

#include "tests/support/fake_office_server.h"
#include "tests/support/run_to_end.h"
#include "tests/support/test_signer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using test::FakeOfficeServer;
using test::FakeReply;
using test::runToEnd;
using test::TestCertificates;

// The window is half open: a check at notBefore passes and one at expiresAt fails. The tests pass
// their own instants, so the real date has no influence on the result.
constexpr qint64 notBefore = 1767225600; // 2026-01-01T00:00:00Z
constexpr qint64 expiresAt = 1767312000; // a day later
// The host below holds the same 32 hex digits without the hyphens. The rule for public office
// hosts compares the two, so they must be changed together.
const QString officeId = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
const QString officeHost = QStringLiteral("rarade-0f1e2d3c4b5a69788796a5b4c3d2e1f0.offices.test");

using test::TestSigner;

// Replaces the trust key, the platform host and the office zone with values of the test, so that
// documents signed by the test's key can verify.
OfficeTrustSettings testTrust()
{
    return { TestSigner::instance().publicKey(), QStringLiteral("platform.test"),
        QStringLiteral("offices.test") };
}

// Builds a complete set of claims that fits the given origin. Tests start from it and change one
// claim, so that this claim alone explains the result. The origin is taken as text and is not
// normalised, so a row can also state a wrong one.
Json claimsFor(const QString &origin, const QString &serial = QStringLiteral("12345"))
{
    return Json { { "schema", 1 }, { "serial", serial.toStdString() }, { "origin", origin.toStdString() },
        { "office_id", officeId.toStdString() }, { "expires_at", expiresAt }, { "not_before", notBefore },
        { "certificate_sha256", std::string(64, 'a') } };
}

// The claims are serialised once, and the signature covers exactly those bytes, before base64.
// Dumping the claims a second time for signing would risk a different text and so a signature that
// does not fit.
Json documentFor(const Json &claims)
{
    const QByteArray payload = QByteArray::fromStdString(claims.dump());
    return Json { { "payload", payload.toBase64().toStdString() },
        { "signature", TestSigner::instance().sign(payload).toBase64().toStdString() } };
}

QDateTime at(qint64 seconds)
{
    // UTC is given explicitly, so the instants do not depend on the time zone of the machine.
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// "ok" or the failure's text.
std::string outcome(const std::function<Json()> &verify)
{
    // Only a FormatError becomes text to compare. Another exception type leaves this function and
    // fails the test, so it cannot be mistaken for an expected refusal.
    try {
        (void)verify();
        return "ok";
    } catch (const FormatError &error) {
        return error.what();
    }
}

// Runs the claim rules without a server. Without a serial the office number is not compared with a
// typed one, and the default instant lies a minute inside the window, so a caller that gives
// neither tests the document and the address.
std::string verifyDirect(const Json &document, const QString &origin, std::optional<QString> serial = {},
    qint64 instant = notBefore + 60)
{
    OfficeIdentityOptions options;
    options.trust = testTrust();
    return outcome([&] {
        return verifySignedOfficeIdentity(document, origin, { .at = at(instant), .serial = serial }, options);
    });
}

TEST(OfficeIdentity, CanonicalOfficeAddresses)
{
    const OfficeTrustSettings trust = testTrust();
    struct Case {
        const char *address;
        bool canonical;
    };
    // Scheme, host and port are compared by meaning: PLATFORM.test with port 443 is the same place
    // as platform.test. The path is compared as written, so a trailing slash or upper-case digits
    // in the id make the address non-canonical. The id of zeros has the right shape and is still
    // refused.
    const Case cases[] = {
        { "https://platform.test/offices/0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", true },
        { "https://PLATFORM.test:443/offices/0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", true },
        { "https://platform.test/offices/0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0/", false },
        { "https://platform.test/offices/0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", false },
        { "https://platform.test/offices/00000000-0000-0000-0000-000000000000", false },
        { "https://platform.test:8443/offices/0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", false },
        { "http://platform.test/offices/0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", false },
        { "https://other.test/offices/0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", false },
        { "https://u@platform.test/offices/0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", false },
        { "https://platform.test/offices/0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0?x=1", false },
        { "https://platform.test/offices/0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0#f", false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isCanonicalServerOfficeUri(QString::fromLatin1(c.address), trust), c.canonical)
            << c.address;
    }
}

TEST(OfficeIdentity, ClaimsMustFitTheAddressTheNumberAndTheTime)
{
    const QString lan = QStringLiteral("https://rarade-0123456789abcdef0123456789abcdef.local:9443");
    const QString canonical = QStringLiteral("https://platform.test/offices/") + officeId;
    // Takes the claims by value, so the shared good set stays unchanged from row to row.
    const auto with = [](Json claims, const char *key, Json value) {
        claims[key] = std::move(value);
        return claims;
    };
    const auto without = [](Json claims, const char *key) {
        claims.erase(key);
        return claims;
    };
    // A row holds the address as given, the claims to sign, the typed number if there is one, the
    // instant, and the expected text.
    struct Case {
        const char *name;
        QString origin;
        Json claims;
        std::optional<QString> serial;
        qint64 instant;
        std::string expected;
    };
    const QString office = QStringLiteral("https://office.example:8443");
    // The origin claim includes the port, as 8443 is not the default for https. With port 443 the
    // expected origin has no port, which a later row checks.
    const Json good = claimsFor(office);
    // OFFICE_ADDRESS_INVALID means that the typed address or number is malformed, whatever the
    // claims say; OFFICE_IDENTITY_MISMATCH means that a well-formed request and the signed claims
    // do not agree. Serial 00000 passes for the LAN node name but fails for the canonical address
    // and the public office host. That host also fails on port 8443 although its origin claim
    // matches. Schema 1.0 counts as 1, while expires_at must be an integer, so the same instant as
    // a real number is refused.
    const Case cases[] = {
        { "port 8443 and a trailing slash", office + QLatin1Char('/'), good, QStringLiteral("12345"),
            notBefore, "ok" },
        { "at not_before", office, good, {}, notBefore, "ok" },
        { "at expires_at", office, good, {}, expiresAt, "OFFICE_IDENTITY_MISMATCH" },
        { "before not_before", office, good, {}, notBefore - 1, "OFFICE_IDENTITY_MISMATCH" },
        { "another office number", office, good, QStringLiteral("54321"), notBefore,
            "OFFICE_IDENTITY_MISMATCH" },
        { "a typed number of four digits", office, good, QStringLiteral("1234"), notBefore,
            "OFFICE_ADDRESS_INVALID" },
        { "explicit port 443 has an origin without port", QStringLiteral("https://office.example:443"),
            claimsFor(QStringLiteral("https://office.example")), {}, notBefore, "ok" },
        { "origin claim with a slash", office, with(good, "origin", "https://office.example:8443/"), {},
            notBefore, "OFFICE_IDENTITY_MISMATCH" },
        { "schema 1.0", office, with(good, "schema", 1.0), {}, notBefore, "ok" },
        { "schema 2", office, with(good, "schema", 2), {}, notBefore, "OFFICE_IDENTITY_MISMATCH" },
        { "schema as text", office, with(good, "schema", "1"), {}, notBefore, "OFFICE_IDENTITY_MISMATCH" },
        { "serial as number", office, with(good, "serial", 12345), {}, notBefore,
            "OFFICE_IDENTITY_MISMATCH" },
        { "office id too short", office, with(good, "office_id", "0f1e"), {}, notBefore,
            "OFFICE_IDENTITY_MISMATCH" },
        { "expires_at as real", office, with(good, "expires_at", double(expiresAt)), {}, notBefore,
            "OFFICE_IDENTITY_MISMATCH" },
        { "no not_before", office, without(good, "not_before"), {}, notBefore, "OFFICE_IDENTITY_MISMATCH" },
        { "a LAN node name with any port", lan, claimsFor(lan, QStringLiteral("00000")), {}, notBefore,
            "ok" },
        { "canonical", canonical, claimsFor(canonical), {}, notBefore, "ok" },
        { "canonical with serial 00000", canonical, claimsFor(canonical, QStringLiteral("00000")), {},
            notBefore, "OFFICE_IDENTITY_MISMATCH" },
        { "canonical naming another office", canonical,
            with(claimsFor(canonical), "office_id", "1f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"), {}, notBefore,
            "OFFICE_IDENTITY_MISMATCH" },
        { "canonical with a trailing slash", canonical + QLatin1Char('/'), claimsFor(canonical), {},
            notBefore, "OFFICE_ADDRESS_INVALID" },
        { "public office host", QStringLiteral("https://") + officeHost,
            claimsFor(QStringLiteral("https://") + officeHost), {}, notBefore, "ok" },
        { "public office host on port 8443",
            QStringLiteral("https://") + officeHost + QStringLiteral(":8443"),
            claimsFor(QStringLiteral("https://") + officeHost + QStringLiteral(":8443")), {}, notBefore,
            "OFFICE_IDENTITY_MISMATCH" },
        { "public office host of another office",
            QStringLiteral("https://rarade-1f1e2d3c4b5a69788796a5b4c3d2e1f0.offices.test"),
            claimsFor(QStringLiteral("https://rarade-1f1e2d3c4b5a69788796a5b4c3d2e1f0.offices.test")), {},
            notBefore, "OFFICE_IDENTITY_MISMATCH" },
        { "public office host with serial 00000", QStringLiteral("https://") + officeHost,
            claimsFor(QStringLiteral("https://") + officeHost, QStringLiteral("00000")), {}, notBefore,
            "OFFICE_IDENTITY_MISMATCH" },
        { "the zone itself", QStringLiteral("https://offices.test"),
            claimsFor(QStringLiteral("https://offices.test")), {}, notBefore, "OFFICE_IDENTITY_MISMATCH" },
        { "plain http", QStringLiteral("http://office.example"),
            claimsFor(QStringLiteral("http://office.example")), {}, notBefore, "OFFICE_ADDRESS_INVALID" },
        { "a path", office + QStringLiteral("/api"), good, {}, notBefore, "OFFICE_ADDRESS_INVALID" },
        { "user information", QStringLiteral("https://u:p@office.example:8443"), good, {}, notBefore,
            "OFFICE_ADDRESS_INVALID" },
        { "a query", office + QStringLiteral("/?a=1"), good, {}, notBefore, "OFFICE_ADDRESS_INVALID" },
    };
    // The document is signed anew for each row, so a refusal comes from the claims, the address,
    // the number or the time and not from the signature.
    for (const Case &c : cases) {
        EXPECT_EQ(verifyDirect(documentFor(c.claims), c.origin, c.serial, c.instant), c.expected) << c.name;
    }
}

TEST(OfficeIdentity, TheSignatureMustVerifyUnderTheTrustKey)
{
    const QString office = QStringLiteral("https://office.example");
    const Json good = documentFor(claimsFor(office));
    Json tampered = good;
    // The signature is decoded before a bit is flipped and then encoded again. The text stays
    // valid base64 of the same length, so the failure comes from the signature check and not from
    // decoding.
    QByteArray signature
        = QByteArray::fromBase64(QByteArray::fromStdString(good["signature"].get<std::string>()));
    signature[10] = char(signature[10] ^ 0x40);
    tampered["signature"] = signature.toBase64().toStdString();
    // These claims would pass with a signature of their own, and no typed number is compared here.
    // The refusal therefore shows that the old signature does not cover the new payload.
    Json otherPayload = good;
    otherPayload["payload"] = QByteArray::fromStdString(claimsFor(office, QStringLiteral("99999")).dump())
                                  .toBase64()
                                  .toStdString();
    Json shortSignature = good;
    shortSignature["signature"] = signature.left(63).toBase64().toStdString();
    // The list is signed correctly, so it passes the signature check and is refused for its shape.
    Json listClaims = documentFor(Json::array({ 1 }));
    struct Case {
        const char *name;
        Json document;
        std::string expected;
    };
    // Faults in the document itself give OFFICE_IDENTITY_INVALID, unlike the mismatch code for
    // claims that do not fit. A payload that is not base64 ends with the decoder's own message, so
    // callers that compare codes meet a third text here.
    const Case cases[] = {
        { "good", good, "ok" },
        { "tampered signature", tampered, "OFFICE_IDENTITY_INVALID" },
        { "payload it does not sign", otherPayload, "OFFICE_IDENTITY_INVALID" },
        { "63-byte signature", shortSignature, "OFFICE_IDENTITY_INVALID" },
        { "no signature", Json { { "payload", good["payload"] } }, "OFFICE_IDENTITY_INVALID" },
        { "payload as number", Json { { "payload", 1 }, { "signature", good["signature"] } },
            "OFFICE_IDENTITY_INVALID" },
        { "claims that are a list", listClaims, "OFFICE_IDENTITY_INVALID" },
        { "payload not base64", Json { { "payload", "*not base64*" }, { "signature", good["signature"] } },
            "Invalid base64 text" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(verifyDirect(c.document, office), c.expected) << c.name;
    }
    // The document that passed in the first row is checked again with the built-in key. The key is
    // the only setting that differs, so trust comes from the configured key and not from something
    // in the document.
    OfficeIdentityOptions otherKey;
    otherKey.trust = testTrust();
    otherKey.trust.officeTrustKey = QString::fromLatin1(builtInOfficeTrustKey);
    EXPECT_EQ(
        outcome([&] { return verifySignedOfficeIdentity(good, office, { .at = at(notBefore) }, otherKey); }),
        "OFFICE_IDENTITY_INVALID");
}

// The fetch over TLS from the fake server on loopback.
class OfficeIdentityFetch : public ::testing::Test {
protected:
    // The server speaks TLS with a test certificate, so the client needs a transport that trusts
    // the test authority; with the usual roots the handshake would fail before an identity is
    // read.
    OfficeIdentityFetch()
        : server_(FakeOfficeServer::Mode::Https)
        , client_(std::make_unique<CurlTransport>(trustingTestCa()))
    {
    }
    static CurlTransport::Options trustingTestCa()
    {
        CurlTransport::Options options;
        options.trustedRootPem = TestCertificates::instance().caCertificatePem();
        options.direct = true;
        return options;
    }
    QString origin() const { return QString::fromLatin1(server_.baseUrl()); }
    // A second call for the same path replaces the earlier reply. The tests that loop over several
    // replies rely on this.
    void serve(FakeReply reply, const QByteArray &path = officeIdentityPath)
    {
        server_.route("GET", path, std::move(reply));
    }
    // The claims name the server's own origin, because the fetch compares the signed origin with
    // the address it was asked to check.
    FakeReply identityReply(const QString &serial = QStringLiteral("12345"))
    {
        FakeReply reply;
        reply.headers = { { "Content-Type", "application/json" } };
        reply.body = QByteArray::fromStdString(documentFor(claimsFor(origin(), serial)).dump());
        return reply;
    }
    // Runs one fetch to its end and returns its outcome as text. The clock is a local that the
    // options point to, which works because runToEnd finishes the task before this function
    // returns. An empty address stands for the server's origin.
    std::string fetch(const QString &serial, qint64 instant = notBefore + 60, const QString &address = {})
    {
        ManualTime clock(at(instant));
        OfficeIdentityOptions options;
        options.trust = testTrust();
        options.clock = &clock;
        return outcome([&] {
            return runToEnd(
                verifyOfficeIdentity(client_, address.isEmpty() ? origin() : address, serial, options));
        });
    }

    // The server is declared before the client, so it is built first and destroyed last, and the
    // client does not outlive the server it talks to.
    FakeOfficeServer server_;
    ManagedHttpClient client_;
};

TEST_F(OfficeIdentityFetch, ClaimsForTheServersOriginAndNumberVerify)
{
    serve(identityReply());
    ManualTime clock(at(notBefore + 60));
    OfficeIdentityOptions options;
    options.trust = testTrust();
    options.clock = &clock;
    // The address has a trailing slash and the signed origin has none; the fetch treats them as
    // the same origin.
    const Json claims = runToEnd(
        verifyOfficeIdentity(client_, origin() + QStringLiteral("/"), QStringLiteral("12345"), options));
    EXPECT_EQ(json::text(claims, "office_id"), officeId);
    EXPECT_EQ(json::text(claims, "serial"), QStringLiteral("12345"));
    // Discovery takes no office number. The caller learns it from the signed claims instead of
    // having them compared with a typed one.
    const Json discovered = runToEnd(verifyDiscoveredOfficeIdentity(client_, origin(), options));
    EXPECT_EQ(json::text(discovered, "serial"), QStringLiteral("12345"));

    const auto requests = server_.requests();
    // Two calls must give two requests, so the second answer was fetched again and not taken from
    // the first.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/api/v1/registration/identity");
    EXPECT_EQ(requests[0].header("Accept"), QByteArray("application/json"));
}

TEST_F(OfficeIdentityFetch, TheNumberAndTheWindowAreChecked)
{
    // One reply serves the three calls, so the results differ only by the number and the instant
    // passed in.
    serve(identityReply());
    EXPECT_EQ(fetch(QStringLiteral("54321")), "OFFICE_IDENTITY_MISMATCH");
    EXPECT_EQ(fetch(QStringLiteral("12345"), expiresAt), "OFFICE_IDENTITY_MISMATCH");
    EXPECT_EQ(fetch(QStringLiteral("12345"), notBefore), "ok");
}

TEST_F(OfficeIdentityFetch, TheAnswerIsBounded)
{
    const QByteArray document = identityReply().body;
    // JSON allows trailing spaces and the signature covers just the payload, so a padded document
    // stays valid and its size is the one thing that changes.
    const auto padded = [&](qsizetype size) { return document + QByteArray(size - document.size(), ' '); };
    struct Case {
        const char *name;
        FakeReply reply;
        std::string expected;
    };
    FakeReply exact;
    exact.body = padded(8192);
    // A chunked reply states no length in advance, so the limit can be noticed only while reading.
    // Eight chunks of 1000 bytes stay under 8192, and the last 193 bytes bring the total to 8193.
    FakeReply longChunked;
    longChunked.body = padded(8193);
    longChunked.chunked = true;
    longChunked.chunkSize = 1000;
    FakeReply announced;
    announced.body = padded(8193);
    // The body is a valid signed document, so the status alone must cause the refusal.
    FakeReply notFound;
    notFound.status = 404;
    notFound.body = document;
    FakeReply list;
    list.body = "[1]";
    Json tamperedDocument = documentFor(claimsFor(origin()));
    QByteArray signature
        = QByteArray::fromBase64(QByteArray::fromStdString(tamperedDocument["signature"].get<std::string>()));
    signature[0] = char(signature[0] ^ 1);
    tamperedDocument["signature"] = signature.toBase64().toStdString();
    FakeReply tampered;
    tampered.body = QByteArray::fromStdString(tamperedDocument.dump());
    // The code tells where the fetch stopped. A status other than 200 or an announced length above
    // the limit gives UNAVAILABLE; a body that was read but is too long, has the wrong shape or is
    // badly signed gives INVALID.
    const Case cases[] = {
        { "8192 bytes", exact, "ok" },
        { "8193 bytes without a length", longChunked, "OFFICE_IDENTITY_INVALID" },
        { "a length of 8193 announced", announced, "OFFICE_IDENTITY_UNAVAILABLE" },
        { "not 200", notFound, "OFFICE_IDENTITY_UNAVAILABLE" },
        { "not an object", list, "OFFICE_IDENTITY_INVALID" },
        { "a tampered signature", tampered, "OFFICE_IDENTITY_INVALID" },
    };
    for (const Case &c : cases) {
        serve(c.reply);
        EXPECT_EQ(fetch(QStringLiteral("12345")), c.expected) << c.name;
    }
}

TEST_F(OfficeIdentityFetch, NoRedirectIsFollowed)
{
    FakeReply redirect;
    redirect.status = 302;
    redirect.headers = { { "Location", "/elsewhere" } };
    // The target serves a valid document. If the redirect were followed, the fetch would end with
    // "ok", so both the outcome and the request count would show it.
    serve(redirect);
    serve(identityReply(), "/elsewhere");
    EXPECT_EQ(fetch(QStringLiteral("12345")), "OFFICE_IDENTITY_UNAVAILABLE");
    EXPECT_EQ(server_.requestCount("/elsewhere"), 0);
}

TEST_F(OfficeIdentityFetch, SilentHeadersOrBodyTimeOutAfterFourSeconds)
{
    // One reply sends nothing until it is released, the other stops after ten bytes. The time
    // limit must therefore cover the wait for the headers as well as the reading of the body.
    FakeReply heldHeaders = identityReply();
    heldHeaders.holdUntilReleased = true;
    FakeReply stalledBody = identityReply();
    stalledBody.stallAfter = 10;
    for (const FakeReply &reply : { heldHeaders, stalledBody }) {
        serve(reply);
        // One manual object is both clock and timer source, so the timeout moves only with
        // advance(). It must outlive the task, which holds pointers to it through the options.
        ManualTime time(at(notBefore + 60));
        OfficeIdentityOptions options;
        options.trust = testTrust();
        options.clock = &time;
        options.timers = &time;
        std::string failure;
        // The coroutine takes its data as parameters, which are copied into its frame. Captures
        // would stay in the temporary lambda, which is gone after this statement while the
        // coroutine is still suspended.
        auto task = [](HttpTransport *client, QString origin, OfficeIdentityOptions options,
                        std::string *failure) -> Task<> {
            try {
                auto verifying = verifyOfficeIdentity(*client, origin, QStringLiteral("12345"), options);
                auto claims = co_await std::move(verifying);
                *failure = "ok";
            } catch (const TimeoutError &) {
                *failure = "timeout";
            }
        }(&client_, origin(), options, &failure);
        // Nothing awaits the task yet, but it has already started. Waiting for the request makes
        // sure that the fetch is under way before the manual time moves.
        ASSERT_TRUE(test::processUntil([&] { return server_.requestCount() > 0; }));
        // The condition is never true, so this runs the event loop for 300 ms of real time. The
        // manual clock stands still meanwhile, and the 300 ms do not count towards the timeout.
        test::processUntil([] { return false; }, 300ms); // the answer's first bytes arrive
        // After 3900 ms the fetch must still be waiting, and the next 100 ms complete the 4000 ms
        // limit. The empty text shows that it ended neither early nor with another result.
        time.advance(3900ms);
        EXPECT_EQ(failure, "");
        time.advance(100ms);
        runToEnd(std::move(task));
        EXPECT_EQ(failure, "timeout");
        // Lets go of the held reply before the next one is served from the same server.
        server_.releaseAll();
    }
}

} // namespace
} // namespace rarade
