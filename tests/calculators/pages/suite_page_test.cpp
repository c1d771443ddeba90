/*
 * Drives the suite calculator page through its real controls and checks the wizard's scenario, the
 * labels on screen and the reports built from a result. The fixture keeps one rule store, fed from
 * a test package, and opens pages over it; a test that needs another store has to make it before
 * opening its page. Controls are found by object name, and an input's name is made of the
 * calculator code, the wizard's revision, the record's owner and the field, as in
 * suite-courtFees-0-main-bond. Where a test writes to the scenario or sets the step directly, it
 * must call redraw() before it looks at the screen.
 */
#include "app/calculators/pages/suite_page.h"

#include "app/calculators/pages/suite_widgets.h"
#include "app/calculators/pages/zeziv_calculators_page.h"
#include "app/ui/kit/result_lists.h"
#include "tests/calculators/scripted_fetcher.h"
#include "tests/calculators/suite_test_support.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace rarade {
namespace {

using test::ScriptedFetcher;

// Gives the bytes without waiting for anything. The parameter is taken by value so that the
// coroutine holds its own bytes.
Task<QByteArray> bytesOf(QByteArray bytes)
{
    co_return bytes;
}

// Stays pending until the test completes or fails the completion, which lets a test look at the
// page while the package is still loading.
Task<QByteArray> heldBytes(Completion<QByteArray> bytes)
{
    co_return co_await bytes;
}

// Holds what the pages under test refer to: the store, the office identity and the list of links
// they asked to open.
class SuitePageTest : public test::PageTest {
protected:
    void SetUp() override
    {
        // The language has to be set before a page opens, since the tests expect Arabic texts and
        // a layout from right to left.
        PageTest::SetUp();
        language_ = "ar";
    }

    // The store over the test package (or the given one), read at once.
    SuiteRuleStore &makeStore(RuleFetcher fetcher = {}, Json package = test::suiteTestPackage())
    {
        const QByteArray bytes = json::compact(package);
        store_ = std::make_unique<SuiteRuleStore>(std::move(fetcher),
            SuiteRuleStore::Options {
                .clock = &time_, .readAsset = [bytes](QString) { return bytesOf(bytes); } });
        // The package arrives through a task, so the rules are not there when the constructor
        // returns. Waiting here lets tests dereference rules() straight away.
        EXPECT_TRUE(test::processUntil([this] { return store_->rules().has_value(); }));
        return *store_;
    }

    // Builds the default store when the test has not made one. A store made earlier is kept, also
    // from one page to the next within a test.
    ZezivSuitePage &openPage(const char *code)
    {
        if (!store_) {
            makeStore();
        }
        ZezivSuitePageOptions options;
        // Records the address instead of opening a browser, and reports success.
        options.openLink = [this](const QUrl &url) {
            opened.append(url.toString());
            return true;
        };
        return open<ZezivSuitePage>(QString::fromLatin1(code), *store_, identity_, std::move(options));
    }

    // Searches the whole widget tree, hidden widgets included. A null result therefore means that
    // the widget has left the page, while a found one may still be invisible. It is also null when
    // no page is open.
    template<class W = QWidget> W *find(const QString &name) const
    {
        QWidget *page = openedPage();
        return page ? page->findChild<W *>(name) : nullptr;
    }
    template<class W = QWidget> W *find(const char *name) const { return find<W>(QString::fromUtf8(name)); }

    // QAbstractButton::click() does nothing on a disabled button. When the button is missing, the
    // assertion leaves just this helper and the calling test goes on.
    void click(const QString &name)
    {
        auto *button = find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    }
    void click(const char *name) { click(QString::fromUtf8(name)); }

    // The page's visible labels.
    QStringList shownTexts() const
    {
        // isVisibleTo() asks whether a label would show if the page did, so the answer does not
        // depend on the window itself being on screen.
        QStringList out;
        for (const QLabel *label : openedPage()->findChildren<QLabel *>()) {
            if (label->isVisibleTo(openedPage())) {
                // Dates and amounts are isolated for display only.
                out.append(QString(label->text()).remove(QChar(0x2066)).remove(QChar(0x2069)));
            }
        }
        return out;
    }
    // Compares whole label texts, not parts of them, with the isolate characters already removed.
    bool shows(const QString &text) const { return shownTexts().contains(text); }
    bool shows(const char *text) const { return shows(QString::fromUtf8(text)); }

    void chooseExample(const char *code, int index)
    {
        auto *examples = find<QComboBox>(QStringLiteral("suite-examples-") + QLatin1String(code));
        ASSERT_NE(examples, nullptr);
        examples->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which QComboBox keeps for a choice by the
        // user, so the signal is sent by hand.
        emit examples->activated(index);
    }

    // Shows the confirmed scenario's result.
    void showResult(ZezivSuitePage &page)
    {
        // Goes to the last question step directly, ticks the confirmation and presses next. The
        // box must be unticked beforehand: clicking it toggles, so a confirmed scenario would lose
        // its confirmation and stay on step 2.
        page.wizard().setStep(2);
        page.redraw();
        click(QStringLiteral("suite-check-%1-main-factsConfirmed").arg(page.code()));
        click(QStringLiteral("suite-next-") + page.code());
        ASSERT_EQ(page.wizard().step(), 3);
    }

