// Pictures of the portal, the fee claim editor with a schedule, and the decision image, in both
// languages, for a person to look at.
#include "app/clients/pages/client_portal_page.h"
#include "app/clients/pages/decision_image.h"
#include "app/clients/pages/fee_claim_editor.h"
#include "app/clients/sharing/decision_share.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class ClientPagesScreenshots : public test::ScreenshotTest { };

// Checks little by itself: it fails if the portal never finishes loading or the decision image
// cannot be written. How the pictures look is left to the person who opens them.
TEST_F(ClientPagesScreenshots, PortalEditorAndDecisionImage)
{
    // The language is set before each page is opened, and it is part of every file name, so the
    // second round does not overwrite the first.
    for (const char *language : { "ar", "en" }) {
        // string_view compares the text; comparing the char pointer with a literal would compare
        // addresses.
        const bool arabic = std::string_view(language) == "ar";
        language_ = language;
        // The doubled braces around "d1" make a JSON object with one key, not a list. Only this
        // document is marked in the portal's answer.
        server_->route("GET", "/api/v1/clients/k1/portal",
            jsonReply(
                Json { { "enabled", true }, { "registered", false }, { "documents", { { "d1", true } } },
                    { "events",
                        Json::array(
                            { Json { { "action", "link_opened" }, { "created_at", "2026-01-02T10:00:00Z" } },
                                Json { { "action", "identity_verified" },
                                    { "created_at", "2026-01-02T10:01:00Z" } } }) } }));
        // The second document is missing from the portal's answer, so the picture can show both a
        // marked and an unmarked one.
        server_->route("GET", "/api/v1/documents",
            jsonReply(Json {
                { "items",
                    Json::array(
                        { Json { { "id", "d1" }, { "name", arabic ? "عقد الإيجار" : "Lease contract" },
                              { "version", 2 }, { "access_scope", "case" } },
                            Json { { "id", "d2" }, { "name", arabic ? "صحيفة الدعوى" : "Statement of claim" },
                                { "version", 1 }, { "access_scope", "case" } } }) },
                { "total", 2 } }));
        auto &portal = open<ClientPortalPage>(QStringLiteral("k1"));
        portal.window()->resize(1000, 800);
        // Without this wait the picture could be taken before the replies have arrived.
        ASSERT_TRUE(processUntil([&] { return !portal.controller().loading(); }));
        save(*portal.window(), QStringLiteral("client-portal-%1").arg(QLatin1String(language)));
        closePage();

        auto &editor = open<FeeClaimEditor>();
        FeeClaimController &claim = editor.controller();
        claim.setCase(Json { { "id", "c1" }, { "title", arabic ? "نزاع إيجار" : "Lease dispute" } });
        claim.setText(FeeClaimController::description,
            arabic ? QStringLiteral("أتعاب الدعوى") : QStringLiteral("Case fees"));
        claim.setText(
            FeeClaimController::notes, arabic ? QStringLiteral("حسب الاتفاق") : QStringLiteral("As agreed"));
        // 100 does not divide evenly by 30: three parts make 90 and leave 10, so the schedule in
        // the picture has a remainder to deal with.
        claim.setText(FeeClaimController::total, QStringLiteral("100"));
        claim.setText(FeeClaimController::instalment, QStringLiteral("30"));
        claim.setInstalments(true);
        // The 31st is a day that February does not have.
        claim.setDate(QDate(2026, 1, 31));
        editor.resize(560, 900);
        save(editor, QStringLiteral("fee-claim-editor-%1").arg(QLatin1String(language)));
        // Refused: a notes check under its field and the reason at the foot.
        claim.setText(FeeClaimController::notes, QStringLiteral("ab"));
        (void)claim.review();
        // The reviews run in turn on changing input, and the order matters. The picture is taken
        // after the third, when the notes are "ab" again and the amounts are still 120.001 and 1.
        claim.setText(FeeClaimController::notes, QStringLiteral("abc"));
        claim.setText(FeeClaimController::total, QStringLiteral("120.001"));
        claim.setText(FeeClaimController::instalment, QStringLiteral("1"));
        (void)claim.review();
        claim.setText(FeeClaimController::notes, QStringLiteral("ab"));
        (void)claim.review();
        // The bar limits the value to its maximum, so any number that is large enough scrolls to
        // the foot, where the reason stands.
        editor.findChild<QScrollArea *>()->verticalScrollBar()->setValue(10000);
        save(editor, QStringLiteral("fee-claim-editor-refused-%1").arg(QLatin1String(language)));
        closePage();

        // The order counts: the first entry is also passed on its own to draw(), apart from the
        // rows made from all four.
        const std::array<QString, 4> details { arabic ? QStringLiteral("مكتب الحارثي للمحاماة")
                                                      : QStringLiteral("Al Harthy Law Office"),
            QStringLiteral("2026/118"), arabic ? QStringLiteral("سالم بن علي") : QStringLiteral("Salim Ali"),
            arabic ? QStringLiteral("شركة التأمين") : QStringLiteral("The Insurer") };
        const Json decision {
            { "decision",
                arabic ? "تأجيل الدعوى لتقديم المستندات الأصلية وتبادل المذكرات"
                       : "Adjourned for the original documents and the exchange of pleadings" },
            { "next_session_at", "2026-04-02T09:00" },
            { "urgent_orders",
                Json::array({ Json { { "title", arabic ? "إيداع مذكرة الرد" : "File the reply" } } }) }
        };
        // Drawn straight into an image with no page involved, so it is written with QImage::save()
        // and not with the helper used for widgets. The language flag goes to both calls so that
        // rows and drawing agree.
        const QImage image
            = decision_image::draw(details[0], decisionImageRows(details, decision, arabic), arabic);
        // QImage::save() reports failure by returning false and does not create a missing folder.
        ASSERT_TRUE(image.save(
            QDir(folder_).filePath(QStringLiteral("decision-image-%1.png").arg(QLatin1String(language)))));
    }
}

} // namespace
} // namespace rarade
