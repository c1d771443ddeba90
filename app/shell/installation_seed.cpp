/*
 * Moves four environment variables into a process-wide map while the library's statics are
 * initialised, and turns that map, or one a caller passes, into a checked seed. A map with none of
 * the four gives no seed; a partial or malformed set throws. A seed is then offered to a vault
 * through adopt(), which compares it with what is stored before it writes anything, so a vault
 * bound to another installation stays as it was.
 */
#include "app/shell/installation_seed.h"

#include "app/core/errors.h"
#include "app/net/office/office_hosts.h"
#include "app/net/session/token_vault.h"

#include <QRegularExpression>
#include <QUrl>

#include <cstdlib>

namespace rarade {

namespace {

// The order matters: fromEnvironment() fills values[0] to values[3] by this index and reads them
// as server, tenant, device and proof.
constexpr const char *suffixes[] = { "SERVER", "TENANT", "DEVICE", "PROOF" };

bool matches(const char *pattern, const QString &text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)))
        .match(text)
        .hasMatch();
}

// "https://rarade-<32 hex>.local:<port>" and nothing else: the office server this installer set up.
bool seedServer(const QString &text)
{
    // port() is -1 for a URL that names no port, so the lower bound of 1024 also rejects a missing
    // one.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || !url.userInfo().isEmpty() || !url.path().isEmpty()
        || url.hasQuery() || url.hasFragment() || url.port() < 1024 || url.port() > 65535) {
        return false;
    }
    // QUrl lowers the host's case; the text itself must already be the managed name.
    const QString host = url.host();
    return managedOfficeHost(host) && text == QStringLiteral("https://%1:%2").arg(host).arg(url.port());
}

// A function-local static, because bindingTaken below fills it during static initialisation and
// the map must exist by then.
std::map<QString, QString> &bindingCopy()
{
    static std::map<QString, QString> copy;
    return copy;
}

// The library's load: the binding leaves the environment before anything can start a program.
const bool bindingTaken = (takeInstallerBinding(), true);

} // namespace

WindowsInstallationSeed::WindowsInstallationSeed(
    QString server, QString tenant, QString device, QString proof)
    : server_(std::move(server))
    , tenant_(std::move(tenant))
    , device_(std::move(device))
    , proof_(std::move(proof))
{
}

std::optional<WindowsInstallationSeed> WindowsInstallationSeed::fromEnvironment(
    const std::map<QString, QString> &environment)
{
    QString values[4];
    int present = 0;
    for (int i = 0; i < 4; ++i) {
        const auto found
            = environment.find(QString::fromLatin1(installerBindingPrefix) + QLatin1String(suffixes[i]));
        if (found != environment.end()) {
            values[i] = found->second;
            ++present;
        }
    }
    // None of the four is an ordinary start without a binding; one to three of them is an error,
    // as a guess at the rest could bind the vault wrongly.
    if (present == 0) {
        return std::nullopt;
    }
    if (present != 4) {
        throw FormatError("Incomplete office installation binding");
    }
    const bool valid = seedServer(values[0]) && matches("[0-9]{5}", values[1]) && values[1] != u"00000"
        && matches("[A-Za-z0-9_.:-]{8,128}", values[2]) && matches("[0-9a-f]{64}", values[3]);
    if (!valid) {
        throw FormatError("Invalid office installation binding");
    }
    return WindowsInstallationSeed(values[0], values[1], values[2], values[3]);
}

Task<bool> WindowsInstallationSeed::adopt(TokenVault &vault) const
{
    const std::optional<QString> device = co_await vault.read(QStringLiteral("device"));
    const std::optional<QString> secret = co_await vault.read(QStringLiteral("installation_secret"));
    // A binding already in the vault is never replaced.
    if ((device && *device != device_) || (secret && *secret != proof_)) {
        co_return false;
    }
    const std::optional<QString> token = co_await vault.read(QStringLiteral("token"));
    if (token && (!device || !secret)) {
        throw FormatError("Existing client binding is incomplete");
    }
    // Each half is written by itself when absent. If a run ended after the secret was stored, the
    // next call finds it equal to proof_ and adds the missing device.
    if (!secret) {
        co_await vault.write(QStringLiteral("installation_secret"), proof_);
    }
    if (!device) {
        co_await vault.write(QStringLiteral("device"), device_);
    }
    co_return true;
}

const std::map<QString, QString> &takeInstallerBinding()
{
    std::map<QString, QString> &copy = bindingCopy();
    copy.clear();
    for (const char *suffix : suffixes) {
        const QByteArray name = QByteArray(installerBindingPrefix) + suffix;
        if (const char *value = std::getenv(name.constData())) {
            // The value is copied before the variable is unset, since getenv points into the
            // environment itself.
            copy.emplace(QString::fromLatin1(name), QString::fromUtf8(value));
            ::unsetenv(name.constData());
        }
    }
    return copy;
}

const std::map<QString, QString> &installerBinding()
{
    return bindingCopy();
}

std::optional<WindowsInstallationSeed> installerSeed()
{
    return WindowsInstallationSeed::fromEnvironment(bindingCopy());
}

} // namespace rarade
