// The connected mailbox: its load and the failure texts, the list and its empty texts, the pages it
// pushes, and a new message from the form through the documents and the confirmation to one send.
#include "tests/support_desk/connected_channels_test.h"

#include "app/support_desk/connected_mail_reader.h"
#include "app/ui/forms/document_selection.h"
#include "app/ui/page/record_list_model.h"

#include <QCheckBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

#include <functional>
#include <set>

namespace rarade {
namespace {

using test::connectedSettings;
using test::disconnectedSettings;
using test::jsonReply;
using test::messagesPath;
using test::processUntil;
using test::sendPath;
using test::settingsPath;

// Adds nothing to its base, whose SetUp signs in a user with mail and document rights and serves
// connected settings with no messages. A test that routes nothing therefore sees a connected,
// empty mailbox.
class ConnectedMailboxTest : public test::ConnectedChannelsTest { };

TEST_F(ConnectedMailboxTest, ALoadFailureIsToldByItsCause)
{
    // The body is the same for each status, so the differing texts expected below can come only
    // from the status code.
    const auto failing = [](int status) { return jsonReply(R"({"code":"x"})", status); };
    test::FakeReply dropped;
    // The connection ends before a status line arrives, so there is no code to show and the text
    // says "offline" where a 500 says "500".
    dropped.dropBeforeHeaders = true;
    const struct {
        const char *name;
        test::FakeReply settings;
        // Left default in the rows whose settings read already fails; the last two rows need good
        // settings to get as far as the messages.
        test::FakeReply messages;
        const char *shown;
    } cases[] = {
        { "409", failing(409), {}, "Reconnect Gmail in Settings." },
        { "403", failing(403), {}, "Your account lacks mail access." },
        { "429", failing(429), {}, "Too many requests. Refresh shortly." },
        { "503", failing(503), {}, "Gmail connection service is unavailable on the office server." },
        { "500", failing(500), {}, "Could not reach mail (500)" },
        { "no connection", dropped, {}, "Could not reach mail (offline)" },
        { "not an object", jsonReply("[]"), {}, "Incomplete mailbox response." },
        { "messages without items", jsonReply(connectedSettings()), jsonReply("{}"),
            "Incomplete mailbox response." },
        { "messages refused", jsonReply(connectedSettings()), failing(500), "Could not reach mail (500)" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server_->route("GET", settingsPath, c.settings);
        server_->route("GET", messagesPath, c.messages);
        ConnectedChannelsPage &page = openMail();
        // shownText() gives an empty string for a hidden label, so a match with these texts also
        // proves that the error is visible.
        EXPECT_EQ(shownText(page, "mailError"), QString::fromUtf8(c.shown));
        // A failed load must not look like a mailbox without messages.
        EXPECT_FALSE(page.findChild<QLabel *>(QStringLiteral("mailEmpty"))->isVisibleTo(&page));
        EXPECT_TRUE(page.findChild<QWidget *>(QStringLiteral("refresh"))->isEnabled());
        closePage();
    }
    // The settings read before a failing messages read are kept.
    ConnectedChannelsPage &page = openMail();
    // The routes of the last case are still in place: connected settings, then a 500 for the
    // messages. Moving that row away from the end of the table would change what these two checks
    // see.
    EXPECT_TRUE(page.controller().connected());
    EXPECT_EQ(page.controller().mailbox(), QStringLiteral("office@example.om"));
}

TEST_F(ConnectedMailboxTest, MessagesAreReadOnlyInTheMailboxWhileConnected)
{
    // The second item is a string, not an object, and must be skipped: two items served, one row
    // expected.
    serveMessages(
        { { "items", Json::array({ { { "id", "m1" }, { "subject", "Hearing" } }, "not a record" }) } });
    const struct {
        bool settingsMode;
        bool connected;
        // Serves twice: as the number of message requests expected and as the row count, since one
        // read yields one usable record.
        size_t reads;
    } cases[] = { { false, true, 1 }, { false, false, 0 }, { true, true, 0 }, { true, false, 0 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            std::string(c.settingsMode ? "settings" : "mailbox") + (c.connected ? " connected" : ""));
        serveSettings(c.connected ? connectedSettings() : disconnectedSettings());
        // The server's request log runs through the whole test, so each case compares against the
        // count taken before its page opens.
        const size_t before = count(messagesPath);
        ConnectedChannelsPage &page = openMail(c.settingsMode);
        EXPECT_EQ(count(messagesPath) - before, c.reads);
        EXPECT_EQ(page.controller().messages().rowCount(), int(c.reads));
        closePage();
    }
    // A mailbox that reports itself disconnected on a reload drops the messages it showed.
    serveSettings(connectedSettings());
    ConnectedChannelsPage &page = openMail();
    ASSERT_EQ(page.controller().messages().rowCount(), 1);
    serveSettings(disconnectedSettings());
    // Reloads the same page instead of opening a new one, because the rows to be dropped are those
    // it already holds.
    page.controller().load();
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(page.controller().messages().rowCount(), 0);
    EXPECT_EQ(shownText(page, "mailEmpty"), QStringLiteral("Connect Gmail in Settings to view messages."));
}

TEST_F(ConnectedMailboxTest, ComposeShowsWithWriteAndIsEnabledOnlyWhenTheConnectionMaySend)
{
    const struct {
        const char *name;
        bool write;
        Json settings;
        bool enabled;
    } cases[] = {
        { "may send", true, connectedSettings(), true },
        { "may not send", true,
            [] {
                // Starts from the connected settings and changes one key, so a disabled button can
                // be due only to that flag.
                Json s = connectedSettings();
                s["gmail_can_send"] = false;
                return s;
            }(),
            false },
        { "not connected", true, disconnectedSettings(), false },
        { "a text for true", true,
            [] {
                Json s = connectedSettings();
                // A JSON string is not a JSON true: the permission must be an actual boolean, and
                // any reading that converts text would enable the button here.
                s["gmail_can_send"] = "true";
                return s;
            }(),
            false },
        { "without write", false, connectedSettings(), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the user signed in by SetUp. Without messages.write the button is absent
        // altogether, while a connection that may not send leaves it present but disabled.
        signIn(officeUser(
            c.write ? Json::array({ "messages.read", "messages.write" }) : Json::array({ "messages.read" })));
        serveSettings(c.settings);
        ConnectedChannelsPage &page = openMail();
        QPushButton *compose = page.button("compose");
        // Checks presence in both directions; the guard below then skips the enabled check for the
        // one case that has no button.
        ASSERT_EQ(compose != nullptr, c.write);
        if (compose) {
            EXPECT_EQ(compose->isEnabled(), c.enabled);
        }
        closePage();
    }
}

TEST_F(ConnectedMailboxTest, AnEmptyMailboxSaysWhetherItIsConnected)
{
    // Uses the replies from SetUp: connected, with an empty items array. The same empty list must
    // read differently once the settings say disconnected.
    ConnectedChannelsPage &page = openMail();
    EXPECT_EQ(shownText(page, "mailEmpty"), QStringLiteral("Mailbox is empty"));
    closePage();
    serveSettings(disconnectedSettings());
    ConnectedChannelsPage &other = openMail();
    EXPECT_EQ(shownText(other, "mailEmpty"), QStringLiteral("Connect Gmail in Settings to view messages."));
}

TEST_F(ConnectedMailboxTest, ACardOpensTheReaderAndSettingsReloadsTheMailboxAfterItCloses)
{
    // One id is a number and the other a text. Both must end up as text, 42 becoming "message-42"
    // in the card's name and "42" in the reader. The second record also lacks a subject and a
    // snippet and must still get its card.
    serveMessages({ { "items",
        Json::array({ { { "id", 42 }, { "subject", "Hearing" }, { "from", "court@example.om" },
                          { "snippet", "At nine" } },
            { { "id", "m-7" }, { "from", "client@example.om" } } }) } });
    ConnectedChannelsPage &page = openMail();
    ASSERT_TRUE(page.findChild<QWidget *>(QStringLiteral("message-m-7")));
    auto *card = page.findChild<QWidget *>(QStringLiteral("message-42"));
    ASSERT_TRUE(card);
    QTest::mouseClick(card, Qt::LeftButton);
    // The push is waited for, not expected directly after the click, and the navigator's record is
    // then used to inspect the page that was opened.
    ASSERT_TRUE(processUntil([&] { return navigator_.pushedPages.size() == 1; }));
    EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("Read message"));
    auto *reader = qobject_cast<ConnectedMailReader *>(navigator_.pushedPages.back().get());
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->controller().messageId(), QStringLiteral("42"));

    // Taken after the reader was opened and before settings is pressed, so the one further read
    // expected below belongs to the return from settings.
    const size_t reads = count(messagesPath);
    page.button("settings")->click();
    ASSERT_TRUE(processUntil([&] { return navigator_.pushedPages.size() == 2; }));
    EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("Gmail settings"));
    auto *settings = qobject_cast<ConnectedChannelsPage *>(navigator_.pushedPages.back().get());
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->controller().settingsMode());
    // The recording navigator closes a pushed page at once: the mailbox reads its messages again.
    EXPECT_TRUE(processUntil([&] { return count(messagesPath) == reads + 1; }));
}

