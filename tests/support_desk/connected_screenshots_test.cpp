// Pictures of the connected mailbox, its settings screen, the send confirmation, one message and the
// office's contact page, in both languages, for a person to look at.
#include "app/support_desk/connected_channels_page.h"
#include "app/support_desk/connected_mail_reader.h"
#include "app/support_desk/office_contact_page.h"
#include "app/ui/forms/admin_form.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/screenshot_test.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace rarade::test {
namespace {

// Nothing here checks how a screen looks: the assertions just stop the test when a screen does not
// reach the state worth picturing. The data comes from fixed answers on the fake server, and the
// mail list mixes Arabic and English items so that both text directions show in each language.
class ConnectedScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be asked
        // about here; otherwise the sign-in and the routes below would still run for a skipped
        // test.
        if (IsSkipped()) {
            return;
        }
        signIn(officeUser(Json::array({ "messages.read", "messages.write" }), "PLATFORM_OWNER"));
        route("/channels/settings",
            { { "gmail_connected", true }, { "gmail_mailbox", "office@alhinai-law.om" },
                { "gmail_connected_at", "2026-01-04T07:12:00Z" }, { "gmail_can_send", true },
                { "google_configured", true }, { "version", 3 } });
        // The first item's id, 18c1, is the one the reader opens later. The other two are list
        // entries only and have no message route below.
        route("/channels/gmail/messages",
            { { "items",
                Json::array(
                    { { { "id", "18c1" }, { "subject", "Hearing moved to 12 January" },
                          { "from", "Primary Court Muscat <registry@court.example.om>" },
                          { "snippet",
                              "The hearing of case 2025/118 is moved to Monday 12 January at 9:00." } },
                        { { "id", "18c2" }, { "subject", "موعد توقيع العقد" },
                            { "from", "سالم الحارثي <salim@example.om>" },
                            { "snippet", "أرجو تأكيد موعد التوقيع يوم الخميس في المكتب." } },
                        { { "id", "18c3" }, { "subject", "Invoice 2026-014" },
                            { "from", "accounts@example.om" },
                            { "snippet", "Please find attached the invoice for December." } } }) } });
        route("/channels/gmail/messages/18c1",
            { { "subject", "Hearing moved to 12 January" },
                { "from", "Primary Court Muscat <registry@court.example.om>" },
                { "to", "office@alhinai-law.om" }, { "date", "Sun, 4 Jan 2026 09:14:02 +0400" },
                { "truncated", true },
                { "text",
                    "Dear counsel,\n\nThe hearing of case 2025/118 is moved to Monday 12 January at 9:00 in "
                    "room 4.\nPlease bring the original lease.\n\nRegistry" },
                { "attachments",
                    Json::array({ { { "name", "notice-2025-118.pdf" }, { "size", 48213 } },
                        { { "name", "lease-scan.jpg" }, { "size", 2048 } } }) } });
        route("/office/contact",
            { { "phone", "+968 2412 3456" }, { "email", "office@alhinai-law.om" },
                { "whatsapp", "+968 9123 4567" }, { "version", 2 } });
    }
    // Takes the path without its prefix and answers GET alone: "/office/contact" is served at
    // /api/v1/office/contact.
    void route(const char *path, const Json &answer)
    {
        server_->route("GET", QByteArray("/api/v1") + path, jsonReply(answer));
    }
    // The std::string operand makes this a comparison of text, not of two character pointers.
    bool arabic() const { return language_ == std::string("ar"); }
    // Saves the whole top-level window the page sits in. The resize comes first and is allowed to
    // settle, so that the layout for 1100 by 720 is finished before the picture is taken.
    template<class Page> void shoot(Page &page, const QString &name)
    {
        page.window()->resize(1100, 720);
        settleWidgets();
        save(*page.window(), name);
    }
};

TEST_F(ConnectedScreenshots, TheMailboxItsSettingsAMessageAndTheContactPage)
{
    for (const char *language : { "en", "ar" }) {
        language_ = language;
        const QString suffix = QString::fromLatin1(language);

        auto &mailbox = open<ConnectedChannelsPage>(arabic(), false, ConnectedChannelsOptions {});
        // The list arrives asynchronously; a picture taken while the controller is still busy
        // would show the loading state.
        ASSERT_TRUE(processUntil([&] { return !mailbox.controller().busy(); }));
        shoot(mailbox, u"mailbox-"_qs + suffix);

        // The confirmation of a new message, over the mailbox.
        mailbox.button("compose")->click();
        AdminFormDialog *form = shownWindow<AdminFormDialog>();
        ASSERT_TRUE(form);
        // The casts are not checked at run time, so they depend on the form using line edits for
        // recipient and subject and a plain text edit for body.
        static_cast<QLineEdit *>(form->editor(u"recipient"_qs))->setText(u"client@example.om"_qs);
        static_cast<QLineEdit *>(form->editor(u"subject"_qs))
            ->setText(arabic() ? u"موعد الجلسة"_qs : u"Hearing date"_qs);
        static_cast<QPlainTextEdit *>(form->editor(u"body"_qs))
            ->setPlainText(arabic() ? u"تم تأجيل الجلسة إلى يوم ١٢ يناير الساعة التاسعة."_qs
                                    : u"The hearing is moved to 12 January at 9:00."_qs);
        // Continue opens the confirmation as a separate dialog, found by its object name. No
        // message has been sent at this point.
        form->findChild<QPushButton *>(u"continue"_qs)->click();
        QDialog *confirm = shownWindow<QDialog>("mailSendConfirm");
        ASSERT_TRUE(confirm);
        // The width is fixed and the height follows the size hint, so longer text in one language
        // makes the picture taller.
        confirm->resize(520, confirm->sizeHint().height());
        settleWidgets();
        save(*confirm, u"mail-send-confirm-"_qs + suffix);
        // Leaves through cancel, so the message is not sent; the fixture sets up no route that
        // would accept one.
        confirm->findChild<QPushButton *>(u"cancel"_qs)->click();
        closePage();

        // The same page class serves both pictures: the second argument is false for the mailbox
        // above and true for its settings.
        auto &settings = open<ConnectedChannelsPage>(arabic(), true, ConnectedChannelsOptions {});
        ASSERT_TRUE(processUntil([&] { return !settings.controller().busy(); }));
        shoot(settings, u"mail-settings-"_qs + suffix);
        closePage();

        auto &reader = open<ConnectedMailReader>(u"18c1"_qs, arabic());
        // Waits for the message itself, since the picture needs the body and attachments from the
        // 18c1 route.
        ASSERT_TRUE(processUntil([&] { return reader.controller().message().has_value(); }));
        shoot(reader, u"mail-message-"_qs + suffix);
        closePage();

        auto &contact = open<OfficeContactPage>(arabic());
        ASSERT_TRUE(processUntil([&] { return !contact.controller().loading(); }));
        shoot(contact, u"office-contact-"_qs + suffix);
        closePage();
    }
}

} // namespace
} // namespace rarade::test
