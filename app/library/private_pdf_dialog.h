#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QString>

// The retained PDF of a private reference or book, downloaded whole and shown in a preview that
// neither prints nor shares: nothing of the private library leaves the platform owner's screen.
namespace rarade {

class PageController;

enum class PrivatePdfLook {
    // 1100 × 800 under a header of the title and a close button.
    headed,
    // 1000 wide and 65 % of the window high, titled, with one Close button under it.
    framed,
};

// "/platform/private-library/" + the record's id as one segment + "/file"; fails before anything
// is sent for an id that cannot be one.
QString privateFilePath(const Json &record);

// Downloads the record's file and shows it over page's host until the dialog closes.
Task<> showPrivatePdf(PageController &page, Json record, PrivatePdfLook look);

} // namespace rarade
