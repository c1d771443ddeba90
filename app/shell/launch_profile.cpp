/*
 * Decides from the arguments which server and office the process serves, and binds the client to
 * that choice. A profile is made by parse() or mobileOwner(), which reject what they cannot accept
 * in full; scopedVault() then gives it a namespace of its own, and prepare() works on the client's
 * vault before the saved session is used. The server and office texts are compared character by
 * character throughout, so they are not normalised on the way.
 */
#include "app/shell/launch_profile.h"

#include "app/core/errors.h"
#include "app/net/api/api_client.h"
#include "app/net/session/namespaced_vault.h"
#include "app/net/session/office_identity.h"
#include "app/shell/installation_seed.h"
#include "app/shell/launch_deep_links.h"

#include <QRegularExpression>
#include <QUrl>

namespace rarade {

namespace {

bool matches(const char *pattern, const QString &text)
{
    // Anchored as a whole: "$" alone would also accept a trailing newline.
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)))
        .match(text)
        .hasMatch();
}

// The value of the one argument that begins with name and "="; else the error.
QString onlyValue(const QStringList &arguments, const char *name, const char *error)
{
    // The added '=' keeps a longer switch that merely starts with the same name from counting as
    // this one.
    const QStringList values = switchValues(arguments, QString::fromLatin1(name) + u'=');
    if (values.size() != 1) {
        throw FormatError(error);
    }
    return values.first();
}

const char *const emailPattern = R"([^\s@]+@[^\s@]+\.[^\s@]+)";

bool rootPath(const QUrl &url)
{
    return url.path().isEmpty() || url.path() == u"/";
}

// "http://127.0.0.1:<port>" with an explicit port and nothing after it but "/".
bool plainLoopback(const QUrl &url)
{
    // port() is -1 when the URL names none, which fails the test. User info, query and fragment
    // are checked by the callers.
    return url.isValid() && url.scheme() == u"http" && url.host() == u"127.0.0.1" && url.port() > 0
        && rootPath(url);
}

bool noExtras(const QUrl &url)
{
    return url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

} // namespace

PlatformLaunchProfile::PlatformLaunchProfile(
    QString server, QString office, QString email, bool platformOwner, bool cloud, bool loopbackReview)
    : server_(std::move(server))
    , office_(std::move(office))
    , email_(std::move(email))
    , platformOwner_(platformOwner)
    , cloud_(cloud)
    , loopbackReview_(loopbackReview)
{
}

std::optional<PlatformLaunchProfile> PlatformLaunchProfile::parse(
    const QStringList &arguments, const OfficeTrustSettings &trust)
{
    // Tested first, so the office profile wins when both profile switches are given.
    if (arguments.contains(u"--office-client"_qs)) {
        const char *malformed = "Invalid office connection profile";
        const QString server = onlyValue(arguments, "--office-server", malformed);
        const QString office = onlyValue(arguments, "--office-id", malformed);
        const QUrl url(server, QUrl::StrictMode);
        // Plain http passes only with the review switch and a loopback address together; otherwise
        // the scheme has to be https.
        const bool loopbackReview
            = arguments.contains(u"--review-shared-folders-server"_qs) && plainLoopback(url);
        const bool accepted = url.isValid() && (url.scheme() == u"https" || loopbackReview)
            && !url.host().isEmpty() && url.userInfo().isEmpty()
            && (rootPath(url) || isCanonicalServerOfficeUri(server, trust)) && !url.hasQuery()
            && !url.hasFragment() && matches("(?:[0-9]{1,18}|[0-9a-fA-F-]{36})", office);
        if (!accepted) {
            throw FormatError("Invalid secure office connection");
        }
        return PlatformLaunchProfile(server, office, QString(), false, false, loopbackReview);
    }
    if (arguments.contains(u"--platform-owner"_qs)) {
        const char *malformed = "Invalid platform connection profile";
        const QString server = onlyValue(arguments, "--platform-server", malformed);
        const QString office = onlyValue(arguments, "--platform-office", malformed);
        const QString email = onlyValue(arguments, "--platform-email", malformed);
        const QUrl url(server, QUrl::StrictMode);
        const bool accepted = plainLoopback(url) && noExtras(url) && matches("[0-9a-fA-F-]{36}", office)
            && matches(emailPattern, email);
        if (!accepted) {
            throw FormatError("Invalid local platform connection");
        }
        return PlatformLaunchProfile(server, office, email, true, false, false);
    }
    return std::nullopt;
}

PlatformLaunchProfile PlatformLaunchProfile::mobileOwner(
    const QString &authority, const OfficeTrustSettings &trust)
{
    if (!matches("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}", authority)) {
        throw FormatError("Invalid platform authority profile");
    }
    return PlatformLaunchProfile(
        QStringLiteral("https://") + trust.platformApiHost, authority, QString(), true, true, false);
}

std::shared_ptr<NamespacedVault> PlatformLaunchProfile::scopedVault(std::shared_ptr<TokenVault> vault) const
{
    // A platform owner's name leaves out the server, so the local and the cloud profile of one
    // office share a namespace. An office's name includes it, so equal office numbers on two
    // servers stay apart.
    const QString name = platformOwner_ ? office_ : server_ + u'|' + office_;
    // The URL-safe Base64 alphabet has no colon, so the ':' that ends the prefix cannot be
    // mistaken for part of the name.
    const QString encoded = QString::fromLatin1(name.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
    const QString prefix = (platformOwner_ ? u"platform-"_qs : u"office-"_qs) + encoded + u':';
    return std::make_shared<NamespacedVault>(std::move(vault), prefix);
}

Task<> PlatformLaunchProfile::prepare(ApiClient &client, std::optional<WindowsInstallationSeed> seed) const
{
    TokenVault &vault = client.vault();
    if (seed) {
        if (platformOwner_ || seed->server() != server_ || seed->tenant() != office_) {
            throw FormatError("Installation binding does not match this office profile");
        }
        // A vault bound to another installation keeps its binding; sign-in then fails on it.
        const bool adopted = co_await seed->adopt(vault);
        Q_UNUSED(adopted);
    }
    // A saved session never crosses to another server or office.
    const std::optional<QString> host = co_await vault.read(QStringLiteral("host"));
    // An absent host differs from server_ too, so a new vault also takes the stale path.
    bool stale = host != server_;
    if (!stale) {
        const std::optional<QString> tenant = co_await vault.read(QStringLiteral("tenant"));
        stale = tenant != office_;
    }
    if (stale) {
        // The token goes before the new host and tenant are written. In the other order, a run
        // that ended in between would leave the old token beside the new server's name.
        co_await vault.delete_(QStringLiteral("token"));
    }
    co_await vault.write(QStringLiteral("host"), server_);
    co_await vault.write(QStringLiteral("tenant"), office_);
    client.platformOwner = platformOwner_;
    client.cloudOwner = cloud_;
    QString email = email_;
    // Applies to a profile from mobileOwner(), which carries no e-mail; parse() demands one of a
    // platform owner. A saved text that does not match the pattern leaves the sign-in e-mail
    // empty.
    if (email.isEmpty() && platformOwner_) {
        const std::optional<QString> saved
            = co_await vault.read(QStringLiteral("platform_owner_login_email"));
        if (saved && matches(emailPattern, *saved)) {
            email = *saved;
        }
    }
    client.signInEmail = email;
    client.deviceLabel = platformOwner_ ? u"RARADE Platform PC"_qs : u"Office Computer"_qs;
}

} // namespace rarade
