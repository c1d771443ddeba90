#pragma once

#include "app/core/clock.h"
#include "app/net/session/app_session.h"

#include <QString>

// The session of the design preview: an office owner of a sample office, signed in from the start,
// whose client keeps its secrets in memory and whose requests reach only the preview's own network,
// so that the WhatsApp assistant and the office home can be shown with sample data and nothing is
// sent or written.
namespace rarade {

struct WhatsAppDesignPreviewSessionOptions {
    // The time of the samples and the session's timers. Null: the system's.
    const Clock *clock = nullptr;
    TimerSource *timers = nullptr;
};

class WhatsAppDesignPreviewSession : public AppSession {
    Q_OBJECT

public:
    using Options = WhatsAppDesignPreviewSessionOptions;

    static constexpr const char *previewUserId = "reference-preview";

    explicit WhatsAppDesignPreviewSession(Options options = {});

    // Membership in the office owner's permission set; no server is asked.
    bool can(const QString &permission) const override;
};

} // namespace rarade
