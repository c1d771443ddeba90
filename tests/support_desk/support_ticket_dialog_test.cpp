/*
 * Drives the support ticket dialog against a fake office server and checks both what it shows and
 * what it sends. A test sets the server's replies, opens the dialog, which loads the ticket at
 * once, then clicks actions by object name and fills the forms through their controllers. The
 * recorded requests are then compared with the expected path, body and idempotency key. The number
 * of ticket loads is the common signal: a successful action is followed by one more load, a
 * cancelled one by none. Replies, sign-in and language therefore have to be in place before the
 * dialog opens.
 */
#include "tests/support_desk/support_ticket_test.h"

#include "app/documents/view/pdf_preview.h"
#include "app/support_desk/support_center.h"
#include "tests/documents/page_fixtures.h"
#include "tests/support/multipart_reader.h"

#include <QComboBox>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace rarade {
namespace {

using test::FakeRequest;
using test::jsonReply;
using test::pickedBytes;
using test::processUntil;
using test::saveForm;
using test::settleWidgets;

// The two actions left to someone who neither processes nor owns the ticket. Order matters, since
// the lists are compared item by item.
const QStringList readerActions { QStringLiteral("addSupportReply"), QStringLiteral("supportAttachment") };

// Reads the names as Latin-1, so it suits object names and plain ASCII texts; Arabic or a dash
// needs a QString literal.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *name : list) {
        out << QString::fromLatin1(name);
    }
    return out;
}

// The connection test, which only notes the ticket it ran for.
Task<> recordTest(std::shared_ptr<QStringList> asked, QString id)
{
    // The list may be null, for tests that only need the option to be present. Both arguments are
    // taken by value, so the coroutine's frame owns them even after the lambda that started it has
    // returned.
    if (asked) {
        *asked << id;
    }
    co_return;
}

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own, as do
// the similar empty classes below.
class SupportTicketConditionsTest : public test::SupportTicketTest { };

TEST_F(SupportTicketConditionsTest, TheStatusFormOffersTheNextStatesByTheirLabels)
{
    signIn(officeUser(Json::array()));
    // A null status stands for a ticket without that key, which offers the same steps as a new
    // one. A status outside the known set, "PAUSED", offers none.
    const struct {
        Json status;
        QStringList labels;
    } cases[] = {
        { Json(), { QStringLiteral("Triaged"), QStringLiteral("Escalated") } },
        { "TRIAGED", { QStringLiteral("Diagnosing"), QStringLiteral("Escalated") } },
        { "DIAGNOSING",
            { QStringLiteral("Awaiting user"), QStringLiteral("Escalated"), QStringLiteral("Resolved") } },
        { "AWAITING_USER",
            { QStringLiteral("Diagnosing"), QStringLiteral("Escalated"), QStringLiteral("Resolved") } },
        { "ESCALATED",
            { QStringLiteral("Diagnosing"), QStringLiteral("Awaiting user"), QStringLiteral("Resolved") } },
        { "RESOLVED", { QStringLiteral("Closed"), QStringLiteral("New") } },
        { "CLOSED", { QStringLiteral("New") } },
        { "PAUSED", {} },
    };
    server_->route("POST", apiPath(QStringLiteral("/transition")), jsonReply(R"({"ok":true})"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status.dump());
        Json record = ticket({ { "can_process", true } });
        // The key is removed rather than sent as null, so the case covers a missing field.
        if (c.status.is_null()) {
            record.erase("status");
        } else {
            record["status"] = c.status;
        }
        serveTicket(record);
        openTicket();
        ASSERT_TRUE(click("ticketTransition"));
        EditDialog *edit = form();
        ASSERT_TRUE(edit);
        auto *box = qobject_cast<QComboBox *>(edit->input(QStringLiteral("status")));
        ASSERT_TRUE(box);
        QStringList shownLabels;
        for (int i = 0; i < box->count(); ++i) {
            // A blank item is not a state to choose, so it stays out of the comparison.
            if (!box->itemText(i).isEmpty()) {
                shownLabels << box->itemText(i);
            }
        }
        EXPECT_EQ(shownLabels, c.labels);
        if (c.labels.isEmpty()) {
            // Nothing to choose: the form stays open and sends nothing.
            edit->controller().setText(test::fieldIndex(*edit, "reason"), QStringLiteral("Waiting"));
            edit->controller().save();
            // Gives a request that was sent after all the time to reach the server before the
            // checks below look for it.
            settleWidgets();
            EXPECT_TRUE(edit->isVisible());
            EXPECT_TRUE(edit->controller().fieldError(test::fieldIndex(*edit, "status")));
            EXPECT_TRUE(requestsTo(apiPath(QStringLiteral("/transition"))).empty());
        }
        // The form is dismissed before the page under it closes, and the next case opens a new
        // dialog with its own status.
        edit->reject();
        settleWidgets();
        closePage();
    }
}

