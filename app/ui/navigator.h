#pragma once

#include "app/core/json.h"

#include <QString>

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
};

} // namespace rarade
