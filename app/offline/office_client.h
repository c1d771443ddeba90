#pragma once

#include "app/net/api/api_client.h"
#include "app/net/session/token_vault.h"

#include <memory>

namespace rarade {

// The client of a normal run: as ApiClient builds it, with the LAN office router (built-in trust) and a core
// write journal over the encrypted pending-upload store of the user's data folder, unless the
// options bring their own.
std::unique_ptr<ApiClient> makeOfficeClient(std::shared_ptr<TokenVault> vault, ApiClientOptions options = {});

} // namespace rarade