TEST_F(SupportTicketConditionsTest, TheActionsFollowProcessingOwnershipAndState)
{
    // Each row overrides a few fields of the standard ticket. Processing needs a JSON true, not
    // the text "true"; assigning needs both processing and the grant; ownership needs the user and
    // office ids as texts that match. Confirming is for an owner's resolved ticket, while
    // reopening and rating also remain once it is closed. The expected order is the order on
    // screen.
    const struct {
        const char *name;
        Json over;
        Json permissions;
        bool diagnose;
        QStringList actions;
    } cases[] = {
        { "a reader", Json::object(), Json::array(), true, readerActions },
        { "a processor", { { "can_process", true } }, Json::array(), false,
            names({ "addSupportReply", "supportAttachment", "ticketTransition", "ticketPriority",
                "internalNote" }) },
        { "a processor who grants support", { { "can_process", true } }, Json::array({ "support.grants" }),
            false,
            names({ "addSupportReply", "supportAttachment", "ticketTransition", "ticketPriority",
                "assignSupport", "internalNote" }) },
        { "a grant without processing", Json::object(), Json::array({ "support.grants" }), false,
            readerActions },
        { "processing given as a text", { { "can_process", "true" } }, Json::array({ "support.grants" }),
            false, readerActions },
        { "the owner of a resolved ticket", { { "owner_user_id", "7" }, { "status", "RESOLVED" } },
            Json::array(), false,
            names({ "addSupportReply", "supportAttachment", "confirmResolution", "reopenTicket",
                "rateResolution" }) },
        { "the owner of a closed ticket", { { "owner_user_id", "7" }, { "status", "CLOSED" } }, Json::array(),
            false, names({ "addSupportReply", "supportAttachment", "reopenTicket", "rateResolution" }) },
        { "the owner of a new ticket", { { "owner_user_id", "7" } }, Json::array(), false, readerActions },
        { "the owner with a connection test", { { "owner_user_id", "7" }, { "status", "RESOLVED" } },
            Json::array(), true,
            names({ "addSupportReply", "supportAttachment", "runDiagnostics", "confirmResolution",
                "reopenTicket", "rateResolution" }) },
        { "the owner's id as a number", { { "owner_user_id", 7 }, { "status", "RESOLVED" } }, Json::array(),
            true, readerActions },
        { "the office as a number",
            { { "owner_user_id", "7" }, { "tenant_id", 12345 }, { "status", "RESOLVED" } }, Json::array(),
            true, readerActions },
        { "another office", { { "owner_user_id", "7" }, { "tenant_id", "99999" }, { "status", "RESOLVED" } },
            Json::array(), true, readerActions },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Permissions belong to the signed-in user, so each row signs in again before its ticket
        // opens.
        signIn(officeUser(c.permissions));
        serveTicket(ticket(c.over));
        SupportTicketOptions given = options();
        // The connection test also depends on this callback: the same owner of a resolved ticket
        // gets the action with it and not without it. A reader does not get it even when the
        // callback is given.
        if (c.diagnose) {
            given.diagnose = [](QString id) { return recordTest(nullptr, std::move(id)); };
        }
        openTicket(std::move(given));
        EXPECT_EQ(actionNames(), c.actions);
        closePage();
    }
}

class SupportTicketBodiesTest : public test::SupportTicketTest { };

TEST_F(SupportTicketBodiesTest, EachFormPostsItsFixedKeysThenItsValuesUnderItsKeyAndReloads)
{
    using Drive = std::function<void(EditDialog &)>;
    // Returns a step to run later, once the form exists. It keeps the bare pointers, which is
    // sound for the string literals used here because they last as long as the program.
    auto typed = [](const char *key, const char *text) {
        return [key, text](EditDialog &edit) {
            edit.controller().setText(test::fieldIndex(edit, key), QString::fromUtf8(text));
        };
    };
    // Chooses by the stored value, such as "DIAGNOSING", not by the label the user reads.
    auto chosen = [](const char *key, const char *value) {
        return [key, value](EditDialog &edit) {
            edit.controller().choose(test::fieldIndex(edit, key), QString::fromLatin1(value));
        };
    };
    // The expected bodies list the keys fixed by the action first and the form's values after
    // them. Confirming and reopening have no status field to fill: the action itself supplies
    // "CLOSED" or "NEW". The reply's outer spaces are trimmed, so "  It fails again " arrives as
    // "It fails again".
    const struct {
        const char *button;
        Json ticket;
        std::vector<Drive> drive;
        const char *path;
        Json body;
    } cases[] = {
        { "addSupportReply", ticket(), { typed("body", "  It fails again ") }, "/messages",
            { { "internal", false }, { "body", "It fails again" } } },
        { "internalNote", ticket({ { "can_process", true } }), { typed("body", "Storage log checked") },
            "/messages", { { "internal", true }, { "body", "Storage log checked" } } },
        { "ticketTransition", ticket({ { "can_process", true }, { "status", "TRIAGED" } }),
            { chosen("status", "DIAGNOSING"), typed("reason", "Reading the logs") }, "/transition",
            { { "status", "DIAGNOSING" }, { "reason", "Reading the logs" } } },
        { "confirmResolution", ownTicket("RESOLVED"), { typed("reason", "Works now") }, "/transition",
            { { "status", "CLOSED" }, { "reason", "Works now" } } },
        { "reopenTicket", ownTicket("CLOSED"), { typed("reason", "It came back") }, "/transition",
            { { "status", "NEW" }, { "reason", "It came back" } } },
        { "ticketPriority", ticket({ { "can_process", true } }),
            { chosen("priority", "P0"), typed("reason", "Court tomorrow") }, "/priority",
            { { "priority", "P0" }, { "reason", "Court tomorrow" } } },
        { "rateResolution", ownTicket("RESOLVED"), { chosen("score", "4") }, "/rating",
            { { "score", "4" } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        const QByteArray path = apiPath(QLatin1String(c.path));
        server_->route("POST", path, jsonReply(R"({"ok":true})"));
        serveTicket(c.ticket);
        openTicket();
        // The server keeps its requests across the cases, and several cases post to the same path,
        // so the check counts from here instead of from zero.
        const size_t before = requestsTo(path, "POST").size();
        const size_t loaded = loads();
        ASSERT_TRUE(click(c.button));
        EditDialog *edit = form();
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->windowTitle(), context().strings()(QLatin1String(c.button)));
        // Read while the form is still open; after a successful save the form may no longer be
        // there to ask.
        const QString key = edit->controller().idempotencyKey();
        for (const Drive &drive : c.drive) {
            drive(*edit);
        }
        ASSERT_TRUE(saveForm(edit, {}));
        // A load is counted when its request arrives, before the reply has been handled, so the
        // wait also needs the controller to be idle.
        ASSERT_TRUE(processUntil([&] { return loads() == loaded + 1 && !dialog_->controller().busy(); }));
        const auto sent = requestsTo(path, "POST");
        ASSERT_EQ(sent.size(), before + 1);
        // Comparing the dumped text also takes in key order as far as the Json type keeps it. The
        // score has to be the text "4", not a number.
        EXPECT_EQ(json::parse(sent.back().body).dump(), c.body.dump());
        EXPECT_EQ(sent.back().header("Idempotency-Key"), key.toLatin1());
        // Lets any queued work run, then counts again, so a second, needless reload would be
        // noticed.
        settleWidgets();
        EXPECT_EQ(loads(), loaded + 1);
        closePage();
    }
}

TEST_F(SupportTicketBodiesTest, AnAgentIsAssignedByItsIdAsTextWithoutAKey)
{
    signIn(officeUser(Json::array({ "support.grants" })));
    serveTicket(ticket({ { "can_process", true } }));
    // The ids come as numbers here and must go out as text: the chosen 7 is posted as "7".
    server_->route("GET", "/api/v1/support/admin/agents",
        jsonReply(R"({"items": [{"id": 5, "name": "Salim"}, {"id": 7, "name": "Maryam"}]})"));
    server_->route("POST", apiPath(QStringLiteral("/assign")), jsonReply(R"({"ok":true})"));
    openTicket();
    ASSERT_TRUE(click("assignSupport"));
    auto *list = test::shownWindow<QDialog>("assignSupport");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Assign"));
    QStringList shownNames;
    QPushButton *maryam = nullptr;
    for (QPushButton *entry : list->findChildren<QPushButton *>(QStringLiteral("agent"))) {
        shownNames << entry->text();
        // The second agent is picked on purpose; a dialog that sent the first entry whatever was
        // clicked would post "5".
        if (entry->text() == u"Maryam") {
            maryam = entry;
        }
    }
    EXPECT_EQ(shownNames, QStringList({ QStringLiteral("Salim"), QStringLiteral("Maryam") }));
    ASSERT_TRUE(maryam);
    maryam->click();
    // Two loads in all: the one on opening and the one after the assignment.
    ASSERT_TRUE(processUntil([&] { return loads() == 2 && !dialog_->controller().busy(); }));
    const auto sent = requestsTo(apiPath(QStringLiteral("/assign")), "POST");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(json::parse(sent[0].body), Json({ { "user_id", "7" } }));
    // The header lookup yields an optional, so false means that the header is absent, not that it
    // is empty.
    EXPECT_FALSE(sent[0].header("Idempotency-Key"));
}

TEST_F(SupportTicketBodiesTest, ACancelledFormOrAgentListSendsNothingAndDoesNotReload)
{
    signIn(officeUser(Json::array({ "support.grants" })));
    serveTicket(ticket({ { "can_process", true } }));
    // The agents come as a bare array here and inside an "items" object in the test above; the
    // list opens for both.
    server_->route("GET", "/api/v1/support/admin/agents", jsonReply(R"([{"id": 7, "name": "Maryam"}])"));
    openTicket();
    for (const char *button : { "addSupportReply", "ticketPriority", "internalNote" }) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(click(button));
        EditDialog *edit = form();
        ASSERT_TRUE(edit);
        edit->reject();
        settleWidgets();
    }
    ASSERT_TRUE(click("assignSupport"));
    auto *list = test::shownWindow<QDialog>("assignSupport");
    ASSERT_TRUE(list);
    QTest::keyClick(list, Qt::Key_Escape);
    settleWidgets();
    // Reading the ticket and the agents is expected, so only the method is checked. No POST at all
    // means that neither a form nor the list sent anything.
    for (const FakeRequest &request : server_->requests()) {
        EXPECT_NE(request.method, "POST") << request.path.toStdString();
    }
    EXPECT_EQ(loads(), 1u);
    EXPECT_TRUE(dialog_->controller().error().isEmpty());
}

