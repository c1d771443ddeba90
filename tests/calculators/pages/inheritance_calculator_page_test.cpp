/*
 * Exercises the inheritance calculator page from the loading of its examples to the result, the
 * printed report and the links it cites. The fixture opens the page with a chosen asset reader and
 * finds widgets by object name. Tests then pick an example or answer step by step, confirm on the
 * review step and compare what is shown with the state of the controller's flow. A page must be
 * open before the helpers are used, and showResult() needs the flow to stand on review. The final
 * test opens the same calculator through the hub and checks that its view is kept.
 */
#include "app/calculators/pages/inheritance_calculator_page.h"
#include "app/calculators/pages/inheritance_result_view.h"
#include "app/calculators/pages/inheritance_rows.h"
#include "app/calculators/pages/zakat_calculator_page.h"
#include "app/calculators/pages/zeziv_calculators_page.h"

#include "inheritance_page_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace rarade::test {
namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QByteArray shippedExamples()
{
    // The examples come from the application's built-in resources, so the tests run on the shipped
    // data. If the file cannot be opened, the expectation fails but the test goes on with empty
    // bytes.
    QFile file(QStringLiteral(":/assets/calculators/inheritance_examples.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

class InheritancePageTest : public PageTest {
protected:
    void SetUp() override
    {
        language_ = "ar";
        PageTest::SetUp();
    }

    // Opens the page with a given source for its examples. Links go to the recording opener, so
    // that nothing leaves the test.
    InheritanceCalculatorPage &openWith(AssetReader reader)
    {
        InheritanceCalculatorOptions options;
        options.readAsset = std::move(reader);
        options.openLink = links_.opener();
        return open<InheritanceCalculatorPage>(identity_, std::move(options));
    }

    InheritanceCalculatorPage &openShipped() { return openWith(assetOf(shippedExamples())); }

    // Gives null when the open page shows no such widget, and many tests use that to check that
    // something is absent. Look widgets up again after a change, as the page may have replaced
    // them.
    template<class T = QWidget> T *find(const QString &name) { return shown<T>(*openedPage(), name); }

    // An ASSERT inside a helper ends only the helper: the failure is recorded, but the calling
    // test carries on. The enabled check matters because Qt ignores click() on a disabled button,
    // which would otherwise pass unnoticed.
    void click(const QString &name)
    {
        auto *button = find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        button->click();
    }

    void pickExample(const QString &id)
    {
        auto *picker = find<QComboBox>(QStringLiteral("inheritance-examples"));
        ASSERT_NE(picker, nullptr);
        const int index = picker->findData(id);
        ASSERT_GE(index, 0) << id.toStdString();
        // Qt emits activated only for a choice made by the user, not when the index is set in
        // code, so the signal is raised by hand.
        Q_EMIT picker->activated(index);
    }

    // Input names carry the controller's revision, so the name is built anew at each call. A name
    // kept from an earlier revision may no longer match any field.
    QLineEdit *amountField()
    {
        const QString revision = QString::number(page().controller().revision());
        return find<QLineEdit>(QStringLiteral("inheritance-") + revision + QStringLiteral("-amount-main"));
    }

    void typeAmount(const QString &amount)
    {
        QLineEdit *field = amountField();
        ASSERT_NE(field, nullptr);
        // Selecting first makes the typed text replace the example's amount instead of being added
        // to it. The keys arrive one by one, so the page also handles each intermediate value.
        field->selectAll();
        QTest::keyClicks(field, amount);
    }

    // Confirms the review step and shows the result.
    void showResult()
    {
        auto *confirm = find<QCheckBox>(QStringLiteral("inheritance-confirm"));
        ASSERT_NE(confirm, nullptr);
        // The tick can survive a return to review, and a second click would take it away and
        // disable the next button.
        if (!confirm->isChecked()) {
            confirm->click();
        }
        click(QStringLiteral("inheritance-next"));
        ASSERT_TRUE(page().controller().flow().showResult());
    }

    // The cast is unchecked, so this may be used only while a page opened by openWith() or
    // openShipped() is showing.
    InheritanceCalculatorPage &page() { return *static_cast<InheritanceCalculatorPage *>(openedPage()); }

    // The amounts of the result's cards, in order.
    QStringList amounts()
    {
        settle();
        const auto *rows = openedPage()->findChild<InheritanceRowsView *>();
        // A missing or hidden rows view gives an empty list, so a comparison fails plainly instead
        // of reading through a null pointer.
        return rows && rows->isVisibleTo(openedPage()) ? rowTexts(*rows, InheritanceRowsModel::AmountRole)
                                                       : QStringList();
    }

    RecordingLinks links_;
    CalculatorOfficeIdentity identity_;
};

TEST_F(InheritancePageTest, ShowsProgressWhileTheExamplesAreReadThenTheFirstStep)
{
    // This reader holds back its answer until complete() is called, which keeps the page in its
    // loading state for as long as the test needs.
    HeldAsset held;
    auto &page = openWith(held.reader());
    EXPECT_EQ(held.asked, QStringList { QStringLiteral("assets/calculators/inheritance_examples.json") });
    EXPECT_TRUE(find(QStringLiteral("inheritance-progress")));
    EXPECT_FALSE(find(QStringLiteral("inheritance-next")));

    held.asset.complete(shippedExamples());
    EXPECT_FALSE(find(QStringLiteral("inheritance-progress")));
    for (const char *chip : { "inheritance-sex-male", "inheritance-sex-female" }) {
        auto *button = find<QAbstractButton>(QString::fromLatin1(chip));
        ASSERT_NE(button, nullptr) << chip;
        EXPECT_FALSE(button->isChecked()) << chip; // "male" is only the default
    }
    // With no sex chosen there is nothing to go on with, and the first step has nothing before it,
    // so both buttons are disabled.
    EXPECT_FALSE(find(QStringLiteral("inheritance-next"))->isEnabled());
    EXPECT_FALSE(find(QStringLiteral("inheritance-back"))->isEnabled());
    EXPECT_TRUE(find(QStringLiteral("inheritance-incomplete")));

    click(QStringLiteral("inheritance-sex-female"));
    EXPECT_TRUE(find<QAbstractButton>(QStringLiteral("inheritance-sex-female"))->isChecked());
    EXPECT_TRUE(find(QStringLiteral("inheritance-next"))->isEnabled());
    EXPECT_TRUE(laidOutRightToLeft(&page));
}

TEST_F(InheritancePageTest, UnusableExamplesShowOnlyTheLoadError)
{
    // The cases cover a file that cannot be read, broken JSON, JSON of the wrong kind, and a valid
    // object without a single example. All four must end in the same message, with no usable part
    // of the calculator left.
    const std::vector<std::pair<const char *, std::optional<QByteArray>>> cases = {
        { "missing", std::nullopt },
        { "not JSON", QByteArray("{\"original\":") },
        { "not an object", QByteArray("[{}]") },
        { "an empty object", QByteArray("{}") },
    };
    for (const auto &[name, bytes] : cases) {
        openWith(assetOf(bytes));
        EXPECT_EQ(labelsReading(*openedPage(), s("تعذر تحميل أمثلة المواريث.")), 1) << name;
        EXPECT_FALSE(find(QStringLiteral("inheritance-progress"))) << name;
        EXPECT_FALSE(find(QStringLiteral("inheritance-examples"))) << name;
        EXPECT_FALSE(find(QStringLiteral("inheritance-card"))) << name;
        // Each case needs a fresh page, since the examples are read when it opens.
        closePage();
    }
}

TEST_F(InheritancePageTest, StepChipsArePassedStepsAndTheCurrentOne)
{
    openShipped();
    click(QStringLiteral("inheritance-sex-male"));
    click(QStringLiteral("inheritance-next"));
    click(QStringLiteral("inheritance-married-no"));
    click(QStringLiteral("inheritance-next"));
    EXPECT_EQ(page().controller().flow().step(), "parents");
    for (const char *step : { "sex", "spouse", "parents" }) {
        EXPECT_TRUE(find(QStringLiteral("inheritance-edit-") + QString::fromLatin1(step))) << step;
    }
    // A step that has not been reached has no chip, so the user cannot jump over unanswered
    // questions.
    EXPECT_FALSE(find(QStringLiteral("inheritance-edit-children")));
    click(QStringLiteral("inheritance-edit-sex"));
    EXPECT_EQ(page().controller().flow().step(), "sex");

    // An example answers everything at once and lands on review. Every step of its route then
    // counts as passed and gets a chip.
    pickExample(QStringLiteral("original"));
    for (const auto &step : page().controller().flow().route()) {
        EXPECT_TRUE(find(QStringLiteral("inheritance-edit-") + QString::fromStdString(step))) << step;
    }
    EXPECT_EQ(page().controller().flow().step(), "review");
    EXPECT_EQ(find<QPushButton>(QStringLiteral("inheritance-next"))->text(), s("عرض النتيجة"));
}

TEST_F(InheritancePageTest, ReviewNeedsTheConfirmationAndTypingWithdrawsIt)
{
    openShipped();
    pickExample(QStringLiteral("original"));
    auto *next = find<QPushButton>(QStringLiteral("inheritance-next"));
    // Loading an example does not count as confirming it: the user still has to tick the box.
    EXPECT_FALSE(next->isEnabled());
    find<QCheckBox>(QStringLiteral("inheritance-confirm"))->click();
    EXPECT_TRUE(find(QStringLiteral("inheritance-next"))->isEnabled());

    QLineEdit *field = amountField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("72000"));
    // A widget can hold the keyboard focus only in an active window, so the window is activated
    // before the focus is set and checked.
    QApplication::setActiveWindow(field->window());
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    // The key lands after the existing digits, turning 72000 into 720005. The changed answer
    // withdraws the confirmation, because the tick applied to the old figures.
    QTest::keyClicks(field, QStringLiteral("5"));
    EXPECT_EQ(amountField(), field); // the same field keeps what is typed, and the focus
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), QStringLiteral("720005"));
    EXPECT_FALSE(find<QCheckBox>(QStringLiteral("inheritance-confirm"))->isChecked());
    EXPECT_FALSE(find(QStringLiteral("inheritance-next"))->isEnabled());
    EXPECT_EQ(page().controller().flow().answers().at("amount"), 720005.0);

    // The text 720005x is no number, so NaN takes the place of the stored amount and the earlier
    // 720005 cannot be used by mistake. NaN is unequal even to itself, hence isnan instead of a
    // comparison.
    QTest::keyClicks(field, QStringLiteral("x"));
    EXPECT_TRUE(std::isnan(page().controller().flow().answers().at("amount").get<double>()));
}

