/*
 * Captures the draft editor window against scripted server answers, once per language, in three
 * states: a new type after an attempted save, an existing type on its second slot, and that same
 * editor after a Word import. The server routes are set up first, show() opens and settles an
 * editor, and the test then drives it through its controller instead of the mouse. The language
 * has to be chosen before an editor opens, and the last picture builds on the editor left by the
 * one before it.
 */
#include "app/templates/template_draft_editor.h"
#include "app/templates/template_draft_editor_controller.h"
#include "tests/support/screenshot_test.h"
#include "tests/templates/template_library_test_support.h"
#include "tests/templates/word_text_extraction_fixtures.h"

#include <nlohmann/json.hpp>

#include <QTemporaryDir>

namespace rarade::test {
namespace {

// The draft editor for a manager at the fake office: a new type with its three cards, an existing
// type with the slot selector, and the note after a Word import, in both languages.
class TemplateDraftEditorScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to stop
        // by itself.
        if (IsSkipped()) {
            return;
        }
        signIn(officeUser(Json::array({ "documents.read", "documents.write" })));
        server_->route("GET", "/api/v1/document-templates",
            jsonReply(libraryAnswer(Json::array({ completeType("t1", "إنذار بالسداد") }), true)));
        server_->route("GET", "/api/v1/document-templates/revisions/r-t1-2",
            jsonReply(Json { { "id", "r-t1-2" }, { "title", "إنذار بالسداد — الصيغة الثانية" },
                { "body",
                    "السادة / {{client_name}}\nبالإشارة إلى القضية رقم {{case_number}} أمام {{court}}، "
                    "نرجو سداد المبلغ المستحق خلال سبعة أيام من تاريخ {{today}}." } }));
    }

    templates::TemplateDraftEditor &show(std::optional<Json> type, int height)
    {
        // The wait lets the load that an existing type starts on opening end before a picture is
        // taken. It is an EXPECT because an ASSERT cannot be used in a function that returns a
        // value.
        auto &editor = open<templates::TemplateDraftEditor>(std::move(type), std::nullopt, std::nullopt);
        editor.window()->resize(1100, height);
        EXPECT_TRUE(processUntil([&editor] { return !editor.controller().busy(); }));
        return editor;
    }
    QString named(const char *what) const
    {
        return QStringLiteral("template-drafts-%1-%2").arg(QLatin1String(what), QLatin1String(language_));
    }
};

TEST_F(TemplateDraftEditorScreenshots, NewExistingAndImported)
{
    // Has to outlive the loop: the directory is deleted with this object, and both language passes
    // import from it.
    QTemporaryDir folder;
    const std::vector<PickedFile> picked = filesOnDisk(folder,
        { docxOf("<w:p><w:t>عقد إيجار سكني بين المؤجر والمستأجر.</w:t></w:p><w:p><w:t>مدة العقد سنة "
                 "واحدة.</w:t></w:p>") });
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        auto &created = show(std::nullopt, 2600);
        created.controller().setName(QStringLiteral("عقد إيجار"));
        created.controller().setTitle(0, QStringLiteral("عقد إيجار سكني"));
        created.controller().setWording(
            0, QStringLiteral("يتفق الطرفان {{client_name}} و{{opponent_name}} على ما يلي:"));
        // Only the first of the three cards is filled, so nothing is sent and the picture shows
        // the editor refusing an incomplete type.
        created.controller().save({});
        save(*created.window(), named("new"));

        auto &existing = show(completeType("t1", "إنذار بالسداد"), 1200);
        // The controller counts slots from zero, so this is the second slot.
        existing.controller().loadSlot(1);
        ASSERT_TRUE(processUntil([&existing] { return !existing.controller().busy(); }));
        save(*existing.window(), named("existing"));

        existing.controller().setWordFilePicker([picked](QWidget *) { return pickedFiles(picked); });
        existing.controller().importWord(1);
        ASSERT_TRUE(processUntil([&existing] { return existing.controller().message().has_value(); }));
        save(*existing.window(), named("imported"));
    }
}

} // namespace
} // namespace rarade::test