    std::unique_ptr<SuiteRuleStore> store_;
    CalculatorOfficeIdentity identity_;
    QStringList opened;
};

// The codes stand in the object names, so a loop over them can reach the same control of each
// calculator.
const char *const codes[] = { "labor", "deadlines", "courtFees", "alimony", "lawyerFees" };

TEST_F(SuitePageTest, ANewPageStartsAtTheBasisAndReadsRightToLeft)
{
    for (const char *code : codes) {
        SCOPED_TRACE(code);
        ZezivSuitePage &page = openPage(code);
        const QString c = QString::fromLatin1(code);
        EXPECT_EQ(page.wizard().step(), 0);
        EXPECT_FALSE(find<QPushButton>(QStringLiteral("suite-back-") + c)->isEnabled());
        auto *next = find<QPushButton>(QStringLiteral("suite-next-") + c);
        EXPECT_TRUE(next->isEnabled());
        EXPECT_EQ(next->text(), QStringLiteral("متابعة"));
        EXPECT_EQ(find<QLabel>(QStringLiteral("suite-rules-") + c)->text(),
            isolatedNumbers(store_->rules()->label()));
        // The default store is made without a fetcher, and the page then offers no refresh button.
        EXPECT_EQ(find(QStringLiteral("suite-refresh-rules")), nullptr);
        EXPECT_TRUE(test::laidOutRightToLeft(&page));
        closePage();
    }
}

TEST_F(SuitePageTest, TheRulesLineWaitsForAPackageAndAStaleStoreSaysSo)
{
    ScriptedFetcher fetcher;
    Completion<QByteArray> asset;
    // Built by hand because makeStore() waits until there are rules, and this test has to see the
    // page before they arrive.
    store_ = std::make_unique<SuiteRuleStore>(fetcher.fetcher(),
        SuiteRuleStore::Options {
            .clock = &time_, .readAsset = [asset](QString) { return heldBytes(asset); } });
    ZezivSuitePage &page = openPage("labor");
    auto *rules = find<QLabel>("suite-rules-labor");
    EXPECT_EQ(rules->text(), QStringLiteral("جار تحميل قواعد الحاسبة…"));

    asset.complete(json::compact(test::suiteTestPackage()));
    // The packaged rules come first and the fetch follows. The fetch is still unanswered here, so
    // the label already shows the packaged rules while the store waits for newer ones.
    ASSERT_TRUE(test::processUntil([&fetcher] { return fetcher.calls == 1; }));
    // This is the label found before the package arrived; its text changes in place.
    EXPECT_EQ(rules->text(), isolatedNumbers(store_->rules()->label()));
    // A failed fetch leaves the store usable but stale: the page explains this and keeps the
    // refresh button enabled for another try.
    fetcher.fail();
    ASSERT_TRUE(test::processUntil([this] { return store_->stale(); }));
    EXPECT_TRUE(shows("تعذر الاتصال؛ تستخدم آخر حزمة معروفة مع إبقاء أي إيقاف سابق."));
    EXPECT_TRUE(find<QPushButton>("suite-refresh-rules")->isEnabled());
    (void)page;
}

TEST_F(SuitePageTest, TheConfirmationGatesTheResultAndAnyEditWithdrawsIt)
{
    ZezivSuitePage &page = openPage("courtFees");
    click("suite-step-courtFees-1");
    ASSERT_EQ(page.wizard().step(), 1);
    click("suite-step-courtFees-2");
    auto *next = find<QPushButton>("suite-next-courtFees");
    // On the last question step the next button is renamed to offer the result, and it stays
    // disabled until the facts are confirmed.
    EXPECT_EQ(next->text(), QStringLiteral("عرض النتيجة"));
    EXPECT_FALSE(next->isEnabled());

    auto *confirm = find<QCheckBox>("suite-check-courtFees-main-factsConfirmed");
    confirm->click();
    EXPECT_TRUE(next->isEnabled());
    // Taken while the confirmation is ticked, as the base for the comparison at the end of the
    // test.
    const Json ticked = page.wizard().scenario();

    // A scenario field on this step.
    auto *bond = find<QLineEdit>("suite-courtFees-0-main-bond");
    ASSERT_NE(bond, nullptr);
    QTest::keyClicks(bond, QStringLiteral("5"));
    // One typed character is enough to withdraw the confirmation, and the next button follows at
    // once.
    EXPECT_FALSE(confirm->isChecked());
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(bond, find<QLineEdit>("suite-courtFees-0-main-bond")) << "typing keeps the input";
    // A widget can hold the focus only in an active window, so focus is not demanded where the
    // platform did not activate the window.
    EXPECT_TRUE(bond->hasFocus() || !bond->window()->isActiveWindow());

    // A field inside a record, on another step.
    confirm->click();
    // The step changes after confirming again, so the edit of a claim has to withdraw a
    // confirmation given on another step.
    click("suite-step-courtFees-1");
    QTest::keyClicks(find<QLineEdit>("suite-courtFees-0-c1-amount"), QStringLiteral("7"));
    EXPECT_EQ(page.wizard().scenario()["claims"][0]["amount"], "7");
    EXPECT_FALSE(page.wizard().confirmed());

    // Ticking and unticking keeps every answer.
    click("suite-step-courtFees-2");
    // Two clicks tick and untick the box, so the scenario ends unconfirmed. The box is looked up
    // each time, which does not rely on the first click leaving the same widget in place.
    find<QCheckBox>("suite-check-courtFees-main-factsConfirmed")->click();
    find<QCheckBox>("suite-check-courtFees-main-factsConfirmed")->click();
    Json expected = ticked;
    // The bond held "0" and the typed 5 was appended, giving "05". The claim's amount was empty,
    // so typing 7 gives "7". No other answer may differ from the snapshot.
    expected["bond"] = "05";
    expected["claims"][0]["amount"] = "7";
    expected["factsConfirmed"] = false;
    EXPECT_EQ(page.wizard().scenario(), expected);
}

TEST_F(SuitePageTest, TheControllerReadsRecordsAndTellsTypingFromAChangeOfShape)
{
    makeStore();
    // The controller is used without a page here, so its signals can be counted apart from any
    // drawing.
    SuitePageController controller(context(), QStringLiteral("courtFees"), *store_, {});
    int typed = 0;
    int changed = 0;
    QObject::connect(&controller, &SuitePageController::typed, [&] { ++typed; });
    QObject::connect(&controller, &PageController::changed, [&] { ++changed; });
    // A record is addressed by its list and its position in it. An empty address means the
    // scenario itself, whose owner reads as "main".
    const SuiteRecord claim { "claims", 0 };
    ASSERT_EQ(controller.count("claims"), 1);
    EXPECT_EQ(controller.owner(claim, false), QStringLiteral("c1"));
    EXPECT_EQ(controller.owner({}, false), QStringLiteral("main"));

    // An edit made by typing emits typed() alone, and one that is not typing emits changed()
    // alone. The second case writes the same "12" as the first, so changed() does not depend on
    // the value being different.
    const struct {
        const char *name;
        SuiteRecord record;
        bool typing;
        int typed;
        int changed;
    } edits[] = {
        { "typing in a record", claim, true, 1, 0 },
        { "a choice", claim, false, 0, 1 },
        { "a record that is gone changes nothing", { "claims", 5 }, true, 0, 0 },
    };
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.name);
        // Both counters restart for each case, so the table gives the signals of one edit and not
        // a running total.
        typed = changed = 0;
        controller.edit("amount", Json("12"), edit.record, edit.typing);
        EXPECT_EQ(typed, edit.typed);
        EXPECT_EQ(changed, edit.changed);
    }
    EXPECT_EQ(controller.text("amount", claim), QStringLiteral("12"));
    EXPECT_EQ(controller.choice("amount", claim), std::optional<std::string>("12"));
    EXPECT_FALSE(controller.ticked("factsConfirmed"));

    controller.removeRecord("claims", 3);
    EXPECT_EQ(controller.count("claims"), 1) << "a place past the list removes nothing";
    controller.removeRecord("claims", 0);
    EXPECT_EQ(controller.count("claims"), 0);
    // The address of the removed claim now points past the end of the list, and reading it gives
    // an empty text.
    EXPECT_EQ(controller.text("amount", claim), QString());
}

