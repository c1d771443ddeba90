// Pictures of the announcements in both languages, for a person to look at (RARADE_SCREENSHOT_DIR):
// a page under a side and a modal bulletin, the owner's list, the editor and its preview, and the
// notifications page.
#include "app/platform/bulletin_editor.h"
#include "app/platform/platform_bulletin_host.h"
#include "app/platform/platform_bulletins_page.h"
#include "app/platform/platform_notifications_page.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/json_reply.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <ctime>

namespace rarade {
namespace {

using test::processUntil;

// One item for each placement: modal, side and notification, in Arabic and English. The tests lean
// on these numbers: the list waits for version 4 and the notifications page for three rows.
const char *bulletinsJson = R"({"version": 4, "items": [
  {"id": 7, "revision": 3, "title": "صيانة الخادم الليلة", "body": "سيتوقف الخادم عن العمل من الساعة 23:00 حتى 23:30 لأعمال الصيانة الدورية. يرجى حفظ أعمالكم قبل ذلك.",
   "placement": "modal", "status": "published", "expires_at": "2026-01-08T08:00:00.000Z"},
  {"id": 8, "revision": 1, "title": "New document templates", "body": "Twelve new court templates are ready in the templates library.",
   "placement": "side", "status": "published", "expires_at": "2026-01-08T08:00:00.000Z"},
  {"id": 9, "revision": 2, "title": "تحديث سياسة الخصوصية", "body": "اطلعوا على السياسة المحدثة في صفحة الإعدادات.",
   "placement": "notification", "status": "draft", "expires_at": "2026-01-08T08:00:00.000Z"}
]})";

// Serves the same items as the reader's feed and as the owner's list, to a signed-in platform
// owner.
class BulletinScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Fixes the local zone so that times do not depend on the machine: 08:00Z is 12:00 in
        // Muscat. tzset makes the C library take up the new value.
        qputenv("TZ", "Asia/Muscat");
        tzset();
        signIn(test::userPrincipal(7, "PLATFORM_OWNER", Json::array({ "platform.manage" })));
        server_->route("GET", "/api/v1/platform/control/feed", test::jsonReply(bulletinsJson));
        server_->route("GET", "/api/v1/platform/control/bulletins", test::jsonReply(bulletinsJson));
    }
    // Builds the picture's name from language_, so the loop has to set that first.
    // "bulletins-list" in Arabic gives platform-bulletins-list-ar.
    QString name(const char *what) const
    {
        return QStringLiteral("platform-%1-%2").arg(QLatin1String(what), QLatin1String(language_));
    }
};

// Each round gives two pictures: the modal bulletin over the page with the side card, and the side
// card once the modal one was read.
TEST_F(BulletinScreenshots, APageUnderASideAndAModalBulletin)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        // A fresh vault: the Arabic round's acknowledgement would hide the modal one.
        signIn(test::userPrincipal(7, "PLATFORM_OWNER", Json::array({ "platform.manage" })));
        PlatformBulletinHost &host = open<PlatformBulletinHost>();
        auto *stand = new QWidget;
        auto *column = new QVBoxLayout(stand);
        column->addWidget(new QLabel(QStringLiteral("Cases — القضايا")));
        column->addStretch(1);
        host.setChild(stand);
        host.window()->resize(1280, 720);
        // The first picture needs both bulletins, so the wait goes on until the barrier and the
        // side card exist.
        ASSERT_TRUE(processUntil([&host] { return host.barrier() && host.sideCard(); }));
        save(*host.window(), name("bulletins-overlay"));
        // Reading the modal bulletin takes its barrier away, which leaves the side card for the
        // second picture.
        QTest::mouseClick(
            host.barrier()->findChild<QPushButton *>(QStringLiteral("bulletin-modal-read")), Qt::LeftButton);
        save(*host.window(), name("bulletins-side"));
    }
}

// Walks from the list into the editor and on to its preview, taking a picture at each stop, then
// closes them in the opposite order.
TEST_F(BulletinScreenshots, TheListTheEditorAndItsPreview)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        PlatformBulletinsPage &page = open<PlatformBulletinsPage>();
        page.window()->resize(1280, 720);
        // Version 4 comes from the served items, so reaching it means the list has arrived.
        ASSERT_TRUE(processUntil([&page] { return page.controller().version() == 4; }));
        save(*page.window(), name("bulletins-list"));
        QTest::mouseClick(page.editButtons().front(), Qt::LeftButton);
        // The editor has to be visible and not merely created before it can be pictured.
        ASSERT_TRUE(processUntil(
            [&page] { return page.controller().editor() && page.controller().editor()->isVisible(); }));
        BulletinEditor *editor = page.controller().editor();
        save(*editor, name("bulletins-editor"));
        QTest::mouseClick(editor->previewButton(), Qt::LeftButton);
        ASSERT_TRUE(processUntil([editor] { return editor->preview() && editor->preview()->isVisible(); }));
        save(*editor->preview(), name("bulletins-preview"));
        editor->preview()->close();
        editor->reject();
        // Waits until the controller has let go of the editor, so the next language does not begin
        // with the old one. The pointer held above must not be used after this.
        ASSERT_TRUE(processUntil([&page] { return !page.controller().editor(); }));
    }
}

TEST_F(BulletinScreenshots, TheNotificationsPage)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        PlatformNotificationsPage &page = open<PlatformNotificationsPage>();
        page.window()->resize(1280, 720);
        // The page lists the items of each placement, the modal and side ones included, hence
        // three rows.
        ASSERT_TRUE(processUntil([&page] { return page.controller().items().rowCount() == 3; }));
        save(*page.window(), name("notifications"));
    }
}

} // namespace
} // namespace rarade
