// One message of the connected mailbox: the id as one path segment, the account it was opened under,
// every text of the message as plain text, and the error text that loads again.
#include "app/support_desk/connected_mail_reader.h"

#include "app/ui/kit/bidi_text.h"

#include "app/net/api/api_client.h"
#include "app/ui/page/record_list_model.h"
#include "tests/support/page_test.h"

#include <QLabel>
#include <QPushButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// One text covers a refused id, an error status, a reply that is not a record and an account
// switch during loading.
const QString openFailed
    = QStringLiteral("Could not open message. Check your mailbox connection and server.");
// Expected only when a message was already on display at the time the account changed.
const QString accountChanged = QStringLiteral("Account changed; close the message and reopen your mailbox.");

class ConnectedMailReaderTest : public test::PageTest {
protected:
    // The id is appended to the path as it stands, so a caller must pass one that needs no
    // encoding.
    void serve(const QByteArray &id, test::FakeReply reply)
    {
        server_->route("GET", "/api/v1/channels/gmail/messages/" + id, std::move(reply));
    }
    // Waits for the load to end, not for it to succeed, so the failure tests can use it too.
    ConnectedMailReader &openReader(const QString &id)
    {
        auto &page = open<ConnectedMailReader>(id, false);
        EXPECT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        return page;
    }
    // Collects hidden labels as well, so an empty list means that no such label exists on the
    // page, not just that none can be seen.
    static QStringList labels(const QWidget &page, const char *name)
    {
        QStringList out;
        for (const QLabel *label : page.findChildren<QLabel *>(QLatin1String(name))) {
            out << label->text();
        }
        return out;
    }
};

TEST_F(ConnectedMailReaderTest, TheIdIsOneEncodedSegmentAndDotsAreRefusedBeforeSending)
{
    // A raw "/" would split the id into two segments, "?" would begin a query and "#" a fragment,
    // so "a/b#c" has to travel as "a%2Fb%23c". Dots are not changed by percent-encoding, and "."
    // and ".." have a special meaning as path segments, so these ids must be refused.
    const struct {
        const char *id;
        const char *sent; // null: nothing is sent
    } cases[] = {
        { "a/b#c", "/api/v1/channels/gmail/messages/a%2Fb%23c" },
        { "18c3 f?x", "/api/v1/channels/gmail/messages/18c3%20f%3Fx" },
        { "..", nullptr },
        { ".", nullptr },
    };
    // Unrouted paths answer 404: only the path the reader asked for matters here.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        // Compared by difference, since the log also holds the requests of the earlier cases.
        const size_t before = server_->requests().size();
        ConnectedMailReader &page = openReader(QString::fromUtf8(c.id));
        const auto sent = server_->requests();
        if (c.sent) {
            ASSERT_EQ(sent.size(), before + 1);
            EXPECT_EQ(sent.back().path, QByteArray(c.sent));
        } else {
            EXPECT_EQ(sent.size(), before);
            // A refused id ends in the same state as a failed load, with the same pressable text.
            EXPECT_EQ(page.controller().error(), openFailed);
            EXPECT_TRUE(page.errorButton()->isVisibleTo(&page));
            EXPECT_EQ(page.errorButton()->text(), openFailed);
        }
        closePage();
    }
}

TEST_F(ConnectedMailReaderTest, AnAccountSwitchDuringTheRequestNeverShowsTheOtherAccountsMessage)
{
    test::FakeReply held = jsonReply(R"({"subject":"Other account","text":"secret"})");
    held.holdUntilReleased = true;
    serve("m1", held);
    auto &page = open<ConnectedMailReader>(QStringLiteral("m1"), false);
    // The request must have reached the server under the first token before the account is
    // switched; otherwise it might go out under the second one and prove nothing.
    ASSERT_TRUE(server_->waitForRequests(1));
    // The token is replaced before the signal, so whoever reacts to changed() already sees the new
    // account.
    session_->api().setToken(QStringLiteral("token-of-another-account"));
    emit session_->changed();
    server_->releaseAll();
    // The answer itself is a good 200, yet it must end as a failure because the account it was
    // asked for is no longer the current one.
    ASSERT_TRUE(processUntil([&] { return page.controller().error() == openFailed; }));
    EXPECT_FALSE(page.controller().message());
    EXPECT_TRUE(labels(page, "text").isEmpty());
}

TEST_F(ConnectedMailReaderTest, AChangeOfAccountAfterDisplayDropsTheMessageAtOnce)
{
    serve("m1", jsonReply(R"({"subject":"Hearing","text":"Tomorrow at nine"})"));
    ConnectedMailReader &page = openReader(QStringLiteral("m1"));
    ASSERT_TRUE(page.controller().message());
    // A notification that changes nothing of the account keeps the message.
    emit session_->changed();
    EXPECT_TRUE(page.controller().message());
    session_->api().setToken(QStringLiteral("another-token"));
    emit session_->changed();
    // Checked straight after the signal with no wait in between: the message has to be gone by the
    // time the signal returns.
    EXPECT_FALSE(page.controller().message());
    EXPECT_EQ(page.controller().error(), accountChanged);
    EXPECT_EQ(page.errorButton()->text(), accountChanged);
    EXPECT_TRUE(page.errorButton()->isVisibleTo(&page));
}

