// The owner's announcement list and its editor, and the notifications page, against the platform
// server: the save body, refused and cancelled saves that keep what was typed, and failed reads.
#include "app/modules/owner_password.h"
#include "app/platform/bulletin_editor.h"
#include "app/platform/platform_bulletins_page.h"
#include "app/platform/platform_notifications_page.h"
#include "app/ui/kit/notice_card.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/json_reply.h"
#include "tests/support/run_to_end.h"
#include "tests/support/signed_in_session.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::processUntil;
using test::userPrincipal;

// The list is read with GET and saved with PUT on this one path, so the tests tell the two apart
// by method when they set routes and count requests.
constexpr char listPath[] = "/api/v1/platform/control/bulletins";
constexpr char feedPath[] = "/api/v1/platform/control/feed";
// A label with automatic text format would take this for rich text and draw bold letters and an
// image. Tests expect every character of it back.
constexpr char markup[] = "<b>x</b><img src=qrc:/assets/brand/zirore_vavoz_logo.png>";

// Title and body are derived from the id so that a test can tell records apart by their text:
// listed(5) gives "Notice 5" and "Body of 5".
Json listed(int id, const char *status = "published")
{
    Json record = Json::object();
    record["id"] = id;
    record["title"] = "Notice " + std::to_string(id);
    record["body"] = "Body of " + std::to_string(id);
    record["placement"] = "side";
    record["status"] = status;
    record["expires_at"] = "2026-01-08T08:00:00.000Z";
    return record;
}

// The default version 3 is what a save after a normal load must send back as expected_version.
Json list(Json items, std::optional<int> version = 3)
{
    Json answer = Json::object();
    answer["items"] = std::move(items);
    // Without a version the key is left out altogether instead of being sent as null, which is how
    // a malformed list is made.
    if (version) {
        answer["version"] = *version;
    }
    return answer;
}

class BulletinList : public test::PlatformTest {
protected:
    // A load has ended when the version is no longer 0 or an error is set. A route used with this
    // helper must therefore fail or carry a version other than 0, or the wait cannot succeed.
    PlatformBulletinsPage &openLoaded()
    {
        PlatformBulletinsPage &page = open<PlatformBulletinsPage>();
        EXPECT_TRUE(processUntil(
            [&] { return page.controller().version() != 0 || !page.controller().error().isEmpty(); }));
        test::settleWidgets();
        return page;
    }
    // A click only starts the opening, so this waits until the controller has an editor that is on
    // screen. It returns a value and so can only use EXPECT, not ASSERT: after a failed wait the
    // result may be null.
    BulletinEditor *editorOf(PlatformBulletinsPage &page)
    {
        EXPECT_TRUE(processUntil(
            [&] { return page.controller().editor() && page.controller().editor()->isVisible(); }));
        return page.controller().editor();
    }
    // Gives the body of each save so far, in the order of the recorded requests. A body that is
    // not JSON makes the parse throw and fails the test.
    std::vector<Json> puts() const
    {
        std::vector<Json> bodies;
        for (const test::FakeRequest &request : requestsTo(listPath, "PUT")) {
            bodies.push_back(Json::parse(request.body.toStdString()));
        }
        return bodies;
    }
    // Replaces the whole content of both fields and presses nothing, so placement, status and
    // expiry stay as the editor set them.
    static void type(BulletinEditor *editor, const QString &title, const QString &body)
    {
        editor->titleInput()->setText(title);
        editor->bodyInput()->setPlainText(body);
    }
    // Waits until the save flow has ended.
    static bool settled(PlatformBulletinsPage &page)
    {
        // This is true at once when no save is running. A test that needs the end of a save it has
        // just started first waits for the PUT and only then calls this.
        return processUntil([&] { return !page.controller().saving(); });
    }
    static QString errorText(const QWidget &page)
    {
        // A hidden label counts as no error, even if it still holds an earlier text. Visibility is
        // asked relative to the page, so the state of the window around it does not matter.
        const QLabel *label = test::labelNamed(&page, "bulletins-error");
        return label && label->isVisibleTo(&page) ? label->text() : QString();
    }
};

