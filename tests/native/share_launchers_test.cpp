/*
 * Runs the mail and WhatsApp launchers with openers that record the encoded address, so no mail
 * program or browser is started. The mail tests compare the whole mailto address byte for byte.
 * The WhatsApp tests put a small shell script in the place of the desktop query and let its output
 * and exit code decide between the app's own scheme and the web address. A query that cannot start
 * at all is a third outcome, an exception with nothing opened.
 */
#include "app/native/share_launchers.h"

#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <QTemporaryDir>

namespace rarade::native {
namespace {

struct Recorder {
    QList<QByteArray> opened;
    LinkOpener opener()
    {
        // The lambda keeps a pointer to this Recorder, which therefore has to outlive the launch
        // that uses it.
        return [this](const QUrl &url) {
            opened.append(url.toEncoded());
            return true;
        };
    }
};

struct MailCase {
    const char *name;
    const char *body;
    const char *address;
};

class ClientEmailTest : public ::testing::TestWithParam<MailCase> { };

TEST_P(ClientEmailTest, OpensTheMailtoByteForByte)
{
    Recorder recorder;
    test::runToEnd(openClientEmail(QString::fromUtf8(GetParam().body), recorder.opener()));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.front(), QByteArray(GetParam().address));
}

// The three Arabic letters take two UTF-8 bytes apiece and so become six escapes. An & left bare
// in the body would begin another mailto field, hence %26.
INSTANTIATE_TEST_SUITE_P(Bodies, ClientEmailTest,
    ::testing::Values(
        MailCase { "fileNameAndLineFeed", "Lease.pdf\n", "mailto:?subject=ZIRORE%20VAVOZ&body=Lease.pdf%0A" },
        MailCase { "arabicAsUtf8", "عقد", "mailto:?subject=ZIRORE%20VAVOZ&body=%D8%B9%D9%82%D8%AF" },
        MailCase { "markKeptOthersEncoded", "a'()!*~-_.b&c=d#e/f?g+h%",
            "mailto:?subject=ZIRORE%20VAVOZ&body=a'()!*~-_.b%26c%3Dd%23e%2Ff%3Fg%2Bh%25" }),
    [](const ::testing::TestParamInfo<MailCase> &info) { return std::string(info.param.name); });

TEST(ClientEmailOpenTest, AnOpenerThatStartsNothingIsAFailure)
{
    const LinkOpener refuses = [](const QUrl &) { return false; };
    EXPECT_THROW(test::runToEnd(openClientEmail(QStringLiteral("x"), refuses)), LinkHandlerFailed);
}

// A stand-in for xdg-mime that prints its output and ends with its code.
QString fakeQuery(const QTemporaryDir &dir, const QByteArray &output, int exitCode)
{
    const QString path = dir.filePath(QStringLiteral("xdg-mime"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Other arguments than these end with code 9, which the launcher would see as a failed query.
    // The output sits in single quotes, so it must not contain one itself.
    file.write("#!/bin/sh\n[ \"$*\" = 'query default x-scheme-handler/whatsapp' ] || exit 9\nprintf '%s' '"
        + output + "'\nexit " + QByteArray::number(exitCode) + "\n");
    // Closing flushes the script and drops the write handle; Linux refuses to execute a file that
    // is still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

struct HandlerCase {
    const char *name;
    const char *output;
    int exitCode;
    const char *opened;
};

class WhatsAppApplicationTest : public ::testing::TestWithParam<HandlerCase> { };

TEST_P(WhatsAppApplicationTest, OpensTheAppOnlyWhenAProgramHandlesItsScheme)
{
    const HandlerCase &c = GetParam();
    QTemporaryDir dir;
    Recorder recorder;
    test::runToEnd(openWhatsAppApplication({ fakeQuery(dir, c.output, c.exitCode), recorder.opener() }));
    EXPECT_EQ(recorder.opened, QList<QByteArray> { c.opened });
}

// The last row prints a handler yet exits with 4, so the exit code outweighs the output.
INSTANTIATE_TEST_SUITE_P(Handlers, WhatsAppApplicationTest,
    ::testing::Values(HandlerCase { "registered", "whatsapp-desktop.desktop\n", 0, "whatsapp://" },
        HandlerCase { "none", "", 0, "https://web.whatsapp.com/" },
        HandlerCase { "queryFails", "whatsapp-desktop.desktop", 4, "https://web.whatsapp.com/" }),
    [](const ::testing::TestParamInfo<HandlerCase> &info) { return std::string(info.param.name); });

TEST(WhatsAppApplicationFailureTest, AQueryThatCannotStartOpensNothing)
{
    QTemporaryDir dir;
    Recorder recorder;
    EXPECT_THROW(test::runToEnd(openWhatsAppApplication(
                     { dir.filePath(QStringLiteral("no-such-program")), recorder.opener() })),
        WhatsAppQueryFailed);
    EXPECT_TRUE(recorder.opened.isEmpty());
}

TEST(WhatsAppApplicationFailureTest, TheWebRootPassesThePublicLinkGate)
{
    EXPECT_NO_THROW(checkedPublicLink(QString::fromLatin1(whatsAppWebRoot)));
}

} // namespace
} // namespace rarade::native
