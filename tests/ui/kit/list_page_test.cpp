/*
 * Drives a ListPage and its PagedListController without a network, with the test itself playing
 * the server. make() builds both around a loader that records each query and returns a task that
 * waits on a Completion. answer() or refuse() then settles the newest load and runs the event loop
 * briefly, so that the result passes through controller and model to the page before anything is
 * checked. A test therefore calls make() first and settles a load before it looks at its outcome.
 * TearDown() ends whatever is still waiting.
 */
#include "app/net/api/api_failure.h"
#include "app/ui/fonts.h"
#include "app/ui/kit/list_page.h"
#include "app/ui/kit/pager.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"
#include "tests/support/page_test.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace rarade {
namespace {

using Answer = std::optional<ListAnswer>;

// The completion is taken by value, so the coroutine's frame keeps its own handle. A reference
// into answers_ would dangle as soon as another load made the vector grow.
Task<Answer> answerOf(Completion<Answer> completion)
{
    co_return co_await completion;
}

// The total and the number of rows are independent: names(21, 2) reports 21 results but carries
// only "row 1" and "row 2". The pager's text follows the total, the strips follow the rows.
ListAnswer names(qint64 total, int count)
{
    ListAnswer answer { .total = total, .items = {} };
    for (int i = 0; i < count; ++i) {
        Json item = Json::object();
        item["name"] = "row " + std::to_string(i + 1);
        answer.items.push_back(item);
    }
    return answer;
}

// The widget's own drawing on white, without the window's background.
QImage drawing(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

class ListPageTest : public test::PageTest {
protected:
    void SetUp() override
    {
        // Fonts and theme are set before any page is built. If the fonts fail to register, the
        // fatal assertion keeps the test body from running.
        PageTest::SetUp();
        ASSERT_TRUE(registerApplicationFonts());
        Theme::setApplication(withOfficeDepth(Theme::plain(DesktopPalette {})));
    }

    // A load left unanswered would wait forever, holding its frame: end each one, as a request ends
    // on its own abort.
    void TearDown() override
    {
        // The loop also reaches loads that were settled long ago, so it relies on fail() leaving
        // those alone.
        for (const Completion<Answer> &pending : answers_) {
            pending.fail(AbortError());
        }
        // The condition is never true, so this simply runs the loop for the given time. The
        // aborted tasks finish here, while page and controller still exist.
        test::processUntil([] { return false; }, std::chrono::milliseconds(1));
        PageTest::TearDown();
    }

    // May be called several times in one test. The order matters: the page refers to the
    // controller, so the old page goes before the controller is replaced, and the model is cleared
    // because both pages share it.
    void make(ListPageOptions options, const char *language = "en")
    {
        language_ = language;
        const Strings strings { QString::fromLatin1(language) };
        page_.reset();
        model_.clear();
        // The loader ignores the abort signal. A load ends only when the test answers or refuses
        // it, or in TearDown().
        controller_
            = std::make_unique<PagedListController>(context(), model_, [this](ListQuery query, AbortSignal) {
                  asked_.push_back(query);
                  answers_.emplace_back();
                  return answerOf(answers_.back());
              });
        page_ = std::make_unique<ListPage>(*controller_, strings, std::move(options));
        page_->setLayoutDirection(strings.isArabic() ? Qt::RightToLeft : Qt::LeftToRight);
        page_->resize(640, 480);
        page_->show();
        // Opened last, so that the page is already there when the first load starts and can show
        // its skeleton.
        controller_->open();
    }
    void answer(Answer value)
    {
        // Settles only the newest load. The short run of the loop lets the waiting coroutine
        // resume and the page change what it shows.
        answers_.back().complete(std::move(value));
        test::processUntil([] { return false; }, std::chrono::milliseconds(1));
    }
    void refuse(ApiFailure failure)
    {
        answers_.back().fail(std::move(failure));
        test::processUntil([] { return false; }, std::chrono::milliseconds(1));
    }
    static ListPageOptions strips()
    {
        return { .searchPlaceholder = QStringLiteral("Find"),
            .strip = [](const RecordListModel &model, int row, QWidget *parent) -> QWidget * {
                // The strip shows the model's first column, and its object name is how the tests
                // find the label again.
                auto *label = new QLabel(model.cell(row, 0).toString(), parent);
                label->setObjectName(QStringLiteral("name"));
                return label;
            },
            .emptyText = QStringLiteral("Nothing here.") };
    }
    QString shown() const { return page_->shownContent()->objectName(); }
    // Asks whether the widget would show if the page did, so the answer does not depend on the
    // state of the window.
    bool visible(const QWidget *widget) const { return widget->isVisibleTo(page_.get()); }

    // The column's key must match the field that names() writes into each item.
    RecordListModel model_ { { ColumnSpec { .key = "name", .header = QStringLiteral("name") } },
        Strings(QStringLiteral("en")) };
    std::vector<ListQuery> asked_;
    // Not cleared by make(), so TearDown() also reaches the loads of earlier pages in the same
    // test.
    std::vector<Completion<Answer>> answers_;
    std::unique_ptr<PagedListController> controller_;
    // Declared after the controller and the model, and therefore destroyed before the two objects
    // it works on.
    std::unique_ptr<ListPage> page_;
};

TEST_F(ListPageTest, ShowsWhatTheLoadGives)
{
    make(strips());
    EXPECT_EQ(shown(), QStringLiteral("skeleton"));
    EXPECT_FALSE(visible(page_->pager()));

    // No results still count as one page, so the pager stays and reads "1 / 1".
    answer(names(0, 0));
    EXPECT_EQ(shown(), QStringLiteral("empty"));
    EXPECT_EQ(
        page_->findChild<QLabel *>(QStringLiteral("emptyTitle"))->text(), QStringLiteral("Nothing here."));
    EXPECT_TRUE(visible(page_->pager()));
    EXPECT_EQ(page_->pager()->text(), QStringLiteral("1 / 1"));

    controller_->reload();
    // Two pages follow from the total of 21, although only two rows arrived.
    answer(names(21, 2));
    EXPECT_EQ(shown(), QStringLiteral("strips"));
    ASSERT_EQ(page_->strips().size(), 2);
    EXPECT_EQ(
        page_->strips()[1]->findChild<QLabel *>(QStringLiteral("name"))->text(), QStringLiteral("row 2"));
    EXPECT_EQ(page_->pager()->text(), QStringLiteral("1 / 2"));
    EXPECT_TRUE(page_->pager()->nextButton()->isEnabled());
    EXPECT_FALSE(page_->pager()->previousButton()->isEnabled());

    // A reload keeps the rows under a thin bar; its failure stands above them.
    controller_->reload();
    EXPECT_EQ(shown(), QStringLiteral("strips"));
    EXPECT_TRUE(visible(page_->findChild<QWidget *>(QStringLiteral("progress"))));
    // The failure's own text, "boom", is not what the user reads; the page shows a general
    // sentence instead.
    refuse(ApiFailure(QStringLiteral("boom"), { .status = 500 }));
    EXPECT_EQ(shown(), QStringLiteral("strips"));
    EXPECT_FALSE(visible(page_->findChild<QWidget *>(QStringLiteral("progress"))));
    EXPECT_TRUE(visible(page_->message()));
    EXPECT_EQ(page_->message()->text(), QStringLiteral("The request could not be completed."));

    // The page's own notice takes the place of the failure text.
    page_->setNotice(QStringLiteral("Refused"));
    EXPECT_EQ(page_->message()->text(), QStringLiteral("Refused"));
    // The failure was only covered by the notice. Taking the notice away brings its text back
    // without another load.
    page_->setNotice(std::nullopt);
    EXPECT_EQ(page_->message()->text(), QStringLiteral("The request could not be completed."));
}

TEST_F(ListPageTest, WithNothingToShowAFailureIsAnErrorCardThatRetriesWhenItMayHelp)
{
    struct Case {
        const char *name;
        ApiFailure failure;
        const char *text;
        bool retry;
    };
    const std::vector<Case> cases {
        { "server fault", ApiFailure(QStringLiteral("boom"), { .status = 500 }),
            "The request could not be completed.", true },
        { "refused", ApiFailure(QStringLiteral("forbidden"), { .status = 403 }),
            "You do not have permission for this action.", false },
    };
    for (const Case &c : cases) {
        // Both cases share the fixture, so the queries of the one before must go: the check below
        // counts exactly two, the first load and the retry.
        asked_.clear();
        make(strips());
        refuse(c.failure);
        EXPECT_FALSE(visible(page_->pager())) << c.name;
        EXPECT_FALSE(visible(page_->message())) << c.name;
        auto *text = page_->shownContent()->findChild<QLabel *>(QStringLiteral("errorText"));
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_EQ(text->text(), utf8(c.text)) << c.name;
        // The button exists in both cases and only its visibility differs, so a missing button is
        // an error even where no retry is offered.
        auto *retry = page_->shownContent()->findChild<QPushButton *>(QStringLiteral("retry"));
        ASSERT_NE(retry, nullptr) << c.name;
        EXPECT_EQ(visible(retry), c.retry) << c.name;
        if (c.retry) {
            QTest::mouseClick(retry, Qt::LeftButton);
            EXPECT_EQ(asked_.size(), 2u) << c.name;
            EXPECT_EQ(shown(), QStringLiteral("skeleton")) << c.name;
            answer(names(1, 1));
            EXPECT_EQ(page_->strips().size(), 1) << c.name;
        }
    }
}

TEST_F(ListPageTest, SearchOrderAndPagerDriveTheController)
{
    ListPageOptions options = strips();
    options.order = RegisterOrder::newest;
    make(std::move(options));
    answer(names(45, 20));
    QTest::mouseClick(page_->pager()->nextButton(), Qt::LeftButton);
    EXPECT_EQ(asked_.back().page, 2);
    answer(names(45, 20));

    // The spaces around the word are trimmed, and a new search starts at page 1 although page 2
    // was showing.
    QTest::keyClicks(page_->searchField(), QStringLiteral(" deed "));
    QTest::keyClick(page_->searchField(), Qt::Key_Return);
    EXPECT_EQ(asked_.back().q, QStringLiteral("deed"));
    EXPECT_EQ(asked_.back().page, 1);
    answer(names(45, 20));
    page_->searchField()->findChild<QAction *>(QStringLiteral("go"))->trigger();
    // Four loads so far: opening, next page, Return, and the search field's own action, which asks
    // again even though the text is unchanged.
    EXPECT_EQ(asked_.size(), 4u);
    answer(names(45, 20));

    page_->orderSearch()->chip()->click();
    QMenu *menu = page_->orderSearch()->menu();
    ASSERT_NE(menu, nullptr);
    menu->actions().at(2)->trigger();
    EXPECT_EQ(asked_.back().sort, QStringLiteral("alphabetical"));
    EXPECT_EQ(page_->orderSearch()->chip()->text(), QStringLiteral("Alphabetical"));
    EXPECT_TRUE(menu->actions().at(2)->isChecked());
}

TEST_F(ListPageTest, ScrolledStripsKeepTheirWholeHeight)
{
    ListPageOptions options = strips();
    options.strip = [](const RecordListModel &model, int row, QWidget *parent) -> QWidget * {
        return new QLabel(
            model.cell(row, 0).toString() + QStringLiteral("\nsecond line\nthird line"), parent);
    };
    make(std::move(options));
    // Twelve strips of more than 66 each need over 792, far more than the 300 given here. They
    // have to scroll and must not be squeezed to fit.
    page_->resize(400, 300);
    answer(names(12, 12));
    test::processUntil([] { return false; }, std::chrono::milliseconds(20));
    ASSERT_EQ(page_->strips().size(), 12);
    for (QWidget *strip : page_->strips()) {
        EXPECT_GE(strip->height(), strip->sizeHint().height());
        EXPECT_GT(strip->sizeHint().height(), 66) << "three lines need more than the least row height";
    }
}

TEST_F(ListPageTest, ATableShowsTheModelsColumns)
{
    // Without a strip builder the page falls back to a table, and without a placeholder it has no
    // search field.
    make({});
    answer(names(2, 2));
    EXPECT_EQ(shown(), QStringLiteral("table"));
    EXPECT_EQ(page_->searchField(), nullptr);
    QTableView *table = page_->table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(table->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
}

TEST_F(ListPageTest, ArabicPagerReadsPageOneOfTwo)
{
    make(strips(), "ar");
    answer(names(21, 2));
    Pager *pager = page_->pager();
    EXPECT_EQ(pager->pageLabel()->text(), QStringLiteral("1 / 2"));
    // Drawn in the order "1 / 2", also beside an Arabic count, never as "2 / 1".
    const auto label = [&](const char *text) {
        // The comparison label copies font, palette and size from the pager's label, so that only
        // the order of the characters can change the picture.
        auto *out = new QLabel(QString::fromLatin1(text), page_.get());
        out->setFont(pager->pageLabel()->font());
        out->setPalette(pager->pageLabel()->palette());
        out->resize(pager->pageLabel()->size());
        return out;
    };
    const QImage straight = drawing(*label("1 / 2"));
    // If both orders looked the same, the equality checked next would prove nothing.
    EXPECT_NE(straight, drawing(*label("2 / 1"))) << "the check tells the two orders apart";
    EXPECT_EQ(drawing(*pager->pageLabel()), straight);
    pager->setCount(utf8("· 21 نتيجة"));
    EXPECT_EQ(drawing(*pager->pageLabel()), straight);
    EXPECT_EQ(pager->text(), utf8("1 / 2 · 21 نتيجة"));
    // The row reads from the right: previous first.
    EXPECT_GT(pager->previousButton()->x(), pager->nextButton()->x());
    EXPECT_GT(pager->pageLabel()->x(), pager->nextButton()->x());
}

} // namespace
} // namespace rarade
