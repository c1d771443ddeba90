#pragma once

#include "app/core/json.h"

#include <QString>

#include <vector>

// The office's message templates beside the server's catalogue of ready ones, one case of the
// catalogue at a time and always in their Arabic version; the server keeps the other languages and
// reports each one's state.
namespace rarade {

// The entries shown under a case chip: the catalogue's ready templates of the case, each replaced by
// the office's latest Arabic copy of its key when there is one, then the office's other latest
// Arabic templates, less the ready ones of other cases.
std::vector<Json> libraryEntries(const Json &library, const QString &caseKind);

// "<language>: <state>" per language the library reports for the key, joined by " · "; empty when
// it reports none. isolateNames keeps each Arabic language name from carrying an English line's
// colon and words into its own order.
QString translationLine(
    const Json &library, const QString &templateKey, bool arabic, bool isolateNames = false);

// The revision a new one of record is made over: the office's greatest of the same key and
// language, 0 when the office has none.
qint64 expectedRevision(const Json &library, const Json &record);

// The new revision of record with the typed name and text; its key, language and variables stay.
Json revisionWrite(const Json &record, const QString &name, const QString &body, qint64 expected);

} // namespace rarade
