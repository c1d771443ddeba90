// A linked case's details: the dialog's lines and buttons, Edit and Archive under their forms, and
// printing and saving its documents through the desktop.
#include "tests/branches/unified_browser_test.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/office_days.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>

namespace rarade {
namespace {

using test::caseRows;
using test::jsonReply;
using test::processUntil;
using test::queryValue;
using test::saveForm;
using test::shownWindow;
using test::unifiedCasesPath;

// Opens a linked case from the browser's first row and checks its dialog, the forms behind Edit
// and Archive, and the printing and saving of its documents. The usual path is openDetail, which
// routes the answer to this path, opens the browser and returns the dialog; press then clicks a
// button by its name. Results are read from the server's requests, from notices_ and from
// desktop_, which records what it was asked. Those records last through a test, so the tests clear
// them or count from a starting point before each step.
const QByteArray casePath = "/api/v1/branches/unified/cases/case-0";

// The default tenant is not the signed-in office, which is what lets Edit and Archive be offered.
// The serial 00002 differs from the 00001 of the listed rows, so a test can tell whether a line
// came from the case or from the row.
Json linkedCase(Json actions, const char *tenant = "other-office")
{
    return { { "id", "case-0" }, { "number", "2026/7" }, { "source_serial", "00002" },
        { "client", { { "name", "Aisha" } } }, { "court", "Muscat" }, { "status", "closed" },
        { "title", "Lease" }, { "source_tenant_id", tenant }, { "allowed_actions", std::move(actions) } };
}

Json detailAnswer(Json record, Json documents = Json::array(), Json timeline = Json::array())
{
    Json answer = { { "timeline", std::move(timeline) }, { "documents", std::move(documents) } };
    // A null record leaves the "case" key out of the answer instead of sending it as null.
    if (!record.is_null()) {
        answer["case"] = std::move(record);
    }
    return answer;
}

const Json allActions = Json::array({ "update", "delete", "download", "print" });

class UnifiedCaseDetailTest : public test::UnifiedBrowserTest {
protected:
    void SetUp() override
    {
        UnifiedBrowserTest::SetUp();
        // Replaces the empty list routed by the base SetUp, so it must come after it. The first of
        // the three rows has the id case-0, the one in casePath.
        server_->route("GET", unifiedCasesPath, jsonReply(caseRows(3)));
    }

    // The browser, and the dialog of its first row for this answer.
    QDialog *openDetail(const Json &answer, int status = 200)
    {
        // The route is set before the row is opened, since opening it sends the read at once. A
        // caller that opens a second dialog closes this page first.
        server_->route("GET", casePath, jsonReply(answer, status));
        UnifiedCaseBrowser &page = openBrowser();
        page_ = &page;
        page.controller().openRow(0);
        return shownWindow<QDialog>("linkedCase");
    }
    // Unlike shownTexts, this also takes labels that are hidden.
    static QStringList labels(const QDialog *dialog, const char *name)
    {
        QStringList out;
        for (const QLabel *label : dialog->findChildren<QLabel *>(QLatin1String(name))) {
            out << label->text();
        }
        return out;
    }
    static bool has(const QDialog *dialog, const char *name)
    {
        return dialog->findChild<QWidget *>(QLatin1String(name)) != nullptr;
    }
    // The assertion leaves only this helper, so a missing button fails the test without stopping
    // it. Searching for QAbstractButton finds push buttons and tool buttons alike.
    static void press(QDialog *dialog, const char *name)
    {
        auto *button = dialog->findChild<QAbstractButton *>(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        button->click();
    }
    bool noticed(const QString &text)
    {
        return processUntil([&] { return notices_.contains(text); });
    }

    // The page behind the last openDetail, not owned here and not to be used after closePage.
    UnifiedCaseBrowser *page_ = nullptr;
};

TEST_F(UnifiedCaseDetailTest, TheDialogShowsTheCaseAndOffersEditAndArchiveOnlyForAnotherOffice)
{
    // The three events cover the fallbacks: an action stands in when there is no title, and a time
    // that cannot be read or is missing becomes a dash.
    const Json timeline = Json::array({ { { "title", "Filed" }, { "created_at", "2026-02-01T08:30:00Z" } },
        { { "action", "hearing_set" }, { "created_at", "not a time" } },
        { { "title", "<b>x</b><img src=y>" } } });
    QDialog *dialog = openDetail(detailAnswer(linkedCase(allActions), Json::array(), timeline));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"2026/7"_qs);
    EXPECT_EQ(labels(dialog, "caseSerial"), QStringList { u"Source branch: 00002"_qs });
    EXPECT_EQ(labels(dialog, "caseClient"), QStringList { u"Client: Aisha"_qs });
    EXPECT_EQ(labels(dialog, "caseCourt"), QStringList { u"Court: Muscat"_qs });
    EXPECT_EQ(labels(dialog, "caseStatus"), QStringList { u"Status: closed"_qs });
    EXPECT_EQ(labels(dialog, "eventTitle"),
        (QStringList { u"Filed"_qs, u"hearing_set"_qs, u"<b>x</b><img src=y>"_qs }));
    for (const QLabel *label : dialog->findChildren<QLabel *>(u"eventTitle"_qs)) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(labels(dialog, "eventTime"),
        (QStringList {
            governance_widgets::displayLocalTimestamp(u"2026-02-01T08:30:00Z"_qs), u"—"_qs, u"—"_qs }));
    // The comparison above would agree with whatever the helper returns, so this one fixes the
    // number: 08:30 UTC is shown four hours later, at 12:30.
    EXPECT_EQ(labels(dialog, "eventTime").first(), u"2026-02-01 12:30"_qs);
    EXPECT_TRUE(has(dialog, "editCase"));
    EXPECT_TRUE(has(dialog, "archiveCase"));
    dialog->reject();
    closePage();

