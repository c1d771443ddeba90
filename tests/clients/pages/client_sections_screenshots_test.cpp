/*
 * Opens the client profile in Arabic and then in English and saves three pictures per language:
 * the lists as read, the unfolded identity row, and the consent dialog. `serve` puts the fake
 * replies in place before the page opens, so its first reads find them. Before a picture is taken
 * the test waits for the state it is meant to show, because lists, expiry and photo arrive through
 * the event loop. Closing the page ends a round, and the next language builds a new one.
 */
#include "tests/clients/pages/client_sections_fixture.h"
#include "tests/support/screenshot_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// The profile's sections for a person to look at: the documents kind with its filters, an identity
// row unfolded with its picture and expiry, and the consent dialog, in both languages.
class ClientSectionsScreenshots : public test::ScreenshotTest {
protected:
    void serve(bool arabic)
    {
        Json overview = test::clientOverview();
        overview["client"]["name"] = arabic ? "سالم بن خلفان الحارثي" : "Salim Al Harthy";
        server_->route("GET", "/api/v1/clients/k1/overview", jsonReply(overview));
        // The first row carries a title, a date and a size, the second none of them, so both
        // shapes of a row appear in the picture.
        const Json identity = Json::array({
            Json { { "id", "p1" }, { "name", arabic ? "جواز سالم.png" : "Salim passport.png" },
                { "document_type", "جواز سفر" }, { "version", 1 },
                { "title", arabic ? "جواز السفر" : "Passport" }, { "document_date", "2024-03-01" },
                { "media_type", "image/png" }, { "size_bytes", 48213 } },
            Json { { "id", "p2" }, { "name", arabic ? "بطاقة سالم.pdf" : "Salim identity card.pdf" },
                { "document_type", "بطاقة شخصية" }, { "version", 3 }, { "media_type", "application/pdf" } },
        });
        const Json powers = Json::array({
            Json { { "id", "v1" }, { "name", arabic ? "وكالة عامة.pdf" : "General power of attorney.pdf" },
                { "document_type", "وكالة" }, { "version", 2 }, { "media_type", "application/pdf" } },
        });
        server_->route("GET", "/api/v1/documents", [identity, powers](const test::FakeRequest &request) {
            // Both sections read the same route; the category in the query is what tells them
            // apart.
            const bool isIdentity = test::queryValue(request, "document_category") == u"identity";
            const Json &items = isIdentity ? identity : powers;
            // The powers list sends one item but a total of 23, as a first page of a longer list
            // would; the identity total matches its two items.
            return jsonReply(Json { { "items", items }, { "total", isIdentity ? 2 : 23 } });
        });
        server_->route(
            "GET", "/api/v1/administration/document-expiry/p1", jsonReply(R"({"expires_on":"2031-08-14"})"));
        // The body is image bytes, so the reply is built by hand and not with `jsonReply`. At 270
        // by 180 the inner field is inset by 45 and 30 pixels, which leaves 180 by 120.
        test::FakeReply picture;
        picture.body = test::pngOf(270, 180);
        server_->route("GET", "/api/v1/documents/p1/content", picture);
        server_->route("GET", "/api/v1/channels/whatsapp/assistant/clients/k1/consents/recipients",
            jsonReply(R"({"numbers":["96891234567","96899887766"]})"));
    }
};

TEST_F(ClientSectionsScreenshots, DocumentsIdentityAndConsent)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        const bool arabic = std::string_view(language) == "ar";
        serve(arabic);
        signIn(
            officeUser(Json::array({ "documents.read", "documents.write", "cases.read", "messages.write" })));
        auto &page = open<ClientProfilePage>(QStringLiteral("k1"));
        page.window()->resize(1100, 1000);
        const auto section = [&](const char *name) {
            return page.findChild<detail::ClientDocumentsSection *>(QString::fromLatin1(name));
        };
        // The lookup gives null until the section exists, so the null check has to stand before
        // the call on its controller.
        ASSERT_TRUE(processUntil([&] {
            return !page.controller().loading() && section("client-identity-section")
                && !section("client-identity-section")->controller().loading()
                && !section("client-documents-section")->controller().loading();
        }));
        save(*page.window(), QStringLiteral("client-sections-documents-%1").arg(QLatin1String(language)));

        auto &identity = section("client-identity-section")->controller();
        // Row 0 is `p1`, the one document for which `serve` answers both an expiry and a picture.
        identity.toggle(0);
        ASSERT_TRUE(processUntil([&] {
            return page.findChild<QLabel *>(QStringLiteral("client-identity-photo"))
                && identity.expiry(u"p1"_qs);
        }));
        auto *scroll = page.findChild<QScrollArea *>(QStringLiteral("profileScroll"));
        // The condition is never true, so events run for the full 200 ms and the false result is
        // ignored. The unfolded row gets time to take its size before the scroll position is
        // worked out from it.
        processUntil([] { return false; }, std::chrono::milliseconds(200));
        scroll->ensureWidgetVisible(page.findChild<QWidget *>(QStringLiteral("client-identity-preview-p1")));
        save(*page.window(), QStringLiteral("client-sections-identity-%1").arg(QLatin1String(language)));

        page.findChild<ClientConsentPanel *>(QStringLiteral("client-consent-panel"))
            ->choose(QStringLiteral("utility"));
        // The dialog is a window of its own, so it is searched among the application's top-level
        // windows.
        QWidget *dialog = nullptr;
        ASSERT_TRUE(processUntil([&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->objectName() == u"client-consent-dialog" && window->isVisible()) {
                    dialog = window;
                }
            }
            return dialog != nullptr;
        }));
        save(*dialog, QStringLiteral("client-sections-consent-%1").arg(QLatin1String(language)));
        dialog->close();
        closePage();
    }
}

} // namespace
} // namespace rarade
