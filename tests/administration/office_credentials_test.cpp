// The office's licences and lawyer cards in the employee affairs hub: the form of each kind, new
// and renewed, attaching a file through the scripted picker, and saving an attachment under its
// own type through the scripted desktop, with the failures of each step.
#include "app/administration/office_credentials.h"
#include "tests/administration/administration_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

namespace rarade {
namespace {

using test::bodyOf;
using test::hubPath;
using test::jsonReply;
using test::processUntil;

// Both ids name a record and also the path of its attachment or renewal, so a route set for one of
// them answers only for that record.
const char *const licenseId = "a1b2c3d4-0000-4000-8000-000000000001";
const char *const cardId = "a1b2c3d4-0000-4000-8000-000000000002";

// The tests work through the base fixture's scripted parts: server_ answers the routes, picked_
// stands for the file picker and desktop_ for the save dialog.
class OfficeCredentialsTest : public test::AdministrationTest {
protected:
    AdministrationPage &section(int number)
    {
        // The section is set on the controller rather than by a click, and the loop must then
        // settle, because the rows of the new section are not on the page straight away.
        AdministrationPage &page = hub();
        page.controller().setSection(number);
        test::settleWidgets();
        return page;
    }
    // The row buttons of this name in the section shown. A redraw's new section shows on the loop's
    // next turns.
    static QList<QToolButton *> buttons(AdministrationPage &page, const char *name)
    {
        // Look the buttons up again after each redraw instead of keeping the list, as the pointers
        // belong to the widgets of the section shown. A missing section fails the test but yields
        // an empty list, since an ASSERT cannot leave a function that returns a value.
        test::settleWidgets();
        QWidget *section = named(&page, "credentialSection");
        EXPECT_TRUE(section);
        return section ? section->findChildren<QToolButton *>(QString::fromLatin1(name))
                       : QList<QToolButton *>();
    }
    // Compared before and after an action, this count tells whether the action made the page read
    // its data again.
    int hubLoads() const { return int(requestsTo(hubPath("/administration/me")).size()); }
};

TEST_F(OfficeCredentialsTest, ANewCredentialPostsItsKindAndARenewalPutsItsOwn)
{
    // A new credential goes to the collection and a renewal to the record's own path, so a request
    // sent the wrong way finds no match in the checks below.
    server_->route("POST", hubPath("/administration/credentials"), jsonReply(R"({"id": "n1"})", 201));
    const QByteArray cardPath = hubPath("/administration/credentials/") + cardId;
    server_->route("PUT", cardPath, jsonReply(R"({"id": "x"})"));
    // The keys are compared as a list, so the order of the form's fields counts as well as their
    // names. The licence has no user_id, neither as a field nor in its body.
    const struct {
        int section;
        bool renew;
        const char *title;
        QStringList keys;
        Json body;
    } cases[] = {
        { 1, false, "Office license", { QStringLiteral("title"), QStringLiteral("expires_on") },
            Json { { "title", "Municipality licence" }, { "expires_on", "2027-01-31" },
                { "kind", "license" } } },
        { 2, false, "Lawyer card",
            { QStringLiteral("title"), QStringLiteral("user_id"), QStringLiteral("expires_on") },
            Json { { "title", "Municipality licence" }, { "user_id", "u7" }, { "expires_on", "2027-01-31" },
                { "kind", "lawyer_card" } } },
        { 2, true, "Lawyer card",
            { QStringLiteral("title"), QStringLiteral("user_id"), QStringLiteral("expires_on") },
            Json { { "title", "Municipality licence" }, { "user_id", "u7" }, { "expires_on", "2027-01-31" },
                { "kind", "lawyer_card" } } },
    };
    for (const auto &c : cases) {
        // The trace number is the section times ten plus the renewal flag: 10 for the licence, 20
        // for the new card and 21 for the renewed one.
        SCOPED_TRACE(c.section * 10 + c.renew);
        // The previous case's page goes first, so that its widgets cannot be mistaken for those of
        // this case.
        closePage();
        // The list holds a single lawyer card, which gives section 2 exactly one row to renew and
        // leaves section 1 without any.
        server_->route("GET", hubPath("/administration/credentials"),
            jsonReply(Json { { "items", Json::array({ [] {
                                  Json card
                                      = test::credentialRecord(cardId, "lawyer_card", "Supreme court card");
                                  card["user_id"] = "u7";
                                  return card;
                              }() }) } }));
        AdministrationPage &page = section(c.section);
        if (c.renew) {
            // The count is asserted before front() is used, which would be undefined on an empty
            // list.
            ASSERT_EQ(buttons(page, "renewCredential").size(), 1);
            click(buttons(page, "renewCredential").front());
        } else {
            click(named<QPushButton>(&page, "addCredential"));
        }
        // The dialog opens on a later turn of the loop; shownWindow waits for it and gives null if
        // it never appears.
        auto *dialog = test::shownWindow<EditDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(c.title));
        QStringList keys;
        for (const FieldSpec &field : dialog->controller().fields()) {
            keys << field.key;
        }
        EXPECT_EQ(keys, c.keys);
        // A renewal starts from the record: its title, its user and its expiry are already in the
        // form. Field 1 is user_id here, and it holds a picked id instead of typed text.
        if (c.renew) {
            EXPECT_EQ(test::fieldText(dialog, "title"), QStringLiteral("Supreme court card"));
            EXPECT_EQ(dialog->controller().pickedId(1), QStringLiteral("u7"));
            EXPECT_EQ(test::fieldText(dialog, "expires_on"), QStringLiteral("2026-03-31"));
        }
        // Both values differ from those the renewed card began with, so the body proves that the
        // typed text was sent and not the old record.
        url::QueryItems typed { { QStringLiteral("title"), QStringLiteral("Municipality licence") },
            { QStringLiteral("expires_on"), QStringLiteral("2027-01-31") } };
        // Only a new card needs the pick. The renewed card keeps u7 from its record, and in the
        // licence form field 1 is expires_on, which takes no user.
        if (!c.renew && c.section == 2) {
            dialog->controller().pick(1, QStringLiteral("u7"), QStringLiteral("Ahmed Al-Said"));
        }
        ASSERT_TRUE(test::saveForm(dialog, typed));
        // The two new credentials post to the same path of the same server, so the last request is
        // the one that belongs to this case.
        const auto sent = c.renew ? requestsTo(cardPath, "PUT")
                                  : requestsTo(hubPath("/administration/credentials"), "POST");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(bodyOf(sent.back()), c.body);
        EXPECT_TRUE(test::isRequestKey(test::keyOf(sent.back())));
    }
}

TEST_F(OfficeCredentialsTest, OnlyARecordWithAnAttachmentOffersToOpenIt)
{
    AdministrationPage &page = section(1);
    EXPECT_EQ(buttons(page, "openCredential").size(), 1);
    EXPECT_EQ(buttons(page, "openCredential").front()->toolTip(), QStringLiteral("Open attachment"));
    // The card has no attachment: its row can still be renewed and given a file, but there is
    // nothing to open.
    page.controller().setSection(2);
    test::settleWidgets();
    EXPECT_EQ(buttons(page, "renewCredential").size(), 1);
    EXPECT_EQ(buttons(page, "attachCredential").size(), 1);
    EXPECT_TRUE(buttons(page, "openCredential").isEmpty());
}

TEST_F(OfficeCredentialsTest, AnAttachmentIsUploadedOnlyWhenAFileWithBytesWasPicked)
{
    const QByteArray path = test::attachmentPathOf(licenseId);
    server_->route("POST", path, jsonReply(R"({"has_attachment": true})"));
    AdministrationPage &page = section(1);
    // The picker's three outcomes: no file at all, a file of zero bytes, and a file with content.
    // Only the last may reach the server, and the first two are not errors either.
    const struct {
        const char *what;
        std::optional<PickedFile> picked;
        bool sent;
    } cases[] = {
        { "cancelled", std::nullopt, false },
        { "empty", file(QByteArray()), false },
        { "a scan", file(QByteArray("%PDF-1.7 scan")), true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The picker hands out next when it is asked and counts the calls in asked. Waiting for
        // that count proves that the click reached the picker, so a missing upload is not just a
        // click that did nothing.
        picked_->next = c.picked;
        const int asked = picked_->asked;
        const int loads = hubLoads();
        const auto uploads = requestsTo(path, "POST").size();
        click(buttons(page, "attachCredential").front());
        ASSERT_TRUE(processUntil([&] { return picked_->asked == asked + 1; }));
        if (c.sent) {
            // The reload comes after the upload has been answered, so once it is counted the
            // upload must be among the requests.
            ASSERT_TRUE(processUntil([&] { return hubLoads() == loads + 1; }));
            ASSERT_TRUE(settled(page));
            const auto sent = requestsTo(path, "POST");
            ASSERT_EQ(sent.size(), uploads + 1);
            // The upload is a multipart body, so the file name and the bytes are looked for inside
            // it rather than compared with the whole.
            EXPECT_TRUE(sent.back().body.contains("filename=\"diploma.pdf\""));
            EXPECT_TRUE(sent.back().body.contains("%PDF-1.7 scan"));
        } else {
            // With nothing expected there is no condition to wait for; the loop is settled first,
            // so that a wrongly sent request would have had its chance to show.
            test::settleWidgets();
            EXPECT_EQ(requestsTo(path, "POST").size(), uploads);
            EXPECT_EQ(hubLoads(), loads);
        }
        EXPECT_TRUE(page.errorLabel()->isHidden());
    }
}

TEST_F(OfficeCredentialsTest, AnAttachmentIsOfferedUnderItsTitleAndItsOwnType)
{
    QTemporaryDir folder;
    // The title holds a slash, which cannot stand in a file name. The offered name has an
    // underscore in its place: a/b becomes a_b.
    server_->route("GET", hubPath("/administration/credentials"),
        jsonReply(Json {
            { "items", Json::array({ test::credentialRecord(licenseId, "license", "a/b", true) }) } }));
    // The record and its title stay the same and only the body changes, so the extension can come
    // only from the leading bytes. The explicit length of 8 takes in exactly the bytes written
    // out.
    const struct {
        QByteArray bytes;
        const char *name;
        const char *extension;
    } cases[] = {
        { QByteArray("%PDF-1.4 licence"), "a_b.pdf", "pdf" },
        { QByteArray("\x89PNG\r\n\x1a\n", 8), "a_b.png", "png" },
        { QByteArray("\xff\xd8\xff\xe0JFIF", 8), "a_b.jpg", "jpg" },
    };
    AdministrationPage &page = section(1);
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The route is replaced while the page stays open, which works because the bytes are
        // fetched at the click and not with the list.
        server_->route("GET", test::attachmentPathOf(licenseId), test::FakeReply { .body = c.bytes });
        // Each case saves under a new name, saved-1 to saved-3, so the wait for the file cannot be
        // met by the one before. The chosen path is used as given, without an extension added.
        const QString target = folder.filePath(QStringLiteral("saved-%1").arg(++n));
        desktop_.saveAs = target;
        const auto asked = desktop_.asked.size();
        click(buttons(page, "openCredential").front());
        ASSERT_TRUE(processUntil([&] { return desktop_.asked.size() > asked && QFile::exists(target); }));
        EXPECT_EQ(desktop_.asked.back().name, QLatin1String(c.name));
        EXPECT_EQ(desktop_.asked.back().extension, QLatin1String(c.extension));
        QFile written(target);
        // The file can exist before all its bytes are in it, so its size is awaited before it is
        // read.
        ASSERT_TRUE(processUntil([&] { return written.size() == c.bytes.size(); }));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), c.bytes);
    }
}

