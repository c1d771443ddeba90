/*
 * Launches the template preview against a stub HTTP route, catches the window it would show and
 * saves two pictures per language. The record goes out as JSON from the route, and the show option
 * of launchTemplatePreview hands the built window to the test. The first picture has the groups as
 * they start, the second has them unfolded in a taller window.
 */
#include <nlohmann/json.hpp>

#include "app/templates/template_preview_handover.h"
#include "tests/support/screenshot_test.h"

#include <QToolButton>

namespace rarade::test {
namespace {

// The preview window as the preview process shows it, every part of it filled and opened, in both
// languages.
class TemplatePreviewScreenshots : public ScreenshotTest { };

TEST_F(TemplatePreviewScreenshots, EveryPartInBothLanguages)
{
    // Sixteen characters four times make a 64-character token, which serves as the path in both
    // the route and the address.
    const QString token = QStringLiteral("0123456789abcdef").repeated(4);
    for (const bool arabic : { true, false }) {
        Json record = Json::parse(R"({
            "title": "مذكرة دفاع مدنية — القضية DEMO-101",
            "text": "مذكرة دفاع مدنية\n\nالملف: DEMO-101\nالموكل: \nالمحكمة: المحكمة الابتدائية بمسقط\n\nهذا نموذج تدريبي ببيانات وهمية.",
            "missing": ["client_name", "judgment_date"],
            "learning_warnings": ["صياغة الفقرة الثانية تختلف بين المصادر"],
            "conflicts": [{"field": "court", "options": [
                {"value": "المحكمة الابتدائية بمسقط", "name": "صحيفة الدعوى.pdf", "page": 3, "quote": "أمام المحكمة الابتدائية بمسقط"},
                {"value": "محكمة الاستئناف", "name": "الحكم.pdf"}]}],
            "evidence_candidates": [{"field": "client_name", "options": [{"value": "سالم بن علي", "name": "الوكالة.pdf", "page": 1}]}],
            "sources": {
                "case_number": {"source": "case.number", "confidence": "stored"},
                "court": {"source": "case.court", "confidence": "needs_review", "quote": "أمام المحكمة الابتدائية بمسقط"},
                "client_name": {"source": "case_evidence_required", "confidence": "missing"}}})");
        record["arabic"] = arabic;
        // Routed anew in both passes, since the body carries the language just set in the record.
        server_->route("GET", '/' + token.toLatin1(), { .body = json::compact(record) });
        std::unique_ptr<QWidget> window;
        templates::TemplatePreviewLaunchOptions options;
        // The test takes ownership here, so the window outlives the launch and is destroyed at the
        // end of the pass.
        options.show = [&window](QWidget *shown) { window.reset(shown); };
        const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(server_->port()) + token;
        ASSERT_TRUE(
            runToEnd(templates::launchTemplatePreview({ u"--template-preview="_qs + address }, options)));
        window->resize(1000, 1250);
        window->show();
        settleWidgets();
        save(*window, QStringLiteral("template-preview-") + (arabic ? u"ar"_qs : u"en"_qs));
        // Only buttons whose name ends in "-toggle" are clicked, which leaves other tool buttons
        // alone.
        for (QToolButton *toggle : window->findChildren<QToolButton *>()) {
            if (toggle->objectName().endsWith(u"-toggle")) {
                toggle->click();
            }
        }
        window->resize(1000, 1700);
        settleWidgets();
        save(*window, QStringLiteral("template-preview-opened-") + (arabic ? u"ar"_qs : u"en"_qs));
    }
    // The layout direction belongs to the whole application, so it is put back for the tests that
    // run after this one.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

} // namespace
} // namespace rarade::test
