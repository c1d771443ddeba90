// Pictures of a composed message with its preview, the WhatsApp settings page, both setup forms and
// the removal question, over the demo office's records, in both languages, for a person to look at.
#include "app/net/demo/demo_whatsapp_workflow.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/kit/result_lists.h"
#include "app/whatsapp/sending_workflow_panel.h"
#include "app/whatsapp/whatsapp_assistant.h"
#include "app/whatsapp/whatsapp_settings.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rarade::test {
namespace {

// Fixture that answers, with fixed data, the requests behind each picture: the sending panel, the
// client picker, the preview, the settings page and the setup forms. The one test then walks
// through the screens and saves a picture at each stop.
class ComposeScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip raised inside the base SetUp ends only that function, so this one has to notice
        // it and return by itself.
        if (IsSkipped()) {
            return;
        }
        // Each path is used twice: bare, as the key of the demo office's answer, and with the
        // /api/v1 prefix, as the route the client calls.
        for (const char *path : { "/channels/whatsapp/assistant/workflow/policy",
                 "/channels/whatsapp/assistant/workflow/template-library" }) {
            server_->route("GET", QByteArray("/api/v1") + path,
                jsonReply(*demo::whatsAppWorkflowAnswer(QString::fromLatin1(path))));
        }
        server_->route("GET", "/api/v1/channels/whatsapp/assistant/connection",
            jsonReply(
                R"({"configured":true,"ready":true,"phone_id":"1098","waba_id":"2207","api_version":"v21.0","version":3})"));
        server_->route(
            "GET", "/api/v1/channels/whatsapp/signup/availability", jsonReply(R"({"available":true})"));
        server_->route("GET", "/api/v1/channels/whatsapp/signup/platform",
            jsonReply(
                R"({"app_id":"1234","config_id":"5678","api_version":"v21.0","public_origin":"https://office.example","configured":true,"version":2})"));
        server_->route("GET", "/api/v1/channels/whatsapp/assistant/my-mode",
            jsonReply(Json { { "version", 1 }, { "mode", "hybrid" }, { "meta_ready", false } }));
        server_->route("GET", "/api/v1/clients",
            jsonReply(
                R"({"items":[{"id":"41","name":"سالم البوسعيدي","preferred_language":"ar","phone":"+96891234567"}],"total":1})"));
        // The answer carries both a body and a reason, so the picture shows the message together
        // with the line that tells why it cannot be confirmed yet.
        server_->route("POST", "/api/v1/channels/whatsapp/assistant/workflow/compose/preview",
            jsonReply(
                R"({"body":"عزيزي سالم، نذكركم بموعد الجلسة يوم 2026-02-03.","delivery":"manual","reason":"consent_required","preview_hash":"h"})"));
        for (const char *path : { "/channels/whatsapp/assistant/manual/rules",
                 "/channels/whatsapp/assistant/rules", "/channels/whatsapp/assistant/manual/tasks" }) {
            server_->route("GET", QByteArray("/api/v1") + path, jsonReply(R"({"items":[]})"));
        }
        // Gives the assistant's other start-up reads an empty list. A later route replaces an
        // earlier one for the same path, so the connection and availability answers set above must
        // be left out here or they would turn into empty lists.
        for (const char *path : WhatsAppAssistantState::loadPaths()) {
            const QByteArray full = QByteArray("/api/v1") + path;
            if (!full.endsWith("/connection") && !full.endsWith("/availability")) {
                server_->route("GET", full, jsonReply(R"({"items":[]})"));
            }
        }
    }
};

TEST_F(ComposeScreenshots, ComposeSettingsFormsAndRemoval)
{
    // The whole walk runs once per language. The suffix, "-en" or "-ar", keeps the second round
    // from using the first round's picture names.
    for (const char *language : { "en", "ar" }) {
        language_ = language;
        const QString suffix = QStringLiteral("-") + QLatin1String(language);
        signIn(officeUser(Json::array({ "messages.write" }), "PLATFORM_OWNER"));

        auto &panel
            = open<WhatsAppWorkflowPanel>([]() -> Task<> { co_return; }, [] {}, WhatsAppWorkflowSeams {});
        panel.window()->resize(1280, 900);
        ASSERT_TRUE(processUntil([&] { return !panel.controller().loading(); }));
        QTest::mouseClick(panel.findChild<QWidget *>(u"workflow-tab-templates"_qs), Qt::LeftButton);
        settleWidgets();
        panel.findChild<QPushButton *>(u"workflow-compose"_qs)->click();
        // The click only starts the composition; the controller returns null for it until it
        // exists, so its dialog can be asked for only after this wait.
        ASSERT_TRUE(processUntil([&] { return panel.controller().composition(); }));
        QDialog *dialog = panel.controller().composition()->dialog();
        dialog->findChild<QPushButton *>(u"compose-client"_qs)->click();
        auto *picker = shownWindow<RecordPicker>();
        ASSERT_TRUE(picker);
        RaisedResultRow *row = nullptr;
        // The rows arrive with the clients' answer. The assignment inside the condition keeps the
        // found row for the click below.
        ASSERT_TRUE(processUntil([&] { return (row = picker->findChild<RaisedResultRow *>()) != nullptr; }));
        QTest::mouseClick(row, Qt::LeftButton);
        QComboBox *templates = nullptr;
        ASSERT_TRUE(processUntil([&] {
            // The list's object name ends in the chosen client's id, so finding the one for 41
            // proves that the dialog has taken the choice over.
            return (templates = dialog->findChild<QComboBox *>(u"compose-template-41"_qs)) != nullptr;
        }));
        templates->setCurrentIndex(0);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits
        // it to make the dialog react.
        Q_EMIT templates->activated(0);
        for (QLineEdit *field : dialog->findChildren<QLineEdit *>()) {
            if (field->objectName().startsWith(u"compose-value-")) {
                field->setText(u"2026-02-03"_qs);
                // setText does not emit textEdited either. Each value field gets the same date,
                // which does no harm as the preview text is fixed.
                Q_EMIT field->textEdited(field->text());
            }
        }
        dialog->findChild<QPushButton *>(u"compose-primary"_qs)->click();
        ASSERT_TRUE(processUntil([&] { return panel.controller().composition()->preview().has_value(); }));
        dialog->resize(560, 700);
        save(*dialog, QStringLiteral("whatsapp-compose-preview") + suffix);
        dialog->reject();
        // The controller lets go of the composition some time after the dialog closes; the page is
        // closed only once that has happened.
        ASSERT_TRUE(processUntil([&] { return !panel.controller().composition(); }));
        closePage();

        WhatsAppAssistantOptions options;
        // Password questions are answered with no and without a window, and the lifecycle handler
        // is dropped, so changes of the application's state do not reach the page.
        options.confirmPassword = [](QWidget *, PageContext) -> Task<bool> { co_return false; };
        options.lifecycle = [](QObject *, std::function<void(Qt::ApplicationState)>) {};
        auto &page = open<WhatsAppAssistant>(std::move(options));
        ASSERT_TRUE(processUntil([&] { return !page.state().busy(); }));
        navigator_.holdPushes = true;
        page.findChild<QPushButton *>(u"wa-settings"_qs)->click();
        ASSERT_TRUE(processUntil([&] { return !navigator_.pushedPages.empty(); }));
        // The navigator keeps ownership of the pushed page. This pointer is good until pushedPages
        // is cleared at the end of the round.
        auto *settings = dynamic_cast<WhatsAppSettingsPage *>(navigator_.pushedPages.back().get());
        // The settings page is shown as a window of its own here, so the test sets the reading
        // direction for the language itself.
        settings->setLayoutDirection(language_ == std::string("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        settings->resize(1100, 1500);
        settings->show();
        settings->findChild<QPushButton *>(u"wa-settings-platform"_qs)->click();
        ASSERT_TRUE(processUntil([&] { return !settings->workflow()->controller().loading(); }));
        save(*settings, QStringLiteral("whatsapp-settings-page") + suffix);

        auto *flows = page.state().findChild<WhatsAppConnectionFlows *>();
        for (const char *form : { "office", "platform" }) {
            // The flow is started but not waited for, because it stays open as long as its form
            // does.
            page.state().run(std::string(form) == "office" ? flows->setup() : flows->platformSetup());
            auto *edit = shownWindow<EditDialog>();
            ASSERT_TRUE(edit);
            save(*edit, QStringLiteral("whatsapp-setup-") + QLatin1String(form) + suffix);
            edit->reject();
            // The rejected form must be gone before the next flow starts, or the search for a
            // shown EditDialog could find the old one.
            ASSERT_TRUE(processUntil([&] { return !edit->isVisible(); }));
        }
        page.state().run(flows->removeOfficeConnection());
        auto *question = shownWindow<QDialog>("wa-remove-connection");
        ASSERT_TRUE(question);
        save(*question, QStringLiteral("whatsapp-remove-connection") + suffix);
        // Rejecting answers the question with no, so the picture is taken without going on to the
        // removal.
        question->reject();
        settings->close();
        closePage();
        // Without this the Arabic round's wait for a pushed page would pass at once and back()
        // could give the English page.
        navigator_.pushedPages.clear();
    }
}

} // namespace
} // namespace rarade::test