class SupportTicketLabelsTest : public test::SupportTicketTest { };

TEST_F(SupportTicketLabelsTest, TheLinesReadTheTicketsStatusCauseAndConfidence)
{
    // The confidence is a fraction shown as a rounded percentage: 0.756 is 75.6, shown as 76%. A
    // missing one reads 0%, a missing priority falls back to P2, and a priority without a label
    // shows the general word "Details".
    const struct {
        const char *name;
        Json over;
        QString state, cause, confidence;
    } cases[] = {
        { "a confidence of 0.756", { { "confidence", 0.756 }, { "classification", "ROOT_CAUSE_CONFIRMED" } },
            QStringLiteral("New · P1 — high"), QStringLiteral("Cause status: Cause confirmed by evidence"),
            QStringLiteral("Confidence: 76%") },
        { "no confidence nor classification", Json::object(), QStringLiteral("New · P1 — high"),
            QStringLiteral("Cause status: Cause unknown"), QStringLiteral("Confidence: 0%") },
        { "no priority", { { "priority", nullptr } }, QStringLiteral("New · P2 — normal"),
            QStringLiteral("Cause status: Cause unknown"), QStringLiteral("Confidence: 0%") },
        { "a priority the catalog lacks", { { "priority", "P9" }, { "status", "ESCALATED" } },
            QStringLiteral("Escalated · Details"), QStringLiteral("Cause status: Cause unknown"),
            QStringLiteral("Confidence: 0%") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Json record = ticket(c.over);
        // As with the status above, null marks the key to take out, so the dialog sees a ticket
        // without a priority.
        if (record.at("priority").is_null()) {
            record.erase("priority");
        }
        serveTicket(record);
        openTicket();
        EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Upload fails"));
        EXPECT_EQ(shownText("stateLine"), c.state);
        EXPECT_EQ(shownText("causeLine"), c.cause);
        EXPECT_EQ(shownText("confidenceLine"), c.confidence);
        closePage();
    }
}

TEST_F(SupportTicketLabelsTest, AMalformedTicketShowsTheInvalidResponseAndNoActions)
{
    // A confidence that is text, one that is null, and a ticket wrapped in an array are all
    // refused. An explicit null is not the same as a missing key, which the test above shows as
    // 0%.
    const Json answers[] = { ticket({ { "confidence", "high" } }), ticket({ { "confidence", nullptr } }),
        Json::array({ ticket() }) };
    for (const Json &answer : answers) {
        SCOPED_TRACE(answer.dump());
        serveTicket(answer);
        openTicket();
        EXPECT_EQ(shownText("error"),
            QStringLiteral("The office server returned an invalid response. Refresh or contact support."));
        EXPECT_TRUE(actionNames().isEmpty());
        // Nothing of the ticket is drawn after a refused answer, and the title falls back to the
        // general one because no subject was accepted.
        EXPECT_FALSE(shown(QStringLiteral("stateLine")));
        EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Request details"));
        closePage();
    }
}

TEST_F(SupportTicketLabelsTest, MessagesAttachmentsAndHistoryShowInTheirOrder)
{
    // The records are uneven on purpose. The third message has the text "true" as its internal
    // flag and no time, the attachment ids are a number and a text, and the first move has no
    // earlier state.
    serveTicket(ticket({ { "messages",
                             { { { "body", "First" }, { "created_at", "2026-01-02T10:00:00Z" } },
                                 { { "body", "Checked" }, { "internal", true }, { "created_at", "b" } },
                                 { { "body", "Quoted" }, { "internal", "true" } } } },
        { "attachments",
            { { { "id", 1 }, { "name", "brief.pdf" } }, { { "id", "2" }, { "name", "shot.png" } } } },
        { "transitions",
            { { { "to_status", "NEW" }, { "created_at", "t1" } },
                { { "from_status", "NEW" }, { "to_status", "TRIAGED" }, { "created_at", "t2" } } } } }));
    openTicket();
    EXPECT_EQ(texts("messageBody"), names({ "First", "Checked", "Quoted" }));
    // A single mark for three messages: only the JSON true counts, so neither the missing flag nor
    // the text "true" gets one.
    EXPECT_EQ(texts("internalNote"), QStringList { QStringLiteral("Internal note") });
    // Times are shown as received, without parsing, which is why "b" passes through. A message
    // without a time still has its label, left empty, so the lists stay in step.
    EXPECT_EQ(texts("messageTime"),
        QStringList({ QStringLiteral("2026-01-02T10:00:00Z"), QStringLiteral("b"), QString() }));
    EXPECT_EQ(texts("attachmentName"), names({ "brief.pdf", "shot.png" }));
    // The first move has nothing before the arrow, since it has no state to come from.
    EXPECT_EQ(texts("move"), QStringList({ QStringLiteral(" → New"), QStringLiteral("New → Triaged") }));
    EXPECT_EQ(texts("moveTime"), names({ "t1", "t2" }));
}

class SupportTicketAttachmentTest : public test::SupportTicketTest { };

TEST_F(SupportTicketAttachmentTest, AFileAtTheLimitGoesUpAsMultipartUnderTheAttachmentKeyThenReloads)
{
    serveTicket(ticket());
    server_->route("POST", apiPath(QStringLiteral("/attachments")), jsonReply(R"({"id": "att-1"})"));
    openTicket();
    // 8 × 1024 × 1024 = 8,388,608 bytes, exactly the limit, which is still accepted. The next test
    // goes one byte over.
    const QByteArray bytes(8'388'608, 'b');
    // Queued before the click: the file picker is replaced by a list of prepared answers, and
    // attaching takes one from it.
    picks_->answers.push_back(pickedBytes(QStringLiteral("brief.pdf"), bytes));
    ASSERT_TRUE(attach());
    ASSERT_TRUE(processUntil([&] { return loads() == 2 && !dialog_->controller().busy(); }));
    const auto sent = requestsTo(apiPath(QStringLiteral("/attachments")), "POST");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Idempotency-Key"), dialog_->controller().attachmentKey().toLatin1());
    // The fallback to an empty array turns a missing header into a failed check instead of an
    // access to an empty optional.
    EXPECT_TRUE(sent[0].header("Content-Type").value_or(QByteArray()).startsWith("multipart/form-data"));
    const auto parts = test::multipartFields(sent[0]);
    // Stops the test here when the part is missing, because at() would throw on the next line.
    ASSERT_TRUE(parts.count("file"));
    EXPECT_EQ(parts.at("file"), bytes);
    // Once the upload is confirmed the controller lets go of the file, and with it goes the button
    // that offers the manual way.
    EXPECT_FALSE(dialog_->controller().pendingFile());
    EXPECT_FALSE(shown(QStringLiteral("manualFile")));
}

TEST_F(SupportTicketAttachmentTest, AFileOverTheLimitIsRefusedWithTheSupportLimitBeforeAnyByteIsRead)
{
    // Removes the folder and the large file when it goes out of scope, so it has to outlive the
    // cases that refer to the path.
    QTemporaryDir folder;
    const QString onDisk = folder.filePath(QStringLiteral("large.pdf"));
    {
        // The inner scope closes the file before the dialog asks the file system for its size.
        QFile file(onDisk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(8'388'609));
    }
    // The path leads to no file, while the size is set by hand to one byte over the limit. The
    // refusal can therefore only rest on the size the picker reported.
    PickedFile sized
        = PickedFile::onDisk(QStringLiteral("large.pdf"), folder.filePath(QStringLiteral("gone.pdf")));
    sized.size = 8'388'609;
    const struct {
        const char *name;
        PickedFile file;
    } cases[] = {
        // A read of a file that is not there would fail otherwise.
        { "the picker's size", sized },
        { "the file system's size", PickedFile::onDisk(QStringLiteral("large.pdf"), onDisk) },
        { "the picker's bytes", pickedBytes(QStringLiteral("large.pdf"), QByteArray(8'388'609, 'x')) },
    };
    serveTicket(ticket());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openTicket();
        picks_->answers.push_back(c.file);
        ASSERT_TRUE(attach());
        EXPECT_EQ(shownText("error"),
            QStringLiteral("Use PDF, DOCX, PNG or JPEG, up to 8 MiB per support attachment."));
        EXPECT_FALSE(dialog_->controller().pendingFile());
        EXPECT_FALSE(shown(QStringLiteral("manualFile")));
        // The request record runs through all the cases, so an empty list here also covers the
        // ones before.
        EXPECT_TRUE(requestsTo(apiPath(QStringLiteral("/attachments"))).empty());
        // A refused file is not put in the local queue either, so a later resume has nothing to
        // send.
        EXPECT_EQ(dialog_->controller().queued(), 0);
        closePage();
    }
    // The manual recovery's own limit keeps its text.
    EXPECT_EQ(context().strings()(QStringLiteral("manualFileLimit")),
        QStringLiteral("Use PDF, DOCX, PNG or JPEG, up to 16 MiB per manual file."));
}

