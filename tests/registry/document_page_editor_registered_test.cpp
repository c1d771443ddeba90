// The page editor as the program registers it: pushed by name over the shell with a document, it
// keeps the shell's back while it loads and answers true once the new version is saved.
#include "app/documents/pages/document_crop_page.h"
#include "app/documents/pages/document_page_editor.h"
#include "app/registry/application_pages.h"
#include "tests/documents/page_fixtures.h"
#include "tests/shell/program_look.h"
#include "tests/shell/shell_test.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

// Encodes a real 60 by 40 grey picture, since the editor has to decode the bytes and rotate the
// page. The buffer writes straight into the returned array.
QByteArray smallJpeg()
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    return bytes;
}

class RegisteredDocumentPageEditor : public test::ShellTest { };

// Holds the document's reply back to press Back in the middle of the load, then lets it through,
// rotates the page and saves.
TEST_F(RegisteredDocumentPageEditor, BackWaitsForTheLoadAndASaveAnswersTrue)
{
    registerApplicationPages(pages_);
    // The reply waits for releaseAll(), so the editor stays in its loading state for as long as
    // the test needs it.
    server_->route(
        "GET", "/api/v1/documents/d1/content", FakeReply { .body = smallJpeg(), .holdUntilReleased = true });
    server_->route("POST", "/api/v1/documents/d1/pages", jsonReply(R"({"id": "d1"})"));
    MainShell &shell = openShell();
    Json document = Json::object();
    document["id"] = "d1";
    // This number comes back at the end as the expected_version of the save.
    document["version"] = 5;
    document["media_type"] = "image/jpeg";
    Json args = Json::object();
    args["document"] = document;
    // Empty while the editor is open, so it shows both whether the push has ended and with what
    // answer.
    std::optional<Json> answer;
    auto push = [](MainShell *shell, Json args, std::optional<Json> *answer) -> Task<> {
        auto result = co_await shell->pushNamed(QStringLiteral("DocumentPageEditor"), std::move(args));
        *answer = std::move(result);
    };
    launch(&shell, push(&shell, args, &answer), [](const ApiFailure &) {});
    DocumentPageEditor *editor = nullptr;
    ASSERT_TRUE(processUntil([&] {
        editor = shown<DocumentPageEditor>(QStringLiteral("document-page-editor"));
        return editor != nullptr;
    }));
    // Makes sure that the read has reached the server, so that Back is pressed during the load and
    // not before it.
    ASSERT_TRUE(server_->waitForRequests(1));
    QToolButton *back = shown<QToolButton>(QStringLiteral("pushed-page-back"));
    ASSERT_TRUE(back);
    QTest::mouseClick(back, Qt::LeftButton);
    // An ignored press leaves nothing to wait for, so events are given some time before the test
    // checks that the editor is still there and has not answered.
    settle();
    EXPECT_FALSE(answer);
    EXPECT_TRUE(shown<DocumentPageEditor>(QStringLiteral("document-page-editor")));

    server_->releaseAll();
    // The editor must be idle before each press that follows: after the load, and again after the
    // rotation.
    ASSERT_TRUE(processUntil([&] { return !editor->controller().working(); }));
    // The rotation gives the save a change to write.
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("rotate-page")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return !editor->controller().working(); }));
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("page-editor-action")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, Json(true));
    const auto posts = requestsTo("/api/v1/documents/d1/pages", "POST");
    ASSERT_EQ(posts.size(), 1u);
    // The save names the version that was opened, 5, which lets the server notice if the document
    // has changed since.
    EXPECT_EQ(Json::parse(posts.front().body.toStdString()).at("expected_version"), Json(5));
}

// The editor over a three-page PDF and its crop page, pushed over the shell as the program does,
// in both languages, for a person to look at.
class DocumentPageEditorScreenshots : public test::ShellFixture<test::ScreenshotTest> { };

TEST_F(DocumentPageEditorScreenshots, TheEditorOnAThreePagePdfAndTheCropPage)
{
    // Kept for the whole test, so that both languages are drawn with the same look.
    const test::ProgramLook look;
    server_->route("GET", "/api/v1/documents/d1/content", FakeReply { .body = test::a4Pdf(3) });
    registerApplicationPages(pages_);
    for (const char *language : { "en", "ar" }) {
        // Set before the shell is opened, so the window is built in that language.
        language_ = language;
        MainShell &shell = openShell(1280);
        Json document = Json::object();
        document["id"] = "d1";
        document["version"] = 1;
        document["media_type"] = "application/pdf";
        Json args = Json::object();
        args["document"] = document;
        // The answer does not matter here: the editor is never saved and goes away with its
        // window.
        launch(&shell, untilPopped(shell.pushNamed(QStringLiteral("DocumentPageEditor"), args)),
            [](const ApiFailure &) {});
        DocumentPageEditor *editor = nullptr;
        ASSERT_TRUE(processUntil([&] {
            editor = shown<DocumentPageEditor>(QStringLiteral("document-page-editor"));
            return editor && !editor->controller().working();
        }));
        // Another page is chosen and rotated before the first picture, so that it shows the editor
        // with work in it. The picture is saved as "page-editor-en" or "page-editor-ar".
        QTest::mouseClick(editor->findChild<QToolButton *>(QStringLiteral("page-thumb-2")), Qt::LeftButton);
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("rotate-page")), Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] { return !editor->controller().working(); }));
        save(*window_, QStringLiteral("page-editor-%1").arg(QLatin1String(language)));

        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("crop-page")), Qt::LeftButton);
        DocumentCropPage *crop = nullptr;
        ASSERT_TRUE(processUntil([&] {
            crop = shown<DocumentCropPage>(QStringLiteral("document-crop-page"));
            return crop != nullptr;
        }));
        settle();
        CropCanvas *canvas = crop->canvas();
        const QRectF area = canvas->imageArea();
        // Turns fractions of the picture into points on the canvas, so the drag fits whatever size
        // the picture has. With a left edge of 20 and a width of 400, an x of 0.1 gives 20 + 40 =
        // 60.
        const auto at = [&area](double x, double y) {
            return QPointF(area.left() + x * area.width(), area.top() + y * area.height()).toPoint();
        };
        // Drags from a tenth of the width to nine tenths, and from 0.15 to 0.6 of the height,
        // which marks 80 by 45 percent of the page. The move between press and release is what
        // makes it a drag.
        QTest::mousePress(canvas, Qt::LeftButton, {}, at(0.1, 0.15));
        QTest::mouseMove(canvas, at(0.9, 0.6));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(0.9, 0.6));
        save(*window_, QStringLiteral("page-editor-crop-%1").arg(QLatin1String(language)));
        // Takes this language's window down before the next turn opens its own; editor, crop and
        // canvas must not be used after it.
        window_.reset();
    }
}

} // namespace
} // namespace rarade