// --- compose ---

class ConnectedComposeTest : public test::ConnectedChannelsTest {
protected:
    // The base must run first, as it sets up the server and the signed-in user. The two documents
    // have a numeric and a textual id, so both forms pass through the dialog and into the request.
    void SetUp() override
    {
        ConnectedChannelsTest::SetUp();
        server_->route("POST", sendPath, jsonReply(R"({"status":"accepted"})"));
        serveDocuments(Json::array(
            { { { "id", 11 }, { "name", "Deed.pdf" } }, { { "id", "d-2" }, { "name", "Lease.docx" } } }));
    }
    void serveDocuments(Json items)
    {
        // Must be read before the items are moved into the reply; afterwards the size of the
        // moved-from value would no longer be the number of documents.
        const auto total = items.size();
        server_->route("GET", "/api/v1/documents",
            jsonReply(Json { { "items", std::move(items) }, { "total", total } }));
    }
    // Ends with the form submitted, so the next step is the document dialog, or the confirmation
    // for a user who may not read documents. The spaces around the recipient are deliberate: later
    // checks expect the address without them.
    void startCompose(ConnectedChannelsPage &page)
    {
        page.button("compose")->click();
        fillForm({ { QStringLiteral("recipient"), QStringLiteral(" client@example.om ") },
            { QStringLiteral("subject"), QStringLiteral("Hearing") },
            { QStringLiteral("body"), QStringLiteral("At nine.\nRoom 2") } });
    }
    // Ticks the documents in this order in the shown dialog, then continues (or cancels).
    static void choose(const QStringList &ids, bool proceed = true)
    {
        // A failed ASSERT in this helper returns from the helper alone; the calling test goes on
        // and fails at its next step.
        auto *dialog = test::shownWindow<DocumentSelectionDialog>();
        ASSERT_TRUE(dialog);
        // The rows are looked up by document id, so the list has to be loaded before the loop
        // starts.
        ASSERT_TRUE(processUntil([&] { return !dialog->controller().loading(); }));
        for (const QString &id : ids) {
            QWidget *row = dialog->findChild<QWidget *>(QStringLiteral("pick-document-") + id);
            ASSERT_TRUE(row) << id.toStdString();
            row->findChild<QCheckBox *>(QStringLiteral("tick"))->click();
        }
        dialog->findChild<QPushButton *>(QLatin1String(proceed ? "document-picker-continue" : "cancel"))
            ->click();
    }
    // Works only while the confirmation is open, so it is called before answer(). A missing dialog
    // or label gives an empty string, which fails the comparison without a crash.
    static QString summary()
    {
        QDialog *dialog = test::shownWindow<QDialog>("mailSendConfirm");
        auto *label = dialog ? dialog->findChild<QLabel *>(QStringLiteral("sendSummary")) : nullptr;
        return label ? label->text() : QString();
    }
    // posts counts from the start of the test, not from the last press. Both conditions matter:
    // the server logs the request before the page has dealt with the answer, so the count alone
    // would be reached too early.
    bool sent(ConnectedChannelsPage &page, size_t posts)
    {
        return processUntil([&] { return count(sendPath, "POST") == posts && !page.controller().busy(); });
    }
};