TEST_F(SupportTicketAttachmentTest, ARefusedUploadIsKeptAndQueuedUnderTheSameKeyAndResumedToTheRawPath)
{
    // Two ways to fail: the server refuses, or it answers with success but gives no id to confirm
    // that the file was stored. Where the expected text is empty, the test only asks for some
    // error.
    const struct {
        const char *name;
        test::FakeReply refusal;
        QString text;
    } cases[] = {
        { "a 503", jsonReply(R"({"error": {"code": "serviceUnavailable"}})", 503), QString() },
        { "an answer without an id", jsonReply(R"({"stored": true})"),
            QStringLiteral("The office server returned an invalid response. Refresh or contact support.") },
    };
    serveTicket(ticket());
    server_->route("POST", apiPath(QStringLiteral("/attachments/raw")), jsonReply(R"({"id": "att-9"})"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The upload path is given a new reply for each case, while the raw path keeps accepting.
        // A file that fails here can thus go through there.
        server_->route("POST", apiPath(QStringLiteral("/attachments")), c.refusal);
        openTicket();
        const size_t loaded = loads();
        picks_->answers.push_back(pickedBytes(QStringLiteral("brief.pdf"), QByteArray("%PDF-1.4 brief")));
        ASSERT_TRUE(attach());
        const QString error = shownText("error");
        EXPECT_FALSE(error.isEmpty());
        if (!c.text.isEmpty()) {
            EXPECT_EQ(error, c.text);
        }
        EXPECT_TRUE(dialog_->controller().pendingFile());
        // Taken from the controller after the failure and compared with both requests. One key for
        // both is what lets a server treat the second attempt as the same operation instead of
        // storing the file twice.
        const QString key = dialog_->controller().attachmentKey();
        EXPECT_EQ(
            requestsTo(apiPath(QStringLiteral("/attachments")), "POST").back().header("Idempotency-Key"),
            key.toLatin1());
        const size_t sentRaw = requestsTo(apiPath(QStringLiteral("/attachments/raw")), "POST").size();
        // Moves the kept file into the queue and sends the queue straight away, then reloads the
        // ticket; the reload is what the wait looks for.
        ASSERT_TRUE(click("manualFile"));
        ASSERT_TRUE(processUntil([&] { return loads() == loaded + 1 && !dialog_->controller().busy(); }));
        const auto raw = requestsTo(apiPath(QStringLiteral("/attachments/raw")), "POST");
        ASSERT_EQ(raw.size(), sentRaw + 1);
        EXPECT_EQ(raw.back().header("Idempotency-Key"), key.toLatin1());
        const Json body = json::parse(raw.back().body);
        // The key travels twice, as a header and as the operation id in the body, and the two must
        // agree.
        EXPECT_EQ(json::text(body, "operation_id"), key);
        EXPECT_EQ(json::text(body, "file_name"), QStringLiteral("brief.pdf"));
        // The raw path takes JSON, so the bytes are sent as Base64 text instead of as a multipart
        // part.
        EXPECT_EQ(
            json::text(body, "content_base64"), QString::fromLatin1(QByteArray("%PDF-1.4 brief").toBase64()));
        // The ticket is already named by the path, and the body must not repeat it.
        EXPECT_FALSE(json::contains(body, "ticket_id"));
        EXPECT_FALSE(dialog_->controller().pendingFile());
        EXPECT_EQ(dialog_->controller().queued(), 0);
        EXPECT_TRUE(shownText("error").isEmpty());
        closePage();
    }
}

TEST_F(SupportTicketAttachmentTest, AFileChosenAfterAFailureReplacesThePendingOneAndItsKey)
{
    serveTicket(ticket());
    server_->route("POST", apiPath(QStringLiteral("/attachments")), jsonReply(R"({"error":{}})", 503));
    // Any method on the raw path loses its connection before a reply, so whatever is queued stays
    // queued and can be counted at the end.
    server_->route(
        "*", apiPath(QStringLiteral("/attachments/raw")), test::FakeReply { .dropBeforeHeaders = true });
    openTicket();
    // One prepared answer for each of the two attach calls, taken in this order.
    picks_->answers.push_back(pickedBytes(QStringLiteral("first.pdf"), QByteArray("first")));
    picks_->answers.push_back(pickedBytes(QStringLiteral("second.png"), QByteArray("second")));
    ASSERT_TRUE(attach());
    const QString firstKey = dialog_->controller().attachmentKey();
    ASSERT_TRUE(attach());
    const QString secondKey = dialog_->controller().attachmentKey();
    // The key belongs to the file, not to the dialog: a new choice has to get a new one, or the
    // server could take the second file for a repeat of the first.
    EXPECT_NE(secondKey, firstKey);
    const auto uploads = requestsTo(apiPath(QStringLiteral("/attachments")), "POST");
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[1].header("Idempotency-Key"), secondKey.toLatin1());
    ASSERT_TRUE(click("manualFile"));
    ASSERT_TRUE(processUntil([&] { return !dialog_->controller().busy() && loads() == 2; }));
    const auto raw = requestsTo(apiPath(QStringLiteral("/attachments/raw")), "POST");
    // Only the last request is examined. The number of attempts after a dropped connection is left
    // open.
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw.back().header("Idempotency-Key"), secondKey.toLatin1());
    EXPECT_EQ(json::text(json::parse(raw.back().body), "file_name"), QStringLiteral("second.png"));
    // One file and not two: the first was replaced while still pending and did not reach the
    // queue.
    EXPECT_EQ(dialog_->controller().queued(), 1);
}

