// Pictures of the WhatsApp settings panels as the owner and as a lawyer sees them, and the template
// list of a rule, in both languages, for a person to look at.
#include "app/ui/page/record_list_model.h"
#include "app/whatsapp/whatsapp_personal_choice.h"
#include "app/whatsapp/whatsapp_reminder_rules.h"
#include "app/whatsapp/whatsapp_reply_controls.h"
#include "tests/support/screenshot_test.h"
#include "tests/whatsapp/whatsapp_settings_test.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rarade::test {
namespace {

// The rule answers below name the key hearing_day_before, so it has to stay among these rows for
// the hearing_24h rule to match a template. The draft row puts an unapproved template beside the
// two approved ones.
std::vector<whatsapp::TemplateRow> officeTemplates()
{
    return whatsapp::templateRows({
        templateRecord("hearing_day_before", "تذكير بموعد الجلسة", "approved", "utility",
            Json::array({ "client_name", "date", "time" })),
        templateRecord("payment_notice", "إشعار القسط المستحق", "draft", "utility",
            Json::array({ "client_name", "amount", "due_date" })),
        templateRecord("ack_received", "استلمنا رسالتك", "approved", "utility",
            Json::array({ "client_name", "office_name" })),
    });
}

// The panels as a settings column would hold them, one under the other.
class SettingsColumn : public QWidget {
public:
    explicit SettingsColumn(PageContext context)
    {
        auto *column = new QVBoxLayout(this);
        column->addWidget(new WhatsAppReplyControls(context, officeTemplates(), {}, {}, this));
        // Kept in a member because the test waits for this panel's rules and searches for its row
        // and edit button. A second panel of the same class follows, so the test starts its search
        // here and not at the column.
        manual = new WhatsAppReminderRules(context, true, officeTemplates(), this);
        column->addWidget(manual);
        column->addWidget(new WhatsAppReminderRules(context, false, officeTemplates(), this));
        column->addWidget(new WhatsAppPersonalChoice(context, this));
        column->addStretch();
    }
    // Not owned here: the column is its Qt parent and deletes it.
    WhatsAppReminderRules *manual;
};

// An empty templateKey is still written, as an empty string, so the field is present in every
// rule.
Json rule(const char *key, bool enabled, const char *templateKey)
{
    return Json { { "rule_key", key }, { "enabled", enabled }, { "template_key", templateKey },
        { "version", 1 } };
}

class WhatsAppSettingsScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // routes below would still be set up for a skipped test.
        if (IsSkipped()) {
            return;
        }
        // These four items are the row count the test waits for, so adding or removing one means
        // changing that number too. Enabled and disabled rules are mixed, and one of them names a
        // template.
        route("/channels/whatsapp/assistant/manual/rules",
            { { "items",
                Json::array({ rule("hearing_3d", true, ""), rule("hearing_24h", true, "hearing_day_before"),
                    rule("payment_2d", false, ""), rule("payment_due", true, "") }) } });
        route("/channels/whatsapp/assistant/rules",
            { { "items",
                Json::array({ rule("hearing_3d", false, ""), rule("payment_due", false, ""),
                    rule("court_session_moved", false, "") }) } });
        route("/channels/whatsapp/assistant/reply-settings",
            { { "version", 4 }, { "manual_enabled", true }, { "automatic_enabled", false },
                { "automatic_template_key", "" } });
        route("/channels/whatsapp/assistant/my-mode",
            { { "version", 1 }, { "mode", "hybrid" }, { "meta_ready", false } });
    }
    void route(const char *path, const Json &answer)
    {
        // The prefix is added here, so the paths above are written without it.
        server_->route("GET", QByteArray("/api/v1") + path, jsonReply(answer));
    }
};

TEST_F(WhatsAppSettingsScreenshots, TheOwnersAndALawyersPanelsAndTheTemplateList)
{
    // Two languages and two roles give four pictures of the panels, and the owner's two passes add
    // one of the template list each. The language and the sign-in are set before the column is
    // opened, as its panels are built then.
    for (const char *language : { "en", "ar" }) {
        language_ = language;
        const QString suffix = QString::fromLatin1(language);
        for (const char *role : { "OFFICE_OWNER", "LAWYER" }) {
            signIn(officeUser(Json::array(), role));
            auto &column = open<SettingsColumn>();
            column.window()->resize(900, 980);
            ASSERT_TRUE(processUntil([&] { return column.manual->controller().rules().rowCount() == 4; }));
            settleWidgets();
            // Comparing with a std::string compares the text; two const char pointers would
            // compare addresses.
            const QString face = role == std::string("LAWYER") ? u"lawyer"_qs : u"owner"_qs;
            save(*column.window(), u"whatsapp-settings-"_qs + face + u"-"_qs + suffix);
            if (face == u"owner") {
                // The edit button's name says nothing of its rule, so the row is found first and
                // the button inside it.
                column.manual->findChild<QWidget *>(u"whatsapp-rule-hearing_24h"_qs)
                    ->findChild<QPushButton *>(u"whatsapp-rule-edit"_qs)
                    ->click();
                QDialog *dialog = openedList(*column.manual, "whatsapp-rule-template-dialog");
                ASSERT_TRUE(dialog);
                dialog->resize(460, 300);
                settleWidgets();
                save(*dialog, u"whatsapp-rule-template-list-"_qs + suffix);
                // No value means the list's cancel button is clicked, which ends the dialog before
                // the page under it is closed.
                answer(dialog, std::nullopt);
            }
            closePage();
        }
    }
}

} // namespace
} // namespace rarade::test
