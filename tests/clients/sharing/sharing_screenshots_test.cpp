// Pictures of sharing a document, in both languages, for a person to look at: the chooser, the
// delivery dialog, the manual-sharing dialog, the office share page and its confirmation.
#include "app/clients/sharing/office_share_page.h"
#include "app/clients/sharing/sharing_flow.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Adds no state to its base. The assertions here check that the next window turned up, not how it
// looks.
class SharingScreenshots : public test::ScreenshotTest { };

TEST_F(SharingScreenshots, ChooserDialogsPageAndConfirmation)
{
    for (const char *language : { "ar", "en" }) {
        const bool arabic = std::string_view(language) == "ar";
        // Ends the picture names, as in share-chooser-ar and share-chooser-en, so the second pass
        // keeps its pictures apart from the first.
        const QString suffix = QLatin1String(language);
        language_ = language;
        signIn(officeUser());
        // hybrid is the mode that brings up the delivery dialog; choosing the business app there
        // leads on to the manual one, so one run yields three pictures.
        server_->route(
            "GET", "/api/v1/channels/whatsapp/assistant/channel-mode", jsonReply(R"({"mode":"hybrid"})"));
        server_->route("GET", "/api/v1/channels/whatsapp/assistant/my-mode", jsonReply("{}"));
        QWidget host;
        host.resize(900, 600);
        host.show();
        // The manual dialog is rejected before the flow gets to loading, so an empty result will
        // do.
        auto never = []() -> Task<QByteArray> { co_return QByteArray(); };
        // Declared after host, so the task is destroyed first and its pointer to the host does not
        // dangle.
        Task<> flow = shareOfficeContentOver(&host, context(), Json { { "id", "d1" } }, never,
            QStringLiteral("application/pdf"), QStringLiteral("Lease.pdf"));
        auto *sheet = test::shownWindow<QDialog>("shareDestinationSheet");
        ASSERT_NE(sheet, nullptr);
        sheet->resize(420, sheet->sizeHint().height());
        save(*sheet, QStringLiteral("share-chooser-%1").arg(suffix));
        QTest::mouseClick(
            sheet->findChild<QPushButton *>(QStringLiteral("share-office-whatsapp")), Qt::LeftButton);
        auto *delivery = test::shownWindow<QDialog>("officeShareDelivery");
        ASSERT_NE(delivery, nullptr);
        save(*delivery, QStringLiteral("share-delivery-%1").arg(suffix));
        QTest::mouseClick(
            delivery->findChild<QPushButton *>(QStringLiteral("office-share-business-app")), Qt::LeftButton);
        auto *manual = test::shownWindow<QDialog>("officeShareManual");
        ASSERT_NE(manual, nullptr);
        // Wrapped text needs a height that fits the width of 480. heightForWidth() gives -1 when
        // the layout has no such dependency, and the size hint is used then.
        manual->resize(
            480, manual->heightForWidth(480) > 0 ? manual->heightForWidth(480) : manual->sizeHint().height());
        save(*manual, QStringLiteral("share-manual-%1").arg(suffix));
        // Ends the flow, which is then run out before the page part begins.
        manual->reject();
        test::runToEnd(std::move(flow));

        server_->route("GET", "/api/v1/channels/whatsapp/assistant/templates",
            jsonReply(Json { { "items",
                Json::array({ Json { { "template_key", "doc" }, { "status", "approved" },
                    { "category", "utility" }, { "display_name", arabic ? "رابط مستند" : "Document link" },
                    { "variables", Json::array({ "secure_link" }) } } }) } }));
        server_->route("GET", "/api/v1/clients/c1",
            jsonReply(Json { { "id", "c1" }, { "name", arabic ? "سالم الحارثي" : "Salim Al-Harthi" } }));
        // There is no route for the send itself, because the confirmation is rejected further
        // down.
        server_->route("POST", "/api/v1/channels/whatsapp/assistant/sharing/preview",
            jsonReply(
                Json { { "items",
                           Json::array({ Json { { "body",
                               arabic ? "عزيزي سالم، مستندك جاهز في البوابة: https://portal.example.om/d/x"
                                      : "Dear Salim, your document is ready in the portal: "
                                        "https://portal.example.om/d/x" } } }) },
                    { "preview_hash", "h" } }));
        auto &page = open<OfficeSharePage>(arabic, QStringLiteral("Lease.pdf"),
            Json { { "id", "d1" }, { "version", 2 }, { "client_id", "c1" } }, QString(),
            [](QWidget *, PageContext) -> Task<bool> { co_return true; });
        page.window()->resize(720, 640);
        // Loading has to be over before a template is chosen and the picture taken.
        ASSERT_TRUE(processUntil([&] { return !page.controller().busy(); }));
        page.controller().chooseTemplate(QStringLiteral("doc"));
        save(*page.window(), QStringLiteral("office-share-page-%1").arg(suffix));
        // Goes through the controller instead of a click. The password callback agrees at once, so
        // the preview and the confirmation follow.
        page.controller().send();
        auto *confirmation = test::shownWindow<QDialog>("officeShareConfirm");
        ASSERT_NE(confirmation, nullptr);
        confirmation->resize(480, 300);
        save(*confirmation, QStringLiteral("office-share-confirm-%1").arg(suffix));
        // Turns null when the dialog is deleted, which the wait below looks for; a plain pointer
        // could not show that. The page is closed after the dialog is gone, ready for the next
        // language.
        const QPointer<QDialog> asked = confirmation;
        confirmation->reject();
        ASSERT_TRUE(processUntil([&] { return !asked; }));
        closePage();
    }
}

} // namespace
} // namespace rarade
