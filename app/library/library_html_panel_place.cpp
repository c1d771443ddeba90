/*
 * Keeps one library panel in its layout and replaces it when the session's access key changes.
 * Each session change leads through follow() to a key comparison, and make() swaps the panel if
 * the keys differ. libraryCatalogue() wraps this widget in a factory for the host.
 */
#include "app/library/library_html_panel_place.h"

#include "app/net/session/app_session.h"
#include "app/ui/kit/common_widgets.h"

#include <QVBoxLayout>

namespace rarade {

LibraryHtmlPanelPlace::LibraryHtmlPanelPlace(
    PageContext context, LibraryHtmlPanelOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(std::move(context))
    , options_(std::move(options))
{
    setObjectName(QStringLiteral("library-html-place"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    make();
    // Queued: the change may be told from inside a step of the panel it replaces.
    connect(&context_.session(), &AppSession::changed, this, &LibraryHtmlPanelPlace::follow,
        Qt::QueuedConnection);
}

void LibraryHtmlPanelPlace::follow()
{
    // Session changes that leave the key as it was keep the panel, and with it the page's state.
    if (LibraryHtmlPanel::key(context_.session()) != key_) {
        make();
    }
}

void LibraryHtmlPanelPlace::make()
{
    if (panel_) {
        retire(panel_);
    }
    key_ = LibraryHtmlPanel::key(context_.session());
    // The options are copied, not moved, because each replacement panel needs the maker and
    // callbacks again.
    panel_ = new LibraryHtmlPanel(context_, options_, this);
    layout()->addWidget(panel_);
}

library::LibraryCatalogueMaker libraryCatalogue(ChromeWebViewMaker maker)
{
    return [maker = std::move(maker)](
               const PageContext &context, library::LibraryCatalogueArgs args, QWidget *parent) -> QWidget * {
        LibraryHtmlPanelOptions options;
        // Copied, since the factory may be called repeatedly; the callbacks belong to this one
        // call and are moved.
        options.maker = maker;
        options.callbacks.readEntry = std::move(args.read);
        options.callbacks.navigate = std::move(args.navigate);
        options.callbacks.openTools = std::move(args.tools);
        options.callbacks.openPrinciples = std::move(args.principles);
        options.callbacks.fallback = std::move(args.fallback);
        return new LibraryHtmlPanelPlace(context, std::move(options), parent);
    };
}

} // namespace rarade

#include "moc_library_html_panel_place.cpp"
