// The design preview's session for start-up: an office owner of a sample office, on sample data.
#include "app/registry/feature_pages.h"

#include "app/shell/shell_pages.h"
#include "app/whatsapp/whatsapp_design_preview_session.h"

namespace rarade {

void registerWhatsAppDesignPreview(ShellPages &pages)
{
    pages.setDesignPreviewSession(
        []() -> std::unique_ptr<AppSession> { return std::make_unique<WhatsAppDesignPreviewSession>(); });
}

} // namespace rarade
