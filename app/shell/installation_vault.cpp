/*
 * Wraps a vault in up to two key namespaces, the installation's and then the profile's, and builds
 * the normal run's vault that way from the secure storage and the environment's identifier.
 */
#include "app/shell/installation_vault.h"

#include "app/net/session/namespaced_vault.h"

#include <QRegularExpression>

#include <cstdlib>

namespace rarade {

std::shared_ptr<TokenVault> installationScopedVault(std::shared_ptr<TokenVault> vault,
    const std::optional<PlatformLaunchProfile> &profile, const std::optional<QString> &identifier)
{
    if (profile && profile->platformOwner()) {
        return profile->scopedVault(std::move(vault));
    }
    // The whole text must match: 31 digits or an upper-case A fail, and the vault goes on without
    // an installation prefix.
    static const QRegularExpression valid(QRegularExpression::anchoredPattern(u"[0-9a-f]{32}"_qs));
    if (identifier && valid.match(*identifier).hasMatch()) {
        vault = std::make_shared<NamespacedVault>(
            std::move(vault), QStringLiteral("installation-") + *identifier + u':');
    }
    if (profile) {
        return profile->scopedVault(std::move(vault));
    }
    return vault;
}

std::optional<QString> installationIdentifier()
{
    // A variable set to nothing still yields an identifier here; the pattern above then rejects
    // it.
    if (const char *value = std::getenv(installationIdVariableName)) {
        return QString::fromUtf8(value);
    }
    return std::nullopt;
}

std::shared_ptr<TokenVault> installationVault(
    const std::optional<PlatformLaunchProfile> &profile, SecureVault::Options options)
{
    return installationScopedVault(
        std::make_shared<SecureVault>(std::move(options)), profile, installationIdentifier());
}

} // namespace rarade