TEST_F(SuitePageTest, ChipsJumpToTheQuestionStepsButNeverToTheResult)
{
    ZezivSuitePage &page = openPage("lawyerFees");
    // From the first step the result chip does nothing; the result is reached through the
    // confirmation and the next button.
    click("suite-step-lawyerFees-3");
    EXPECT_EQ(page.wizard().step(), 0);
    chooseExample("lawyerFees", 0);
    showResult(page);
    EXPECT_NE(find("suite-result-lawyerFees"), nullptr);
    click("suite-step-lawyerFees-3");
    EXPECT_EQ(page.wizard().step(), 3);
    click("suite-edit-lawyerFees");
    EXPECT_EQ(page.wizard().step(), 2);
    // Going back to edit keeps the confirmation, because no answer has changed. The next button
    // therefore leads straight to the result again.
    EXPECT_TRUE(find<QCheckBox>("suite-check-lawyerFees-main-factsConfirmed")->isChecked());
    EXPECT_TRUE(find<QPushButton>("suite-next-lawyerFees")->isEnabled());
    click("suite-next-lawyerFees");
    for (const int chip : { 0, 1, 2 }) {
        click("suite-step-lawyerFees-3");
        ASSERT_EQ(page.wizard().step(), 3);
        click(QStringLiteral("suite-step-lawyerFees-%1").arg(chip));
        EXPECT_EQ(page.wizard().step(), chip);
        // Puts the page back on the result, so that the next chip is again tried from there.
        page.wizard().setStep(3);
        page.redraw();
    }
}

