/*
 * Runs HTTP statuses and bodies through decodeAnswer and checks the JSON value it returns or the
 * ApiFailure it throws. Tables of cases feed parameterised tests, and the name in each row becomes
 * part of the test's name. For failures, failureOf catches the exception and hands it back as a
 * value, so a test can compare its parts one by one. The field-name tests skip decodeAnswer and
 * call responseValidationFields on parsed JSON, while the session tests pass a DecodeSession whose
 * callback counts its runs.
 */
#include "app/net/api/api_decode.h"

#include "app/net/api/api_failure.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace rarade::api {
namespace {

// Gives back the ApiFailure that decodeAnswer throws. An exception of another type is not caught
// here and fails the test through the framework.
ApiFailure failureOf(int status, QByteArrayView body, const DecodeSession &session = {})
{
    try {
        const Json value = decodeAnswer(status, body, session);
        // ADD_FAILURE records the error and goes on. FAIL would not compile here, because it
        // returns without a value and this function has to return one.
        ADD_FAILURE() << "decoded to " << value.dump();
    } catch (const ApiFailure &failure) {
        return failure;
    }
    // Reached only after decodeAnswer returned a value. No case expects the code "none", so the
    // caller's own comparison fails as well.
    return ApiFailure(QStringLiteral("none"));
}

// The order of the list counts, since QStringList compares element by element.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *name : list) {
        out.append(QString::fromUtf8(name));
    }
    return out;
}

