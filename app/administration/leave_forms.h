#pragma once

#include <QString>

#include <vector>

// The leave of the employee affairs hub as the server codes it: the status labels and the weekdays
// of the leave counting policy as the owner types them.
namespace rarade {

// Arabic: the label of "pending", "approved", "rejected" or "cancelled", "—" for anything else;
// English: the code itself.
QString leaveStatusLabel(const QString &status, bool arabic);

// The weekdays of "4, 5" in the order typed, each piece trimmed; a piece that is no integer (an
// empty one included) refuses the whole text with ApiFailure "validateInput" (422): the owner's
// typing, not the server, is at fault.
std::vector<long long> weekendDays(const QString &text);

} // namespace rarade
