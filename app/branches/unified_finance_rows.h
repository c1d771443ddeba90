#pragma once

#include "app/ui/page/record_list_model.h"

#include <vector>

// The named values a linked branch's finance record gives its card: the title, the office it came
// from, the due date and the amounts as the linked office sent them.
namespace rarade {

class Strings;

std::vector<RowValueSpec> unifiedFinanceValues(const Strings &strings);

} // namespace rarade
