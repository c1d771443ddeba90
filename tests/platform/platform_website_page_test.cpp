// The public website's editor against the platform server: what a read fills in, the write body and
// its version, the messages, and a reload that holds every control so no save overlaps it.
#include "app/platform/platform_website_page.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/json_reply.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::processUntil;

constexpr char websitePath[] = "/api/v1/platform/website";
// Text that a rich text widget would render as bold type and an image. An input showing it
// character for character proves that the draft is treated as plain text.
constexpr char markup[] = "<b>x</b><img src=qrc:/assets/brand/zirore_vavoz_logo.png>";
constexpr char16_t saveFailed[]
    = u"تعذر الحفظ. تحقق من البريد والأرقام الدولية، وحداثة تسجيل الدخول. إذا عدّل شخص "
      u"آخر الإعدادات أعد تحميلها أولاً.";

// The download value is a Json and not a bool, so that a test can send a text, a number or null in
// its place.
Json settings(int version, Json download = true)
{
    Json draft = Json::object();
    draft["title"] = "زيزيف لإدارة المكاتب";
    draft["description"] = "برنامج متكامل لإدارة مكاتب المحاماة";
    draft["phone"] = "+96890000000";
    draft["whatsapp"] = "+96891111111";
    draft["email"] = "hello@zeziv.om";
    draft["public_windows_download"] = std::move(download);
    return Json { { "version", version }, { "draft", std::move(draft) } };
}

// Opens the editor on a routed answer, presses its buttons and reads back what reached the server.
// Its tests change the PUT route between presses, so each save meets the answer meant for it.
class PlatformWebsite : public test::PlatformTest {
protected:
    PlatformWebsitePage &openLoaded(const Json &answer, int status = 200)
    {
        // The route is set before the page opens, since the page reads its settings as it opens. A
        // failing status also ends the loading, so the same wait serves both outcomes.
        server_->route("GET", websitePath, test::jsonReply(answer, status));
        PlatformWebsitePage &page = open<PlatformWebsitePage>();
        EXPECT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        test::settleWidgets();
        return page;
    }
    // Returns void because the ASSERT macros need it. A failed assertion leaves only this helper,
    // and the test body goes on.
    static void press(PlatformWebsitePage &page, QPushButton *button)
    {
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        test::settleWidgets();
    }
    static QString message(const PlatformWebsitePage &page)
    {
        return test::labelNamed(&page, "website-message")->text();
    }
    // Parses the bodies in the order the server received them, so index 0 is the first save of the
    // test.
    std::vector<Json> puts() const
    {
        std::vector<Json> bodies;
        for (const test::FakeRequest &request : requestsTo(websitePath, "PUT")) {
            bodies.push_back(Json::parse(request.body.toStdString()));
        }
        return bodies;
    }
};

