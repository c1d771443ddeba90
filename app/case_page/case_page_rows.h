#pragma once

#include "app/core/json.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"

#include <QString>

#include <vector>

// What the case page draws of the case and its lists, read from the records when they load: the
// header's facts and the named values of each section's rows.
namespace rarade::case_page {

// The case's own facts as the header, the title and the aside write them. The shown texts are
// trimmed and cut, "—" when blank.
struct CaseFacts {
    // The number as the title writes it, untrimmed; empty before the case has come.
    QString number;
    QString numberShown;
    QString fileNumber;
    QString court;
    // "case_stage" as the server wrote it.
    QString stage;
    // The assigned lawyer's name, else their id.
    QString lawyer;
    // The assigned lawyer's name alone, as the case team writes it.
    QString teamLawyer;
    QString branch;
    QString status;
    bool needsAttention = false;
    // Shared with this office to read only.
    bool sharedReadOnly = false;
    QString clientName;
    // The client's phone trimmed (the Arabic header isolates it), and as shown elsewhere.
    QString phone;
    QString phoneShown;

    static CaseFacts of(const Json &case_);
};

// Two texts with " · " between them, as the section rows write a pair.
QString pairOf(const QString &first, const QString &second);

// Links: "title" (the other case's number and court), "description", "opens" (the other case has
// an id).
std::vector<RowValueSpec> linkValues();
// Docket aliases: "title" (the docket number and the office), "line" (the authority's name in the
// page's language and the status), "status" (as the server wrote it).
std::vector<RowValueSpec> docketValues(const Strings &strings);
// Timeline: "title" (as the timeline writes it), "date" (the day it was made, in the page's digits).
std::vector<RowValueSpec> timelineValues(const Strings &strings);
// Hearings: "day" (the office day, ISO), "dayShown" (in the page's digits), "instant" (the
// scheduled QDateTime, invalid when it does not read), "status", "done" (cancelled, completed or
// held), "lines" (the decision or the missing-decision note, then what each of `appearances`
// recorded for the hearing). `appearances` must outlive the model's loads.
std::vector<RowValueSpec> hearingValues(const Strings &strings, const std::vector<Json> *appearances);
// Tasks: "id" (a text id, else empty), "title", "due" (the office day in the page's digits), "status", "done"
// (done, completed, cancelled or closed).
std::vector<RowValueSpec> taskValues(const Strings &strings);
// The work log's attendances: "title" (the lawyer), "line" (appeared or not, who recorded it, the
// note), "date" (in the page's digits).
std::vector<RowValueSpec> appearanceValues(const Strings &strings);
// The work log's events: "title" (as the timeline writes it), "line" (the actor and the day).
std::vector<RowValueSpec> eventValues(const Strings &strings);

} // namespace rarade::case_page
