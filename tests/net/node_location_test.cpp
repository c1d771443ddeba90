/*
 * Checks which server addresses yield an office id, which origins follow from that id, and when a
 * continuity grant is accepted. The address test runs a table of URLs through officeIdOf. The
 * grant test starts from one valid payload, alters it or the document around it, and passes the
 * result to continuityGrantHolds with the expected office id, node origin and trust settings.
 * Whether a change comes before or after signing decides which check has to catch it. A last test
 * fixes the exact bytes that are signed.
 */
#include "app/net/office/node_location.h"

#include "tests/support/fake_office_node.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace rarade::test {
namespace {

using Node = FakeOfficeNode;

const QString nodeOrigin = QStringLiteral("https://") + Node::host + QStringLiteral(":8443");

struct AddressCase {
    const char *name;
    QString server;
    std::optional<QString> officeId;
};

TEST(NodeLocation, TheOfficeIdComesOnlyFromACanonicalOrAPublicOfficeAddress)
{
    const QString zone = QLatin1Char('.') + QLatin1String(builtInOfficeZone);
    const QString publicHost = QStringLiteral("rarade-") + Node::officeHex + zone;
    // Port 443 is the https default, so naming it leaves the public address the same, while 8443
    // makes a different origin. A lone trailing slash is accepted, but a path, query, fragment or
    // user name is not. The id part needs its full 32 hex digits, so left(31) is one short, and 32
    // zeros are refused too.
    const AddressCase cases[] = {
        { "canonical", Node::server(), Node::officeId },
        { "canonical upper case",
            QStringLiteral("https://") + QLatin1String(builtInPlatformApiHost) + QStringLiteral("/offices/")
                + Node::officeId.toUpper(),
            std::nullopt },
        { "public host", QStringLiteral("https://") + publicHost, Node::officeId },
        { "public host, slash", QStringLiteral("https://") + publicHost + u'/', Node::officeId },
        { "public host, port 443", QStringLiteral("https://") + publicHost + QStringLiteral(":443"),
            Node::officeId },
        { "other port", QStringLiteral("https://") + publicHost + QStringLiteral(":8443"), std::nullopt },
        { "a path", QStringLiteral("https://") + publicHost + QStringLiteral("/api"), std::nullopt },
        { "a query", QStringLiteral("https://") + publicHost + QStringLiteral("/?a=1"), std::nullopt },
        { "a fragment", QStringLiteral("https://") + publicHost + QStringLiteral("/#a"), std::nullopt },
        { "user information", QStringLiteral("https://u@") + publicHost, std::nullopt },
        { "plain http", QStringLiteral("http://") + publicHost, std::nullopt },
        { "all zeros", QStringLiteral("https://rarade-") + QString(32, u'0') + zone, std::nullopt },
        { "31 digits", QStringLiteral("https://rarade-") + Node::officeHex.left(31) + zone, std::nullopt },
        { "another zone", QStringLiteral("https://rarade-") + Node::officeHex + QStringLiteral(".example.om"),
            std::nullopt },
        { "the node itself", nodeOrigin, std::nullopt },
        { "a LAN server", QStringLiteral("https://192.168.1.20:8443"), std::nullopt },
        { "loopback", QStringLiteral("https://127.0.0.1:9000"), std::nullopt },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(node::officeIdOf(c.server, Node::trust()), c.officeId) << c.name;
    }
}

TEST(NodeLocation, TheNodeAndPublicOriginsFollowFromTheOfficeId)
{
    EXPECT_EQ(node::nodeOrigin(Node::officeId), nodeOrigin);
    EXPECT_EQ(node::publicOrigin(Node::officeId, Node::trust()), Node::publicOrigin());
}

// The insertion order here puts schema first, while sorted order would put cloud_origin first. The
// case signed over a plain dump depends on that difference.
Json validPayload()
{
    return Json { { "schema", 1 }, { "office_id", json::toStd(Node::officeId) },
        { "local_origin", json::toStd(nodeOrigin) }, { "local_node_id", "node-1" },
        { "cloud_origin", json::toStd(Node::publicOrigin()) } };
}

// The document after a change, re-signed when the change is to the payload.
struct GrantCase {
    const char *name;
    std::function<Json()> document;
    bool holds;
};

// The value changes before grantDocument signs, so the signature matches and a refusal must come
// from the check of the value itself.
Json resigned(const char *key, Json value)
{
    Json payload = validPayload();
    payload[key] = std::move(value);
    return Node::grantDocument(payload);
}

// Takes the document by value and sets a member outside the signed payload, so the grant and its
// signature stay as they were.
Json withMember(Json document, const char *key, Json value)
{
    document[key] = std::move(value);
    return document;
}

TEST(ContinuityGrant, EveryNamedValueAndTheSignatureOverTheCanonicalPayloadAreChecked)
{
    const GrantCase cases[] = {
        { "valid", [] { return Node::grantDocument(validPayload()); }, true },
        { "other fields are covered and ignored",
            [] {
                // Unsorted nested keys, a slash, quotes, a non-ASCII letter and a newline must
                // give the same bytes when the checker builds the canonical form again.
                return resigned("note", Json { { "z", "a/b \"ü\"\n" }, { "a", 2 } });
            },
            true },
        { "signed with keys in insertion order",
            [] {
                // The second argument supplies the bytes to sign in place of the canonical form.
                return Node::grantDocument(validPayload(), QByteArray::fromStdString(validPayload().dump()));
            },
            false },
        { "payload changed after signing",
            [] {
                Json document = Node::grantDocument(validPayload());
                document["grant"]["payload"]["local_node_id"] = "node-2";
                // The outer node id follows the payload, so the two still agree and the signature
                // is what has to fail.
                document["node_id"] = "node-2";
                return document;
            },
            false },
        { "schema 2", [] { return resigned("schema", 2); }, false },
        { "schema as text", [] { return resigned("schema", "1"); }, false },
        { "schema 1.0 has no canonical form",
            [] {
                Json payload = validPayload();
                // A floating point 1.0 dumps as 1.0 and not as 1, and it is refused even though
                // the signature was made over that very dump.
                payload["schema"] = 1.0;
                return Node::grantDocument(payload, QByteArray::fromStdString(payload.dump()));
            },
            false },
        { "another office", [] { return resigned("office_id", "1f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"); },
            false },
        { "another local origin",
            [] {
                return resigned("local_origin",
                    json::toStd(QStringLiteral("https://") + Node::host + QStringLiteral(":8444")));
            },
            false },
        { "another cloud origin", [] { return resigned("cloud_origin", "https://api.rarade.om"); }, false },
        { "role other than local",
            [] { return withMember(Node::grantDocument(validPayload()), "role", "cloud"); }, false },
        { "no role",
            [] {
                Json document = Node::grantDocument(validPayload());
                document.erase("role");
                return document;
            },
            false },
        { "node id differs",
            [] { return withMember(Node::grantDocument(validPayload()), "node_id", "node-2"); }, false },
        { "signature not base64",
            [] {
                Json document = Node::grantDocument(validPayload());
                document["grant"]["signature"] = "not*base64";
                return document;
            },
            false },
        { "signature cut short",
            [] {
                Json document = Node::grantDocument(validPayload());
                const QByteArray raw = QByteArray::fromBase64(
                    QByteArray::fromStdString(document["grant"]["signature"].get<std::string>()));
                // Encoded again after the cut, so the text is still valid base64 and its length
                // alone is wrong.
                document["grant"]["signature"] = raw.left(63).toBase64().toStdString();
                return document;
            },
            false },
        { "payload not an object",
            [] {
                // The payload is a string, so looking for its members must end in a refusal and
                // not in an exception.
                return Json { { "role", "local" }, { "node_id", "node-1" },
                    { "grant", { { "payload", "x" }, { "signature", "" } } } };
            },
            false },
        { "no grant",
            [] {
                return Json { { "role", "local" }, { "node_id", "node-1" } };
            },
            false },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(
            node::continuityGrantHolds(c.document(), Node::officeId, nodeOrigin, Node::trust()), c.holds)
            << c.name;
    }
}

TEST(ContinuityGrant, TheSignedMessageIsTheContextAZeroByteAndTheCanonicalPayload)
{
    // Keys are sorted at both levels, a before b and c before d, while the array keeps its order
    // 2, 1 and the slash is not escaped.
    const Json payload
        = Json { { "b", "x/y" }, { "a", Json { { "d", 1 }, { "c", Json::array({ 2, 1 }) } } } };
    // The zero is added as a char, which appends one byte. As a string literal it would append
    // nothing.
    EXPECT_EQ(node::continuityMessage(payload),
        QByteArray("RARADE_OFFICE_CONTINUITY_V1") + '\0'
            + QByteArray(R"({"a":{"c":[2,1],"d":1},"b":"x/y"})"));
}

} // namespace
} // namespace rarade::test
