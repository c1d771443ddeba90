// Pictures of the sending workflow's three tabs and the onboarding dialog, over the demo office's
// records with Meta's signup available, in both languages and at a wide and a narrow width, for a
// person to look at.
#include "app/net/demo/demo_whatsapp_workflow.h"
#include "app/whatsapp/sending_workflow_panel.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rarade::test {
namespace {

// Saves pictures of the panel rather than checking its contents. SetUp routes the panel's reads to
// the demo office's answers, and the test then goes through each language and width, saving the
// three tabs and the filled onboarding dialog, 2 x 2 x 4 = 16 pictures in all. Each round closes
// its dialog and page before the next one opens.
class SendingWorkflowScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // before the server is used.
        if (IsSkipped()) {
            return;
        }
        for (const char *path : { "/channels/whatsapp/assistant/workflow/policy",
                 "/channels/whatsapp/assistant/workflow/template-library",
                 "/channels/whatsapp/assistant/connection" }) {
            server_->route("GET", QByteArray("/api/v1") + path,
                jsonReply(*demo::whatsAppWorkflowAnswer(QString::fromLatin1(path))));
        }
        server_->route(
            "GET", "/api/v1/channels/whatsapp/signup/availability", jsonReply(R"({"available":true})"));
        server_->route("GET", "/api/v1/channels/whatsapp/assistant/my-mode",
            jsonReply(Json { { "version", 1 }, { "mode", "hybrid" }, { "meta_ready", false } }));
    }
};

TEST_F(SendingWorkflowScreenshots, TheThreeTabsAndTheOnboardingDialog)
{
    for (const char *language : { "en", "ar" }) {
        language_ = language;
        for (int width : { 1280, 700 }) {
            // Keeps the pictures apart by name: the routing tab in English at 1280 gives
            // whatsapp-workflow-routing-en-1280.
            const QString suffix = QStringLiteral("-%1-%2").arg(QLatin1String(language)).arg(width);
            // The reload and setup callbacks do nothing and the seams keep their defaults, as no
            // onboarding is carried through here.
            auto &panel
                = open<WhatsAppWorkflowPanel>([]() -> Task<> { co_return; }, [] {}, WhatsAppWorkflowSeams {});
            panel.window()->resize(width, 2300);
            ASSERT_TRUE(processUntil([&] { return !panel.controller().loading(); }));
            for (const char *tab : { "routing", "templates", "linking" }) {
                QTest::mouseClick(
                    panel.findChild<QWidget *>(QStringLiteral("workflow-tab-") + QLatin1String(tab)),
                    Qt::LeftButton);
                settleWidgets();
                // Fits the height to the tab just chosen, with 40 to spare and never under 700: a
                // hint of 500 gives 700, one of 1500 gives 1540.
                panel.window()->resize(width, std::max(700, panel.sizeHint().height() + 40));
                save(*panel.window(), QStringLiteral("whatsapp-workflow-") + QLatin1String(tab) + suffix);
            }
            panel.findChild<QPushButton *>(u"workflow-connect-same-number"_qs)->click();
            QDialog *dialog = nullptr;
            // The dialog may not be up when click returns, so the search is repeated until it is
            // found and visible.
            ASSERT_TRUE(processUntil([&] {
                dialog = panel.findChild<QDialog *>(u"workflow-coexistence-dialog"_qs);
                return dialog && dialog->isVisible();
            }));
            dialog->findChild<QLineEdit *>(u"workflow-office-phone"_qs)->setText(u"+968 9123 4567"_qs);
            dialog->findChild<QCheckBox *>(u"workflow-coexistence-ack"_qs)->setChecked(true);
            dialog->resize(width == 700 ? 460 : 560, 520);
            save(*dialog, QStringLiteral("whatsapp-workflow-onboarding") + suffix);
            // Ends the onboarding without sending the number; the wait below lets the controller
            // finish before its page is closed.
            dialog->reject();
            ASSERT_TRUE(processUntil([&] { return !panel.controller().busy(); }));
            closePage();
        }
    }
}

} // namespace
} // namespace rarade::test
