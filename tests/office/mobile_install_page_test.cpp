// The phone pairing page against the fake office: the password asked again, the two posts, the
// failure in red and the symbol a phone reads back.
#include "app/office/mobile_install_controller.h"
#include "app/office/mobile_install_page.h"
#include "app/office/qr_painter.h"
#include "app/ui/kit/plain_label.h"
#include "tests/office/qr_decoding.h"
#include "tests/support/page_test.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rarade::test {

namespace {

const QByteArray reauthPath = "/api/v1/auth/reauth";
const QByteArray linkPath = "/api/v1/office-pairing/mobile-link";

class MobileInstall : public PageTest {
protected:
    // Runs the event loop until the page is visible, since clicks and visibility checks need a
    // shown page. Language, sign-in and routes are set before this call, or replaced between
    // clicks.
    MobileInstallPage &openPage()
    {
        MobileInstallPage &page = open<MobileInstallPage>();
        processUntil([&] { return page.isVisible(); });
        return page;
    }

    // Called again in the same test, it replaces the earlier answer, which is how one page meets
    // several links in turn.
    void serveLink(const Json &answer) { server_->route("POST", linkPath, jsonReply(answer)); }

    // Looks the dialog up afresh on each pass because it appears some time after the click. If
    // none appears before the wait ends, the result is null, so callers check it first.
    QWidget *passwordDialog(MobileInstallPage &page)
    {
        QWidget *found = nullptr;
        processUntil([&] {
            found = page.findChild<QWidget *>(u"pairingPasswordDialog"_qs);
            return found && found->isVisible();
        });
        return found;
    }

    void clickCreate(MobileInstallPage &page)
    {
        QTest::mouseClick(page.findChild<QPushButton *>(u"createQrCode"_qs), Qt::LeftButton);
    }

    // Creates a code, typing the password when the dialog comes, and waits for the answer.
    void createWith(MobileInstallPage &page, const QString &password)
    {
        // The dialog only comes after the click, so the order is click, wait, type, confirm. A
        // failed assertion leaves this helper alone; the calling test goes on to its own checks.
        clickCreate(page);
        QWidget *dialog = passwordDialog(page);
        ASSERT_TRUE(dialog);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"password"_qs), password);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"createPairingCode"_qs), Qt::LeftButton);
        waitIdle(page);
    }

    // Waits for both the controller and the dialog. Being idle is not enough, as nothing is sent
    // while the dialog still waits for a password. The lookup by name also finds a hidden dialog,
    // so it must have left the page altogether.
    void waitIdle(MobileInstallPage &page)
    {
        EXPECT_TRUE(processUntil([&] {
            return !page.controller().busy() && !page.findChild<QWidget *>(u"pairingPasswordDialog"_qs);
        }));
    }

    // Leaves out requests of other methods, so that whatever the page loads does not disturb the
    // order of the two posts being compared.
    std::vector<QByteArray> postsInOrder() const
    {
        std::vector<QByteArray> paths;
        for (const FakeRequest &request : server_->requests()) {
            if (request.method == "POST") {
                paths.push_back(request.path);
            }
        }
        return paths;
    }

    // Paints the symbol and decodes the picture, so the tests compare what a reader gets and not
    // what the controller holds. No painter, a hidden one or one without a symbol gives an empty
    // list.
    static std::vector<QByteArray> shownSymbol(MobileInstallPage &page)
    {
        auto *painter = page.findChild<QrPainter *>(u"qrCode"_qs);
        if (!painter || !painter->isVisibleTo(&page) || !painter->symbol()) {
            return {};
        }
        return testing::decodeQrCodes(testing::paintedAt(*painter, 4));
    }

    // Searches labels at any depth, hidden ones included, and matches parts of a text, so a link
    // inside a longer sentence is found too.
    static bool showsText(MobileInstallPage &page, const QString &text)
    {
        for (QLabel *label : page.findChildren<QLabel *>()) {
            if (label->text().contains(text)) {
                return true;
            }
        }
        return false;
    }
};

} // namespace