TEST_F(InheritancePageTest, ASiblingAddedOnReviewReopensTheSiblingsStep)
{
    openShipped();
    pickExample(QStringLiteral("original"));
    ASSERT_FALSE(find(QStringLiteral("inheritance-complete-missing")));
    auto *section = find<Collapsible>(QStringLiteral("inheritance-section-review-blocked"));
    ASSERT_NE(section, nullptr);
    // The section has to be opened first, because find() looks for what is shown and the add
    // button sits inside it.
    section->setOpen(true);
    auto *add = find<QToolButton>(QStringLiteral("inheritance-add-relative"));
    ASSERT_NE(add, nullptr);
    QAction *sister = nullptr;
    for (QAction *action : add->menu()->actions()) {
        if (action->text() == s("أخت شقيقة")) {
            sister = action;
        }
    }
    ASSERT_NE(sister, nullptr);
    // Adding a full sister raises a question the example never answered, so the review step now
    // offers to complete the siblings.
    sister->trigger();
    auto *complete = find<QPushButton>(QStringLiteral("inheritance-complete-missing"));
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->text(), s("استكمال الإخوة والأخوات"));
    EXPECT_TRUE(find<Collapsible>(QStringLiteral("inheritance-section-review-blocked"))->isOpen());
    // The revision is read after the sister was added, so that the name matches the field as it is
    // now.
    const QString revision = QString::number(page().controller().revision());
    EXPECT_TRUE(find(QStringLiteral("inheritance-") + revision + QStringLiteral("-sisters-main")));
    complete->click();
    EXPECT_EQ(page().controller().flow().step(), "siblings");
}

