#pragma once

#include "app/core/json.h"

// The dashboard design that the platform owner edits in the developer workbench, as a plain record:
// one design map, which the dashboard's design model keeps and changes. The sandbox client of the
// developer preview reads two of its lists at each request and never changes it.
namespace rarade {

struct PreviewDesign {
    // A design made without a saved one holds both lists empty; one copied from a saved design may
    // lack either.
    Json map = Json::object();

    // "document_types": entries handed on as they are; empty when absent or not a list.
    Json documentTypes() const;
    // "zeziv_sources": entries with "id", "name" and "detail"; empty when absent or not a list.
    Json zezivSources() const;
};

} // namespace rarade
