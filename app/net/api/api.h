#pragma once

#include "app/core/json.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <initializer_list>
#include <variant>
#include <vector>

// Small helpers every page uses with the request road: request keys, UUID texts, record lists, and
// the one way to put an identifier into a request path.
namespace rarade::api {

// A new idempotency key: 24 bytes of the secure random source as 48 lower-case hex digits.
QString requestKey();

// A new random (version 4) UUID text: 36 lower-case characters, groups 8-4-4-4-12.
QString requestUuid();

// The records of a list answer: the value itself when it is a list, its "items" when it is an object
// (none when "items" is absent or null), else none. Only objects are kept, each as a copy. An
// "items" that is neither a list nor null fails with ApiFailure "invalid_response" without status.
std::vector<Json> records(const Json &value);

// The same records, but at most `limit` of them, moved out of the answer rather than copied. A
// server that sends far more than a page must not hold the event thread while its list is copied
// and freed: the answer of a list of a thousand values or more, with what is not kept, is freed on
// a worker.
std::vector<Json> takeRecords(Json answer, std::size_t limit);

// Frees value on a worker: tens of MB of records take a good part of a second to free.
void freeOnWorker(Json value);

// One path segment made from an identifier (a record id from the server or the user), encoded so
// that it stays one segment: "/" becomes %2F, space %20. Refuses an empty text, ".", ".." and any
// control character (U+0000-U+001F, U+007F-U+009F) with ApiFailure "invalid_response" without
// status, so no id can change which resource a request reaches.
QByteArray segment(QStringView id);

// A part of a request path: a literal the program writes (kept as it is, so "office/document-types"
// is fine), or an identifier, which goes through segment().
struct Id {
    QStringView text;
};
using PathPart = std::variant<const char *, Id>;

// "/" + the parts joined by "/": path({"cases", api::Id{id}, "notes"}) gives "/cases/<id>/notes".
// The result is the encoded path as the road sends it (ASCII).
QString path(std::initializer_list<PathPart> parts);

} // namespace rarade::api