TEST_F(SuitePageTest, AnExampleOpensTheAmountsStepWithItsValuesInEveryField)
{
    ZezivSuitePage &page = openPage("alimony");
    click("suite-step-alimony-1");
    click("suite-add-beneficiary");
    // The added beneficiary took number 100, which leaves 101 as the next. Loading an example must
    // not turn the counter back, or a later record could get a number that was already given out.
    EXPECT_EQ(page.wizard().nextId(), 101);
    chooseExample("alimony", 0);
    EXPECT_EQ(page.wizard().step(), 2);
    EXPECT_EQ(page.wizard().nextId(), 101);
    EXPECT_TRUE(shows("مثال تجريبي؛ راجع بياناته وأكدها قبل الحساب."));
    // An example's values are not taken as confirmed: the user has to tick the box before a result
    // appears.
    EXPECT_FALSE(find<QCheckBox>("suite-check-alimony-main-factsConfirmed")->isChecked());
    // The revision is part of the inputs' names, so it is read after the example has loaded and
    // used for each look-up below.
    const int rev = page.wizard().revision();
    EXPECT_EQ(
        find<QLineEdit>(QStringLiteral("suite-alimony-%1-p1-amount").arg(rev))->text(), QStringLiteral("50"));
    // A payment's target is offered as the beneficiary's name and the due date, with the date
    // isolated so that it reads correctly within Arabic text.
    EXPECT_EQ(find<QComboBox>(QStringLiteral("suite-select-alimony-%1-p1-target").arg(rev))->currentText(),
        isolatedNumbers(QStringLiteral("المستفيد الأول · 2026-01-01")));
    click("suite-step-alimony-0");
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("suite-alimony-%1-main-firstDue").arg(rev))->text(),
        QStringLiteral("2026-01-01"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("suite-alimony-%1-main-document").arg(rev))->text(),
        QStringLiteral("حكم تجريبي 1/2026"));
}

