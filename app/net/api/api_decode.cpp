/*
 * Decodes an answer in two steps, so that the costly one can leave the calling thread. The parse
 * step needs only the status and the bytes, and records a malformed body as a missing value
 * instead of failing, since its meaning depends on the status. decodeParsed then judges the
 * status, returns the value or builds the ApiFailure, and is the only step that touches the
 * session callback. decodeAnswer runs both steps in place; parseAnswer runs the first alone, on a
 * worker for large bodies.
 */
#include "app/net/api/api_decode.h"

#include "app/net/api/api_failure.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace rarade::api {

namespace {

struct MessageCode {
    std::string_view message;
    const char *code;
};

// Status 409: fixed server messages whose meaning the client shows by its own code.
constexpr MessageCode conflictCodes[] = {
    { "The four-device limit for this user has been reached; revoke an unused device before approving "
      "another",
        "user_device_total_limit_reached" },
    { "The office active-user limit has been reached", "office_user_limit_reached" },
    { "The approved device limit for this user and device type has been reached",
        "user_device_limit_reached" },
    { "The shared computer slot permits one desktop and one laptop, used separately",
        "shared_computer_slot_full" },
};

// Status 503: the document storage states.
constexpr MessageCode storageCodes[] = {
    { "Document storage requires recovery; contact your office administrator", "document_storage_recovery" },
    { "Document integrity verification failed", "document_integrity_failed" },
    { "Verified cloud document is temporarily unavailable", "document_cloud_unavailable" },
};

// The text form of a scalar member: a text as it is, a number in decimal, a truth value as
// "true"/"false". Null, objects and lists have none.
std::optional<QString> scalarText(const Json *value)
{
    // A null pointer stands for a member that was not found, so callers can pass the result of
    // json::find directly.
    if (!value) {
        return std::nullopt;
    }
    if (value->is_string()) {
        return json::asText(*value);
    }
    // dump() writes the JSON form, so 4090 becomes "4090" and true becomes "true".
    if (value->is_number() || value->is_boolean()) {
        return QString::fromStdString(value->dump());
    }
    return std::nullopt;
}

// Compares the whole message exactly; a server text that differs by one character finds no row,
// and the code from the error object then stays in use.
template<size_t N> std::optional<QString> lookUp(const MessageCode (&table)[N], const Json &errorObject)
{
    const Json *message = json::find(errorObject, "message");
    if (!message || !message->is_string()) {
        return std::nullopt;
    }
    const std::string &text = message->get_ref<const std::string &>();
    for (const MessageCode &row : table) {
        if (text == row.message) {
            return QString::fromLatin1(row.code);
        }
    }
    return std::nullopt;
}

// The two forms treat nesting differently: a "field" of "body.address.city" gives "address.city",
// while a "loc" of ["body", "address", "city"] gives no name because its size is not 2. A "field"
// without the "body." prefix falls through to "loc".
std::optional<QString> fieldName(const Json &entry)
{
    const Json *field = json::find(entry, "field");
    if (field && field->is_string()) {
        const std::string &text = field->get_ref<const std::string &>();
        if (text.starts_with("body.")) {
            return QString::fromStdString(text.substr(5));
        }
    }
    const Json *loc = json::find(entry, "loc");
    if (loc && loc->is_array() && loc->size() == 2 && (*loc)[0].is_string()
        && (*loc)[0].get_ref<const std::string &>() == "body" && (*loc)[1].is_string()) {
        return QString::fromStdString((*loc)[1].get_ref<const std::string &>());
    }
    return std::nullopt;
}

// "type" is consulted only when "code" is missing or null; a "code" of another value or kind
// settles the answer as false.
bool extraForbidden(const Json &entry)
{
    const Json *kind = json::find(entry, "code");
    if (!kind || kind->is_null()) {
        kind = json::find(entry, "type");
    }
    return kind && kind->is_string() && kind->get_ref<const std::string &>() == "extra_forbidden";
}

bool redirected(int status)
{
    return status >= 300 && status <= 399;
}

ParsedAnswer parsedNow(int status, QByteArrayView body)
{
    ParsedAnswer answer { .status = status };
    if (redirected(status)) {
        return answer;
    }
    // Only FormatError is absorbed, leaving the value empty; other exceptions, such as running out
    // of memory, reach the caller.
    try {
        answer.value = json::parse(body);
    } catch (const FormatError &) {
    }
    return answer;
}

} // namespace