TEST_F(SupportTicketAttachmentTest, QueuedFilesWaitOnTheDeviceWhileTheOfficeIsUnreachableAndResumeLater)
{
    serveTicket(ticket());
    openTicket();
    const test::FakeReply gone { .dropBeforeHeaders = true };
    // The empty tail is the ticket itself. The routes are cut only after opening, so the ticket is
    // on screen when the connection goes.
    for (const QString &tail :
        { QString(), QStringLiteral("/attachments"), QStringLiteral("/attachments/raw") }) {
        server_->route("*", apiPath(tail), gone);
    }
    picks_->answers.push_back(pickedBytes(QStringLiteral("brief.pdf"), QByteArray("brief")));
    ASSERT_TRUE(attach());
    ASSERT_TRUE(click("manualFile"));
    // The reload counts as a second load although it fails, because the server notes the request
    // before it drops the connection.
    ASSERT_TRUE(processUntil([&] { return loads() == 2 && !dialog_->controller().busy(); }));
    EXPECT_EQ(shownText("error"),
        QStringLiteral(
            "Pending locally — office storage has not confirmed these files. Resume after reconnecting."));
    EXPECT_EQ(shownText("queuePrivacy"), context().strings()(QStringLiteral("queuePrivacy")));
    EXPECT_EQ(shownText("queueCount"), QStringLiteral("Pending manual files: 1"));
    // Asserted first, since the next line uses the pointer.
    ASSERT_TRUE(shown<QPushButton>(QStringLiteral("resumeUploads")));
    EXPECT_EQ(shown<QPushButton>(QStringLiteral("resumeUploads"))->text(), QStringLiteral("Resume uploads"));
    // The file has moved from pending to queued; were it in both places, it could be sent twice.
    EXPECT_FALSE(dialog_->controller().pendingFile());

    // The ticket and the raw path answer again. The ordinary upload path is left as it was,
    // because resuming sends only to the raw one.
    serveTicket(ticket());
    server_->route("POST", apiPath(QStringLiteral("/attachments/raw")), jsonReply(R"({"id": "att-2"})"));
    ASSERT_TRUE(click("resumeUploads"));
    ASSERT_TRUE(processUntil([&] { return loads() == 3 && !dialog_->controller().busy(); }));
    EXPECT_EQ(dialog_->controller().queued(), 0);
    // The privacy line and the resume button belong to a queue with something in it, so both go
    // once it is empty.
    EXPECT_FALSE(shown(QStringLiteral("queuePrivacy")));
    EXPECT_FALSE(shown(QStringLiteral("resumeUploads")));
    EXPECT_TRUE(shownText("error").isEmpty());
    EXPECT_TRUE(shown(QStringLiteral("stateLine")));
}