TEST_F(SuitePageTest, InputsRefuseTextPastTheirLimit)
{
    ZezivSuitePage &page = openPage("deadlines");
    struct Case {
        int step;
        const char *name;
        int limit;
    };
    // Each row gives the step that shows the field, the input's name and the longest text it
    // takes.
    const Case cases[] = {
        { 1, "suite-deadlines-0-main-issued", 200 },
        { 2, "suite-deadlines-0-main-holidays", 3000 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        page.wizard().setStep(c.step);
        page.redraw();
        QWidget *input = find(c.name);
        ASSERT_NE(input, nullptr);
        // One character more than the limit, so exactly the last one has to be refused: 201 typed
        // for a limit of 200.
        const QString typed(c.limit + 1, QLatin1Char('7'));
        if (auto *line = qobject_cast<QLineEdit *>(input)) {
            QTest::keyClicks(line, typed);
            EXPECT_EQ(line->text().size(), c.limit);
        } else {
            auto *area = qobject_cast<QPlainTextEdit *>(input);
            // The text goes in as one insertion, as a paste would, so the limit has to shorten a
            // long text and not merely stop single keys.
            area->insertPlainText(typed);
            EXPECT_EQ(area->toPlainText().size(), c.limit);
        }
        EXPECT_EQ(page.wizard()
                      .scenario()[json::toStd(QString::fromLatin1(c.name).section(QLatin1Char('-'), 4))]
                      .get<std::string>()
                      .size(),
            static_cast<std::size_t>(c.limit));
    }
    closePage();
    openPage("labor");
    auto *basic = find<QLineEdit>("suite-labor-0-main-basic");
    EXPECT_EQ(basic, nullptr) << "on another step";
    click("suite-step-labor-1");
    basic = find<QLineEdit>("suite-labor-0-main-basic");
    // 21 digits are typed and 20 stay.
    QTest::keyClicks(basic, QString(21, QLatin1Char('1')));
    EXPECT_EQ(basic->text().size(), 20);
    // A number is entered from left to right even though the page around it runs from right to
    // left.
    EXPECT_EQ(basic->layoutDirection(), Qt::LeftToRight);
}

TEST_F(SuitePageTest, ASelectWithAValueOutsideItsOptionsShowsNoChoice)
{
    ZezivSuitePage &page = openPage("labor");
    // Written past the control, since the select itself cannot produce a value that is not among
    // its options.
    page.wizard().scenario()["scope"] = "elsewhere";
    page.redraw();
    // An index of -1 is an empty QComboBox selection. Showing the first option instead would
    // present an answer that the scenario does not hold.
    EXPECT_EQ(find<QComboBox>("suite-select-labor-0-main-scope")->currentIndex(), -1);
    EXPECT_EQ(find<QComboBox>("suite-select-labor-0-main-termination")->currentText(),
        QStringLiteral("إنهاء عادي لعقد غير محدد المدة"));
}

TEST_F(SuitePageTest, AFollowUpShowsTheResetValueInItsInput)
{
    ZezivSuitePage &page = openPage("deadlines");
    click("suite-step-deadlines-1");
    auto *distance = find<QComboBox>("suite-select-deadlines-0-main-distance");
    // The entry is found by its data key rather than by position, so the test does not depend on
    // the order of the options.
    const int domestic = distance->findData(QStringLiteral("domestic"));
    distance->setCurrentIndex(domestic);
    emit distance->activated(domestic);
    // This choice also resets another field, so the revision goes from 0 to 1. The input is then
    // looked up under its new name, with 1 in the place of 0.
    EXPECT_EQ(page.wizard().revision(), 1);
    EXPECT_EQ(find<QLineEdit>("suite-deadlines-1-main-distanceDays")->text(), QStringLiteral("1"));
}

// A choice draws its step again over the controls on screen: what it still shows is the same
// control with the scenario's value, what it no longer shows goes, and what it adds shows at once.
TEST_F(SuitePageTest, AChoiceKeepsTheControlsOfItsStep)
{
    // Choosing the "hides" key takes the conditional field off the step and the "shows" key brings
    // it back. The "kept" input stays through both, and keptKey is its field in the scenario.
    struct Case {
        const char *code;
        int step;
        const char *select;
        const char *hides;
        const char *shows;
        const char *conditional;
        const char *kept;
        const char *keptKey;
    };
    const Case cases[] = {
        { "labor", 2, "suite-select-labor-0-main-noticeParty", "none", "employer",
            "suite-labor-0-main-contractNotice", "suite-labor-0-main-wages", "wages" },
        { "deadlines", 1, "suite-select-deadlines-0-main-absent", "no", "yes",
            "suite-deadlines-0-main-served", "suite-deadlines-0-main-issued", "issued" },
    };
    // Chooses an entry as a user would: the selection is set first, then activated() is sent,
    // because the selection alone does not emit it.
    const auto choose = [](QComboBox *select, const char *key) {
        const int at = select->findData(QString::fromLatin1(key));
        ASSERT_GE(at, 0) << key;
        select->setCurrentIndex(at);
        emit select->activated(at);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        ZezivSuitePage &page = openPage(c.code);
        click(QStringLiteral("suite-step-%1-%2").arg(QLatin1String(c.code)).arg(c.step));
        auto *select = find<QComboBox>(c.select);
        auto *kept = find<QLineEdit>(c.kept);
        ASSERT_NE(select, nullptr);
        ASSERT_NE(kept, nullptr);

        choose(select, c.hides);
        // The pointers are compared, since a rebuilt control under the same name would pass a mere
        // look-up.
        EXPECT_EQ(find<QComboBox>(c.select), select);
        EXPECT_EQ(find<QLineEdit>(c.kept), kept);
        // The look-up finds hidden widgets as well, so null shows that the field has left the page
        // and is not just out of sight.
        EXPECT_EQ(find(c.conditional), nullptr);

        // Changed behind the control's back: the next choice has to bring this value into the
        // input that stays.
        page.wizard().scenario()[c.keptKey] = "2026-01-07";
        choose(select, c.shows);
        // These choices reset no other field, so the revision stays 0 and the names stay as they
        // were.
        EXPECT_EQ(page.wizard().revision(), 0);
        EXPECT_EQ(find<QComboBox>(c.select), select);
        EXPECT_EQ(select->currentData().toString(), QString::fromLatin1(c.shows));
        EXPECT_EQ(find<QLineEdit>(c.kept), kept);
        EXPECT_EQ(kept->text(), QStringLiteral("2026-01-07"));
        auto *shown = find<QLineEdit>(c.conditional);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisibleTo(&page));
        // Delivers the pending deletions, which would remove a kept control that the redraw had
        // wrongly released.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(find<QLineEdit>(c.kept), kept);
        EXPECT_TRUE(test::laidOutRightToLeft(&page));
        closePage();
    }

    // A kept select takes the options the choice opens.
    openPage("courtFees");
    choose(find<QComboBox>("suite-select-courtFees-0-main-court"), "investment");
    // Choosing this court raised the revision to 1, hence the new number in the names. The choice
    // that follows leaves it at 1, and the same select grows from one option to five.
    auto *category = find<QComboBox>("suite-select-courtFees-1-main-category");
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->count(), 1);
    choose(find<QComboBox>("suite-select-courtFees-1-main-court"), "general");
    EXPECT_EQ(find<QComboBox>("suite-select-courtFees-1-main-category"), category);
    EXPECT_EQ(category->count(), 5);
    // The value that is selected must still match an option after the list has been refilled.
    EXPECT_EQ(category->currentData().toString(), QStringLiteral("other"));
}

