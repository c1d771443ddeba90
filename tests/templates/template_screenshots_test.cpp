/*
 * Renders the document template pages in Arabic and English and saves an image of each state,
 * named after the page and the language. A test first prepares its session, either the demo office
 * or a signed-in manager with a routed library answer, and only then opens pages. Each pass sets
 * language_ before it opens anything. The library page has to load its data, while the revisions
 * and review pages are handed theirs directly.
 */
#include "app/net/demo/demo_office_session.h"
#include "app/templates/document_templates_controller.h"
#include "app/templates/document_templates_page.h"
#include "app/templates/template_revision_review.h"
#include "app/templates/template_revision_rows.h"
#include "app/templates/template_revisions_page.h"
#include "app/ui/page/record_list_model.h"
#include "tests/support/screenshot_test.h"
#include "tests/templates/template_library_test_support.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QTest>

namespace rarade::test {
namespace {

Task<> done()
{
    co_return;
}

// The library, a type's revisions and a review, for a manager at the fake office and for the demo
// office's owner, in both languages.
class TemplateScreenshots : public ScreenshotTest {
protected:
    void useDemo()
    {
        // time_ serves as both clock and timers, so the session takes its time from the fixture.
        session_ = std::make_unique<PublicDemoOfficeSession>([] { return done(); },
            PublicDemoOfficeSession::Options { .ownerPreview = true, .clock = &time_, .timers = &time_ });
    }
    void useManager()
    {
        signIn(officeUser(Json::array({ "documents.read", "documents.write" })));
        // Covers three slot states: slot 1 has unapproved revision 4 above approved revision 3,
        // slot 2 is approved, and slot 3 has a first revision with nothing approved, hence the
        // nullptr.
        Json pending = templateType("t2", "مذكرة دفاع",
            Json::array({ templateSlot(
                              1, revisionSummary("r-t2-1b", 4, false), revisionSummary("r-t2-1", 3, true)),
                approvedSlot("t2", 2, 3), templateSlot(3, revisionSummary("r-t2-3", 1, false), nullptr) }));
        server_->route("GET", "/api/v1/document-templates",
            jsonReply(libraryAnswer(Json::array({ completeType("t1", "إنذار بالسداد"), std::move(pending),
                completeType("t3", "عقد إيجار") }))));
    }
    // Takes two images per language, collapsed and then with one type expanded. expandedId must be
    // the id of a type in the prepared library, such as "t2" for the manager.
    void shoot(const char *who, const char *expandedId)
    {
        for (const char *language : { "ar", "en" }) {
            language_ = language;
            auto &page = open<templates::DocumentTemplatesPage>();
            page.window()->resize(1100, 1000);
            // Without this wait the first image could show the page still loading. A timeout
            // leaves shoot at once, so the remaining images are not taken.
            ASSERT_TRUE(processUntil([&page] { return !page.controller().loading(); }));
            save(*page.window(),
                QStringLiteral("templates-%1-library-%2").arg(QLatin1String(who), QLatin1String(language)));
            page.setExpanded(QLatin1String(expandedId), true);
            // The expanded type needs more height, so the window grows from 1000 to 1400 before
            // the second image.
            page.window()->resize(1100, 1400);
            save(*page.window(),
                QStringLiteral("templates-%1-expanded-%2").arg(QLatin1String(who), QLatin1String(language)));
        }
    }
};

TEST_F(TemplateScreenshots, TheDemoLibrary)
{
    useDemo();
    shoot("demo", "demo-template-0");
}

TEST_F(TemplateScreenshots, AManagersLibrary)
{
    useManager();
    shoot("manager", "t2");
}

TEST_F(TemplateScreenshots, RevisionsAndReview)
{
    useManager();
    // The slots stay empty because this type only supplies the revisions page's title.
    const Json type = templateType("t2", "مذكرة دفاع", Json::array());
    // Revision numbers count within a slot, so slots 1 and 2 can both have a revision 3.
    const Json rows = Json::array({ Json { { "id", "h3" }, { "slot", 1 }, { "revision", 4 },
                                        { "created_at", "2026-12-20T08:00:00Z" }, { "approved", false } },
        Json { { "id", "h2" }, { "slot", 1 }, { "revision", 3 }, { "created_at", "2026-12-01T08:00:00Z" },
            { "approved", true } },
        Json { { "id", "h1" }, { "slot", 2 }, { "revision", 3 }, { "created_at", "2026-11-20T08:00:00Z" },
            { "approved", true } } });
    const Json revision = Json { { "id", "r-t2-1b" }, { "slot", 1 }, { "revision", 4 }, { "approved", false },
        { "title", "مذكرة دفاع" },
        { "body",
            "السادة / {{court}}\nالموضوع: مذكرة دفاع في القضية رقم {{case_number}}\n\nبالإشارة إلى الدعوى "
            "المقامة من {{opponent_name}} ضد موكلنا {{client_name}}، نتقدم بهذه المذكرة." },
        { "uncertainties",
            Json::array({ "تأكد من اسم المحكمة", "هل تاريخ الجلسة {{hearing_date}} مطلوب هنا؟" }) } };
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        std::vector<Json> history(rows.begin(), rows.end());
        // Read after language_ is set, so that the title and rows match this pass's language.
        const bool arabic = context().isArabic();
        auto &revisions = open<templates::TemplateRevisionsPage>(templates::revisionsTitle(arabic, type),
            templates::revisionRows(arabic, context().strings(), history), [](const Json &) {});
        revisions.window()->resize(900, 500);
        save(*revisions.window(), QStringLiteral("templates-revisions-%1").arg(QLatin1String(language)));
        auto &review = open<templates::TemplateRevisionReview>(revision, true, [] {});
        review.window()->resize(900, 760);
        // Found by object name, which must stay the same as the one the review page gives its
        // checkbox.
        review.findChild<QCheckBox *>(QStringLiteral("template-reviewed"))->setChecked(true);
        save(*review.window(), QStringLiteral("templates-review-%1").arg(QLatin1String(language)));
        // The reader's variant is approved and has no uncertainties. It is changed on a copy
        // because the next language's review needs the original revision again.
        Json approved = revision;
        approved["approved"] = true;
        approved.erase("uncertainties");
        auto &reader = open<templates::TemplateRevisionReview>(approved, false, [] {});
        reader.window()->resize(900, 560);
        save(*reader.window(), QStringLiteral("templates-review-reader-%1").arg(QLatin1String(language)));
    }
}

} // namespace
} // namespace rarade::test
