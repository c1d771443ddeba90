/*
 * Checks which links openPublicLink lets through by handing it an opener that records the address
 * in place of starting a program. An accepted link must arrive there once, in its encoded form; a
 * refused one must throw PublicLinkRefused and leave the record empty. A last test has the opener
 * report that nothing started, which must surface as an exception.
 */
#include "app/native/public_link.h"

#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QList>

namespace rarade {
namespace {

struct LinkCase {
    const char *name;
    const char *link;
    // Empty: refused.
    const char *opened;
};

class PublicLinkTest : public ::testing::TestWithParam<LinkCase> { };

TEST_P(PublicLinkTest, OnlyPublicHttpsLinksReachTheOpener)
{
    const LinkCase &c = GetParam();
    QList<QUrl> opened;
    const LinkOpener opener = [&opened](const QUrl &url) {
        opened.append(url);
        return true;
    };
    if (*c.opened) {
        test::runToEnd(openPublicLink(QString::fromUtf8(c.link), opener));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.front().toString(QUrl::FullyEncoded), QString::fromUtf8(c.opened));
    } else {
        try {
            test::runToEnd(openPublicLink(QString::fromUtf8(c.link), opener));
            ADD_FAILURE() << "accepted " << c.link;
        } catch (const PublicLinkRefused &refused) {
            EXPECT_STREQ(refused.what(), "Public HTTPS link required");
        }
        // Checked after the catch, so a link that was opened first and refused afterwards fails
        // too.
        EXPECT_TRUE(opened.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Links, PublicLinkTest,
    ::testing::Values(LinkCase { "httpsWithPathAndQuery", "https://qanoon.om/p/2010/rd2010032?lang=ar#s2",
                          "https://qanoon.om/p/2010/rd2010032?lang=ar#s2" },
        LinkCase { "upperCaseScheme", "HTTPS://Qanoon.om/a", "https://qanoon.om/a" },
        LinkCase { "plainHttp", "http://qanoon.om/a", "" }, LinkCase { "noHost", "https:///a", "" },
        LinkCase { "userAndPassword", "https://u:p@host/", "" },
        LinkCase { "userOnly", "https://u@host/", "" }, LinkCase { "empty", "", "" },
        LinkCase { "mailto", "mailto:office@example.om", "" }, LinkCase { "relative", "//qanoon.om/a", "" },
        LinkCase { "file", "file:///etc/passwd", "" }, LinkCase { "spaceInHost", "https://qan oon.om/", "" }),
    [](const ::testing::TestParamInfo<LinkCase> &info) { return std::string(info.param.name); });

TEST(PublicLinkOpenTest, AnOpenerThatStartsNothingIsAFailure)
{
    int calls = 0;
    const LinkOpener refuses = [&calls](const QUrl &) {
        ++calls;
        return false;
    };
    EXPECT_THROW(
        test::runToEnd(openPublicLink(QStringLiteral("https://qanoon.om/"), refuses)), LinkHandlerFailed);
    // One call shows that the link passed the check and that the false came from the opener, with
    // no second try.
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace rarade
