// The platform owner's private library and the directory of official legal sources, under the
// names the shell's "platformLibrary" and "platformSources" routes ask for.
#include "app/registry/feature_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/library/library_html_panel.h"
#include "app/library/library_html_panel_place.h"
#include "app/library/private_library_page.h"
#include "app/library/zeziv_source_directory_page.h"
#include "app/modules/owner_password.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

namespace rarade {

namespace {

Task<bool> confirmOwnerPassword(QWidget *over, PageContext context)
{
    return owner_password::confirmDesignPassword(over, std::move(context));
}

} // namespace

void registerPrivateLibraryPages(ShellPages &pages)
{
    // The collected library it pushes shows the catalogue where this build has one, as the shell's
    // own library does; its maker is read as each page is made, since the registry sets it last.
    pages.addPage(QStringLiteral("PrivateZezivLibraryPage"),
        [&pages](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            PrivateLibraryOptions options;
            options.confirmPassword = confirmOwnerPassword;
            if (LibraryHtmlPanel::supported(pages.chromeViewMaker())
                && context.can(QStringLiteral("zeziv.read"))) {
                options.catalogue = libraryCatalogue(pages.chromeViewMaker());
            }
            return new PrivateZezivLibraryPage(context, std::move(options), parent);
        });
    pages.addPage(QStringLiteral("ZezivSourceDirectoryPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            SourceDirectoryOptions options;
            options.confirmPassword = confirmOwnerPassword;
            return new ZezivSourceDirectoryPage(context, std::move(options), parent);
        });
}

} // namespace rarade
