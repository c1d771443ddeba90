// The owner's review of a stage: what it shows of the server's preview, when it lets the owner
// approve, and what it answers as it closes.
#include "app/platform/configuration_preview_dialog.h"
#include "tests/platform/configuration_test_support.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/check_box_click.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace rarade {
namespace {

using test::processUntil;

using test::hash;
using test::validStage;

// Runs the review as a coroutine on a host window and keeps its answer, so a test can act on the
// open dialog and then ask how it ended.
class ConfigurationPreviewTest : public test::PlatformTest {
protected:
    void TearDown() override
    {
        // The host goes first, taking the dialog with it while the rest of the fixture still
        // stands.
        host_.reset();
        test::PlatformTest::TearDown();
    }

    // Opens the review over a host window as the panel does; the answer lands in answer_.
    ConfigurationPreviewDialog &review(const Json &stage)
    {
        // A new review destroys the former host and its dialog, so a reference returned by an
        // earlier call must not be used afterwards.
        host_ = std::make_unique<QWidget>();
        setWindowDirection(host_.get(), context());
        host_->resize(800, 600);
        host_->show();
        // The lambda captures nothing and gets its data as parameters. Parameters are kept in the
        // coroutine's frame, while captures would live in the lambda object, which is gone once
        // this function returns and the dialog is still open.
        auto flow
            = [](QWidget *host, PageContext context, Json stage, std::optional<bool> *answer) -> Task<> {
            const bool applied = co_await ConfigurationPreviewDialog::review(host, context, stage);
            *answer = applied;
        };
        // A failure is swallowed here and writes no answer. A test notices it because answered
        // then finds none.
        launch(host_.get(), flow(host_.get(), context(), stage, &answer_), [](const ApiFailure &) {});
        ConfigurationPreviewDialog *dialog = nullptr;
        // The dialog is looked up among the host's children, and the wait lasts until it is
        // visible as well as created.
        processUntil([&] {
            dialog = host_->findChild<ConfigurationPreviewDialog *>();
            return dialog && dialog->isVisible();
        });
        EXPECT_TRUE(dialog);
        return *dialog;
    }