TEST_F(BulletinList, ANewBulletinGoesWithItsKeysInOrderAndAnExpirySevenDaysAhead)
{
    // Each read fails in this test, so the page has no version from the server when the new
    // bulletin is saved.
    server_->route("GET", listPath, test::jsonReply(R"({"error": "down"})", 503));
    server_->route("PUT", listPath, test::jsonReply(R"({"ok": true})"));
    // Moves the test clock forward by exactly the gap to the wanted moment, down to the
    // milliseconds, so that the expiry can be compared as a full text below.
    time_.advance(Milliseconds(time_.nowUtc().msecsTo(
        QDateTime::fromString(QStringLiteral("2026-03-05T05:07:59.123Z"), Qt::ISODateWithMs))));
    PlatformBulletinsPage &page = openLoaded();
    ASSERT_EQ(errorText(page), u"Could not load announcements");

    // A failed load must not block writing a new announcement.
    QTest::mouseClick(page.newButton(), Qt::LeftButton);
    BulletinEditor *editor = editorOf(page);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->width(), 650);
    EXPECT_EQ(editor->titleInput()->maxLength(), 160);
    // The body is valid here, so only the title of spaces can be what stops the save.
    type(editor, QStringLiteral("   "), QStringLiteral("Tonight"));
    QTest::mouseClick(editor->continueButton(), Qt::LeftButton);
    test::settleWidgets();
    EXPECT_TRUE(editor->isVisible()) << "a title of spaces keeps the editor open";
    EXPECT_TRUE(puts().empty());

    // The outer spaces are there to be trimmed: the body check below expects "Maintenance" and
    // "Tonight at 23:00".
    type(editor, QStringLiteral("  Maintenance  "), QStringLiteral(" Tonight at 23:00 "));
    // Choices are picked by their stored value, not by their label or position, so translated
    // labels or a new order do not break the test.
    editor->placementChoice()->setCurrentIndex(editor->placementChoice()->findData(QStringLiteral("side")));
    editor->statusChoice()->setCurrentIndex(editor->statusChoice()->findData(QStringLiteral("published")));
    QTest::mouseClick(editor->continueButton(), Qt::LeftButton);
    // The PUT is awaited first, because settled() would also be true before the save has begun.
    ASSERT_TRUE(processUntil([&] { return puts().size() == 1; }));
    ASSERT_TRUE(settled(page));
    const Json body = puts().front();
    std::vector<std::string> keys;
    // The keys are collected as parsed and compared in order. The expected order is not
    // alphabetical, so this also needs a Json type that keeps insertion order.
    for (const auto &item : body.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys,
        (std::vector<std::string> { "id", "title", "body", "placement", "status", "expires_at",
            "expected_version", "audience", "tenant_id" }));
    EXPECT_TRUE(body["id"].is_null());
    EXPECT_EQ(body["title"], "Maintenance");
    EXPECT_EQ(body["body"], "Tonight at 23:00");
    EXPECT_EQ(body["placement"], "side");
    EXPECT_EQ(body["status"], "published");
    // Seven days after the clock's 2026-03-05T05:07:59.123Z, with the time of day and the
    // milliseconds unchanged.
    EXPECT_EQ(body["expires_at"], "2026-03-12T05:07:59.123Z");
    EXPECT_EQ(body["expected_version"], 0) << "no good load yet";
    EXPECT_EQ(body["audience"], "all");
    EXPECT_TRUE(body["tenant_id"].is_null());
    EXPECT_TRUE(requestsTo(listPath, "PUT").front().header("Idempotency-Key") == std::nullopt);
    // One read comes from opening the page and one from the end of the save. The second fails like
    // the first but still counts as a request.
    EXPECT_EQ(requestsTo(listPath, "GET").size(), 2u) << "the save reloads";
}

