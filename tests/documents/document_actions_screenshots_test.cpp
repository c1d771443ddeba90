/*
 * Saves pictures of the document menu and of the undo countdown for a person to compare in Arabic
 * and English. The one test sets the language, then opens an editable Word menu, a read-only one
 * and a PDF one, and runs the countdown twice. Both helpers clean up after their pictures, so that
 * nothing is left over for the next. Time is moved by hand, which makes the countdown's line the
 * same in each run.
 */
#include "app/documents/document_actions.h"
#include "app/documents/pending_file_deletion.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <QMenu>
#include <QToolButton>

namespace rarade::test {
namespace {

// The document menu, editable and read-only, and the undo countdown counting and stalled, in both
// languages.
class DocumentActionsScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base class returns only from the base's SetUp(), so this one has to stop
        // by itself before it signs in.
        if (IsSkipped()) {
            return;
        }
        signIn(officeUser(Json::array({ "documents.read", "documents.write" }), "LAWYER"));
    }

    static Json lease(Json extra = Json::object())
    {
        Json made { { "id", "d1" }, { "name", "عقد الإيجار.docx" },
            { "media_type", "application/vnd.openxmlformats-officedocument.wordprocessingml.document" },
            { "version", 3 } };
        // Keys given in extra replace the defaults, which is how the same record becomes a PDF.
        made.update(extra);
        return made;
    }

    // The menu as it pops up under its button (popup(), as the button does, without a loop of its own).
    void shootMenu(Json document, bool writable, const QString &name)
    {
        auto &menu = open<DocumentActionsButton>(std::move(document), writable, DocumentActionsOptions {});
        menu.window()->resize(320, 80);
        save(*menu.window(), name + QStringLiteral("-button"));
        QMenu *popup = menu.menu();
        popup->popup(menu.button()->mapToGlobal(QPoint(0, menu.button()->height())));
        ASSERT_TRUE(processUntil([popup] { return popup->isVisible(); }));
        save(*popup, name);
        popup->close();
        closePage();
    }

    void shootCountdown(bool stalled, const QString &name)
    {
        // The predicate answers that the dialog is not in front, so when the time runs out it
        // stalls instead of going on to delete.
        auto *dialog = new PendingFileDeletion(context(), QStringLiteral("عقد الإيجار - نسخة نهائية.pdf"),
            [](const QWidget *) { return false; });
        // Nothing here deletes the dialog, so the reject() at the end has to free it.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        // Two ticks leave the line in the middle of its count, at 5 of 7 seconds; the full number
        // takes it to the stalled line.
        const int ticks = stalled ? PendingFileDeletion::seconds : 2;
        for (int tick = 0; tick < ticks; ++tick) {
            time_.advance(std::chrono::seconds(1));
        }
        save(*dialog, name);
        dialog->reject();
    }
};

TEST_F(DocumentActionsScreenshots, MenuAndCountdownInBothLanguages)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        const QString suffix = QLatin1String(language);
        shootMenu(lease(), true, QStringLiteral("document-actions-editable-") + suffix);
        shootMenu(lease(), false, QStringLiteral("document-actions-read-only-") + suffix);
        shootMenu(lease({ { "name", "scan.pdf" }, { "media_type", "application/pdf" } }), true,
            QStringLiteral("document-actions-pdf-") + suffix);
        shootCountdown(false, QStringLiteral("pending-deletion-counting-") + suffix);
        shootCountdown(true, QStringLiteral("pending-deletion-stalled-") + suffix);
    }
}

} // namespace
} // namespace rarade::test
