/*
 * Saves five pictures of the marks page for each language while walking it through its real
 * buttons. SetUp installs the answers for the whole walk; shoot then opens the page without a
 * document, opens it again with one, clicks into the review and approves it. Loading and dialogs
 * need turns of the event loop, so show and shown wait before a picture is taken. The walk ends by
 * closing the approved dialog and waiting for the controller, so that the second language does not
 * start while an action is running.
 */
#include "tests/documents/marks/document_marks_fixture.h"
#include "tests/support/screenshot_test.h"

#include <QDialog>
#include <QPushButton>
#include <QScrollArea>

namespace rarade::documents::test {
namespace {

// The marks page for a person to look at, in both languages: the owner's page without a document,
// the page with a document and its cards, the review and the approved version.
class DocumentMarksScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip inside the base SetUp returns from that function alone, so it has to be checked
        // here before going on to sign in.
        if (IsSkipped()) {
            return;
        }
        signIn(officeUser(Json::array({ "documents.read", "documents.write" })));
        // The profile carries the name of markedDocument's type, which is what the page looks for
        // on its first load. It places a signature and a personal stamp and has null for the
        // office stamp. The pending request r1 gives the page the review button that shoot clicks.
        const Json answer = workspace({ { "has_personal_stamp", true },
            { "profiles",
                Json { { "Lease",
                    Json { { "signature",
                               Json { { "page", -1 }, { "x", 0.6 }, { "y", 0.7 }, { "width", 0.3 },
                                   { "height", 0.12 } } },
                        { "stamp", nullptr },
                        { "personal_stamp",
                            Json { { "page", -1 }, { "x", 0.1 }, { "y", 0.6 }, { "width", 0.25 },
                                { "height", 0.15 } } } } } } },
            { "requests",
                Json::array({ Json { { "id", "r1" }, { "status", "PENDING" },
                    { "document_name", "Lease of the shop.pdf" } } }) } });
        server_->route("GET", "/api/v1/document-marks/workspace", jsonReply(answer));
        server_->route("GET", "/api/v1/documents/d1/versions/2/content", bytesReply(a4Pdf(2)));
        server_->route(
            "GET", "/api/v1/document-marks/documents/d1/signature", jsonReply(R"({"can_remove":true})"));
        // The lawyer is the workspace's own user 7; for another lawyer the review would have no
        // approve button to click.
        server_->route("GET", "/api/v1/document-marks/reviews/r1",
            jsonReply(R"({"lawyer_id":"7","expected_sha256":"ab"})"));
        server_->route("GET", "/api/v1/document-marks/reviews/r1/preview", bytesReply(a4Pdf(1)));
        // The answer names version 3, and the route after it serves that version's bytes for the
        // approved dialog.
        server_->route("POST", "/api/v1/document-marks/reviews/r1/approve",
            jsonReply(R"({"document":{"id":"d1","version":3,"name":"Lease signed.pdf"}})"));
        server_->route("GET", "/api/v1/documents/d1/versions/3/content", bytesReply(a4Pdf(1)));
    }
    DocumentMarksPage &show(std::optional<Json> document)
    {
        DocumentMarksOptions options;
        options.desktop = &desktop_;
        DocumentMarksPage &page = open<DocumentMarksPage>(std::move(document), std::move(options));
        // One fixed size, so that the window pictures of both languages can be laid side by side.
        page.window()->resize(1100, 950);
        // Both conditions are needed: the controller can be idle while the document's pages are
        // still loading.
        processUntil([&page] {
            return !page.controller().marks().busy
                && page.controller().source() != DocumentMarksController::Source::loading;
        });
        return page;
    }
    QDialog *shown(DocumentMarksPage &page, const char *key)
    {
        // Looks under the given page and repeats the search, since a dialog appears some turns
        // after the click that asks for it.
        QDialog *found = nullptr;
        processUntil([&] {
            found = page.findChild<QDialog *>(QLatin1String(key));
            return found && found->isVisible();
        });
        return found;
    }
    void shoot(const char *language)
    {
        // Set before a page is opened, because the page is built with it; the same word ends the
        // file names, as in marks-hub-en and marks-hub-ar.
        language_ = language;
        const QString suffix = QLatin1String(language);
        DocumentMarksPage &hub = show(std::nullopt);
        save(*hub.window(), QStringLiteral("marks-hub-") + suffix);
        DocumentMarksPage &page = show(markedDocument());
        // Puts the focus on a known button, so that where it is drawn does not depend on which
        // control took it at opening.
        page.findChild<QPushButton *>(QStringLiteral("marks-refresh"))->setFocus();
        save(*page.window(), QStringLiteral("marks-document-") + suffix);
        // The whole column, cards included, below the window's fold.
        QWidget *column = page.findChild<QScrollArea *>(QStringLiteral("marks-scroll"))->widget();
        save(*column, QStringLiteral("marks-column-") + suffix);
        page.findChild<QPushButton *>(QStringLiteral("marks-review-r1"))->click();
        QDialog *review = shown(page, "marks-review-dialog");
        // A failure here ends this language's walk but not the test, so the other language is
        // still tried.
        ASSERT_TRUE(review);
        save(*review, QStringLiteral("marks-review-") + suffix);
        review->findChild<QPushButton *>(QStringLiteral("marks-review-approve"))->click();
        QDialog *approved = shown(page, "marks-approved-dialog");
        ASSERT_TRUE(approved);
        save(*approved, QStringLiteral("marks-approved-") + suffix);
        // The approval lasts as long as its dialog is open; closing it lets the action finish, and
        // the wait sees it through.
        approved->accept();
        processUntil([&page] { return !page.controller().marks().busy; });
    }

    FakeReportDesktop desktop_;
};

TEST_F(DocumentMarksScreenshots, BothLanguages)
{
    shoot("en");
    shoot("ar");
}

} // namespace
} // namespace rarade::documents::test