TEST_F(BulletinList, ARefusedSaveKeepsWhatWasTypedForTheNextEditAndACancelledPasswordSendsNothing)
{
    // Each case ends without a saved bulletin, but at a different step: at the PUT, at the
    // password check, or at the password dialog itself.
    struct Case {
        const char *what;
        const char *role;
        // The password dialog is cancelled; else its password is refused (or, for the owner, the PUT).
        bool cancel;
        QString error;
    };
    // The owner's save goes straight to the PUT, which answers 409. The other role is asked for a
    // password first, and neither of its two cases gets as far as the PUT. Only the cancelled one
    // leaves the page without an error.
    const Case cases[] = {
        { "the list changed on the server", "PLATFORM_OWNER", false,
            u"Announcement not saved; check password and reload if the list changed"_qs },
        { "a refused password", "LAWYER", false,
            u"Announcement not saved; check password and reload if the list changed"_qs },
        { "a cancelled password", "LAWYER", true, QString() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case signs in anew and opens its own page, so a text kept by the previous page
        // cannot make this case pass.
        closePage();
        signIn(userPrincipal(7, c.role, Json::array({ "platform.manage" })));
        server_->route("GET", listPath, test::jsonReply(list(Json::array({ listed(5), listed(6) }))));
        server_->route("PUT", listPath, test::jsonReply(R"({"error": "version_conflict"})", 409));
        // With no recent password check on the server, the role that needs one has to see the
        // dialog.
        server_->route("GET", "/api/v1/auth/reauth-status", test::jsonReply(R"({"recent": false})"));
        server_->route("POST", "/api/v1/auth/reauth", test::jsonReply(R"({"error": "bad_password"})", 403));
        // Recorded requests add up over the cases. The owner's case leaves one PUT behind, so the
        // later cases compare with the count at their start and not with zero.
        const size_t before = requestsTo(listPath, "PUT").size();
        PlatformBulletinsPage &page = openLoaded();
        ASSERT_EQ(page.editButtons().size(), 2);
        QTest::mouseClick(page.editButtons().front(), Qt::LeftButton);
        BulletinEditor *editor = editorOf(page);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->titleInput()->text(), u"Notice 5");
        type(editor, QStringLiteral("Changed title"), QStringLiteral("A long text typed once"));
        QTest::mouseClick(editor->continueButton(), Qt::LeftButton);
        if (QLatin1String(c.role) == QLatin1String("LAWYER")) {
            OwnerPasswordDialog *dialog = nullptr;
            // The dialog appears some time after the click. The condition stores the pointer as it
            // looks, so once the wait succeeds the dialog is ready for use.
            ASSERT_TRUE(
                processUntil([&] { return (dialog = page.findChild<OwnerPasswordDialog *>()) != nullptr; }));
            if (c.cancel) {
                dialog->reject();
            } else {
                // The text itself does not matter, since the route above answers 403 to whatever
                // is sent.
                dialog->field()->setText(QStringLiteral("wrong"));
                dialog->findChild<QPushButton *>(QStringLiteral("confirm"))->click();
            }
        }
        // Both conditions are needed: the flow is over only when the editor is gone and no save is
        // running. Checking the error earlier could find it not yet set.
        ASSERT_TRUE(processUntil(
            [&] { return page.controller().editor() == nullptr && !page.controller().saving(); }));
        test::settleWidgets();
        EXPECT_EQ(errorText(page), c.error);
        if (c.cancel || QLatin1String(c.role) == QLatin1String("LAWYER")) {
            EXPECT_EQ(requestsTo(listPath, "PUT").size(), before);
        }
        // The same bulletin is opened again without a reload by the user. The server still lists
        // "Notice 5", so the typed title can only come from the kept text.
        QTest::mouseClick(page.editButtons().front(), Qt::LeftButton);
        editor = editorOf(page);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->titleInput()->text(), u"Changed title");
        EXPECT_EQ(editor->bodyInput()->toPlainText(), u"A long text typed once");
        editor->reject();
        ASSERT_TRUE(processUntil([&] { return page.controller().editor() == nullptr; }));
        // The kept text belongs to bulletin 5 alone. The second button opens bulletin 6, which
        // must show its listed title.
        QTest::mouseClick(page.editButtons().back(), Qt::LeftButton);
        editor = editorOf(page);
        EXPECT_EQ(editor->titleInput()->text(), u"Notice 6") << "another bulletin opens as listed";
        editor->reject();
        ASSERT_TRUE(processUntil([&] { return page.controller().editor() == nullptr; }));
    }
}