TEST_F(PlatformWebsite, OnlyTheValueTrueTurnsTheDownloadOn)
{
    const struct {
        const char *what;
        Json value;
        bool on;
    } cases[] = {
        { "true", true, true },
        { "the text true", "true", false },
        { "one", 1, false },
        { "null", nullptr, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Closes the page of the previous case, so that the switch state comes from this case's
        // answer alone.
        closePage();
        PlatformWebsitePage &page = openLoaded(settings(3, c.value));
        EXPECT_EQ(page.downloadSwitch()->isChecked(), c.on);
    }
}

TEST_F(PlatformWebsite, AReadFillsTheInputsAndAnAbsentOrNullTextReadsEmpty)
{
    Json answer = settings(3);
    // The three ways a text can differ from a plain one: the email is missing, the phone is null
    // and the title carries markup. Inputs 0 to 4 are title, description, phone, WhatsApp and
    // email.
    answer["draft"].erase("email");
    answer["draft"]["phone"] = nullptr;
    answer["draft"]["title"] = markup;
    PlatformWebsitePage &page = openLoaded(answer);
    EXPECT_EQ(page.input(0)->toPlainText(), QString::fromUtf8(markup)) << "the draft shows its characters";
    EXPECT_EQ(page.input(1)->toPlainText(), u"برنامج متكامل لإدارة مكاتب المحاماة");
    EXPECT_EQ(page.input(2)->toPlainText(), QString());
    EXPECT_EQ(page.input(3)->toPlainText(), u"+96891111111");
    EXPECT_EQ(page.input(4)->toPlainText(), QString());
    EXPECT_EQ(page.controller().version(), 3);
    EXPECT_EQ(message(page), QString());
    // Eight lines against two would be a ratio of four; asking for more than three leaves room for
    // the frame and margins that both inputs have.
    EXPECT_GT(page.input(1)->height(), 3 * page.input(0)->height()) << "eight lines against two";
}

TEST_F(PlatformWebsite, ASaveSendsTrimmedTextsAndTheApprovalTheVersionTheSaveReturned)
{
    // Starts with the download off, so the click below turns it on and the body must carry true.
    PlatformWebsitePage &page = openLoaded(settings(3, false));
    page.input(0)->setPlainText(QStringLiteral("  عنوان جديد \n"));
    page.input(4)->setPlainText(QStringLiteral(" info@zeziv.om "));
    page.downloadSwitch()->click();
    // The server answers with version 4, and the approval further down must send that number and
    // not the 3 that was read.
    server_->route("PUT", websitePath, test::jsonReply(R"({"version": 4})"));
    press(page, page.draftButton());
    ASSERT_EQ(puts().size(), 1u);
    // The whole body is compared, so a field too many fails as well as a missing one. The title
    // and email arrive without their outer spaces and line break.
    EXPECT_EQ(
        puts()[0], Json::parse(R"({"expected_version": 3, "publish": false, "content": {"title": "عنوان جديد",
          "description": "برنامج متكامل لإدارة مكاتب المحاماة", "phone": "+96890000000",
          "whatsapp": "+96891111111", "email": "info@zeziv.om", "public_windows_download": true}})"));
    EXPECT_FALSE(requestsTo(websitePath, "PUT").front().header("Idempotency-Key").has_value());
    EXPECT_EQ(message(page), u"حُفظت المسودة دون تغيير الموقع.");
    EXPECT_EQ(page.input(0)->toPlainText(), u"  عنوان جديد \n") << "the page keeps what was typed";

    server_->route("PUT", websitePath, test::jsonReply(R"({"version": 5})"));
    press(page, page.approveButton());
    ASSERT_EQ(puts().size(), 2u);
    // The page takes over the version of each save's answer: 3 was read, 4 came from the draft and
    // is expected here, and 5 is held afterwards.
    EXPECT_EQ(puts()[1]["expected_version"], 4);
    EXPECT_EQ(puts()[1]["publish"], true);
    EXPECT_EQ(message(page), u"تم اعتماد محتوى الموقع.");
    EXPECT_EQ(page.controller().version(), 5);
}

TEST_F(PlatformWebsite, AFailedReadLetsASaveSendVersionZeroAndAFailedSaveKeepsEverything)
{
    // After a 503 there is no version to hold, so the controller stays at 0 and the save sends
    // expected_version 0. It is then up to the server to accept or refuse that.
    PlatformWebsitePage &page = openLoaded(Json::parse(R"({"error": "down"})"), 503);
    EXPECT_EQ(message(page), u"تعذر تحميل إعدادات الموقع. أعد المحاولة.");
    EXPECT_TRUE(page.draftButton()->isEnabled()) << "the owner may retry";
    page.input(0)->setPlainText(QStringLiteral("عنوان"));
    server_->route("PUT", websitePath, test::jsonReply(R"({"error": "invalid_phone"})", 422));
    press(page, page.draftButton());
    ASSERT_EQ(puts().size(), 1u);
    EXPECT_EQ(puts()[0]["expected_version"], 0);
    // The page shows its one general text for a failed save; the server's own "invalid_phone" does
    // not appear.
    EXPECT_EQ(message(page), QString::fromUtf16(saveFailed));
    EXPECT_EQ(page.input(0)->toPlainText(), u"عنوان");
    EXPECT_EQ(page.controller().version(), 0);

    closePage();
    // A 200 answer without a version counts as a failed read, and its title "x" must not reach the
    // input either.
    PlatformWebsitePage &unversioned = openLoaded(Json::parse(R"({"draft": {"title": "x"}})"));
    EXPECT_EQ(message(unversioned), u"تعذر تحميل إعدادات الموقع. أعد المحاولة.")
        << "an answer without its version";
    EXPECT_EQ(unversioned.input(0)->toPlainText(), QString());
}

