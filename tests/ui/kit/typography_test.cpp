/*
 * Checks how an account's font choice is loaded from a vault, applied to text and saved again. A
 * UserTypography is built on a vault, bind() reads the record of one account, and custom(),
 * theme() and the font getters then show whether that record took effect.
 * TypographySettingsController edits and saves through the same UserTypography, while widgets
 * reach it through the TypographyScope set on a parent. Loading and saving are asynchronous, so
 * the tests drive them with runToEnd or a few rounds of the event loop before they look at the
 * result.
 */
#include "kit_test_support.h"

#include "app/net/session/token_vault.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/user_typography.h"
#include "tests/support/run_to_end.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <map>

using namespace rarade;
using rarade::test::runToEnd;
using Entries = std::map<QString, QString>;

namespace {

// A vault whose reads wait until the test releases them.
class GatedVault final : public TokenVault {
public:
    std::map<QString, QString> entries;
    // One gate per key, made on first use by operator[], so a test can open a gate before the read
    // reaches it or while the read waits.
    std::map<QString, Completion<>> gates;
    bool failWrites = false;

    Task<std::optional<QString>> read(QString key) override
    {
        // Waits on a copy while the tests complete the entry in the map, so the two must share
        // their state for the read to be released.
        Completion<> gate = gates[key];
        co_await gate;
        // The lookup comes after the wait, so a read returns what is stored when its gate opens. A
        // missing key gives nullopt, which stays distinct from a stored empty string.
        const auto it = entries.find(key);
        co_return it == entries.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    Task<> write(QString key, QString value) override
    {
        // Fails before the entry is touched, so a failed write leaves the old value in place. The
        // throw is inside the coroutine body and reaches whoever awaits the task.
        if (failWrites) {
            throw StateError("vault write failed");
        }
        entries[key] = value;
        co_return;
    }
    Task<> delete_(QString key) override
    {
        entries.erase(key);
        co_return;
    }
};

// The two accounts differ only in the middle part, so their records stay apart only if the vault
// key includes that part.
const QString accountA = QStringLiteral("https://a.example|office1|7");
const QString accountB = QStringLiteral("https://a.example|office2|7");

} // namespace

using TypographyTest = KitTest;

TEST_F(TypographyTest, StoredRecordsAreReadOnlyWhenBothFontsAreAllowed)
{
    struct Case {
        const char *name;
        const char *record;
        bool custom;
        bool headingBold;
    };
    // A font outside the list or broken JSON drops the whole record, and headingBold falls back to
    // its default of true. A bold flag of the wrong type does not drop the record: the text "true"
    // simply counts as false.
    const Case cases[] = {
        { "valid", R"({"heading":"Tahoma","body":"Georgia","headingBold":true,"bodyBold":true})", true,
            true },
        { "body font outside the list", R"({"heading":"Tahoma","body":"Comic Sans","headingBold":true})",
            false, true },
        { "bold as text", R"({"heading":"Tahoma","body":"Georgia","headingBold":"true"})", true, false },
        { "malformed", R"({"heading":)", false, true },
    };
    for (const Case &c : cases) {
        MemoryVault vault(Entries { { UserTypography::vaultKey(accountA), QString::fromUtf8(c.record) } });
        UserTypography typography(vault);
        runToEnd(typography.bind(accountA));
        EXPECT_EQ(typography.custom(), c.custom) << c.name;
        EXPECT_EQ(typography.headingBold(), c.headingBold) << c.name;
        // A refused record must leave no trace: the default font is reported and a theme passed
        // through comes back unchanged.
        if (!c.custom) {
            EXPECT_EQ(typography.bodyFont(), QStringLiteral("NotoSansArabic")) << c.name;
            EXPECT_EQ(typography.theme(TextTheme {}), TextTheme {}) << c.name;
        }
    }
}

TEST_F(TypographyTest, SwitchingAccountWhileTheFirstReadIsPendingNeverAppliesIt)
{
    GatedVault vault;
    vault.entries[UserTypography::vaultKey(accountA)]
        = QStringLiteral(R"({"heading":"Arial","body":"Arial"})");
    vault.entries[UserTypography::vaultKey(accountB)]
        = QStringLiteral(R"({"heading":"Georgia","body":"Tahoma"})");
    UserTypography typography(vault);
    QStringList seen;
    // Notes the heading font at every change, which would catch account A's font even if it
    // appeared only briefly and was then replaced.
    QObject::connect(&typography, &UserTypography::changed, [&] { seen << typography.headingFont(); });
    // Both binds are called before either gate opens, so B is already the current account when A's
    // record arrives.
    Task<> first = typography.bind(accountA);
    Task<> second = typography.bind(accountB);
    vault.gates[UserTypography::vaultKey(accountA)].complete();
    runToEnd(std::move(first));
    // A's read has finished but B's is still waiting, so neither record may be in force here.
    EXPECT_FALSE(typography.custom());
    vault.gates[UserTypography::vaultKey(accountB)].complete();
    runToEnd(std::move(second));
    EXPECT_TRUE(typography.custom());
    EXPECT_EQ(typography.headingFont(), QStringLiteral("Georgia"));
    EXPECT_FALSE(seen.contains(QStringLiteral("Arial")));
}

TEST_F(TypographyTest, DefaultsThenSaveStoresTheDefaultRecordAndTurnsCustomOn)
{
    MemoryVault vault(Entries {
        { UserTypography::vaultKey(accountA), QStringLiteral(R"({"heading":"Arial","body":"Calibri"})") } });
    UserTypography typography(vault);
    runToEnd(typography.bind(accountA));
    TypographySettingsController controller(typography, true);
    EXPECT_EQ(controller.bodyFont, QStringLiteral("Calibri"));
    controller.defaults();
    bool saved = false;
    // Connected before save() so that the signal cannot be missed.
    QObject::connect(&controller, &TypographySettingsController::saved, [&] { saved = true; });
    controller.save();
    // The save finishes through the event loop. The limit of ten rounds makes a save that never
    // ends fail the test rather than hang it.
    for (int i = 0; i < 10 && !saved; ++i) {
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(saved);
    // The comparison is on the exact text, so the order of the JSON keys is checked along with
    // their values.
    EXPECT_EQ(vault.entries().at(QStringLiteral("typography:") + accountA),
        QStringLiteral(
            R"({"heading":"NotoSansArabic","body":"NotoSansArabic","headingBold":true,"bodyBold":false})"));
    // The stored record is what turns custom on, even though it holds nothing but the defaults.
    EXPECT_TRUE(typography.custom());
    const TextTheme themed = typography.theme(TextTheme {});
    for (const TextStyle &style : themed.styles) {
        EXPECT_EQ(style.family, QStringLiteral("NotoSansArabic"));
    }
    // The weights come from the two flags: headingBold true gives titles 700, bodyBold false gives
    // body text 400.
    EXPECT_EQ(themed[TextRole::titleLarge].weight, 700);
    EXPECT_EQ(themed[TextRole::bodyMedium].weight, 400);
}

TEST_F(TypographyTest, AFailedSaveKeepsTheDialogOpenWithItsMessage)
{
    GatedVault vault;
    vault.failWrites = true;
    UserTypography typography(vault);
    // Opened before bind() so that its read does not wait. Nothing is stored, so the typography
    // starts on its defaults.
    vault.gates[UserTypography::vaultKey(accountA)].complete();
    runToEnd(typography.bind(accountA));
    TypographySettingsController controller(typography, false);
    controller.save();
    for (int i = 0; i < 10 && controller.saving(); ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(controller.saving());
    EXPECT_EQ(controller.message(), QStringLiteral("Could not save preferences"));
    // Fonts that could not be stored must not be applied either.
    EXPECT_FALSE(typography.custom());
}

TEST_F(TypographyTest, UserTextTakesTheHeadingOrBodyFontByItsStyle)
{
    MemoryVault vault(Entries { { UserTypography::vaultKey(accountA),
        QStringLiteral(R"({"heading":"Georgia","body":"Tahoma","headingBold":false,"bodyBold":true})") } });
    UserTypography typography(vault);
    runToEnd(typography.bind(accountA));
    // Declared before the texts parented to it, so they are destroyed first. In the other order
    // the root would try to delete objects that live on the stack.
    QWidget root;
    TypographyScope::set(&root, &typography);
    struct Case {
        double size;
        int weight;
        const char *family;
        int drawnWeight;
    };
    // Either a size of 16 or a weight of 600 is enough for the heading font, while 15 at 500 takes
    // the body font. The drawn weight follows the flag of the chosen font and not the style: 500
    // is drawn at 700 because bodyBold is true, and 600 at 400 because headingBold is false.
    for (const Case c : { Case { 15, 500, "Tahoma", 700 }, Case { 16, 400, "Georgia", 400 },
             Case { 12, 600, "Georgia", 400 } }) {
        UserText text(QStringLiteral("x"), TextStyle { .size = c.size, .weight = c.weight }, &root);
        const auto style = text.effectiveStyle();
        ASSERT_TRUE(style);
        EXPECT_EQ(style->family, QString::fromLatin1(c.family)) << c.size;
        EXPECT_EQ(style->weight, c.drawnWeight) << c.size;
        EXPECT_EQ(style->size, c.size);
    }
    // Text without a style of its own gets none from the scope, even with a custom record bound.
    UserText plain(QStringLiteral("x"), std::nullopt, &root);
    EXPECT_FALSE(plain.effectiveStyle());
}

// The dialog opens on its whole 460-wide column, in both languages and under the root's theme and
// sheet: no bar across, and the note shows all its lines.
TEST_F(TypographyTest, TheFontsDialogShowsItsColumnWholeWithTheNote)
{
    const Theme theme = applicationRootTheme(true);
    Theme::setApplication(theme);
    qApp->setStyleSheet(theme.styleSheet());
    MemoryVault vault;
    UserTypography typography(vault);
    for (const bool arabic : { false, true }) {
        QWidget place;
        TypographyScope::set(&place, &typography);
        place.show();
        // The task is kept while the open dialog is measured, and is run to its end only after
        // reject() has closed the dialog.
        Task<> shown = showTypographySettings(&place, arabic);
        auto *dialog = place.findChild<QDialog *>();
        ASSERT_TRUE(dialog);
        // Gives the layout and the style sheet time to settle before any size is read.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        auto *scroll = dialog->findChild<QScrollArea *>();
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << arabic;
        EXPECT_GE(scroll->viewport()->width(), 460) << arabic;
        EXPECT_EQ(scroll->widget()->width(), 460) << arabic;
        // The note is found by its exact text, so a change of wording in the dialog has to be
        // repeated here.
        const QString noteText = arabic
            ? QStringLiteral("تفضيلات خاصة بحسابك على هذا الجهاز. الخط غير المثبت يستخدم خطًا بديلًا.")
            : QStringLiteral("Saved for your account on this device. Unavailable fonts use a fallback.");
        QLabel *note = nullptr;
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->text() == noteText) {
                note = label;
            }
        }
        ASSERT_TRUE(note) << arabic;
        // heightForWidth gives the height the wrapped text needs at its present width; a smaller
        // label would cut off lines.
        EXPECT_GE(note->height(), note->heightForWidth(note->width())) << arabic;
        // Maps the note's right edge into the column's coordinates, where it must not pass the
        // column's width of 460.
        EXPECT_LE(note->mapTo(scroll->widget(), QPoint(note->width(), 0)).x(), 460) << arabic;
        // Only a screen too short for the whole dialog makes it scroll.
        ASSERT_LT(dialog->height(), dialog->screen()->availableGeometry().height());
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << arabic;
        dialog->reject();
        runToEnd(std::move(shown));
    }
    // The sheet belongs to the whole application, so it is cleared for the tests that run later in
    // the process.
    qApp->setStyleSheet(QString());
}
