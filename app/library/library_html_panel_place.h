#pragma once

#include "app/library/collected_library_page.h"
#include "app/library/library_html_panel.h"
#include "app/ui/page/page_context.h"

#include <QPointer>
#include <QString>
#include <QWidget>

// Where the library's catalogue stands: one panel for the signed-in user and the branch access
// they have, made anew from scratch when either changes, so that nothing the old account was
// shown or sent stays in the page.
namespace rarade {

class LibraryHtmlPanelPlace : public QWidget {
    Q_OBJECT

public:
    LibraryHtmlPanelPlace(PageContext context, LibraryHtmlPanelOptions options, QWidget *parent = nullptr);

    LibraryHtmlPanel *panel() const { return panel_; }
    // The key the panel shown was made for (LibraryHtmlPanel::key).
    const QString &key() const { return key_; }

private:
    void follow();
    void make();

    PageContext context_;
    LibraryHtmlPanelOptions options_;
    QString key_;
    QPointer<LibraryHtmlPanel> panel_;
};

// The library page's catalogue over views of maker: a place given the page's ways back into the
// program.
library::LibraryCatalogueMaker libraryCatalogue(ChromeWebViewMaker maker);

} // namespace rarade