TEST_F(PlatformWebsite, AReloadHoldsEveryControlSoNoSaveOverlapsIt)
{
    PlatformWebsitePage &page = openLoaded(settings(3));
    // The held answer carries version 7 against the 3 already shown, so the version tells whether
    // the reload has been taken in.
    test::FakeReply held = test::jsonReply(settings(7));
    held.holdUntilReleased = true;
    server_->route("GET", websitePath, held);
    QTest::mouseClick(page.reloadButton(), Qt::LeftButton);
    // Two GETs: one from opening the page and one from the reload. Waiting for the second proves
    // that the reload is under way before the controls are examined.
    ASSERT_TRUE(processUntil([&] { return requestsTo(websitePath, "GET").size() == 2; }));
    test::settleWidgets();
    QList<QWidget *> controls { page.downloadSwitch(), page.draftButton(), page.approveButton(),
        page.reloadButton() };
    for (size_t i = 0; i < platform_website::fieldCount; ++i) {
        controls << page.input(i);
    }
    for (QWidget *control : controls) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
    EXPECT_TRUE(page.findChild<QWidget *>(u"website-loading"_qs)->isVisibleTo(&page));
    // Calls the controller directly, past the disabled buttons, to show that it refuses a save by
    // itself while it is loading.
    page.controller().run(page.controller().save(true));
    test::settleWidgets();
    EXPECT_TRUE(puts().empty()) << "a save cannot start during the reload";

    // Lets the held answer go; the same controls must then be enabled again.
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
    test::settleWidgets();
    EXPECT_EQ(page.controller().version(), 7);
    for (QWidget *control : controls) {
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
}

TEST_F(PlatformWebsite, ThePageIsArabicAndRightToLeftInBothFaces)
{
    // The texts and the direction are the same for both languages, so an English session sees this
    // page in Arabic too.
    for (const char *language : { "en", "ar" }) {
        SCOPED_TRACE(language);
        closePage();
        // Set before the page is opened, as the page is built for the language in force.
        language_ = language;
        PlatformWebsitePage &page = openLoaded(settings(3));
        EXPECT_TRUE(test::laidOutRightToLeft(&page));
        EXPECT_EQ(test::labelNamed(&page, "website-title")->text(), u"إدارة الموقع التعريفي");
        EXPECT_EQ(page.draftButton()->text(), u"حفظ مسودة");
        EXPECT_EQ(page.approveButton()->text(), u"اعتماد للموقع");
        EXPECT_EQ(page.reloadButton()->text(), u"إعادة تحميل");
        // Both positions are mapped into the page's coordinates, since the buttons may have
        // different parents. In a right-to-left row the first button has the larger x.
        EXPECT_GT(page.draftButton()->mapTo(&page, QPoint(0, 0)).x(),
            page.reloadButton()->mapTo(&page, QPoint(0, 0)).x())
            << "the first button stands at the right";
    }
}

// Built on ScreenshotTest and not on PlatformTest, so it signs the owner in itself and does not
// get that fixture's time zone.
class PlatformWebsiteScreenshots : public test::ScreenshotTest { };

TEST_F(PlatformWebsiteScreenshots, Editor)
{
    signIn(test::userPrincipal(7, "PLATFORM_OWNER", Json::array({ "platform.manage" })));
    server_->route("GET", websitePath, test::jsonReply(settings(3)));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        PlatformWebsitePage &page = open<PlatformWebsitePage>();
        // The window gets its size before the wait, so the layout has the loading time to follow
        // before the picture is taken.
        page.window()->resize(1000, 1150);
        ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        save(*page.window(), QStringLiteral("platform-website-%1").arg(QLatin1String(language)));
        // Closes the page before the next round opens one in the other language.
        closePage();
    }
}

} // namespace
} // namespace rarade
