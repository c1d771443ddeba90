#pragma once

#include "app/shell/destinations.h"
#include "app/ui/page/navigator.h"

// Its records hold their arguments by value.
#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>

#include <vector>

// Which page a destination opens and what it is given, and the decorations the shell puts around
// it: a pure function of the session, the selection and the frame, evaluated at every build.
namespace rarade::nav {

struct PageSwitchInput {
    SessionFacts facts;
    // After the fallback.
    Selection selection;
    bool phoneLayout = false;
    bool arabic = true;
    QString searchText;
};

// One registered page and its arguments: "key" and the row's values.
struct PageSpec {
    QString name;
    PageArgs args;
    // Tab title, for a page shown as one of tabs.
    QString title;
};

struct PageChoice {
    enum class Kind {
        page, // the page of `page`
        tabs, // the pages of `tabs`, one tab each
        services, // the phone's services grid
        developer, // the workbench alone, without frame, decorations or hosts
    };
    Kind kind = Kind::page;
    PageSpec page;
    std::vector<PageSpec> tabs;
    // A shown page is kept while this (with the language) stays the same.
    QString identity;
};

PageChoice pageFor(const PageSwitchInput &input);

struct Decorations {
    // The office administration heading and its chips, in visible-list order.
    bool administration = false;
    QStringList chips;
    bool activityHistory = false;
    // The urgent deadlines panel above the page, with its arguments.
    bool urgentDeadlines = false;
    PageSpec deadlines;
    // The library and the official updates as two tabs.
    bool zezivTabs = false;
    QString libraryTitle;
    PageSpec officialUpdates;
};

Decorations decorationsFor(const PageSwitchInput &input);

// The arguments every shared host gets with a new page.
PageArgs hostArgs(const PageSwitchInput &input, bool wideLayout);

// The user and module identities.
QString userIdentity(const SessionFacts &facts);
QString moduleIdentity(const PageSwitchInput &input);

} // namespace rarade::nav
