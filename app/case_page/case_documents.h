#pragma once

#include "app/case_page/case_document_rows.h"

class QLineEdit;
class QWidget;

// The documents section of the case page: the type search, the file kind chips, the warning about
// names met twice, and a card per document with its actions.
namespace rarade {

class CasePage;

namespace case_documents {

// Up to this many cards of the chosen kind are all made; a longer list makes those in view.
inline constexpr int cardsMadeWhole = 40;

// The section's content; search is the page's own field, kept across redraws.
QWidget *section(CasePage &page, QLineEdit *search, QWidget *parent);

} // namespace case_documents
} // namespace rarade
