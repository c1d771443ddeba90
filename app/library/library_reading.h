#pragma once

#include "app/core/json.h"
#include "app/library/collected_text_controller.h"

// The one decision that opens a library hit, wherever it was chosen: a legal unit in its page by
// page reader, a stored original as its PDF, anything else as its text.
namespace rarade::library {

class CollectedTextDialog;

// Whether the unit reader opens the entry, by its "match_scope".
bool opensAsUnit(const Json &entry);

// Opens entry in its reader and returns at once; the flows run on owner and end with its page. A
// stored original that cannot be opened is told in a notice over the page.
void readEntry(PageController &owner, const Json &entry, const LibraryReadOptions &options = {});

// Shows the entry's text dialog over owner's page, without waiting for it.
CollectedTextDialog *showTextDialog(
    PageController &owner, const Json &entry, const LibraryReadOptions &options = {});

} // namespace rarade::library
