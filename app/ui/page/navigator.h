#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QString>
#include <QWidget>

// How a page moves the application elsewhere. The shell implements it over its destination
// registry; a page only names where it wants to go.
namespace rarade {

// The arguments a named page opens with: a JSON object such as {"case_id": "17"}.
using PageArgs = Json;

class Navigator {
public:
    virtual ~Navigator() = default;

    // Makes a key of the navigation vocabulary the shell's destination; the shell checks it
    // against the destinations the user may see.
    virtual void choose(const QString &destination) = 0;
    // Opens a named page over the current destination.
    virtual void open(const QString &page, const PageArgs &args) = 0;
    // Opens the page of one record: its kind ("cases", "clients", "users", ...) and its id.
    virtual void openRecord(const QString &kind, const QString &id) = 0;

    // Shows page as a full page over the destination, under a bar with its title (empty: the
    // page's own window title) and a back button. Completes with what the page finished with
    // (PageResult), or null when it was taken back or destroyed. The navigator owns the page from
    // here; one that cannot show pages drops it at once.
    virtual Task<Json> pushPage(QString title, QWidget *page);
    // Opens what is registered under the name: a dialog, completing with its answer, else a page
    // made with its arguments, pushed as above.
    virtual Task<Json> pushNamed(QString page, PageArgs args);
};

// Awaits a push for its end alone, for a caller with no use for the page's answer.
Task<> untilPopped(Task<Json> push);

} // namespace rarade