    // The signed-in office's own case: whatever the server allows.
    const QString office = session_->api().office();
    // The tenant now equals the session's office, so all four allowed actions are not enough to
    // bring the buttons. The temporary byte array lives until the whole statement ends, long
    // enough for linkedCase to copy the text.
    dialog = openDetail(detailAnswer(linkedCase(allActions, office.toUtf8().constData())));
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(has(dialog, "editCase"));
    EXPECT_FALSE(has(dialog, "archiveCase"));
    dialog->reject();
    closePage();

    // Allowed one at a time.
    dialog = openDetail(detailAnswer(linkedCase(Json::array({ "delete" }))));
    ASSERT_TRUE(dialog);
    // "delete" is the action behind Archive and "update" the one behind Edit, and neither brings
    // the other.
    EXPECT_FALSE(has(dialog, "editCase"));
    EXPECT_TRUE(has(dialog, "archiveCase"));
    dialog->reject();
}

TEST_F(UnifiedCaseDetailTest, WithoutACaseTheDialogFallsBackToTheRow)
{
    QDialog *dialog = openDetail(detailAnswer(Json()));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"Case"_qs);
    // 00001 is the serial of the listed row. The row has no client, court or status, so those
    // lines keep their caption with nothing after it.
    EXPECT_EQ(labels(dialog, "caseSerial"), QStringList { u"Source branch: 00001"_qs });
    EXPECT_EQ(labels(dialog, "caseClient"), QStringList { u"Client: "_qs });
    EXPECT_EQ(labels(dialog, "caseCourt"), QStringList { u"Court: "_qs });
    EXPECT_EQ(labels(dialog, "caseStatus"), QStringList { u"Status: "_qs });
    // Without a case there are no allowed actions either, so neither button can appear.
    EXPECT_FALSE(has(dialog, "editCase"));
    EXPECT_FALSE(has(dialog, "archiveCase"));
    dialog->reject();
}

TEST_F(UnifiedCaseDetailTest, DocumentButtonsFollowTheAllowedActionsAndThePdfType)
{
    const Json documents = Json::array(
        { { { "id", "d-word" }, { "title", "Memo" },
              { "media_type", "application/vnd.openxmlformats-officedocument.wordprocessingml.document" } },
            { { "id", "d-pdf" }, { "name", "<b>x</b><img src=y>" }, { "media_type", "application/pdf" } } });
    // Download gives every document a save button, hence 2, while print counts only for the PDF,
    // hence 1. Each right works without the other.
    const struct {
        const char *name;
        Json actions;
        int saves;
        int prints;
    } cases[] = {
        { "print and download", Json::array({ "print", "download" }), 2, 1 },
        { "print only", Json::array({ "print" }), 0, 1 },
        { "download only", Json::array({ "download" }), 2, 0 },
        { "neither", Json::array(), 0, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDialog *dialog = openDetail(detailAnswer(linkedCase(c.actions), documents));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(labels(dialog, "documentTitle"), (QStringList { u"Memo"_qs, u"<b>x</b><img src=y>"_qs }));
        for (const QLabel *label : dialog->findChildren<QLabel *>(u"documentTitle"_qs)) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
        EXPECT_EQ(dialog->findChildren<QToolButton *>(u"saveDocument"_qs).size(), c.saves);
        const auto prints = dialog->findChildren<QToolButton *>(u"printDocument"_qs);
        ASSERT_EQ(prints.size(), c.prints);
        // With a single print button in the dialog, its parent tells which document it belongs to.
        if (!prints.isEmpty()) {
            // The one print button is the PDF's, the second row.
            EXPECT_EQ(prints.first()->parentWidget(), dialog->findChildren<QWidget *>(u"document"_qs).at(1));
        }
        dialog->reject();
        closePage();
    }
}

TEST_F(UnifiedCaseDetailTest, AFailedDetailReadIsANoticeAndNoDialog)
{
    const struct {
        const char *name;
        test::FakeReply reply;
        const char *notice;
    } cases[] = {
        { "refused", jsonReply(R"({"error":{"code":"x"}})", 409),
            "The record has changed or this action is already recorded. Refresh and review before "
            "retrying." },
        { "not an object", jsonReply("[]"),
            "The office server returned an invalid response. Refresh or contact support." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server_->route("GET", casePath, c.reply);
        // The steps of openDetail are done by hand, because that helper looks for a dialog and
        // here none may come.
        UnifiedCaseBrowser &page = openBrowser();
        page.controller().openRow(0);
        EXPECT_TRUE(noticed(QString::fromUtf8(c.notice)));
        // The notice comes after the read: no dialog is left to wait for.
        test::settleWidgets();
        bool dialogShown = false;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            dialogShown = dialogShown
                || (qobject_cast<QDialog *>(window) && window->isVisible()
                    && window->objectName() == QLatin1String("linkedCase"));
        }
        EXPECT_FALSE(dialogShown);
        closePage();
    }
}

TEST_F(UnifiedCaseDetailTest, IdsGoIntoPathsAsOneSegmentAndUnsafeOnesSendNothing)
{
    // The slash in the id a/b travels as %2F, so it stays inside one path segment and does not
    // start a new one.
    server_->route(
        "GET", "/api/v1/branches/unified/cases/a%2Fb", jsonReply(detailAnswer(linkedCase(allActions))));
    UnifiedCaseBrowser &page = openBrowser();
    page.controller().openCase({ { "id", "a/b" } });
    QDialog *dialog = shownWindow<QDialog>("linkedCase");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(requestsTo("/api/v1/branches/unified/cases/a%2Fb").size(), 1u);
    dialog->reject();
    // Counted after the good case, over requests of every path, so that the check at the end
    // catches a read sent anywhere.
    const size_t before = server_->requests().size();
    // An empty id would leave the path without its last segment, and the dotted ones stand for the
    // current and the parent level when a path is resolved, so all three could reach another
    // address.
    for (const char *id : { "", ".", ".." }) {
        SCOPED_TRACE(id);
        // Each id raises the same text, so an old notice would satisfy the wait of the next pass.
        notices_.clear();
        page.controller().openCase({ { "id", id } });
        EXPECT_TRUE(
            noticed(u"The office server returned an invalid response. Refresh or contact support."_qs));
    }
    page.controller().printDocument({ .id = u".."_qs });
    page.controller().saveDocument({ .id = QString() });
    // Runs the event loop for 100 ms, so that a request sent by mistake has time to be counted.
    processUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(server_->requests().size(), before);
    EXPECT_TRUE(desktop_.asked.isEmpty());
}

TEST_F(UnifiedCaseDetailTest, EditPatchesTitleAndStatusUnderTheFormKeyAndReloadsTheSameOffset)
{
    // A full page keeps Next enabled, which the test needs to leave offset 0.
    server_->route("GET", unifiedCasesPath, jsonReply(caseRows(20)));
    server_->route("PATCH", casePath, jsonReply(R"({"error":{"code":"x"}})", 409));
    const struct {
        const char *name;
        Json record;
        const char *preset;
    } cases[] = {
        { "its status", linkedCase(allActions), "closed" },
        { "no status",
            [] {
                // Without a status in the record the form starts with "open", and that value is
                // then sent.
                Json record = linkedCase(allActions);
                record.erase("status");
                return record;
            }(),
            "open" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous pass left this route accepting, so the refusal is put back before each
        // form.
        server_->route("PATCH", casePath, jsonReply(R"({"error":{"code":"x"}})", 409));
        QDialog *dialog = openDetail(detailAnswer(c.record));
        ASSERT_TRUE(dialog);
        // Moves the list to offset 20 behind the open dialog. At offset 0 a reload in place could
        // not be told from a return to the first page.
        page_->list().nextButton()->click();
        ASSERT_TRUE(idle(page_->controller()));
        press(dialog, "editCase");
        EditDialog *form = shownWindow<EditDialog>();
        ASSERT_TRUE(form);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(form->windowTitle(), u"Edit"_qs);
        EXPECT_EQ(form->controller().text(test::fieldIndex(*form, "title")), u"Lease"_qs);
        EXPECT_EQ(form->controller().text(test::fieldIndex(*form, "status")), QString::fromUtf8(c.preset));
        // Counted after the paging above, so that the one read added later is the reload after the
        // save.
        const size_t reads = listReads().size();
        // A refusal stays in the form; the same key goes again.
        EXPECT_FALSE(saveForm(form, { { u"title"_qs, u"Lease renewed"_qs } }));
        server_->route("PATCH", casePath, jsonReply("{}"));
        // No field is changed this time, so the title from the refused try must still be in the
        // form for the body below to match.
        EXPECT_TRUE(saveForm(form, {}));
        // Patches from both passes add up here, so only the last two, the refused and the accepted
        // one, belong to this form.
        const auto patches = requestsTo(casePath, "PATCH");
        ASSERT_GE(patches.size(), 2u);
        const auto last = patches.back();
        EXPECT_EQ(json::parse(last.body), (Json { { "title", "Lease renewed" }, { "status", c.preset } }));
        // With the same key on both tries, the server can recognise the second as a repeat and not
        // as a new edit.
        EXPECT_EQ(last.header("Idempotency-Key"), patches[patches.size() - 2].header("Idempotency-Key"));
        ASSERT_TRUE(processUntil([&] { return listReads().size() == reads + 1; }));
        EXPECT_EQ(queryValue(listReads().back(), "offset"), u"20"_qs);
        closePage();
    }
}

TEST_F(UnifiedCaseDetailTest, ArchiveSendsTheReasonAsASensitiveDeleteAndReloads)
{
    server_->route("DELETE", casePath, jsonReply(R"({"error":{"code":"x"}})", 422));
    QDialog *dialog = openDetail(detailAnswer(linkedCase(allActions)));
    ASSERT_TRUE(dialog);
    press(dialog, "archiveCase");
    EditDialog *form = shownWindow<EditDialog>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), u"Archive"_qs);
    EXPECT_TRUE(form->controller().options().sensitive);
    EXPECT_EQ(form->controller().options().previewText, u"Original branch ownership preserved"_qs);
    EXPECT_EQ(test::fieldKeys(*form), QStringList { u"reason"_qs });
    const size_t reads = listReads().size();
    EXPECT_FALSE(saveForm(form, { { u"reason"_qs, u"Duplicate"_qs } }));
    // A refused archive changed nothing, so it must not reload the list.
    EXPECT_EQ(listReads().size(), reads);
    server_->route("DELETE", casePath, jsonReply("{}"));
    EXPECT_TRUE(saveForm(form, {}));
    const auto deletes = requestsTo(casePath, "DELETE");
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(json::parse(deletes[1].body), (Json { { "reason", "Duplicate" } }));
    EXPECT_EQ(deletes[0].header("Idempotency-Key"), deletes[1].header("Idempotency-Key"));
    // Two missing headers would also compare equal above, so this makes sure a key was sent at
    // all.
    EXPECT_TRUE(deletes[1].header("Idempotency-Key").has_value());
    ASSERT_TRUE(processUntil([&] { return listReads().size() == reads + 1; }));
    // The list was never paged in this test, so its own offset is still 0.
    EXPECT_EQ(queryValue(listReads().back(), "offset"), u"0"_qs);
}

TEST_F(UnifiedCaseDetailTest, PrintingSendsOnlyAPdfToTheDesktop)
{
    const QByteArray printPath = "/api/v1/branches/unified/documents/d-1/print";
    const QByteArray pdf = "%PDF-1.7\nbody";
    // The job takes the document's name; a title alone is not used, so "Lease" prints as
    // document.pdf. The last two cases must print nothing and leave a notice instead.
    const struct {
        const char *name;
        Json document;
        test::FakeReply reply;
        const char *job; // none: nothing printed
        const char *notice;
    } cases[] = {
        { "named", { { "id", "d-1" }, { "name", "lease.pdf" }, { "media_type", "application/pdf" } },
            [&] {
                test::FakeReply reply;
                reply.body = pdf;
                return reply;
            }(),
            "lease.pdf", nullptr },
        { "unnamed", { { "id", "d-1" }, { "title", "Lease" }, { "media_type", "application/pdf" } },
            [&] {
                test::FakeReply reply;
                reply.body = pdf;
                return reply;
            }(),
            "document.pdf", nullptr },
        { "no pdf", { { "id", "d-1" }, { "media_type", "application/pdf" } },
            [] {
                test::FakeReply reply;
                // The document is listed as a PDF, so it gets its print button, but these bytes do
                // not begin with %PDF. What decides is the content that arrives, not the listed
                // type.
                reply.body = "PK\x03\x04 word";
                return reply;
            }(),
            nullptr, "Could not print the document." },
        { "refused", { { "id", "d-1" }, { "media_type", "application/pdf" } },
            jsonReply(R"({"error":{"code":"x"}})", 404), nullptr,
            "This record is unavailable or outside your authorized access." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        desktop_.asked.clear();
        notices_.clear();
        server_->route("GET", printPath, c.reply);
        QDialog *dialog
            = openDetail(detailAnswer(linkedCase(Json::array({ "print" })), Json::array({ c.document })));
        ASSERT_TRUE(dialog);
        // The print path is the same in every pass, so its requests are counted from here.
        const size_t before = requestsTo(printPath).size();
        press(dialog, "printDocument");
        ASSERT_TRUE(processUntil([&] { return requestsTo(printPath).size() == before + 1; }));
        if (c.job) {
            ASSERT_TRUE(processUntil([&] { return !desktop_.asked.isEmpty(); }));
            EXPECT_EQ(desktop_.asked.first().what, u"print"_qs);
            EXPECT_EQ(desktop_.asked.first().name, QString::fromUtf8(c.job));
            // The desktop must receive the very bytes the server sent.
            EXPECT_EQ(desktop_.asked.first().pdf, pdf);
        } else {
            EXPECT_TRUE(noticed(QString::fromUtf8(c.notice)));
            EXPECT_TRUE(desktop_.asked.isEmpty());
        }
        dialog->reject();
        closePage();
    }
}

TEST_F(UnifiedCaseDetailTest, SavingProposesAPlainNameAndWritesWhereTheUserPicks)
{
    const QByteArray contentPath = "/api/v1/branches/unified/documents/d-1/content";
    test::FakeReply bytes;
    bytes.body = "file bytes";
    server_->route("GET", contentPath, bytes);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Each slash becomes an underscore, so ../a/b.pdf is proposed as .._a_b.pdf and cannot point
    // to another folder. A missing name and a bare .. both fall back to "document", without an
    // extension.
    const struct {
        const char *name;
        Json document;
        const char *proposed;
        const char *extension;
    } cases[] = {
        { "path in the name", { { "id", "d-1" }, { "name", "../a/b.pdf" } }, ".._a_b.pdf", "pdf" },
        { "no name", { { "id", "d-1" } }, "document", "" },
        { "dot dot", { { "id", "d-1" }, { "name", ".." } }, "document", "" },
        { "plain", { { "id", "d-1" }, { "name", "lease.docx" } }, "lease.docx", "docx" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        desktop_.asked.clear();
        // Each case writes to its own file, so one left by an earlier pass cannot end the wait
        // below. The target also differs from the proposed name, which shows that the user's
        // choice is what counts.
        const QString target = folder.filePath(QString::fromUtf8(c.name));
        desktop_.saveAs = target;
        QDialog *dialog
            = openDetail(detailAnswer(linkedCase(Json::array({ "download" })), Json::array({ c.document })));
        ASSERT_TRUE(dialog);
        press(dialog, "saveDocument");
        // "file bytes" is 10 bytes long, and a file that does not exist yet has size 0. A new
        // QFileInfo in each try reads the size afresh.
        ASSERT_TRUE(processUntil([&] { return QFileInfo(target).size() == 10; }));
        ASSERT_EQ(desktop_.asked.size(), 1);
        EXPECT_EQ(desktop_.asked[0].what, u"save"_qs);
        EXPECT_EQ(desktop_.asked[0].title, u"Save a copy"_qs);
        EXPECT_EQ(desktop_.asked[0].name, QString::fromUtf8(c.proposed));
        EXPECT_EQ(desktop_.asked[0].extension, QString::fromUtf8(c.extension));
        QFile written(target);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), QByteArray("file bytes"));
        dialog->reject();
        closePage();
    }
}

TEST_F(UnifiedCaseDetailTest, ASaveThatCannotBeWrittenSaysSoAndACancelSaysNothing)
{
    const QByteArray contentPath = "/api/v1/branches/unified/documents/d-1/content";
    test::FakeReply bytes;
    bytes.body = "file bytes";
    server_->route("GET", contentPath, bytes);
    const Json document = { { "id", "d-1" }, { "name", "a.pdf" } };
    // The folder does not exist, so the chosen file cannot be opened for writing although the
    // download itself succeeds.
    desktop_.saveAs = u"/nonexistent-folder/x/a.pdf"_qs;
    QDialog *dialog
        = openDetail(detailAnswer(linkedCase(Json::array({ "download" })), Json::array({ document })));
    ASSERT_TRUE(dialog);
    press(dialog, "saveDocument");
    EXPECT_TRUE(
        noticed(u"The file is available for preview. Saving a copy is not supported by this device."_qs));
    notices_.clear();

    // No path means the user cancelled. The same dialog stays open through all three tries of this
    // test.
    desktop_.saveAs.reset();
    desktop_.asked.clear();
    press(dialog, "saveDocument");
    ASSERT_TRUE(processUntil([&] { return !desktop_.asked.isEmpty(); }));
    // The desktop has been asked by now; the extra 100 ms give a notice the time to appear if a
    // cancel wrongly raised one.
    processUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(notices_.isEmpty());

    // A refused download is its own notice, before any dialog.
    desktop_.asked.clear();
    server_->route("GET", contentPath, jsonReply(R"({"error":{"code":"x"}})", 403));
    press(dialog, "saveDocument");
    EXPECT_TRUE(noticed(u"You do not have permission for this action."_qs));
    EXPECT_TRUE(desktop_.asked.isEmpty());
    dialog->reject();
}

TEST_F(UnifiedCaseDetailTest, InArabicTheDialogReadsRightToLeft)
{
    // Set before openDetail, since both the browser and its dialog are built in there.
    language_ = "ar";
    QDialog *dialog = openDetail(detailAnswer(linkedCase(allActions)));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(test::laidOutRightToLeft(dialog));
    dialog->reject();
}

} // namespace
} // namespace rarade
