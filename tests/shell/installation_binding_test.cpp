/*
 * Checks how a launch profile and an installation binding decide under which keys a client's
 * entries are stored and whether a client may be bound at all. The vault tests write through a
 * wrapper and inspect the MemoryVault beneath it. The seed tests follow a binding from a variable
 * map through the process environment into adopt(). The prepare tests join both sides: a profile
 * and an optional seed act on an ApiClient, whose fields or vault are then inspected.
 * RecordingVault is used where the order or absence of vault calls matters.
 */
#include "app/core/errors.h"
#include "app/net/api/api_client.h"
#include "app/net/session/namespaced_vault.h"
#include "app/shell/installation_seed.h"
#include "app/shell/installation_vault.h"
#include "app/shell/launch_profile.h"
#include "tests/support/recording_vault.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <cstdlib>

namespace rarade {
namespace {

using test::RecordingVault;

// The profile comes out of parse(), so the tests cover the argument form too. The result is
// dereferenced unchecked: callers must pass a server and an id that parse() accepts.
PlatformLaunchProfile office(const char *server, const char *id)
{
    return *PlatformLaunchProfile::parse({ u"--office-client"_qs,
        u"--office-server="_qs + QString::fromUtf8(server), u"--office-id="_qs + QString::fromUtf8(id) });
}

// The default address is repeated as an expected value in the prepare test for the owner's email,
// and the office id again in the expected key prefix of the key test; change them together.
PlatformLaunchProfile platformOwner(const char *email = "owner@example.om")
{
    return *PlatformLaunchProfile::parse(
        { u"--platform-owner"_qs, u"--platform-server=http://127.0.0.1:9000"_qs,
            u"--platform-office=0b5d6f8e-1c2a-4e3b-9d4f-5a6b7c8d9e0f"_qs,
            u"--platform-email="_qs + QString::fromUtf8(email) });
}

const QString id1 = u"0123456789abcdef0123456789abcdef"_qs;
const QString id2 = u"fedcba9876543210fedcba9876543210"_qs;
// Valid as it stands: the seed table below varies it one part at a time, such as port 443, no port
// or an upper-case host, and expects a refusal for each.
const char seedHost[] = "https://rarade-0123456789abcdef0123456789abcdef.local:8443";
const QString proof = QString(64, u'a');

TEST(InstallationVault, KeysStackTheInstallationOutsideTheProfile)
{
    // Spelled out instead of computed, so a change to the encoding or to its input fails here.
    // Such a change would leave entries saved under the old key unreachable.
    const QString officePrefix = u"office-aHR0cHM6Ly9vZmZpY2UuZXhhbXBsZTo4NDQzfDEyMzQ1:"_qs;
    // URL-safe Base64 of the office id: 36 characters become 48, so no padding appears before the
    // colon.
    const QString platformPrefix = u"platform-"_qs
        + QString::fromLatin1(
            QByteArray("0b5d6f8e-1c2a-4e3b-9d4f-5a6b7c8d9e0f").toBase64(QByteArray::Base64UrlEncoding))
        + u':';
    const auto profile = office("https://office.example:8443", "12345");
    const struct {
        const char *name;
        std::optional<PlatformLaunchProfile> profile;
        std::optional<QString> identifier;
        // The one key expected in the base vault. A usable identifier adds an outer
        // "installation-" part before the office part; a malformed or absent one is left out and
        // the write still succeeds, as with the 31-character id that ends up under plain "token".
        // A platform owner's key ignores the identifier.
        QString key;
    } rows[] = {
        { "office, valid id", profile, id1, u"installation-"_qs + id1 + u':' + officePrefix + u"token"_qs },
        { "office, malformed id", profile, u"0123456789ABCDEF0123456789ABCDEF"_qs,
            officePrefix + u"token"_qs },
        { "office, no id", profile, std::nullopt, officePrefix + u"token"_qs },
        { "platform owner, valid id", platformOwner(), id1, platformPrefix + u"token"_qs },
        { "platform owner, no id", platformOwner(), std::nullopt, platformPrefix + u"token"_qs },
        { "no profile, valid id", std::nullopt, id1, u"installation-"_qs + id1 + u":token"_qs },
        { "no profile, short id", std::nullopt, id1.left(31), u"token"_qs },
    };
    for (const auto &row : rows) {
        auto base = std::make_shared<MemoryVault>();
        const auto vault = installationScopedVault(base, row.profile, row.identifier);
        test::runToEnd(vault->write(u"token"_qs, u"t"_qs));
        EXPECT_EQ(base->entries(), (std::map<QString, QString> { { row.key, u"t"_qs } })) << row.name;
    }
}

TEST(InstallationVault, SeparatesInstallationsAndServerSpellings)
{
    // One base shared by all wrappers in this test: whatever keeps their entries apart must come
    // from the keys.
    auto base = std::make_shared<MemoryVault>();
    const auto profile = office("https://office.example:8443", "12345");
    const auto first = installationScopedVault(base, profile, id1);
    const auto second = installationScopedVault(base, profile, id2);
    test::runToEnd(first->write(u"token"_qs, u"one"_qs));
    EXPECT_EQ(test::runToEnd(second->read(u"token"_qs)), std::nullopt);
    test::runToEnd(second->write(u"token"_qs, u"two"_qs));
    EXPECT_EQ(test::runToEnd(first->read(u"token"_qs)), u"one"_qs);

    // Compared as given: another case in the server text is another office.
    const auto upper = installationScopedVault(base, office("https://Office.example:8443", "12345"), id1);
    EXPECT_EQ(test::runToEnd(upper->read(u"token"_qs)), std::nullopt);

    // A platform owner sees its entries from any installation.
    test::runToEnd(installationScopedVault(base, platformOwner(), id1)->write(u"token"_qs, u"p"_qs));
    // Written through id1 and read through id2: the identifier has no part in a platform owner's
    // key.
    EXPECT_EQ(
        test::runToEnd(installationScopedVault(base, platformOwner(), id2)->read(u"token"_qs)), u"p"_qs);
}

std::map<QString, QString> seedVariables(const char *server, const char *tenant = "12345",
    const char *device = "device-key-0001", QString secret = proof)
{
    return { { u"RARADE_INSTALL_BINDING_SERVER"_qs, QString::fromUtf8(server) },
        { u"RARADE_INSTALL_BINDING_TENANT"_qs, QString::fromUtf8(tenant) },
        { u"RARADE_INSTALL_BINDING_DEVICE"_qs, QString::fromUtf8(device) },
        { u"RARADE_INSTALL_BINDING_PROOF"_qs, secret } };
}

TEST(InstallationSeed, IsReadFromTheFourVariablesOrRefused)
{
    // Two refusals are kept apart: incomplete when some of the four variables are missing, invalid
    // when all are present but one has an unacceptable value.
    const char *incomplete = "Incomplete office installation binding";
    const char *invalid = "Invalid office installation binding";
    const struct {
        const char *name;
        std::map<QString, QString> environment;
        const char *failure;
    } rows[] = {
        { "valid", seedVariables(seedHost), nullptr },
        { "server only", { { u"RARADE_INSTALL_BINDING_SERVER"_qs, QString::fromUtf8(seedHost) } },
            incomplete },
        { "empty server only", { { u"RARADE_INSTALL_BINDING_SERVER"_qs, QString() } }, incomplete },
        { "port 443", seedVariables("https://rarade-0123456789abcdef0123456789abcdef.local:443"), invalid },
        { "no port", seedVariables("https://rarade-0123456789abcdef0123456789abcdef.local"), invalid },
        { "trailing slash", seedVariables("https://rarade-0123456789abcdef0123456789abcdef.local:8443/"),
            invalid },
        { "plain http", seedVariables("http://rarade-0123456789abcdef0123456789abcdef.local:8443"), invalid },
        { "upper-case host", seedVariables("https://RARADE-0123456789abcdef0123456789abcdef.local:8443"),
            invalid },
        { "other host", seedVariables("https://office.example:8443"), invalid },
        { "user info", seedVariables("https://u@rarade-0123456789abcdef0123456789abcdef.local:8443"),
            invalid },
        { "demo tenant", seedVariables(seedHost, "00000"), invalid },
        { "six-digit tenant", seedVariables(seedHost, "123456"), invalid },
        { "short device", seedVariables(seedHost, "12345", "short"), invalid },
        { "upper-case proof", seedVariables(seedHost, "12345", "device-key-0001", QString(64, u'A')),
            invalid },
    };
    for (const auto &row : rows) {
        try {
            const auto seed = WindowsInstallationSeed::fromEnvironment(row.environment);
            EXPECT_EQ(row.failure, nullptr) << row.name;
            ASSERT_TRUE(seed) << row.name;
            EXPECT_EQ(seed->server(), QString::fromUtf8(seedHost));
            EXPECT_EQ(seed->tenant(), u"12345"_qs);
            // The text form must not carry the proof, since such text easily ends up in logs.
            EXPECT_EQ(seed->toString(), u"WindowsInstallationSeed(redacted)"_qs);
        } catch (const FormatError &error) {
            EXPECT_EQ(error.text(), QString::fromUtf8(row.failure ? row.failure : "")) << row.name;
        }
    }
    // None of the four variables present is an ordinary launch: no seed and no error.
    EXPECT_EQ(WindowsInstallationSeed::fromEnvironment({ { u"PATH"_qs, u"/bin"_qs } }), std::nullopt);
}

TEST(InstallationSeed, LeavesTheEnvironmentWhenTakenAndStaysReadable)
{
    const auto variables = seedVariables(seedHost);
    for (const auto &[name, value] : variables) {
        ::setenv(name.toLatin1().constData(), value.toUtf8().constData(), 1);
    }
    // Moves the binding out of the process environment into a kept copy, which installerSeed()
    // reads from then on. It has to run before a child is started, because a child inherits the
    // environment as it is at that moment.
    takeInstallerBinding();
    for (const auto &[name, value] : variables) {
        EXPECT_EQ(std::getenv(name.toLatin1().constData()), nullptr) << name.toStdString();
    }
    // No environment is set on the QProcess, so env prints what a child really inherits; that is a
    // stronger check than getenv() in this process.
    QProcess child;
    child.start(u"/usr/bin/env"_qs, {});
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_FALSE(child.readAllStandardOutput().contains("RARADE_INSTALL_BINDING_"));
    // Every read (a Retry among them) sees what the first one saw.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto seed = installerSeed();
        ASSERT_TRUE(seed);
        EXPECT_EQ(seed->proof(), proof);
    }
    // The second take finds the variables gone and replaces the kept copy with nothing. It also
    // keeps this binding from reaching tests that run later in the same process.
    takeInstallerBinding();
    EXPECT_EQ(installerSeed(), std::nullopt);
}

std::optional<WindowsInstallationSeed> seed(const char *tenant = "12345")
{
    return WindowsInstallationSeed::fromEnvironment(seedVariables(seedHost, tenant));
}

TEST(InstallationSeed, AdoptNeverReplacesABinding)
{
    const QString device = u"device-key-0001"_qs;
    const struct {
        const char *name;
        std::map<QString, QString> before;
        std::optional<bool> adopted; // none: "Existing client binding is incomplete"
        // Expected calls in order. The secret goes before the device: if the process stops between
        // the two, what remains is the "secret only" row, which a later adopt() completes with one
        // write.
        QStringList writes;
    } rows[] = {
        { "empty vault", {}, true, { u"write installation_secret"_qs, u"write device"_qs } },
        { "same pair", { { u"device"_qs, device }, { u"installation_secret"_qs, proof } }, true, {} },
        { "same device, token", { { u"device"_qs, device }, { u"token"_qs, u"t"_qs } }, std::nullopt, {} },
        { "other device", { { u"device"_qs, u"other-device-01"_qs } }, false, {} },
        { "other secret", { { u"installation_secret"_qs, QString(64, u'b') } }, false, {} },
        { "secret only", { { u"installation_secret"_qs, proof } }, true, { u"write device"_qs } },
    };
    for (const auto &row : rows) {
        RecordingVault vault(row.before);
        try {
            EXPECT_EQ(test::runToEnd(seed()->adopt(vault)), row.adopted) << row.name;
        } catch (const FormatError &error) {
            // Tests whether the optional is empty, not whether it holds false: "other device" must
            // return false and may not throw.
            EXPECT_FALSE(row.adopted) << row.name;
            EXPECT_EQ(error.text(), u"Existing client binding is incomplete"_qs) << row.name;
        }
        EXPECT_EQ(vault.writes(), row.writes) << row.name;
        // The comparison with true matters: the optional alone would also let through the rows
        // holding false.
        if (row.adopted == true) {
            EXPECT_EQ(vault.entry(u"device"_qs), device) << row.name;
            EXPECT_EQ(vault.entry(u"installation_secret"_qs), proof) << row.name;
        }
    }
}

TEST(LaunchProfilePrepare, RefusesAForeignSeedBeforeTouchingTheVault)
{
    // The seed belongs to seedHost and office 12345. The first two rows differ from it in one of
    // these, the third is no office profile at all.
    const struct {
        const char *name;
        PlatformLaunchProfile profile;
    } rows[] = {
        { "other server", office("https://rarade-ffff456789abcdef0123456789abcdef.local:8443", "12345") },
        { "other office", office(seedHost, "54321") },
        { "platform owner", platformOwner() },
    };
    for (const auto &row : rows) {
        auto vault = std::make_shared<RecordingVault>();
        ApiClient client(vault);
        try {
            test::runToEnd(row.profile.prepare(client, seed()));
            ADD_FAILURE() << row.name;
        } catch (const FormatError &error) {
            EXPECT_EQ(error.text(), u"Installation binding does not match this office profile"_qs)
                << row.name;
        }
        EXPECT_TRUE(vault->log.isEmpty()) << row.name;
    }
}

TEST(LaunchProfilePrepare, DropsATokenOfAnotherOfficeAndBindsTheClient)
{
    const QString server = u"https://office.example:8443"_qs;
    auto vault = std::make_shared<RecordingVault>(std::map<QString, QString> {
        { u"host"_qs, server }, { u"tenant"_qs, u"12345"_qs }, { u"token"_qs, u"t"_qs } });
    ApiClient client(vault);
    test::runToEnd(office("https://office.example:8443", "54321").prepare(client, std::nullopt));
    // The token goes first: stopping after any of these steps cannot leave the old office's token
    // beside the new tenant. The host is written even though it has not changed.
    EXPECT_EQ(vault->writes(), (QStringList { u"delete token"_qs, u"write host"_qs, u"write tenant"_qs }));
    EXPECT_EQ(vault->entry(u"host"_qs), server);
    EXPECT_EQ(vault->entry(u"tenant"_qs), u"54321"_qs);
    EXPECT_EQ(client.deviceLabel, u"Office Computer"_qs);
    EXPECT_FALSE(client.platformOwner);
    EXPECT_TRUE(client.signInEmail.isEmpty());

    // The same office again keeps the token.
    auto same = std::make_shared<RecordingVault>(std::map<QString, QString> {
        { u"host"_qs, server }, { u"tenant"_qs, u"12345"_qs }, { u"token"_qs, u"t"_qs } });
    ApiClient sameClient(same);
    test::runToEnd(office("https://office.example:8443", "12345").prepare(sameClient, std::nullopt));
    EXPECT_EQ(same->inner.entries().count(u"token"_qs), 1u);
}

TEST(LaunchProfilePrepare, AdoptsTheSeedOfItsOwnOffice)
{
    auto vault = std::make_shared<RecordingVault>();
    ApiClient client(vault);
    test::runToEnd(office(seedHost, "12345").prepare(client, seed()));
    EXPECT_EQ(vault->inner.entries().at(u"installation_secret"_qs), proof);
    EXPECT_EQ(vault->inner.entries().at(u"device"_qs), u"device-key-0001"_qs);
    EXPECT_EQ(vault->inner.entries().at(u"host"_qs), QString::fromUtf8(seedHost));
}

TEST(LaunchProfilePrepare, GivesAPlatformOwnerItsEmail)
{
    // Built from the office id alone, so it brings no email and the saved entry is consulted.
    const auto cloud = PlatformLaunchProfile::mobileOwner(u"0b5d6f8e-1c2a-4e3b-9d4f-5a6b7c8d9e0f"_qs);
    const struct {
        const char *name;
        PlatformLaunchProfile profile;
        std::optional<QString> saved;
        // The profile's address wins over a saved one. A saved one counts when well formed, and
        // the malformed "saved@example" gives an empty email rather than an error.
        QString email;
    } rows[] = {
        { "from the profile", platformOwner(), u"saved@example.om"_qs, u"owner@example.om"_qs },
        { "saved, valid", cloud, u"saved@example.om"_qs, u"saved@example.om"_qs },
        { "saved, malformed", cloud, u"saved@example"_qs, QString() },
        { "none saved", cloud, std::nullopt, QString() },
    };
    for (const auto &row : rows) {
        std::map<QString, QString> entries;
        if (row.saved) {
            entries.emplace(u"platform_owner_login_email"_qs, *row.saved);
        }
        ApiClient client(std::make_shared<MemoryVault>(entries));
        test::runToEnd(row.profile.prepare(client, std::nullopt));
        EXPECT_EQ(client.signInEmail, row.email) << row.name;
        EXPECT_EQ(client.deviceLabel, u"RARADE Platform PC"_qs) << row.name;
        EXPECT_TRUE(client.platformOwner) << row.name;
        EXPECT_EQ(client.cloudOwner, row.profile.cloud()) << row.name;
    }
}

} // namespace
} // namespace rarade