TEST_F(ConnectedComposeTest, TheDocumentDialogReadsTheFirstPageAndDismissingItSendsNothing)
{
    ConnectedChannelsPage &page = openMail();
    startCompose(page);
    choose({}, false);
    const auto reads = requestsTo("/api/v1/documents");
    ASSERT_EQ(reads.size(), 1u);
    // Parsed and decoded so that the comparison covers names, values and order. The empty search
    // text is still sent as a q parameter.
    const QUrlQuery query(QString::fromLatin1(reads.front().query));
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded),
        (QList<std::pair<QString, QString>> {
            { u"page"_qs, u"1"_qs }, { u"page_size"_qs, u"20"_qs }, { u"q"_qs, u""_qs } }));
    test::settleWidgets();
    // The confirmation would be a window of its own and not a child of the page, so the top-level
    // widgets are searched. The predicate turns true if one is visible, and it must not.
    EXPECT_FALSE(test::settlesWithoutWaiting([] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("mailSendConfirm") && window->isVisible()) {
                return true;
            }
        }
        return false;
    }));
    EXPECT_EQ(count(sendPath, "POST"), 0u);
}

TEST_F(ConnectedComposeTest, EachConfirmedPressSendsTheMessageOnceWithANewRequestId)
{
    ConnectedChannelsPage &page = openMail();
    startCompose(page);
    // Ticked against the order in which the server lists them. The summary must show Lease.docx
    // before Deed.pdf and the request must carry "d-2" before "11", so the order of ticking
    // decides.
    choose({ u"d-2"_qs, u"11"_qs });
    EXPECT_EQ(summary(),
        QStringLiteral(
            "client@example.om\nHearing\n\nAt nine.\nRoom 2\n\nAttachments:\nLease.docx\nDeed.pdf"));
    answer("mailSendConfirm", "sendNow");
    ASSERT_TRUE(sent(page, 1));
    const Json first = lastBody(sendPath, "POST");
    std::vector<std::string> keys;
    for (const auto &item : first.items()) {
        keys.push_back(item.key());
    }
    // Compares the exact list, so an additional or missing key fails as well. The order expected
    // is not alphabetical, which means the body's own key order is checked too.
    EXPECT_EQ(keys,
        (std::vector<std::string> {
            "confirmed", "request_id", "recipient", "subject", "text", "document_ids" }));
    EXPECT_EQ(first.at("confirmed"), true);
    EXPECT_EQ(first.at("recipient"), "client@example.om");
    EXPECT_EQ(first.at("subject"), "Hearing");
    EXPECT_EQ(first.at("text"), "At nine.\nRoom 2");
    // The numeric id 11 is sent as the text "11".
    EXPECT_EQ(first.at("document_ids"), Json::array({ "d-2", "11" }));
    // A missing id becomes an empty string and then fails the pattern below.
    const QString id = json::text(first, "request_id").value_or(QString());
    // The form of a random (version 4) UUID in lower case and without braces: the third group
    // starts with 4 and the fourth with 8, 9, a or b.
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(id)
                    .hasMatch())
        << id.toStdString();
    EXPECT_EQ(shownText(page, "mailInfo"),
        QStringLiteral("Provider accepted the message; delivery is not confirmed"));

    // A second message, cancelled at the confirmation, sends nothing; a third is sent with its own id.
    startCompose(page);
    choose({});
    answer("mailSendConfirm", "cancel");
    startCompose(page);
    choose({});
    answer("mailSendConfirm", "sendNow");
    // Two sends in total: the first message and the third. The cancelled one adds nothing.
    ASSERT_TRUE(sent(page, 2));
    const Json third = lastBody(sendPath, "POST");
    // With nothing ticked the key is still sent, holding an empty array.
    EXPECT_EQ(third.at("document_ids"), Json::array());
    EXPECT_NE(json::text(third, "request_id"), id);
}

