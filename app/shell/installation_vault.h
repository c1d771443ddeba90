#pragma once

#include "app/net/session/secure_vault.h"
#include "app/shell/launch_profile.h"

#include <memory>
#include <optional>

// The namespaces of one secure storage shared by several installations, offices and the platform
// on one account: the installation's (from the identifier the launcher hands over) outside the
// launch profile's. A platform-owner run uses its profile's namespace alone, so that it sees the
// same entries from any installation.
namespace rarade {

inline constexpr char installationIdVariableName[] = "ROZEDU_RARURO_VAZORIRUZORU_RI";

// The vault under the namespaces of profile and identifier; an absent or malformed identifier
// adds none.
std::shared_ptr<TokenVault> installationScopedVault(std::shared_ptr<TokenVault> vault,
    const std::optional<PlatformLaunchProfile> &profile, const std::optional<QString> &identifier);

// The installation identifier the launcher set, or none.
std::optional<QString> installationIdentifier();

// The normal run's vault: the secure storage under this installation's and profile's namespaces.
std::shared_ptr<TokenVault> installationVault(
    const std::optional<PlatformLaunchProfile> &profile, SecureVault::Options options = {});

} // namespace rarade