TEST_F(InheritancePageTest, FarAgnateEditorStopsAtThirtyTwoGroupsAndNamesAnUnfinishedChain)
{
    openShipped();
    pickExample(QStringLiteral("farUncles"));
    click(QStringLiteral("inheritance-edit-far"));
    ASSERT_EQ(page().controller().flow().step(), "far");
    // Here `added` is the number of groups present before each turn. The example brings 2, and the
    // turns for 2 to 31 add 30 more, which makes 32. The remainder by 6 walks through the menu's
    // entries, so different kinds of relative are mixed.
    for (int added = 2; added < 32; ++added) {
        // The button is looked up on each turn, as every addition changes the list and may rebuild
        // the editor.
        auto *add = find<QToolButton>(QStringLiteral("inheritance-add-far"));
        ASSERT_NE(add, nullptr) << added;
        add->menu()->actions().at(added % 6)->trigger();
    }
    EXPECT_EQ(page().controller().flow().answers().at("farKin").size(), 32u);
    EXPECT_FALSE(find(QStringLiteral("inheritance-add-far")));

    find<Collapsible>(QStringLiteral("inheritance-section-far-details-0"))->setOpen(true);
    const QString revision = QString::number(page().controller().revision());
    auto *down = find<QLineEdit>(QStringLiteral("inheritance-") + revision + QStringLiteral("-down-group0"));
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->text(), QStringLiteral("0"));
    down->selectAll();
    // Deleting the only digit leaves the field empty, which is different from 0: the chain has no
    // known length, so it gets no kinship name and the step cannot be left.
    QTest::keyClick(down, Qt::Key_Backspace);
    EXPECT_EQ(find<QLabel>(QStringLiteral("inheritance-far-title-0"))->text(), s("سلسلة قرابة غير مكتملة"));
    EXPECT_FALSE(find(QStringLiteral("inheritance-next"))->isEnabled());
    // One generation down from the full paternal uncle is his son, and the title follows as soon
    // as the digit is typed.
    QTest::keyClicks(down, QStringLiteral("1"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("inheritance-far-title-0"))->text(), s("ابن العم الشقيق"));

    // Removing one group brings the count to 31, below the limit, so the add button returns.
    click(QStringLiteral("inheritance-far-delete-0"));
    EXPECT_EQ(page().controller().flow().answers().at("farKin").size(), 31u);
    EXPECT_TRUE(find(QStringLiteral("inheritance-add-far")));
}

