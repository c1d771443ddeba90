// The office's terminology and the activity history of a panel.
#include "app/registry/feature_pages.h"

#include "app/office_settings/activity_history_dialog.h"
#include "app/office_settings/office_terminology_page.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

namespace rarade {

// Registers one page that ignores its arguments and one dialog that reads a panel from them;
// neither builder captures anything, so both work only from what they are handed when called.
void registerOfficeSettingsPages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("OfficeTerminologyPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new OfficeTerminologyPage(context, parent);
        });
    pages.addDialog(QLatin1String(activityHistoryName),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            // When json::text finds no "panel", showPanelAudit is still called, with an empty
            // string in its place.
            return wiring::answerless(
                showPanelAudit(parent, context, json::text(args, "panel").value_or(QString())));
        });
}

} // namespace rarade
