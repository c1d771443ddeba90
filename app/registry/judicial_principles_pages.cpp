// The judicial principles of the collected library, pushed by name from the library's index and
// its catalogue.
#include "app/registry/feature_pages.h"

#include "app/library/judicial_principles_page.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

namespace rarade {

void registerJudicialPrinciplesPages(ShellPages &pages)
{
    pages.addPage(QStringLiteral("JudicialPrinciplesPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            JudicialPrinciplesOptions options;
            // A principle opens in the library's text dialog wherever this build has one.
            options.readPrinciple = [context](QWidget *, const Json &record) {
                context.navigator().open(QStringLiteral("CollectedTextDialog"), record);
            };
            return new JudicialPrinciplesPage(context, std::move(options), parent);
        });
}

} // namespace rarade