// A kept text is dropped in two ways, tried in turn: a reload whose list no longer has the
// bulletin, and a save that the server accepts.
TEST_F(BulletinList, ASavedOrVanishedBulletinForgetsWhatWasTyped)
{
    server_->route("GET", listPath, test::jsonReply(list(Json::array({ listed(5) }))));
    server_->route("PUT", listPath, test::jsonReply(R"({"error": "version_conflict"})", 409));
    PlatformBulletinsPage &page = openLoaded();
    QTest::mouseClick(page.editButtons().front(), Qt::LeftButton);
    type(editorOf(page), QStringLiteral("Typed"), QStringLiteral("Typed body"));
    QTest::mouseClick(page.controller().editor()->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(
        processUntil([&] { return page.controller().editor() == nullptr && !page.controller().saving(); }));
    // Confirms that the refused save did keep a text under the bulletin's id. Without this the
    // later check that it is gone would prove nothing.
    ASSERT_TRUE(page.controller().keptDraft(QStringLiteral("5")).has_value());

    // Bulletin 5 is missing from this list, and the version goes from 3 to 4 so that the wait
    // below can see the new list arrive.
    server_->route("GET", listPath, test::jsonReply(list(Json::array({ listed(6) }), 4)));
    QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return page.controller().version() == 4; }));
    EXPECT_FALSE(page.controller().keptDraft(QStringLiteral("5")).has_value());

    server_->route("PUT", listPath, test::jsonReply(R"({"ok": true})"));
    QTest::mouseClick(page.newButton(), Qt::LeftButton);
    type(editorOf(page), QStringLiteral("New one"), QStringLiteral("Body"));
    QTest::mouseClick(page.controller().editor()->continueButton(), Qt::LeftButton);
    // The count is two because the refused save of bulletin 5 also reached the server.
    ASSERT_TRUE(processUntil([&] { return requestsTo(listPath, "PUT").size() == 2; }));
    ASSERT_TRUE(settled(page));
    // The save must carry the version of the latest good load, 4, and not the 3 from when the page
    // opened.
    EXPECT_EQ(puts().back()["expected_version"], 4);
    // A new bulletin has no id yet, so its text is looked up with an empty key.
    EXPECT_FALSE(page.controller().keptDraft(QString()).has_value());
}

TEST_F(BulletinList, AListWithoutVersionFailsAndKeepsTheItems)
{
    server_->route("GET", listPath, test::jsonReply(list(Json::array({ listed(5) }))));
    PlatformBulletinsPage &page = openLoaded();
    ASSERT_EQ(page.editButtons().size(), 1);
    // This answer has two items but no version. Were its items taken over, the page would show two
    // edit buttons instead of one.
    server_->route(
        "GET", listPath, test::jsonReply(list(Json::array({ listed(6), listed(7) }), std::nullopt)));
    QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
    // The version is not expected to change here, so the error is the only sign that the reload
    // has ended.
    ASSERT_TRUE(processUntil([&] { return !page.controller().error().isEmpty(); }));
    test::settleWidgets();
    EXPECT_EQ(errorText(page), u"Could not load announcements");
    EXPECT_EQ(page.editButtons().size(), 1);
    EXPECT_EQ(page.controller().version(), 3);
}

TEST_F(BulletinList, AStatusOutsideTheTableIsOfferedAndSentBackUnchanged)
{
    server_->route("GET", listPath, test::jsonReply(list(Json::array({ listed(5, "archived") }))));
    server_->route("PUT", listPath, test::jsonReply(R"({"ok": true})"));
    PlatformBulletinsPage &page = openLoaded();
    QTest::mouseClick(page.editButtons().front(), Qt::LeftButton);
    BulletinEditor *editor = editorOf(page);
    // The listed status is added to the choices, which makes four. It has no label of its own, so
    // the combo box shows the raw value.
    EXPECT_EQ(editor->statusChoice()->count(), 4);
    EXPECT_EQ(editor->statusChoice()->currentText(), u"archived");
    // Nothing is edited before the save. An unknown status must survive it and not fall back to
    // one of the known ones.
    QTest::mouseClick(editor->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return puts().size() == 1; }));
    EXPECT_EQ(puts().front()["status"], "archived");
    EXPECT_EQ(puts().front()["id"], 5);
    EXPECT_EQ(puts().front()["expected_version"], 3);
}

