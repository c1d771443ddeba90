// The legal library's pages: its own index under the name the shell's "zeziv" route asks for, the
// official updates of its second tab, the host that keeps the library alive offstage on a wide
// window, and an entry's text dialog by name for the pages that show entries of their own.
#include "app/registry/feature_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/library/collected_library_page.h"
#include "app/library/collected_text_dialog.h"
#include "app/library/library_html_panel_place.h"
#include "app/library/official_updates_page.h"
#include "app/library/zeziv_unit_page.h"
#include "app/registry/retained_library_panel.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_context.h"

namespace rarade {

namespace {

// The entry's text over parent until the dialog closes; it answers nothing.
Task<Json> showCollectedText(QWidget *parent, PageContext context, Json entry)
{
    auto *dialog = new library::CollectedTextDialog(context, std::move(entry), {}, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    co_await awaitDialog(dialog);
    co_return Json();
}

} // namespace

void registerLibraryPages(ShellPages &pages)
{
    // The first tab of "zeziv": the shell's destination choice as its navigate callback, and the
    // zeziv module page with the shell's search text as its sources and tools.
    // The catalogue in the web view the chrome draws in, where this build has one: its maker is read
    // as each page is made, since the registry sets it last.
    pages.addPage(QStringLiteral("CollectedLibraryPage"),
        [&pages](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            library::CollectedLibraryOptions options;
            Navigator *navigator = &context.navigator();
            options.navigate = [navigator](const QString &destination) { navigator->choose(destination); };
            options.tools = library::openLibraryTools;
            // Without the library's permission the catalogue would refuse every message of its
            // page and only give up after its start limit: such a session gets the index at once.
            if (LibraryHtmlPanel::supported(pages.chromeViewMaker())
                && context.can(QStringLiteral("zeziv.read"))) {
                options.catalogue = libraryCatalogue(pages.chromeViewMaker());
            }
            return new library::CollectedLibraryPage(context, std::move(options), parent);
        });
    pages.addPage(QStringLiteral("OfficialUpdatesPage"),
        [](const PageContext &context, const PageArgs &, QWidget *parent) -> QWidget * {
            return new OfficialUpdatesPage(context, {}, parent);
        });
    pages.addHost(QStringLiteral("RetainedLibraryPanel"),
        [](const PageContext &, QWidget *parent) -> ShellHost * { return new RetainedLibraryPanel(parent); });
    // Opened with the entry itself as its arguments.
    pages.addDialog(QStringLiteral("CollectedTextDialog"),
        [](QWidget *parent, const PageContext &context, const PageArgs &args) {
            return showCollectedText(parent, context, args.is_object() ? args : Json::object());
        });
    // A legal unit read page by page, opened with the library hit as its "entry".
    pages.addPage(QStringLiteral("ZezivUnitPage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            const Json *entry = json::find(args, "entry");
            return new library::ZezivUnitPage(
                context, entry && entry->is_object() ? *entry : Json::object(), parent);
        });
}

} // namespace rarade
