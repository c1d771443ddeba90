// The legal library's pages: its own index under the name the shell's "zeziv" route asks for.
#include "app/registry/feature_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/library/collected_library_page.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_context.h"

namespace rarade {

void registerLibraryPages(ShellPages &pages)
{
    // The first tab of "zeziv": the shell's destination choice as its navigate callback, and the
    // zeziv module page with the shell's search text as its sources and tools.
    pages.addPage(QStringLiteral("CollectedLibraryPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            library::CollectedLibraryOptions options;
            Navigator *navigator = &context.navigator();
            options.navigate = [navigator](const QString &destination) { navigator->choose(destination); };
            options.tools = library::openLibraryTools;
            return new library::CollectedLibraryPage(context, std::move(options), parent);
        });
}

} // namespace rarade