TEST_F(BulletinList, ServerTextShowsAsItsCharactersOnTheCardAndThePreviewAndLaysOutInArabic)
{
    // The language is set before the page opens, since the page is checked in the state it has
    // right after opening.
    language_ = "ar";
    Json record = listed(5);
    record["title"] = markup;
    record["body"] = markup;
    server_->route("GET", listPath, test::jsonReply(list(Json::array({ record }))));
    PlatformBulletinsPage &page = openLoaded();
    const QLabel *title = test::labelNamed(&page, "bulletin-card-title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QString::fromUtf8(markup));
    // The text alone proves little, because a label returns the same string even when it draws it
    // as rich text. The format is what shows that the tags are not interpreted.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(
        test::labelNamed(&page, "bulletins-title")->text(), u"الإعلانات المهمة والبث الجانبي والإشعارات");
    EXPECT_TRUE(test::laidOutRightToLeft(page.findChild<QWidget *>(QStringLiteral("bulletins-list"))));

    QTest::mouseClick(page.editButtons().front(), Qt::LeftButton);
    BulletinEditor *editor = editorOf(page);
    // The editor is a window with its own title, so its direction and language are checked apart
    // from the page's.
    EXPECT_EQ(editor->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(editor->windowTitle(), u"تحرير ومعاينة الإعلان");
    QTest::mouseClick(editor->previewButton(), Qt::LeftButton);
    // The preview is another window that opens after the click. Its contents are looked up only
    // once it is visible.
    ASSERT_TRUE(processUntil([&] { return editor->preview() && editor->preview()->isVisible(); }));
    QDialog *preview = editor->preview();
    const QLabel *shown = preview->findChild<QLabel *>(QStringLiteral("bulletin-preview-title"));
    EXPECT_EQ(shown->text(), QString::fromUtf8(markup));
    EXPECT_EQ(shown->textFormat(), Qt::PlainText);
    EXPECT_EQ(preview->findChild<QPlainTextEdit *>(QStringLiteral("bulletin-preview-body"))->toPlainText(),
        QString::fromUtf8(markup));
    // Looking at the preview must not save anything.
    EXPECT_TRUE(requestsTo(listPath, "PUT").empty());
    preview->close();
    editor->reject();
}

class NotificationsList : public test::PlatformTest { };

TEST_F(NotificationsList, ListsEveryFedBulletinAndTellsWhenNoneOrTheReadFailed)
{
    // This bulletin will be marked as dismissed below, while the other one carries the markup. The
    // page has to list both.
    Json dismissed = listed(7);
    dismissed["revision"] = 3;
    dismissed["placement"] = "modal";
    Json plain = listed(8);
    plain["title"] = markup;
    plain["body"] = markup;
    // The same vault is given to the session and written to by the test, so the dismissal is
    // stored where the signed-in session would find it.
    auto vault = test::startedVault(*server_);
    signIn(platformOwner(), vault);
    // The key includes the address of the session's own server, so it can only be put together
    // after signing in.
    const QString key
        = QStringLiteral("platform-bulletin:") + session_->api().server() + QStringLiteral(":12345:7:7:3");
    // The write has to finish before the page opens. Otherwise the bulletin could be listed merely
    // because the mark came too late.
    test::runToEnd(vault->write(key, QStringLiteral("dismissed")));
    test::FakeReply held = test::jsonReply(list(Json::array({ dismissed, plain })));
    // Holding the answer back gives a stable moment in which the page has asked but knows nothing
    // yet.
    held.holdUntilReleased = true;
    server_->route("GET", feedPath, held);
    PlatformNotificationsPage &page = open<PlatformNotificationsPage>();
    ASSERT_TRUE(processUntil([&] { return requestsTo(feedPath, "GET").size() == 1; }));
    // Until the first answer arrives the page already shows the text for an empty list.
    EXPECT_TRUE(test::labelNamed(&page, "notifications-empty")->isVisibleTo(&page));
    EXPECT_EQ(test::labelNamed(&page, "notifications-empty")->text(), u"No published notifications");
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return page.findChildren<RaradeNoticeCard *>().size() == 2; }));
    test::settleWidgets();
    EXPECT_FALSE(test::labelNamed(&page, "notifications-empty")->isVisibleTo(&page));
    const QStringList texts = test::shownTexts(&page);
    EXPECT_TRUE(texts.contains(u"Notice 7"_qs)) << "a dismissed bulletin is listed";
    EXPECT_TRUE(texts.contains(QString::fromUtf8(markup)));
    // No pending timer means that the page does not arrange to read the feed again by itself.
    EXPECT_EQ(time_.pendingTimers(), 0) << "no timer";

    closePage();
    server_->route("GET", feedPath, test::jsonReply(R"({"error": "down"})", 503));
    PlatformNotificationsPage &failed = open<PlatformNotificationsPage>();
    ASSERT_TRUE(processUntil([&] { return !failed.controller().error().isEmpty(); }));
    test::settleWidgets();
    EXPECT_EQ(test::labelNamed(&failed, "notifications-error")->text(), u"Could not load notifications");
    // After a failed first read there are no items, so the error and the text for an empty list
    // stand side by side.
    EXPECT_TRUE(test::labelNamed(&failed, "notifications-empty")->isVisibleTo(&failed));
}

} // namespace
} // namespace rarade