TEST_F(OfficeCredentialsTest, ACancelledSaveWritesNothingAndAFailedWriteSaysSo)
{
    server_->route("GET", test::attachmentPathOf(licenseId), test::FakeReply { .body = "%PDF-1.4 body" });
    QTemporaryDir folder;
    // A folder that cannot be written to: its parent is a file.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    // Opening for writing creates the file. A path below it then fails for every user, even one
    // whom folder permissions would not stop.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The cancelled save comes first, while the page has not yet shown an error; after the failing
    // one the label would no longer prove anything.
    const struct {
        std::optional<QString> target;
        bool error;
    } cases[] = { { std::nullopt, false }, { blocker.fileName() + QStringLiteral("/licence.pdf"), true } };
    AdministrationPage &page = section(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        desktop_.saveAs = c.target;
        const auto asked = desktop_.asked.size();
        const int loads = hubLoads();
        click(buttons(page, "openCredential").front());
        ASSERT_TRUE(processUntil([&] { return desktop_.asked.size() > asked; }));
        if (c.error) {
            ASSERT_TRUE(processUntil([&] { return !page.errorLabel()->isHidden(); }));
            EXPECT_EQ(page.errorLabel()->text(), context().strings()(QStringLiteral("saveCopyUnavailable")));
        } else {
            test::settleWidgets();
            EXPECT_TRUE(page.errorLabel()->isHidden());
        }
        // The folder still holds the blocker alone, so neither case left a file behind, not even a
        // partial one.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("blocker") });
        EXPECT_EQ(hubLoads(), loads);
    }
}

