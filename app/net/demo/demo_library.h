#pragma once

#include "app/core/json.h"

#include <QString>
#include <QUrl>

// The collected library as the in-process offices answer it: the demo office's own shelf of Omani
// laws, decrees, decisions, judgments, gazettes and books, and the catalogue answer over any list
// of entries.
namespace rarade::demo {

// The catalogue's answer over entries, as the office server gives it: the entries that the query's
// kind, authority, country and words keep, the page of them that limit and offset name, every
// publisher, the summary by publisher and kind, and the latest additions.
Json libraryAnswer(const Json &entries, const QUrl &url);

// The demo office's library entries.
const Json &officeLibrary();

// The window of an entry's text at the query's offset: its "text", "total" and "status".
Json libraryText(const QString &id, const QUrl &url);

// A legal unit of the shelf: a judgment whole, any other entry one page of its source at a time
// ("<source>.p<page>", or the query's page for the entry itself), over the 24 pages of the demo's
// original.
Json libraryUnit(const QString &id, const QUrl &url);

// What the watch over the official sources found, as "/zeziv/official-updates" answers: the watched
// sources with the health of their last check, and the new or changed items pending review.
Json officialUpdates();

} // namespace rarade::demo