TEST_F(InheritancePageTest, EveryShippedExampleDividesOnceConfirmed)
{
    const Json examples = Json::parse(shippedExamples().toStdString());
    ASSERT_EQ(examples.size(), 23u);
    // The key "awl" would sort before "original", so this holds only if Json keeps the order of
    // the file. The picker's order depends on the same property.
    EXPECT_EQ(examples.begin().key(), "original");
    // Only the examples with a special kind of division are listed. An id that is not found here
    // is expected to give the ordinary one.
    const std::map<std::string, const char *> modes
        = { { "awl", "عول" }, { "radd", "رد" }, { "spouseRadd", "رد" }, { "dhawi", "ذوو الأرحام" },
              { "dhawiSides", "ذوو الأرحام" }, { "shared", "المشتركة" }, { "dualAwl", "عول" } };
    openShipped();
    auto *picker = find<QComboBox>(QStringLiteral("inheritance-examples"));
    ASSERT_EQ(picker->count(), 23);
    EXPECT_EQ(picker->itemText(4), s("العول"));
    for (auto it = examples.begin(); it != examples.end(); ++it) {
        const QString id = QString::fromStdString(it.key());
        // A label equal to the id would mean that the example has no readable name in the picker.
        EXPECT_NE(InheritanceCalculatorPage::exampleLabel(id), id) << it.key();
        pickExample(id);
        showResult();
        // On failure the whole calculation is printed, because the message label alone would not
        // tell which input led to it.
        EXPECT_FALSE(find(QStringLiteral("inheritance-result-message")))
            << it.key() << ": " << page().controller().flow().calculate().dump();
        EXPECT_TRUE(find(QStringLiteral("inheritance-result"))) << it.key();
        // Each example shows the kind of division its label names.
        const auto special = modes.find(it.key());
        EXPECT_EQ(find<QLabel>(QStringLiteral("inheritance-result"))->text(),
            s("نتيجة المواريث · ") + s(special == modes.end() ? "قسمة عادية" : special->second))
            << it.key();
    }
}

