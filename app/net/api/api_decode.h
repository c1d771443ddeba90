#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QByteArrayView>
#include <QStringList>

#include <functional>
#include <optional>

// Turns an HTTP answer into its JSON value or an ApiFailure: the body of ApiClient::decode, kept
// apart from the client so that every status class can be tested without a server.
namespace rarade::api {

// What decoding a 401 answer needs to know of the client.
struct DecodeSession {
    // The request's named option: false for requests whose 401 does not end the session.
    bool invalidateSession = true;
    // Whether the client holds a token now.
    bool tokenHeld = false;
    // Run once, before the failure is raised, for a 401 while a token is held and invalidateSession
    // is set. May be empty.
    std::function<void()> onSessionExpired;
};

// The decoded value of an answer below 300 (a 204, or any 400+ answer, whose body is not JSON reads
// as an empty object). Every other answer fails with ApiFailure:
// - 300-399: "invalid_response" with the status, whatever the body;
// - below 400 with a body that is not UTF-8 JSON (within json::parse's depth and key limits):
//   "invalid_response" without status;
// - 400 and above: the error object's code (as text; "error" when there is none), replaced by the
//   conflict table for 409 and the storage table for 503, its trace id, the status, and for 422 the
//   field lists of responseValidationFields. No message key.
// Throws nothing but ApiFailure, except what onSessionExpired itself throws.
Json decodeAnswer(int status, QByteArrayView body, const DecodeSession &session = {});

// Bodies of this size and more are parsed on a worker: a list of many records would otherwise hold
// the event thread for its whole parse (about half a second for 10 MB).
inline constexpr qsizetype workerParseBytes = 256 * 1024;

// An answer's status and its body's value: none when the body is not UTF-8 JSON within json::parse's
// limits, or for 300-399, whose body is never read.
struct ParsedAnswer {
    int status = 0;
    std::optional<Json> value;
};

// The parse half of decodeAnswer, on a worker from workerParseBytes on; it never fails but with
// what the parse of a body throws beyond FormatError (running out of memory).
Task<ParsedAnswer> parseAnswer(int status, QByteArray body);
// The other half: decodeAnswer(status, body, session) is decodeParsed of body's parse.
Json decodeParsed(ParsedAnswer answer, const DecodeSession &session = {});

// The field names of a validation answer: from errorObject's "fields" when that is a list, else from
// the decoded value's "detail" when that is a list. A name comes from a "field" of "body.<name>" or a
// "loc" of exactly ["body", "<name>"]; each name once, in the order of first appearance. With
// unsupportedOnly, only entries whose "code" (or, when that is missing or null, "type") is
// "extra_forbidden". errorObject may be null.
QStringList responseValidationFields(
    const Json &decoded, const Json *errorObject, bool unsupportedOnly = false);

} // namespace rarade::api
