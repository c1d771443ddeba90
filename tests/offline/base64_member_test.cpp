/*
 * Checks the decoding of Base64 text and of a JSON member that holds such text. The two report a
 * refusal differently: the text decoder returns an empty optional, the member reader throws a
 * FormatError.
 */
#include "app/offline/base64_member.h"

#include "app/core/errors.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace rarade::offline {
namespace {

TEST(Base64Member, DecodesStandardBase64AndRefusesAnyOtherText)
{
    const struct {
        const char *what;
        QString text;
        // No value means the text is refused. Empty text is not refused: it decodes to an empty
        // array, which is a value.
        std::optional<QByteArray> bytes;
    } cases[] = {
        { "empty", QString(), QByteArray() },
        { "one byte with its fill", QStringLiteral("QQ=="), QByteArray("A") },
        { "two bytes with their fill", QStringLiteral("QUI="), QByteArray("AB") },
        { "fill left out", QStringLiteral("QUI"), QByteArray("AB") },
        { "fill too long", QStringLiteral("QQ==="), std::nullopt },
        { "URL alphabet", QStringLiteral("-_-_"), std::nullopt },
        { "a space inside", QStringLiteral("QU I="), std::nullopt },
        { "a letter outside Latin-1", QStringLiteral("QU\u0642="), std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fromBase64Text(c.text), c.bytes);
    }
    // The length is given because the first byte is zero, where a plain C string would end.
    const QByteArray binary("\x00\xff\x10 \x7f", 5);
    EXPECT_EQ(fromBase64Text(QString::fromStdString(base64Text(binary))), binary);
}

TEST(Base64Member, RefusesAMemberThatIsNotBase64Text)
{
    const Json object = Json::parse(R"({"good":"QUI=","number":5,"null":null,"bad":"QU*I"})");
    EXPECT_EQ(base64Member(object, "good"), QByteArray("AB"));
    for (const char *key : { "number", "null", "bad", "missing" }) {
        SCOPED_TRACE(key);
        try {
            (void)base64Member(object, key);
            // Reached when the member was decoded without an exception. The failure is recorded
            // and the loop goes on to the next key.
            ADD_FAILURE() << "decoded";
        } catch (const FormatError &error) {
            EXPECT_STREQ(error.what(), "Invalid queue format");
        }
    }
}

} // namespace
} // namespace rarade::offline