// The vault of a device whose secure storage stops answering reads once told to.
class FailingReadsVault final : public TokenVault {
public:
    // Wraps a working vault and passes calls through, so what was stored before the failure is
    // still there afterwards.
    explicit FailingReadsVault(std::shared_ptr<TokenVault> inner)
        : inner_(std::move(inner))
    {
    }
    Task<std::optional<QString>> read(QString key) override
    {
        // This method is not a coroutine, so the exception leaves the call itself, before there is
        // a task to wait for.
        if (failing) {
            throw StateError("secure storage unavailable");
        }
        return inner_->read(std::move(key));
    }
    Task<> write(QString key, QString value) override
    {
        // Writes and deletions go on working while reads fail; the flag concerns reading alone.
        return inner_->write(std::move(key), std::move(value));
    }
    Task<> delete_(QString key) override { return inner_->delete_(std::move(key)); }

    // Starts false so that signing in can read the vault. The test keeps its own pointer to the
    // vault and switches the flag between steps.
    bool failing = false;

private:
    std::shared_ptr<TokenVault> inner_;
};

TEST_F(SupportTicketAttachmentTest, ALockedQueueLeavesItsNoticeForTheDialogsLifeAndTheTicketShows)
{
    auto vault = std::make_shared<FailingReadsVault>(test::startedVault(*server_));
    signIn(officeUser(), vault);
    // Set after signing in and before opening, so the failure meets the dialog when it reads its
    // queue and not the session.
    vault->failing = true;
    serveTicket(ticket());
    openTicket();
    const QString locked = QStringLiteral(
        "The protected queue is unavailable. Existing queued data was preserved. Check secure storage and "
        "keep your originals.");
    EXPECT_EQ(shownText("queueNotice"), locked);
    EXPECT_TRUE(shown(QStringLiteral("stateLine")));
    vault->failing = false;
    // The storage answers again and this load succeeds, yet the notice must stay. A reload does
    // not take it back; the ticket itself shows both times.
    dialog_->controller().load();
    ASSERT_TRUE(processUntil([&] { return loads() == 2 && !dialog_->controller().busy(); }));
    EXPECT_EQ(shownText("queueNotice"), locked);
    EXPECT_TRUE(shown(QStringLiteral("stateLine")));
    EXPECT_TRUE(shownText("error").isEmpty());
}

class SupportTicketPreviewTest : public test::SupportTicketTest {
protected:
    // The preview of the attachment of this type and content, once shown.
    QDialog *previewOf(const char *mediaType, const QByteArray &bytes)
    {
        // Builds a ticket with one attachment, with id 41 to match the content route below. Both
        // replies must be set before the dialog opens.
        serveTicket(ticket(
            { { "attachments", { { { "id", 41 }, { "name", "brief" }, { "media_type", mediaType } } } } }));
        server_->route("GET", "/api/v1/support/attachments/41/content", test::FakeReply { .body = bytes });
        openTicket();
        QWidget *row = shown(QStringLiteral("attachment"));
        // Without a row there is nothing to click; the null result fails the caller's assertion
        // instead of crashing here.
        if (!row) {
            return nullptr;
        }
        QTest::mouseClick(row, Qt::LeftButton);
        return test::shownWindow<QDialog>("attachmentPreview");
    }
    // Six tenths of the usable screen height, in whole pixels: 1055 gives 633. Multiplying first
    // matters, as 6 / 10 alone would be 0. It needs an open dialog, so call it after the preview
    // has been requested.
    int previewHeight() const { return dialog_->screen()->availableGeometry().height() * 6 / 10; }
};

