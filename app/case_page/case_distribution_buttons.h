#pragma once

// The case page's controls for handing out work: Reassign in the header and on task rows, "Assign a
// lawyer" in the header and the assignment of one document on its card. Each adds its hooks to the
// page's places; the page calls them from addCaseWorkControls in the header's button order.
namespace rarade {

struct CasePageSeams;

namespace case_distribution {

// Reassign in the header and on the rows of open tasks with a text id, for a case not shared
// read-only, once the page learnt (asked once) that the user may reassign.
void addReassignButtons(CasePageSeams &seams);
// "Assign a lawyer" in the header and the document cards' assignment, for a user who may assign
// case work.
void addAssignButtons(CasePageSeams &seams);

} // namespace case_distribution
} // namespace rarade