TEST_F(SuitePageTest, AddButtonsGiveIdsFromOneCounterAndVanishAtTheirLimits)
{
    ZezivSuitePage &page = openPage("alimony");
    click("suite-step-alimony-1");
    click("suite-add-beneficiary");
    click("suite-step-alimony-2");
    click("suite-add-payment");
    // The counter starts at 100 and is shared by the lists, with a letter in front for the kind of
    // record: the beneficiary takes b100 and the payment p101.
    EXPECT_EQ(page.wizard().scenario()["beneficiaries"][1]["id"], "b100");
    EXPECT_EQ(page.wizard().scenario()["payments"][0]["id"], "p101");
    // A new payment starts with the scenario's own "asOf" date.
    EXPECT_EQ(page.wizard().scenario()["payments"][0]["date"], page.wizard().scenario()["asOf"]);
    closePage();

    struct Case {
        const char *code;
        int step;
        const char *list;
        int limit;
        const char *button;
    };
    // Each row gives a list, the step that shows it, the greatest number of records and the button
    // that adds one.
    const Case cases[] = {
        { "courtFees", 1, "claims", 20, "suite-add-claim" },
        { "lawyerFees", 1, "stages", 20, "suite-add-stage" },
        { "alimony", 1, "beneficiaries", 12, "suite-add-beneficiary" },
        { "alimony", 1, "overrides", 120, "suite-add-override" },
        { "alimony", 2, "payments", 60, "suite-add-payment" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        ZezivSuitePage &p = openPage(c.code);
        // The fee stages belong to the "stages" basis, so it is chosen before the page is asked
        // for their button.
        if (QLatin1String(c.code) == QLatin1String("lawyerFees")) {
            p.wizard().change("basis", "stages");
        }
        p.wizard().setStep(c.step);
        Json &list = p.wizard().scenario()[c.list];
        // Fills the list to one below its limit, for example 19 claims of 20, so that a single
        // click reaches it. The ids come from the wizard's counter and stay distinct.
        while (static_cast<int>(list.size()) < c.limit - 1) {
            list.push_back(Json::object({ { "id", p.wizard().takeId('x') } }));
        }
        p.redraw();
        // The button must still be there with one place left; after the click that takes this
        // place it must be gone.
        ASSERT_NE(find(c.button), nullptr);
        click(c.button);
        // The list is read from the scenario again, because the click may have changed the
        // document behind the earlier reference.
        EXPECT_EQ(static_cast<int>(p.wizard().scenario()[c.list].size()), c.limit);
        EXPECT_EQ(find(c.button), nullptr);
        closePage();
    }
}

TEST_F(SuitePageTest, RemovingACardRemovesItsRecord)
{
    ZezivSuitePage &page = openPage("courtFees");
    click("suite-step-courtFees-1");
    click("suite-add-claim");
    ASSERT_EQ(page.wizard().scenario()["claims"].size(), 2U);
    QList<QPushButton *> deletes;
    // The delete buttons are recognised by their text, one for each of the two claims.
    for (QPushButton *button : page.findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("حذف")) {
            deletes.append(button);
        }
    }
    ASSERT_EQ(deletes.size(), 2);
    deletes.first()->click();
    ASSERT_EQ(page.wizard().scenario()["claims"].size(), 1U);
    // The first card's record is gone. The one left is the claim added above, whose id is c100, so
    // the other record keeps its id when it moves to the front.
    EXPECT_EQ(page.wizard().scenario()["claims"][0]["id"], "c100");
}

TEST_F(SuitePageTest, AnUnbuildableLedgerOffersOnlyTheRepairChoice)
{
    ZezivSuitePage &page = openPage("alimony");
    chooseExample("alimony", 0);
    const Json before = page.wizard().scenario();
    click("suite-step-alimony-0");
    // The name is built from the present revision, since loading the example may have raised it.
    QLineEdit *months
        = find<QLineEdit>(QStringLiteral("suite-alimony-%1-main-months").arg(page.wizard().revision()));
    months->clear();
    // With 0 months no ledger can be built. The payments must stay as they were, because the user
    // may be halfway through typing another number.
    QTest::keyClicks(months, QStringLiteral("0"));
    EXPECT_EQ(page.wizard().scenario()["payments"], before["payments"]) << "nothing is repaired";
    click("suite-step-alimony-2");
    auto *target
        = find<QComboBox>(QStringLiteral("suite-select-alimony-%1-p1-target").arg(page.wizard().revision()));
    ASSERT_NE(target, nullptr);
    // Without a ledger there are no due dates to choose from, so the select holds a single entry
    // that asks for the ledger to be repaired first.
    ASSERT_EQ(target->count(), 1);
    EXPECT_EQ(target->itemText(0), QStringLiteral("غير مخصص - أصلح جدول النفقة أولًا"));
}

TEST_F(SuitePageTest, RetypingTheFirstDueDateClearsTheAllocationsAndNamesTheCount)
{
    ZezivSuitePage &page = openPage("alimony");
    chooseExample("alimony", 2);
    // Replaces the example's payments with one that has a target, so that there is an allocation
    // to lose.
    page.wizard().scenario()["payments"] = Json::array({ Json::object(
        { { "id", "p1" }, { "date", "2026-01-15" }, { "amount", "5" }, { "target", "b1:0" } }) });
    click("suite-step-alimony-0");
    QLineEdit *first
        = find<QLineEdit>(QStringLiteral("suite-alimony-%1-main-firstDue").arg(page.wizard().revision()));
    first->selectAll();
    // The selected text is replaced one character at a time, so the page also meets unfinished
    // dates such as 2026-0 on the way to the full one.
    QTest::keyClicks(first, QStringLiteral("2026-01-01"));
    // The payment itself stays and loses just its target, while the overrides are removed
    // altogether.
    EXPECT_EQ(page.wizard().scenario()["payments"][0]["target"], "");
    EXPECT_TRUE(page.wizard().scenario()["overrides"].empty());
    EXPECT_TRUE(shows(
        "تغيّر جدول النفقة: ألغيت التعديلات غير الصالحة وأصبحت الدفعات المتأثرة غير مخصصة. راجع 2 بندًا."));
}

