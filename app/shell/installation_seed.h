#pragma once

#include "app/core/task.h"

#include <QString>

#include <map>
#include <optional>

// The installer's optional binding of this installation to one office server: four environment
// variables that the application adopts into the vault on its first start. The values are taken
// out of the process environment when the library loads, so that no program the client starts
// inherits the installation secret; the seed is read from that copy.
namespace rarade {

class TokenVault;

inline constexpr char installerBindingPrefix[] = "RARADE_INSTALL_BINDING_";

class WindowsInstallationSeed {
public:
    // The seed of the four variables, or none when all are absent; throws FormatError
    // "Incomplete office installation binding" or "Invalid office installation binding".
    static std::optional<WindowsInstallationSeed> fromEnvironment(
        const std::map<QString, QString> &environment);

    const QString &server() const { return server_; }
    const QString &tenant() const { return tenant_; }
    const QString &device() const { return device_; }
    const QString &proof() const { return proof_; }

    // Never the values: a seed may reach a log line.
    QString toString() const { return QStringLiteral("WindowsInstallationSeed(redacted)"); }

    // Writes the binding into vault unless it holds another one: true when adopted or already
    // there, false when another binding is kept. Throws FormatError "Existing client binding is
    // incomplete" for a token stored without its device key or secret.
    Task<bool> adopt(TokenVault &vault) const;

private:
    WindowsInstallationSeed(QString server, QString tenant, QString device, QString proof);

    QString server_;
    QString tenant_;
    QString device_;
    QString proof_;
};

// Moves the installer's binding variables from the process environment into the process's copy
// (replacing it) and returns the copy. Run when the library loads, before any thread starts.
const std::map<QString, QString> &takeInstallerBinding();
// The copy taken last.
const std::map<QString, QString> &installerBinding();
// The seed of the copy, parsed on every call.
std::optional<WindowsInstallationSeed> installerSeed();

} // namespace rarade