TEST_F(InheritancePageTest, OriginalExampleResult)
{
    openShipped();
    pickExample(QStringLiteral("original"));
    showResult();
    EXPECT_EQ(find<QLabel>(QStringLiteral("inheritance-result"))->text(), s("نتيجة المواريث · قسمة عادية"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("inheritance-estate"))->text(), s("صافي التركة 72000.000 ر.ع."));
    // The wife's 1/4 of 72000 is 18000 and the mother's 1/6 is 12000. The full brother takes the
    // remaining 7/12, which is 42000, and the paternal brother is blocked and gets 0. Together
    // they make 72000 again.
    EXPECT_EQ(amounts(),
        (QStringList { s("18000.000 ر.ع."), s("12000.000 ر.ع."), s("0.000 ر.ع."), s("42000.000 ر.ع.") }));
    // The persons' cards are rows of one view; the rest of the result is widgets.
    auto *rows = find<InheritanceRowsView>(QStringLiteral("inheritance-rows"));
    ASSERT_NE(rows, nullptr);
    // The cards are painted from a model, so their texts are not found among the labels and have
    // to be read from the rows and joined to the others.
    const QStringList texts
        = labelTexts(*find(QStringLiteral("inheritance-result-view"))) + rowTexts(*rows, Qt::DisplayRole);
    for (const char *expected : { "الزوجة · فرض", "الأم · فرض", "الأخ الشقيق · عصبة", "الأخ لأب · حجب" }) {
        EXPECT_TRUE(texts.contains(s(expected))) << expected;
    }
    QStringList sections = rowTexts(*rows, InheritanceRowsModel::HeaderRole);
    for (auto *section : find(QStringLiteral("inheritance-result-view"))->findChildren<Collapsible *>()) {
        // Collapsible sections inside the rows view are skipped, since their headers were already
        // taken from the model and would be counted twice.
        if (!rows->isAncestorOf(section)) {
            sections << section->header()->text();
        }
    }
    EXPECT_EQ(sections,
        (QStringList { s("النصيب 1 / 4 · التفاصيل"), s("النصيب 1 / 6 · التفاصيل"), s("سبب الحجب"),
            s("النصيب 7 / 12 · التفاصيل"), s("تفاصيل الحساب والمراجع") }));
    EXPECT_TRUE(rows->details(0).isEmpty()); // shown when opened
    rows->setOpen(0, true);
    EXPECT_EQ(rows->details(0), QStringList { s("فرض الزوجية دون فرع وارث\nالمادة 243–245") });
    EXPECT_TRUE(laidOutRightToLeft(openedPage()));
}