TEST_F(SuitePageTest, WorkedResultsShowTheirTitleSummaryAndRows)
{
    struct Case {
        const char *code;
        int example;
        const char *summary;
    };
    // The expected summaries follow from the test package's rules and each calculator's first
    // example.
    const Case cases[] = {
        { "labor", 0, "إجمالي المستحقات المحسوبة 2250.000 ر.ع." },
        { "deadlines", 0, "آخر يوم محسوب: 2026-11-01" },
        { "courtFees", 0, "رسم القيد 100.000 ر.ع." },
        { "alimony", 0, "المستحق حتى 2026-06-30: 600.000 ر.ع." },
        { "lawyerFees", 0, "الإجمالي 1155.000 ر.ع." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        ZezivSuitePage &page = openPage(c.code);
        // The example has to be loaded before showResult(): it fills in the answers and leaves the
        // confirmation for the helper to tick.
        chooseExample(c.code, c.example);
        showResult(page);
        auto *title = find<QLabel>(QStringLiteral("suite-result-") + page.code());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QStringLiteral("نتيجة ") + calculatorLabel(page.code()));
        EXPECT_TRUE(shows(c.summary));
        EXPECT_NE(page.findChild<CalculatorReportActions *>(), nullptr);
        EXPECT_TRUE(test::laidOutRightToLeft(&page));
        closePage();
    }
}

TEST_F(SuitePageTest, TheTableShowsSixtyRowsAndTheReportAll)
{
    // 60 rows just fit the table and 61 are one too many, so the note about the export must appear
    // for 61 alone.
    for (const int months : { 61, 60 }) {
        SCOPED_TRACE(months);
        ZezivSuitePage &page = openPage("alimony");
        chooseExample("alimony", 0);
        page.wizard().scenario()["months"] = std::to_string(months);
        // The ledger starts in January 2026, so its 61st month is January 2031. A later closing
        // date puts all the months within the calculation.
        page.wizard().scenario()["asOf"] = "2031-12-31";
        showResult(page);
        auto *table = page.findChild<ReferenceTable *>();
        ASSERT_NE(table, nullptr);
        // Both cases give the same three pages, since the table stops at 60 rows.
        EXPECT_EQ(table->pages()->pageCount(), 3);
        const QString note = QStringLiteral("يعرض هنا أول 60 صفًا من 61. التقرير المصدّر يتضمن جميع الصفوف.");
        EXPECT_EQ(shows(note), months == 61);
        // The calculation runs on a copy, which leaves the page's own scenario alone. The report
        // built from it must hold the full number of rows, 61 included.
        Json scenario = page.wizard().scenario();
        const CalculatorReport report = page.controller().report(
            SuiteOutcome::of(calculateSuite("alimony", scenario, *store_->rules(), time_)));
        EXPECT_EQ(report.rows.size(), months);
        closePage();
    }
}

TEST_F(SuitePageTest, TheReportCarriesTheResultAndTheReferences)
{
    Json package = test::suiteTestPackage();
    package["status"] = "TRIAL";
    // Must come before openPage(), which would otherwise make a store over the unchanged package.
    makeStore({}, package);
    ZezivSuitePage &page = openPage("lawyerFees");
    chooseExample("lawyerFees", 0);
    showResult(page);
    EXPECT_NE(find("suite-result-lawyerFees"), nullptr);
    Json scenario = page.wizard().scenario();
    const Json result = calculateSuite("lawyerFees", scenario, *store_->rules(), time_);
    const CalculatorReport report = page.controller().report(SuiteOutcome::of(result));
    EXPECT_EQ(report.title, QStringLiteral("نتيجة أتعاب المحاماة"));
    // The label opens with the wording for a package that is not final and ends with the version
    // of this calculator's rules.
    EXPECT_TRUE(report.rulesLabel.startsWith(QStringLiteral("نسخة مراجعة")))
        << report.rulesLabel.toStdString();
    EXPECT_TRUE(report.rulesLabel.endsWith(QStringLiteral(" · lawyerFees-v1")));
    EXPECT_TRUE(report.review);
    EXPECT_EQ(report.summary,
        (QStringList { QStringLiteral("الإجمالي 1155.000 ر.ع."), QStringLiteral("المتبقي 855.000 ر.ع.") }));
    EXPECT_EQ(report.columns.size(), 3);
    EXPECT_EQ(report.rows.size(), 8);
    EXPECT_EQ(report.rows[0][1], QStringLiteral("1000.000"));
    EXPECT_EQ(report.notes.size(), 5);
    // The last note is the reference: its title, the article and the address of the source, joined
    // into one line.
    EXPECT_EQ(report.notes.last(), QStringLiteral("مرجع الاختبار · المادة 1 · https://example.om/law"));
    // The same result reported under the ordinary test rules loses the flag, so the flag comes
    // from the rules and not from the result.
    EXPECT_FALSE(buildSuiteReport("lawyerFees", result, test::suiteTestRules()).review);
}

