/*
 * Tests the hub page that holds the eight calculators: its rail and drop-down, the pages it keeps,
 * the debt examples it loads at the start and the debt rules it fetches afterwards. openHub()
 * opens the page and returns once loading has ended, so each test begins with the examples
 * accepted or refused. Assets come through a reader that a test can replace, and rules through a
 * scripted fetcher whose answers the test gives by hand, in the order it likes. Most checks then
 * go through the page's controller.
 */
#include "app/calculators/pages/zeziv_calculators_page.h"

#include "app/calculators/debt_rule_controller.h"
#include "app/calculators/suite_rule_store.h"
#include "app/net/demo/demo_office_session.h"
#include "app/net/demo/developer_preview_session.h"
#include "tests/calculators/pages/debt_catalogue.h"
#include "tests/calculators/scripted_fetcher.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace rarade {
namespace {

using test::ScriptedFetcher;

// Gives empty bytes when the resource cannot be opened, so the test that uses it first asserts
// that there is something to compare.
QByteArray shippedExamples()
{
    QFile file(QStringLiteral(":/assets/calculators/debt_examples.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList texts(std::initializer_list<const char *> utf8)
{
    QStringList out;
    for (const char *text : utf8) {
        out.append(QString::fromUtf8(text));
    }
    return out;
}

class ZezivCalculatorsPageTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        language_ = "ar";
    }
    ZezivCalculatorsPage &openHub(ZezivCalculatorsPageOptions options = {})
    {
        // A test that brings its own reader keeps it, and assetsRead then stays empty. The default
        // reader notes the path and passes it on to the shipped assets.
        if (!options.readAsset) {
            options.readAsset = [this](QString path) -> Task<QByteArray> {
                assetsRead.append(path);
                return readShippedAsset(std::move(path));
            };
        }
        ZezivCalculatorsPage &page = open<ZezivCalculatorsPage>(std::move(options));
        // This function returns a reference, and ASSERT macros need a void function, so a hub that
        // does not settle is reported without stopping the test.
        EXPECT_TRUE(test::settlesWithoutWaiting([&page] { return !page.controller().loading(); }));
        return page;
    }
    QStringList assetsRead;
};

TEST_F(ZezivCalculatorsPageTest, TheRailListsTheEightCalculatorsInOrderAndGivesWayToADropDownWhenNarrow)
{
    ZezivCalculatorsPage &page = openHub();
    const QStringList codes = texts(
        { "debt", "inheritance", "zakat", "labor", "deadlines", "courtFees", "alimony", "lawyerFees" });
    EXPECT_EQ(calculatorCodes(), codes);
    const QStringList labels = texts({ "المديونية والأقساط", "المواريث", "حاسبة الزكاة", "المستحقات العمالية",
        "المواعيد والطعن", "الرسوم القضائية", "متأخرات النفقة", "أتعاب المحاماة" });

    // 960 is the narrowest width tested with the rail, and 959 below already gives the drop-down,
    // so the two sizes fix the switching point to the pixel.
    page.window()->resize(960, 700);
    ASSERT_TRUE(page.railShown());
    auto *heading = page.findChild<QLabel *>(QStringLiteral("calculator-rail-heading"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), QStringLiteral("الحاسبات"));
    // Starting from the heading's top, each tile must sit lower than the one before. That checks
    // the order on screen, which finding the tiles by name would not.
    int lastTop = heading->mapTo(&page, QPoint()).y();
    for (int i = 0; i < codes.size(); ++i) {
        auto *tile = page.findChild<QAbstractButton *>(QStringLiteral("calculator-rail-") + codes[i]);
        ASSERT_NE(tile, nullptr) << codes[i].toStdString();
        EXPECT_EQ(tile->findChild<QLabel *>(QStringLiteral("label"))->text(), labels[i]);
        // Index 2 is zakat, the one tile with a different subtitle.
        EXPECT_EQ(tile->findChild<QLabel *>(QStringLiteral("subtitle"))->text(),
            i == 2 ? QStringLiteral("نسخة مراجعة") : QStringLiteral("فعالة للمراجعة"));
        EXPECT_GT(tile->mapTo(&page, QPoint()).y(), lastTop);
        lastTop = tile->mapTo(&page, QPoint()).y();
    }
    auto *choice = page.findChild<QComboBox *>(QStringLiteral("calculator-choice"));
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(choice->isVisible());
    // The rail stands on the right of the calculator shown.
    EXPECT_TRUE(test::firstColumnOnTheRight(page.findChild<QWidget *>(QStringLiteral("calculator-rail")),
        page.findChild<QWidget *>(QStringLiteral("calculator-views"))));
    EXPECT_TRUE(test::laidOutRightToLeft(&page));

    page.window()->resize(959, 700);
    EXPECT_FALSE(page.railShown());
    EXPECT_TRUE(choice->isVisible());
    QStringList entries;
    for (int i = 0; i < choice->count(); ++i) {
        entries.append(choice->itemText(i));
    }
    EXPECT_EQ(entries, labels);
    choice->setCurrentIndex(2);
    // Changing the index from code does not emit activated(), so the user's choice has to be
    // signalled separately.
    emit choice->activated(2);
    EXPECT_EQ(page.controller().calculator(), QStringLiteral("zakat"));
}

TEST_F(ZezivCalculatorsPageTest, AVisitedCalculatorKeepsItsPageAndTheSuiteCalculatorsShareOneStore)
{
    ZezivCalculatorsPage &page = openHub();
    page.window()->resize(1280, 800);
    QTest::mouseClick(
        page.findChild<QAbstractButton *>(QStringLiteral("calculator-rail-zakat")), Qt::LeftButton);
    QWidget *zakat = page.view(QStringLiteral("zakat"));
    ASSERT_TRUE(zakat->isVisible());
    // Pressing the tile shown keeps it marked.
    auto *tile = page.findChild<QAbstractButton *>(QStringLiteral("calculator-rail-zakat"));
    // An ordinary checkable button would be switched off by a second press, leaving the rail with
    // no tile marked.
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_TRUE(tile->isChecked());
    page.controller().chooseCalculator(QStringLiteral("debt"));
    EXPECT_FALSE(zakat->isVisible());
    page.controller().chooseCalculator(QStringLiteral("zakat"));
    // The same pointer after leaving and returning means that the page was hidden and not rebuilt,
    // so what was entered in it can survive.
    EXPECT_EQ(page.view(QStringLiteral("zakat")), zakat);
    EXPECT_TRUE(zakat->isVisible());

    // Neither debt nor zakat creates the store; labor is the first here to need it, and alimony
    // must then receive the very same object.
    EXPECT_FALSE(page.controller().hasSuiteStore());
    page.controller().chooseCalculator(QStringLiteral("labor"));
    ASSERT_TRUE(page.controller().hasSuiteStore());
    SuiteRuleStore *store = &page.controller().suiteStore();
    page.controller().chooseCalculator(QStringLiteral("alimony"));
    EXPECT_EQ(&page.controller().suiteStore(), store);
    EXPECT_EQ(page.controller().visited(),
        QSet<QString>({ QStringLiteral("debt"), QStringLiteral("zakat"), QStringLiteral("labor"),
            QStringLiteral("alimony") }));

    // The store goes with the hub.
    QPointer<SuiteRuleStore> watched = store;
    closePage();
    EXPECT_TRUE(watched.isNull());
}

// One way for the examples to be unusable. With missing set, the bytes are ignored and the reader
// asks for an asset that does not exist; name becomes part of the test's name.
struct BadExamples {
    const char *name;
    QByteArray bytes;
    bool missing;
};

class BadExamplesTest : public ZezivCalculatorsPageTest,
                        public ::testing::WithParamInterface<BadExamples> { };

TEST_P(BadExamplesTest, ABadExamplesAssetBlocksTheWholeHubAndFetchesNothing)
{
    const BadExamples &c = GetParam();
    ScriptedFetcher debt;
    ZezivCalculatorsPageOptions options;
    // The fetcher is supplied so that the zero calls checked at the end mean something: the hub
    // could have fetched rules and did not.
    options.debtRuleFetcher = debt.fetcher();
    const QByteArray bytes = c.bytes;
    const bool missing = c.missing;
    options.readAsset = [bytes, missing](QString path) -> Task<QByteArray> {
        if (missing || path != QLatin1String(debtExamplesAsset)) {
            return readShippedAsset(QStringLiteral("no/such/asset"));
        }
        // The inner lambda is a coroutine and takes the bytes as a parameter, so they are held in
        // its own frame. Captures would instead be read through a lambda object that may be gone
        // when the coroutine resumes.
        return [](QByteArray b) -> Task<QByteArray> { co_return b; }(bytes);
    };
    ZezivCalculatorsPage &page = openHub(std::move(options));
    ASSERT_TRUE(page.controller().loadError());
    auto *error = page.findChild<QLabel *>(QStringLiteral("calculators-load-error"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), QStringLiteral("تعذر تحميل أمثلة الحاسبة."));
    // The rail must not exist at all, which is stricter than being hidden: one bad asset leaves no
    // calculator to choose, not even those that have nothing to do with debts.
    EXPECT_EQ(page.findChild<QWidget *>(QStringLiteral("calculator-rail")), nullptr);
    EXPECT_EQ(debt.calls, 0);
}

// The cases go from no file, through text that does not parse, to valid JSON of the wrong shape:
// an array at the top, no "multiple" member, an empty debt list, and an id that is the number 7
// instead of text. GoogleTest accepts only letters, digits and underscores in the generated names,
// hence their spelling.
INSTANTIATE_TEST_SUITE_P(Assets, BadExamplesTest,
    ::testing::Values(BadExamples { "missing", {}, true }, BadExamples { "notJson", "{ not json", false },
        BadExamples { "notAnObject", "[1, 2]", false },
        BadExamples { "withoutMultiple", R"({"unequal": {"debts": [{"id": "d1"}]}})", false },
        BadExamples {
            "multipleWithoutDebts", R"({"multiple": {"next": 1, "debts": [], "payments": []}})", false },
        BadExamples { "debtIdNotText", R"({"multiple": {"debts": [{"id": 7}]}})", false }),
    [](const ::testing::TestParamInfo<BadExamples> &info) { return std::string(info.param.name); });

TEST_F(ZezivCalculatorsPageTest, TheShippedExamplesInstallTheMultiplePortfolio)
{
    ASSERT_FALSE(shippedExamples().isEmpty());
    ZezivCalculatorsPage &page = openHub();
    ZezivCalculatorsController &hub = page.controller();
    EXPECT_FALSE(hub.loadError());
    // Comparing the whole list shows that opening the hub reads this asset once and no other.
    EXPECT_EQ(assetsRead, QStringList { QString::fromLatin1(debtExamplesAsset) });
    const Json examples = checkedDebtExamples(shippedExamples());
    // The expected portfolio passes through the same checking function and is not written out
    // here, so the shipped amounts can change without touching this test. The selected id, d1, is
    // fixed.
    EXPECT_EQ(hub.debtWorkspace().portfolio(), *json::find(examples, "multiple"));
    EXPECT_EQ(hub.debtWorkspace().selectedDebtId(), QStringLiteral("d1"));
    EXPECT_EQ(hub.calculator(), QStringLiteral("debt"));
}

TEST_F(ZezivCalculatorsPageTest, TheDebtRulesAreRefreshedOnceTheExamplesAreInAndOnlyTheLatestAnswerCounts)
{
    ScriptedFetcher debt;
    ZezivCalculatorsPageOptions options;
    options.debtRuleFetcher = debt.fetcher();
    ZezivCalculatorsPage &page = openHub(std::move(options));
    DebtRuleController &rules = page.controller().debtRules();
    // No refresh was asked for yet, so this one call comes from the hub itself once the examples
    // are in.
    ASSERT_EQ(debt.calls, 1);
    EXPECT_TRUE(rules.checkingRules());
    debt.answer(test::debtCatalogue(3));
    EXPECT_FALSE(rules.checkingRules());
    EXPECT_EQ(rules.rulePolicy().version(), 3);

    // The workspace's button twice in a row: the first answer, arriving last, changes nothing.
    page.controller().refreshRules();
    page.controller().refreshRules();
    ASSERT_EQ(debt.calls, 3);
    // The older of the two waiting requests is set aside, which leaves the newer one to take
    // version 5. The older is then completed with version 4, as if its reply had been slow.
    Completion<Json> first = debt.pending.front();
    debt.pending.pop_front();
    debt.answer(test::debtCatalogue(5));
    first.complete(test::debtCatalogue(4));
    EXPECT_EQ(rules.rulePolicy().version(), 5);
    // Version 4 is also lower than 5, so the version alone could not tell a dropped answer from a
    // refused one. The invalid flag can: it stays off here and goes on in the next step, where the
    // same catalogue answers the latest request.
    EXPECT_FALSE(rules.rulesInvalid());

    // A lower version is a rollback: refused, the rules in force kept.
    page.controller().refreshRules();
    debt.answer(test::debtCatalogue(4));
    EXPECT_TRUE(rules.rulesInvalid());
    EXPECT_EQ(rules.rulePolicy().version(), 5);

    // A failed fetch keeps the rules in force, marked stale; the same version then replaces them.
    page.controller().refreshRules();
    debt.fail();
    EXPECT_TRUE(rules.rulePolicy().stale());
    EXPECT_EQ(rules.rulePolicy().version(), 5);
    page.controller().refreshRules();
    // An equal version is accepted, unlike a lower one. It has to be, or rules marked stale by a
    // failed fetch could not recover until a newer version came out.
    debt.answer(test::debtCatalogue(5));
    EXPECT_FALSE(rules.rulePolicy().stale());
    EXPECT_FALSE(rules.rulesInvalid());
}

TEST_F(ZezivCalculatorsPageTest, WithoutAFetcherTheRulesAreNeverChecked)
{
    bool everChecking = false;
    ZezivCalculatorsPageOptions options;
    ZezivCalculatorsPage &page = openHub(std::move(options));
    // Watches each change the controller announces, because a check that began and ended inside
    // refreshRules() would not show in the state read afterwards.
    QObject::connect(&page.controller(), &PageController::changed,
        [&] { everChecking = everChecking || page.controller().debtRules().checkingRules(); });
    page.controller().refreshRules();
    EXPECT_FALSE(everChecking);
    EXPECT_FALSE(page.controller().canRefreshRules());
    EXPECT_FALSE(page.controller().debtRules().checkingRules());
    // Version 0 is what the policy reports when no catalogue has been installed.
    EXPECT_EQ(page.controller().debtRules().rulePolicy().version(), 0);
}

} // namespace
} // namespace rarade
