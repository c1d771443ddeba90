/*
 * Saves pictures of the document trash page, once with two cards and once empty, each in Arabic
 * and English, from answers given by the fake server.
 */
#include "app/documents/trash/document_trash.h"
#include "app/documents/trash/document_trash_controller.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

namespace rarade::test {
namespace {

// The office owner's document trash with its cards and empty, in both languages.
class DocumentTrashScreenshots : public ScreenshotTest {
protected:
    // The answer and the language are set before the page opens, as it loads on its own. The wait
    // keeps a half-loaded page out of the picture. The reference is not used after closePage.
    void shoot(const char *what, const Json &answer)
    {
        server_->route("GET", "/api/v1/office/document-trash", jsonReply(answer));
        for (const char *language : { "ar", "en" }) {
            language_ = language;
            auto &page = open<documents::DocumentTrash>();
            page.window()->resize(900, 600);
            ASSERT_TRUE(processUntil([&page] {
                return page.controller().list().state().status == PageController::Status::loaded;
            }));
            save(*page.window(),
                QStringLiteral("document-trash-%1-%2").arg(QLatin1String(what), QLatin1String(language)));
            closePage();
        }
    }
};

TEST_F(DocumentTrashScreenshots, CardsAndEmpty)
{
    // The second entry has no deleted_by and a restore_until that is no date, so the pictures also
    // show the replacement texts. The total of 25 exceeds the two entries sent.
    const Json items = Json::array({
        Json { { "id", "d-1" }, { "name", "عقد إيجار 2024-17.docx" }, { "deleted_by", "سالم الحارثي" },
            { "deleted_at", "2024-03-05T09:30:00Z" }, { "restore_until", "2024-04-04T09:30:00Z" },
            { "version", 3 } },
        Json { { "id", "d-2" }, { "name", "Power of attorney.pdf" }, { "deleted_at", "2024-03-06T12:00:00Z" },
            { "restore_until", "soon" }, { "version", 1 } },
    });
    shoot("cards", Json { { "items", items }, { "total", 25 } });
    shoot("empty", Json { { "items", Json::array() }, { "total", 0 } });
}

} // namespace
} // namespace rarade::test