TEST_F(ConnectedMailReaderTest, EveryTextOfTheMessageIsPlainAndTheSectionsFollowTheRecord)
{
    const struct {
        const char *name;
        const char *record;
        // Two flags set together still give one notice, as the first row expects.
        int notices;
        QStringList sizes; // empty: no attachment section
    } cases[] = {
        { "both incomplete flags", R"({"truncated":true,"body_unavailable":true,"text":"<b>x</b>"})", 1, {} },
        { "body unavailable alone", R"({"body_unavailable":true,"attachments":[]})", 1, {} },
        { "complete",
            R"({"truncated":false,"attachments":[{"name":"<i>deed</i>.pdf","size":2048},{"name":"b"}]})", 0,
            { u"2048 bytes"_qs, u"—"_qs } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        serve("m1", jsonReply(c.record));
        ConnectedMailReader &page = openReader(QStringLiteral("m1"));
        EXPECT_EQ(labels(page, "incomplete").size(), c.notices);
        // A size of 2048 reads "2048 bytes" and a missing size shows a dash, so the list keeps one
        // entry for each attachment.
        EXPECT_EQ(labels(page, "attachmentSize"), c.sizes);
        // The heading must be there exactly when attachments are; an empty array, as in the second
        // row, gives no section.
        EXPECT_EQ(
            !page.findChildren<QLabel *>(QStringLiteral("attachmentsHeading")).isEmpty(), !c.sizes.isEmpty());
        for (const QLabel *label : page.findChildren<QLabel *>()) {
            // A QLabel detects rich text by default and would render "<b>x</b>" as a bold x. Each
            // label on the page is checked, so one added later without the plain format fails
            // here.
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        }
        closePage();
    }
    // Puts markup into the subject, the body and the attachment name; the labels below must show
    // the tags letter for letter.
    serve("m1",
        jsonReply(R"({"subject":"<h1>S</h1>","from":"A <a@x.om>","to":"b@x.om","date":"Mon, 5 Jan 2026",)"
                  R"("text":"<b>x</b>","attachments":[{"name":"<i>deed</i>.pdf","size":2048}]})"));
    ConnectedMailReader &page = openReader(QStringLiteral("m1"));
    EXPECT_EQ(labels(page, "subject"), QStringList { u"<h1>S</h1>"_qs });
    // The addresses keep their own order inside a line of the other direction.
    EXPECT_EQ(labels(page, "from"), QStringList { u"From: "_qs + isolatedRun(u"A <a@x.om>"_qs) });
    EXPECT_EQ(labels(page, "to"), QStringList { u"To: "_qs + isolatedRun(u"b@x.om"_qs) });
    EXPECT_EQ(labels(page, "date"), QStringList { u"Mon, 5 Jan 2026"_qs });
    EXPECT_EQ(labels(page, "text"), QStringList { u"<b>x</b>"_qs });
    EXPECT_EQ(labels(page, "attachmentName"), QStringList { u"<i>deed</i>.pdf"_qs });
    // These texts must allow selection with the mouse, so that a reader can copy them.
    for (const char *name : { "subject", "from", "text", "attachmentName" }) {
        EXPECT_TRUE(
            page.findChild<QLabel *>(QLatin1String(name))->textInteractionFlags() & Qt::TextSelectableByMouse)
            << name;
    }
}

TEST_F(ConnectedMailReaderTest, PressingTheErrorTextLoadsAgain)
{
    serve("m1", jsonReply(R"({"code":"gmail_unavailable"})", 503));
    ConnectedMailReader &page = openReader(QStringLiteral("m1"));
    ASSERT_EQ(page.controller().error(), openFailed);
    // A successful status with an array in place of an object must fail just as the 503 did, and
    // the error text must remain pressable for the next attempt.
    serve("m1", jsonReply(R"(["not", "a", "record"])"));
    page.errorButton()->click();
    ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
    EXPECT_EQ(page.controller().error(), openFailed);
    serve("m1", jsonReply(R"({"subject":"Hearing"})"));
    page.errorButton()->click();
    ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
    EXPECT_FALSE(page.controller().error());
    EXPECT_EQ(labels(page, "subject"), QStringList { u"Hearing"_qs });
    // One request from opening the page and one for each of the two presses; a retry made by the
    // page on its own would raise the number.
    EXPECT_EQ(requestsTo("/api/v1/channels/gmail/messages/m1").size(), 3u);
}

TEST_F(ConnectedMailReaderTest, ArabicReadsRightToLeft)
{
    serve("m1", jsonReply(R"({"subject":"جلسة","from":"a@x.om","attachments":[{"name":"a.pdf","size":1}]})"));
    language_ = "ar";
    // Opened directly because openReader() passes false as the last argument. The wait is for the
    // message itself, so a failed load stops the test here.
    auto &page = open<ConnectedMailReader>(QStringLiteral("m1"), true);
    ASSERT_TRUE(processUntil([&] { return page.controller().message().has_value(); }));
    EXPECT_EQ(page.windowTitle(), QStringLiteral("قراءة الرسالة"));
    // The label is Arabic while the address runs left to right, so the address is isolated to keep
    // its own order within the line.
    EXPECT_EQ(labels(page, "from"), QStringList { u"من: "_qs + isolatedRun(u"a@x.om"_qs) });
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
}

} // namespace
} // namespace rarade
