/*
 * Opens the session decision form and then the task completion form on a host page, fills the
 * judgment and order editors in each, and saves a picture of both, in Arabic and then in English.
 * A flow started on the host page shows each form; the picture is taken while that flow waits, and
 * rejecting the form lets it end. Each flow must be over before the next starts, because form()
 * returns any visible edit form, whichever flow opened it.
 */
#include "app/case_page/judgment_editors.h"
#include "app/case_page/session_decision.h"
#include "tests/case_page/decision_test_support.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

// The decision form with a judgment and two urgent orders beside the next-hearing choice, and the
// completion form with the same editors under it, for a person to look at.
class DecisionScreenshots : public test::DecisionFlow<test::ScreenshotTest> { };

TEST_F(DecisionScreenshots, TheDecisionAndCompletionFormsWithAJudgmentAndTwoOrders)
{
    for (const char *language : { "ar", "en" }) {
        SCOPED_TRACE(language);
        language_ = language;
        const bool arabic = QLatin1String(language) == u"ar";
        signIn(officeUser(Json::array({ "sessions.write", "tasks.write" }), "LAWYER"));
        // host() opens a new page only once its pointer to the old one has gone null, so the old
        // page must go for the flows to run under this turn's language and sign-in.
        closePage();
        const Json hearing { { "id", "h1" }, { "status", "scheduled" },
            { "scheduled_at", "2026-01-05T06:00:00Z" },
            { "decision", arabic ? "تأجيل لتقديم المذكرات" : "Adjourned for written pleadings" } };
        const Json judgment {
            { "decision",
                arabic ? "حكمت المحكمة بإلزام المدعى عليه بأداء مبلغ ثلاثة آلاف ريال عماني مع المصاريف."
                       : "The court ordered the defendant to pay three thousand rials with costs." },
            { "judgment_date", "2026-01-01" }, { "filing_kind", "appeal" }
        };
        const std::pair<const char *, const char *> orders[] = {
            { arabic ? "وقف تنفيذ قرار الحجز على الحساب" : "Stay the attachment of the account",
                "2026-01-08" },
            { arabic ? "تسليم المستندات الأصلية إلى المحكمة" : "Deliver the original documents to the court",
                "2026-01-12" },
        };
        const auto fillEditors = [&](EditDialog &dialog) {
            // The judgment is put straight into the editor's state, while each order goes through
            // the editor's own form, which addOrder opens, fills and saves.
            dialog.findChild<case_deadline_panel::JudgmentEditor *>()->state()->update(judgment);
            for (const auto &[title, day] : orders) {
                ASSERT_TRUE(addOrder(dialog, QString::fromUtf8(title), QLatin1String(day)));
            }
        };

        start(pages::sessionDecision(page(), hearing));
        EditDialog *dialog = form();
        ASSERT_NE(dialog, nullptr);
        fillEditors(*dialog);
        dialog->resize(dialog->width(), 1250);
        save(*dialog, QStringLiteral("decision-form-") + QLatin1String(language));
        dialog->reject();
        ASSERT_TRUE(finished());

        start(pages::completeCaseTask(page(), Json { { "id", "t1" }, { "case_id", "c1" } }));
        dialog = form();
        ASSERT_NE(dialog, nullptr);
        fillEditors(*dialog);
        save(*dialog, QStringLiteral("completion-form-") + QLatin1String(language));
        dialog->reject();
        ASSERT_TRUE(finished());
    }
}

} // namespace
} // namespace rarade