// Nested empty arrays: a depth of 2 gives "[[]]". The brackets balance at every depth, so a
// refusal of the text comes from its nesting and not from bad syntax. The depth must not be
// negative, as it is converted to an unsigned length.
std::string deepArray(int depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

// One answer that must decode. The expected text is parsed before the comparison, so its spacing
// does not matter.
struct ValueCase {
    const char *name;
    int status;
    std::string body;
    const char *expected; // JSON text of the decoded value
};

class DecodeValue : public ::testing::TestWithParam<ValueCase> { };

TEST_P(DecodeValue, AnswerBelow300GivesItsValue)
{
    // The view points into the test parameter, which outlives the call. No session is passed, so
    // the default one applies.
    const Json value = decodeAnswer(GetParam().status, QByteArrayView(GetParam().body));
    EXPECT_EQ(value, Json::parse(GetParam().expected));
}

// The 204 rows show that this status may come without a usable body: empty text and "<html>" both
// give {}, yet a body that parses, "[7]", keeps its value. With status 200 the same kinds of body
// are failures, as the rows okEmpty and okNotJson further down show. The names must be unique and
// made of letters, digits or underscores, or the framework rejects them.
INSTANTIATE_TEST_SUITE_P(Statuses, DecodeValue,
    ::testing::Values(ValueCase { "okObject", 200, R"({"b":1,"a":3.0})", R"({"b":1,"a":3.0})" },
        ValueCase { "okList", 200, "[1,2]", "[1,2]" }, ValueCase { "okScalar", 201, "\"done\"", "\"done\"" },
        ValueCase { "noContentEmpty", 204, "", "{}" }, ValueCase { "noContentNotJson", 204, "<html>", "{}" },
        ValueCase { "noContentWithJson", 204, "[7]", "[7]" }),
    [](const auto &info) { return std::string(info.param.name); });

// Covers what comparing whole values can miss: nlohmann::json treats 3 and 3.0 as equal, so a
// float that turned into an integer would still pass the okObject row.
TEST(DecodeValue, KeepsKeyOrderAndNumberKinds)
{
    const Json value = decodeAnswer(200, R"({"b":1,"a":3.0})");
    // "b" comes first in the text but last in the alphabet, so a container that sorts its keys
    // would give "a" here.
    EXPECT_EQ(value.begin().key(), "b");
    EXPECT_TRUE(value.at("a").is_number_float());
}

// One answer that must fail. Most rows leave out the last members, which then are an absent trace
// id and empty lists, and these are checked too. The status sent and the status expected are
// separate because a failure below 300 carries none.
struct FailureCase {
    const char *name;
    int status;
    std::string body;
    const char *code;
    std::optional<int> expectedStatus;
    // Absent also when the answer has a trace id that is null or a list; a number is turned into
    // text, so 7 is expected as "7".
    std::optional<QString> traceId;
    QStringList fields;
    QStringList unsupported;
};

class DecodeFailure : public ::testing::TestWithParam<FailureCase> { };

TEST_P(DecodeFailure, GivesTheCodeStatusTraceAndFields)
{
    const FailureCase &c = GetParam();
    const ApiFailure failure = failureOf(c.status, QByteArrayView(c.body));
    EXPECT_EQ(failure.code(), QString::fromUtf8(c.code));
    EXPECT_EQ(failure.status(), c.expectedStatus);
    EXPECT_EQ(failure.traceId(), c.traceId);
    EXPECT_EQ(failure.fields(), c.fields);
    EXPECT_EQ(failure.unsupportedFields(), c.unsupported);
    // A failure read from an answer has no message key in any row, not even where the server's
    // message selects the code.
    EXPECT_FALSE(failure.messageKey().has_value());
}

// The two literals join into one sentence. Messages are compared whole: the row
// conflictOtherMessage differs from a known text only by a final full stop and keeps the plain
// "conflict".
const char *const deviceLimit
    = "The four-device limit for this user has been reached; revoke an unused device before "
      "approving another";

// Builds an error body through the JSON library, so quotes in a message are escaped.
// withMessage("m") gives {"error":{"code":"conflict","message":"m"}}.
std::string withMessage(const std::string &message, const char *code = "conflict")
{
    return Json { { "error", { { "code", code }, { "message", message } } } }.dump();
}

// Below 300 an unreadable body gives invalid_response without a status; 302 and 399 give it with
// their status, even when the body holds a code. From 400 on the code comes from error.code if
// that is text, a number or a boolean, and is "error" otherwise. A known message replaces
// "conflict" only under its own status: a storage text under 409 or a user-limit text under 503
// changes nothing. In validationFields "body.email" occurs twice but is listed once, "phone" lacks
// the "body." prefix and is dropped, and detail is ignored because error.fields is a list.
INSTANTIATE_TEST_SUITE_P(Statuses, DecodeFailure,
    ::testing::Values(FailureCase { "okEmpty", 200, "", "invalid_response", std::nullopt },
        FailureCase { "okNotJson", 200, "<html></html>", "invalid_response", std::nullopt },
        FailureCase { "okNotUtf8", 200, "\"\xff\"", "invalid_response", std::nullopt },
        FailureCase { "okTooDeep", 200, deepArray(65), "invalid_response", std::nullopt },
        FailureCase { "informationalEmpty", 100, "", "invalid_response", std::nullopt },
        FailureCase { "redirect302", 302, R"({"error":{"code":"moved"}})", "invalid_response", 302 },
        FailureCase { "redirect399Empty", 399, "", "invalid_response", 399 },
        FailureCase { "serverHtml", 500, "<html>Bad gateway</html>", "error", 500 },
        FailureCase { "serverTooDeep", 500, deepArray(65), "error", 500 },
        FailureCase { "notFoundEmpty", 404, "", "error", 404 },
        FailureCase { "codeAndTrace", 400, R"({"error":{"code":"bad_input","trace_id":"tr-9"}})", "bad_input",
            400, QStringLiteral("tr-9") },
        FailureCase {
            "numericCode", 400, R"({"error":{"code":42,"trace_id":7}})", "42", 400, QStringLiteral("7") },
        FailureCase { "booleanCode", 400, R"({"error":{"code":true}})", "true", 400 },
        FailureCase { "nullCodeAndTrace", 400, R"({"error":{"code":null,"trace_id":null}})", "error", 400 },
        FailureCase {
            "objectCodeAndTrace", 400, R"({"error":{"code":{"x":1},"trace_id":[1]}})", "error", 400 },
        FailureCase { "errorNotObject", 400, R"({"error":"bad_input"})", "error", 400 },
        FailureCase { "answerIsList", 400, R"([{"error":{"code":"x"}}])", "error", 400 },
        FailureCase { "conflictUserLimit", 409, withMessage("The office active-user limit has been reached"),
            "office_user_limit_reached", 409 },
        FailureCase {
            "conflictDeviceTotal", 409, withMessage(deviceLimit), "user_device_total_limit_reached", 409 },
        FailureCase { "conflictDeviceType", 409,
            withMessage("The approved device limit for this user and device type has been reached"),
            "user_device_limit_reached", 409 },
        FailureCase { "conflictSharedSlot", 409,
            withMessage("The shared computer slot permits one desktop and one laptop, used separately"),
            "shared_computer_slot_full", 409 },
        FailureCase { "conflictOtherMessage", 409,
            withMessage("The office active-user limit has been reached."), "conflict", 409 },
        FailureCase { "conflictStorageMessage", 409, withMessage("Document integrity verification failed"),
            "conflict", 409 },
        FailureCase { "storageRecovery", 503,
            withMessage("Document storage requires recovery; contact your office administrator"),
            "document_storage_recovery", 503 },
        FailureCase { "storageIntegrity", 503, withMessage("Document integrity verification failed"),
            "document_integrity_failed", 503 },
        FailureCase { "storageCloud", 503, withMessage("Verified cloud document is temporarily unavailable"),
            "document_cloud_unavailable", 503 },
        FailureCase { "badGatewayKeepsCode", 502,
            withMessage("Document integrity verification failed", "upstream"), "upstream", 502 },
        FailureCase { "storageConflictMessage", 503,
            withMessage("The office active-user limit has been reached"), "conflict", 503 },
        FailureCase { "validationDetail", 422,
            R"({"detail":[{"loc":["body","email"],"type":"missing"},)"
            R"({"loc":["body","nickname"],"type":"extra_forbidden"}]})",
            "error", 422, std::nullopt, names({ "email", "nickname" }), names({ "nickname" }) },
        FailureCase { "validationFields", 422,
            R"({"error":{"code":"validation_error","fields":[{"field":"body.email","code":"missing"},)"
            R"({"field":"phone","code":"extra_forbidden"},{"field":"body.email","code":"too_long"}]},)"
            R"("detail":[{"loc":["body","ignored"],"type":"missing"}]})",
            "validation_error", 422, std::nullopt, names({ "email" }) },
        FailureCase { "detailOutside422", 400, R"({"detail":[{"loc":["body","email"],"type":"missing"}]})",
            "error", 400 }),
    [](const auto &info) { return std::string(info.param.name); });

// One decoded answer with the names it must give. Rows that leave out a list expect it to be
// empty.
struct FieldsCase {
    const char *name;
    const char *decoded;
    QStringList fields;
    QStringList unsupported;
};

class ValidationFields : public ::testing::TestWithParam<FieldsCase> { };

// Calls responseValidationFields twice on the same answer: first for all names, then with true for
// only those whose entry is marked extra_forbidden.
TEST_P(ValidationFields, NamesInOrderOfFirstAppearance)
{
    const Json decoded = Json::parse(GetParam().decoded);
    const Json *error = json::find(decoded, "error");
    // The function is given either an error object or null, so an error of another kind, such as
    // plain text, is passed as if it were absent.
    if (error && !error->is_object()) {
        error = nullptr;
    }
    EXPECT_EQ(responseValidationFields(decoded, error), GetParam().fields);
    EXPECT_EQ(responseValidationFields(decoded, error, true), GetParam().unsupported);
}

// A list in error.fields wins over detail even when it is empty. A loc counts only as exactly
// "body" plus one text, so ["body","a","b"] and ["body",3] give nothing. A field with the "body."
// prefix goes before loc, while "x" without it falls back to loc and gives "c"; "body." alone
// gives an empty name. In codeBeforeType the code decides unless it is null: "a" has the code
// missing and is not unsupported, "b" has a null code and falls back to its type.
INSTANTIATE_TEST_SUITE_P(Entries, ValidationFields,
    ::testing::Values(
        FieldsCase { "emptyFieldsHideDetail", R"({"error":{"fields":[]},"detail":[{"loc":["body","a"]}]})" },
        FieldsCase { "fieldsNotListUseDetail",
            R"({"error":{"fields":{"field":"body.x"}},"detail":[{"loc":["body","a"]}]})", names({ "a" }) },
        FieldsCase { "detailWithoutErrorObject",
            R"({"detail":[{"loc":["body","a"],"type":"extra_forbidden"}]})", names({ "a" }), names({ "a" }) },
        FieldsCase { "detailNotList", R"({"detail":"bad"})" },
        FieldsCase { "nonObjectEntriesSkipped",
            R"({"detail":[1,"body.a",null,["body","b"],{"loc":["body","c"]}]})", names({ "c" }) },
        FieldsCase { "locationsThatGiveNoName",
            R"({"detail":[{"loc":["body"]},{"loc":["body","a","b"]},{"loc":["query","q"]},)"
            R"({"loc":["body",3]},{"loc":"body.a"},{"field":"email"},{"field":5}]})" },
        FieldsCase { "fieldBeforeLoc",
            R"({"detail":[{"field":"body.a","loc":["body","b"]},{"field":"x","loc":["body","c"]}]})",
            names({ "a", "c" }) },
        FieldsCase { "emptyNameAfterPrefix", R"({"error":{"fields":[{"field":"body."}]}})", names({ "" }) },
        FieldsCase { "codeBeforeType",
            R"({"detail":[{"loc":["body","a"],"code":"missing","type":"extra_forbidden"},)"
            R"({"loc":["body","b"],"code":null,"type":"extra_forbidden"},)"
            R"({"loc":["body","c"],"code":"extra_forbidden","type":"missing"}]})",
            names({ "a", "b", "c" }), names({ "b", "c" }) },
        FieldsCase { "repeatedNameOnce",
            R"({"detail":[{"loc":["body","a"]},{"loc":["body","b"]},{"loc":["body","a"]}]})",
            names({ "a", "b" }) },
        FieldsCase { "notAnObject", R"([{"loc":["body","a"]}])" }),
    [](const auto &info) { return std::string(info.param.name); });

// The status and the two session flags, with the number of times the callback must run.
struct ExpiryCase {
    const char *name;
    int status;
    bool tokenHeld;
    bool invalidateSession;
    int expectedRuns;
};

class SessionExpiry : public ::testing::TestWithParam<ExpiryCase> { };

TEST_P(SessionExpiry, RunsOnlyFor401WithATokenAndInvalidation)
{
    const ExpiryCase &c = GetParam();
    int runs = 0;
    // The callback holds a reference to the local counter, which is fine because failureOf
    // finishes before the counter goes out of scope.
    const DecodeSession session { .invalidateSession = c.invalidateSession,
        .tokenHeld = c.tokenHeld,
        .onSessionExpired = [&] { ++runs; } };
    const ApiFailure failure = failureOf(c.status, R"({"error":{"code":"token_expired"}})", session);
    EXPECT_EQ(runs, c.expectedRuns);
    EXPECT_EQ(failure.status(), c.status);
    // Running the callback does not replace the failure: the code from the body still reaches the
    // caller.
    EXPECT_EQ(failure.code(), QStringLiteral("token_expired"));
}

// The first row meets all three conditions; each later row breaks exactly one of them, so each is
// shown to be needed.
INSTANTIATE_TEST_SUITE_P(Cases, SessionExpiry,
    ::testing::Values(ExpiryCase { "tokenHeld", 401, true, true, 1 },
        ExpiryCase { "noInvalidation", 401, true, false, 0 }, ExpiryCase { "noToken", 401, false, true, 0 },
        ExpiryCase { "forbidden", 403, true, true, 0 }),
    [](const auto &info) { return std::string(info.param.name); });

// A token is held but no callback is set, so decoding has to get past the missing callback and
// still throw the usual failure. The empty body gives the fallback code "error".
TEST(SessionExpiry, An401WithoutACallbackStillFails)
{
    const ApiFailure failure = failureOf(401, "", { .tokenHeld = true });
    EXPECT_EQ(failure.code(), QStringLiteral("error"));
    EXPECT_EQ(failure.status(), 401);
}

} // namespace
} // namespace rarade::api
