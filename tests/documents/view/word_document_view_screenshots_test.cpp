/*
 * Takes pictures of the Word view in Arabic and in English, leading one document through reading,
 * conflict, a failed opening and the question about unsaved edits. shown() opens a view and waits
 * until its opening has ended; the test then changes the followed entry, the opener's answer or
 * the local copy, and saves the window after each change. The steps share one session and one
 * HeldOpener, so each language pass puts both back before the next begins.
 */
#include "app/documents/view/word_document_view.h"
#include "app/documents/view/word_document_view_controller.h"
#include "tests/documents/word_view_fixtures.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QFile>
#include <QPushButton>

namespace rarade::test {
namespace {

// A reading copy and an editable document whose save met a newer server version, in both
// languages.
class WordViewScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it is checked here before
        // anything is signed in.
        if (IsSkipped()) {
            return;
        }
        signIn(officeUser(Json::array({ "documents.read", "documents.write" })));
        openWordThrough(*session_, folder_, opener_, time_);
    }
    WordDocumentView &shown(bool writable)
    {
        // Paths left by an earlier view would satisfy the wait below before this view had opened.
        opener_->opened.clear();
        auto &view
            = open<WordDocumentView>(QByteArrayLiteral("PK\x03\x04 a lease"), QStringLiteral("Lease.docx"),
                writable, Json { { "id", "d1" }, { "name", "Lease.docx" }, { "version", 4 } });
        EXPECT_TRUE(processUntil([&] { return !opener_->opened.isEmpty() && !view.controller().busy(); }));
        view.window()->resize(720, 520);
        return view;
    }

    QTemporaryDir folder_;
    std::shared_ptr<HeldOpener> opener_ = std::make_shared<HeldOpener>();
};

TEST_F(WordViewScreenshots, AReadingCopyAndAConflict)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        auto &reading = shown(false);
        save(*reading.window(), QStringLiteral("word-view-reading-%1").arg(QLatin1String(language)));

        auto &tracked = shown(true);
        auto &manager = offline::wordAutoSaveFor(*session_);
        // The reading copy is open as well but is not followed, so the single entry belongs to the
        // writable view.
        ASSERT_EQ(manager.entries().size(), 1u);
        manager.entries().front()->state = QStringLiteral("conflict");
        // Writing the field announces nothing by itself; the view redraws on this signal.
        Q_EMIT manager.changed();
        save(*tracked.window(), QStringLiteral("word-view-conflict-%1").arg(QLatin1String(language)));
        // A failed opening under the block, as the user would meet it.
        opener_->result = native::DesktopOpenResult::NoProgram;
        tracked.controller().open();
        ASSERT_TRUE(processUntil([&] { return tracked.controller().error().has_value(); }));
        save(*tracked.window(), QStringLiteral("word-view-failed-%1").arg(QLatin1String(language)));
        opener_->result = native::DesktopOpenResult::Opened;
        // The question before edits the server lacks are let go.
        {
            // The inner scope closes the file, so the edit is on disk before the button is
            // pressed.
            QFile copy(manager.entries().front()->handle);
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
            copy.write(QByteArrayLiteral("PK\x03\x04 edited"));
        }
        tracked.findChild<QPushButton *>(QStringLiteral("word-stop-following"))->click();
        QDialog *question = nullptr;
        ASSERT_TRUE(processUntil([&] {
            question = tracked.window()->findChild<QDialog *>(QStringLiteral("word-let-go"));
            return question && question->isVisible();
        }));
        save(*question, QStringLiteral("word-view-let-go-%1").arg(QLatin1String(language)));
        question->reject();
        ASSERT_TRUE(processUntil([&] { return !tracked.controller().busy(); }));
        // Rejecting the question left the document followed, so it is let go here and the next
        // language starts with a fresh entry.
        runToEnd(manager.stopFollowing(QStringLiteral("d1"), true));
        closePage();
    }
}

} // namespace
} // namespace rarade::test