// The persons' cards are the rows of one view: a card's details open from its title, by a click
// or by the space key on the current card, and the view grows with them so that the page scrolls.
TEST_F(InheritancePageTest, ACardsDetailsOpenFromItsTitle)
{
    openShipped();
    pickExample(QStringLiteral("original"));
    showResult();
    settle();
    auto *rows = find<InheritanceRowsView>(QStringLiteral("inheritance-rows"));
    ASSERT_NE(rows, nullptr);
    const int closed = rows->height();
    const QRect first = rows->visualRect(rows->rows().index(0));
    const QRect second = rows->visualRect(rows->rows().index(1));
    // Each row's rectangle includes a gap of 10, but no gap follows the last card. With 4 rows of
    // height 60 the view would be 4 * 50 + 3 * 10 = 230 high. The formula relies on all closed
    // cards being equally high.
    EXPECT_EQ(closed, rows->rows().rowCount() * (first.height() - 10) + (rows->rows().rowCount() - 1) * 10);

    // On the name, nothing; on the title, the details.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, first.topLeft() + QPoint(first.width() / 2, 8));
    EXPECT_FALSE(rows->isOpen(0));
    // headerRect() answers in the row's own coordinates, so it is moved by the row's corner before
    // it can serve as a click position in the viewport.
    const QRect title = rows->headerRect(1, second.width()).translated(second.topLeft());
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, title.center());
    EXPECT_TRUE(rows->isOpen(1));
    EXPECT_EQ(
        rows->details(1), QStringList { s("السدس لوجود اثنين فأكثر من الإخوة، ولو حُجبوا\nالمادة 247–249") });
    EXPECT_GT(rows->height(), closed);
    // A painted card has no child widgets for a screen reader to find, so the model must supply
    // its text, and its opened details as the description.
    EXPECT_EQ(rows->rows().index(1).data(Qt::AccessibleTextRole).toString(),
        s("الأم · فرض\n12000.000 ر.ع.\nالنصيب 1 / 6 · التفاصيل"));
    EXPECT_EQ(rows->rows().index(1).data(Qt::AccessibleDescriptionRole).toString(),
        rows->details(1).join(QLatin1Char('\n')));

    // The space key acts on the current card, so the second one is made current first. Closing it
    // must give back exactly the earlier height.
    rows->setCurrentIndex(rows->rows().index(1));
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_FALSE(rows->isOpen(1));
    EXPECT_EQ(rows->height(), closed);

    // The wheel over the cards scrolls the page.
    openedPage()->window()->resize(900, 500);
    settle();
    QScrollBar *page = nullptr;
    for (QWidget *up = rows->parentWidget(); up && !page; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up)) {
            page = area->verticalScrollBar();
        }
    }
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->maximum(), 0);
    const int before = page->value();
    // As the application hands on a wheel a widget leaves: to each parent in turn until one takes it.
    const QPoint global = rows->viewport()->mapToGlobal(rows->viewport()->rect().center());
    for (QWidget *under = rows->viewport(); under; under = under->parentWidget()) {
        // The local position is worked out anew for each receiver, while the global one stays the
        // same. An angle of -120 is one notch of a common wheel, turned to scroll down.
        QWheelEvent wheel(under->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        if (QApplication::sendEvent(under, &wheel) && wheel.isAccepted()) {
            break;
        }
    }
    EXPECT_GT(page->value(), before);
}

TEST_F(InheritancePageTest, OriginalExampleReport)
{
    openShipped();
    pickExample(QStringLiteral("original"));
    showResult();
    EXPECT_TRUE(find(QStringLiteral("calculator-print")));
    EXPECT_TRUE(find(QStringLiteral("calculator-share-pdf")));
    const InheritanceFlow &flow = page().controller().flow();
    // The report is built straight from the flow's calculation and answers, so its contents are
    // checked without going through a PDF.
    const CalculatorReport report = inheritanceReport(flow.calculate(), flow.answers());
    EXPECT_EQ(report.title, s("نتيجة حاسبة المواريث"));
    EXPECT_EQ(report.rulesLabel, s("inheritance-v7 · نسخة مراجعة تجريبية"));
    EXPECT_TRUE(report.review);
    EXPECT_EQ(
        report.summary, (QStringList { s("نوع المسألة: قسمة عادية"), s("صافي التركة: 72000.000 ر.ع.") }));
    EXPECT_EQ(
        report.columns, (QStringList { s("الشخص"), s("النصيب"), s("المبلغ ر.ع."), s("السبب والمادة") }));
    ASSERT_EQ(report.rows.size(), 4);
    // The column heading names the currency, so the amount cell holds just the number, unlike the
    // cards on the page.
    EXPECT_EQ(report.rows.at(0),
        (QStringList {
            s("الزوجة"), s("1 / 4"), s("18000.000"), s("فرض الزوجية دون فرع وارث\nالمادة 243–245") }));
    EXPECT_EQ(report.rows.at(2).at(0), s("الأخ لأب"));
    // A blocked relative keeps a row, with a word in place of the fraction and an amount of zero,
    // so the reader sees that the person was considered.
    EXPECT_EQ(report.rows.at(2).at(1), s("محجوب"));
    EXPECT_EQ(report.rows.at(2).at(2), s("0.000"));
    EXPECT_EQ(report.rows.at(3).at(1), s("7 / 12"));
    ASSERT_FALSE(report.notes.isEmpty());
    EXPECT_EQ(report.notes.last(),
        s("المبالغ لكل شخص. تسوية أجزاء البيسة بأكبر البواقي والتعادل بترتيب الصفوف. تراعى المادة 281/ج."));
}

