#include "app/offline/office_client.h"

#include "app/net/office/lan_office_library_router.h"
#include "app/offline/core_write_journal.h"
#include "app/offline/encrypted_pending_upload_store.h"

namespace rarade {

std::unique_ptr<ApiClient> makeOfficeClient(std::shared_ptr<TokenVault> vault, ApiClientOptions options)
{
    if (!options.makeRouter) {
        options.makeRouter = lanOfficeLibraryRouter();
    }
    // A normal run journals its core writes in the user's data folder, so that a write made while
    // the office is out of reach survives a restart.
    if (!options.coreWrites) {
        options.coreWrites = offline::CoreWriteJournal::overStore(
            std::make_shared<offline::EncryptedPendingUploadStore>(vault));
    }
    return std::make_unique<ApiClient>(std::move(vault), std::move(options));
}

} // namespace rarade
