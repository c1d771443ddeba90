#pragma once

#include "app/core/abort.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/library/library_pdf_dialog.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <memory>

class QWidget;

// An entry's original PDF: pushed to the byte-range reader when the client may read object storage
// directly, else downloaded whole and shown in a preview that prints and shares.
namespace rarade {

class ReportDesktop;

namespace library {

// The lines the byte-range reader shows beside the PDF: title, publisher, identifier, source,
// each citation, and the note on where a match inside a book starts. Their page prefix and the
// note are Arabic in both languages, as the reader's notices are.
QString libraryPdfDetails(const Json &entry);

// "zeziv-" + the entry's own id + ".pdf", with the characters that would leave the save folder
// made plain.
QString libraryPdfFileName(const Json &entry);

// Opens the original of entry over owner's page and completes when its reader closes; fails when the
// PDF cannot be fetched or read. It runs on owner's scope, so it ends with the page. desktop null: the
// system's.
Task<> showLibraryPdf(PageController &owner, Json entry, ReportDesktop *desktop = nullptr);

} // namespace library
} // namespace rarade
