// The verified office host against the fake platform directory and offices on loopback TLS, with
// LAN discovery answered by the test.
#include "app/sign_in/office_host_verification.h"

#include "app/core/errors.h"
#include "tests/support/sign_in_offices.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace rarade::test {
namespace {

// Shared by a row's discover callback and its checks. The callback appends the mode of each call,
// so the length of modes is the number of discoveries; found is what each of them answers.
struct Discovery {
    QStringList found;
    QStringList modes;
};

// Takes the list by value so the coroutine frame owns it and the caller's copy need not outlive
// the task.
Task<QStringList> answer(QStringList origins)
{
    co_return QStringList(origins);
}

// Folds success and failure into one string, so the table needs a single expected column: the host
// on success, the text of what() when the task throws a std::exception.
std::string outcomeOf(Task<QString> task)
{
    try {
        return runToEnd(std::move(task)).toStdString();
    } catch (const std::exception &error) {
        return error.what();
    }
}

TEST(OfficeHostVerification, TheDirectoryFirstThenTheOfficeNetworkAndOnlyAnAddressThatProvesItself)
{
    SignInOffices offices;
    auto session = offices.session(offices.installation());
    const std::string publicHost = SignInOffices::publicHost().toStdString();
    const std::string lan = offices.lanAddress().toStdString();
    // Starts from the complete answer and replaces one key, so a row is refused for that field
    // alone.
    auto directory = [](const char *key, Json value) {
        Json answer = SignInOffices::directoryAnswer();
        answer[key] = std::move(value);
        return answer;
    };
    struct Case {
        const char *name;
        QString number;
        std::optional<Json> directory; // none: the directory is down (500)
        QString typed;
        QStringList discovered;
        std::string expected;
        // Exact, not a minimum: 0 means the row was settled or refused before the network was
        // searched.
        int discoveries;
        std::optional<QString> mode = std::nullopt; // stored "office_connection_mode"
    };
    const QString other = offices.otherAddress();
    // Rows with a faulty directory answer also type the LAN address, so ending at lan with 0
    // discoveries shows that the answer was dropped and the typed address taken. With the
    // directory down, discovering other plus the LAN address leaves one prover, which wins;
    // discovering the LAN address and the LAN name leaves two, and the result is an error rather
    // than the first of them.
    const std::vector<Case> cases {
        { "four digits fail before any request", QStringLiteral("1234"), SignInOffices::directoryAnswer(), {},
            {}, "OFFICE_SERIAL_INVALID", 0 },
        { "six digits", QStringLiteral("123456"), SignInOffices::directoryAnswer(), {}, {},
            "OFFICE_SERIAL_INVALID", 0 },
        { "a letter", QStringLiteral("1234a"), SignInOffices::directoryAnswer(), {}, {},
            "OFFICE_SERIAL_INVALID", 0 },
        { "the directory names the office's public host, which proves itself", QStringLiteral("12345"),
            SignInOffices::directoryAnswer(), offices.lanAddress(), {}, publicHost, 0 },
        { "an answer that is not ready is not used", QStringLiteral("12345"), directory("state", "pending"),
            offices.lanAddress(), {}, lan, 0 },
        { "an answer for another serial", QStringLiteral("12345"), directory("serial", "54321"),
            offices.lanAddress(), {}, lan, 0 },
        { "an office id in upper case", QStringLiteral("12345"),
            directory("office_id", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"), offices.lanAddress(), {}, lan,
            0 },
        { "the all-zero office id", QStringLiteral("12345"),
            directory("office_id", "00000000-0000-0000-0000-000000000000"), offices.lanAddress(), {}, lan,
            0 },
        { "a host that is not canonical", QStringLiteral("12345"),
            directory("host", json::toStd(offices.lanAddress())), offices.lanAddress(), {}, lan, 0 },
        { "the directory down: the typed LAN address proves itself without discovery",
            QStringLiteral("12345"), std::nullopt, QStringLiteral(" ") + offices.lanAddress(), { other }, lan,
            0 },
        { "another office's address leaves it to discovery", QStringLiteral("12345"), std::nullopt, other,
            { other, offices.lanAddress() }, lan, 1 },
        { "two proving candidates are ambiguous", QStringLiteral("12345"), std::nullopt, {},
            { offices.lanAddress(), offices.lanName() }, "OFFICE_NOT_UNAMBIGUOUS", 1 },
        { "no proving candidate", QStringLiteral("12345"), std::nullopt, other, { other },
            "OFFICE_NOT_UNAMBIGUOUS", 1 },
        { "discovery runs in the stored connection mode", QStringLiteral("12345"), std::nullopt, {},
            { offices.lanAddress() }, lan, 1, QStringLiteral("wifi") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.directory) {
            offices.serveDirectory(*c.directory);
        } else {
            offices.serveDirectory(Json::object(), 500);
        }
        // The vault is shared by the rows, so a row without a mode deletes the key; otherwise a
        // mode stored by an earlier row would leak into it.
        if (c.mode) {
            runToEnd(offices.vault->write(QStringLiteral("office_connection_mode"), *c.mode));
        } else {
            runToEnd(offices.vault->delete_(QStringLiteral("office_connection_mode")));
        }
        // A fresh record per row starts the count at zero, and shared ownership keeps it alive as
        // long as a copy of the callback exists.
        auto discovery = std::make_shared<Discovery>();
        discovery->found = c.discovered;
        OfficeHostVerificationOptions options;
        options.identity = offices.identity();
        options.discover = [discovery](QString mode) {
            discovery->modes.append(mode);
            return answer(discovery->found);
        };
        // The servers' counts run on across the rows, so the check below compares against this
        // value, not against zero.
        const int before = offices.platform.requestCount() + offices.office.requestCount();
        EXPECT_EQ(outcomeOf(verifiedOfficeHost(session->api(), c.number, c.typed, options)), c.expected);
        EXPECT_EQ(discovery->modes.size(), c.discoveries);
        // With nothing stored, discovery must be given "auto", while the last row's stored "wifi"
        // must arrive unchanged.
        if (c.discoveries > 0) {
            EXPECT_EQ(discovery->modes.front(), c.mode.value_or(QStringLiteral("auto")));
        }
        if (c.expected == "OFFICE_SERIAL_INVALID") {
            EXPECT_EQ(offices.platform.requestCount() + offices.office.requestCount(), before);
        }
    }
    // The directory was asked with the typed number only.
    const auto asked = offices.platform.requests();
    // Fatal, because back() below needs at least one request.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().body, QByteArray(R"({"serial":"12345"})"));
    session->dispose();
}

} // namespace
} // namespace rarade::test
