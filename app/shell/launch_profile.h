#pragma once

#include "app/core/task.h"
#include "app/net/office/office_trust.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Which office server and office, or which platform, this process serves, as the command line
// says; without a profile switch there is none and the user names the office at sign-in. The
// texts are kept as given: the vault binding compares them exactly.
namespace rarade {

class ApiClient;
class NamespacedVault;
class TokenVault;
class WindowsInstallationSeed;

class PlatformLaunchProfile {
public:
    // The office client or local platform-owner profile of the arguments, or none; throws a
    // FormatError with the reason.
    static std::optional<PlatformLaunchProfile> parse(
        const QStringList &arguments, const OfficeTrustSettings &trust = OfficeTrustSettings::builtIn());
    // The cloud platform-owner profile of an authority (a lower-case UUID); throws a FormatError.
    static PlatformLaunchProfile mobileOwner(
        const QString &authority, const OfficeTrustSettings &trust = OfficeTrustSettings::builtIn());

    const QString &server() const { return server_; }
    const QString &office() const { return office_; }
    const QString &email() const { return email_; }
    bool platformOwner() const { return platformOwner_; }
    bool cloud() const { return cloud_; }
    bool loopbackReview() const { return loopbackReview_; }

    // Binds the client's vault (already scoped to this profile) to the profile before the saved
    // session is restored: adopts the installer's seed, drops a token saved for another server or
    // office, and sets the client's owner modes, e-mail and device name. Throws FormatError
    // "Installation binding does not match this office profile" before the vault is touched, or
    // what the vault throws.
    Task<> prepare(ApiClient &client, std::optional<WindowsInstallationSeed> seed) const;
    // The vault under this profile's namespace: "platform-" and the office for a platform owner,
    // else "office-" and the server with the office.
    std::shared_ptr<NamespacedVault> scopedVault(std::shared_ptr<TokenVault> vault) const;

private:
    PlatformLaunchProfile(
        QString server, QString office, QString email, bool platformOwner, bool cloud, bool loopbackReview);

    QString server_;
    QString office_;
    QString email_;
    bool platformOwner_;
    bool cloud_;
    bool loopbackReview_;
};

} // namespace rarade
