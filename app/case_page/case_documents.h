#pragma once

#include "app/core/json.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"

#include <QSet>
#include <QString>

#include <vector>

class QLineEdit;
class QWidget;

// The documents section of the case page: the type search, the file kind chips, the warning about
// names met twice, and a card per document with its actions.
namespace rarade {

class CasePage;

namespace case_documents {

// Up to this many cards of the chosen kind are all made; a longer list makes those in view.
inline constexpr int cardsMadeWhole = 40;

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

// The section's content; search is the page's own field, kept across redraws.
QWidget *section(CasePage &page, QLineEdit *search, QWidget *parent);

} // namespace case_documents
} // namespace rarade