    static QString textOf(const QWidget &dialog, const char *name)
    {
        const QLabel *label = test::labelNamed(&dialog, name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    static bool shows(const QWidget &dialog, const char *name)
    {
        const QLabel *label = test::labelNamed(&dialog, name);
        return label && label->isVisibleTo(&dialog);
    }
    bool answered(bool expected)
    {
        // Running out of time also gives false, so answered(false) cannot pass without a real
        // answer. An old answer would satisfy the wait at once, so answer_ must be reset between
        // reviews.
        return processUntil([&] { return answer_.has_value(); }) && *answer_ == expected;
    }

    std::unique_ptr<QWidget> host_;
    // Three states: empty while the dialog is open, true after applying and false after leaving in
    // another way.
    std::optional<bool> answer_;
};

// Changes one thing at a time in a valid stage and expects configurationStageValid and the dialog
// to agree on the result.
TEST_F(ConfigurationPreviewTest, OnlyACompleteBoundUnexpiredStageCanBeConfirmed)
{
    struct Case {
        const char *name;
        std::function<void(Json &)> edit;
        bool valid;
    };
    // Writes the same value in both places, so a case fails for the form of the hash and not
    // because the two differ.
    const auto rehash = [](Json &s, const std::string &value) {
        s["preview_hash"] = value;
        s["mfa"]["scope_hash"] = value;
    };
    std::string upper = hash;
    upper[10] = 'A';
    // Still of the right form but not the stage's own hash, for the case where the scope hash does
    // not match.
    std::string other = hash;
    other[0] = '1';
    // The test clock stands at 2026-01-01T08:00:00Z, so the expiry must lie strictly after now:
    // 07:59:59 and 08:00:00 are turned down, 08:00:01 is accepted. The hash has 64 digits, and
    // substr(1) leaves 63.
    const std::vector<Case> cases = {
        { "as sent", [](Json &) {}, true },
        { "upper-case hash", [&](Json &s) { rehash(s, upper); }, false },
        { "63 digits", [&](Json &s) { rehash(s, hash.substr(1)); }, false },
        { "no hash", [](Json &s) { s.erase("preview_hash"); }, false },
        { "no expiry", [](Json &s) { s.erase("expires_at"); }, false },
        { "unparsable expiry", [](Json &s) { s["expires_at"] = "soon"; }, false },
        { "expired a second ago", [](Json &s) { s["expires_at"] = "2026-01-01T07:59:59Z"; }, false },
        { "expires this instant", [](Json &s) { s["expires_at"] = "2026-01-01T08:00:00Z"; }, false },
        { "expires in a second", [](Json &s) { s["expires_at"] = "2026-01-01T08:00:01Z"; }, true },
        { "revision as text", [](Json &s) { s["expected_revision"] = "12"; }, false },
        { "fractional revision", [](Json &s) { s["expected_revision"] = 12.5; }, false },
        { "request id 7 for the id \"7\"",
            [](Json &s) {
                // The text "7" and the number 7 do not count as the same id. The next case uses
                // the number in both places and is accepted.
                s["id"] = "7";
                s["mfa"]["request_id"] = 7;
            },
            false },
        { "numeric id and request id",
            [](Json &s) {
                s["id"] = 7;
                s["mfa"]["request_id"] = 7;
            },
            true },
        { "another request id", [](Json &s) { s["mfa"]["request_id"] = "stage-8"; }, false },
        { "no id", [](Json &s) { s.erase("id"); }, false },
        { "delete purpose", [](Json &s) { s["mfa"]["purpose"] = "configuration.delete"; }, false },
        { "reset purpose", [](Json &s) { s["mfa"]["purpose"] = "configuration.reset"; }, true },
        { "rollback purpose", [](Json &s) { s["mfa"]["purpose"] = "configuration.rollback"; }, true },
        { "another scope hash", [&](Json &s) { s["mfa"]["scope_hash"] = other; }, false },
        { "no mfa", [](Json &s) { s.erase("mfa"); }, false },
    };
    const QString invalid = u"The office server returned an invalid response. Refresh or contact support."_qs;
    for (const Case &c : cases) {
        // Each case edits its own copy, so no change carries over to the next one.
        Json stage = validStage();
        c.edit(stage);
        EXPECT_EQ(configurationStageValid(stage, time_.nowUtc()), c.valid) << c.name;
        ConfigurationPreviewDialog &dialog = review(stage);
        EXPECT_EQ(shows(dialog, "configuration-preview-invalid"), !c.valid) << c.name;
        // The label holds its text even while hidden, so the wording is compared in the valid
        // cases too.
        EXPECT_EQ(textOf(dialog, "configuration-preview-invalid"), invalid);
        EXPECT_EQ(dialog.confirmation()->isEnabled(), c.valid) << c.name;
        // A valid stage alone does not enable applying; the box has to be ticked first.
        EXPECT_FALSE(dialog.applyButton()->isEnabled()) << c.name;
        if (c.valid) {
            test::clickIndicator(dialog.confirmation());
            EXPECT_TRUE(dialog.applyButton()->isEnabled()) << c.name;
        }
        dialog.reject();
        // Closing by reject answers false for valid stages as well, even with the box ticked.
        EXPECT_TRUE(answered(false)) << c.name;
        answer_.reset();
    }
}

// The stage is well formed here, so the invalid note stays hidden and the conflict alone keeps the
// box and the button disabled.
TEST_F(ConfigurationPreviewTest, AConflictBlocksTheStageAndSaysWhy)
{
    Json stage = validStage();
    // The request asks for 900 where the upper limits allow 400. The dialog must show both
    // figures, and the policy's label in place of its key.
    stage["conflicts"]
        = Json::parse(R"([{ "key": "upload.max_bytes", "requested": 900, "effective": 400 }])");
    ConfigurationPreviewDialog &dialog = review(stage);
    EXPECT_TRUE(shows(dialog, "configuration-preview-conflicts"));
    EXPECT_EQ(textOf(dialog, "configuration-preview-conflicts"),
        u"Conflicts must be resolved before applying this stage."_qs);
    EXPECT_FALSE(shows(dialog, "configuration-preview-invalid"));
    EXPECT_FALSE(dialog.confirmation()->isEnabled());
    EXPECT_FALSE(dialog.applyButton()->isEnabled());
    const QStringList texts
        = test::shownTexts(dialog.findChild<QWidget *>(u"configuration-preview-conflict"_qs));
    EXPECT_EQ(texts,
        QStringList({ u"Upload ceiling (bytes)"_qs,
            u"Proposed value: 900\nEffective value after upper limits: 400"_qs }));
}

// Compares the visible texts as one list, so a line that moved, vanished or was added in between
// fails the test.
TEST_F(ConfigurationPreviewTest, ItShowsTheStageInOrder)
{
    ConfigurationPreviewDialog &dialog = review(validStage());
    EXPECT_EQ(dialog.windowTitle(), u"Review policy impact"_qs);
    EXPECT_TRUE(dialog.isModal());
    const QStringList shown = test::shownTexts(&dialog);
    // Raw values appear as the owner reads them: booleans as Yes and No, lists in brackets, a
    // missing date as a dash. Ids stay as they were sent.
    const QStringList expected = {
        u"Version: 12"_qs,
        u"Affected offices: [1, 2]"_qs,
        u"Affected users: 14"_qs,
        u"Rollback is a separately reviewed new revision. It does not erase audit history or restore legal data."_qs,
        u"Policy keys affected by rollback: [storage.max_bytes, features.hr]"_qs,
        u"Data deletion: No"_qs,
        u"Expires at (optional): 2026-03-05 14:30"_qs,
        QString::fromStdString(hash),
        u"Storage ceiling (bytes)"_qs,
        u"Platform general policy: global\nCurrent value: 1000\nProposed value: 500"_qs,
        u"Approved notification adapter"_qs,
        u"Office: 3f2b1c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d\nCurrent value: Disabled\nProposed value: In-app notifications"_qs,
        u"Permit authorized HR workflows"_qs,
        u"User: 9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d\nCurrent value: Yes\nProposed value: No"_qs,
        u"Storage ceiling (bytes)"_qs,
        u"Effective from (optional): 2026-03-01 04:00\nExpires at (optional): —\nControlled rollout (%): 50"_qs,
    };
    // One more than expected, to leave room for the restriction note that stands before them.
    ASSERT_GE(shown.size(), expected.size() + 1);
    // The restriction note leads, then everything in the order the owner reads it.
    EXPECT_EQ(shown.mid(1, expected.size()), expected);
    EXPECT_FALSE(shows(dialog, "configuration-preview-rollback-target"));
    EXPECT_FALSE(shows(dialog, "configuration-preview-conflicts"));
    QLabel *hashLabel = test::labelNamed(&dialog, "configuration-preview-hash");
    // The hash is read and copied as one string of digits, so it stays left to right and can be
    // selected with the mouse.
    EXPECT_EQ(hashLabel->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(hashLabel->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The box follows the last item.
    EXPECT_EQ(dialog.confirmation()->objectName(), u"confirm-configuration-preview"_qs);
    EXPECT_EQ(dialog.confirmation()->text(),
        u"I reviewed the exact policy preview, affected scopes, timing and rollback effects."_qs);
    EXPECT_EQ(dialog.applyButton()->text(), u"Continue with fresh authentication and apply"_qs);
}

// Facts the server did not give must not look like good news: unknown data deletion reads as a
// dash and never as No.
TEST_F(ConfigurationPreviewTest, MissingRollbackEffectsReadAsADash)
{
    struct Case {
        const char *name;
        const char *rollback; // null: no "rollback" member
        const char *keys;
        const char *deleted;
        const char *target; // null: no target line
    };
    // An empty list and an absent one differ. [] is shown as "[]", meaning no keys are affected,
    // while null or nothing gives the dash. A null target hides its line altogether.
    const Case cases[] = {
        { "no rollback", nullptr, "Policy keys affected by rollback: —", "Data deletion: —", nullptr },
        { "empty rollback", "{}", "Policy keys affected by rollback: —", "Data deletion: —", nullptr },
        { "null target", R"({"target_revision": null, "restore_keys": null})",
            "Policy keys affected by rollback: —", "Data deletion: —", nullptr },
        { "target 4", R"({"target_revision": 4, "data_deleted": true, "restore_keys": []})",
            "Policy keys affected by rollback: []", "Data deletion: Yes", "Rollback target revision: 4" },
    };
    for (const Case &c : cases) {
        Json stage = validStage();
        // The valid stage brings its own rollback, so it is removed first and put back only where
        // the case has one.
        stage.erase("rollback");
        // The offices are taken away in each case, to see that they fall back to the dash too.
        stage.erase("affected_offices");
        if (c.rollback) {
            stage["rollback"] = Json::parse(c.rollback);
        }
        ConfigurationPreviewDialog &dialog = review(stage);
        EXPECT_EQ(textOf(dialog, "configuration-preview-restore-keys"), QString::fromUtf8(c.keys)) << c.name;
        EXPECT_EQ(textOf(dialog, "configuration-preview-data-deleted"), QString::fromUtf8(c.deleted))
            << c.name;
        EXPECT_EQ(shows(dialog, "configuration-preview-rollback-target"), c.target != nullptr) << c.name;
        if (c.target) {
            EXPECT_EQ(textOf(dialog, "configuration-preview-rollback-target"), QString::fromUtf8(c.target));
        }
        EXPECT_EQ(textOf(dialog, "configuration-preview-offices"), QString::fromUtf8("Affected offices: —"));
        dialog.reject();
        EXPECT_TRUE(answered(false));
        answer_.reset();
    }
}

// Apply follows the tick in both directions, and it is the one way out that answers true.
TEST_F(ConfigurationPreviewTest, TheOwnersConfirmationGatesApplyAndEachWayOutAnswers)
{
    ConfigurationPreviewDialog &dialog = review(validStage());
    EXPECT_FALSE(dialog.confirmation()->isChecked());
    test::clickIndicator(dialog.confirmation());
    EXPECT_TRUE(dialog.applyButton()->isEnabled());
    test::clickIndicator(dialog.confirmation());
    EXPECT_FALSE(dialog.applyButton()->isEnabled());
    test::clickIndicator(dialog.confirmation());
    dialog.applyButton()->click();
    EXPECT_TRUE(answered(true));

    struct Way {
        const char *name;
        std::function<void(ConfigurationPreviewDialog &)> leave;
    };
    const Way ways[] = {
        { "cancel",
            [](ConfigurationPreviewDialog &d) { d.findChild<QPushButton *>(u"cancel"_qs)->click(); } },
        { "Escape", [](ConfigurationPreviewDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); } },
        { "window close", [](ConfigurationPreviewDialog &d) { d.close(); } },
    };
    // The box is ticked before each exit, so the false answer comes from the way the dialog was
    // left and not from a missing confirmation.
    for (const Way &way : ways) {
        // Without this the answer of the review before would be taken for this one's.
        answer_.reset();
        ConfigurationPreviewDialog &again = review(validStage());
        // Each dialog starts unconfirmed.
        EXPECT_FALSE(again.confirmation()->isChecked()) << way.name;
        test::clickIndicator(again.confirmation());
        way.leave(again);
        EXPECT_TRUE(answered(false)) << way.name;
    }
}

// Validity is judged again at the moment of applying, not just when the dialog opens.
TEST_F(ConfigurationPreviewTest, AStageThatLapsesWhileOpenIsNotApplied)
{
    Json stage = validStage();
    stage["expires_at"] = "2026-01-01T08:05:00Z";
    ConfigurationPreviewDialog &dialog = review(stage);
    test::clickIndicator(dialog.confirmation());
    ASSERT_TRUE(dialog.applyButton()->isEnabled());
    // Moves the clock from 08:00 to 08:06, one minute past the expiry at 08:05.
    time_.advance(std::chrono::minutes(6));
    // Calls accept directly on a dialog that was ready to apply, so the expiry check has to sit on
    // that path itself.
    dialog.accept();
    test::settleWidgets();
    // No answer yet: the dialog stayed open, and it now shows the stage as invalid with its
    // controls disabled.
    EXPECT_FALSE(answer_.has_value());
    EXPECT_TRUE(shows(dialog, "configuration-preview-invalid"));
    EXPECT_FALSE(dialog.applyButton()->isEnabled());
    EXPECT_FALSE(dialog.confirmation()->isEnabled());
    dialog.reject();
    EXPECT_TRUE(answered(false));
}

// The layout turns right to left as a whole, while hash, lists, dates and ids keep their own
// direction.
TEST_F(ConfigurationPreviewTest, InArabicItReadsRightToLeftWithItsIdentifiersLeftToRight)
{
    language_ = "ar";
    ConfigurationPreviewDialog &dialog = review(validStage());
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("مراجعة أثر السياسات"));
    EXPECT_TRUE(test::laidOutRightToLeft(&dialog));
    EXPECT_EQ(test::labelNamed(&dialog, "configuration-preview-hash")->layoutDirection(), Qt::LeftToRight);
    const QStringList changes
        = test::shownTexts(dialog.findChild<QWidget *>(u"configuration-preview-change"_qs));
    // A change shows two texts: the policy's label first, then the lines with scope and values,
    // which are looked at below.
    ASSERT_EQ(changes.size(), 2);
    // Lists, dates and ids keep their own order inside the Arabic lines.
    const auto isolated = [](const char *label, const char *value) {
        // U+2066 and U+2069 open and close a left-to-right isolate. Without the pair, the brackets
        // and digits of "[1, 2]" could be reordered by the Arabic text around them.
        return QString::fromUtf8(label) + QStringLiteral(": ") + QChar(0x2066) + QString::fromUtf8(value)
            + QChar(0x2069);
    };
    EXPECT_EQ(textOf(dialog, "configuration-preview-offices"), isolated("المكاتب المتأثرة", "[1, 2]"));
    EXPECT_EQ(textOf(dialog, "configuration-preview-expires"),
        isolated("وقت الانتهاء (اختياري)", "2026-03-05 14:30"));
    // Only the start is compared: the scope label followed by the mark that opens the isolate
    // around its value.
    EXPECT_TRUE(changes[1].startsWith(QString::fromUtf8("السياسة العامة للمنصة: ") + QChar(0x2066)))
        << changes[1].toStdString();
}

} // namespace
} // namespace rarade
