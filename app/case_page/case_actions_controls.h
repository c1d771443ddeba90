#pragma once

// The controls of the case page's own forms, each in its place on the page and shown only to whom
// it may serve: the case-type button, "Edit file number", the hearing tile, "Send message", the
// archive button, the agency numbers' add and verify buttons, "Link another case" and "Record
// attendance".
namespace rarade {

struct CasePageSeams;

void addCaseActionControls(CasePageSeams &seams);

} // namespace rarade