QStringList responseValidationFields(const Json &decoded, const Json *errorObject, bool unsupportedOnly)
{
    const Json *entries = nullptr;
    if (errorObject) {
        entries = json::find(*errorObject, "fields");
    }
    // An empty "fields" list still counts as a list, so "detail" is not consulted and the result
    // is empty.
    if (!entries || !entries->is_array()) {
        entries = json::find(decoded, "detail");
    }
    if (!entries || !entries->is_array()) {
        return {};
    }
    QStringList names;
    for (const Json &entry : *entries) {
        if (!entry.is_object() || (unsupportedOnly && !extraForbidden(entry))) {
            continue;
        }
        const std::optional<QString> name = fieldName(entry);
        if (name && !names.contains(*name)) {
            names.append(*name);
        }
    }
    return names;
}

Json decodeAnswer(int status, QByteArrayView body, const DecodeSession &session)
{
    return decodeParsed(parsedNow(status, body), session);
}

Task<ParsedAnswer> parseAnswer(int status, QByteArray body)
{
    // The limit is 262144 bytes: a body one byte shorter is parsed in place. A redirect also stays
    // here, because its body is not parsed and a worker would gain nothing.
    if (body.size() < workerParseBytes || redirected(status)) {
        co_return parsedNow(status, body);
    }
    // The body goes with the work, so that its bytes are freed on the worker too.
    Task<ParsedAnswer> parsing
        = runOnWorker([status, body = std::move(body)] { return parsedNow(status, body); });
    co_return co_await std::move(parsing);
}

Json decodeParsed(ParsedAnswer answer, const DecodeSession &session)
{
    const int status = answer.status;
    if (redirected(status)) {
        throw ApiFailure(QStringLiteral("invalid_response"), { .status = status });
    }
    // An empty 200 body is an invalid response, while an empty 204 body becomes an empty object.
    // An HTML page with status 502 also becomes an empty object, and so ends below as code "error"
    // with status 502.
    if (!answer.value) {
        if (status < 400 && status != 204) {
            throw ApiFailure::invalidResponse();
        }
        answer.value = Json::object();
    }
    Json decoded = std::move(*answer.value);
    if (status < 400) {
        return decoded;
    }

    // This pointer refers into decoded, which must stay alive and unchanged until the failure is
    // built. An "error" that is not an object counts as absent, yet a 422 can still take its field
    // names from "detail".
    const Json *errorObject = json::find(decoded, "error");
    if (errorObject && !errorObject->is_object()) {
        errorObject = nullptr;
    }
    QString code = QStringLiteral("error");
    std::optional<QString> traceId;
    if (errorObject) {
        if (std::optional<QString> text = scalarText(json::find(*errorObject, "code"))) {
            code = *text;
        }
        // A table match wins over the object's own code: a 409 with the message "The office
        // active-user limit has been reached" gives office_user_limit_reached whatever "code"
        // says. The same message under another status changes nothing.
        std::optional<QString> replaced;
        if (status == 409) {
            replaced = lookUp(conflictCodes, *errorObject);
        } else if (status == 503) {
            replaced = lookUp(storageCodes, *errorObject);
        }
        if (replaced) {
            code = *replaced;
        }
        traceId = scalarText(json::find(*errorObject, "trace_id"));
    }
    // The callback is tested last because calling an empty std::function throws. The 401 is still
    // raised as a failure after it returns.
    if (status == 401 && session.tokenHeld && session.invalidateSession && session.onSessionExpired) {
        session.onSessionExpired();
    }
    ApiFailure::Details details { .traceId = traceId, .status = status };
    // The second list is a subset of the first: a field refused as extra_forbidden appears in
    // both.
    if (status == 422) {
        details.fields = responseValidationFields(decoded, errorObject);
        details.unsupportedFields = responseValidationFields(decoded, errorObject, true);
    }
    throw ApiFailure(code, std::move(details));
}

} // namespace rarade::api