TEST_F(ConnectedComposeTest, WithoutDocumentsReadTheMessageGoesWithoutAttachments)
{
    // Signs in again without documents.read. The flow then goes from the form straight to the
    // confirmation, which is why choose() is not called here.
    signIn(officeUser(Json::array({ "messages.read", "messages.write" })));
    ConnectedChannelsPage &page = openMail();
    startCompose(page);
    // The heading stays at the end of the summary even when no file follows it.
    EXPECT_EQ(summary(), QStringLiteral("client@example.om\nHearing\n\nAt nine.\nRoom 2\n\nAttachments:"));
    answer("mailSendConfirm", "sendNow");
    ASSERT_TRUE(sent(page, 1));
    EXPECT_EQ(lastBody(sendPath, "POST").at("document_ids"), Json::array());
    EXPECT_EQ(count("/api/v1/documents"), 0u);
}

TEST_F(ConnectedComposeTest, AFailureIsToldAndNothingIsSentAgain)
{
    test::FakeReply dropped;
    dropped.dropBeforeHeaders = true;
    const struct {
        const char *name;
        test::FakeReply send;
        Json documents;
        // The sends of the one press: the request ids the server saw.
        size_t posts;
        const char *shown;
    } cases[] = {
        { "refused", jsonReply(R"({"code":"gmail_send_failed"})", 502), Json::array(), 1,
            "Send not confirmed; check Sent Mail before retrying" },
        { "no answer", dropped, Json::array(), 1, "Send not confirmed; check Sent Mail before retrying" },
        { "a document without id", jsonReply("{}"), Json::array({ { { "name", "Unnamed.pdf" } } }), 0,
            "Could not load documents; message was not sent" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server_->route("POST", sendPath, c.send);
        serveDocuments(c.documents);
        // Also serves below as the index of this case's first request in the log.
        const size_t before = count(sendPath, "POST");
        ConnectedChannelsPage &page = openMail();
        startCompose(page);
        // The row with no expected send has a document without an id, so choose() could not find
        // it by its "pick-document-" name. Its record is ticked through the controller instead,
        // and the flow has to stop before the confirmation.
        if (c.posts == 0) {
            auto *dialog = test::shownWindow<DocumentSelectionDialog>();
            ASSERT_TRUE(dialog);
            ASSERT_TRUE(processUntil([&] { return dialog->controller().items().rowCount() > 0; }));
            dialog->controller().setTicked(dialog->controller().items().record(0), true);
            dialog->findChild<QPushButton *>(QStringLiteral("document-picker-continue"))->click();
        } else {
            choose({});
            answer("mailSendConfirm", "sendNow");
        }
        ASSERT_TRUE(processUntil([&] { return page.controller().error().has_value(); }));
        EXPECT_EQ(shownText(page, "mailError"), QString::fromUtf8(c.shown));
        // The page must be usable again after the failure, not left waiting.
        EXPECT_FALSE(page.controller().busy());
        // Lets outstanding work run first, so that a send started late would still be in the log
        // when it is counted.
        test::settleWidgets();
        // A connection dropped before any answer may carry the same request again on a new one
        // (the transport's resend); the press itself is sent once, under one request id.
        std::set<std::string> ids;
        // A set folds repeats of one request into one entry: two posts with the same id give size
        // 1, two with different ids give 2 and fail. A case that sends nothing gives 0.
        const auto posts = requestsTo(sendPath, "POST");
        for (size_t i = before; i < posts.size(); ++i) {
            ids.insert(json::toStd(json::text(json::parse(posts[i].body), "request_id").value_or(QString())));
        }
        EXPECT_EQ(ids.size(), c.posts);
        closePage();
    }
}

TEST_F(ConnectedComposeTest, ClosingThePageMidFlowEndsTheFlowQuietly)
{
    // With the form open: the form goes with the page.
    ConnectedChannelsPage &page = openMail();
    page.button("compose")->click();
    // A QPointer turns null when the dialog is deleted, so the check after closing is valid
    // whether the form was destroyed or merely hidden.
    QPointer<AdminFormDialog> form = test::shownWindow<AdminFormDialog>();
    ASSERT_TRUE(form);
    closePage();
    test::settleWidgets();
    EXPECT_FALSE(form && form->isVisible());

    // With the send on its way: its answer finds no page and nothing more is sent.
    test::FakeReply held = jsonReply(R"({"status":"accepted"})");
    // Keeps the answer back until releaseAll(), so the page can be closed while the request is
    // certainly still unanswered.
    held.holdUntilReleased = true;
    server_->route("POST", sendPath, held);
    ConnectedChannelsPage &sending = openMail();
    startCompose(sending);
    choose({});
    answer("mailSendConfirm", "sendNow");
    // Without this wait the page could close before the request reached the server, and the late
    // answer would not be exercised.
    ASSERT_TRUE(processUntil([&] { return count(sendPath, "POST") == 1; }));
    closePage();
    server_->releaseAll();
    test::settleWidgets();
    EXPECT_EQ(count(sendPath, "POST"), 1u);
    // A timer still pending here would mean that the flow left something behind to run after its
    // page was gone.
    EXPECT_EQ(time_.pendingTimers(), 0);
}

TEST_F(ConnectedMailboxTest, ArabicReadsRightToLeft)
{
    serveMessages(
        { { "items", Json::array({ { { "id", "m1" }, { "subject", "جلسة" }, { "from", "a@x.om" } } }) } });
    language_ = "ar";
    // Opened directly because openMail() passes false as the first argument, where the Arabic
    // pages need true. The wait for the first load is therefore repeated here.
    auto &page = open<ConnectedChannelsPage>(true, false, options());
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(page.button("compose")->text(), QStringLiteral("إنشاء رسالة"));
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
    closePage();
    auto &settings = open<ConnectedChannelsPage>(true, true, options());
    ASSERT_TRUE(idle(settings));
    EXPECT_EQ(settings.windowTitle(), QStringLiteral("إعدادات Gmail"));
    // The connected settings from SetUp are in force, so the button offers to switch the account.
    EXPECT_EQ(settings.button("connectAccount")->text(), QStringLiteral("تبديل الحساب"));
    EXPECT_TRUE(test::laidOutRightToLeft(&settings));
}

} // namespace
} // namespace rarade
