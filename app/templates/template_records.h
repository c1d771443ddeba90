#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/net/api/api_client.h"

#include <QString>

#include <span>
#include <vector>

// The records in which the office server describes its template library (types, their slots,
// revision summaries, full revisions and history rows) as the pages read them, and the case fields a
// template's wording may name. Records stay exactly as the server sent them.
namespace rarade::templates {

// The rows of a library or history answer: an object gives its "items", anything else is the list
// itself; absent or null gives none. Unlike api::records, which drops what is not an object, any
// other element fails with ApiFailure "invalid_response": a library shown with a type missing would
// be reordered without it.
std::vector<Json> templateRows(const Json &answer);

// The office's library as "/document-templates" answers it, for templateRows once the answer is
// known to be the newest.
Task<Json> fetchTemplateLibrary(ApiClient &api, AbortSignal abort);

// One case field a template's wording names as "{{" + key + "}}".
struct TemplateFieldKey {
    QString key;
    // The Arabic label under which the editor and the preview show it.
    QString arabicLabel;
};

// The sixteen field keys in the order the draft editor offers them.
std::span<const TemplateFieldKey> templateFieldKeys();

} // namespace rarade::templates