TEST_F(InheritancePageTest, WorkedAmountsToTheBaisa)
{
    struct Case {
        const char *example;
        const char *amount; // typed on review; none keeps the example's
        const char *mode;
        const char *estate;
        QStringList amounts;
    };
    // Shares are cut to whole baisa, and those left over go to the largest fractions, ties to the
    // earlier row. For "awl", 3/7 and twice 2/7 of 72000000 baisa end in .857, .571 and .571. Two
    // baisa are left: one goes to the first row and one to the second. For "daughters", 2/9 of
    // 100000 ends in .222 and 1/3 in .333, so the last row gets the spare one. Two equal sons tie,
    // so the first gets the odd baisa.
    const std::vector<Case> cases = {
        { "awl", nullptr, "عول", "72000.000",
            { s("30857.143 ر.ع."), s("20571.429 ر.ع."), s("20571.428 ر.ع.") } },
        { "daughters", nullptr, "قسمة عادية", "100.000",
            { s("22.222 ر.ع."), s("22.222 ر.ع."), s("22.222 ر.ع."), s("33.334 ر.ع.") } },
        { "twoSons", "0.001", "قسمة عادية", "0.001", { s("0.001 ر.ع."), s("0.000 ر.ع.") } },
        { "twoSons", "555358830965.857", "قسمة عادية", "555358830965.857",
            { s("277679415482.929 ر.ع."), s("277679415482.928 ر.ع.") } },
    };
    QByteArray asset = shippedExamples();
    // Adds an example of two sons to the shipped data. The replacement depends on the exact
    // spelling of the "original" key: if it no longer matched, nothing would be inserted and
    // pickExample() would fail.
    asset.replace("\"original\":", "\"twoSons\": {\"sons\": 2}, \"original\":");
    for (const auto &c : cases) {
        openWith(assetOf(asset));
        pickExample(QString::fromLatin1(c.example));
        if (c.amount) {
            typeAmount(QString::fromLatin1(c.amount));
        }
        showResult();
        EXPECT_EQ(
            find<QLabel>(QStringLiteral("inheritance-result"))->text(), s("نتيجة المواريث · ") + s(c.mode))
            << c.example;
        EXPECT_EQ(find<QLabel>(QStringLiteral("inheritance-estate"))->text(),
            s("صافي التركة ") + QString::fromLatin1(c.estate) + s(" ر.ع."))
            << c.example;
        EXPECT_EQ(amounts(), c.amounts) << c.example;
        closePage();
    }
}

TEST_F(InheritancePageTest, CitedLinksOpenAndAFailureShowsNothing)
{
    openShipped();
    pickExample(QStringLiteral("original"));
    showResult();
    // The links are inside the details section, which starts closed, so it must be opened before
    // they can be clicked.
    find<Collapsible>(QStringLiteral("inheritance-details"))->setOpen(true);
    click(QStringLiteral("inheritance-law-link"));
    ASSERT_EQ(links_.opened.size(), 1);
    const QUrl law(links_.opened.at(0));
    EXPECT_EQ(law.scheme(), QStringLiteral("https"));
    EXPECT_EQ(law.path(), QStringLiteral("/p/1997/rd1997032/"));

    // The opener now fails but still records the request, so a second entry shows that the click
    // reached it. The failure must neither raise a notice nor disturb the result.
    links_.fail = true;
    click(QStringLiteral("inheritance-handbook-link"));
    ASSERT_EQ(links_.opened.size(), 2);
    EXPECT_EQ(QUrl(links_.opened.at(1)).scheme(), QStringLiteral("https"));
    EXPECT_TRUE(notices_.isEmpty());
    EXPECT_TRUE(find(QStringLiteral("inheritance-result")));
}

