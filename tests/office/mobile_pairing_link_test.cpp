/*
 * Checks how pairing links are read, without a page or a server. A table of texts goes through
 * parseOfficeInvitation, which gives a deep link in one normal form or nothing at all.
 * readMobilePairing is then checked for the server and token it takes from a link, and a signal
 * spy shows that posted texts reach listeners through one shared object.
 */
#include "app/office/mobile_pairing_link.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <optional>

using namespace rarade;

namespace {

// Exactly 43 characters, the length a token must have; the cases with 42 are refused. It stands
// before the deep link because that constant is built from it.
const QString token43 = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123-_Z");
const QString deep = QStringLiteral("zirorevavoz://join?server=https%3A%2F%2Fh&token=") + token43;

struct LinkCase {
    const char *what;
    QString text;
    std::optional<QString> expected;
};

// Lengthens a link to exactly the given length with a parameter that is not examined. The deep
// link has 91 characters and "&pad=" adds 5, so 4,096 takes 4,000 fillers. The length must be at
// least that of the link plus 5.
QString padded(QString link, qsizetype length)
{
    link += QStringLiteral("&pad=");
    link += QString(length - link.size(), QLatin1Char('x'));
    return link;
}

} // namespace

TEST(MobilePairingLink, AcceptsBothFormsAndNormalisesToTheDeepLink)
{
    // Both links are well formed and differ by one filler, so only the limit of 4,096 characters
    // can decide between them.
    const QString tooLong = padded(deep, 4097);
    const QString longest = padded(deep, 4096);
    const LinkCase cases[] = {
        { "download form", QStringLiteral("https://h/mobile/install#") + token43, deep },
        { "download form with its port", QStringLiteral("https://h:8443/mobile/install#") + token43,
            QStringLiteral("zirorevavoz://join?server=https%3A%2F%2Fh%3A8443&token=") + token43 },
        { "default port dropped, host and scheme in lower case",
            QStringLiteral("HTTPS://H:443/mobile/install#") + token43, deep },
        { "trailing slash", QStringLiteral("https://h/mobile/install/#") + token43, std::nullopt },
        { "query", QStringLiteral("https://h/mobile/install?a=1#") + token43, std::nullopt },
        { "42-character fragment", QStringLiteral("https://h/mobile/install#") + token43.left(42),
            std::nullopt },
        { "plain http download", QStringLiteral("http://h/mobile/install#") + token43, std::nullopt },
        { "user information", QStringLiteral("https://u@h/mobile/install#") + token43, std::nullopt },
        { "deep link as given", deep, deep },
        { "deep link's own path and other parameters are not examined",
            QStringLiteral("zirorevavoz://join/any/path?x=1&server=https%3A%2F%2Fh%2F&token=") + token43,
            QStringLiteral("zirorevavoz://join/any/path?x=1&server=https%3A%2F%2Fh%2F&token=") + token43 },
        { "server with a path",
            QStringLiteral("zirorevavoz://join?server=https%3A%2F%2Fh%2Fx&token=") + token43, std::nullopt },
        { "server over http", QStringLiteral("zirorevavoz://join?server=http%3A%2F%2Fh&token=") + token43,
            std::nullopt },
        { "server with a query",
            QStringLiteral("zirorevavoz://join?server=https%3A%2F%2Fh%3Fa%3D1&token=") + token43,
            std::nullopt },
        { "server with a fragment",
            QStringLiteral("zirorevavoz://join?server=https%3A%2F%2Fh%23f&token=") + token43, std::nullopt },
        { "deep link with a fragment", deep + QStringLiteral("#f"), std::nullopt },
        { "other host", QStringLiteral("zirorevavoz://other?server=https%3A%2F%2Fh&token=") + token43,
            std::nullopt },
        { "no token", QStringLiteral("zirorevavoz://join?server=https%3A%2F%2Fh"), std::nullopt },
        { "short token", deep.chopped(1), std::nullopt },
        { "untrimmed", QStringLiteral(" ") + deep, std::nullopt },
        { "4,096 characters", longest, longest },
        { "4,097 characters, well formed", tooLong, std::nullopt },
        { "not a link", QStringLiteral("hello"), std::nullopt },
        { "empty", QString(), std::nullopt },
    };
    for (const auto &row : cases) {
        // The row's description is printed on a failure, and the remaining rows still run.
        EXPECT_EQ(parseOfficeInvitation(row.text), row.expected) << row.what;
    }
}

TEST(MobilePairingLink, ReadsTheServerAndTokenOfANormalisedLink)
{
    const auto pairing
        = readMobilePairing(QStringLiteral("https://Office.Example:8443/mobile/install#") + token43);
    ASSERT_TRUE(pairing);
    // The host comes back in lower case and keeps its port, as 8443 is not the default for https.
    EXPECT_EQ(pairing->server, QStringLiteral("https://office.example:8443"));
    EXPECT_EQ(pairing->token, token43);
    // Reading the normalised link again must give the same server, so the download form and the
    // deep link agree.
    EXPECT_EQ(readMobilePairing(pairing->link)->server, pairing->server);
}

TEST(MobilePairingLink, TheBroadcastIsOneForTheProcess)
{
    // The spy listens on the object from one call and the text is posted through another, so the
    // signal only arrives if both calls return the same object. The text is no link and still
    // passes unchanged, as posting does not examine it.
    QSignalSpy spy(&officeQrLinks(), &OfficeQrLinks::posted);
    officeQrLinks().post(QStringLiteral("raw text"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("raw text"));
}