TEST_F(MobileInstall, ALawyerConfirmsThePasswordAsTypedAndGetsTheLinksSymbolNeverItsText)
{
    QByteArray longLink = "https://office.example/mobile/install#";
    // The prefix has 38 characters, so 962 are added to reach 1,000. The short and the long link
    // together show that the symbol takes very different lengths.
    while (longLink.size() < 1000) {
        longLink += 'k';
    }
    const QByteArray links[] = { "https://office.example/mobile/install#short", longLink };
    signIn(officeUser(Json::array(), "LAWYER"));
    server_->route("POST", reauthPath, jsonReply(Json::object()));
    MobileInstallPage &page = openPage();
    EXPECT_EQ(page.windowTitle(), u"Download and pair mobile devices"_qs);
    for (const QByteArray &link : links) {
        SCOPED_TRACE(link.size());
        serveLink(Json { { "url", link.toStdString() } });
        // The spaces around the password must reach the office unchanged; the parsed request body
        // below proves that they are not trimmed.
        createWith(page, u" secret pass "_qs);
        const auto decoded = shownSymbol(page);
        ASSERT_EQ(decoded.size(), 1u);
        EXPECT_EQ(decoded.front(), link);
        EXPECT_FALSE(showsText(page, QString::fromUtf8(link)));
        EXPECT_TRUE(page.findChild<QLabel *>(u"error"_qs)->isHidden());
    }
    const auto reauths = requestsTo(reauthPath, "POST");
    ASSERT_EQ(reauths.size(), 2u);
    EXPECT_EQ(json::parse(reauths[0].body), (Json { { "password", " secret pass " } }));
    EXPECT_EQ(json::parse(requestsTo(linkPath, "POST").at(0).body), Json::object());
    // Each code asks for the password again: two links give two pairs, the confirmation before the
    // link every time.
    EXPECT_EQ(postsInOrder(), (std::vector<QByteArray> { reauthPath, linkPath, reauthPath, linkPath }));
}

TEST_F(MobileInstall, ThePlatformOwnerGetsNoDialogAndNoReauthentication)
{
    signIn(officeUser(Json::array(), "PLATFORM_OWNER"));
    serveLink(Json { { "url", "https://h/mobile/install#x" } });
    MobileInstallPage &page = openPage();
    clickCreate(page);
    waitIdle(page);
    EXPECT_FALSE(page.findChild<QWidget *>(u"pairingPasswordDialog"_qs));
    // No reauthentication route is served here, and the single post shows that the owner's click
    // goes straight to the link.
    EXPECT_EQ(postsInOrder(), (std::vector<QByteArray> { linkPath }));
    EXPECT_EQ(shownSymbol(page).size(), 1u);
}

TEST_F(MobileInstall, AWrongPasswordIsToldInRedAndTakesTheEarlierSymbolAway)
{
    server_->route("POST", reauthPath, jsonReply(Json::object()));
    serveLink(Json { { "url", "https://h/mobile/install#first" } });
    MobileInstallPage &page = openPage();
    createWith(page, u"right"_qs);
    // Makes sure a symbol is there first; otherwise its absence after the wrong password would
    // prove nothing.
    ASSERT_EQ(shownSymbol(page).size(), 1u);

    server_->route("POST", reauthPath, jsonReply(R"({"detail":"wrong password"})", 401));
    createWith(page, u"wrong"_qs);
    auto *error = page.findChild<QLabel *>(u"error"_qs);
    EXPECT_FALSE(error->isHidden());
    EXPECT_FALSE(error->text().isEmpty());
    EXPECT_EQ(error->text(), page.controller().error());
    EXPECT_EQ(error->palette().color(QPalette::WindowText), tintColour(error, Tint::error));
    EXPECT_TRUE(shownSymbol(page).empty());
    // The one request is from the first, successful round. A refused password ends the second
    // round before it asks for a link.
    EXPECT_EQ(requestsTo(linkPath, "POST").size(), 1u);
}

TEST_F(MobileInstall, CancellingSendsNothingAndAnAnswerWithoutATextUrlShowsNothing)
{
    MobileInstallPage &page = openPage();
    clickCreate(page);
    QWidget *dialog = passwordDialog(page);
    ASSERT_TRUE(dialog);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(u"password"_qs), u"typed"_qs);
    // Cancels after something was typed, so that an entered password alone is shown to send
    // nothing.
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"cancel"_qs), Qt::LeftButton);
    waitIdle(page);
    EXPECT_TRUE(postsInOrder().empty());

    server_->route("POST", reauthPath, jsonReply(Json::object()));
    // The url is missing, then a number, then the answer is an array and no object. Each leaves
    // the page without a symbol and without an error.
    for (const Json &answer : { Json::object(), Json { { "url", 7 } }, Json::array() }) {
        SCOPED_TRACE(answer.dump());
        serveLink(answer);
        createWith(page, u"right"_qs);
        EXPECT_TRUE(shownSymbol(page).empty());
        EXPECT_TRUE(page.findChild<QLabel *>(u"error"_qs)->isHidden());
    }
}

TEST_F(MobileInstall, InArabicThePageReadsRightToLeft)
{
    // Set before the page opens, because the title and the layout direction are checked on the
    // page as it was built.
    language_ = "ar";
    serveLink(Json { { "url", "https://h/mobile/install#x" } });
    server_->route("POST", reauthPath, jsonReply(Json::object()));
    MobileInstallPage &page = openPage();
    EXPECT_EQ(page.windowTitle(), u"تنزيل وربط الهاتف والتابلت"_qs);
    createWith(page, u"right"_qs);
    EXPECT_TRUE(laidOutRightToLeft(&page));
    EXPECT_EQ(shownSymbol(page).size(), 1u);
}

} // namespace rarade::test
