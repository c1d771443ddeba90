#pragma once

#include "app/core/json.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"

#include <QSet>
#include <QString>

#include <vector>

// What the case page's document cards draw of each document, read when the documents load.
namespace rarade::case_documents {

// The documents' model, as the cards read it: the column "title" (cut for display) and the named
// values "id", "full_title", "badge", "group", "facts", "name_key", "printable" and "signable".
std::vector<ColumnSpec> cardColumns(const Strings &strings);
std::vector<RowValueSpec> cardValues(const Strings &strings);

// The extension of the title in capitals when it has one of at most 7 characters ("" for a title
// ending in a dot); else by the media type: PDF, DOCX, DOC, or "ملف" / "File".
QString fileBadge(const Json &document, const Strings &strings);
// "Word" for DOCX and DOC, else the badge.
QString fileGroup(const Json &document, const Strings &strings);
// The trimmed, lower-cased titles that more than one document carries.
QSet<QString> duplicateNames(const std::vector<Json> &documents);
// The title as the duplicate check compares it.
QString nameKey(const Json &document);

} // namespace rarade::case_documents