TEST_F(SupportTicketPreviewTest, APdfShowsItsPagesWithoutAPrintAction)
{
    QDialog *preview = previewOf("application/pdf", test::a4Pdf(2));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("brief"));
    auto *pages = preview->findChild<PdfPreview *>();
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->pageViews().size(), 2);
    EXPECT_EQ(pages->size(), QSize(640, previewHeight()));
    // The search finds hidden children too, so these checks mean that the buttons do not exist,
    // not merely that they are out of sight.
    EXPECT_FALSE(preview->findChild<QPushButton *>(QStringLiteral("pdf-print")));
    EXPECT_FALSE(preview->findChild<QPushButton *>(QStringLiteral("pdf-share")));
    // The guarded pointer turns null when the window is deleted. Closing must destroy the preview,
    // and the plain pointer may not be used after that.
    QPointer<QDialog> watched = preview;
    preview->findChild<QPushButton *>(QStringLiteral("close"))->click();
    EXPECT_TRUE(processUntil([&] { return !watched; }));
    EXPECT_TRUE(shown(QStringLiteral("stateLine")));
}

TEST_F(SupportTicketPreviewTest, APictureShowsScaledToFitTurnedAsRecorded)
{
    // The picture is scaled up as well as down. With a preview height of 600, 200×100 becomes
    // 640×320, 3000×1000 becomes about 640×213, and the turned JPEG, 100×300 once upright, becomes
    // 200×600.
    const struct {
        const char *name;
        const char *type;
        QByteArray bytes;
        bool portrait;
    } cases[] = {
        { "a small PNG", "image/png", test::encoded(test::filled(QSize(200, 100), Qt::red), "PNG"), false },
        { "a large PNG", "image/png", test::encoded(test::filled(QSize(3000, 1000), Qt::blue), "PNG"),
            false },
        // Orientation 6: stored lying down, shown turned a quarter.
        { "a JPEG turned by its EXIF", "image/jpeg",
            test::withExifOrientation(test::jpegOf(QSize(300, 100)), 6), true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDialog *preview = previewOf(c.type, c.bytes);
        ASSERT_TRUE(preview);
        auto *picture = preview->findChild<QLabel *>(QStringLiteral("imagePreview"));
        ASSERT_TRUE(picture);
        const QSize shownSize = picture->pixmap().size();
        // Which side meets its bound depends on the picture and on the screen, so either will do;
        // the two checks below make sure that the other side does not overflow.
        EXPECT_TRUE(shownSize.width() == 640 || shownSize.height() == previewHeight()) << shownSize.width();
        EXPECT_LE(shownSize.width(), 640);
        EXPECT_LE(shownSize.height(), previewHeight());
        // Tells whether the recorded turn was applied: the JPEG is stored wider than high and must
        // come out higher than wide.
        EXPECT_EQ(shownSize.height() > shownSize.width(), c.portrait);
        preview->reject();
        settleWidgets();
        closePage();
    }
}

TEST_F(SupportTicketPreviewTest, OtherTypesAndUnreadableBytesHaveNoPreview)
{
    // Having a known type is not enough. The PDF and PNG rows carry bytes that cannot be read as
    // such, and they end in the same line as an unsupported or empty type.
    const struct {
        const char *type;
        QByteArray bytes;
    } cases[] = { { "text/plain", "notes" }, { "application/pdf", "not a pdf" }, { "image/png", "not a png" },
        { "", "bytes" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        QDialog *preview = previewOf(c.type, c.bytes);
        // The window opens in these cases too; the line stands where the content would be.
        ASSERT_TRUE(preview);
        auto *text = preview->findChild<QLabel *>(QStringLiteral("previewUnavailable"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), QStringLiteral("Preview is unavailable for this file type."));
        preview->reject();
        settleWidgets();
        closePage();
    }
}

TEST_F(SupportTicketPreviewTest, AFailedDownloadOrARefusedIdIsTheDialogsErrorAndKeepsTheTicket)
{
    serveTicket(ticket(
        { { "attachments", { { { "id", 41 }, { "name", "brief" }, { "media_type", "image/png" } } } } }));
    server_->route("GET", "/api/v1/support/attachments/41/content", jsonReply(R"({"error":{}})", 404));
    openTicket();
    QTest::mouseClick(shown(QStringLiteral("attachment")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return !shownText("error").isEmpty(); }));
    EXPECT_TRUE(shown(QStringLiteral("stateLine")));
    // Exactly one request, so a failed download is not repeated by itself.
    EXPECT_EQ(requestsTo("/api/v1/support/attachments/41/content").size(), 1u);
    closePage();

    // Marks where the second half begins in the server's record, which still holds the attachment
    // request from the first half.
    const size_t before = server_->requests().size();
    // As a path segment ".." means one level up, so an id like this must be refused before a
    // request is built from it.
    serveTicket(ticket(
        { { "attachments", { { { "id", ".." }, { "name", "escape" }, { "media_type", "image/png" } } } } }));
    openTicket();
    QTest::mouseClick(shown(QStringLiteral("attachment")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return !shownText("error").isEmpty(); }));
    // Allows time for a stray request to arrive before the record is read.
    settleWidgets();
    EXPECT_EQ(shownText("error"),
        QStringLiteral("The office server returned an invalid response. Refresh or contact support."));
    EXPECT_TRUE(shown(QStringLiteral("stateLine")));
    const auto sent = server_->requests();
    for (size_t i = before; i < sent.size(); ++i) {
        EXPECT_FALSE(sent[i].path.contains("/attachments")) << sent[i].path.toStdString();
    }
}

class SupportTicketLifeTest : public test::SupportTicketTest { };

