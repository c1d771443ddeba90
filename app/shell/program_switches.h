#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Which one thing a run of the program starts, read from its arguments in a fixed order of
// precedence, and the update hand-over token of a normal run.
namespace rarade {

enum class ProgramMode {
    PublicDemo,
    SharedFolderReview,
    TemplatePreview,
    OwnerScroll,
    LawyerDashboard,
    WhatsAppDesignPreview,
    OfficeOwnerWorkbench,
    LegalCalculators,
    NormalRun,
};

struct ProgramChoice {
    ProgramMode mode = ProgramMode::NormalRun;
    // The demo as its owner rather than as a visiting lawyer.
    bool demoOwner = false;
    // The updater's token, honoured in a normal run only: exactly one "--startup-token=" of 32
    // lower-case hex digits.
    std::optional<QString> startupToken;

    static ProgramChoice read(const QStringList &arguments);
};

} // namespace rarade
