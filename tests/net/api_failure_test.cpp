/*
 * Checks how ApiFailure::transport sorts a caught exception: network errors become a failure with
 * the code "offline" and a message key for their kind, and everything else is thrown again as it
 * was. A table covers the network kinds, one test covers the exceptions that must pass through,
 * and the last test covers failures built directly with their details.
 */
#include "app/core/abort.h"
#include "app/net/api/api_failure.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rarade {
namespace {

// Holds the error as an exception_ptr, so exceptions of unrelated types fit in one table and keep
// their real type until transport looks at them.
struct TransportCase {
    const char *name;
    std::exception_ptr error;
    const char *messageKey;
};

class ApiFailureTransport : public ::testing::TestWithParam<TransportCase> { };

// The code is the same for every kind of error; only the message key tells them apart. No answer
// was received, so status, trace id and field lists must be empty.
TEST_P(ApiFailureTransport, GivesOfflineWithTheKeyOfTheErrorKind)
{
    const ApiFailure failure = ApiFailure::transport(GetParam().error);
    EXPECT_EQ(failure.code(), QStringLiteral("offline"));
    EXPECT_STREQ(failure.what(), "offline");
    // The key is optional, and an absent one is unequal to any text, so this also checks that a
    // key is set.
    EXPECT_EQ(failure.messageKey(), QString::fromLatin1(GetParam().messageKey));
    EXPECT_FALSE(failure.status().has_value());
    EXPECT_FALSE(failure.traceId().has_value());
    EXPECT_TRUE(failure.fields().isEmpty());
    EXPECT_TRUE(failure.unsupportedFields().isEmpty());
}

// Wraps an operating system error number. Zero stands for a socket error without a number, which
// gets the general "offline" key like any number that is not listed.
std::exception_ptr socket(int osError)
{
    return std::make_exception_ptr(SocketError("Socket error", osError));
}

// Every platform's network-down and network-unreachable codes map everywhere, so an answer relayed
// from another system's socket layer still reads right.
INSTANTIATE_TEST_SUITE_P(Kinds, ApiFailureTransport,
    ::testing::Values(
        TransportCase { "tls", std::make_exception_ptr(TlsHandshakeError("TLS handshake failed")),
            "connectionSecurityFailed" },
        TransportCase { "timeout", std::make_exception_ptr(TimeoutError("Operation timed out")),
            "officeConnectionTimedOut" },
        TransportCase { "downMac", socket(50), "deviceNetworkDown" },
        TransportCase { "downLinux", socket(100), "deviceNetworkDown" },
        TransportCase { "downWindows", socket(10050), "deviceNetworkDown" },
        TransportCase { "unreachableMac", socket(51), "officeNetworkUnreachable" },
        TransportCase { "unreachableLinux", socket(101), "officeNetworkUnreachable" },
        TransportCase { "unreachableWindows", socket(10051), "officeNetworkUnreachable" },
        TransportCase { "refusedWindows", socket(10061), "offline" },
        TransportCase { "refusedLinux", socket(111), "offline" },
        TransportCase { "socketWithoutCode", socket(0), "offline" },
        TransportCase { "clientClosed", std::make_exception_ptr(ClientError("Transport closed")), "offline" },
        TransportCase { "clientBusy", std::make_exception_ptr(ClientError("Transport busy")), "offline" }),
    [](const auto &info) { return std::string(info.param.name); });

// Errors that do not come from the network must not be shown as a lost connection, so transport
// throws them again with their own type.
TEST(ApiFailureTransportBugs, WhatIsNotANetworkErrorGoesOnUnchanged)
{
    EXPECT_THROW((void)ApiFailure::transport(std::make_exception_ptr(FormatError("Response exceeds limit"))),
        FormatError);
    EXPECT_THROW(
        (void)ApiFailure::transport(std::make_exception_ptr(StateError("One next() at a time"))), StateError);
    EXPECT_THROW(
        (void)ApiFailure::transport(std::make_exception_ptr(std::logic_error("bug"))), std::logic_error);
    // An abort is a client error, but the caller chose it: nobody is to be told "offline".
    EXPECT_THROW((void)ApiFailure::transport(std::make_exception_ptr(AbortError())), AbortError);
    // Caught by hand because the type alone is not enough: the code and the status 409 show that
    // the same failure came through and was not replaced by "offline".
    try {
        (void)ApiFailure::transport(
            std::make_exception_ptr(ApiFailure(QStringLiteral("conflict"), { .status = 409 })));
        FAIL() << "an ApiFailure is not a network error";
    } catch (const ApiFailure &failure) {
        EXPECT_EQ(failure.code(), QStringLiteral("conflict"));
        EXPECT_EQ(failure.status(), 409);
    }
}

// The constructor keeps the details as given, and what() returns the code as plain text.
TEST(ApiFailureValue, KeepsWhatItWasGivenAndTheConstants)
{
    // Designated initialisers must follow the order in which the members are declared, so a new
    // detail has to be added at its declared place.
    const ApiFailure failure(QStringLiteral("validation_error"),
        { .traceId = QStringLiteral("t-1"),
            .status = 422,
            .fields = { QStringLiteral("email"), QStringLiteral("x") },
            .unsupportedFields = { QStringLiteral("x") } });
    EXPECT_STREQ(failure.what(), "validation_error");
    EXPECT_FALSE(failure.messageKey().has_value());
    EXPECT_EQ(failure.traceId(), QStringLiteral("t-1"));
    EXPECT_EQ(failure.status(), 422);
    EXPECT_EQ(failure.fields(), QStringList({ QStringLiteral("email"), QStringLiteral("x") }));
    // "x" stays in both lists: an unsupported field is also one of the fields.
    EXPECT_EQ(failure.unsupportedFields(), QStringList { QStringLiteral("x") });

    // The two ready-made failures differ in their status: unauthorized carries 403, while
    // invalidResponse has none.
    EXPECT_EQ(ApiFailure::unauthorized().code(), QStringLiteral("unauthorized"));
    EXPECT_EQ(ApiFailure::unauthorized().status(), 403);
    EXPECT_EQ(ApiFailure::invalidResponse().code(), QStringLiteral("invalid_response"));
    EXPECT_FALSE(ApiFailure::invalidResponse().status().has_value());
}

} // namespace
} // namespace rarade
