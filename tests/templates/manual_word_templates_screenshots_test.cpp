/*
 * Draws the manual Word template page and its name dialog in both languages and hands each window
 * to `save`. The page tests settle the session first; `shoot` then sets the language, opens the
 * page and waits for the list to load or fail before saving. The name dialog belongs to no page
 * here, so its test starts the coroutine itself, finds the dialog among the top-level widgets and
 * waits for its destruction before the next language.
 */
#include "app/net/demo/demo_office_session.h"
#include "app/templates/case_document_name_dialog.h"
#include "app/templates/manual_word_templates_controller.h"
#include "app/templates/manual_word_templates_page.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace rarade::test {
namespace {

Task<> done()
{
    co_return;
}

// A QCoro task starts at once and runs on after its returned object is dropped, so the caller can
// look for the dialog while this coroutine waits for the answer.
QCoro::Task<> ignoreName(Task<std::optional<QString>> task)
{
    const auto name = co_await std::move(task);
    Q_UNUSED(name);
}

Json record(int id, const char *templateId, const char *title, int revision)
{
    // The id is padded to twelve decimal digits, so 3 ends in 000000000003. The digest is mere
    // filler, which is enough while the list is only drawn.
    return Json {
        { "id",
            QStringLiteral("a0000000-0000-4000-8000-%1").arg(id, 12, 10, QLatin1Char('0')).toStdString() },
        { "template_id", templateId }, { "title", title }, { "revision", revision },
        { "sha256", std::string(64, 'a') }
    };
}

// The manual Word templates: the demo owner's empty tab, a lawyer's list in office mode and in case
// mode, and the name dialog, in both languages.
class ManualTemplateScreenshots : public ScreenshotTest {
protected:
    void useLawyer()
    {
        signIn(officeUser(Json::array({ "documents.read", "documents.write" }), "LAWYER"));
        // Records 1 and 2 share t1, so the four records make three rows, with t1 at revision 3.
        server_->route("GET", "/api/v1/manual-word-templates",
            jsonReply(Json { { "items",
                Json::array({ record(1, "t1", "عقد إيجار 2024/1", 2), record(2, "t1", "عقد إيجار 2024/1", 3),
                    record(3, "t2", "وكالة خاصة", 1), record(4, "t3", "Notice of default", 4) }) } }));
    }
    void shoot(const char *what, std::optional<QString> caseId, std::optional<QString> clientId)
    {
        for (const char *language : { "ar", "en" }) {
            language_ = language;
            auto &page = open<templates::ManualWordTemplatesPage>(caseId, clientId);
            page.window()->resize(900, 560);
            // An error ends the wait too, so a failed list is drawn as it stands instead of
            // running into the timeout.
            ASSERT_TRUE(processUntil(
                [&page] { return page.controller().rowsGeneration() > 0 || page.controller().error(); }));
            save(*page.window(),
                QStringLiteral("manual-templates-%1-%2").arg(QLatin1String(what), QLatin1String(language)));
        }
    }
};

TEST_F(ManualTemplateScreenshots, TheDemoOwnersTab)
{
    // Replaces the session before any page is opened. The demo's clock and timers are both the
    // test's own `time_`.
    session_ = std::make_unique<PublicDemoOfficeSession>([] { return done(); },
        PublicDemoOfficeSession::Options { .ownerPreview = true, .clock = &time_, .timers = &time_ });
    shoot("demo", std::nullopt, std::nullopt);
}

TEST_F(ManualTemplateScreenshots, ALawyersListInOfficeAndCaseMode)
{
    useLawyer();
    shoot("office", std::nullopt, std::nullopt);
    shoot("case", QStringLiteral("c-1"), QStringLiteral("k-1"));
}

TEST_F(ManualTemplateScreenshots, TheNameDialog)
{
    for (const bool arabic : { true, false }) {
        language_ = arabic ? "ar" : "en";
        (void)ignoreName(
            templates::askCaseDocumentName(context(), arabic, QStringLiteral("عقد إيجار 2024/1")));
        QDialog *dialog = nullptr;
        // The dialog appears only while events are processed, and the test holds no pointer to it,
        // so it is looked up by object name.
        ASSERT_TRUE(processUntil([&dialog] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == u"case-document-name" && widget->isVisible()) {
                    dialog = qobject_cast<QDialog *>(widget);
                }
            }
            return dialog != nullptr;
        }));
        save(*dialog, QStringLiteral("manual-templates-name-%1").arg(QLatin1String(arabic ? "ar" : "en")));
        // Made before `reject`, because the raw pointer must not be used once the dialog may be
        // gone. A QPointer turns null when its object is destroyed, which ends the wait below.
        QPointer<QDialog> shown(dialog);
        dialog->reject();
        ASSERT_TRUE(processUntil([shown] { return shown.isNull(); }));
    }
}

} // namespace
} // namespace rarade::test