TEST_F(SuitePageTest, AHeldRefreshStandsInForTheResultUntilItEnds)
{
    ScriptedFetcher fetcher;
    makeStore(fetcher.fetcher());
    // The store starts a fetch of its own after reading the package. It is answered before the
    // page opens, so the refresh clicked later is the one being waited for.
    ASSERT_TRUE(test::processUntil([&fetcher] { return fetcher.calls == 1; }));
    fetcher.answer(test::suiteTestPackage());
    ASSERT_TRUE(test::processUntil([this] { return !store_->loading(); }));
    ZezivSuitePage &page = openPage("lawyerFees");
    chooseExample("lawyerFees", 1);
    showResult(page);
    ASSERT_NE(find("suite-result-lawyerFees"), nullptr);
    click("suite-refresh-rules");
    ASSERT_TRUE(test::processUntil([this] { return store_->loading(); }));
    EXPECT_TRUE(shows("جار التحقق من تحديث القواعد."));
    // The result leaves the page while the rules are being checked, since the answer may change
    // them. The refresh button is disabled for the same time.
    EXPECT_EQ(find("suite-result-lawyerFees"), nullptr);
    EXPECT_FALSE(find<QPushButton>("suite-refresh-rules")->isEnabled());
    fetcher.answer(test::suiteTestPackage());
    ASSERT_TRUE(test::processUntil([this] { return !store_->loading(); }));
    // The result returns without another click: the wizard has stayed on its last step and the
    // facts are still confirmed.
    EXPECT_NE(find("suite-result-lawyerFees"), nullptr);
}

TEST_F(SuitePageTest, AStopShowsItsTextWithTheReferencesWhoseLinesOpenTheirSource)
{
    ZezivSuitePage &page = openPage("labor");
    // No example is loaded, so the answers are those of a new page. The result step is still
    // reached, but it shows a stop instead of amounts.
    showResult(page);
    auto *blocked = find<QLabel>("suite-result-blocked");
    ASSERT_NE(blocked, nullptr);
    EXPECT_EQ(blocked->text(), QStringLiteral("النتيجة موقوفة"));
    EXPECT_TRUE(shows(test::formatStopText));
    auto *references = find<SuitePanel>("suite-references-labor-3");
    ASSERT_NE(references, nullptr);
    // Opens the panel first, as a user has to before reaching the reference lines in it.
    references->header()->click();
    click("suite-reference-labor-0");
    // The link may be opened after the click has returned, so the test waits for the address to
    // arrive.
    ASSERT_TRUE(test::processUntil([this] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList { QStringLiteral("https://example.om/law") });

    // The panel stays open when the page is drawn again, and stays per step.
    page.redraw();
    EXPECT_TRUE(find<SuitePanel>("suite-references-labor-3")->isOpen());
    click("suite-edit-labor");
    // The panel's name ends with the step, and its open state belongs to that step: opening it on
    // step 3 leaves the one on step 2 closed.
    EXPECT_FALSE(find<SuitePanel>("suite-references-labor-2")->isOpen());
}

TEST_F(SuitePageTest, TheHubKeepsOnePagePerCalculatorWithItsScrollPosition)
{
    const QByteArray package = json::compact(test::suiteTestPackage());
    ZezivCalculatorsPageOptions options;
    // Only the suite's rules come from the test package; other assets the hub asks for are the
    // shipped ones.
    options.readAsset = [package](QString path) {
        return path == QLatin1String(suiteRulesAsset) ? bytesOf(package) : readShippedAsset(std::move(path));
    };
    ZezivCalculatorsPage &hub = open<ZezivCalculatorsPage>(std::move(options));
    ASSERT_TRUE(test::processUntil([&hub] { return !hub.controller().loading(); }));
    // A low window makes the result taller than its view, so that there is something to scroll.
    hub.window()->resize(1000, 420);
    hub.controller().chooseCalculator(QStringLiteral("alimony"));
    auto *page = qobject_cast<ZezivSuitePage *>(hub.view(QStringLiteral("alimony")));
    ASSERT_NE(page, nullptr);
    page->wizard().loadExample(QStringLiteral("مستفيدان ودفعة غير مخصصة"));
    page->wizard().setStep(3);
    page->redraw();
    // The scroll range is known only after layout. A scroll bar limits its value to its range, so
    // setting 150 too early could leave a smaller number.
    ASSERT_TRUE(test::processUntil([&] {
        return page->findChild<QScrollArea *>(QStringLiteral("suite-scroll-alimony"))
                   ->verticalScrollBar()
                   ->maximum()
            > 200;
    }));
    QScrollBar *bar
        = page->findChild<QScrollArea *>(QStringLiteral("suite-scroll-alimony"))->verticalScrollBar();
    bar->setValue(150);
    hub.controller().chooseCalculator(QStringLiteral("labor"));
    ASSERT_NE(qobject_cast<ZezivSuitePage *>(hub.view(QStringLiteral("labor"))), nullptr);
    hub.controller().chooseCalculator(QStringLiteral("alimony"));
    // The same page object must come back, with its step and scroll position. The scroll bar
    // pointer taken earlier is still used below, which also relies on the page having been kept.
    EXPECT_EQ(hub.view(QStringLiteral("alimony")), page);
    EXPECT_EQ(bar->value(), 150);
    EXPECT_EQ(page->wizard().step(), 3);
}

} // namespace
} // namespace rarade