TEST_F(OfficeCredentialsTest, ARefusedTransferOrAnUnreadableFileShowsItsTextWithoutAReload)
{
    // Download and upload share one path and are told apart by their method, each with its own
    // refusal.
    server_->route(
        "GET", test::attachmentPathOf(licenseId), jsonReply(R"({"error":{"code":"forbidden"}})", 403));
    server_->route("POST", test::attachmentPathOf(licenseId), jsonReply(R"({"error":{"code":"x"}})", 404));
    // The picked file has a name and a path but nothing on disk, so the failure lies in reading
    // it. Its text differs from that of the refused upload, which keeps the two apart.
    PickedFile unreadable;
    unreadable.name = QStringLiteral("gone.pdf");
    unreadable.path = QStringLiteral("/nonexistent/folder/gone.pdf");
    const struct {
        const char *what;
        const char *button;
        std::optional<PickedFile> picked;
        const char *text;
    } cases[] = {
        { "download", "openCredential", std::nullopt, "You do not have permission for this action." },
        { "upload", "attachCredential", file("%PDF-1.4 scan"),
            "This record is unavailable or outside your authorized access." },
        { "unreadable", "attachCredential", unreadable, "The request could not be completed." },
    };
    AdministrationPage &page = section(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        picked_->next = c.picked;
        const int loads = hubLoads();
        const QList<QToolButton *> found = buttons(page, c.button);
        ASSERT_FALSE(found.isEmpty());
        click(found.front());
        // The page is shared and its label may still show the last case's error, so the wait is
        // for this case's text, which differs in all three, and not merely for a visible label.
        ASSERT_TRUE(processUntil([&] { return page.errorLabel()->text() == QString::fromLatin1(c.text); }));
        EXPECT_FALSE(page.errorLabel()->isHidden());
        EXPECT_EQ(hubLoads(), loads);
        // A refused download ends before the save dialog, so the user is not asked where to put a
        // file that never came.
        EXPECT_TRUE(desktop_.asked.isEmpty());
    }
}

} // namespace
} // namespace rarade
