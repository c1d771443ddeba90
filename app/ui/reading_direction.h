#pragma once

#include <Qt>

// The direction a page reads in, for the pages that are told their language as a flag rather than
// by their context (a design previewed in the other language, a dialog of the workbench).
namespace rarade {

inline Qt::LayoutDirection readingDirection(bool arabic)
{
    return arabic ? Qt::RightToLeft : Qt::LeftToRight;
}

} // namespace rarade
