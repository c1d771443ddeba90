#include "app/shell/program_switches.h"

#include "app/shell/launch_deep_links.h"

#include <QRegularExpression>

namespace rarade {

namespace {

ProgramMode modeOf(const QStringList &arguments)
{
    const auto has = [&arguments](const char *flag) { return arguments.contains(QLatin1String(flag)); };
    if (has("--open-public-demo")) {
        return ProgramMode::PublicDemo;
    }
    if (has("--review-shared-case-folders")) {
        return ProgramMode::SharedFolderReview;
    }
    if (!switchValues(arguments, u"--template-preview=").isEmpty()) {
        return ProgramMode::TemplatePreview;
    }
    if (has("--review-owner-scroll")) {
        return ProgramMode::OwnerScroll;
    }
    if (has("--review-lawyer-dashboard")) {
        return ProgramMode::LawyerDashboard;
    }
    if (has("--preview-whatsapp-design") || has("--preview-home-design")) {
        return ProgramMode::WhatsAppDesignPreview;
    }
    if (has("--preview-office-owner")) {
        return ProgramMode::OfficeOwnerWorkbench;
    }
    if (has("--preview-legal-calculators")) {
        return ProgramMode::LegalCalculators;
    }
    return ProgramMode::NormalRun;
}

} // namespace

ProgramChoice ProgramChoice::read(const QStringList &arguments)
{
    ProgramChoice choice;
    choice.mode = modeOf(arguments);
    choice.demoOwner
        = choice.mode == ProgramMode::PublicDemo && arguments.contains(u"--demo-office-owner"_qs);
    if (choice.mode == ProgramMode::NormalRun) {
        static const QRegularExpression token(QRegularExpression::anchoredPattern(u"[a-f0-9]{32}"_qs));
        const QStringList tokens = switchValues(arguments, u"--startup-token=");
        if (tokens.size() == 1 && token.match(tokens.first()).hasMatch()) {
            choice.startupToken = tokens.first();
        }
    }
    return choice;
}

} // namespace rarade