TEST_F(InheritancePageTest, EditingReturnsToReviewStillConfirmed)
{
    openShipped();
    pickExample(QStringLiteral("original"));
    showResult();
    click(QStringLiteral("inheritance-edit-answers"));
    // Going back hides the result but changes no answer, so the confirmation still holds and a
    // single click on next returns to the result. Typing a new amount, by contrast, withdraws it.
    EXPECT_FALSE(page().controller().flow().showResult());
    EXPECT_EQ(page().controller().flow().step(), "review");
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("inheritance-confirm"))->isChecked());
    click(QStringLiteral("inheritance-next"));
    EXPECT_TRUE(find(QStringLiteral("inheritance-result")));
}

TEST_F(InheritancePageTest, AResultWithAMessageShowsOnlyTheMessage)
{
    QByteArray asset = shippedExamples();
    // This added example leaves the legal basis undecided, so the calculation answers with a
    // message instead of shares even though the review was confirmed.
    asset.replace("\"original\":", "\"unsettled\": {\"daughters\": 1, \"basis\": \"review\"}, \"original\":");
    openWith(assetOf(asset));
    pickExample(QStringLiteral("unsettled"));
    showResult();
    auto *message = find<QLabel>(QStringLiteral("inheritance-result-message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(),
        s("أساس التطبيق غير محسوم؛ يلزم تحديد أثر المادة 281 على ميراث البنت والجد وذوي الأرحام."));
    EXPECT_FALSE(find(QStringLiteral("inheritance-result")));
    EXPECT_FALSE(find(QStringLiteral("inheritance-rows")));
    EXPECT_FALSE(find(QStringLiteral("inheritance-law-link")));
    // There is nothing to report without a division, so the print action is missing as well.
    EXPECT_FALSE(find(QStringLiteral("calculator-print")));
    EXPECT_TRUE(find(QStringLiteral("inheritance-edit-review"))); // the step chips stay
}

} // namespace
} // namespace rarade::test

namespace rarade::test {
namespace {

using HubCalculatorsTest = PageTest;

TEST_F(HubCalculatorsTest, TheHubShowsTheInheritanceAndZakatCalculators)
{
    // The fixture is a plain alias with no set-up of its own, so the language is chosen here,
    // before the hub is opened.
    language_ = "ar";
    QStringList read;
    ZezivCalculatorsPageOptions options;
    // Wraps the shipped reader to note each path that is asked for. The path is taken by value
    // because a coroutine can outlive the call that started it.
    options.readAsset = [&read](QString path) -> Task<QByteArray> {
        read.append(path);
        return readShippedAsset(std::move(path));
    };
    auto &hub = open<ZezivCalculatorsPage>(std::move(options));
    ASSERT_TRUE(settlesWithoutWaiting([&hub] { return !hub.controller().loading(); }));
    hub.controller().chooseCalculator(QStringLiteral("inheritance"));
    auto *inheritance = qobject_cast<InheritanceCalculatorPage *>(hub.view(QStringLiteral("inheritance")));
    ASSERT_NE(inheritance, nullptr);
    EXPECT_TRUE(read.contains(QStringLiteral("assets/calculators/inheritance_examples.json")));
    // The calculator reads its examples on its own after the hub has loaded, so this needs a
    // separate wait.
    ASSERT_TRUE(
        settlesWithoutWaiting([inheritance] { return !inheritance->controller().examples().empty(); }));
    hub.controller().chooseCalculator(QStringLiteral("zakat"));
    EXPECT_NE(qobject_cast<ZakatCalculatorPage *>(hub.view(QStringLiteral("zakat"))), nullptr);
    hub.controller().chooseCalculator(QStringLiteral("inheritance"));
    // The pointer itself is compared: an equal but newly made view would have lost what the user
    // had entered.
    EXPECT_EQ(hub.view(QStringLiteral("inheritance")), inheritance); // kept with its answers
}

} // namespace
} // namespace rarade::test
