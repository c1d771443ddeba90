#pragma once

#include "app/ui/page/record_list_model.h"

#include <initializer_list>
#include <vector>

// The columns and row values of the client pages' lists: each member shown as its field text (a
// number or a boolean as JSON writes it), which is what the pages draw of a case or a document.
namespace rarade::client_rows {

std::vector<ColumnSpec> textColumns(std::initializer_list<const char *> keys);
RowValueSpec textValue(const char *key);

} // namespace rarade::client_rows