TEST_F(SupportTicketLifeTest, OverTheCentreCloseIsRefusedWhileTheTicketLoadsThenThePageLoadsAgain)
{
    // The centre page behind the dialog makes its own requests on loading, and they need replies
    // before the ticket can be opened from it.
    server_->route("GET", "/api/v1/support/access", jsonReply(R"({})"));
    server_->route("GET", "/api/v1/support/tickets",
        jsonReply(
            Json { { "items", { { { "id", ticketId }, { "subject", "Upload fails" } } } }, { "total", 1 } }));
    server_->route("GET", "/api/v1/support/knowledge", jsonReply("[]"));
    server_->route("GET", "/api/v1/diagnostics/reports", jsonReply("[]"));
    // This reply is held back until released, which keeps the dialog in its loading state for as
    // long as the checks need.
    test::FakeReply held = jsonReply(ticket());
    held.holdUntilReleased = true;
    server_->route("GET", apiPath(), held);
    SupportCenter &page = open<SupportCenter>(false);
    // The access request stands for one load of the centre page, separate from the ticket loads
    // counted by loads().
    const auto centreLoads = [this] { return requestsTo("/api/v1/support/access", "GET").size(); };
    ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
    QTest::mouseClick(
        page.findChild<QWidget *>(QStringLiteral("ticket-") + QLatin1String(ticketId)), Qt::LeftButton);
    auto *dialog = test::shownWindow<SupportTicketDialog>();
    ASSERT_TRUE(dialog);
    // The request has arrived but has no answer yet, so from here on the dialog is certainly busy.
    ASSERT_TRUE(processUntil([&] { return loads() == 1; }));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->width(), 720);
    // Both ways out are tried, the key and the window's own close, and the button is disabled as
    // well. The dialog must still be there after the events have run.
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->close();
    EXPECT_FALSE(dialog->closeButton()->isEnabled());
    settleWidgets();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(centreLoads(), 1u);

    server_->release(apiPath());
    ASSERT_TRUE(processUntil([&] { return !dialog->controller().busy(); }));
    EXPECT_TRUE(dialog->controller().loaded());
    // The closing dialog deletes itself, so its end is observed through a guarded pointer.
    QPointer<SupportTicketDialog> watched = dialog;
    dialog->closeButton()->click();
    ASSERT_TRUE(processUntil([&] { return !watched; }));
    // Closing the ticket makes the page behind it load once more, so that its list can show what
    // changed.
    ASSERT_TRUE(processUntil([&] { return centreLoads() == 2 && !page.controller().loading(); }));
    settleWidgets();
    EXPECT_EQ(centreLoads(), 2u);
    // The refused attempts to close did not start another ticket load.
    EXPECT_EQ(loads(), 1u);
}

TEST_F(SupportTicketLifeTest, EachTicketIdGoesInAsOneSegmentAndARefusedOneSendsNothing)
{
    // The slash inside the id is sent as %2F, so the server sees one segment instead of two.
    server_->route("GET", "/api/v1/support/tickets/a%2Fb", jsonReply(ticket()));
    dialog_ = &open<SupportTicketDialog>(QStringLiteral("a/b"), options());
    ASSERT_TRUE(idle());
    EXPECT_TRUE(dialog_->controller().loaded());
    EXPECT_EQ(requestsTo("/api/v1/support/tickets/a%2Fb", "GET").size(), 1u);
    closePage();

    const size_t before = server_->requests().size();
    // Percent-encoding leaves dots as they are, so encoding cannot tame this id as it does the
    // slash; it is refused instead.
    dialog_ = &open<SupportTicketDialog>(QStringLiteral(".."), options());
    ASSERT_TRUE(idle());
    EXPECT_FALSE(dialog_->controller().loaded());
    EXPECT_EQ(shownText("error"),
        QStringLiteral("The office server returned an invalid response. Refresh or contact support."));
    const auto sent = server_->requests();
    for (size_t i = before; i < sent.size(); ++i) {
        // The prefix covers the whole support area, so a request that had climbed out of the
        // tickets folder would be caught too.
        EXPECT_FALSE(sent[i].path.startsWith("/api/v1/support/")) << sent[i].path.toStdString();
    }
}

TEST_F(SupportTicketLifeTest, TheConnectionTestRunsForTheTicketThenTheTicketLoadsAgain)
{
    serveTicket(ownTicket("NEW"));
    auto asked = std::make_shared<QStringList>();
    SupportTicketOptions given = options();
    // The lambda holds its own share of the list, so the list lives as long as the dialog can
    // still call it.
    given.diagnose = [asked](QString id) { return recordTest(asked, std::move(id)); };
    openTicket(std::move(given));
    ASSERT_TRUE(click("runDiagnostics"));
    ASSERT_TRUE(processUntil([&] { return loads() == 2 && !dialog_->controller().busy(); }));
    // Comparing the whole list checks two things: the test ran once, and it was given this
    // ticket's id.
    EXPECT_EQ(*asked, QStringList { QLatin1String(ticketId) });
}

TEST_F(SupportTicketLifeTest, InArabicTheDialogLaysOutRightToLeft)
{
    language_ = "ar";
    // A message, an attachment, a move and the processing actions are all present, so the layout
    // check has each of these parts to look at.
    serveTicket(
        ticket({ { "can_process", true }, { "messages", { { { "body", "رسالة" }, { "internal", true } } } },
            { "attachments", { { { "id", 1 }, { "name", "مذكرة.pdf" } } } },
            { "transitions", { { { "to_status", "NEW" } } } } }));
    openTicket();
    // The title is the ticket's own subject and stays in its language; only the labels, such as
    // the state below, are translated.
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Upload fails"));
    EXPECT_EQ(shownText("stateLine"), QStringLiteral("جديد · P1 — مرتفع"));
    EXPECT_TRUE(test::laidOutRightToLeft(dialog_));
}

TEST_F(SupportTicketLifeTest, TheDemoOfficeAnswersARequestWithItsTalkFilesHistoryAndAgents)
{
    // The replies come from the demo office here, so this test registers no routes and checks the
    // demo's own records: three messages, one of them internal, two files and three moves.
    openPublicDemoAsOwner();
    openTicket(options(), QStringLiteral("4101"));
    EXPECT_TRUE(dialog_->controller().loaded()) << dialog_->controller().error().toStdString();
    EXPECT_EQ(texts("messageBody").size(), 3);
    EXPECT_EQ(texts("internalNote").size(), 1);
    EXPECT_EQ(texts("attachmentName").size(), 2);
    EXPECT_EQ(texts("move").size(), 3);
    EXPECT_TRUE(actionNames().contains(QStringLiteral("ticketTransition")));
    QTest::mouseClick(shown(QStringLiteral("attachment")), Qt::LeftButton);
    auto *preview = test::shownWindow<QDialog>("attachmentPreview");
    ASSERT_TRUE(preview);
    // Finding the page view, and not the unavailable line, shows that the demo's file is a PDF
    // that can be read.
    EXPECT_TRUE(preview->findChild<PdfPreview *>());
    preview->reject();
}

} // namespace
} // namespace rarade
